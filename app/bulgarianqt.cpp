#include "app/bulgarianqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>
#include <utility>

namespace pulograd {

namespace {

// Texts that Qt 6 moved to a new context and that the Bulgarian catalogue of Qt 6.4 still
// lacks: the kinds of entry the file dialogs list.
class LateQtTexts : public QTranslator {
  public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        static constexpr std::array<std::pair<const char*, const char*>, 4> Texts{{
            {"Drive", "Устройство"},
            {"Folder", "Папка"},
            {"Shortcut", "Препратка"},
            {"Unknown", "Неизвестно"},
        }};
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) {
            return {};
        }
        for (const auto& [english, bulgarian] : Texts) {
            if (qstrcmp(sourceText, english) == 0) {
                return QString::fromUtf8(bulgarian);
            }
        }
        return {};
    }
};

} // namespace

bool InstallBulgarianQt(QCoreApplication& application) {
    const QLocale bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
    QLocale::setDefault(bulgarian);
    // Looked in after the catalogue: the last translator installed is asked first.
    QCoreApplication::installTranslator(new LateQtTexts(&application));
    auto* translator = new QTranslator(&application);
    if (!translator->load(bulgarian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace pulograd
