#include "app/houserulessetting.h"

#include <QSettings>
#include <QString>

namespace pulograd {

namespace {

constexpr auto RulesKey = "game/houseRules";

QSettings UserSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"), QStringLiteral("Pulograd"));
}

} // namespace

HouseRules StoredHouseRules() {
    const QByteArray codes =
        UserSettings().value(QString::fromLatin1(RulesKey)).toString().toUtf8();
    return HouseRules::FromCodes(
               std::string_view(codes.constData(), static_cast<std::size_t>(codes.size())))
        .value_or(HouseRules{});
}

void StoreHouseRules(HouseRules rules) {
    UserSettings().setValue(QString::fromLatin1(RulesKey), QString::fromStdString(rules.Codes()));
}

} // namespace pulograd
