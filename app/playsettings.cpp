#include "app/playsettings.h"

#include <QSettings>
#include <QString>
#include <array>

namespace pulograd {

namespace {

constexpr auto PaceKey = "view/pace";
constexpr auto ColourMarksKey = "view/colourMarks";
constexpr std::array<const char*, 3> PaceNames{"slow", "normal", "fast"};

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"), QStringLiteral("Pulograd"));
}

} // namespace

Pace StoredPace() {
    const QString name = UserSettings().value(QString::fromLatin1(PaceKey)).toString();
    for (std::size_t index = 0; index < PaceNames.size(); ++index) {
        if (name == QLatin1String(PaceNames[index])) {
            return static_cast<Pace>(index);
        }
    }
    return Pace::Normal;
}

void StorePace(Pace pace) {
    UserSettings().setValue(QString::fromLatin1(PaceKey),
                            QString::fromLatin1(PaceNames[static_cast<std::size_t>(pace)]));
}

bool StoredColourMarks() {
    return UserSettings().value(QString::fromLatin1(ColourMarksKey), true).toBool();
}

void StoreColourMarks(bool on) {
    UserSettings().setValue(QString::fromLatin1(ColourMarksKey), on);
}

} // namespace pulograd
