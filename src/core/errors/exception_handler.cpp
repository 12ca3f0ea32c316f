#include "core/errors/exception_handler.h"

#include "core/database/vel_dm.h"
#include "core/errors/exception_dialog.h"
#include "core/errors/server_exceptions.h"
#include "platform/archive/archive.h"
#include "platform/data/errors.h"
#include "platform/office/office_error.h"
#include "platform/report/report_error.h"
#include "platform/script/script_error.h"
#include "platform/system/http.h"
#include "platform/system/internal_error.h"
#include "platform/system/type_names.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace quenley {
namespace {

QString ClassNameOf(const std::exception& error)
{
    static const QRegularExpression nestingWrapper(R"(^std::_Nested_exception<(.*)>$)");
    return demangle(typeid(error).name()).replace(nestingWrapper, "\\1").remove("quenley::");
}

QStringList DescribeChain(const std::exception& error)
{
    QStringList lines{ClassNameOf(error)};
    if (const auto* refusal = dynamic_cast<const DatabaseError*>(&error)) {
        lines << QString("Code: %1").arg(refusal->sqlCode()) << QString("ErrorCode: %1").arg(refusal->code())
              << "Message: " + refusal->message() << "SQL: " + refusal->statement();
    } else {
        lines << error.what();
    }
    lines << "";

    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        lines << DescribeChain(inner);
    } catch (...) {
        lines << errorText() << "";
    }
    return lines;
}

QStringList DescribeStack(const QString& heading, const CallStack& stack)
{
    const QString takenAt = QLocale().toString(QDateTime::fromMSecsSinceEpoch(stack.takenAt()), QLocale::ShortFormat);
    return QStringList{heading, "Stack list, generated " + takenAt} << stack.frames() << QString(18, '=');
}

/// The symbols are looked up only when somebody wants to read them.
std::function<QString()> StackTraceOf(const std::exception& error)
{
    const auto* ours = dynamic_cast<const Error*>(&error);
    return [thrownAt = ours ? std::optional(ours->callStack()) : std::nullopt, handledAt = CallStack::current()] {
        QStringList lines;
        if (thrownAt)
            lines << DescribeStack("Exception stack", *thrownAt);
        return (lines << DescribeStack("Call stack for main thread", handledAt)).join('\n');
    };
}

/// What the layers over the libraries report: a failure that the code which called them did not foresee.
bool IsLibraryFailure(const std::exception& error)
{
    return dynamic_cast<const DataError*>(&error) || dynamic_cast<const xml::XmlError*>(&error) ||
           dynamic_cast<const ArchiveError*>(&error) || dynamic_cast<const OfficeError*>(&error) ||
           dynamic_cast<const script::ScriptError*>(&error) || dynamic_cast<const report::ReportError*>(&error) ||
           dynamic_cast<const HttpError*>(&error);
}

/// A refusal that the user can act on: a field left empty, dates out of order, a rule of the database, or any check
/// of our own that says in its words what is wrong. It is told in a plain message; the report with its details is
/// for what nobody foresaw: the server's own words, a failure of a library, a fault of the program itself, an error
/// of no kind of ours, or a refusal of ours that wraps one of these.
bool IsMeantForUser(const std::exception& error)
{
    // A text that does not fit is refused whole, and the user can shorten it.
    if (dynamic_cast<const ValidationError*>(&error) || dynamic_cast<const TextTooLongError*>(&error))
        return true;
    if (const auto* refusal = dynamic_cast<const DatabaseError*>(&error))
        return TServerMessages::IsMeantForUser(*refusal);
    if (!dynamic_cast<const Error*>(&error) || dynamic_cast<const InternalError*>(&error) || IsLibraryFailure(error))
        return false;
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return IsMeantForUser(inner);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

TGlobalExceptionHandler::TGlobalExceptionHandler() : FHandlers{HandleLostConnection} {}

void TGlobalExceptionHandler::Install()
{
    setErrorHandler([this](std::exception_ptr error) { HandleException(error); });
}

void TGlobalExceptionHandler::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
        return;
    } catch (const std::exception& known) {
        // What goes wrong in a handler is a new error, and gets its own turn.
        guard([&] {
            if (std::ranges::any_of(FHandlers, [&](const THandler& handler) { return handler(known); }))
                return;
            if (IsMeantForUser(known))
                showWarning(Describe(known).Message);
            else
                TVelExceptionsDialog(Describe(known)).exec();
        });
    } catch (...) {
        HandleException(std::make_exception_ptr(Error(errorText())));
    }
}

TExceptionText TGlobalExceptionHandler::Describe(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
    const QStringList details = QStringList{error.what(), "", "Details:", kReportRule} << DescribeChain(error);
    return {.Message = MaskPasswords(refusal ? TServerMessages::GetTranslatedMessage(*refusal) : error.what()),
            .Details = MaskPasswords(details.join('\n')),
            .StackTrace = StackTraceOf(error)};
}

/// Before the logon there is nothing to reconnect to, and the user needs to read why the server cannot be reached.
bool TGlobalExceptionHandler::HandleLostConnection(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
    if (!refusal || refusal->kind() != DatabaseError::Kind::ConnectionLost || !VelDM || !VelDM->IsLoggedOn())
        return false;
    VelDM->OfferReconnection(tr("Server connection is lost. Do you want to reconnect?"));
    return true;
}

TGlobalExceptionHandler& GlobalExceptionHandler()
{
    static TGlobalExceptionHandler handler;
    return handler;
}

QString MaskPasswords(QString text)
{
    static const QRegularExpression clause(R"((\bpassword\s*)'(?:[^']|'')*+'?)",
                                           QRegularExpression::CaseInsensitiveOption);
    return text.replace(clause, "\\1'***'");
}

} // namespace quenley
