/*
 * Merges duplicate clients into one, through the merge window and directly on the server, and
 * checks that what refers to the duplicates moves to the client that remains, or that nothing
 * moves when the merge is refused. Duplicates fills the database with two clients and the records
 * that name them, and References lists those records in a fixed order, so equal lists before and
 * after mean that nothing changed. Merge opens the window, whose handler has to be registered with
 * expectDialog beforehand. mergedAs goes past the window on a connection of its own, so its answer
 * is the server's alone.
 */
#include "core/errors/server_exceptions.h"
#include "core/modules/contractors.h"
#include "platform/data/connection.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/crm/merge/merge_form.h"
#include "support/app/test_app.h"
#include "support/database/landing_write.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// Returns the key that the insert gave the client, by which the tests follow it, since a merge is
// asked for by keys and not by names or codes.
qint64 AddClient(TestDatabase& db, const QString& code, const QString& name)
{
    return insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_CODE", code}, {"CONTRACTOR_NAME", name}},
                     "CONTRACTOR_ID")
        .toInt64();
}

// Returns how the window was closed and not whether anything was merged: true after OK, even with
// no client to keep, and false after Cancel.
bool Merge(const QList<qint64>& clients)
{
    return AuditApp->Get<ICRMContractorDetails>().ShowMergeContractors(clients);
}

/// What refers to clients, as "table|client|what".
QStringList References(TestDatabase& db)
{
    // The kinds are sorted by name, then by client and text, so two calls can be compared as whole
    // lists. One row can appear twice: a task shows up as "task" for its client and as
    // "subcontracted" for its subcontractor. A file names no client itself and is found through
    // the client's folder, so a client without a folder has no "file" rows. A "child" is listed
    // under its parent, and PARENT_ID > 0 leaves out clients that have none.
    return db.rows("select 'premise', CONTRACTOR_ID, OFFICE_NAME from CRM_CONTRACTOR_OFFICES "
                   "union all select 'contact', CONTRACTOR_ID, EMPLOYEE_NAME from CRM_CONTRACTOR_EMPLOYEES "
                   "union all select 'engagement', CONTRACTOR_ID, AUDIT_NOTE from AUDIT_AUDITS "
                   "union all select 'tag', CONTRACTOR_ID, TAG_ID from CRM_CONTRACTOR_TAGS "
                   "union all select 'market', CONTRACTOR_ID, MARKET_ID from CRM_CONTRACTORS_MARKETS "
                   "union all select 'product', CONTRACTOR_ID, PRODUCT_ID from CRM_CONTRACTOR_PRODUCTS "
                   "union all select 'child', PARENT_ID, CONTRACTOR_NAME from CRM_CONTRACTORS where PARENT_ID > 0 "
                   "union all select 'timesheet', CONTRACTOR_ID, WORK_DESCRIPTION from TIMESHEET_WORKRECORDS "
                   "union all select 'quote', CONTRACTOR_ID, QUOTE_NOTES from FDOCS_QUOTES "
                   "union all select 'order', CONTRACTOR_ID, ORDER_TITLE from FDOCS_ORDERS "
                   "union all select 'task', CONTRACTOR_ID, TASK_TITLE from PM_TASKS "
                   "union all select 'subcontracted', SUBCONTRACTOR_ID, TASK_TITLE from PM_TASKS "
                   "union all select 'event', CONTRACTOR_ID, EVENT_CAPTION from PM_EVENTS "
                   "union all select 'template', ASSIGNEE_SUBCONTRACTOR_ID, TASK_TITLE from PM_WORKFLOW_TASKS "
                   "union all select 'file', C.CONTRACTOR_ID, F.FILE_NAME from AD_ATTACHMENT_FILES F "
                   "join CRM_CONTRACTORS C on C.FOLDER_ID = F.FOLDER_ID "
                   "order by 1, 2, 3");
}

/// What the server answers when `login` merges the client `duplicate` into `kept` by hand, as the window would;
/// empty when the merge is committed.
std::string mergedAs(TestDatabase& db, const QString& login, const Value& duplicate, const Value& kept)
{
    // Everything runs inside errorOf, the commit too, so a refusal at any of the steps comes back
    // as text. A throw skips the commit, and the merge is then not kept.
    return errorOf([&] {
        Connection connection(db.options(login));
        Transaction& write = connection.defaultTransaction();
        write.start();
        // The procedure is given only the table's name and the key that remains, so the key that
        // goes has to be in GTT_ID first, in the same transaction.
        write.execute(SqlText::dynamic("insert into GTT_ID (ID, OBJECT) values (:T, 'CRM_CONTRACTORS')"),
                      {{"T", duplicate}});
        write.execute(SqlText::dynamic("execute procedure MERGE_NOM_FIELDS_ID('CRM_CONTRACTORS', :K)"), {{"K", kept}});
        write.commit();
    });
}

