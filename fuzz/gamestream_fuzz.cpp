// The game-phase framing over a run of read events, each piece then read by the game reader.

#include "net/protocol/gamereader.h"
#include "net/protocol/gamestream.h"
#include "readevents.h"

#include <cstdlib>

using namespace pulograd;

namespace {

struct Cut {
    std::vector<StreamItem> items;
    bool broken = false;
};

Cut Feed(const std::vector<QByteArrayView>& events) {
    Cut cut;
    GameStream stream;
    for (const QByteArrayView event : events) {
        for (StreamItem& item : stream.Feed(event)) {
            if (item.kind == StreamItem::Kind::Message) {
                if (item.Message.contains(';')) {
                    std::abort();
                }
                ReadGameMessage(item.Message);
            } else if (item.Table.UserCount < 0 || item.Table.UserCount > MaxUsers) {
                std::abort();
            }
            cut.items.push_back(std::move(item));
        }
        if (stream.PendingSize() > GameStream::PendingLimit) {
            std::abort();
        }
    }
    cut.broken = stream.Broken();
    return cut;
}

bool SameItems(const std::vector<StreamItem>& a, const std::vector<StreamItem>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].Message != b[i].Message || !(a[i].Table == b[i].Table)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<QByteArrayView> events = fuzz::ReadEvents(data, size);
    const Cut pieces = Feed(events);
    QByteArray whole;
    for (const QByteArrayView event : events) {
        whole += event;
    }
    const Cut once = Feed({QByteArrayView(whole)});
    // How the bytes were split over reads does not change the messages, unless a peer that
    // sent too much without an end broke the stream.
    if (!pieces.broken && !once.broken && !SameItems(pieces.items, once.items)) {
        std::abort();
    }
    return 0;
}
