/*
 * Edits the contact persons of a client through the client editor's part, a data module and the
 * address book, and compares what they show with what the tables hold. A test starts a TestApp,
 * adds its client by direct inserts, works on a grid through GridDriver and reads the result back
 * by SQL. The editor's part runs on two transactions that EditorContacts owns, so the test decides
 * what is kept: ApplyUpdates inside a SaveScope is the save, CloseDataSets without it is Cancel. A
 * dialog's handler is registered before the call that opens the dialog.
 */
#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "practice/crm/contacts/address_book.h"
#include "practice/crm/contacts/contacts_dm.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley::test {
namespace {

// Returns the key that the insert gave the client. An empty phone goes in as a default Value, not
// as an empty text.
qint64 AddClient(TestDatabase& db, const QString& name, const QString& phone = {})
{
    return insertRow(db, "VIEW_CRM_CONTRACTORS",
                     {{"CONTRACTOR_NAME", name}, {"CONTRACTOR_TEL", phone.isEmpty() ? Value() : Value(phone)}},
                     "CONTRACTOR_ID")
        .toInt64();
}

// Lists the people of all clients as "name|phone", by name and with a null spelt out, so a test
// that uses it keeps to one client.
QStringList Contacts(TestDatabase& db)
{
    return db.rows("select EMPLOYEE_NAME, EMPLOYEE_PHONE from CRM_CONTRACTOR_EMPLOYEES order by 1");
}

/// The contact persons of the client editor, whose transactions the test holds.
struct EditorContacts
{
    // Takes the part from the editor's table of parts, whose entry is a factory called here, and
    // shows it before its data sets open on the two transactions. These reach the connection
    // through VelDM, so a test creates its TestApp first.
    explicit EditorContacts(qint64 client) : part(CRMContractorEditParts().at(TContractorEditPart::Contacts)())
    {
        ui.show(*part);
        part->OpenDataSets(client, read, update);
    }

    UiDriver ui;
    // Both transactions stand before part, since members are destroyed in reverse order: the part
    // goes first, while the transactions it was opened on still exist.
    Transaction read{VelDM->cnVel, Transaction::ReadOnly};
    Transaction update{VelDM->cnVel};
    std::unique_ptr<TCRMContractorsFrameEditPart> part;
};

TEST(Contacts, TheEditorWritesThemWithTheClientOrDiscardsThem)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme");
    {
        EditorContacts editor(client);
        GridDriver grid(*editor.part, "tvEmployees");
        grid.append({{"EMPLOYEE_NAME", "Jane Roe"},
                     {"EMPLOYEE_PHONE", "111"},
                     {"EMPLOYEE_EMAIL", "jane.roe@acme-holdings.example"}});
        EXPECT_TRUE(grid.showsWhole(grid.rowOf("EMPLOYEE_NAME", "Jane Roe"), "EMPLOYEE_EMAIL"))
            << "an address is shown whole";
        // Neither a SaveScope nor ApplyUpdates has run by now, so the appended row is still only
        // in the editor.
        editor.part->CloseDataSets();
        EXPECT_TRUE(Contacts(app.database()).isEmpty()) << "Cancel discards them";
    }
    {
        EditorContacts editor(client);
        GridDriver grid(*editor.part, "tvEmployees");
        grid.append({{"EMPLOYEE_NAME", "John Doe"}, {"EMPLOYEE_PHONE", "222"}});
        EXPECT_TRUE(Contacts(app.database()).isEmpty()) << "nothing before the save";
        {
            // The scope spans both calls and ends with this block, before the data sets close;
            // closing them first would discard the row, as in the block above.
            const SaveScope save(editor.update);
            editor.part->PostEdits();
            editor.part->ApplyUpdates();
        }
        editor.part->CloseDataSets();
    }
    EXPECT_EQ(Contacts(app.database()), QStringList{"John Doe|222"});
    // The typed row named no client, so the key comes from the one that the part was opened for.
    EXPECT_EQ(app.database().scalar("select CONTRACTOR_ID from CRM_CONTRACTOR_EMPLOYEES"), client);
}

