/*
 * A new game and a throw each drop the kept move, while a starting move stores a snapshot that
 * ForNewcomer sends in place of the live position.
 */
#include "net/session/positioninforce.h"

#include "net/protocol/positionmessage.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/thrownumber.h"

namespace pulograd {

void PositionInForce::GameSetUp() {
    dieFace_ = 0;
    dieOwner_ = NoColour;
    move_.reset();
}

void PositionInForce::Thrown(PlayerColour colour, std::int32_t value) {
    dieFace_ = value;
    dieOwner_ = colour;
    move_.reset();
}

void PositionInForce::MoveStarting(const Tools& tools, PlayerColour colour, std::int32_t number) {
    // The copy must be taken before the caller changes the tools; it shows the die of the last
    // throw.
    move_ = MoveUnderWay{TakeNetworkPosition(tools, dieFace_, dieOwner_), colour, number};
}

QByteArray PositionInForce::ForNewcomer(const Tools& tools, PlayerColour gameStatus,
                                        std::int32_t playerStatus, std::int32_t throwNumber,
                                        bool gameOver) const {
    const bool moving = move_ && !gameOver;
    QByteArray messages =
        WritePosition(moving ? move_->before : TakeNetworkPosition(tools, dieFace_, dieOwner_));
    messages += WriteGameStatus(gameStatus);
    // Goes ahead of the player status, so the guest knows the number before it learns that a move
    // is due.
    if (!gameOver && playerStatus == 1 && IsThrowNumber(throwNumber)) {
        messages += WriteThrowNumber(throwNumber);
    }
    messages += WritePlayerStatus(gameOver ? 0 : playerStatus);
    if (moving) {
        messages += WriteMove(move_->colour, move_->number);
    }
    return messages;
}

} // namespace pulograd
