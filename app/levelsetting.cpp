#include "app/levelsetting.h"

#include "app/keptsettings.h"

#include <QString>
#include <array>

namespace pulograd {

namespace {

constexpr std::array<const char*, ComputerLevelCount> LevelNames{"easy", "normal", "strong"};

} // namespace

ComputerLevel StoredComputerLevel() {
    const QByteArray name = KeptSetting(setting::ComputerLevel).toString().toUtf8();
    return ComputerLevelNamed(
               std::string_view(name.constData(), static_cast<std::size_t>(name.size())))
        .value_or(ComputerLevel::Normal);
}

void StoreComputerLevel(ComputerLevel level) {
    KeepSetting(setting::ComputerLevel,
                QString::fromLatin1(LevelNames[static_cast<std::size_t>(level)]));
}

} // namespace pulograd