// The editor's save stops at the first row that the database refuses, and then nothing of it is kept.
TEST(Contacts, ARefusedContactKeepsTheWholeSaveBack)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme");
    app.database().execute("create exception NO_ANONYMOUS 'A contact needs a name'");
    // Refuses a row by its name alone, so one save can hold a row that the database takes and one
    // that it does not.
    app.database().execute("create trigger NO_ANONYMOUS for CRM_CONTRACTOR_EMPLOYEES before insert as begin "
                           "if (new.EMPLOYEE_NAME = 'Anonymous') then exception NO_ANONYMOUS; end");
    EditorContacts editor(client);
    GridDriver grid(*editor.part, "tvEmployees");
    // John Doe is appended first, so his insert can have gone through by the time the second row
    // is refused, and then has to be undone with it.
    grid.append({{"EMPLOYEE_NAME", "John Doe"}});
    grid.append({{"EMPLOYEE_NAME", "Anonymous"}});
    // The SaveScope lives inside the statement, so the exception unwinds through it and the save
    // is over before the table is read.
    EXPECT_THROW(
        {
            const SaveScope save(editor.update);
            editor.part->ApplyUpdates();
        },
        Error);
    EXPECT_TRUE(Contacts(app.database()).isEmpty());
    EXPECT_EQ(grid->dataSet()->changes().size(), 2u) << "both are still to be written";
    // Corrects the refused row in the same editor; the next save then writes both pending rows,
    // not just the corrected one.
    grid.select("EMPLOYEE_NAME", "Anonymous");
    grid.type("EMPLOYEE_NAME", "Jane Roe");
    grid.post();
    {
        const SaveScope save(editor.update);
        editor.part->ApplyUpdates();
    }
    EXPECT_EQ(Contacts(app.database()), QStringList({"Jane Roe|<null>", "John Doe|<null>"}));
}