/// Merges into Acme Trading through `form`, which is refused for the product "Audit" that both clients are linked to.
void MergeRefusedForAProductLinkedTwice(TestApp& app, TCRMContractorsFormMergeContractors& form)
{
    // The error is announced before the click that raises it, and verify confirms at once that it
    // came, so callers can check the state left behind while the window is still open. The
    // expected text ends at the bracket after the product's name; what follows it is left open.
    app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
    app.ui.expectError("some of them are linked to the same product, which the client that remains can be linked to "
                       "only once: \"Audit\" (");
    app.ui.click(form, "OK");
    app.ui.verify();
}

// Two clients for one firm, and records that refer to them. As built they can be merged: kept has
// product 11 and twin has product 12. A test that needs a refusal links twin to 11 as well. With
// the subsidiary added at the end there are three clients, the count that tests of a refused merge
// look for.
struct Duplicates
{
    explicit Duplicates(TestDatabase& db)
        : kept(AddClient(db, "A1", "Acme Trading")), twin(AddClient(db, "A2", "ACME Trading Ltd"))
    {
        const auto add = [&db](const QString& table, const Record& values, const QString& key) {
            insertRow(db, table, values, key);
        };
        // Both clients get the same kinds of record under different names, Sofia for kept and
        // Varna for twin, so a list read after the merge still tells where each came from.
        for (const auto& [client, name] : {std::pair{kept, "Sofia"}, std::pair{twin, "Varna"}}) {
            add("VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", name}}, "OFFICE_ID");
            add("VIEW_CRM_CONTRACTOR_EMPLOYEES",
                {{"CONTRACTOR_ID", client}, {"EMPLOYEE_NAME", QString("Clerk in ") + name}}, "EMPLOYEE_ID");
            db.execute("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, AUDIT_NOTE) values (:C, 4, :N)",
                       {{"C", client}, {"N", QString("Audit ") + name}});
        }
        // Employee 90 and activity 1 come before the time records, quotes, orders and events that
        // name them.
        db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Tom')");
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME) values (1, 'Fieldwork')");
        for (const auto& [client, name] : {std::pair{kept, "Sofia"}, std::pair{twin, "Varna"}})
            db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
                       "ACTIVITY_ID, WORK_DESCRIPTION) values (90, current_date, 60, :C, 1, :N)",
                       {{"C", client}, {"N", QString("Hours in ") + name}});
        // The commercial documents and the work of the duplicate, which must not lose their client.
        db.execute("insert into FDOCS_QUOTES (QUOTE_DATE, EMPLOYEE_ID, CONTRACTOR_ID, QUOTE_NOTES) "
                   "values (current_date, 90, :C, 'Quote to Varna')",
                   {{"C", twin}});
        db.execute("insert into FDOCS_ORDERS (ORDER_DATE, EMPLOYEE_ID, CONTRACTOR_ID, ORDER_TITLE) "
                   "values (current_date, 90, :C, 'Order from Varna')",
                   {{"C", twin}});
        // Names the twin as client and as subcontractor in one row, so the merge has two columns
        // to change in it.
        db.execute("insert into PM_TASKS (TASK_TITLE, CONTRACTOR_ID, SUBCONTRACTOR_ID) values ('Visit Varna', :C, :C)",
                   {{"C", twin}});
        db.execute("insert into PM_EVENTS (EMPLOYEE_ID, EVENT_START, EVENT_FINISH, CONTRACTOR_ID, EVENT_CAPTION) "
                   "values (90, current_timestamp, current_timestamp, :C, 'Meeting in Varna')",
                   {{"C", twin}});
        // The workflow comes before its task, which names it by the key 5.
        db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (5, 'Year end')");
        db.execute("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_TITLE, ASSIGNEE_SUBCONTRACTOR_ID) "
                   "values (5, 'Stocktake by Varna', :C)",
                   {{"C", twin}});
        db.execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (7, 'Key account')");
        db.execute("insert into CRM_MARKET_TYPE (MARKET_ID, MARKET_NAME) values (1, 'Retail')");
        db.execute("insert into CRM_MARKET_TYPE (MARKET_ID, MARKET_NAME) values (2, 'Energy')");
        db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (11, 'Audit', 1)");
        db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (12, 'Review', 1)");
        // Tag 7 and market 1 are on both clients. Moving the twin's rows as they are would leave
        // the client that remains with each of them twice, so this pair shows whether the merge
        // folds them into one.
        for (const qint64 client : {kept, twin}) {
            db.execute("insert into CRM_CONTRACTOR_TAGS (CONTRACTOR_ID, TAG_ID) values (:C, 7)", {{"C", client}});
            db.execute("insert into CRM_CONTRACTORS_MARKETS (CONTRACTOR_ID, MARKET_ID) values (:C, 1)",
                       {{"C", client}});
        }
        // A market that only the twin has, which has to move and not vanish with the shared one.
        db.execute("insert into CRM_CONTRACTORS_MARKETS (CONTRACTOR_ID, MARKET_ID) values (:C, 2)", {{"C", twin}});
        // The links do not overlap, 11 for kept and 12 for twin, since a product linked to both
        // would have the merge refused.
        db.execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, 11)", {{"C", kept}});
        db.execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, 12)", {{"C", twin}});
        // The files attached to each, in the folder that each got when it was added.
        for (const auto& [client, name] : {std::pair{kept, "Engagement letter"}, std::pair{twin, "Signed contract"}})
            db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                       "select FOLDER_ID, :N, 'PDF' from CRM_CONTRACTORS where CONTRACTOR_ID = :C",
                       {{"C", client}, {"N", name}});
        // The subsidiary's parent is the twin, so without a change of PARENT_ID it would be left
        // under a client that is gone.
        const qint64 child = AddClient(db, "S1", "Acme Subsidiary");
        db.execute("update CRM_CONTRACTORS set PARENT_ID = :P where CONTRACTOR_ID = :C", {{"P", twin}, {"C", child}});
    }

    // In this order, since members are initialised as they are declared: kept is added first, then
    // twin.
    qint64 kept;
    qint64 twin;
};

