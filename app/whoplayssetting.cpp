/*
 * Turns the seats into settings and back: one number whose bits mark the colours people hold, and
 * a name and a level for each colour. The readers and writers build their keys with the same
 * helpers, so both sides agree on the spelling. Names and levels are checked one by one, so a bad
 * one costs only its own default.
 */
#include "app/whoplayssetting.h"

#include "app/keptsettings.h"
#include "players/levels.h"

namespace pulograd {

namespace {

constexpr auto PeopleKey = "people/colours";

// The colour goes in as its number: "name" with Red, which is 1, gives "people/name1".
QString SeatKey(const char* field, PlayerColour colour) {
    return QStringLiteral("people/%1%2").arg(QLatin1String(field)).arg(colour);
}

QString OwnColourName(PlayerColour colour) {
    const std::string_view name = ColourName[static_cast<std::size_t>(colour)];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString LevelKey(ComputerLevel level) {
    const std::string_view key = LevelOf(level).key;
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

} // namespace

PeopleColours WhoPlays::People() const {
    PeopleColours people = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (seats[static_cast<std::size_t>(colour)].person) {
            people |= ColourBit(colour);
        }
    }
    return people;
}

WhoPlays StoredWhoPlays(ComputerLevel level) {
    WhoPlays choice;
    bool fits = false;
    const int people = KeptSetting(PeopleKey, 0).toInt(&fits);
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        WhoPlays::Seat& seat = choice.seats[static_cast<std::size_t>(colour)];
        // The range is checked before the cast, so a number too large cannot narrow to some valid
        // set. Text that is no number gives every seat to the computer.
        seat.person = fits && people >= 0 && people <= AllColourBits &&
                      HoldsColour(static_cast<PeopleColours>(people), colour);
        const QString name =
            KeptSetting(SeatKey("name", colour).toLatin1().constData()).toString().trimmed();
        // A name of 24 characters is kept; one of 25 is replaced whole, not cut.
        seat.name = name.isEmpty() || name.size() > PersonNameLimit ? OwnColourName(colour) : name;
        const QByteArray key =
            KeptSetting(SeatKey("level", colour).toLatin1().constData()).toString().toUtf8();
        seat.level = ComputerLevelNamed(
                         std::string_view(key.constData(), static_cast<std::size_t>(key.size())))
                         .value_or(level);
    }
    return choice;
}

void StoreWhoPlays(const WhoPlays& choice) {
    KeepSetting(PeopleKey, static_cast<int>(choice.People()));
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const WhoPlays::Seat& seat = choice.seats[static_cast<std::size_t>(colour)];
        // Written for computer seats too, so a name survives while the computer plays that colour.
        KeepSetting(SeatKey("name", colour).toLatin1().constData(), seat.name);
        KeepSetting(SeatKey("level", colour).toLatin1().constData(), LevelKey(seat.level));
    }
}

void StoreLevelForEveryColour(ComputerLevel level) {
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        // People's seats take the level as well; the names and the set of people stay as stored.
        KeepSetting(SeatKey("level", colour).toLatin1().constData(), LevelKey(level));
    }
}

} // namespace pulograd
