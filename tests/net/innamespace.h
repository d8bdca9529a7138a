#pragma once

#include "loopback.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace pulograd::testing {

// A test that runs only inside namespaces of its own runs this program again there, with this
// variable set, so that what it changes of the network and the files it mounts over are its own.
inline constexpr const char* InOwnNamespaceVariable = "PULOGRAD_TEST_IN_OWN_NAMESPACE";

inline bool InOwnNamespace() {
    return !qEnvironmentVariableIsEmpty(InOwnNamespaceVariable);
}

// Runs a command to its end (within a minute), its output passed on; whether it succeeded.
inline bool RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Runs the one test `filter` names again inside a user, mount and network namespace of its own,
// reading its output as it comes; skips when the machine gives none.
inline void RunInOwnNamespaces(const QString& filter) {
    if (InOwnNamespace()) {
        GTEST_SKIP() << "already inside the namespaces";
    }
    if (!RunToEnd(QStringLiteral("unshare"), {"-rmn", "ip", "link", "set", "lo", "up"})) {
        GTEST_SKIP() << "this machine gives no namespaces of their own to this user, or has no "
                        "ip command to drive their loopback";
    }
    QProcess inner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(InOwnNamespaceVariable), QStringLiteral("1"));
    inner.setProcessEnvironment(environment);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    QObject::connect(&inner, &QProcess::readyReadStandardOutput,
                     [&] { output += inner.readAllStandardOutput(); });
    inner.start(QStringLiteral("unshare"), {"-rmn", QCoreApplication::applicationFilePath(),
                                            QStringLiteral("--gtest_filter=") + filter});
    const bool finished =
        WaitFor([&] { return inner.state() == QProcess::NotRunning; }, std::chrono::seconds(200));
    if (!finished) {
        inner.kill();
        inner.waitForFinished(30000);
    }
    output += inner.readAllStandardOutput();
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(inner.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace pulograd::testing
