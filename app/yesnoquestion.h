#pragma once

#include <QString>

class QWidget;

namespace pulograd {

// Asks a question with "Да" and "Не", where "Не" is the default and Esc's answer, so that a
// stray Return never throws anything away. True when the player chose "Да".
bool AskYesNo(QWidget* parent, const QString& title, const QString& question);

} // namespace pulograd
