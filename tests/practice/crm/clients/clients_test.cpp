#include "core/modules/contractor_actions.h"
#include "core/modules/contractors.h"
#include "platform/data/connection.h"
#include "platform/widgets/guard.h"
#include "practice/crm/clients/client_dm.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/client_lists.h"
#include "practice/crm/clients/clients_form.h"
#include "services/reports/choose_report_form.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "support/services/quiet_messaging.h"

#include <QTest>

namespace quenley::test {
namespace {

/// Banks (1) with Retail (2) below it and Leasing (3) below that; Insurers (4) at the top. Alpha and Beta are banks,
/// Gamma has no group, Delta is in Retail. Tags: Alpha Key, Beta Watch, Delta both.
void SampleRegister(TestDatabase& db)
{
    db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME) values (1, 'Banks')");
    db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME, PARENT_ID) values (2, 'Retail', 1)");
    db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME, PARENT_ID) values (3, 'Leasing', 2)");
    db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME) values (4, 'Insurers')");
    db.execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (1, 'Key')");
    db.execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (2, 'Watch')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, GROUP_ID) values (11, 'Alpha', 1)");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, GROUP_ID) values (12, 'Beta', 1)");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (13, 'Gamma')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, GROUP_ID) values (14, 'Delta', 2)");
    for (const auto& [client, tag] : {std::pair{11, 1}, {12, 2}, {14, 1}, {14, 2}})
        db.execute("insert into CRM_CONTRACTOR_TAGS (CONTRACTOR_ID, TAG_ID) values (:C, :T)",
                   {{"C", client}, {"T", tag}});
}

QStringList Shown(TCRMContractorsFormList& list)
{
    UiDriver::settle();
    QStringList names = GridDriver(list.dgMainGrid).rows({"CONTRACTOR_NAME"});
    names.sort();
    return names;
}

void SelectGroup(TCRMContractorsFormList& list, const QString& name)
{
    GridDriver(list.grGroups).select("GROUP_NAME", name);
    ASSERT_TRUE(UiDriver::waitUntil([&] { return list.ibdsMain.params()["GROUP_ID"] == list.fbqGroups["GROUP_ID"]; }));
}

/// On the server a user of the client register finds clients by group and by tag, with the tag excluded, moves one
/// to another group by dragging, and prints the list.
TEST(ClientList, FiltersByGroupAndTagMovesClientsByDraggingAndPrints)
{
    TestApp app(TestServices::Server);
    SampleRegister(app.database());
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Nomenclatures", aclRead}});
    app.restart("ANNA");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    EXPECT_EQ(Shown(list), QStringList{"Gamma"}) << "the row for no group comes first";
    SelectGroup(list, "Banks");
    EXPECT_EQ(Shown(list), QStringList({"Alpha", "Beta"}));
    GridDriver(list.dgMainGrid).select("CONTRACTOR_NAME", "Beta");
    app.database().execute("update CRM_CONTRACTORS set CONTRACTOR_CODE = 'B' where CONTRACTOR_ID = 12");
    app.ui.trigger(list, "acRefresh");
    EXPECT_EQ(list.fbqGroups["GROUP_NAME"], "Banks") << "a refresh stays on the group";
    EXPECT_EQ(list.ibdsMain["CONTRACTOR_CODE"], "B") << "and on the client, read anew";

    app.ui.trigger(list, "acGroups");
    EXPECT_EQ(Shown(list), QStringList({"Alpha", "Beta", "Delta", "Gamma"})) << "without groups every client";

    GridDriver tags(list.grTags);
    tags.clickIndicator(tags.rowOf("TAG_NAME", "Key"));
    EXPECT_EQ(Shown(list), QStringList({"Alpha", "Delta"}));
    tags.clickIndicator(tags.rowOf("TAG_NAME", "Watch"));
    EXPECT_EQ(Shown(list), QStringList({"Alpha", "Beta", "Delta"})) << "any of the ticked tags";
    app.ui.trigger(list, "acExcludeTag");
    EXPECT_EQ(Shown(list), QStringList{"Gamma"}) << "none of them";
    app.ui.screenshot(list, "client_list_excluded_tags");
    app.ui.trigger(list, "acExcludeTag");
    tags.clickIndicator(tags.rowOf("TAG_NAME", "Key"));
    tags.clickIndicator(tags.rowOf("TAG_NAME", "Watch"));
    EXPECT_EQ(Shown(list).size(), 4) << "no tag ticked, no tag filter";

    app.ui.trigger(list, "acGroups");
    SelectGroup(list, "<no group>");
    GridDriver clients(list.dgMainGrid);
    GridDriver groups(list.grGroups);
    app.ui.expectMessage("Move selected records to new group?", "Yes");
    clients.dragRow(clients.rowOf("CONTRACTOR_NAME", "Gamma"), groups, groups.rowOf("GROUP_NAME", "Insurers"));
    EXPECT_EQ(app.database().scalar("select GROUP_ID from CRM_CONTRACTORS where CONTRACTOR_ID = 13"), 4);
    EXPECT_TRUE(Shown(list).isEmpty());

    app.ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        EXPECT_EQ(GridDriver(chooser).rows({"REPORT_NAME"}), QStringList{"Clients"});
        app.ui.trigger(chooser, "acClose");
    });
    app.ui.trigger(list, "acPrintTemplate");
}

