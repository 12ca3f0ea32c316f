/*
 * Follows one queued message through a change of its sender's rights, against a real server and a
 * local mail sink. A message with one attached paper is queued and committed, then the sender's
 * access to that paper is withdrawn and later restored. After each change the test reads the
 * queue's attachment view and runs the sender, so what is shown and what is sent are checked
 * against the same right. The parameter set is shared by the statements and grows as ids become
 * known.
 */
#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "services/messaging/messaging_service.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/mail/mail_sink.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

// A working paper waits in its sender's queue as he mailed it. Denied the paper since, he neither reads it there nor
// sends it: the message is held with its reason, and goes, the paper whole, once he may read the paper again.
TEST(MailedPaperJourney, APaperDeniedToItsSenderSinceHeQueuedItIsNeitherShownNorSent)
{
    MailSink sink;
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("NAIR");
    addMailAccount({.port = sink.port(), .sender = "Audit Ltd"});
    Params on{
        {"A", app.database().scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CM-2025'")},
        {"NAIR", app.database().scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'")}};
    // The lookup of the paper reads :A from the same set, so the engagement's id has to be in it
    // first.
    on.set("A2", app.database().scalar(
                     "select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A2'", on));
    {
        Transaction queue(VelDM->cnVel);
        on.set("E", queue.scalar(SqlText::dynamic("select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q('Letter', "
                                                  "'books@client.test', null, null, 'Attached.', null, :A, :A2, "
                                                  "'TAuditDataItemFileSend', null, 0)"),
                                 on));
        queue.execute(SqlText::dynamic("insert into VIEW_USER_MESSAGE_EML_Q_ATTACH (ATTACHMENT_NAME, ATTACHMENT_TYPE, "
                                       "ATTACHMENT_DATA, EMAIL_ID) values ('A2.pdf', 'application/pdf', "
                                       "'%PDF-1.4 engagement letter', :E)"),
                      on);
        // The checks below read in transactions of their own, which see committed rows; without
        // this commit the first count would be 0.
        queue.commit();
    }
    // Opens a fresh transaction on each call, so a count taken after a change of rights reflects
    // it rather than an older snapshot.
    const auto attachments = [&] {
        Transaction read(VelDM->cnVel, {.readOnly = true});
        return read
            .scalar(SqlText::dynamic("select count(*) from VIEW_USER_MESSAGE_EML_Q_ATTACH where EMAIL_ID = :E"), on)
            .toInt();
    };
    ASSERT_EQ(attachments(), 1);

    // The fourth argument is the level of access: 1 takes the paper away here, and 2 gives reading
    // back further down.
    app.database().execute("execute procedure SET_ACL_STEP_ITEM(:A2, :A, :NAIR, 1, 0, 0)", on);
    EXPECT_EQ(attachments(), 0) << "the queue shows no paper that its sender may no longer read";
    {
        Transaction probe(VelDM->cnVel, {.readOnly = true});
        EXPECT_THROW(probe.scalar(SqlText::dynamic("select MESSAGE_CARRIES_DENIED_PAPER(:E) from RDB$DATABASE"), on),
                     Error)
            << "only the queue's views ask whether a message carries a denied paper";
    }
    // The refusal is reported in the run's result: one failure with its reason, and an empty sink
    // shows that no part of the message left.
    TQueueRun run = VelMessaging().SendQueuedMessages({});
    EXPECT_EQ(run.Sent, 0);
    EXPECT_EQ(run.Failed, 1);
    EXPECT_THAT(run.Errors.value(0).toStdString(), HasSubstr("may no longer read"));
    EXPECT_TRUE(sink.messages().isEmpty());

    app.database().execute("execute procedure SET_ACL_STEP_ITEM(:A2, :A, :NAIR, 2, 0, 0)", on);
    EXPECT_EQ(attachments(), 1);
    // The failed run left its reason on the message; it is cleared so that the second run takes
    // the message up again.
    app.database().execute("update MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = null where EMAIL_ID = :E", on);
    run = VelMessaging().SendQueuedMessages({});
    EXPECT_EQ(run.Sent, 1);
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_THAT(sink.messages().front().toStdString(), HasSubstr("A2.pdf"));
}

} // namespace
} // namespace quenley::test
