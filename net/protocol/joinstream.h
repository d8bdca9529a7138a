#pragma once

#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace pulograd {

// One reply of the join handshake, as a guest that is joining a table reads it.
struct JoinReply {
    enum class Kind {
        Ignored,       // no reply: what a reply holds before it is read
        Greeting,      // the table greeted: send the join request
        TableFull,     // the join failed: the table has ten users
        NameTaken,     // the join failed: a user of the table has that name
        WrongPassword, // the join failed: the table has a password and this was not it
        Accepted,      // "OK+": TableName holds the table's name
        UsersInfo,     // the user table arrived: the join is complete
    };

    Kind kind = Kind::Ignored;
    QString TableName;
    UserTable Table;
};

// The guest's reading of the join handshake from the byte stream, whatever the read events that
// carried it: the greeting, a rejection, "OK+" with the table's name and "USERSINFO+" with the
// user table may each be split over several events or share one. The table's name ends where
// "USERSINFO+" begins (names hold no "+"). Once the user table is complete the join is over and
// every later byte belongs to the game phase. Bytes that begin no reply of the handshake are
// skipped, and so is a "USERSINFO+" whose count is no number from 0 to 10, so that at most one
// reply's bytes ever wait.
class JoinStream {
  public:
    // The replies the bytes complete, in order; after the user table, none.
    std::vector<JoinReply> Feed(QByteArrayView bytes);

    // Whether the user table has come.
    bool Complete() const { return complete_; }
    // The bytes after the user table (and all that came after it), taken once.
    QByteArray TakeGamePhaseBytes();

  private:
    enum class Step { Reply, NeedMore, Skip };
    // Reads one reply off the front of `rest` into `replies`, or skips bytes that begin none:
    // `used` is how many bytes it took; NeedMore when the reply is not complete yet.
    Step ReadOne(QByteArrayView rest, std::vector<JoinReply>& replies, qsizetype& used);
    Step ReadAccepted(QByteArrayView rest, std::vector<JoinReply>& replies, qsizetype& used);
    Step ReadUsersInfo(QByteArrayView rest, std::vector<JoinReply>& replies, qsizetype& used);

    QByteArray pending_;
    bool complete_ = false;
};

} // namespace pulograd
