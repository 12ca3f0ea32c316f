#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace quenley {

using ErrorHandler = std::function<void(std::exception_ptr)>;

/// Sets who is told of the errors that reach the guard, and returns the previous handler.
/// Without a handler the error's text is shown in a message box.
ErrorHandler setErrorHandler(ErrorHandler handler);

/// Hands an error to the handler. A silent abort is dropped.
void reportError(std::exception_ptr error = std::current_exception()) noexcept;

/// The text to show for an exception of any type.
QString errorText(std::exception_ptr error = std::current_exception());

/// The door through which Qt enters our code: an exception must not unwind through Qt, so it is
/// reported here instead. Returns whether `work` ran to its end.
template <std::invocable Work>
bool guard(Work&& work) noexcept
{
    std::exception_ptr error;
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    reportError(error);
    return false;
}

/// `guard` for a callback that must answer: a failure is reported and answered with `fallback`.
template <class Result, std::invocable Work>
Result guardOr(Result fallback, Work&& work) noexcept
{
    guard([&] { fallback = std::forward<Work>(work)(); });
    return fallback;
}

/// Wraps a slot: `connect(list, &QListWidget::itemActivated, this, guarded([this] { Open(); }))`.
template <class Slot>
auto guarded(Slot slot)
{
    return
        [slot = std::move(slot)]<class... Args>(Args && ... args) -> void requires std::invocable<const Slot&, Args...>
    {
        guard([&] { slot(std::forward<Args>(args)...); });
    };
}

} // namespace quenley