/// A group never goes below itself, its own parent or one of its own; "no group" never moves, and a group dropped on
/// it goes to the top.
TEST(ClientList, RefusesToMoveAGroupBelowItsOwnDescendant)
{
    TestApp app;
    SampleRegister(app.database());
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    const auto group = [&](const QString& name) { return list.fbqGroups.find("GROUP_NAME", name); };
    const struct
    {
        const char* moved;
        const char* target;
        bool allowed;
    } cases[] = {{"Banks", "Banks", false},     {"Banks", "Retail", false},     {"Banks", "Leasing", false},
                 {"Retail", "Banks", false},    {"<no group>", "Banks", false}, {"Banks", "<no group>", false},
                 {"Leasing", "Insurers", true}, {"Retail", "<no group>", true}, {"Insurers", "Leasing", true}};
    for (const auto& each : cases)
        EXPECT_EQ(list.CanMoveGroup(group(each.moved), group(each.target)), each.allowed)
            << each.moved << " below " << each.target;

    GridDriver groups(list.grGroups);
    app.ui.expectMessage("Move selected group?", "Yes");
    groups.dragRow(groups.rowOf("GROUP_NAME", "Retail"), groups, groups.rowOf("GROUP_NAME", "<no group>"));
    EXPECT_EQ(app.database().rows("select GROUP_NAME || ' ' || coalesce(PARENT_ID, 0) from CRM_CONTRACTOR_GROUPS "
                                  "order by GROUP_ID"),
              QStringList({"Banks 0", "Retail 0", "Leasing 2", "Insurers 0"}));
    // Dropped on its own descendant nothing is asked and nothing moves.
    groups.dragRow(groups.rowOf("GROUP_NAME", "Retail"), groups, groups.rowOf("GROUP_NAME", "Leasing"));
    EXPECT_EQ(app.database().scalar("select PARENT_ID from CRM_CONTRACTOR_GROUPS where GROUP_ID = 3"), 2);
}

/// The database deletes the groups below a deleted group with it; the tree shows them gone at once, so that it never
/// offers a group that is no longer stored.
TEST(ClientList, ADeletedGroupTakesTheGroupsBelowItAlongInTheTreeAsInTheDatabase)
{
    TestApp app;
    SampleRegister(app.database());
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    GridDriver groups(list.grGroups);
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(*groups, "acGridDelete");
    EXPECT_EQ(groups.rows({"GROUP_NAME"}), QStringList({"<no group>", "Insurers"}));
    EXPECT_EQ(app.database().rows("select GROUP_NAME from CRM_CONTRACTOR_GROUPS"), QStringList{"Insurers"});
}

