#pragma once

#include "util/containers/dict_list.h"

#include <QObject>

#include <functional>

namespace quenley {

enum TVelListenersEventType : quint8 {
    leOther,
    leDestroy,
    leChange,
    leChildRemove,
    leChildAdd,
    leChildChange,
    leChanged
};

using TVelListenerEventProc =
    std::function<void(QObject* sender, TVelListenersEventType event, int tag, QObject* data)>;

/// The subscribers to one object's events. Each subscribes under its own address, with at most one method and one
/// procedure, and must unsubscribe if it goes before the owner.
class TVelListeners
{
public:
    explicit TVelListeners(QObject* owner) : FOwner(owner) {}
    /// Announces leDestroy, unless NotifyOnFree is off. Subscribers' errors are dropped.
    ~TVelListeners();
    Q_DISABLE_COPY_MOVE(TVelListeners)

    bool NotifyOnFree = true;

    /// Calls the methods, then the procedures. One that is unsubscribed meanwhile is no longer called.
    void NotifyItems(TVelListenersEventType event, int tag = 0, QObject* data = nullptr) const;

    template <class Subscriber>
    void SubscribeMethod(Subscriber* subscriber,
                         void (Subscriber::*method)(QObject*, TVelListenersEventType, int, QObject*))
    {
        FMethodItems.AddOrSetValue(subscriber, std::bind_front(method, subscriber));
    }
    void SubscribeReference(const void* subscriber, TVelListenerEventProc procedure);
    void UnSubscribe(const void* subscriber);

private:
    using TSubscribers = TDictList<const void*, TVelListenerEventProc>;

    QObject* FOwner;
    TSubscribers FMethodItems;
    TSubscribers FReferenceItems;
};

class IVelListenerHost
{
public:
    virtual ~IVelListenerHost() = default;
    virtual TVelListeners& Listeners() = 0;
};

} // namespace quenley
