#pragma once

#include <QString>

#include <firebird/Interface.h>

#include <memory>

namespace quenley::firebird {

class Attachment;

Firebird::IMaster& master();

struct Release
{
    void operator()(Firebird::IReferenceCounted* object) const { object->release(); }
};

/// Owns one reference to an object of the client library.
template <typename Interface>
using Ref = std::unique_ptr<Interface, Release>;

/// The first argument of every call of the client library. A call that fails throws DatabaseError, and tells the
/// attachment when the failure is the loss of the connection.
class Status : public Firebird::BaseStatusWrapper<Status>
{
public:
    explicit Status(Attachment* attachment = nullptr, const QString* statement = nullptr);

    static void checkException(Status* status)
    {
        if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
            status->raise();
    }

private:
    [[noreturn]] void raise();

    Attachment* m_attachment;
    const QString* m_statement;
};

/// Calls one of the library's closing functions (commit, close, detach), which take over the reference only when they
/// succeed.
template <typename Interface>
void consume(Ref<Interface>& object, void (Interface::*close)(Status*), Status& status)
{
    (object.get()->*close)(&status);
    static_cast<void>(object.release());
}

/// The same for cleaning up, where nothing can be done about a failure.
template <typename Interface>
void discard(Ref<Interface>& object, void (Interface::*close)(Status*)) noexcept
{
    if (!object)
        return;
    try {
        Status status;
        consume(object, close, status);
    } catch (const std::exception&) {
        object.reset();
    }
}

} // namespace quenley::firebird
