#pragma once

#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pulograd {

class TableJoin;

// What a player gives when opening a table: the names, each at most 20 characters without "+"
// or ";", the port to listen on when the dialog asked for one, and the table's password as
// TablePassword gives it (empty for none), which is never shown or kept.
struct TableSettings {
    QString TableName;
    QString PlayerName;
    std::optional<std::uint16_t> Port = std::nullopt;
    QByteArray Password = {};
};

// What the network session shows its player: the two dialogs, the chat window with its memo and
// user list, questions and message boxes. The program implements it with its windows; the
// windowless table tool with standard output.
class TableUi {
  public:
    virtual ~TableUi() = default;

    // The create-table dialog, modal: the names given, or nothing when the player cancelled.
    virtual std::optional<TableSettings> AskTableSettings() = 0;
    // The join-table dialog, modal: drives `join` until the table is joined (true) or the player
    // gives up (false).
    virtual bool JoinTable(TableJoin& join) = 0;

    // Shows the chat window under `caption`; a guest's (`host` false) has neither the new-game
    // button nor the colour popup.
    virtual void ShowChat(const QString& caption, bool host) = 0;
    // On the host, once its table listens: where guests find it, the machine's own addresses
    // (none when it has no network) and the port.
    virtual void ShowTableAddress(const QStringList& /*addresses*/, std::uint16_t /*port*/) {}
    // Appends one line to the chat window's memo.
    virtual void AddLine(const QString& line) = 0;
    // A line of the game's own course (the die's "Send:" and "Proc:" lines), which the windows
    // keep apart from the chat.
    virtual void AddPlayLine(const QString& line) { AddLine(line); }
    // Rebuilds the user list from the table's users.
    virtual void RefreshUserList(const UserTable& table) = 0;
    // Closes the chat window for good: the session has ended.
    virtual void CloseChat() = 0;

    // The local seat's colour must now move a pawn (the die allows one): the windows may prompt
    // the player; the table tool picks one. The move itself comes through the game's move input.
    virtual void MoveDue() {}
    // The host set up a new game: whatever still shows the game before goes.
    virtual void GameSetUp() {}

    // A modal warning with Yes and No; true on Yes.
    virtual bool Ask(const QString& question) = 0;
    // A modal message box with an OK button.
    virtual void ShowMessage(const QString& text) = 0;
};

} // namespace pulograd
