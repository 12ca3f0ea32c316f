/*
 * Follows an error from the exception to the user and on to the report service. Describe turns an
 * exception into a message, details and a call stack, and HandleException shows it in a plain
 * message or in TVelExceptionsDialog, or shows nothing for an Abort. TVelExceptionsDialogSend
 * sends a log as JSON to the address kept in QSettings, which the tests of sending share, so each
 * sets it before it sends to its own local server. What a window is expected to say is told to the
 * UiDriver before the call or action that opens it.
 */
#include "core/errors/exception_dialog.h"
#include "core/errors/send_report_dialog.h"
#include "core/errors/server_exceptions.h"
#include "platform/data/decimal.h"
#include "platform/data/errors.h"
#include "platform/data/value.h"
#include "platform/system/internal_error.h"
#include "platform/widgets/help_context.h"
#include "platform/xml/xml.h"
#include "support/http/http_server.h"
#include "support/ui/ui_driver.h"
#include "util/containers/int_list.h"

#include <gmock/gmock.h>

#include <QProcess>

namespace quenley {
namespace {

using testing::HasSubstr;
using testing::Not;

// The text "exception 1" is in none of the expected messages: the wording has to come from the
// key, or from the name where the key is empty, as "ERRSILENT" does.
DatabaseError Named(const QString& name, const QString& key)
{
    return {"exception 1", {.kind = DatabaseError::Kind::NamedException, .exceptionName = name, .exceptionKey = key}};
}

/// What `work` throws, taken where it is thrown.
template <class Work>
std::exception_ptr ThrownBy(Work work)
{
    try {
        work();
    } catch (...) {
        return std::current_exception();
    }
    // Reached when `work` returns without throwing; the pointer is then null and holds no
    // exception.
    return {};
}

/// `outer`, thrown while `inner` was being handled.
/// What a fault of the program throws, taken where it is thrown.
std::exception_ptr IndexOutOfRange()
{
    try {
        // The list is empty, so index 3 lies beyond its end.
        TIntList{}.Get(3);
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Joins two errors as real code does when it catches one and reports another. Both are thrown as
// copies of their static types, so pass the exact type that is to be seen and not a reference to
// its base.
template <class Outer, class Inner>
std::exception_ptr Nested(const Outer& outer, const Inner& inner)
{
    try {
        try {
            throw inner;
        } catch (const Inner&) {
            // Has to run inside this handler: std::throw_with_nested attaches the exception being
            // handled at that moment. Outside it, `outer` would carry no inner error.
            std::throw_with_nested(outer);
        }
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

TEST(ServerMessages, ReplaceKeysAndKnownCodes)
{
    // Comes before the first Describe, because a key without a registered text is shown as the key
    // itself: "NoName" would then not become "No name entered.".
    TServerMessages::RegisterCoreExceptions();
    // Two groups turn on details. A foreign key violation is worded by the code beside 335544466:
    // with 335544839 the record is in use, with 335544838 the change refers to something deleted,
    // and with neither the server's "raw" stays. For "BLOB not found" the statement decides: a
    // select, or no statement at all, gives the message about reading, while " update ...",
    // despite its leading space, gives the one about a change not stored.
    const std::pair<DatabaseError, const char*> cases[] = {
        {Named("ERRNONAME", "NoName"), "No name entered."},
        {Named("ERRNONAME", "NoName."), "No name entered."},
        {Named("ERRNODATA", "NoData"),
         "The record has been deleted by another user, or is no longer available to you."},
        // A key that nobody registered shows as it is.
        {Named("ERRUNHEARDOF", "UnheardOf"), "UnheardOf"},
        {Named("ERRSILENT", ""), "ERRSILENT"},
        {{"raw", {.codes = {335544344}}}, "Error while trying to open database.\nCheck if database exists."},
        {{"raw", {.codes = {335544352}}}, "You don't have permission."},
        {{"raw", {.codes = {335544472}}}, "Wrong username or password."},
        {{"raw", {.codes = {335544665}}}, "The field value is not unique."},
        {{"deadlock\nupdate conflicts with concurrent update", {.kind = DatabaseError::Kind::LockConflict}},
         "Another user changed the same data at the same moment, and your change was not stored. Please try again."},
        {Named("ERRCHANGEDBYANOTHERUSER", "ChangedByAnotherUser"),
         "Another user changed the same data at the same moment, and your change was not stored. Please try again."},
        // The row that the change names is gone: in the words of a data set that finds no row to update.
        {Named("ERRROWGONE", "RowGone"),
         "The record has been deleted by another user, or is no longer available to you."},
        {{"raw", {.codes = {1}}}, "raw"},
        // A foreign key: a delete of a row that another now refers to, a write that names a row gone; else the
        // server's.
        {{"raw", {.kind = DatabaseError::Kind::ForeignKeyViolation, .codes = {335544466, 335544839, 335545072}}},
         "The record is in use."},
        {{"raw", {.kind = DatabaseError::Kind::ForeignKeyViolation, .codes = {335544466, 335544838, 335545072}}},
         "What this change refers to has been deleted by another user, or is no longer available to you. Nothing was "
         "stored."},
        {{"raw", {.kind = DatabaseError::Kind::ForeignKeyViolation, .codes = {335544466}}}, "raw"},
        // A record in use that the data set writing it names.
        {Named("ERRRECORDINUSE", "RecordInUse").ofRecord("Fraud"), "The record is in use: \"Fraud\"."},
        {Named("ERRRECORDINUSE", "RecordInUse").ofRecord({}), "The record is in use."},
        {DatabaseError("raw", {.kind = DatabaseError::Kind::ForeignKeyViolation, .codes = {335544466, 335544839}})
             .ofRecord("Audit assistant"),
         "The record is in use: \"Audit assistant\"."},
        {{"lost",
          {.kind = DatabaseError::Kind::LockConflict,
           .codes = {335544382},
           .arguments = {"BLOB not found"},
           .statement = "select ITEM_NOTE from VIEW_USER_AD_IT_CHECKLIST_ITEMS"}},
         "Another user changed these data while they were being read. Please try again."},
        {{"lost", {.kind = DatabaseError::Kind::LockConflict, .codes = {335544382}, .arguments = {"BLOB not found"}}},
         "Another user changed these data while they were being read. Please try again."},
        {{"lost",
          {.kind = DatabaseError::Kind::LockConflict,
           .codes = {335544382},
           .arguments = {"BLOB not found"},
           .statement = " update VIEW_USER_AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = :N"}},
         "Another user changed the same data at the same moment, and your change was not stored. Please try again."},
    };
    for (const auto& [error, message] : cases)
        EXPECT_EQ(TGlobalExceptionHandler::Describe(error).Message, message);
}

// DatabaseError is caught here as an Error and wrapped in another, so Describe gets a reference to
// the outer one and has to find the inner one through it.
TEST(ExceptionDetails, ListNestedErrorsOutermostFirstWithoutPasswords)
{
    try {
        try {
            // The password contains a doubled apostrophe, which SQL reads as one character inside
            // the literal. Masking that ended at the first closing apostrophe would leave 'cret'
            // in the details; the whole literal must become '***', and the name after it must
            // stay.
            throw DatabaseError("refused",
                                {.codes = {42}, .statement = "create user \"A\" PASSWORD 'se''cret' firstname 'Ann'"});
        } catch (const Error&) {
            std::throw_with_nested(Error("outer"));
        }
    } catch (const Error& error) {
        const TExceptionText text = TGlobalExceptionHandler::Describe(error);
        EXPECT_EQ(text.Details, "outer\n\nDetails:\n----------------------------\nError\nouter\n\n"
                                "DatabaseError\nCode: 0\nErrorCode: 42\nMessage: refused\n"
                                "SQL: create user \"A\" PASSWORD '***' firstname 'Ann'\n");
        // Keeps what stands before the main thread's own stack, so this test's name has to be
        // found in the part above it. The expected text stops at the colon after the file name, so
        // moving lines does not break it, but renaming the test or the file does.
        EXPECT_THAT(
            text.StackTrace().section("Call stack for main thread", 0, 0).toStdString(),
            HasSubstr("ListNestedErrorsOutermostFirstWithoutPasswords_Test::TestBody() (exception_handler_test.cpp:"));
    }
}

TEST(ExceptionDialog, ShowsAnyErrorButAnAbortAndStaysWithinBounds)
{
    test::UiDriver ui;
    // No window is announced to the driver for this call, since an Abort is to pass in silence.
    GlobalExceptionHandler().HandleException(std::make_exception_ptr(Abort()));

    // The tags belong to the expected text: a message from an exception is shown character by
    // character and not as formatted text.
    ui.expectMessage("<b>plain</b>");
    GlobalExceptionHandler().HandleException(std::make_exception_ptr(std::out_of_range("<b>plain</b>")));

    ui.expectDialog<TVelExceptionsDialog>([&](TVelExceptionsDialog& dialog) {
        // Taken before the details are opened, to be compared after the second acDetails has
        // closed them again.
        const int closedHeight = dialog.height();
        EXPECT_LE(closedHeight, 470);
        EXPECT_EQ(helpContext(&dialog), 122) << "F1 tells what the buttons do";
        // The label shows a shortened message that ends in an ellipsis, while the details must
        // still hold its last words.
        EXPECT_TRUE(ui.text(dialog, "lbMessage").endsWith(u'…'));
        ui.trigger(dialog, "acDetails");
        EXPECT_THAT(ui.text(dialog, "meDetails").toStdString(), HasSubstr("word the end"));
        EXPECT_THAT(ui.text(dialog, "meDetails").toStdString(), Not(HasSubstr("Database version")));
        ui.trigger(dialog, "acDetails");
        EXPECT_EQ(dialog.height(), closedHeight);
        ui.press(dialog, "Return");
    });
    // 3000 times the five characters of "word " and the seven of "the end" make 15007 characters,
    // far more than a window of at most 470 pixels in height can show.
    GlobalExceptionHandler().HandleException(
        std::make_exception_ptr(std::runtime_error((QString("word ").repeated(3000) + "the end").toStdString())));
}

TEST(ExceptionDialog, IsForWhatNobodyForesawWhileARefusalMeantForTheUserIsAPlainMessage)
{
    test::UiDriver ui;
    TServerMessages::RegisterCoreExceptions();
    // The flag is true where a plain message is due. An Error alone is plain, but one wrapped
    // around another error is judged by what it wraps: around a refused login it stays plain,
    // around an unknown column or an InternalError it goes to the exception dialog. A named
    // exception is plain when its key is registered, as "NoDate" is and "UnheardOf" is not.
    const std::pair<std::exception_ptr, bool> cases[] = {
        {std::make_exception_ptr(ValidationError("Start date is after End date.", {"RELEASED"})), true},
        {std::make_exception_ptr(Named("ERRNODATE", "NoDate")), true},
        {std::make_exception_ptr(DatabaseError("no permission for read", {.codes = {335544352}})), true},
        {std::make_exception_ptr(DatabaseError("violation of UNIQUE KEY", {.codes = {335544665}})), true},
        {std::make_exception_ptr(DatabaseError("deadlock", {.kind = DatabaseError::Kind::LockConflict})), true},
        {std::make_exception_ptr(Error("Start date is after End date.")), true},
        // What the data layer refuses of a value that the user gave.
        {ThrownBy([] { Decimal("abc"); }), true},
        {ThrownBy([] { (void)Value(QString("many")).toDecimal(); }), true},
        {std::make_exception_ptr(TextTooLongError("NAME", 40)), true},
        {Nested(Error("The server does not accept Windows authentication."),
                DatabaseError("login", {.kind = DatabaseError::Kind::LoginRefused, .codes = {335544472}})),
         true},
        {Nested(Error("The document could not be stored."), DatabaseError("Column unknown", {.codes = {335544569}})),
         false},
        {std::make_exception_ptr(xml::XmlError("not valid XML (line 1)")), false},
        {std::make_exception_ptr(Named("ERRUNHEARDOF", "UnheardOf")), false},
        {std::make_exception_ptr(DatabaseError("Column unknown", {.codes = {335544569}})), false},
        {std::make_exception_ptr(DataError("Field not found")), false},
        {IndexOutOfRange(), false},
        {Nested(Error("The engagement could not be copied."), InternalError("The grid has no column \"X\".")), false},
        {std::make_exception_ptr(std::bad_alloc()), false},
    };
    for (const auto& [error, plain] : cases) {
        // Starts as false in each round, so a case that expects a plain message passes only if a
        // window was really seen.
        bool shownPlain = false;
        // Set anew for each case, because the lambda refers to this round's `shownPlain`, which is
        // gone when the round ends.
        ui.onOtherDialog([&](QWidget& dialog) {
            shownPlain = !dynamic_cast<TVelExceptionsDialog*>(&dialog);
            dialog.close();
        });
        GlobalExceptionHandler().HandleException(error);
        EXPECT_EQ(shownPlain, plain) << errorText(error).toStdString();
    }
}

TEST(SendDialog, StaysOpenUnlessTheServiceAnswers200)
{
    test::UiDriver ui;
    test::HttpServer service;
    // 201 also means success in HTTP, which makes it the sharper test: the dialog accepts 200 and
    // nothing near it.
    service.serve("/v1/Report", test::ServedAnswer{.status = 201});
    TVelExceptionsDialogSend dialog("log");
    ui.show(dialog);
    EXPECT_EQ(helpContext(&dialog), 122);

    // Settings outlive a dialog and a test, so an address stored earlier is removed first.
    QSettings().remove(kExceptionReportAddress);
    ui.expectMessage("No address is set");
    ui.trigger(dialog, "acSend");

    // The report holds the user's address and what the program knew: it goes in the clear to no other computer.
    for (const char* address : {"http://reports.example.test/v1", "ftp://127.0.0.1/v1", "http://127.reports.example/v1",
                                "http://localhost.reports.example/v1"}) {
        // The last two hosts merely begin like the local computer's: "127.reports.example" and
        // "localhost.reports.example" are names of other computers, so comparing the beginning of
        // the host is not enough. The ftp address is local, but its scheme is refused.
        QSettings().setValue(kExceptionReportAddress, address);
        ui.expectMessage("The address for exception reports must begin with https://.");
        ui.trigger(dialog, "acSend");
    }

    // The setting ends at "/v1" and the server answers at "/v1/Report": the dialog adds the last
    // part itself.
    QSettings().setValue(kExceptionReportAddress, service.url("/v1").toString());
    ui.expectMessage("Error while sending exception report.\n201");
    ui.trigger(dialog, "acSend");

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(service.requests().at(0).body, R"({"senderEmail":"","note":"","log":"log"})");
}

// What the details of an error hold: statements with their literals, names with apostrophes, stray control
// characters from a file or the server. The service reads the report as strict JSON.
TEST(SendDialog, SendsEveryDetailAsStrictJsonInTheServicesOrder)
{
    test::UiDriver ui;
    test::HttpServer service;
    // Each send below expects the message of success, so the default answer has to be the 200 that
    // the dialog asks for.
    service.serve("/v1/Report", test::ServedAnswer{});
    QSettings().setValue(kExceptionReportAddress, service.url("/v1").toString());

    // Each entry holds something that JSON writing can get wrong: apostrophes, control characters,
    // backslashes with quotes and line breaks, and Cyrillic with a character of four UTF-8 bytes,
    // which QString keeps as two units.
    const QStringList logs{"SQL: select 1 from T where NAME = 'O''Brien'", "Reviewer's comments",
                           "a form feed \f and a bell \a", "back\\slash \"quoted\"\ttab\nnext line",
                           QString::fromUtf8("Записвах \xf0\x9d\x84\x9e")};
    for (const QString& log : logs) {
        TVelExceptionsDialogSend dialog(log);
        ui.show(dialog);
        // The apostrophe goes through the note as well, as both fields have to be escaped alike.
        ui.type(dialog, "meNote", "it's");
        ui.expectMessage("Exception report was sent.");
        ui.trigger(dialog, "acSend");
    }

    // Python's reader, strict as the service's: no escaped apostrophe, no raw control character.
    const auto read = [](const QByteArray& body) {
        QProcess reader;
        // The script checks the order of the keys too, since a Python dict keeps the order in
        // which they were read. A failed assert or a parse error ends it with a nonzero exit code,
        // and its error text goes into the test's message.
        reader.start("/usr/bin/python3",
                     {"-c", "import json, sys\n"
                            "report = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
                            "assert list(report) == ['senderEmail', 'note', 'log'], list(report)\n"
                            "sys.stdout.buffer.write((report['note'] + '|' + report['log']).encode('utf-8'))"});
        reader.write(body);
        // The script reads its input to the end. Without closing the channel it would go on
        // waiting, and waitForFinished would run into its timeout.
        reader.closeWriteChannel();
        reader.waitForFinished();
        EXPECT_EQ(reader.exitCode(), 0) << body.toStdString() << reader.readAllStandardError().toStdString();
        return QString::fromUtf8(reader.readAllStandardOutput());
    };
    // Stops the test if a report is missing, as the loop would otherwise index past the last
    // request. The dialogs sent one after another, so request i belongs to logs[i].
    ASSERT_EQ(service.requests().size(), logs.size());
    for (qsizetype i = 0; i < logs.size(); ++i)
        EXPECT_EQ(read(service.requests().at(i).body), "it's|" + logs[i]);
}

} // namespace
} // namespace quenley
