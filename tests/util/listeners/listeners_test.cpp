/*
 * Checks who is called, in what order and how often, when listeners are notified while their lists
 * change. Handlers write to a log or a counter that is compared at the end, so a missing call and
 * a surplus one both fail. View serves both as a subscriber and as an update client.
 */
#include "util/containers/listeners.h"
#include "util/listeners/gui_updater.h"
#include "util/listeners/vel_listeners.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

struct View : IVelGUIUpdaterClient
{
    void First(QObject*, TVelListenersEventType, int, QObject*) { calls << "first"; }
    void Second(QObject*, TVelListenersEventType, int tag, QObject*) { calls << QString("second %1").arg(tag); }
    void UpdateGUI(TVelGUIUpdater&) override { calls << "update"; }

    QStringList calls;
};

TEST(Listeners, OneAddedDuringTheWalkIsCalledToo)
{
    TListeners<int> listeners;
    QList<int> calls;
    listeners.AddEvent([&](int value) {
        // The list grows while it is being walked: 10 comes from this handler, 11 from the second
        // and 12 from the one added meanwhile.
        listeners.AddEvent([&](int late) { calls << late + 2; });
        calls << value;
    });
    listeners.AddEvent([&](int value) { calls << value + 1; });
    listeners.NotifyEvents(10);
    EXPECT_THAT(calls, ElementsAre(10, 11, 12));
}

TEST(VelListeners, MethodsComeFirstAndSubscribingAgainReplaces)
{
    View view;
    View other;
    TVelListeners listeners(nullptr);
    listeners.SubscribeReference(&view, [&](auto...) {
        // Both subscribers go in mid-walk, so the handler of other is not reached and the
        // notification with 8 finds nobody.
        listeners.UnSubscribe(&view);
        listeners.UnSubscribe(&other);
        view.calls << "procedure";
    });
    listeners.SubscribeReference(&other, [&](auto...) { view.calls << "unsubscribed"; });
    listeners.SubscribeMethod(&view, &View::First);
    // Replaces First, while the procedure of the same subscriber stays.
    listeners.SubscribeMethod(&view, &View::Second);

    listeners.NotifyItems(leChange, 7);
    listeners.NotifyItems(leChange, 8);
    EXPECT_THAT(view.calls, ElementsAre("second 7", "procedure"));
}

TEST(VelListeners, TheEndIsAnnouncedUnlessSwitchedOffAndErrorsThenAreDropped)
{
    QObject owner;
    int announcements = 0;
    for (const bool notify : {true, false}) {
        TVelListeners listeners(&owner);
        listeners.NotifyOnFree = notify;
        listeners.SubscribeReference(&owner, [&](QObject* sender, TVelListenersEventType event, int, QObject*) {
            // Destroying the list sends leDestroy, which counts once, in the pass with notify
            // true. The error below leaves NotifyItems but must not leave the destructor.
            announcements += sender == &owner && event == leDestroy;
            throw Error("refused");
        });
        EXPECT_THROW(listeners.NotifyItems(leChange), Error);
    }
    EXPECT_EQ(announcements, 1);
}

TEST(GUIUpdater, AlertsEachClientOnce)
{
    struct Host : IVelGUIUpdaterHost
    {
        TVelGUIUpdater updater{*this};
        TVelGUIUpdater& GUIUpdater() override { return updater; }
    } host;
    View view;
    host.updater.AddClient(view);
    host.updater.AddClient(view);
    host.updater.AlertClients();
    // One removal undoes both additions, so the second alert reaches nobody.
    host.updater.RemoveClient(view);
    host.updater.AlertClients();
    EXPECT_THAT(view.calls, ElementsAre("update"));
}

} // namespace
} // namespace quenley::test
