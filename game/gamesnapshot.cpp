#include "game/gamesnapshot.h"

#include "game/colours.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace pulograd {

namespace {

constexpr std::string_view SignatureText =
    "Пулоград: записана игра. Формат на файла за запис на партия, версия 1.01";
constexpr std::size_t SignatureLength = 72;

// The signature's Windows-1251 bytes, behind their length byte. The text holds ASCII and the basic
// Cyrillic letters (U+0410 to U+044F, which Windows-1251 places at 0xC0 to 0xFF) only.
constexpr std::array<std::uint8_t, SignatureLength + 1> EncodeSignature() {
    std::array<std::uint8_t, SignatureLength + 1> encoded{};
    encoded[0] = SignatureLength;
    std::size_t out = 1;
    for (std::size_t i = 0; i < SignatureText.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(SignatureText[i]);
        if (lead < 0x80) {
            encoded[out++] = lead;
            continue;
        }
        const auto trail = static_cast<std::uint8_t>(SignatureText[++i]);
        const unsigned codePoint = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
        encoded[out++] = static_cast<std::uint8_t>(codePoint - 0x410u + 0xC0u);
    }
    if (out != encoded.size()) {
        throw "the signature must be 72 characters long";
    }
    return encoded;
}

constexpr auto Signature = EncodeSignature();

constexpr std::int32_t PawnOwnSlot(std::size_t index, bool number) {
    return static_cast<std::int32_t>(number ? index % 4 + 1 : index / 4 + 1);
}

bool SquareFitsState(const PawnRecord& pawn) {
    switch (pawn.state) {
    case Track:
        return pawn.square >= 1 && pawn.square <= 56;
    case HomeRow:
        return pawn.square >= 1 && pawn.square <= 5;
    case Home:
        return pawn.square >= 1 && pawn.square <= 4;
    default:
        return true;
    }
}

} // namespace

std::span<const std::uint8_t> SnapshotSignature() {
    return Signature;
}

std::int32_t GameSnapshot::ReadInt32(std::size_t offset) const {
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[offset]) |
                                static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
                                static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
                                static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

void GameSnapshot::WriteInt32(std::size_t offset, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

double GameSnapshot::DateTime() const {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= static_cast<std::uint64_t>(bytes[DateTimeOffset + i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

void GameSnapshot::SetDateTime(double days) {
    const auto bits = std::bit_cast<std::uint64_t>(days);
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[DateTimeOffset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

void GameSnapshot::WriteSignature() {
    std::copy(Signature.begin(), Signature.end(), bytes.begin() + SignatureOffset);
}

PawnRecord GameSnapshot::Pawn(std::size_t index) const {
    const std::size_t at = PawnsOffset + index * PawnRecordSize;
    return {ReadInt32(at), ReadInt32(at + 4), ReadInt32(at + 8), ReadInt32(at + 12),
            ReadInt32(at + 16)};
}

void GameSnapshot::SetPawn(std::size_t index, const PawnRecord& pawn) {
    const std::size_t at = PawnsOffset + index * PawnRecordSize;
    WriteInt32(at, NoSprite);
    WriteInt32(at + 4, pawn.state);
    WriteInt32(at + 8, pawn.square);
    WriteInt32(at + 12, pawn.colour);
    WriteInt32(at + 16, pawn.number);
}

PlayerColour GameSnapshot::PersonToMove() const {
    return People() == 0 ? HumanColour() : ((bytes[PeopleOffset] >> 4) & 3) + 1;
}

void GameSnapshot::SetPeople(PeopleColours people, PlayerColour toMove) {
    const auto moverBits = static_cast<std::uint8_t>(IsColour(toMove) ? (toMove - 1) << 4 : 0);
    bytes[PeopleOffset] = (people & AllColourBits) == 0
                              ? 0
                              : static_cast<std::uint8_t>((people & AllColourBits) | moverBits);
}

namespace {

// The people's byte of a record whose other fields hold: 0, or at least two people who all play,
// the human colour's among them, the colour to move one of them and still playing.
bool PeopleFit(const GameSnapshot& record) {
    const std::uint8_t flags = record.bytes[GameSnapshot::PeopleOffset];
    if (flags == 0) {
        return true;
    }
    const PeopleColours people = record.People();
    const PlayerColour toMove = record.PersonToMove();
    if ((flags & 0xC0) != 0 || PeopleCount(people) < 2 ||
        !HoldsColour(people, record.HumanColour()) || !HoldsColour(people, toMove) ||
        record.ColourStatus(toMove) != 0) {
        return false;
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (HoldsColour(people, colour) &&
            !PlaysInGame(colour, record.HumanColour(), record.PlayerCount())) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsValidSnapshot(const GameSnapshot& record) {
    // The stored length byte and that many characters must match, which they only can when the
    // length is 72.
    const std::size_t storedLength = record.bytes[GameSnapshot::SignatureOffset];
    if (storedLength != SignatureLength ||
        !std::equal(Signature.begin(), Signature.end(), record.bytes.begin())) {
        return false;
    }
    if (!HouseRules::FromBits(record.bytes[GameSnapshot::RulesOffset]) || record.SixesInRow() > 3) {
        return false;
    }
    const std::int32_t players = record.PlayerCount();
    const std::int32_t human = record.HumanColour();
    if (players < 2 || players > 4 || human < 1 || human > 4) {
        return false;
    }
    if (record.DieFace() < 0 || record.DieFace() > 6 || record.DieOwner() < 0 ||
        record.DieOwner() > 4) {
        return false;
    }
    // The human has thrown: without a die the human could never move.
    if (record.Phase() != 0 && record.DieFace() == 0) {
        return false;
    }
    for (std::size_t index = 0; index < 16; ++index) {
        const PawnRecord pawn = record.Pawn(index);
        if (pawn.colour != PawnOwnSlot(index, false) || pawn.number != PawnOwnSlot(index, true) ||
            !SquareFitsState(pawn)) {
            return false;
        }
    }
    // Exactly the colours that the player count leaves out of the game stand at -1: a playing
    // colour out of it, the human's among them, would have no pawns on the board, and a colour
    // out of the game taken as playing would move invisible pawns.
    for (std::int32_t colour = 1; colour <= 4; ++colour) {
        const std::int32_t status = record.ColourStatus(colour);
        if (status < -1 || status > 3 || (status == -1) == PlaysInGame(colour, human, players)) {
            return false;
        }
    }
    return PeopleFit(record);
}

bool ReadSnapshot(std::span<const std::uint8_t> data, GameSnapshot& record) {
    if (data.size() < GameSnapshot::Size) {
        return false;
    }
    std::memcpy(record.bytes.data(), data.data(), GameSnapshot::Size);
    return true;
}

} // namespace pulograd