TEST(MergeClients, OneRemainsWithEverythingOfTheOthers)
{
    TestApp app(TestApp::Server);
    const Duplicates clients(app.database());
    // The login gets both rights, to write clients and to merge; with the clients' right at read
    // the server refuses, as a later test shows.
    app.addUser("MARA", {{"Contractors", aclWrite}, {"NomenclaturesMerge", aclWrite}});
    app.restart("MARA");

    // Waits for the window that the menu item further down opens; nothing in the handler runs
    // until then.
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        GridDriver grid(form.grClients);
        EXPECT_EQ(grid.rows({"CONTRACTOR_CODE", "CONTRACTOR_NAME"}),
                  QStringList({"A1|Acme Trading", "A2|ACME Trading Ltd"}));
        app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
        // Bold marks the client chosen to remain, row 0, while the duplicate in row 1 stays plain.
        EXPECT_TRUE(grid.style(0, "CONTRACTOR_NAME").bold);
        EXPECT_FALSE(grid.style(1, "CONTRACTOR_NAME").bold);
        app.ui.screenshot(form, "merge_clients");
        app.ui.click(form, "OK");
    });
    // Chosen in the client list, whose menu for several clients offers the merge.
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver rows(list.dgMainGrid);
    // The first click selects one row and the click with Ctrl adds the second. The menu is opened
    // on a row that is already selected, so it is for both clients.
    rows.click(rows.rowOf("CONTRACTOR_NAME", "Acme Trading"));
    rows.click(rows.rowOf("CONTRACTOR_NAME", "ACME Trading Ltd"), {}, Qt::ControlModifier);
    rows.rightClick(rows.rowOf("CONTRACTOR_NAME", "ACME Trading Ltd"));
    app.ui.chooseFromMenu("Merge clients");
    UiDriver::settle();
    // Sorted here, since the order in which the list shows its rows is not what is checked.
    QStringList shown = rows.rows({"CONTRACTOR_NAME"});
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Acme Subsidiary", "Acme Trading"})) << "the list is read anew";

    const QString kept = QString::number(clients.kept);
    EXPECT_EQ(app.database().rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
              QStringList({"Acme Subsidiary", "Acme Trading"}));
    // The fixture makes 24 such rows and 22 are left: the twin's tag 7 and market 1 were already
    // on the client that remains, so each pair became one row. The others all moved, and none
    // names the twin any more.
    EXPECT_EQ(References(app.database()), QStringList({"child|" + kept + "|Acme Subsidiary",
                                                       "contact|" + kept + "|Clerk in Sofia",
                                                       "contact|" + kept + "|Clerk in Varna",
                                                       "engagement|" + kept + "|Audit Sofia",
                                                       "engagement|" + kept + "|Audit Varna",
                                                       "event|" + kept + "|Meeting in Varna",
                                                       "file|" + kept + "|Engagement letter",
                                                       "file|" + kept + "|Signed contract",
                                                       "market|" + kept + "|1",
                                                       "market|" + kept + "|2",
                                                       "order|" + kept + "|Order from Varna",
                                                       "premise|" + kept + "|Sofia",
                                                       "premise|" + kept + "|Varna",
                                                       "product|" + kept + "|11",
                                                       "product|" + kept + "|12",
                                                       "quote|" + kept + "|Quote to Varna",
                                                       "subcontracted|" + kept + "|Visit Varna",
                                                       "tag|" + kept + "|7",
                                                       "task|" + kept + "|Visit Varna",
                                                       "template|" + kept + "|Stocktake by Varna",
                                                       "timesheet|" + kept + "|Hours in Sofia",
                                                       "timesheet|" + kept + "|Hours in Varna"}));
}

