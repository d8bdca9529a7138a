#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace pulograd::testing {

// A tool started as a process of its own whose standard output and error are read as they come,
// so it never blocks on a full pipe, whatever its starter waits for meanwhile. The starter must
// run the event loop while it waits (`WaitFor` does).
class ToolProcess {
  public:
    ToolProcess(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
        : arguments_(arguments) {
        process_.setProcessEnvironment(environment);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { out_ += process_.readAllStandardOutput(); });
        QObject::connect(&process_, &QProcess::readyReadStandardError,
                         [this] { err_ += process_.readAllStandardError(); });
        process_.start(program, arguments);
    }
    ~ToolProcess() { Stop(); }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // Whether the process has ended (or never started); what it wrote is then all read.
    bool Ended() {
        if (process_.state() != QProcess::NotRunning) {
            return false;
        }
        Drain();
        return true;
    }
    // Kills the process if it still runs and reads what it wrote.
    void Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
        Drain();
    }
    // The exit code, or -1 while it runs or when it crashed or was killed.
    int Code() const {
        return process_.state() == QProcess::NotRunning &&
                       process_.exitStatus() == QProcess::NormalExit &&
                       process_.error() != QProcess::FailedToStart
                   ? process_.exitCode()
                   : -1;
    }

    // The process's id while it runs, 0 otherwise.
    qint64 Pid() const { return process_.processId(); }

    const QByteArray& Out() const { return out_; }
    const QByteArray& Err() const { return err_; }
    QString OutText() const { return QString::fromUtf8(out_); }
    QString ErrText() const { return QString::fromUtf8(err_); }

    // The rest of the first whole line of output that starts with `prefix`.
    std::optional<QByteArray> LineAfter(const QByteArray& prefix) const {
        const QList<QByteArray> lines = out_.split('\n');
        // The last piece is not a whole line yet.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].startsWith(prefix)) {
                return lines[i].sliced(prefix.size());
            }
        }
        return std::nullopt;
    }

    // What a failure report needs: the arguments, the exit code, the error output and the end of
    // the output.
    std::string Report() const {
        QString text =
            QStringLiteral("[") + arguments_.join(QLatin1Char(' ')) + QStringLiteral("] code ") +
            QString::number(Code()) + QStringLiteral("\nerror output:\n") + ErrText() +
            QStringLiteral("\nlast output:\n") + OutText().right(2000) + QLatin1Char('\n');
        return text.toStdString();
    }

  private:
    void Drain() {
        out_ += process_.readAllStandardOutput();
        err_ += process_.readAllStandardError();
    }

    QStringList arguments_;
    QProcess process_;
    QByteArray out_;
    QByteArray err_;
};

} // namespace pulograd::testing
