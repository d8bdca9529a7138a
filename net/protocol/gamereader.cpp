/*
 * Turns the bytes of one game message into a GameMessage by finding its prefix and passing what
 * follows to the reader for that kind. A message with no known prefix stays Dropped, while a known
 * prefix with contents that fail their checks gives Broken. The caller must therefore look at the
 * kind before using any other member. Chat is the one kind that cannot come out Broken, since any
 * text will do.
 */
#include "net/protocol/gamereader.h"

#include "net/protocol/positionmessage.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/thrownumber.h"
#include "net/protocol/userrecord.h"
#include "net/protocol/windows1251.h"

#include <array>
#include <optional>
#include <utility>

namespace pulograd {

namespace {

GameMessage ReadChat(QByteArrayView rest) {
    GameMessage message;
    message.kind = GameMessage::Kind::Chat;
    // Only the first separator counts: "Ana+1+2" is the name "Ana" with the text "1+2". Without
    // one the name stays empty and the line starts with "> ".
    const qsizetype plus = rest.indexOf(FieldSeparator);
    if (plus >= 0) {
        message.Name = FromWindows1251(CutName(rest.first(plus)));
        message.Text = FromWindows1251(rest.sliced(plus + 1));
    } else {
        message.Text = FromWindows1251(rest);
    }
    message.Line = message.Name + QStringLiteral("> ") + message.Text;
    return message;
}

GameMessage ReadMove(QByteArrayView rest) {
    GameMessage message;
    // Set first, so that every early return below reports a broken message; only a full set of
    // readable numbers changes it.
    message.kind = GameMessage::Kind::Broken;
    const qsizetype plus = rest.indexOf(FieldSeparator);
    if (plus < 0) {
        return message;
    }
    const std::optional<std::int32_t> colour = ReadDecimal(rest.first(plus));
    QByteArrayView afterColour = rest.sliced(plus + 1);
    // A request may name the throw it answers in a third field.
    std::int32_t throwNumber = 0;
    // "2+1+7" is colour 2, pawn 1, throw 7, and "2+1" leaves the throw at 0. A third field that is
    // there but cannot be used breaks the whole message instead of counting as not said.
    if (const qsizetype second = afterColour.indexOf(FieldSeparator); second >= 0) {
        const std::optional<std::int32_t> named = ReadDecimal(afterColour.sliced(second + 1));
        if (!named || !IsThrowNumber(*named)) {
            return message;
        }
        throwNumber = *named;
        afterColour = afterColour.first(second);
    }
    const std::optional<std::int32_t> pawn = ReadDecimal(afterColour);
    // Any readable numbers pass; whether such a colour and pawn exist is not settled here.
    if (colour && pawn) {
        message.kind = GameMessage::Kind::Move;
        message.Value = *colour;
        message.Pawn = *pawn;
        message.Throw = throwNumber;
    }
    return message;
}

GameMessage ReadPositionMessage(QByteArrayView rest) {
    GameMessage message;
    message.kind = GameMessage::Kind::Broken;
    if (const std::optional<NetworkPosition> position = ReadPosition(rest)) {
        message.kind = GameMessage::Kind::Position;
        message.Position = *position;
    }
    return message;
}

// Serves both rules messages: the kind asked for is given only once the bits make a valid set.
GameMessage ReadRules(QByteArrayView rest, GameMessage::Kind kind) {
    GameMessage message;
    message.kind = GameMessage::Kind::Broken;
    const std::optional<std::int32_t> bits = ReadDecimal(rest);
    // Negative numbers must go before the cast, which would make 4294967295 of -1.
    if (!bits || *bits < 0) {
        return message;
    }
    if (const std::optional<HouseRules> rules =
            HouseRules::FromBits(static_cast<std::uint32_t>(*bits))) {
        message.kind = kind;
        message.Rules = *rules;
    }
    return message;
}

} // namespace

GameMessage ReadGameMessage(QByteArrayView message) {
    if (message.startsWith(AsBytes(ChatPrefix))) {
        return ReadChat(message.sliced(ChatPrefix.size()));
    }
    // These kinds need nothing but a readable number, so one loop at the end serves them all; the
    // kinds with bounds or several fields are handled before it.
    static constexpr std::array<std::pair<std::string_view, GameMessage::Kind>, 3> numbered{{
        {GameStatusPrefix, GameMessage::Kind::GameStatus},
        {PlayerStatusPrefix, GameMessage::Kind::PlayerStatus},
        {ZarPrefix, GameMessage::Kind::Zar},
    }};
    if (message.startsWith(AsBytes(MovePrefix))) {
        return ReadMove(message.sliced(MovePrefix.size()));
    }
    if (message.startsWith(AsBytes(ThrowNumberPrefix))) {
        const std::optional<std::int32_t> number =
            ReadDecimal(message.sliced(ThrowNumberPrefix.size()));
        GameMessage result;
        result.kind = number && IsThrowNumber(*number) ? GameMessage::Kind::ThrowNumber
                                                       : GameMessage::Kind::Broken;
        // A number that was read but lies out of bounds is still stored here, beside the kind
        // Broken.
        result.Value = number.value_or(0);
        return result;
    }
    if (message.startsWith(AsBytes(SeatKeyPrefix))) {
        const QByteArrayView key = message.sliced(SeatKeyPrefix.size());
        GameMessage result;
        result.kind = IsSeatKey(key) ? GameMessage::Kind::SeatKey : GameMessage::Kind::Broken;
        // Copied out of the view, so the key outlives the message's bytes; a refused key is not
        // kept.
        result.Key = result.kind == GameMessage::Kind::SeatKey ? key.toByteArray() : QByteArray();
        return result;
    }
    if (message.startsWith(AsBytes(PositionPrefix))) {
        return ReadPositionMessage(message.sliced(PositionPrefix.size()));
    }
    if (message.startsWith(AsBytes(PausePrefix))) {
        const std::optional<std::int32_t> paused = ReadDecimal(message.sliced(PausePrefix.size()));
        GameMessage result;
        // Stricter than the plain numbers below: "2" is readable, yet breaks the message.
        result.kind = paused && (*paused == 0 || *paused == 1) ? GameMessage::Kind::Pause
                                                               : GameMessage::Kind::Broken;
        result.Value = paused.value_or(0);
        return result;
    }
    // The "+" belongs to the prefix, so "RULESOK+" does not match here and the order of these two
    // tests does not matter.
    if (message.startsWith(AsBytes(RulesPrefix))) {
        return ReadRules(message.sliced(RulesPrefix.size()), GameMessage::Kind::Rules);
    }
    if (message.startsWith(AsBytes(RulesConfirmedPrefix))) {
        return ReadRules(message.sliced(RulesConfirmedPrefix.size()),
                         GameMessage::Kind::RulesConfirmed);
    }
    // Starts as Dropped and is returned so when no prefix in the loop matches.
    GameMessage result;
    for (const auto& [prefix, kind] : numbered) {
        if (!message.startsWith(AsBytes(prefix))) {
            continue;
        }
        const std::optional<std::int32_t> value = ReadDecimal(message.sliced(prefix.size()));
        if (!value) {
            result.kind = GameMessage::Kind::Broken;
            return result;
        }
        // The value is passed on without a range check.
        result.kind = kind;
        result.Value = *value;
        if (kind == GameMessage::Kind::Zar) {
            result.Line = QStringLiteral("Proc: ") + QString::number(*value);
        }
        return result;
    }
    return result;
}

} // namespace pulograd