// Three windows in a row, each closed in a way that must leave the data alone, with one comparison
// at the end for all of them.
TEST(MergeClients, CancelOrNoTargetChangesNothing)
{
    TestApp app;
    const Duplicates clients(app.database());
    const QStringList before = References(app.database());
    // No client is chosen in MERGE_TO_ID here, so OK closes the window with nothing to merge into.
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>(
        [&](TCRMContractorsFormMergeContractors& form) { app.ui.click(form, "OK"); });
    EXPECT_TRUE(Merge({clients.kept, clients.twin})) << "OK without a client to keep";
    // The client is chosen this time, so it is Cancel alone that keeps the merge from happening.
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
        app.ui.click(form, "Cancel");
    });
    EXPECT_FALSE(Merge({clients.kept, clients.twin}));
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
        app.ui.click(form, "OK");
    });
    // The only client in the list is also the one to keep. Taken for a duplicate of itself, it
    // would be deleted, and the count below would be 2 and not 3.
    EXPECT_TRUE(Merge({clients.kept})) << "a client merged into itself";
    EXPECT_EQ(References(app.database()), before);
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_CONTRACTORS"), 3);
}

// A client that remains without a folder of its own, as one of before folders were given to every client, gets one
// for the files of its duplicates.
TEST(MergeClients, TheFilesOfADuplicateGoToAClientThatHadNoFolder)
{
    TestApp app;
    const Duplicates clients(app.database());
    TestDatabase& db = app.database();
    // The file goes before the folder's key is cleared: the subselect finds the file by that key,
    // and with a null there it would delete nothing.
    db.execute("delete from AD_ATTACHMENT_FILES where FOLDER_ID = (select FOLDER_ID from CRM_CONTRACTORS "
               "where CONTRACTOR_ID = :C)",
               {{"C", clients.kept}});
    db.execute("update CRM_CONTRACTORS set FOLDER_ID = null where CONTRACTOR_ID = :C", {{"C", clients.kept}});
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
        app.ui.click(form, "OK");
    });
    EXPECT_TRUE(Merge({clients.kept, clients.twin}));
    // The join goes through the client's own FOLDER_ID, and a null there matches no file. One row
    // therefore shows both that the client now has a folder and that the twin's file is in it,
    // with its content.
    EXPECT_EQ(db.rows("select F.FILE_NAME, F.FILE_DATA from CRM_CONTRACTORS C "
                      "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = C.FOLDER_ID where C.CONTRACTOR_ID = :C",
                      {{"C", clients.kept}}),
              QStringList{"Signed contract|PDF"});
}

