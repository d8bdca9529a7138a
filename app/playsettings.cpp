/*
 * Keeps the animation pace as a word and the colour marks as a boolean, through KeptSetting and
 * KeepSetting.
 */
#include "app/playsettings.h"

#include "app/keptsettings.h"

#include <QString>
#include <array>

namespace pulograd {

namespace {

constexpr auto PaceKey = "view/pace";
constexpr auto ColourMarksKey = "view/colourMarks";
// The index is the value of Pace, cast in both directions, so this order must follow the enum.
// "fast", at index 2, is read back as static_cast<Pace>(2).
constexpr std::array<const char*, 3> PaceNames{"slow", "normal", "fast"};

} // namespace

Pace StoredPace() {
    const QString name = KeptSetting(PaceKey, QString()).toString();
    for (std::size_t index = 0; index < PaceNames.size(); ++index) {
        if (name == QLatin1String(PaceNames[index])) {
            return static_cast<Pace>(index);
        }
    }
    // Reached when nothing is stored or the word matches none of the names exactly, capitals
    // included.
    return Pace::Normal;
}

void StorePace(Pace pace) {
    KeepSetting(PaceKey, QString::fromLatin1(PaceNames[static_cast<std::size_t>(pace)]));
}

bool StoredColourMarks() {
    return KeptSetting(ColourMarksKey, true).toBool();
}

void StoreColourMarks(bool on) {
    KeepSetting(ColourMarksKey, on);
}

} // namespace pulograd
