#pragma once

#include "net/protocol/tablemessages.h"
#include "net/windows/tabledialog.h"

#include <QTimer>
#include <chrono>
#include <cstdint>

namespace pulograd {

class TableJoin;

// How long a join may take before the dialog gives it up.
inline constexpr std::chrono::milliseconds JoinTimeout = std::chrono::seconds(30);

// The join-table dialog, "Сядане на маса": the player's name, the table's address (a name or
// an IPv4 or IPv6 address, with an optional ":port") and the table's password if it has one
// (never kept), the name and address offered as they were at the last table the
// player sat down at. "Седни" drives a join attempt and shows its progress and outcome in
// lStatus; the dialog closes with OK once the table is joined, and stays open after a failure for
// another try. While an attempt runs, "Откажи" abandons it and leaves the dialog open; "Не желая"
// gives up at any moment, also in the middle of a join.
class TfrmClientSettings : public TableDialog {
  public:
    TfrmClientSettings(TableJoin& join, QWidget* parent = nullptr, std::uint16_t port = TablePort);
    ~TfrmClientSettings() override;

    void SetJoinTimeout(std::chrono::milliseconds timeout);
    QString StatusText() const;
    // The Bulgarian sentence for a failed join: what happened and what to try.
    static QString FailureText(std::int32_t joinStatus);
    static QString TimeoutText();
    // The name holds a character the table's code page lacks: the join does not start.
    static QString NameDoesNotFitText();
    // The address is no name or address with a port the dialog can read.
    static QString BadAddressText();
    static QString AbandonedText();

    void done(int result) override;

  private:
    bool OkAllowed() const override { return !joining_; }
    void btOkClick();
    void btAbandonClick();
    void ShowStatus(const QString& text, bool failure = false);
    // The join attempt told of an outcome; a failure may be told more exactly right after, so
    // the outcome is read once the notification that told it is over.
    void JoinFinished();
    void FocusForRetry(std::int32_t joinStatus);
    void EndJoin();
    void PlaceButtons();

    TableJoin& join_;
    std::uint16_t port_;
    QLabel* lStatus;
    QPushButton* btAbandon;
    QLabel* Label3;
    QLineEdit* ePassword;
    QTimer joinTimer_;
    bool joining_ = false;
    bool outcomePending_ = false;
};

} // namespace pulograd
