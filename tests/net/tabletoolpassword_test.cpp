/*
 * Checks the tool's password option with real processes: a host is started with a password file,
 * and guests with the wrong file, no file and the right file try to join it in turn. Exit codes
 * and error output tell a refused join from a bad argument. The same host serves all three guests,
 * so the refusals must leave the table open for the last one.
 */
#include "tabletool.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pulograd {
namespace {

using testing::GameLimit;
using testing::StartTableTool;
using testing::ToolProcess;
using testing::WaitForTablePort;

// A table tool's password comes from a file, never from its command line, where anyone on the
// machine could read it; a guest without it is refused and one with it plays the game out.
TEST(TableToolPasswordTest, OnlyAGuestWithThePasswordFileSitsDown) {
    const QDeadlineTimer deadline(GameLimit);
    // Declared before the processes, so the folder with the password files is removed only after
    // they are gone.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const char* name, const QByteArray& text) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return the path. The file is closed on return, before a tool reads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        return path;
    };
    const QString right = write("right", "тайна за масата\n");
    // Differs from the right one by a single "?", so a near match must be refused too.
    const QString wrong = write("wrong", "тайна за масата?\n");
    std::unique_ptr<ToolProcess> host =
        StartTableTool({"host", "--name", "host", "--table", "t", "--port", "0", "--give", "Ivan=2",
                        "--start-with", "2", "--seed", "5", "--password-file", right});
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    const QStringList join{"join", "--address", "127.0.0.1", "--port", QString::number(port)};

    for (const QStringList& refused :
         {QStringList{"--name", "Mila", "--password-file", wrong}, QStringList{"--name", "Mila"}}) {
        std::unique_ptr<ToolProcess> stranger = StartTableTool(join + refused);
        ASSERT_TRUE(testing::Ends(*stranger, deadline)) << stranger->Report();
        // A wrong password and none at all must end the same way, with exit code 1 and the same
        // failure number.
        EXPECT_EQ(stranger->Code(), 1) << stranger->Report();
        EXPECT_TRUE(stranger->ErrText().contains(QStringLiteral("join failed: -7")))
            << stranger->Report();
    }
    // The port may come with the address, as in the join dialog.
    std::unique_ptr<ToolProcess> ivan =
        StartTableTool({"join", "--address", QStringLiteral("127.0.0.1:%1").arg(port), "--name",
                        "Ivan", "--password-file", right});
    ASSERT_TRUE(testing::Ends(*ivan, deadline)) << ivan->Report();
    ASSERT_TRUE(testing::Ends(*host, deadline)) << host->Report();
    EXPECT_EQ(ivan->Code(), 0) << ivan->Report();
    EXPECT_EQ(host->Code(), 0) << host->Report();
    for (const ToolProcess* run : {host.get(), ivan.get()}) {
        // The first word of the password is enough to look for, as printing the whole would
        // include it.
        EXPECT_FALSE(run->OutText().contains(QStringLiteral("тайна")));
        EXPECT_FALSE(run->ErrText().contains(QStringLiteral("тайна")));
    }
}

TEST(TableToolPasswordTest, APasswordFileThatCannotBeReadIsABadArgument) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<ToolProcess> host =
        StartTableTool({"host", "--name", "host", "--table", "t", "--port", "0", "--password-file",
                        folder.filePath(QStringLiteral("missing"))});
    ASSERT_TRUE(testing::Ends(*host, QDeadlineTimer(GameLimit))) << host->Report();
    // The host must stop with the code for bad arguments and not open a table without the password
    // it was asked to use.
    EXPECT_EQ(host->Code(), 2) << host->Report();
}

} // namespace
} // namespace pulograd
