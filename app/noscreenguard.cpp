#include "app/noscreenguard.h"

#include "app/commandline.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace pulograd {

namespace {

// The handler the toolkit calls is a plain function, so what it needs lives here while a guard
// does.
QStringList* heldMessages = nullptr;
QStringList* startArguments = nullptr;
QtMessageHandler previousHandler = nullptr;

void HoldOrExplain(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages->append(qFormatLogMessage(type, context, message));
        return;
    }
    const CommandLineAnswer answer = ReadCommandLine(*startArguments);
    if (answer.mistake) {
        std::fputs(answer.text.toLocal8Bit().constData(), stderr);
    }
    std::fputs(QString::fromUtf8(NoScreenMessage).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Half-made toolkit objects are left as they are: nothing of the program exists yet.
    std::_Exit(1);
}

} // namespace

NoScreenGuard::NoScreenGuard(const QStringList& arguments) {
    heldMessages = new QStringList;
    startArguments = new QStringList(arguments);
    previousHandler = qInstallMessageHandler(HoldOrExplain);
}

NoScreenGuard::~NoScreenGuard() {
    qInstallMessageHandler(previousHandler);
    for (const QString& message : *heldMessages) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
    delete heldMessages;
    delete startArguments;
    heldMessages = nullptr;
    startArguments = nullptr;
}

} // namespace pulograd
