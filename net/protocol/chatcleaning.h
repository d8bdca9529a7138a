#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pulograd {

// What the host makes of the texts people type before it shows them or passes them on, so that
// no one can print lines that look like another person's or the table's, nor flood the memo.

// The longest chat line, in characters; the rest is cut off.
inline constexpr qsizetype ChatLineLimit = 200;

// A chat line without ";" and "+" (which would end or split a message) and without control
// characters (CR, LF, tabs, the C0 and C1 ranges, DEL), cut to ChatLineLimit characters.
QString CleanChatLine(const QString& text);

// A name as the table keeps it, from its Windows-1251 bytes: without ";", "+" and control
// characters, without leading and trailing spaces, cut to 20 bytes.
QByteArray CleanNameBytes(QByteArrayView bytes);

// Whether two names are the same person's at the table: compared after case folding.
bool SameName(QByteArrayView a, QByteArrayView b);

} // namespace pulograd
