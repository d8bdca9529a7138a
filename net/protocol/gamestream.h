#pragma once

#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace pulograd {

// One piece cut from the game-phase stream: a game message without its ";", or a user table.
struct StreamItem {
    enum class Kind { Message, UsersInfo };

    Kind kind = Kind::Message;
    QByteArray Message;
    UserTable Table;
};

// Cuts the bytes a peer sends in the game phase into their messages, whatever the read events
// that carried them: game messages at ";", a "USERSINFO+" update by its header and exactly 320
// bytes. Incomplete bytes wait for the next read. A user table whose count lies outside 0-10 is
// dropped. The stream breaks, for good, when the count of a "USERSINFO+" header is not a decimal
// number (its end can no longer be found) or when more than PendingLimit bytes wait without an end.
class GameStream {
  public:
    static constexpr qsizetype PendingLimit = 64 * 1024;

    // The items that the bytes complete, in order.
    std::vector<StreamItem> Feed(QByteArrayView bytes);

    bool Broken() const { return broken_; }
    qsizetype PendingSize() const { return pending_.size(); }

  private:
    // Cuts the next item off the front of `rest` and gives its length with its end; 0 when the
    // item is not complete yet or the stream broke. The first `searchFrom` bytes are known to hold
    // no ";".
    qsizetype CutNext(QByteArrayView rest, qsizetype searchFrom, std::vector<StreamItem>& items);
    qsizetype CutUsersInfo(QByteArrayView rest, std::vector<StreamItem>& items);

    QByteArray pending_;
    qsizetype searchFrom_ = 0;
    bool broken_ = false;
};

} // namespace pulograd
