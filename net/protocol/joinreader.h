#pragma once

#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace pulograd {

// What one read event said to a guest that is joining a table.
struct JoinReply {
    enum class Kind {
        Ignored,   // nothing the join understands, or a user table still arriving
        Greeting,  // the table greeted: send the join request
        TableFull, // the join failed: the table has ten users
        NameTaken, // the join failed: a user of the table has that name
        Accepted,  // "OK+": TableName holds the table's name
        UsersInfo, // the user table arrived: the join is complete
    };

    Kind kind = Kind::Ignored;
    QString TableName;
    UserTable Table;
};

// The guest's reading of the join handshake. Each read event is one whole message: its text up to
// the first zero byte, matched against the greeting, the two rejections, "OK+" and "USERSINFO+",
// first match winning. A user table whose header is sound but whose 320 bytes have not all come
// is held, and the bytes of the following events complete it.
class JoinReader {
  public:
    JoinReply Read(QByteArrayView event);

  private:
    qsizetype RecordsMissing() const;
    JoinReply CompleteUsersInfo();

    bool holding_ = false;
    QByteArray pending_;
    std::int32_t pendingCount_ = 0;
};

// The host's reading of a join request: the name after "Connect me+" in the text of one read event
// (up to its first zero byte), cut to 20 bytes; nothing when the text is not a join request.
std::optional<QByteArray> ReadJoinRequest(QByteArrayView event);

// The reply the host owes a join request from `name`: "REJECT+TOOMANY" when the table already has
// ten users, "REJECT+USEREXISTS" when a user has that name (compared as bytes), else nothing: the
// guest may sit down.
std::optional<QByteArray> RejectJoin(const UserTable& table, QByteArrayView name);

} // namespace pulograd
