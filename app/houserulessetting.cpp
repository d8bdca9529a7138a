#include "app/houserulessetting.h"

#include "app/keptsettings.h"

#include <QString>

namespace pulograd {

HouseRules StoredHouseRules() {
    const QByteArray codes = KeptSetting(setting::HouseRules).toString().toUtf8();
    return HouseRules::FromCodes(
               std::string_view(codes.constData(), static_cast<std::size_t>(codes.size())))
        .value_or(HouseRules{});
}

void StoreHouseRules(HouseRules rules) {
    KeepSetting(setting::HouseRules, QString::fromStdString(rules.Codes()));
}

} // namespace pulograd
