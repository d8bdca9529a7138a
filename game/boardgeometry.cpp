/*
 * Holds the pixel tables of the board and copies them into a BoardGeometry, shifting from tables
 * that count from 0 to ones that count from 1. The track squares are the same at every rotation,
 * so the constructor copies them; a turn only changes which corner a colour occupies.
 * BuildBoardGeometry has to run for each new rotation before the per-colour tables are read, as
 * they hold zeros until its first call.
 */
#include "game/boardgeometry.h"

namespace pulograd {

namespace {

// Squares in travel order, a closed counter-clockwise ring: after square 56 at (260, 508) comes
// square 1 at (295, 508).
constexpr std::array<TrackSpot, TrackLength> TrackTable{{
    {295, 508, 180}, {295, 473, 180}, {295, 438, 180}, {295, 403, 180}, {295, 368, 180},
    {295, 333, 180}, {330, 333, 90},  {330, 298, 180}, {365, 298, 90},  {400, 298, 90},
    {435, 298, 90},  {470, 298, 90},  {505, 298, 90},  {505, 263, 180}, {505, 228, 270},
    {470, 228, 270}, {435, 228, 270}, {400, 228, 270}, {365, 228, 270}, {330, 228, 270},
    {330, 193, 180}, {295, 193, 270}, {295, 158, 180}, {295, 123, 180}, {295, 88, 180},
    {295, 53, 180},  {295, 18, 180},  {260, 18, 270},  {225, 18, 0},    {225, 53, 0},
    {225, 88, 0},    {225, 123, 0},   {225, 158, 0},   {225, 193, 0},   {190, 193, 270},
    {190, 228, 0},   {155, 228, 270}, {120, 228, 270}, {85, 228, 270},  {50, 228, 270},
    {15, 228, 270},  {15, 263, 0},    {15, 298, 90},   {50, 298, 90},   {85, 298, 90},
    {120, 298, 90},  {155, 298, 90},  {190, 298, 90},  {190, 333, 0},   {225, 333, 90},
    {225, 368, 0},   {225, 403, 0},   {225, 438, 0},   {225, 473, 0},   {225, 508, 0},
    {260, 508, 90},
}};

// What depends on the corner alone. lastTrackSquare is the square just before startSquare on the
// ring, so 56 for start 1, and homeRow leads on from it towards the centre.
struct SeatPlaces {
    std::int32_t startSquare;
    std::int32_t lastTrackSquare;
    std::array<BoardPoint, 5> homeRow;
    BoardPoint die;
    BoardPoint placeNumber;
};

// Indexed by seat: top-right, top-left, bottom-left, bottom-right.
constexpr std::array<SeatPlaces, 4> SeatTable{{
    {29, 28, {{{260, 50}, {260, 85}, {260, 120}, {260, 155}, {260, 190}}}, {340, 18}, {504, 10}},
    {43, 42, {{{49, 261}, {84, 261}, {119, 261}, {154, 261}, {189, 261}}}, {10, 168}, {4, 10}},
    {1, 56, {{{260, 473}, {260, 438}, {260, 403}, {260, 368}, {260, 333}}}, {168, 500}, {4, 484}},
    {15,
     14,
     {{{471, 261}, {436, 261}, {401, 261}, {366, 261}, {331, 261}}},
     {500, 339},
     {504, 484}},
}};

using FourPoints = std::array<BoardPoint, 4>;

// Indexed by rotation / 90, then colour - 1; pawns (or slots) 1 to 4.
constexpr std::array<std::array<FourPoints, 4>, 4> YardTable{{
    {{
        {{{404, 81}, {447, 81}, {404, 123}, {447, 123}}},
        {{{71, 81}, {113, 81}, {71, 123}, {113, 123}}},
        {{{71, 404}, {113, 404}, {71, 446}, {113, 446}}},
        {{{404, 404}, {447, 404}, {404, 446}, {447, 446}}},
    }},
    {{
        {{{81, 116}, {81, 73}, {123, 116}, {123, 73}}},
        {{{81, 449}, {81, 407}, {123, 449}, {123, 407}}},
        {{{404, 449}, {404, 407}, {446, 449}, {446, 407}}},
        {{{404, 116}, {404, 73}, {446, 116}, {446, 73}}},
    }},
    {{
        {{{116, 439}, {73, 439}, {116, 397}, {73, 397}}},
        {{{449, 439}, {407, 439}, {449, 397}, {407, 397}}},
        {{{449, 116}, {407, 116}, {449, 74}, {407, 74}}},
        {{{116, 116}, {73, 116}, {116, 74}, {73, 74}}},
    }},
    {{
        {{{439, 404}, {439, 447}, {397, 404}, {397, 447}}},
        {{{439, 71}, {439, 113}, {397, 71}, {397, 113}}},
        {{{116, 71}, {116, 113}, {74, 71}, {74, 113}}},
        {{{116, 404}, {116, 447}, {74, 404}, {74, 447}}},
    }},
}};

// Indexed like YardTable. The seat alone does not give the exact point: slot 1 at the bottom left
// is (262, 305) with the board unturned but (264, 304) at 180 degrees.
constexpr std::array<std::array<FourPoints, 4>, 4> HomeSlotTable{{
    {{
        {{{262, 221}, {286, 221}, {262, 246}, {238, 221}}},
        {{{220, 262}, {220, 239}, {244, 262}, {220, 287}}},
        {{{262, 305}, {237, 305}, {262, 280}, {286, 305}}},
        {{{304, 263}, {304, 288}, {279, 263}, {304, 239}}},
    }},
    {{
        {{{220, 262}, {220, 239}, {244, 262}, {220, 287}}},
        {{{262, 305}, {237, 305}, {262, 280}, {286, 305}}},
        {{{304, 263}, {304, 288}, {279, 263}, {304, 239}}},
        {{{262, 221}, {286, 221}, {262, 246}, {238, 221}}},
    }},
    {{
        {{{264, 304}, {239, 304}, {264, 279}, {288, 304}}},
        {{{306, 262}, {306, 287}, {281, 262}, {306, 238}}},
        {{{264, 220}, {288, 220}, {264, 245}, {240, 220}}},
        {{{222, 261}, {222, 238}, {246, 261}, {222, 286}}},
    }},
    {{
        {{{304, 261}, {304, 286}, {279, 261}, {304, 237}}},
        {{{262, 219}, {286, 219}, {262, 244}, {238, 219}}},
        {{{220, 260}, {220, 237}, {244, 260}, {220, 285}}},
        {{{262, 303}, {237, 303}, {262, 278}, {286, 303}}},
    }},
}};

// 0, 90, 180 or 270 as 0-3; other values fold onto those.
std::size_t QuarterTurns(std::int32_t rotation) {
    // Adding 4 keeps negative rotations in range: -90 gives -1, then 3, the same as 270.
    return static_cast<std::size_t>(((rotation / 90) % 4 + 4) % 4);
}

} // namespace

Seat SeatOf(std::int32_t colour, std::int32_t rotation) {
    // Each quarter turn moves a colour one seat on. Red at 180 gives 0 + 2 = 2, bottom left; blue
    // at 270 gives 3 + 3 = 6, which wraps to 2 as well. Expects a colour of 1 to 4.
    return static_cast<Seat>((static_cast<std::size_t>(colour - 1) + QuarterTurns(rotation)) % 4);
}

void BoardGeometry::BuildTrackSpots() {
    for (std::size_t square = 1; square <= TrackTable.size(); ++square) {
        TrackSpots[square] = TrackTable[square - 1];
    }
}

void BoardGeometry::BuildBoardGeometry(std::int32_t rotation) {
    const std::size_t turns = QuarterTurns(rotation);
    for (std::int32_t colour = 1; colour <= 4; ++colour) {
        const auto c = static_cast<std::size_t>(colour);
        const SeatPlaces& seat = SeatTable[static_cast<std::size_t>(SeatOf(colour, rotation))];
        StartSquare[c] = seat.startSquare;
        LastTrackSquare[c] = seat.lastTrackSquare;
        for (std::size_t square = 1; square <= 5; ++square) {
            // The direction is 0 for every seat, whichever way its row runs; only track spots
            // carry a varying one.
            HomeRowSpots[c][square] = {seat.homeRow[square - 1].x, seat.homeRow[square - 1].y, 0};
        }
        DieSpots[c] = seat.die;
        PlaceNumberSpots[c] = seat.placeNumber;
        for (std::size_t n = 1; n <= 4; ++n) {
            // Looked up by rotation and colour because pawn places turn with the picture: red's
            // pawn 1 is top left in its yard at 0 degrees, (404, 81), but bottom left at 90, (81,
            // 116).
            YardSpots[c][n] = YardTable[turns][c - 1][n - 1];
            const BoardPoint slot = HomeSlotTable[turns][c - 1][n - 1];
            HomeSpots[c][n] = {slot.x, slot.y, 0};
        }
    }
}

} // namespace pulograd
