/*
 * Strips the separators from player text; names are cut afterwards, so removed characters do not
 * use up the length.
 */
#include "net/fieldtext.h"

namespace pulograd {

QString CleanFieldText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar character : text) {
        if (IsFieldCharacter(character)) {
            clean.append(character);
        }
    }
    return clean;
}

QString CleanName(const QString& name) {
    return CleanFieldText(name).left(MaxNameLength);
}

} // namespace pulograd
