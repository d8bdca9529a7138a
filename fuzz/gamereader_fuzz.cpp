// The game reader over one queued game message.

#include "net/protocol/gamereader.h"
#include "net/protocol/positionmessage.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/thrownumber.h"
#include "net/protocol/windows1251.h"

#include <cstdlib>

using namespace pulograd;

// Reads the input as one message, writes the result back in the form for its kind and reads that
// again; abort reports any difference to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView message(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const GameMessage read = ReadGameMessage(message);
    using Kind = GameMessage::Kind;
    QByteArray written;
    switch (read.kind) {
    case Kind::Chat:
        // The limit counts encoded bytes, so the name is measured after conversion to
        // Windows-1251. Chat ends here without the write-back check.
        if (ToWindows1251(read.Name).size() > static_cast<qsizetype>(UserRecord::NameCapacity)) {
            std::abort();
        }
        return 0;
    case Kind::GameStatus:
        written = WriteGameStatus(read.Value);
        break;
    case Kind::PlayerStatus:
        written = WritePlayerStatus(read.Value);
        break;
    case Kind::Zar:
        written = WriteZar(read.Value);
        break;
    case Kind::Move:
        // A Throw of 0 selects the plain move form; another value needs the numbered form, or the
        // comparison below would miss it.
        written = read.Throw == 0 ? WriteMove(read.Value, read.Pawn)
                                  : WriteNumberedMove(read.Value, read.Pawn, read.Throw);
        break;
    case Kind::SeatKey:
        written = WriteSeatKey(read.Key);
        break;
    case Kind::ThrowNumber:
        written = WriteThrowNumber(read.Value);
        break;
    case Kind::Position:
        written = WritePosition(read.Position);
        break;
    // These kinds leave nothing written, and chopped(1) below needs at least one byte, so they
    // must return first.
    case Kind::Broken:
    case Kind::Dropped:
        return 0;
    }
    // A number that was read writes back to a message that reads the same.
    const GameMessage again = ReadGameMessage(written.chopped(1));
    // Fields the kind does not use are compared too, so a Zar message must also come back with the
    // same Pawn and Throw.
    if (again.kind != read.kind || again.Value != read.Value || again.Pawn != read.Pawn ||
        again.Throw != read.Throw || again.Key != read.Key || again.Position != read.Position) {
        std::abort();
    }
    return 0;
}
