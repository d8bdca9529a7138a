#include "app/houserulessetting.h"

#include "app/keptsettings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace pulograd {

HouseRules StoredHouseRules() {
    // A settings file written by hand may leave the list unquoted, which reads as a list.
    const QVariant kept = KeptSetting(setting::HouseRules);
    const QByteArray codes =
        (kept.typeId() == QMetaType::QStringList ? kept.toStringList().join(QLatin1Char(','))
                                                 : kept.toString())
            .toUtf8();
    return HouseRules::FromCodes(
               std::string_view(codes.constData(), static_cast<std::size_t>(codes.size())))
        .value_or(HouseRules{});
}

void StoreHouseRules(HouseRules rules) {
    KeepSetting(setting::HouseRules, QString::fromStdString(rules.Codes()));
}

} // namespace pulograd
