#include "tools/render/positionrender.h"

#include "players/pawnchooser.h"
#include "view/programpictures.h"

#include <algorithm>
#include <cmath>

namespace pulograd {

namespace {

// The die's tilt is drawn at random; a fixed seed draws every position the same way.
constexpr std::uint64_t RenderSeed = 2026;

} // namespace

PositionRender::PositionRender(const PictureLists& pictures, bool colourMarks)
    : game_(board_, window_, MakeComputerPlayer), board_(view_, pictures, game_.tools, window_) {
    board_.drawPictures = [colourMarks](double resolution) {
        return DrawPictureLists(resolution, colourMarks);
    };
    game_.SetDieKeys(keys_);
    game_.FormShow(RenderSeed);
}

void PositionRender::Apply(const GameSnapshot& record) {
    // As a record taken at the throw prompt, so that applying it plays nothing on.
    GameSnapshot atPrompt = record;
    atPrompt.SetPhase(0);
    game_.ApplySnapshot(atPrompt);
}

void PositionRender::ShowMoveMarks(const GameSnapshot& record, std::int32_t select) {
    if (record.Phase() != 1) {
        return;
    }
    game_.TurnPhase = 1;
    game_.RefreshMoveMarks();
    game_.HoverPawn(select);
}

QImage PositionRender::Render(double scale) {
    // Drawn at the size it is shown, as the board view on the screen.
    board_.SetResolution(std::max(1.0, scale));
    view_.SetScale(scale);
    const int side = static_cast<int>(std::lround(BoardSize * scale));
    QImage frame(side, side, QImage::Format_ARGB32_Premultiplied);
    view_.Compose(frame);
    return frame;
}

} // namespace pulograd
