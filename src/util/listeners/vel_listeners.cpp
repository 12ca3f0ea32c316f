#include "util/listeners/vel_listeners.h"

#include <vector>

namespace quenley {

TVelListeners::~TVelListeners()
{
    try {
        if (NotifyOnFree)
            NotifyItems(leDestroy);
    } catch (const std::exception&) {
        // The owner goes whatever a subscriber has to say.
    }
}

void TVelListeners::NotifyItems(TVelListenersEventType event, int tag, QObject* data) const
{
    // Keys and procedures are copied, because a subscriber may change the subscriptions, its own included.
    for (const TSubscribers* group : {&FMethodItems, &FReferenceItems}) {
        for (const void* subscriber : std::vector(group->Keys())) {
            if (const TVelListenerEventProc* subscribed = group->Find(subscriber)) {
                const TVelListenerEventProc procedure = *subscribed;
                procedure(FOwner, event, tag, data);
            }
        }
    }
}

void TVelListeners::SubscribeReference(const void* subscriber, TVelListenerEventProc procedure)
{
    FReferenceItems.AddOrSetValue(subscriber, std::move(procedure));
}

void TVelListeners::UnSubscribe(const void* subscriber)
{
    FMethodItems.Remove(subscriber);
    FReferenceItems.Remove(subscriber);
}

} // namespace quenley