/// Deleting asks first, and either removes all the selected clients or, when one of them has an engagement, none.
TEST(ClientList, DeletesAllSelectedClientsOrNoneOfThem)
{
    TestApp app;
    SampleRegister(app.database());
    app.database().execute("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE) values (12, 4)");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    GridDriver clients(list.dgMainGrid);
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Alpha"));
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Beta"), {}, Qt::ControlModifier);

    app.ui.expectMessage("Delete selected client(s)?", "No");
    app.ui.trigger(list, "acDelete");
    app.ui.expectMessage("Delete selected client(s)?", "Yes");
    app.ui.expectError("ContractorIsUsedInAudit");
    app.ui.trigger(list, "acDelete");
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_CONTRACTORS"), 4);

    clients.click(clients.rowOf("CONTRACTOR_NAME", "Alpha"));
    app.ui.expectMessage("Delete selected client(s)?", "Yes");
    app.ui.trigger(list, "acDelete");
    EXPECT_EQ(app.database().rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
              QStringList({"Beta", "Delta", "Gamma"}));
    EXPECT_EQ(Shown(list), QStringList{"Beta"});
}

/// The button of the focused phone cell calls the client's number, which shows whole beside it, as do the client's
/// e-mail address and website. The list keeps its toggles, the hidden Fetch all among them, with the user's settings.
TEST(ClientList, ThePhoneCellCallsTheClientAndTheTogglesAreKept)
{
    TestApp app;
    SampleRegister(app.database());
    app.database().execute("update CRM_CONTRACTORS set CONTRACTOR_TEL = '01422 555 0134', CONTRACTOR_EMAIL = "
                           "'finance@brightwater.example', CONTRACTOR_WEB = 'https://www.brightwater.example' "
                           "where CONTRACTOR_ID = 13");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver clients(list.dgMainGrid);
    const int gamma = clients.rowOf("CONTRACTOR_NAME", "Gamma");
    clients.click(gamma, "CONTRACTOR_TEL");
    for (const char* column : {"CONTRACTOR_TEL", "CONTRACTOR_EMAIL", "CONTRACTOR_WEB"})
        EXPECT_TRUE(clients.showsWhole(gamma, column)) << column;
    app.ui.expectMessage("Call number 01422 555 0134?", "Yes");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);

    EXPECT_FALSE(app.ui.action(list, "acFetchAll").isVisible());
    app.ui.action(list, "acFetchAll").setChecked(true);
    app.ui.trigger(list, "acTags");
    app.ui.trigger(list, "acClose");
    auto& again = app.open<TCRMContractorsFormList>("acNomCustomers");
    EXPECT_TRUE(again.acFetchAll.isChecked());
    EXPECT_FALSE(again.acTags.isChecked());
    EXPECT_TRUE(again.acGroups.isChecked());
}

/// A client that a colleague deleted while the list showed it is not opened as a record of nobody's: the editor took
/// the empty record for a new client's, and its Save added one with what the user typed. The user is told, and
/// nothing is stored; a client that is there opens as before.
TEST(ClientRecord, AClientThatIsGoneIsNotOpenedForEditingAsANewOne)
{
    TestApp app(TestServices::Server);
    SampleRegister(app.database());
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Nomenclatures", aclRead}});
    app.restart("ANNA");
    app.database().execute("delete from CRM_CONTRACTORS where CONTRACTOR_ID = 13");
    for (const auto& [client, error] :
         {std::pair{11, "no error"},
          {13, "The record has been deleted by another user, or is no longer available to you."}}) {
        SCOPED_TRACE(client);
        TCRMContractorsDMContractor record(client, "", -1);
        EXPECT_EQ(errorOf([&] { record.LoadData(); }), error);
        EXPECT_EQ(record.fbdsContractor.rowCount(), client == 11 ? 1 : 0);
    }

    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    GridDriver(list.dgMainGrid).select("CONTRACTOR_NAME", "Beta");
    app.database().execute("delete from CRM_CONTRACTORS where CONTRACTOR_ID = 12");
    app.ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    app.ui.trigger(list, "acEdit");
    EXPECT_EQ(app.database().rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
              QStringList({"Alpha", "Delta"}));
}

