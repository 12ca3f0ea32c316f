#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

namespace quenley {

/// The line under the headings of an error report.
inline const QString kReportRule(28, '-');

/// What the exception dialog is told about an error.
struct TExceptionText
{
    QString Message;
    QString Details; ///< The error and those nested in it, with their classes. Passwords are masked.
    std::function<QString()> StackTrace;
};

/// Where every error ends that nobody has caught.
class TGlobalExceptionHandler
{
    Q_DECLARE_TR_FUNCTIONS(TGlobalExceptionHandler)

public:
    /// Returns false for an error that is not its business.
    using THandler = std::function<bool(const std::exception&)>;

    TGlobalExceptionHandler();

    /// Makes this the handler of the errors that reach the guard.
    void Install();
    /// The first handler that takes an error ends the search; the exception dialog shows the rest.
    void AddHandler(THandler handler) { FHandlers.push_back(std::move(handler)); }
    void HandleException(std::exception_ptr error);

    static TExceptionText Describe(const std::exception& error);

private:
    static bool HandleLostConnection(const std::exception& error);

    std::vector<THandler> FHandlers;
};

TGlobalExceptionHandler& GlobalExceptionHandler();

/// The text with the literal of each PASSWORD clause hidden.
QString MaskPasswords(QString text);

} // namespace quenley
