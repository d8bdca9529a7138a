#include "app/levelsetting.h"

#include "players/levels.h"

#include <QSettings>
#include <QString>

namespace pulograd {

namespace {

constexpr auto LevelKey = "computer/level";

// The program's settings in the user's config folder.
QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"), QStringLiteral("Pulograd"));
}

} // namespace

ComputerLevel StoredComputerLevel() {
    const QByteArray name = UserSettings().value(QString::fromLatin1(LevelKey)).toString().toUtf8();
    return ComputerLevelNamed(
               std::string_view(name.constData(), static_cast<std::size_t>(name.size())))
        .value_or(ComputerLevel::Normal);
}

void StoreComputerLevel(ComputerLevel level) {
    UserSettings().setValue(QString::fromLatin1(LevelKey),
                            QString::fromLatin1(LevelOf(level).key.data(),
                                                static_cast<qsizetype>(LevelOf(level).key.size())));
}

} // namespace pulograd
