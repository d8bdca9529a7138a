#include "app/levelsetting.h"

#include <QSettings>
#include <QString>
#include <array>

namespace pulograd {

namespace {

constexpr auto LevelKey = "computer/level";
constexpr std::array<const char*, ComputerLevelCount> LevelNames{"easy", "normal", "strong"};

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
                            QString::fromLatin1(LevelNames[static_cast<std::size_t>(level)]));
}

} // namespace pulograd
