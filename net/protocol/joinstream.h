#pragma once

#include "net/protocol/joinreader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace pulograd {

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
