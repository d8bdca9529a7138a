/*
 * Keeps the computer's level as its text key, not its number, so the stored choice does not depend
 * on the order of the enum.
 */
#include "app/levelsetting.h"

#include "app/keptsettings.h"
#include "players/levels.h"

#include <QString>

namespace pulograd {

ComputerLevel StoredComputerLevel() {
    // Must outlive the string_view made from it below.
    const QByteArray name = KeptSetting(setting::ComputerLevel).toString().toUtf8();
    return ComputerLevelNamed(
               std::string_view(name.constData(), static_cast<std::size_t>(name.size())))
        .value_or(ComputerLevel::Normal);
}

void StoreComputerLevel(ComputerLevel level) {
    KeepSetting(setting::ComputerLevel,
                QString::fromLatin1(LevelOf(level).key.data(),
                                    static_cast<qsizetype>(LevelOf(level).key.size())));
}

} // namespace pulograd