// A contact person whom a quote is for, an order names, a time record was for or a control activity of an engagement
// makes responsible is not deleted from the client's list: the client editor's save keeps the person, as "in use",
// and stores the rest, and one whom nothing names goes, for a login that may change clients. A client deleted takes its
// people along, and its quote keeps its row without them.
TEST(Contacts, OneWhomTheFirmsRecordsNameIsNotDeleted)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 client = AddClient(db, "Acme");
    const auto person = [&](const QString& name) {
        return insertRow(db, "VIEW_CRM_CONTRACTOR_EMPLOYEES", {{"CONTRACTOR_ID", client}, {"EMPLOYEE_NAME", name}},
                         "EMPLOYEE_ID");
    };
    // Four people get a record that names them, for which their keys are needed. Retired gets
    // none, so that key is not kept.
    const Value quoted = person("Quoted"), ordered = person("Ordered"), recorded = person("Recorded"),
                responsible = person("Responsible");
    person("Retired");
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Tom')");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME) values (1, 'Fieldwork')");
    db.execute("insert into FDOCS_QUOTES (QUOTE_DATE, EMPLOYEE_ID, CONTRACTOR_ID, ATTENTION_OF) "
               "values (current_date, 90, :C, :P)",
               {{"C", client}, {"P", quoted}});
    db.execute("insert into FDOCS_ORDERS (ORDER_DATE, EMPLOYEE_ID, CONTRACTOR_ID, CONTRACTOR_EMPLOYEE_ID) "
               "values (current_date, 90, :C, :P)",
               {{"C", client}, {"P", ordered}});
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID, CLIENT_EMPLOYEE_ID) values (90, current_date, 60, :C, 1, :P)",
               {{"C", client}, {"P", recorded}});
    // The responsible person hangs on a chain that is inserted from the top: the engagement, its
    // control action 1, then the row that names the person.
    const Value audit = db.scalar(
        "insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE) values (:C, 4) returning AUDIT_ID", {{"C", client}});
    db.execute("insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, ACTION_NAME) values (1, :A, 'Approval')",
               {{"A", audit}});
    db.execute("insert into AD_CA_RESPONSIBLE_PERSONS (ACTION_ID, AUDIT_ID, EMPLOYEE_ID) values (1, :A, :P)",
               {{"A", audit}, {"P", responsible}});
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");

    // Each person gets an editor and a save of their own, so the outcome for one does not mix with
    // that for the next.
    for (const char* name : {"Quoted", "Ordered", "Recorded", "Responsible", "Retired"}) {
        SCOPED_TRACE(name);
        EditorContacts editor(client);
        GridDriver grid(*editor.part, "tvEmployees");
        grid.select("EMPLOYEE_NAME", name);
        // Removes the row from the data set only; the database hears of it when save applies the
        // changes.
        grid->dataSet()->remove();
        const auto save = [&] {
            const SaveScope scope(editor.update);
            editor.part->ApplyUpdates();
        };
        // Both drivers, the program's and the editor's, see the message.
        if (QString(name) != "Retired")
            for (UiDriver* driver : {&app.ui, &editor.ui})
                driver->expectMessage(
                    QString("The record is in use, so it stays: \"%1\". The rest is saved.").arg(name));
        // A person in use is reported by a message and not by an exception, so the save ends
        // without an error in all five rounds.
        EXPECT_EQ(errorOf(save), "no error");
        editor.part->CloseDataSets();
    }
    EXPECT_EQ(db.rows("select EMPLOYEE_NAME from CRM_CONTRACTOR_EMPLOYEES order by 1"),
              QStringList({"Ordered", "Quoted", "Recorded", "Responsible"}));
    // One row from each table, in the order of the select's parts: the four references still hold
    // the keys they were given.
    EXPECT_EQ(db.rows("select 'quote', ATTENTION_OF from FDOCS_QUOTES union all "
                      "select 'order', CONTRACTOR_EMPLOYEE_ID from FDOCS_ORDERS union all "
                      "select 'time', CLIENT_EMPLOYEE_ID from TIMESHEET_WORKRECORDS union all "
                      "select 'control', EMPLOYEE_ID from AD_CA_RESPONSIBLE_PERSONS"),
              QStringList({"quote|" + quoted.toString(), "order|" + ordered.toString(), "time|" + recorded.toString(),
                           "control|" + responsible.toString()}));

    // Without its order, time and engagement, the client goes with its people; its quote stays, for nobody.
    db.execute("delete from FDOCS_ORDERS");
    db.execute("delete from TIMESHEET_WORKRECORDS");
    // The control action goes before the engagement it belongs to.
    db.execute("delete from AUDIT_CONTROL_ACTIONS");
    db.execute("delete from AUDIT_AUDITS");
    AuditApp->CRMContractors().DeleteContractors({client});
    // A null would make the whole concatenation null, so coalesce turns it into 0: "0|0" means
    // that the quote lost both its client and its person.
    EXPECT_EQ(db.rows("select coalesce(CONTRACTOR_ID, 0) || '|' || coalesce(ATTENTION_OF, 0) from FDOCS_QUOTES"),
              QStringList{"0|0"});
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTOR_EMPLOYEES"), 0);
}

