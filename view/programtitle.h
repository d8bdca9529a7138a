#pragma once

#include <QString>

namespace pulograd {

// The title every window of the program shows, in the task bar among other places.
inline const QString ProgramTitle = QStringLiteral("Пулоград!");

} // namespace pulograd
