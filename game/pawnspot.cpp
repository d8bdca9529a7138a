/*
 * Finds the board point for a pawn's sprite from its state, colour and square. The record may hold
 * any number, so colour, pawn number and square are checked before they index the geometry tables,
 * and a value outside them gives no point.
 */
#include "game/pawnspot.h"

namespace pulograd {

namespace {

// Three pawns at (100, 80) are drawn at (97, 77), while a single pawn keeps the point itself.
BoardPoint Stacked(BoardPoint point, std::int32_t count) {
    return count <= 1 ? point : BoardPoint{point.x - count, point.y - count};
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

} // namespace

std::optional<BoardPoint> PawnSpot(const Tools& tools, const PawnRecord& pawn) {
    if (!IsColour(pawn.colour) || !InRange(pawn.number, 1, 4)) {
        return std::nullopt;
    }
    const auto colour = static_cast<std::size_t>(pawn.colour);
    // A negative square turns into a huge index here, so it is used only after the range test of
    // its case.
    const auto square = static_cast<std::size_t>(pawn.square);
    const BoardGeometry& geometry = tools.Geometry;
    switch (pawn.state) {
    case Yard:
        // The yard place goes by the pawn's number and not its square, so each pawn has its own
        // spot and needs no stacking.
        return geometry.YardSpots[colour][static_cast<std::size_t>(pawn.number)];
    case Track:
        if (!InRange(pawn.square, 1, TrackLength)) {
            return std::nullopt;
        }
        return Stacked(geometry.TrackSpots[square].point(), tools.PawnsOnSquare(pawn.square));
    case HomeRow:
        if (!InRange(pawn.square, 1, 5)) {
            return std::nullopt;
        }
        return Stacked(geometry.HomeRowSpots[colour][square].point(),
                       tools.PawnsAt(pawn.colour, HomeRow, pawn.square));
    case Home:
        if (!InRange(pawn.square, 1, 4)) {
            return std::nullopt;
        }
        return Stacked(geometry.HomeSpots[colour][square].point(),
                       tools.PawnsAt(pawn.colour, Home, pawn.square));
    default:
        return std::nullopt;
    }
}

} // namespace pulograd
