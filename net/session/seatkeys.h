#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <map>

namespace pulograd {

// On the host: the seat key of each name at the table, for the table's whole life. A key comes
// from the system's random source and is never shown or logged; it lets its holder take the seat
// of its name back while the host still holds a stale connection of that name.
class SeatKeys {
  public:
    // A fresh key for `name`, replacing any key it had.
    QByteArray Issue(QByteArrayView name);
    // Whether `key` is the key kept for `name` (names compared after case folding).
    bool Matches(QByteArrayView name, QByteArrayView key) const;

  private:
    static QString Folded(QByteArrayView name);

    std::map<QString, QByteArray> keys_;
};

} // namespace pulograd
