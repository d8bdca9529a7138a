#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pulograd {

// One look-up of a host name by the system's resolver, on a thread of its own, so that a silent
// name server holds up nothing on the window's thread. The answer, the name's addresses (none
// when it has none or is no host name at all), comes back through the application's event loop.
// Releasing the object abandons the look-up: an answer still to come is dropped. The resolver
// cannot be stopped, so its thread ends on its own once the resolver gives up.
class HostLookup {
  public:
    using Answer = std::function<void(const QList<QHostAddress>& addresses)>;

    HostLookup(const QString& name, Answer answer);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace pulograd
