/*
 * Steps a throw number on and writes the two messages that carry one.
 */
#include "net/protocol/thrownumber.h"

#include "net/protocol/tablemessages.h"

namespace pulograd {

std::int32_t NextThrowNumber(std::int32_t number) {
    // LastThrowNumber and an invalid number such as 0 both give 1, so the addition cannot
    // overflow.
    return IsThrowNumber(number) && number < LastThrowNumber ? number + 1 : FirstThrowNumber;
}

QByteArray WriteThrowNumber(std::int32_t number) {
    return AsBytes(ThrowNumberPrefix).toByteArray() + QByteArray::number(number) + MessageEnd;
}

QByteArray WriteNumberedMove(PlayerColour colour, std::int32_t pawn, std::int32_t throwNumber) {
    QByteArray message = WriteMove(colour, pawn);
    // The plain move's last byte is removed so that the number comes before MessageEnd.
    message.chop(1);
    return message + FieldSeparator + QByteArray::number(throwNumber) + MessageEnd;
}

} // namespace pulograd
