/*
 * Drives the client windows against a test database server, from the message, phone call and
 * engagement lists to a mailing sent from start to finish. Tests write their rows straight into
 * the tables, add users with chosen rights and then restart the application as one of them, so
 * that what a grid shows has passed through that user's rights. The ids are set by hand, because
 * replies, attachments and client links refer to each other by number. In the mailing test
 * MailSink stands in for the mail server and the database is read between steps to see what the
 * windows stored.
 */
#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "platform/data/transaction.h"
#include "practice/crm/client_activity/client_messages_tab.h"
#include "practice/crm/client_activity/engagements_dm.h"
#include "practice/crm/client_activity/phone_calls.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/clients/clients_form.h"
#include "services/messaging/compose/message_editors.h"
#include "services/messaging/compose/send_mail_form.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "services/messaging/templates/templates_forms.h"
#include "support/app/client_tabs.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/mail/mail_sink.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Acme (1), with a contact person, and Brill (2), a client of nobody's interest here.
void AddClientsWithPhones(TestDatabase& db)
{
    AddSampleClients(db);
    // Client 1 gets 555 100 and any other client 555 200, so the calls test can tell them apart by
    // number.
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_TEL = iif(CONTRACTOR_ID = 1, '555 100', '555 200')");
    // Only the mobile number is filled here; the calls test sets EMPLOYEE_PHONE itself to make a
    // number shared.
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME, EMPLOYEE_MOBILE) "
               "values (1, 'Jane Roe', '0888 1')");
}

/// A message in the sent log, linked to the client.
void AddSent(TestDatabase& db, int id, int client, const QString& subject, const QString& sent)
{
    // The sender is simply the employee with the lowest id, so the caller need not know one.
    db.execute("insert into MESSAGE_EMAIL_SENT (EMAIL_ID, EMPLOYEE_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_BODY, "
               "EMAIL_IS_HTML, EMAIL_SENT) values (:ID, (select min(EMPLOYEE_ID) from EMPLOYEE), :S, "
               "'books@acme.test', 'Please confirm the balances.', 0, :T)",
               {{"ID", id}, {"S", subject}, {"T", sent}});
    // The sent message itself has no client column; this row is what ties it to one.
    db.execute("insert into CRM_CONTRACTORS_MESSAGES (EMAIL_ID, CONTRACTOR_ID) values (:ID, :C)",
               {{"ID", id}, {"C", client}});
}

// Stores a received message whose EMAIL_IN_REPLY_TO holds the id of the sent message it answers.
// No client link is written, so a reply can reach a client's tab only through that message. The
// received time is fixed, which gives two replies the same time.
void AddReply(TestDatabase& db, int id, int answers, const QString& subject, const QString& body,
              const QString& contentType)
{
    db.execute("insert into MESSAGE_EMAIL_RECEIVED (EMAIL_ID, EMAIL_IN_REPLY_TO, EMAIL_SUBJECT, EMAIL_SENDER, "
               "EMAIL_BODY, EMAIL_CONTENT_TYPE, EMAIL_RECEIVED) values (:ID, :TO, :S, 'books@acme.test', :B, :CT, "
               "'2026-03-02 09:00')",
               {{"ID", id}, {"TO", answers}, {"S", subject}, {"B", body}, {"CT", contentType}});
}