// The server merges clients only for whoever may also write them, as the window asks: with the merge's own right
// alone and the clients' at read, the duplicate and all that refers to it stay.
TEST(MergeClients, OnlyWhoMayWriteTheClientsMergesThem)
{
    TestApp app(TestApp::Server);
    const Duplicates clients(app.database());
    TestDatabase& db = app.database();
    // Exactly one of the two rights falls short, the clients' at read, so the refusal can be put
    // down to it.
    app.addUser("MERGER", {{"Contractors", aclRead}, {"NomenclaturesMerge", aclWrite}});
    const QStringList before = References(db);
    // Called on the server directly, since the window would not show what the server does by
    // itself.
    const std::string error = mergedAs(db, "MERGER", clients.twin, clients.kept);
    EXPECT_THAT(error, testing::HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(References(db), before);
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS"), 3);
}

// Two clients linked to the same product cannot be merged: the link would be there twice. The user is told which
// product, nothing changes, and the window stays open; once one of the links is gone the merge goes through, whole.
TEST(MergeClients, ARefusedMergeKeepsTheWindowOpenAndChangesNothing)
{
    TestApp app;
    const Duplicates clients(app.database());
    // Now both clients are linked to product 11, and the merge would give the client that remains
    // that link twice.
    app.database().execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, 11)",
                           {{"C", clients.twin}});
    const QStringList before = References(app.database());
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        // Chooses the client to keep and presses OK once, which is refused; the choice stays in
        // the window for the second OK further down.
        MergeRefusedForAProductLinkedTwice(app, form);
        EXPECT_TRUE(form.isVisible());
        // Read while the window is still open, so a merge that was half done and not taken back
        // would show here.
        EXPECT_EQ(References(app.database()), before);
        // Takes away the twin's link only. The link of the client that remains is the one expected
        // at the end, next to 12 from the twin.
        app.database().execute("delete from CRM_CONTRACTOR_PRODUCTS where CONTRACTOR_ID = :C and PRODUCT_ID = 11",
                               {{"C", clients.twin}});
        app.ui.click(form, "OK");
    });
    // True comes from the second OK; the refused one did not close the window.
    EXPECT_TRUE(Merge({clients.kept, clients.twin}));
    EXPECT_EQ(app.database().rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
              QStringList({"Acme Subsidiary", "Acme Trading"}));
    EXPECT_EQ(app.database().rows("select PRODUCT_ID from CRM_CONTRACTOR_PRODUCTS order by 1"),
              QStringList({"11", "12"}));
}

// Products of one name, as a service in two groups of the catalogue, are different products: clients linked to them
// merge, and the client that remains keeps each link.
TEST(MergeClients, ProductsOfOneNameAreNotTakenForOneProduct)
{
    TestApp app;
    const Duplicates clients(app.database());
    // Product 13 has the name of product 11, which the client that remains is linked to. A check
    // by name would refuse this merge, a check by key lets it through.
    app.database().execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (13, 'Audit', 1)");
    app.database().execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, 13)",
                           {{"C", clients.twin}});
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
        app.ui.click(form, "OK");
    });
    EXPECT_TRUE(Merge({clients.kept, clients.twin}));
    // Ordered by product, so the three links come as 11, 12 and 13, each with the key of the
    // client that remains.
    EXPECT_EQ(app.database().rows("select CONTRACTOR_ID, PRODUCT_ID from CRM_CONTRACTOR_PRODUCTS order by 2"),
              QStringList({QString("%1|11").arg(clients.kept), QString("%1|12").arg(clients.kept),
                           QString("%1|13").arg(clients.kept)}));
}

// A product that two of the clients are linked to, linked meanwhile or by a program that does not look first, is
// refused by the server in words of the merge's own, and nothing moves.
TEST(MergeClients, TheServerRefusesAMergeThatWouldLinkTheClientThatRemainsTwice)
{
    TestApp app(TestApp::Server);
    const Duplicates clients(app.database());
    TestDatabase& db = app.database();
    // The same double link as in the window's test, but mergedAs does not look for it before it
    // calls the procedure.
    db.execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, 11)",
               {{"C", clients.twin}});
    app.addUser("MARA", {{"Contractors", aclWrite}, {"NomenclaturesMerge", aclWrite}});
    const QStringList before = References(db);
    const std::string error = mergedAs(db, "MARA", clients.twin, clients.kept);
    // The server's answer carries the name of the refusal; the next check looks up by that name
    // the words meant for the user.
    EXPECT_THAT(error, testing::HasSubstr("MergeWouldLinkTwice"));
    EXPECT_THAT(FIBExceptionsList().GetException("MergeWouldLinkTwice").toStdString(),
                testing::HasSubstr("linked to the same record, such as a product"));
    // The links and all the other references are compared, so a merge that had moved some of them
    // before it reached the product would be noticed.
    EXPECT_EQ(References(db), before);
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS"), 3);
}

