#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string_view>

namespace pulograd {

// A table's password. A table that has one admits only a guest whose join request carries it:
// "Connect me+NAME", a zero byte, the seat key field if any, then "PASSWORD+P;". A host without a
// password, and an older host, read no further than the key. The password crosses the network as
// the rest of the table does, unencrypted; the host compares it and keeps it only while the table
// is open, and neither side shows, logs or stores it.
inline constexpr std::string_view PasswordPrefix = "PASSWORD+";
inline constexpr std::string_view WrongPasswordReply = "REJECT+PASSWORD";
inline constexpr qsizetype MaxPasswordLength = 64;
// The longest password field of a join request, its ";" included.
inline constexpr qsizetype PasswordFieldLength =
    static_cast<qsizetype>(PasswordPrefix.size()) + MaxPasswordLength + 1;

// The password typed, as it travels: UTF-8 without "+", ";" and control characters, cut to
// MaxPasswordLength bytes at a character's end. Host and guest both take it so, so the same
// typing gives the same bytes. Empty for a table without one.
QByteArray TablePassword(const QString& typed);
// The join request's trailing field for `password`; nothing for an empty one.
QByteArray WritePasswordField(const QByteArray& password);
// The join request with the kept seat key (if any) and the password (if any) after the zero byte.
QByteArray WriteJoinRequestWithPassword(const QString& playerName, const QByteArray& key,
                                        const QByteArray& password);
// Whether `given` is the table's password, in a time that does not depend on where they differ
// or on their lengths.
bool SamePassword(QByteArrayView given, QByteArrayView password);

} // namespace pulograd
