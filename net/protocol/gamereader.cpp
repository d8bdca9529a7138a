#include "net/protocol/gamereader.h"

#include "net/protocol/positionmessage.h"
#include "net/protocol/tablemessages.h"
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
    message.kind = GameMessage::Kind::Broken;
    const qsizetype plus = rest.indexOf(FieldSeparator);
    if (plus < 0) {
        return message;
    }
    const std::optional<std::int32_t> colour = ReadDecimal(rest.first(plus));
    const std::optional<std::int32_t> pawn = ReadDecimal(rest.sliced(plus + 1));
    if (colour && pawn) {
        message.kind = GameMessage::Kind::Move;
        message.Value = *colour;
        message.Pawn = *pawn;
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

GameMessage ReadRules(QByteArrayView rest, GameMessage::Kind kind) {
    GameMessage message;
    message.kind = GameMessage::Kind::Broken;
    const std::optional<std::int32_t> bits = ReadDecimal(rest);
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
    static constexpr std::array<std::pair<std::string_view, GameMessage::Kind>, 3> numbered{{
        {GameStatusPrefix, GameMessage::Kind::GameStatus},
        {PlayerStatusPrefix, GameMessage::Kind::PlayerStatus},
        {ZarPrefix, GameMessage::Kind::Zar},
    }};
    if (message.startsWith(AsBytes(MovePrefix))) {
        return ReadMove(message.sliced(MovePrefix.size()));
    }
    if (message.startsWith(AsBytes(PositionPrefix))) {
        return ReadPositionMessage(message.sliced(PositionPrefix.size()));
    }
    if (message.startsWith(AsBytes(RulesPrefix))) {
        return ReadRules(message.sliced(RulesPrefix.size()), GameMessage::Kind::Rules);
    }
    if (message.startsWith(AsBytes(RulesConfirmedPrefix))) {
        return ReadRules(message.sliced(RulesConfirmedPrefix.size()),
                         GameMessage::Kind::RulesConfirmed);
    }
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
