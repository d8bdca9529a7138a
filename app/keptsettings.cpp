/*
 * Opens the settings afresh for each value read or written, and checks the file before QSettings
 * touches it. When the check fails, KeptSetting gives the fallback and KeepSetting drops the value
 * without a word.
 */
#include "app/keptsettings.h"

#include <QDir>
#include <QStandardPaths>
#include <sys/stat.h>

namespace pulograd {

namespace {

// A settings file holds a few lines; anything far larger is none of ours.
constexpr off_t MostSettingsBytes = 64 * 1024;

} // namespace

QString UserSettingsPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Pulograd/Pulograd.conf"));
}

std::unique_ptr<QSettings> OpenUserSettings() {
    const QByteArray path = QFile::encodeName(UserSettingsPath());
    struct stat status {};
    // stat follows links, so a link to a pipe is judged as a pipe. A file that does not exist yet
    // passes, which lets the first KeepSetting create it.
    if (::stat(path.constData(), &status) == 0 &&
        (!S_ISREG(status.st_mode) || status.st_size > MostSettingsBytes)) {
        return nullptr;
    }
    // QSettings works out its own path from these two names; it must stay the one UserSettingsPath
    // gives, or the check above would look at a different file.
    return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Pulograd"),
                                       QStringLiteral("Pulograd"));
}

QVariant KeptSetting(const char* key, const QVariant& fallback) {
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    return settings ? settings->value(QString::fromLatin1(key), fallback) : fallback;
}

void KeepSetting(const char* key, const QVariant& value) {
    if (const std::unique_ptr<QSettings> settings = OpenUserSettings()) {
        // The value reaches the file at the latest when `settings` is destroyed at the end of this
        // block.
        settings->setValue(QString::fromLatin1(key), value);
    }
}

} // namespace pulograd