/// On the server, a login that may change clients still cannot delete one that an engagement, a timesheet or an order
/// names, and a timesheet record also keeps its employee.
TEST(ClientList, AClientOfAnEngagementOrATimesheetIsNotDeleted)
{
    TestApp app(TestServices::Server);
    SampleRegister(app.database());
    TestDatabase& db = app.database();
    db.execute("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE) values (11, 4)");
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Tom')");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME) values (1, 'Audit')");
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID) values (90, current_date, 60, 12, 1)");
    EXPECT_THROW(db.execute("delete from EMPLOYEE where EMPLOYEE_ID = 90"), Error);
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Nomenclatures", aclRead}});
    app.restart("ANNA");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    GridDriver clients(list.dgMainGrid);
    for (const auto& [name, error] :
         {std::pair{"Alpha", "ContractorIsUsedInAudit"}, {"Beta", "ContractorIsUsedInTimesheet"}}) {
        clients.click(clients.rowOf("CONTRACTOR_NAME", name));
        app.ui.expectMessage("Delete selected client(s)?", "Yes");
        app.ui.expectError(error);
        app.ui.trigger(list, "acDelete");
    }
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS"), 4);
    db.execute("insert into FDOCS_ORDERS (ORDER_DATE, EMPLOYEE_ID, CONTRACTOR_ID, ORDER_TITLE) "
               "values (current_date, 90, 13, 'Year-end audit')");
    app.ui.expectError("RecordInUse");
    guard([] { AuditApp->CRMContractors().DeleteContractors({13}); });
    EXPECT_EQ(db.rows("select ORDER_TITLE || '|' || CONTRACTOR_ID from FDOCS_ORDERS"),
              QStringList{"Year-end audit|13"});

    db.execute("delete from TIMESHEET_WORKRECORDS");
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Beta"));
    app.ui.expectMessage("Delete selected client(s)?", "Yes");
    app.ui.trigger(list, "acDelete");
    EXPECT_EQ(db.rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
              QStringList({"Alpha", "Delta", "Gamma"}));
}

/// A client keeps the folder of its attached files and its discussion once given: a login that may change clients
/// changes its other columns through the view, but the folder and the discussion stay, as no window changes them.
TEST(ClientList, AClientKeepsItsFolderAndDiscussionWhateverAnUpdateSends)
{
    TestApp app(TestServices::Server);
    SampleRegister(app.database());
    TestDatabase& db = app.database();
    const QStringList before = db.rows("select FOLDER_ID, THREAD_ID from CRM_CONTRACTORS where CONTRACTOR_ID = 11");
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    const std::string error = errorOf([&] {
        Connection connection(db.options("ANNA"));
        Transaction& write = connection.defaultTransaction();
        write.start();
        write.execute(SqlText::dynamic("update VIEW_CRM_CONTRACTORS set CONTRACTOR_NAME = 'Alpha Bank', "
                                       "FOLDER_ID = null, THREAD_ID = null where CONTRACTOR_ID = 11"));
        write.commit();
    });
    EXPECT_EQ(error, "no error");
    EXPECT_EQ(db.scalar("select CONTRACTOR_NAME from CRM_CONTRACTORS where CONTRACTOR_ID = 11"), "Alpha Bank");
    EXPECT_EQ(db.rows("select FOLDER_ID, THREAD_ID from CRM_CONTRACTORS where CONTRACTOR_ID = 11"), before);
    EXPECT_EQ(before.size(), 1);
    EXPECT_FALSE(before.value(0).contains("<null>"));
}

/// On the server, a subsidiary that a finding of its parent's engagement concerns, live or archived, stays with the
/// finding: its deletion is refused as that of an engagement's client, and one that no finding names goes.
TEST(ClientList, ASubsidiaryThatAFindingConcernsIsNotDeleted)
{
    TestApp app(TestServices::Server);
    SampleRegister(app.database());
    TestDatabase& db = app.database();
    for (const auto& [id, name] : {std::pair{15, "Alpha Leasing"}, {16, "Alpha Retail"}, {17, "Alpha Shops"}})
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, PARENT_ID) values (:I, :N, 11)",
                   {{"I", id}, {"N", name}});
    const qint64 engagement = addBareEngagement(db, addSampleMethodology(), {{"CONTRACTOR_ID", 11}});
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A",
                                  {{"A", engagement}});
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, SUBSIDARY_ID) "
               "values (:I, :A, 'F1', 15)",
               {{"I", paper}, {"A", engagement}});
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_OLD (ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
               "SUBSIDARY_ID) values (900, :I, :A, 'F0', 16)",
               {{"I", paper}, {"A", engagement}});
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");
    for (const qint64 subsidiary : {15, 16}) {
        app.ui.expectError("ContractorIsUsedInAudit");
        guard([&] { AuditApp->CRMContractors().DeleteContractors({13, subsidiary}); });
    }
    AuditApp->CRMContractors().DeleteContractors({17});
    EXPECT_EQ(db.rows("select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_ID >= 13 order by 1"),
              QStringList({"13", "14", "15", "16"}))
        << "nothing of a refused deletion goes";
    EXPECT_EQ(db.rows("select S.CONTRACTOR_NAME from AD_DOCUMENT_ASCERTAINMENTS F join CRM_CONTRACTORS S "
                      "on S.CONTRACTOR_ID = F.SUBSIDARY_ID"),
              QStringList{"Alpha Leasing"});
}