// The messages sent to the client with the replies below the message they answer, each with its own attachments, and
// a reply's HTML shown without anything that it names from outside.
TEST(ClientActivity, TheMessagesTabShowsTheClientsThreadWithItsAttachmentsAndPreviews)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    AddClientsWithPhones(db);
    AddSent(db, 7, 1, "Balances", "2026-03-01 10:00");
    db.execute("insert into MESSAGE_EMAIL_ATTACHMENTS (EMAIL_ID, ATTACHMENT_NAME, ATTACHMENT_TYPE, ATTACHMENT_DATA) "
               "values (7, 'balances.pdf', 'application/pdf', 'PDF')");
    // The reply's own key is the same number as the message that it answers.
    AddReply(db, 7, 7, "Re: Balances",
             "<p>Confirmed</p><img src=\"file:///etc/hostname\"><img src=\"http://127.0.0.1:9/seen.png\">",
             "text/html");
    db.execute("insert into MESSAGE_EMAIL_RCVD_ATTACH (EMAIL_ID, ATTACHMENT_NAME, ATTACHMENT_DATA) "
               "values (7, 'signed.pdf', 'PDF')");
    AddReply(db, 8, 7, "Re: Balances again", "<b>Also</b>", "text/html; charset=utf-8");
    // This message belongs to the other client and must stay out of the first list; it is the only
    // one expected after the switch to client 2 at the end.
    AddSent(db, 9, 2, "Brill's invoice", "2026-03-03 10:00");
    // Reading clients is the only right given, so the tab has to work without any right to
    // Messaging.
    app.addUser("ANNA", {{"Contractors", aclRead}});
    app.restart("ANNA");

    auto& tab = OpenClientTab<TCRMContractorsFrameDetailsMessages>(app, 1);
    GridDriver messages(tab.FFrame.dgMessages);
    // The two leading spaces in a subject mark a reply below its message. The sender is empty for
    // the sent message and filled for the replies.
    EXPECT_EQ(messages.rows({"EMAIL_SUBJECT", "EMAIL_SENDER", "HAS_ATTACHMENTS"}),
              (QStringList{"Balances||Has attachments", "  Re: Balances|books@acme.test|Has attachments",
                           "  Re: Balances again|books@acme.test|Without attachments"}));
    GridDriver attachments(tab.FFrame.dgAttachments);
    // Nothing has been selected yet, so the attachments and the preview belong to the first row,
    // the sent message.
    EXPECT_EQ(attachments.rows(), QStringList{"balances.pdf"});
    EXPECT_FALSE(tab.FFrame.PreviewIsHTML());
    EXPECT_EQ(tab.FFrame.PreviewText(), "Please confirm the balances.");

    messages.select("EMAIL_SUBJECT", "Re: Balances");
    EXPECT_EQ(attachments.rows(), QStringList{"signed.pdf"}) << "the reply's own, though it shares the number";
    EXPECT_TRUE(tab.FFrame.PreviewIsHTML());
    // An image leaves an object replacement character in the plain text, so these are removed
    // before the words are compared.
    EXPECT_EQ(tab.FFrame.PreviewText().remove(QChar::ObjectReplacementCharacter).trimmed(), "Confirmed");
    app.ui.screenshot(*tab.window(), "client_messages");

    messages.select("EMAIL_SUBJECT", "Re: Balances again");
    EXPECT_FALSE(tab.FFrame.PreviewIsHTML()) << "only a content type of exactly text/html";
    EXPECT_EQ(tab.FFrame.PreviewText(), "<b>Also</b>");
    // The row before had an attachment, so an empty list also shows that the grid follows the
    // selection.
    EXPECT_EQ(attachments.rows(), QStringList{});

    // The same tab is pointed at another client, and the rows of the first must go.
    tab.ShowContractor(2);
    EXPECT_EQ(messages.rows({"EMAIL_SUBJECT"}), QStringList{"Brill's invoice"});
}

// The answered calls with the client's numbers and its contact persons', newest first; the server shows them only to
// one who may read clients.
TEST(ClientActivity, ThePhoneCallsTabListsTheAnsweredCallsOfTheClientsNumbers)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    AddClientsWithPhones(db);
    // Adds one call record, with the number as both NUMBER and SRC. The extension and the duration
    // are constant, so the rows differ only in what the test filters or sorts by.
    const auto call = [&db](const QString& number, const QString& when, const QString& disposition,
                            const QString& application) {
        db.execute("insert into CRM_PBX_ASTERISK_CDR (NUMBER, SRC, DST, CALLDATE, DURATION, DISPOSITION, LASTAPP) "
                   "values (:N, :N, '201', :T, 42, :D, :A)",
                   {{"N", number}, {"T", when}, {"D", disposition}, {"A", application}});
    };
    // Of these six calls two should be listed. The third was not answered, the fourth ended in
    // Playback and not Dial, the fifth is the other client's and the last number belongs to
    // nobody.
    call("555 100", "2026-03-01 10:00", "ANSWERED", "Dial");
    call("0888 1", "2026-03-02 11:00", "ANSWERED", "Dial");
    call("555 100", "2026-03-03 12:00", "NO ANSWER", "Dial");
    call("555 100", "2026-03-04 13:00", "ANSWERED", "Playback");
    call("555 200", "2026-03-05 14:00", "ANSWERED", "Dial");
    call("555 999", "2026-03-06 15:00", "ANSWERED", "Dial");
    // A number that the client and its contact person share is one call.
    db.execute("update CRM_CONTRACTOR_EMPLOYEES set EMPLOYEE_PHONE = '555 100'");
    app.addUser("ANNA", {{"Contractors", aclRead}});
    app.addUser("NOBODY");
    app.restart("ANNA");

    auto& tab = OpenClientTab<TCRMContractorsFrameDetailsPhonecalls>(app, 1);
    // The contact person's call is a day later and so comes first. With 555 100 now held by both
    // the client and the contact person, a plain join would list the second call twice.
    EXPECT_EQ(GridDriver(tab.FDataModule.View).rows({"SRC", "DST", "DURATION"}),
              (QStringList{"0888 1|201|42", "555 100|201|42"}));
    app.ui.screenshot(*tab.window(), "client_phone_calls");

    app.restart("NOBODY");
    // The view is queried directly, with no window in between, so the refusal has to come from the
    // server. The transaction is opened after the restart so that it runs as NOBODY.
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_THAT(errorOf([&] { read.column(SqlText::dynamic("select CALL_ID from VIEW_CRM_CONTRACTOR_CALLS")); }),
                HasSubstr("permission"));
}

