#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pulograd {

// Text in the Windows-1251 code page, the form of every text the table protocol carries and of
// every text a record holds.

// The Windows-1251 bytes of `text`; a character the code page lacks becomes "?".
QByteArray ToWindows1251(const QString& text);

// Whether every character of `text` has a Windows-1251 byte, so that it travels unchanged.
bool FitsWindows1251(const QString& text);

// The text of Windows-1251 bytes; every byte stands for one character.
QString FromWindows1251(QByteArrayView bytes);

} // namespace pulograd
