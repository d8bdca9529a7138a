#include "tabletool.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace pulograd {
namespace {

using testing::GameLimit;
using testing::Left;
using testing::StartTableTool;
using testing::ToolProcess;
using testing::WaitForTablePort;

// The environment of a tool whose settings live in `folder`.
QProcessEnvironment WithSettingsIn(const QString& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    return environment;
}

TEST(TableToolSeatKeyTest, ASecondGuestWithTheSameSettingsTakesTheSeatOfOneThatHangs) {
    const QDeadlineTimer deadline(GameLimit);
    const QTemporaryDir ivansSettings;
    const QTemporaryDir strangersSettings;
    ASSERT_TRUE(ivansSettings.isValid() && strangersSettings.isValid());
    std::unique_ptr<ToolProcess> host =
        StartTableTool({"host", "--name", "host", "--table", "t", "--port", "0", "--give", "Ivan=2",
                        "--start-with", "2", "--seed", "3", "--trace"});
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    const QStringList join{"join", "--address", "127.0.0.1", "--port", QString::number(port)};
    // The first Ivan thinks a minute over its first move (the table gives ten), and hangs
    // meanwhile.
    std::unique_ptr<ToolProcess> first =
        StartTableTool(join + QStringList{"--name", "Ivan", "--think", "60000"},
                       WithSettingsIn(ivansSettings.path()));
    ASSERT_TRUE(testing::WaitFor(
        [&] { return host->OutText().contains(QStringLiteral("\nthrow 2 ")) || host->Ended(); },
        Left(deadline)))
        << host->Report() << first->Report();
    // Its key has reached its settings by then.
    const QString settingsFile =
        QDir(ivansSettings.path()).filePath(QStringLiteral("Pulograd/Pulograd.conf"));
    const auto kept = [&] {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(testing::WaitFor([&] { return kept().contains("SeatKey="); }, Left(deadline)))
        << first->Report();
    ASSERT_GT(first->Pid(), 0) << first->Report();
    ASSERT_EQ(::kill(static_cast<pid_t>(first->Pid()), SIGSTOP), 0);

    // Someone else under that name, without the key, is refused while the seat's connection
    // lives.
    std::unique_ptr<ToolProcess> stranger = StartTableTool(
        join + QStringList{"--name", "Ivan"}, WithSettingsIn(strangersSettings.path()));
    ASSERT_TRUE(testing::Ends(*stranger, deadline)) << stranger->Report();
    EXPECT_EQ(stranger->Code(), 1) << stranger->Report();

    // The same player again, from the same settings: back in its seat at once, with its colour.
    std::unique_ptr<ToolProcess> second = StartTableTool(
        join + QStringList{"--name", "ivan", "--trace"}, WithSettingsIn(ivansSettings.path()));
    ASSERT_TRUE(testing::WaitFor(
        [&] {
            return host->OutText().contains(QString::fromUtf8("ivan се върна на масата.")) ||
                   second->Ended();
        },
        Left(deadline)))
        << host->Report() << second->Report();
    EXPECT_FALSE(host->OutText().contains(QStringLiteral("\ndeadline "))) << host->Report();
    ASSERT_TRUE(testing::Ends(*second, deadline)) << second->Report();
    ASSERT_TRUE(testing::Ends(*host, deadline)) << host->Report();
    first->Stop();
    EXPECT_EQ(second->Code(), 0) << second->Report();
    EXPECT_EQ(host->Code(), 0) << host->Report();
    // The returning seat played yellow to the game's end.
    EXPECT_TRUE(second->OutText().contains(QStringLiteral("\nmove 2 "))) << second->Report();

    // The key lives in the player's own settings file and nowhere in what the tools print.
    const QByteArray text = kept();
    const qsizetype at = text.indexOf("SeatKey=");
    ASSERT_GE(at, 0) << text.toStdString();
    const QByteArray key = text.mid(at + 8, 32);
    for (const ToolProcess* run : {host.get(), first.get(), second.get(), stranger.get()}) {
        EXPECT_FALSE(run->Out().contains(key));
        EXPECT_FALSE(run->Err().contains(key));
    }
}

} // namespace
} // namespace pulograd
