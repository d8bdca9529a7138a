#include "game/game.h"

namespace pulograd {

void Game::NetworkShowPosition(const NetworkPosition& position) {
    ShowNetworkPosition(position, BoardRotationFor(HumanColour));
    GameOver = Decided();
}

void Game::NetworkSeatChanged() {
    ShowNetworkPosition(TakeNetworkPosition(tools, DieFace, DieOwner),
                        IsColour(HumanColour) ? BoardRotationFor(HumanColour) : BoardRotation);
}

void Game::ShowNetworkPosition(const NetworkPosition& position, std::int32_t rotation) {
    view_.ResetBoardView();
    ForgetMarks();
    PlayerCount = 4;
    BoardRotation = rotation;
    view_.TurnBoardAtOnce(BoardRotation);
    tools.Geometry.BuildBoardGeometry(BoardRotation);
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        tools.Status(colour) = position.ColourStatus[static_cast<std::size_t>(colour - 1)];
    }
    // The sprites are made afresh, so that the local seat's pawns, and only those, take presses.
    CreatePawnSprites();
    for (std::size_t index = 0; index < tools.Pawns.size(); ++index) {
        const PawnPlace& place = position.Pawns[index];
        PawnRecord& pawn = tools.Pawns[index];
        pawn.state = place.state;
        pawn.square = place.state == Track ? SeatSquare(tools, place.square) : place.square;
    }
    // Drawn once every pawn is in place, so that pawns sharing a square stack alike.
    for (const PawnRecord& pawn : tools.Pawns) {
        view_.DrawPawn(pawn, false);
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (tools.Status(colour) >= 1) {
            view_.ShowPlaceNumber(colour, tools.Status(colour));
        }
    }
    DieValue = position.DieFace;
    DieFace = position.DieFace;
    DieOwner = position.DieOwner;
    view_.NewDieSprite();
    if (DieFace >= 1 && DieFace <= 6 && IsColour(DieOwner)) {
        view_.DrawDie(DieFace, 0, DieOwner);
    }
    // The new sprites go under the pause's veil too.
    if (Paused) {
        view_.ApplyPause(true);
    }
}

} // namespace pulograd
