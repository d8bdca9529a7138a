#include "app/wholefilewrite.h"

#include <QSaveFile>

namespace pulograd {

QFileDevice::FileError WriteWholeFile(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a write the disk cuts short shows in the count written: a buffered one
    // fails only in the flush at commit, which Qt 6.4 then commits all the same, truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.error();
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        // A short write sets no error of its own; the unfinished file is discarded.
        return QFileDevice::WriteError;
    }
    if (!file.commit()) {
        return file.error();
    }
    return QFileDevice::NoError;
}

} // namespace pulograd