/// A right click offers the commands on one client, or with several selected those on several, in the order of their
/// captions.
TEST(ClientList, OffersTheRegisteredCommandsForOneOrSeveralClients)
{
    TestApp app;
    SampleRegister(app.database());
    app.database().execute("insert into CRM_ACTIVITY_TYPES (TYPE_CODE, TYPE_NAME) values ('M', 'Manufacturing')");
    QList<qint64> chosen;
    CRMContractorsActions().Add("Count them", [&](const QList<qint64>& ids) { chosen = ids; });
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    GridDriver clients(list.dgMainGrid);
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Alpha"));
    clients.click(clients.rowOf("CONTRACTOR_NAME", "Beta"), {}, Qt::ControlModifier);
    clients.rightClick(clients.rowOf("CONTRACTOR_NAME", "Beta"));
    app.ui.chooseFromMenu("Count them");
    EXPECT_EQ(chosen, QList<qint64>({11, 12}));
    CRMContractorsActions().Delete("Count them");

    clients.click(clients.rowOf("CONTRACTOR_NAME", "Beta"));
    app.ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
        EXPECT_EQ(editor.DM.fbdsContractor["CONTRACTOR_NAME"], "Beta");
        app.ui.type(editor, "CONTRACTOR_CODE", "B-1");
        app.ui.trigger(editor, "acSave");
    });
    clients.rightClick(clients.rowOf("CONTRACTOR_NAME", "Beta"));
    app.ui.chooseFromMenu("Edit");
    EXPECT_EQ(app.database().scalar("select CONTRACTOR_CODE from CRM_CONTRACTORS where CONTRACTOR_ID = 12"), "B-1");
    EXPECT_EQ(GridDriver(list.dgMainGrid).rows({"CONTRACTOR_CODE"}), QStringList({"", "B-1"}));

    // Below the rows, with a client in focus, the window's own commands; a new client goes into the group shown. Its
    // drop-downs of several columns, such as the activity types', title them.
    app.ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
        EXPECT_EQ(editor.DM.fbdsContractor["GROUP_ID"], 1);
        int lists = 0;
        EXPECT_EQ(UiDriver::untitledListColumns(editor, &lists), QStringList());
        EXPECT_GE(lists, 1);
        app.ui.trigger(editor, "acCancel");
    });
    clients.rightClickBelowRows();
    EXPECT_EQ(list.ibdsMain["CONTRACTOR_NAME"], "Beta") << "the focus stays";
    app.ui.chooseFromMenu("Add");
}

/// On the server a user who may only read clients browses them by group, but changes neither groups nor clients.
/// Queues one message with an attachment, as the compose window does while a recipient's row is current.
class TQueueingMessaging : public QuietMessaging
{
public:
    void SendEmailsToRows(const QString&, TMustacheObjectList&, const TEmailRecipients& recipients) override
    {
        recipients.AddToQueue({.Recipient = "beta@bank.test",
                               .Subject = "Confirmation",
                               .Body = "<p>Dear client</p>",
                               .Attachments = {{"letter.txt", "text/plain", [] { return QByteArray("Dear"); }}}});
    }
};

// A message sent from the list is linked to the client whose row is current, under the list's template class.
TEST(ClientList, QueuesAMessageForTheCurrentClient)
{
    TestApp app(TestServices::Server);
    // The program registers its own messaging as it starts; this one stands in for it from the next start.
    RegisterModule<IVelMessaging, TQueueingMessaging>();
    SampleRegister(app.database());
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Messaging", aclWrite}});
    app.restart("ANNA");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    GridDriver(list.dgMainGrid).select("CONTRACTOR_NAME", "Beta");
    app.ui.trigger(list, "acSendEmail");
    EXPECT_EQ(
        app.database().rows("select Q.EMAIL_TO, Q.TEMPLATE_CLASS, Q.EMAIL_IS_HTML, M.CONTRACTOR_ID, "
                            "(select count(*) from MESSAGE_EMAIL_ATTACHMENTS A where A.EMAIL_ID = Q.EMAIL_ID) "
                            "from MESSAGE_EMAIL_QUEUE Q join CRM_CONTRACTORS_MESSAGES M on M.EMAIL_ID = Q.EMAIL_ID"),
        QStringList{"beta@bank.test|CRM_CONTRACTORS|1|12|1"});
}

