#pragma once

#include <array>
#include <cstdint>

namespace pulograd {

// A point of the 550 by 550 board picture in its turned position: where a sprite's top-left
// corner goes.
struct BoardPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

// A board place with the direction of travel onto it: 0 down, 90 right, 180 up, 270 left.
struct TrackSpot {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t direction = 0;

    BoardPoint point() const { return {x, y}; }
    friend bool operator==(const TrackSpot&, const TrackSpot&) = default;
};

inline constexpr std::int32_t BoardSize = 550;
inline constexpr std::int32_t TrackLength = 56;

// The four corners of the board, numbered counter-clockwise from the top right.
enum class Seat { TopRight = 0, TopLeft = 1, BottomLeft = 2, BottomRight = 3 };

// The seat that a colour occupies once the board is turned by a multiple of 90 degrees.
Seat SeatOf(std::int32_t colour, std::int32_t rotation);

// Where every place of the board lies. The track never moves; everything that belongs to a
// colour follows the board's rotation. Tables are indexed from 1 (colour, pawn, square, slot);
// entry 0 is unused.
struct BoardGeometry {
    std::array<TrackSpot, TrackLength + 1> TrackSpots{};
    std::array<std::array<BoardPoint, 5>, 5> YardSpots{};
    std::array<std::array<TrackSpot, 6>, 5> HomeRowSpots{};
    std::array<std::array<TrackSpot, 5>, 5> HomeSpots{};
    std::array<BoardPoint, 5> DieSpots{};
    std::array<BoardPoint, 5> PlaceNumberSpots{};
    std::array<std::int32_t, 5> StartSquare{};
    std::array<std::int32_t, 5> LastTrackSquare{};

    BoardGeometry() { BuildTrackSpots(); }

    void BuildTrackSpots();
    // Fills every per-colour table for a rotation of 0, 90, 180 or 270 degrees.
    void BuildBoardGeometry(std::int32_t rotation);
};

} // namespace pulograd