// A product that a colleague links one of the clients to after the window has looked, just before the merge, is
// refused by the server; the window names it as it names one it found itself, and keeps the clients for another try.
TEST(MergeClients, AProductLinkedMeanwhileIsNamedAsOneTheWindowFound)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const Duplicates clients(db);
    app.addUser("MARA", {{"Contractors", aclWrite}, {"NomenclaturesMerge", aclWrite}});
    app.restart("MARA");
    // Prepared before the window opens, and tied to the merge procedure's name: the link to
    // product 11 is not there yet when the window looks, but it is there when the server merges.
    LandingWrite colleague(db, "SYSDBA", "MERGE_NOM_FIELDS_ID",
                           "insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, 11)",
                           {{"C", clients.twin}});
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        // The same helper as for a product that the window found itself, so both ways are held to
        // the same words.
        MergeRefusedForAProductLinkedTwice(app, form);
        // Without this check the test could pass although the colleague's row never went in at the
        // moment it is meant to.
        EXPECT_TRUE(colleague.landed());
        EXPECT_TRUE(form.isVisible());
        app.ui.click(form, "Cancel");
    });
    EXPECT_FALSE(Merge({clients.kept, clients.twin}));
    // The colleague's link stays, as it was not part of the merge: product 11 is now on both
    // clients and 12 still on the twin. The order is by product, then by client.
    EXPECT_EQ(db.rows("select CONTRACTOR_ID, PRODUCT_ID from CRM_CONTRACTOR_PRODUCTS order by 2, 1"),
              QStringList({QString("%1|11").arg(clients.kept), QString("%1|11").arg(clients.twin),
                           QString("%1|12").arg(clients.twin)}));
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS"), 3);
}

// The client to merge into must be there: one deleted while the window was open is refused with the server's reason,
// and the window, which still holds every client chosen, merges into another of them. Named by hand as no client
// would be, it would have left a finding's subsidiary pointing at nothing.
TEST(MergeClients, AClientToMergeIntoThatIsNotThereIsRefusedAndTheWindowMergesIntoAnother)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 first = AddClient(db, "B1", "Bravo");
    const qint64 second = AddClient(db, "B2", "Bravo Ltd");
    const qint64 third = AddClient(db, "B3", "Bravo Limited");
    // A reference to the third client, by which the end of the test sees that the merge moved
    // records and did not only delete clients.
    db.execute("insert into PM_TASKS (TASK_TITLE, CONTRACTOR_ID) values ('Visit Bravo', :C)", {{"C", third}});
    app.addUser("MARA", {{"Contractors", aclWrite}, {"NomenclaturesMerge", aclWrite}});
    app.restart("MARA");
    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        app.ui.type(form, "MERGE_TO_ID", "Bravo");
        // Deleted after it was chosen in the window, which still has its key as the one to merge
        // into when OK is pressed.
        db.execute("delete from CRM_CONTRACTORS where CONTRACTOR_ID = :C", {{"C", first}});
        app.ui.expectError("MergeTargetIsMissing");
        app.ui.click(form, "OK");
        // Confirms the first refusal before the second attempt, so that an error cannot be taken
        // for one of the later click.
        app.ui.verify();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(db.rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
                  QStringList({"Bravo Limited", "Bravo Ltd"}));
        // The same window goes on with another client. Its list still holds the deleted one, which
        // must not stand in the way of merging the third into the second.
        app.ui.type(form, "MERGE_TO_ID", "Bravo Ltd");
        app.ui.click(form, "OK");
    });
    EXPECT_TRUE(Merge({first, second, third}));
    EXPECT_THAT(FIBExceptionsList().GetException("MergeTargetIsMissing").toStdString(),
                testing::HasSubstr("The client to merge into is not there"));
    // Only the second client is left, and the task that named the third now names it.
    EXPECT_EQ(db.rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"), QStringList({"Bravo Ltd"}));
    EXPECT_EQ(db.rows("select CONTRACTOR_ID from PM_TASKS"), QStringList({QString::number(second)}));

    // Under the least login that merges, a key that names no client is refused before anything moves.
    const QString subsidiary = QString::number(AddClient(db, "S2", "Bravo Branch"));
    // The engagement is needed for the finding further down, whose row names it together with an
    // item of its paper.
    db.execute("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, AUDIT_NOTE) values (:C, 4, 'Audit')",
               {{"C", second}});
    // No condition is needed, since this test has added just the one engagement.
    const Value audit = db.scalar("select AUDIT_ID from AUDIT_AUDITS");
    // The engagement's paper as its copy from the methodology would make it, which no employee does by hand.
    const auto guards = [&](const char* state) {
        for (const char* guard : {"AS_AUDIT_STEPS_GUARD", "AS_AUDIT_STEP_ITEMS_GUARD"})
            db.admin().defaultTransaction().executeVerbatim(QString("alter trigger %1 %2").arg(guard, state));
    };
    // The guards are off only for the two inserts below and on again before the finding is added,
    // so the merge itself runs with them active.
    guards("inactive");
    // The step comes before the item that names it, and the item before the finding that names the
    // item.
    db.execute("insert into AS_AUDIT_STEPS (AUDIT_ID, STEP_ID, STEP_NAME) values (:A, 1, 'A')", {{"A", audit}});
    db.execute("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_NAME) "
               "values (:A, 1, 1, 1, 'sitLink', 'A1')",
               {{"A", audit}});
    guards("active");
    // The finding names the new client as its subsidiary, which is the reference that a merge into
    // a missing client would leave pointing nowhere.
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, SUBSIDARY_ID) "
               "values (1, :A, 'F1', :S)",
               {{"A", audit}, {"S", subsidiary}});
    // Here the first client, deleted above, is the target, and the subsidiary is the one that
    // would go.
    const std::string error = mergedAs(db, "MARA", subsidiary, first);
    EXPECT_THAT(error, testing::HasSubstr("ERRMERGETARGETMISSING"));
    // The finding still names the subsidiary, and the subsidiary itself is still among the
    // clients.
    EXPECT_EQ(db.rows("select SUBSIDARY_ID from AD_DOCUMENT_ASCERTAINMENTS"), QStringList{subsidiary});
    EXPECT_EQ(db.rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
              QStringList({"Bravo Branch", "Bravo Ltd"}));
}