TEST(ClientList, AReaderBrowsesButMovesNothing)
{
    TestApp app(TestServices::Server);
    SampleRegister(app.database());
    app.addUser("ANNA", {{"Contractors", aclRead}, {"Nomenclatures", aclRead}});
    app.restart("ANNA");
    auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
    SelectGroup(list, "Banks");
    EXPECT_EQ(Shown(list), QStringList({"Alpha", "Beta"}));
    EXPECT_FALSE(list.grGroups.allows(GridOperation::Insert));
    EXPECT_FALSE(list.grGroups.allows(GridOperation::Update));
    GridDriver clients(list.dgMainGrid);
    GridDriver groups(list.grGroups);
    clients.dragRow(clients.rowOf("CONTRACTOR_NAME", "Alpha"), groups, groups.rowOf("GROUP_NAME", "Insurers"));
    EXPECT_EQ(app.database().scalar("select GROUP_ID from CRM_CONTRACTORS where CONTRACTOR_ID = 11"), 1);
}

TEST(ClientModule, MovesClientsToAGroupOrOutOfEveryGroup)
{
    TestApp app;
    SampleRegister(app.database());
    ICRMContractors& clients = AuditApp->CRMContractors();
    clients.MoveContractorsToGroup(4, {11, 13});
    EXPECT_EQ(app.database().rows("select CONTRACTOR_NAME || ' ' || coalesce(GROUP_ID, 0) from CRM_CONTRACTORS "
                                  "order by CONTRACTOR_ID"),
              QStringList({"Alpha 4", "Beta 1", "Gamma 4", "Delta 2"}));
    clients.MoveContractorsToGroup({}, {11, 14});
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_CONTRACTORS where GROUP_ID is null"), 2);
    clients.DeleteContractors({});
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_CONTRACTORS"), 4);

    GridColumn status{"CONTRACTOR_STATUS"};
    clients.SetContractorStateImageComboBoxProps(status);
    ASSERT_EQ(status.spec().choices.size(), 9u);
    EXPECT_EQ(status.spec().choices.front().text, "Lead");
    EXPECT_EQ(status.spec().choices.back().text, "Competitors");
    EXPECT_EQ(status.spec().choices.back().value, 8);
}

TEST(ClientPickList, ListsAllClientsPartnersSuppliersOrOne)
{
    TestApp app;
    SampleRegister(app.database());
    app.database().execute("update CRM_CONTRACTORS set CONTRACTOR_IS_PARTNER = 1 where CONTRACTOR_ID in (11, 12)");
    app.database().execute("update CRM_CONTRACTORS set CONTRACTOR_IS_SUPPLIER = 1 where CONTRACTOR_ID in (12, 13)");
    const struct
    {
        Value client;
        bool partners;
        bool suppliers;
        QStringList names;
    } cases[] = {{{}, false, false, {"Alpha", "Beta", "Delta", "Gamma"}},
                 {{}, true, false, {"Alpha", "Beta"}},
                 {{}, false, true, {"Beta", "Gamma"}},
                 {{}, true, true, {"Beta"}},
                 {14, false, false, {"Delta"}},
                 {14, true, false, {}}};
    for (const auto& each : cases) {
        TCRMContractorsDMContractorList list(each.client);
        list.LimitPartners = each.partners;
        list.LimitSuppliers = each.suppliers;
        list.OpenDatasets();
        QStringList names;
        for (const Row& row : list.fbdsContractors.rows())
            names << row["CONTRACTOR_NAME"].toString();
        names.sort();
        EXPECT_EQ(names, each.names) << each.client.toString().toStdString() << each.partners << each.suppliers;
        list.CloseDatasets();
    }
}

} // namespace
} // namespace quenley::test
