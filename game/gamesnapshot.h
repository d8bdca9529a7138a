#pragma once

#include "game/houserules.h"
#include "game/pawn.h"
#include "game/people.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pulograd {

// The fixed 448-byte record of a whole position at a person's turn: a saved-game file, the
// autosave file and the undo copy. Integers are little-endian; the offsets are the format, gaps
// included, so every field is read and written at its offset.
class GameSnapshot {
  public:
    static constexpr std::size_t Size = 448;

    static constexpr std::size_t SignatureOffset = 0;
    // The bytes between the signature and the date: the house rules' bits (0 for the classic
    // game, which every older file holds) and the sixes thrown in a row this turn.
    static constexpr std::size_t RulesOffset = 73;
    static constexpr std::size_t SixesInRowOffset = 74;
    static constexpr std::size_t DateTimeOffset = 80;
    static constexpr std::size_t PlayerCountOffset = 88;
    static constexpr std::size_t HumanColourOffset = 92;
    static constexpr std::size_t DieFaceOffset = 96;
    static constexpr std::size_t DieOwnerOffset = 100;
    static constexpr std::size_t PawnsOffset = 104;
    static constexpr std::size_t PawnRecordSize = 20;
    static constexpr std::size_t ColourStatusOffset = 424;
    static constexpr std::size_t PhaseOffset = 440;
    // The byte after the phase, in what was padding: 0 in a game of one person (which every older
    // file holds), else the people's colours (PeopleColours) in its low four bits and the colour
    // whose turn the record holds, less one, in the next two.
    static constexpr std::size_t PeopleOffset = 441;

    std::array<std::uint8_t, Size> bytes{};

    // A record whose first byte is 0 counts as empty.
    bool Empty() const { return bytes[0] == 0; }
    void Clear() { bytes[0] = 0; }

    std::int32_t PlayerCount() const { return ReadInt32(PlayerCountOffset); }
    std::int32_t HumanColour() const { return ReadInt32(HumanColourOffset); }
    std::int32_t DieFace() const { return ReadInt32(DieFaceOffset); }
    std::int32_t DieOwner() const { return ReadInt32(DieOwnerOffset); }
    std::uint8_t Phase() const { return bytes[PhaseOffset]; }
    // The people's colours, 0 for one person on HumanColour().
    PeopleColours People() const { return bytes[PeopleOffset] & AllColourBits; }
    // The person whose turn the record holds: the one person's in a game of one.
    PlayerColour PersonToMove() const;
    // The house rules, classic when the bits name no valid set (which a checked record never has).
    HouseRules Rules() const {
        return HouseRules::FromBits(bytes[RulesOffset]).value_or(HouseRules{});
    }
    std::int32_t SixesInRow() const { return bytes[SixesInRowOffset]; }
    double DateTime() const;
    // Pawn records in table order, 0 to 15 (colour-major).
    PawnRecord Pawn(std::size_t index) const;
    std::int32_t ColourStatus(std::int32_t colour) const {
        return ReadInt32(ColourStatusOffset + 4 * static_cast<std::size_t>(colour - 1));
    }

    void WriteSignature();
    void SetDateTime(double days);
    void SetPlayerCount(std::int32_t value) { WriteInt32(PlayerCountOffset, value); }
    void SetHumanColour(std::int32_t value) { WriteInt32(HumanColourOffset, value); }
    void SetDieFace(std::int32_t value) { WriteInt32(DieFaceOffset, value); }
    void SetDieOwner(std::int32_t value) { WriteInt32(DieOwnerOffset, value); }
    void SetPhase(std::uint8_t phase) { bytes[PhaseOffset] = phase; }
    // People of 0 (one person) leave the byte 0, whoever moves.
    void SetPeople(PeopleColours people, PlayerColour toMove);
    void SetRules(HouseRules rules) { bytes[RulesOffset] = rules.Bits(); }
    void SetSixesInRow(std::int32_t sixes) {
        bytes[SixesInRowOffset] = static_cast<std::uint8_t>(sixes);
    }
    // Writes the pawn as it stands, except that the sprite field is always 0: a sprite means
    // nothing outside the run that drew it.
    void SetPawn(std::size_t index, const PawnRecord& pawn);
    void SetColourStatus(std::int32_t colour, std::int32_t value) {
        WriteInt32(ColourStatusOffset + 4 * static_cast<std::size_t>(colour - 1), value);
    }

    std::int32_t ReadInt32(std::size_t offset) const;
    void WriteInt32(std::size_t offset, std::int32_t value);

    friend bool operator==(const GameSnapshot&, const GameSnapshot&) = default;
};

// The signature text in Windows-1251: its length byte, 72, followed by the 72 characters.
std::span<const std::uint8_t> SnapshotSignature();

// Whether a record read from outside may be applied: the signature, a player count of 2-4 and a
// human colour of 1-4, no value that could send a look-up outside its table (every pawn in its
// own slot, squares within their state's range, die face 0-6, die owner 0-4, standings -1 to 3,
// only known house-rule bits and at most three sixes in a row, no flag bits of people beyond
// their colours and the colour to move, which must be one of at least two people who all play,
// the human colour among them, and must still be playing),
// and nothing that would leave a game that cannot go on (a throw without a die, standings of -1
// on other colours than those the player count leaves out).
bool IsValidSnapshot(const GameSnapshot& record);

// A record from raw bytes: the first 448 of them, or nothing when there are fewer.
bool ReadSnapshot(std::span<const std::uint8_t> data, GameSnapshot& record);

} // namespace pulograd
