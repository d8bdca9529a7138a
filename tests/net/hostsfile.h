#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace pulograd::testing {

// Whether this machine's resolver answers "localhost" from its hosts file before it would ask a
// name server: the hosts file names it and the name service switch reads files first. Tests that
// look the name up skip otherwise, so that nothing is ever sent to a name server.
inline bool LocalhostFromHostsFile() {
    const auto lines = [](const char* path) {
        QFile file(QString::fromLatin1(path));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n')
                                              : QStringList();
    };
    bool filesFirst = false;
    for (const QString& line : lines("/etc/nsswitch.conf")) {
        const QStringList words = line.simplified().split(u' ');
        if (words.size() >= 2 && words[0] == QStringLiteral("hosts:")) {
            filesFirst = words[1] == QStringLiteral("files");
        }
    }
    if (!filesFirst) {
        return false;
    }
    for (const QString& line : lines("/etc/hosts")) {
        const QStringList words = line.section(u'#', 0, 0).simplified().split(u' ');
        if (words.size() >= 2 && words.mid(1).contains(QStringLiteral("localhost"))) {
            return true;
        }
    }
    return false;
}

} // namespace pulograd::testing
