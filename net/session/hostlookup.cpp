#include "net/session/hostlookup.h"

#include <QCoreApplication>
#include <QUrl>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace pulograd {

namespace {

QList<QHostAddress> Resolve(const QByteArray& name) {
    QList<QHostAddress> found;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &list) != 0) {
        return found;
    }
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        const QHostAddress address(entry->ai_addr);
        if (!address.isNull() && !found.contains(address)) {
            found.push_back(address);
        }
    }
    ::freeaddrinfo(list);
    return found;
}

} // namespace

// What the look-up's thread and its owner share. Only the owner's thread reads and writes
// `abandoned` and calls `answer`: the thread merely posts its result to it.
struct HostLookup::Shared {
    Answer answer;
    bool abandoned = false;

    static void Post(const std::shared_ptr<Shared>& shared, const QList<QHostAddress>& found) {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [shared, found] {
                    if (!shared->abandoned) {
                        shared->abandoned = true;
                        shared->answer(found);
                    }
                },
                Qt::QueuedConnection);
        }
    }
};

HostLookup::HostLookup(const QString& name, Answer answer) : shared_(std::make_shared<Shared>()) {
    shared_->answer = std::move(answer);
    // The resolver takes names in their ASCII form; one that has none is no host name.
    const QByteArray ace = QUrl::toAce(name, QUrl::AceTransitionalProcessing);
    if (ace.isEmpty()) {
        Shared::Post(shared_, {});
        return;
    }
    std::thread([shared = shared_, ace] { Shared::Post(shared, Resolve(ace)); }).detach();
}

HostLookup::~HostLookup() {
    shared_->abandoned = true;
}

} // namespace pulograd
