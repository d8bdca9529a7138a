/*
 * Cleans and shortens the text of an edit in place while keeping the cursor where it belongs.
 */
#include "net/windows/fieldvalidator.h"

#include "net/protocol/tablemessages.h"

#include <algorithm>

namespace pulograd {

FieldValidator::FieldValidator(qsizetype maxLength, QObject* parent)
    : QValidator(parent), maxLength_(maxLength) {}

QValidator::State FieldValidator::validate(QString& input, int& position) const {
    // Counted on the uncleaned text, so this must precede the cleaning of input.
    position = static_cast<int>(CleanFieldText(input.left(position)).size());
    input = CleanFieldText(input);
    if (maxLength_ > 0 && input.size() > maxLength_) {
        // The cursor stands after what was just typed or pasted: that is cut first.
        const qsizetype excess = input.size() - maxLength_;
        // Limit 5, "XYZ" pasted into "ab|cd": excess 2 leaves "abXcd", cursor 3.
        const qsizetype beforeCursor = std::min<qsizetype>(excess, position);
        input.remove(position - beforeCursor, beforeCursor);
        position -= static_cast<int>(beforeCursor);
        input.chop(excess - beforeCursor);
    }
    return Acceptable;
}

} // namespace pulograd
