/*
 * Turns exceptions caught at the border to Qt into a message. reportError() drops a silent abort,
 * hands the rest to the handler that was set, or else shows errorText() in a message box.
 */
#include "platform/widgets/guard.h"

#include "platform/system/error.h"
#include "platform/widgets/messages.h"

#include <QCoreApplication>

namespace quenley {
namespace {

ErrorHandler& currentHandler()
{
    static ErrorHandler handler;
    return handler;
}

bool isSilent(const std::exception_ptr& error)
{
    try {
        // Throwing the error again is how its type is found out. The pointer must not be null,
        // which reportError() tests first.
        std::rethrow_exception(error);
    } catch (const Abort&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

void reportError(std::exception_ptr error) noexcept
{
    if (!error || isSilent(error))
        return;
    try {
        // A copy is called, so a handler that sets another one does not destroy itself while
        // running.
        if (const ErrorHandler handler = currentHandler())
            handler(error);
        else
            showError(errorText(error));
    } catch (...) {
        // The first text is of the original error, the second of the one thrown while reporting
        // it, as the default argument takes the current exception.
        qCritical().noquote() << "Cannot report" << errorText(error) << "because" << errorText();
    }
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& known) {
        return known.message();
    } catch (const std::exception& standard) {
        return QString::fromUtf8(standard.what());
    } catch (...) {
        return QCoreApplication::translate("Guard", "Unknown error.");
    }
}

} // namespace quenley
