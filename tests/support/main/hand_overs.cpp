#ifdef __SANITIZE_THREAD__

#include <QMetaObject>
#include <QThreadPool>

#include <sanitizer/tsan_interface.h>

#include <functional>

// Qt hands work from one thread to another under locks that the thread checker cannot see, Qt being built without it:
// a task to its thread pool, a call queued to another thread (QMetaObject::invokeMethod). All that the task or the call
// holds, written as it was made on one thread and read on the other, then looks unordered. A suppression can name
// such a report only by the stack of the thread that made it, which the checker no longer has once that thread has
// done enough meanwhile, as the GUI thread has on a busy machine; and each suppressed report is looked up on the
// receiving thread, for a quarter of a second or more, which a test of how long the window waits then counts. So the
// test programs reach these two hand-overs through here (the link's --wrap), which tells the checker of each as Qt's
// lock makes it: released once the work is made, acquired as the receiving thread begins it. A race in what the work
// does, or in what it reaches that another thread changes after the hand-over, is still reported.
namespace {

/// Stand for the pool's lock and for the event queues': each hand-over releases one on the thread that hands over and
/// acquires it on the other.
char poolHandOver;
char queueHandOver;

/// A queued call, which acquires the hand-over before the call it carries touches anything of its own.
class MarkedCall : public QtPrivate::QSlotObjectBase
{
public:
    explicit MarkedCall(QtPrivate::QSlotObjectBase* call) : QSlotObjectBase(&impl), m_call(call) {}

private:
    static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** arguments, bool* result)
    {
        __tsan_acquire(&queueHandOver);
        auto* marked = static_cast<MarkedCall*>(self);
        switch (which) {
        case Destroy:
            marked->m_call->destroyIfLastRef();
            delete marked;
            break;
        case Call:
            marked->m_call->call(receiver, arguments);
            break;
        case Compare:
            *result = marked->m_call->compare(arguments);
            break;
        }
    }

    QtPrivate::QSlotObjectBase* m_call;
};

} // namespace

extern "C" {

void __real__ZN11QThreadPool5startESt8functionIFvvEEi(QThreadPool* pool, std::function<void()>* task, int priority);
bool __real__ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    QObject* context, QtPrivate::QSlotObjectBase* call, Qt::ConnectionType type, void* result);

/// QThreadPool::start(std::function<void()>, int)
void __wrap__ZN11QThreadPool5startESt8functionIFvvEEi(QThreadPool* pool, std::function<void()>* task, int priority)
{
    std::function<void()> marked = [task = std::move(*task)] {
        __tsan_acquire(&poolHandOver);
        task();
    };
    __tsan_release(&poolHandOver);
    __real__ZN11QThreadPool5startESt8functionIFvvEEi(pool, &marked, priority);
}

/// QMetaObject::invokeMethodImpl(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*)
bool __wrap__ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    QObject* context, QtPrivate::QSlotObjectBase* call, Qt::ConnectionType type, void* result)
{
    auto* marked = new MarkedCall(call);
    __tsan_release(&queueHandOver);
    return __real__ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
        context, marked, type, result);
}
}

#endif