// What a completed engagement locks stays as it is, but for the client, whose duplicates a merge folds into one: the
// engagement, its time and an order for it go to the client that remains, under a login that may not list
// engagements, and the engagement stays completed.
TEST(MergeClients, ACompletedEngagementItsTimeAndAnOrderForItGoToTheClientThatRemains)
{
    TestApp app(TestApp::Server);
    const Duplicates clients(app.database());
    TestDatabase& db = app.database();
    // Each of the two clients has an engagement, so the twin's is picked by its client.
    const Value audit = db.scalar("select AUDIT_ID from AUDIT_AUDITS where CONTRACTOR_ID = :C", {{"C", clients.twin}});
    // The fixture makes one order, the twin's, so the update needs no condition.
    db.execute("update FDOCS_ORDERS set ENGAGEMENT_ID = :A", {{"A", audit}});
    // This guard is switched off for the one insert that ties the twin's hours to the engagement,
    // and is back on before the merge, which therefore runs with it active.
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_TIMESHEET_REC_GUARD inactive");
    db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) select RECORD_ID, :A "
               "from TIMESHEET_WORKRECORDS where CONTRACTOR_ID = :C",
               {{"A", audit}, {"C", clients.twin}});
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_TIMESHEET_REC_GUARD active");
    // Completed last, when the order and the time are already tied to it: from here on the lock
    // holds for whatever the merge changes.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", audit}});
    // The login has no right to engagements, and the merge has to move the completed one all the
    // same.
    app.addUser("MARA", {{"Contractors", aclWrite}, {"NomenclaturesMerge", aclWrite}});
    app.restart("MARA");

    app.ui.expectDialog<TCRMContractorsFormMergeContractors>([&](TCRMContractorsFormMergeContractors& form) {
        app.ui.type(form, "MERGE_TO_ID", "Acme Trading");
        app.ui.click(form, "OK");
    });
    EXPECT_TRUE(Merge({clients.kept, clients.twin}));
    const QString kept = QString::number(clients.kept);
    // The time is found through its link to the engagement and the order through ENGAGEMENT_ID, so
    // the three rows show both that the ties still hold and that the client is now the one that
    // remains. The first row also tells whether the engagement was opened again on the way.
    EXPECT_EQ(db.rows("select 'engagement', CONTRACTOR_ID, iif(AUDIT_FINISHED is null, 'open', 'completed') "
                      "from AUDIT_AUDITS where AUDIT_ID = :A "
                      "union all select 'time', R.CONTRACTOR_ID, R.WORK_DESCRIPTION from TIMESHEET_WORKRECORDS R "
                      "join AD_AUDIT_TIMESHEET_RECORDS L on L.RECORD_ID = R.RECORD_ID where L.AUDIT_ID = :A "
                      "union all select 'order', CONTRACTOR_ID, ORDER_TITLE from FDOCS_ORDERS where ENGAGEMENT_ID = :A",
                      {{"A", audit}}),
              QStringList({"engagement|" + kept + "|completed", "time|" + kept + "|Hours in Varna",
                           "order|" + kept + "|Order from Varna"}));
    // The twin is gone, so the lock did not make the merge leave it behind either.
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS where CONTRACTOR_ID = :C", {{"C", clients.twin}}), 0);
}

