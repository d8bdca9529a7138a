/*
 * Puts a failed write into words for the player. The reason comes first from the state of the path
 * when asked, and only then from the reported error, so the order of the tests decides which
 * reason is given.
 */
#include "app/savefailure.h"

#include <QDir>
#include <QFileInfo>

namespace pulograd {

QFileDevice::FileError FileErrorOf(WholeFileWrite outcome) {
    switch (outcome) {
    case WholeFileWrite::Written:
        return QFileDevice::NoError;
    case WholeFileWrite::NotCreated:
        return QFileDevice::OpenError;
    case WholeFileWrite::CutShort:
        return QFileDevice::WriteError;
    case WholeFileWrite::NotRenamed:
        return QFileDevice::RenameError;
    }
    // Reached only by a value outside the cases above.
    return QFileDevice::UnspecifiedError;
}

QString SaveFailureReason(const QString& path, QFileDevice::FileError error) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) {
        return QStringLiteral("там има папка със същото име");
    }
    // Tested before writability, since a missing folder is not writable either and would be
    // reported as a lack of rights.
    if (!folder.exists()) {
        return QStringLiteral("папката не съществува");
    }
    if (!folder.isWritable()) {
        return QStringLiteral("нямате право да пишете в тази папка");
    }
    // A file not yet there also counts as not writable, hence the test that it exists.
    if (file.exists() && !file.isWritable()) {
        return QStringLiteral("файлът е само за четене");
    }
    if (error == QFileDevice::WriteError || error == QFileDevice::ResourceError) {
        return QStringLiteral("записът не можа да завърши, може би дискът е пълен");
    }
    return QStringLiteral("системата не позволи записа");
}

std::string SaveFailureMessage(const std::string& path, QFileDevice::FileError error) {
    const QFileInfo file(QString::fromStdString(path));
    // Both values go in with one call, so a %2 within the file's name is left as it is.
    return QStringLiteral("Играта не можа да се запише в „%1“: %2.")
        .arg(QDir::toNativeSeparators(file.filePath()), SaveFailureReason(file.filePath(), error))
        .toStdString();
}

} // namespace pulograd