TEST(Contacts, AReadOnlyListOffersNoEditing)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme");
    insertRow(app.database(), "VIEW_CRM_CONTRACTOR_EMPLOYEES", {{"CONTRACTOR_ID", client}, {"EMPLOYEE_NAME", "Jane"}},
              "EMPLOYEE_ID");
    TCRMContractorsDMEmployees contacts;
    contacts.SetContractorID(client);
    contacts.ViewLayout();
    contacts.OpenDataSets();
    // The switch is tried both ways on data that is already open: the row stays listed, and the
    // three operations are refused, then allowed.
    for (const bool readOnly : {true, false}) {
        contacts.SetReadOnly(readOnly);
        EXPECT_EQ(contacts.ReadOnly(), readOnly);
        EXPECT_EQ(contacts.List.rowCount(), 1);
        for (const GridOperation operation : {GridOperation::Insert, GridOperation::Update, GridOperation::Delete})
            EXPECT_EQ(contacts.View.allows(operation), !readOnly);
    }
    EXPECT_TRUE(contacts.Premises.isEmpty()) << "a client without premises";
}

TEST(AddressBook, ListsEachNumberOnceAndFindsByPersonOrCompany)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme Trading", "555 100");
    // The company's own number, 555 100, is listed in the book under this name.
    app.database().execute("update CRM_CONTRACTORS set CONTRACTOR_REPRESENTATIVE = 'Rep' where CONTRACTOR_ID = :ID",
                           {{"ID", client}});
    // One person with two numbers makes two rows in the book.
    insertRow(app.database(), "VIEW_CRM_CONTRACTOR_EMPLOYEES",
              {{"CONTRACTOR_ID", client},
               {"EMPLOYEE_NAME", "Jane Roe"},
               {"EMPLOYEE_PHONE", "555 101"},
               {"EMPLOYEE_MOBILE", "0888 101"}},
              "EMPLOYEE_ID");
    const qint64 premise =
        insertRow(app.database(), "VIEW_CRM_CONTRACTOR_OFFICES",
                  {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Depot"}, {"ADDRESS_PHONE", "555 102"}}, "OFFICE_ID")
            .toInt64();
    Q_UNUSED(premise);

    // Registered ahead of the call below that opens the book; the handler runs while the dialog is
    // open.
    app.ui.expectDialog<TCRMContractorsAddressBookForm>([&](TCRMContractorsAddressBookForm& book) {
        GridDriver grid(book, "grContacts");
        // Sorts the rows as text, so the checks do not depend on the grid's order: 0888 101 comes
        // before 555 101.
        const auto sorted = [&grid](const QStringList& columns = {}) {
            QStringList rows = grid.rows(columns);
            rows.sort();
            return rows;
        };
        EXPECT_EQ(sorted(), QStringList({"Depot|555 102|Acme Trading", "Jane Roe|0888 101|Acme Trading",
                                         "Jane Roe|555 101|Acme Trading", "Rep|555 100|Acme Trading"}));
        // Ctrl+A selects the earlier text, so that typing replaces it instead of adding to it, and
        // Return applies the filter.
        const auto search = [&](const QString& text) {
            app.ui.find(book, "edFilter").setFocus();
            app.ui.press(book, "Ctrl+A");
            app.ui.typeKeys(book, text);
            app.ui.press(book, "Return");
        };
        // Lower case finds "Jane Roe" all the same, with both of her numbers.
        search("roe");
        EXPECT_EQ(sorted({"CONTACT_PHONE"}), QStringList({"0888 101", "555 101"}));
        search("TRADING");
        EXPECT_EQ(grid.rows().size(), 4) << "by the company's name";
        app.ui.screenshot(book, "address_book");
        // The row chosen here decides what the call below returns: the premise's number, 555 102.
        grid.select("CONTACT_NAME", "Depot");
        app.ui.trigger(book, "acSelect");
    });
    EXPECT_EQ(AuditApp->Get<ICRMContractorDetails>().SelectPhoneFromAddressBook(), "555 102");
    // Cancel gives an empty text, not the number chosen the time before.
    app.ui.expectDialog<TCRMContractorsAddressBookForm>(
        [&](TCRMContractorsAddressBookForm& book) { app.ui.trigger(book, "acCancel"); });
    EXPECT_EQ(AuditApp->Get<ICRMContractorDetails>().SelectPhoneFromAddressBook(), "");
}

} // namespace
} // namespace quenley::test