// A client's engagements, to whoever lists engagements, and otherwise only those on whose team he is.
TEST(ClientActivity, TheEngagementListShowsWhatTheUserMayList)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    AddClientsWithPhones(db);
    // The id returned here is what puts ANNA on a team below; BEN needs none, as he gets in
    // through the Audits right.
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclRead}});
    app.addUser("BEN", {{"Contractors", aclRead}, {"Audits", aclRead}});
    const auto engagement = [&db](int id, int client, const QString& code, const QString& end) {
        db.execute("insert into AUDIT_AUDITS (AUDIT_ID, CONTRACTOR_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_START_DATE, "
                   "AUDIT_PLANNED_END_DATE, AUDIT_IS_PLANNED) values (:ID, :C, :CODE, :CODE, '2026-01-10', :END, 1)",
                   {{"ID", id}, {"C", client}, {"CODE", code}, {"END", end}});
    };
    // The first engagement ends after the second, so an order by id would give AC-2026 first and
    // an order by planned end gives AC-2025 first.
    engagement(1, 1, "AC-2026", "2026-06-30");
    engagement(2, 1, "AC-2025", "2026-03-31");
    engagement(3, 2, "BR-2026", "2026-04-30");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (1, :E)", {{"E", anna}});

    // Each call builds a new data module, so the list is read as the user of the latest restart.
    // The client is set before the data sets are opened.
    const auto listed = [](qint64 client) {
        TCRMContractorsDMEngagements list;
        list.SetContractorID(client);
        list.OpenDataSets();
        QStringList codes;
        for (const Row& row : list.Engagements.rows())
            codes << row["AUDIT_SHIF"].toString();
        list.CloseDataSets();
        return codes;
    };
    app.restart("ANNA");
    // ANNA is on the team of engagement 1 only, so AC-2025 stays hidden though it is the same
    // client's.
    EXPECT_EQ(listed(1), QStringList{"AC-2026"});
    app.restart("BEN");
    EXPECT_EQ(listed(1), (QStringList{"AC-2025", "AC-2026"})) << "by planned end";
    EXPECT_EQ(listed(2), QStringList{"BR-2026"});
}

/// The body of a single-part message, decoded.
QString BodyOf(const QByteArray& message)
{
    return QString::fromUtf8(QByteArray::fromBase64(message.mid(message.indexOf("\r\n\r\n") + 4)));
}

