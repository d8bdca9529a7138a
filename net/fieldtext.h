#pragma once

#include <QString>

namespace pulograd {

// What a player may write into a table's texts. "+" parts the fields of a message and ";" ends a
// game message, so neither may stand inside a name, a table name or a chat line; names and table
// names hold at most 20 characters.

inline constexpr qsizetype MaxNameLength = 20;

// Whether a character may stand inside a field of a table message.
constexpr bool IsFieldCharacter(QChar character) {
    return character != QLatin1Char('+') && character != QLatin1Char(';');
}

// The text without "+" and ";".
QString CleanFieldText(const QString& text);

// A name or table name: cleaned and cut to 20 characters.
QString CleanName(const QString& name);

} // namespace pulograd