// Outside a merge the locked engagement, its time and the order's engagement keep their client.
TEST(MergeClients, OutsideAMergeACompletedEngagementAndItsTimeKeepTheirClient)
{
    TestApp app(TestApp::Server);
    const Duplicates clients(app.database());
    TestDatabase& db = app.database();
    const Value audit = db.scalar("select AUDIT_ID from AUDIT_AUDITS where CONTRACTOR_ID = :C", {{"C", clients.twin}});
    // The same completed engagement as in the test before, with its order and time tied to it and
    // the guard switched back on.
    db.execute("update FDOCS_ORDERS set ENGAGEMENT_ID = :A", {{"A", audit}});
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_TIMESHEET_REC_GUARD inactive");
    db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) select RECORD_ID, :A "
               "from TIMESHEET_WORKRECORDS where CONTRACTOR_ID = :C",
               {{"A", audit}, {"C", clients.twin}});
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_TIMESHEET_REC_GUARD active");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", audit}});
    // Beyond the rights to merge, the login may write engagements and time, so that what stops it
    // is the lock and not a missing right.
    const qint64 employee = app.addUser("MARA", {{"Contractors", aclWrite},
                                                 {"NomenclaturesMerge", aclWrite},
                                                 {"Audits", aclWrite},
                                                 {"AuditEdit", aclWrite},
                                                 {"Timesheet", aclWrite}});
    // Makes the time her own and, with the next statement, puts her on the engagement's team,
    // which leaves fewer other grounds for a refusal.
    db.execute("update TIMESHEET_WORKRECORDS set EMPLOYEE_ID = :E", {{"E", employee}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", audit}, {"E", employee}});
    // Three ways to change the client by hand: the engagement's row, the procedure that updates a
    // time record, and the view of orders. :K is the client to move to and :T the one to move
    // from.
    const std::pair<const char*, const char*> moves[] = {
        {"engagement", "update AUDIT_AUDITS set CONTRACTOR_ID = :K where AUDIT_ID = :A"},
        {"time", "execute procedure TIMESHEET_UPDATE_RECORD(:R, current_date, null, null, 60, :K, 1, 'Hours in Varna', "
                 "null, 0, null)"},
        {"order", "update VIEW_FDOCS_ORDERS set CONTRACTOR_ID = :K where CONTRACTOR_ID = :T"}};
    // Read before the attempts, while the twin's time can still be found by its client.
    const Value record =
        db.scalar("select RECORD_ID from TIMESHEET_WORKRECORDS where CONTRACTOR_ID = :T", {{"T", clients.twin}});
    // Each attempt has its own connection and transaction, so one that is refused leaves nothing
    // behind for the next. All four values go to every statement, though none of them names all
    // four.
    for (const auto& [what, statement] : moves) {
        const std::string error = errorOf([&] {
            Connection connection(db.options("MARA"));
            Transaction& write = connection.defaultTransaction();
            write.start();
            write.execute(SqlText::dynamic(statement),
                          {{"K", clients.kept}, {"T", clients.twin}, {"A", audit}, {"R", record}});
            write.commit();
        });
        // Either refusal will do, as an order can be turned down because its engagement belongs to
        // another client and not because that engagement is completed; the name streamed below
        // tells which attempt failed.
        EXPECT_THAT(error, testing::AnyOf(testing::HasSubstr("ERRAUDITISCOMPLETED"),
                                          testing::HasSubstr("ERRORDERENGAGEMENTOFCLIENT")))
            << what;
    }
    // One row from each of the three tables, and each is the twin's key. The time is looked up by
    // the twin, so if it had moved its row would be missing and the list would have two entries
    // instead of three.
    EXPECT_EQ(db.rows("select distinct CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A union all "
                      "select distinct CONTRACTOR_ID from TIMESHEET_WORKRECORDS where CONTRACTOR_ID = :T union all "
                      "select distinct CONTRACTOR_ID from FDOCS_ORDERS",
                      {{"A", audit}, {"T", clients.twin}}),
              QStringList(3, QString::number(clients.twin)));
}

} // namespace
} // namespace quenley::test
