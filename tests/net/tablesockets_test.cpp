#include "loopback.h"
#include "memorytable.h"
#include "net/simpletcpclient.h"
#include "net/tablejoin.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using testing::RawSocket;
using testing::RecordingTableUi;
using testing::Seat;
using testing::WaitFor;

class JoiningUi : public RecordingTableUi {
  public:
    JoiningUi(const QString& name, std::uint16_t port) : name_(name), port_(port) {}
    bool JoinTable(TableJoin& join) override {
        join.Start(QStringLiteral("127.0.0.1"), port_, name_);
        return WaitFor([&] { return join.JoinStatus() != TableJoin::Pending; }) &&
               join.JoinStatus() == TableJoin::Joined;
    }

  private:
    QString name_;
    std::uint16_t port_;
};

struct Player {
    NullBoardView view;
    HeadlessWindow window;
    Game game{view, window};
    std::unique_ptr<RecordingTableUi> ui;
    std::unique_ptr<TNetwork> session;

    Player(std::uint64_t seed, std::unique_ptr<RecordingTableUi> shown) : ui(std::move(shown)) {
        game.FormShow(seed);
        session = std::make_unique<TNetwork>(game, *ui);
    }
    bool MustMove() const {
        return session->NetworkMode() != 0 && IsColour(game.HumanColour) &&
               session->GameStatus() == game.HumanColour && session->PlayerStatus() == 1 &&
               !session->Busy() && !game.GameOver;
    }
    void Press() {
        if (MustMove()) {
            game.PawnMouseDown(ChooseComputerPawn(game.tools, game.HumanColour, game.DieValue),
                               true);
        }
    }
};

TEST(TableSocketsTest, AHostAndAGuestPlayAWholeGameOverLoopbackAndTheTableOutlivesAReset) {
    const std::uint16_t port = testing::FreePort();
    Player host(7, std::make_unique<RecordingTableUi>());
    host.session->Create(1, port);
    ASSERT_EQ(host.session->NetworkMode(), 1);

    // A peer that resets its connection before joining changes nothing.
    {
        RawSocket peer = RawSocket::Connect(port);
        ASSERT_TRUE(WaitFor([&] { return !peer.Receive(std::chrono::milliseconds(1)).isEmpty(); }));
        peer.Reset();
    }

    Player guest(8, std::make_unique<JoiningUi>(QStringLiteral("guest"), port));
    guest.session->Create(2, port);
    ASSERT_EQ(guest.session->NetworkMode(), 2);
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 2; }));
    host.session->ColourClick(2, Yellow);
    ASSERT_TRUE(WaitFor([&] { return guest.game.HumanColour == Yellow; }));
    guest.session->SendChatLine(QString::fromUtf8("з+др;аве"));
    host.session->NewGameClick();
    ASSERT_TRUE(WaitFor([&] {
        host.Press();
        guest.Press();
        return host.game.GameOver && guest.game.GameOver;
    }));
    EXPECT_EQ(guest.game.tools.ColourStatus, host.game.tools.ColourStatus);
    for (std::size_t i = 0; i < host.game.tools.Pawns.size(); ++i) {
        EXPECT_EQ(guest.game.tools.Pawns[i].state, host.game.tools.Pawns[i].state) << i;
    }
    const QString line = QString::fromUtf8("guest> здраве");
    EXPECT_NE(std::find(host.ui->lines.begin(), host.ui->lines.end(), line), host.ui->lines.end());
    EXPECT_NE(std::find(guest.ui->lines.begin(), guest.ui->lines.end(), line),
              guest.ui->lines.end());

    // The guest leaves; the host hears of it and still takes a new guest.
    guest.session.reset();
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 1; }));
    Player late(9, std::make_unique<JoiningUi>(QStringLiteral("late"), port));
    late.session->Create(2, port);
    EXPECT_EQ(late.session->NetworkMode(), 2);
    EXPECT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 2; }));
}

TEST(TableSocketsTest, ATakenPortLeavesNoTableAndTellsThePlayer) {
    const std::uint16_t port = testing::FreePort();
    Player first(1, std::make_unique<RecordingTableUi>());
    first.session->Create(1, port);
    ASSERT_EQ(first.session->NetworkMode(), 1);
    Player second(2, std::make_unique<RecordingTableUi>());
    second.session->Create(1, port);
    EXPECT_EQ(second.session->NetworkMode(), 0);
    EXPECT_EQ(second.ui->messages.size(), 1U);
    EXPECT_EQ(second.game.ColourToMove, NoColour);
}

} // namespace
} // namespace pulograd