// Three clients chosen in the list get a letter from a new HTML template while the mail server is down: each waits in
// the queue with its error, and once the server is up, Requeue and Send deliver each once, with its own client's
// values, and the letter shows in that client's Messages tab.
TEST(ClientActivity, ClientsMailedFromANewTemplateWhileTheServerIsDownGetItOnceAfterRequeue)
{
    MailSink sink;
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const QStringList names{"Alfa Ltd", "Beta AD", "Gama EOOD"};
    // The ids run from 1 to 3 in the order of names, and each mailbox is the first word of the
    // name in lower case. The checks below rebuild the expected values from the same index.
    for (int i = 0; i < 3; ++i)
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_EMAIL, "
                   "CONTRACTOR_REPRESENTATIVE) values (:ID, :CODE, :NAME, :EMAIL, :WHO)",
                   {{"ID", i + 1},
                    {"CODE", QString("C-%1").arg(i + 1)},
                    {"NAME", names[i]},
                    {"EMAIL", names[i].section(' ', 0, 0).toLower() + "@client.test"},
                    {"WHO", "Manager " + QString::number(i + 1)}});
    app.addUser("ANNA", {{"Contractors", aclRead}, {"Messaging", aclWrite}});
    app.restart("ANNA");
    addMailAccount({.port = 1}); // no server listens there

    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver clients(list.dgMainGrid);
    clients.click(clients.rowOf("CONTRACTOR_NAME", names[0]));
    // A plain click chose the first client; the Ctrl clicks add the other two to the selection.
    for (int i = 1; i < 3; ++i)
        clients.click(clients.rowOf("CONTRACTOR_NAME", names[i]), {}, Qt::ControlModifier);
    // Each expectDialog is given its steps before the trigger that opens the dialog, so this block
    // reads from the inside out. acSendEmail opens the compose form, acTemplate in it opens the
    // template list, and acNew there opens the editor. Moving a trigger above its expectation
    // would leave the dialog with nobody to handle it.
    ui.expectDialog<TVelMessagingSendMailForm>([&](TVelMessagingSendMailForm& compose) {
        EXPECT_EQ(compose.mtEmails.rowCount(), 3);
        ui.expectDialog<TVelMessagingTemplatesFormList>([&](TVelMessagingTemplatesFormList& templates) {
            ui.expectDialog<TVelMessagingTemplatesFormEdit>([&](TVelMessagingTemplatesFormEdit& editor) {
                ui.type(editor, "edName", "Balances");
                ui.type(editor, "edSubject", "Balances of {{Contractors.CONTRACTOR_NAME}}");
                editor.Editor().SetValue("<p>Dear {{Contractors.CONTRACTOR_REPRESENTATIVE}}, please confirm.</p>");
                ui.trigger(editor, "acSave");
            });
            ui.trigger(templates, "acNew");
            ui.trigger(templates, "acSelect");
        });
        ui.trigger(compose, "acTemplate");
        EXPECT_TRUE(compose.IsHTML());
        // The placeholder is still unfilled here, because one subject serves three recipients; the
        // queue rows below show it filled in for each.
        EXPECT_EQ(compose.edSubject.value().toString(), "Balances of {{Contractors.CONTRACTOR_NAME}}");
        ui.screenshot(compose, "messaging_send_to_clients");
        ui.expectMessage("Failed to send some messages.");
        ui.trigger(compose, "acSend");
    });
    ui.trigger(list, "acSendEmail");
    // Each row joins the recipient, the filled subject, the linked client and whether an error is
    // stored, so a value mixed up between clients would show.
    EXPECT_EQ(
        db.rows("select Q.EMAIL_TO || '|' || Q.EMAIL_SUBJECT || '|' || L.CONTRACTOR_ID || '|' || "
                "iif(Q.EMAIL_ERROR > '', 'failed', 'new') from MESSAGE_EMAIL_QUEUE Q "
                "join CRM_CONTRACTORS_MESSAGES L on L.EMAIL_ID = Q.EMAIL_ID order by Q.EMAIL_ID"),
        (QStringList{"alfa@client.test|Balances of Alfa Ltd|1|failed", "beta@client.test|Balances of Beta AD|2|failed",
                     "gama@client.test|Balances of Gama EOOD|3|failed"}));
    // Nothing has been delivered so far, so the three messages counted later can come only from
    // the second attempt.
    EXPECT_TRUE(sink.messages().isEmpty());

    // The port is changed in the table while the application runs, so the next send has to use the
    // new value without a restart.
    db.execute("update MESSAGE_ACCOUNTS set ACCOUNT_SERVER_SMTP_PORT = :P", {{"P", sink.port()}});
    app.trigger("acMessagingShowQueue");
    const QList<TVelMessagingMailQueueFrame*> windows = UiDriver::windows<TVelMessagingMailQueueFrame>();
    // An assertion that stops the test, since the next line takes the front of this list.
    ASSERT_EQ(windows.size(), 1);
    TVelMessagingMailQueueFrame& queue = *windows.front();
    ASSERT_EQ(queue.RowCount(), 3);
    // Requeue acts on the current row, so each is selected first. Going by index relies on a
    // requeued row keeping its place.
    for (int row = 0; row < 3; ++row) {
        queue.SetCurrentRow(row);
        ui.click(queue, "btnRequeue");
    }
    ui.screenshot(queue, "messaging_queue_requeued");
    ui.expectMessage("Done");
    ui.click(queue, "btnSend");
    queue.close();

    const QByteArrayList received = sink.messages();
    ASSERT_EQ(received.size(), 3) << "each once";
    for (int i = 0; i < 3; ++i) {
        // The messages are expected in the order the clients were chosen, so index 0 must be
        // addressed to alfa and greet Manager 1.
        EXPECT_TRUE(received[i].startsWith("X-Envelope-To: " + names[i].section(' ', 0, 0).toLower().toUtf8()));
        EXPECT_THAT(BodyOf(received[i]).toStdString(),
                    HasSubstr(QString("Dear Manager %1, please confirm.").arg(i + 1).toStdString()));
    }
    // A delivered message must leave the queue, or a later send would deliver it again.
    EXPECT_EQ(db.scalar("select count(*) from MESSAGE_EMAIL_QUEUE"), 0);

    // The middle client is opened to show that the link to the client outlived the move out of the
    // queue, and that the tab holds just that client's letter, with its own values in the preview.
    auto& tab = OpenClientTab<TCRMContractorsFrameDetailsMessages>(app, 2);
    EXPECT_EQ(GridDriver(tab.FFrame.dgMessages).rows({"EMAIL_SUBJECT", "EMAIL_TO"}),
              QStringList{"Balances of Beta AD|beta@client.test"});
    EXPECT_TRUE(tab.FFrame.PreviewIsHTML());
    EXPECT_EQ(tab.FFrame.PreviewText().trimmed(), "Dear Manager 2, please confirm.");
}

} // namespace
} // namespace quenley::test
