#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace pulograd {

// The keys of the choices the player makes that are kept between runs.
namespace setting {
inline constexpr const char* ComputerLevel = "computer/level";
inline constexpr const char* Sounds = "sounds/on";
inline constexpr const char* PlayerCount = "game/players";
inline constexpr const char* Light = "board/light";
inline constexpr const char* WindowGeometry = "window/geometry";
inline constexpr const char* HouseRules = "game/houseRules";
} // namespace setting

// The settings file in the user's config folder.
QString UserSettingsPath();

// The program's settings in the user's config folder; nullptr when the file there is not a
// regular file of a sensible size (a pipe, a device, something huge), which is then neither read
// nor written, so that it cannot hang or exhaust the program.
std::unique_ptr<QSettings> OpenUserSettings();

// The value kept under the key, or `fallback` when none is, or the settings cannot be used.
QVariant KeptSetting(const char* key, const QVariant& fallback = {});
void KeepSetting(const char* key, const QVariant& value);

} // namespace pulograd
