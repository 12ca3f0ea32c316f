/*
 * Tests the data that an open engagement shares with its captions, XML pages, archive, reports and
 * scripts. A fixture inserts a firm, a client, a subsidiary and an engagement; the tests then open
 * the engagement through AuditApp and work on the data module behind its common data sets. Those
 * data sets keep what they have read, so a row changed after opening shows only once a load method
 * or a database event has read it again. The embedded tests pass event names to HandleEvent by
 * hand, while the server tests change rows on other connections and wait for the events to arrive.
 */
#include "core/modules/audit_app.h"
#include "core/modules/caption_objects.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/audit_data_methods.h"
#include "services/reports/report_data.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"
#include "util/listeners/gui_updater.h"
#include "util/templates/mustache_objects.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// As the first base of the fixture it is constructed before testing::Test and before any member,
// so the engagement model and its common data are registered by the time TestServices is built.
struct Registered
{
    // Google Test builds a new fixture for each test, so running several tests in one process
    // repeats both registrations.
    explicit Registered()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
    }
};

/// An engagement of a firm for a client with one subsidiary.
class CommonData : private Registered, public testing::Test
{
protected:
    // The place is a parameter so that a derived fixture can run the same set-up on the server.
    explicit CommonData(TestServices::Place place = TestServices::Embedded) : services(place) {}

    // Takes the columns a test cares about and adds the firm, the client and the code HL-24. It
    // has to run before common(), which opens whatever auditID holds.
    void addEngagement(Record columns = {})
    {
        organisationID =
            insertRow(db, "ORGANISATIONS", {{"ORGANISATION_NAME", "Morvell Audit"}}, "ORGANISATION_ID").toInt64();
        clientID = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Hollin Ltd"}}, "CONTRACTOR_ID").toInt64();
        // PARENT_ID is what makes this contractor a subsidiary, so the client must be inserted
        // first to supply its key.
        subsidiaryID = insertRow(db, "CRM_CONTRACTORS",
                                 {{"CONTRACTOR_NAME", "Hollin Shipping"}, {"PARENT_ID", clientID}}, "CONTRACTOR_ID")
                           .toInt64();
        columns.merge({{"ORGANISATION_ID", organisationID}, {"CONTRACTOR_ID", clientID}, {"AUDIT_SHIF", "HL-24"}});
        auditID = addBareEngagement(db, methodID, columns);
    }

    // Opening an engagement that is already open gives the same one again, so later calls to
    // OpenAudit in a test reach the very data sets this reference leads to. The cast to a
    // reference throws if the part is of another class, so a wrong registration fails the test
    // here.
    TAuditDataCommonDM& common()
    {
        IAuditDataMethod& open = AuditApp->Audits().OpenAudit(auditID);
        return dynamic_cast<TAuditDataCommonDatasets&>(open.Part<IAuditDataCommonDatasets>()).DM();
    }

    /// Counts the openings of a data set from now on.
    static std::shared_ptr<int> openings(DataSet& dataSet)
    {
        // The counter is shared because the handler stays on the data set after this function
        // returns; test and handler both keep it alive.
        auto count = std::make_shared<int>(0);
        dataSet.afterOpen.add([count] { ++*count; });
        return count;
    }

    // Members are initialised in the order of declaration: db refers to the database that services
    // holds, so services has to stay above it.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    // All stay -1 until addEngagement runs; a test that needs no engagement simply leaves it out.
    qint64 organisationID = -1, clientID = -1, subsidiaryID = -1, auditID = -1;
};

TEST_F(CommonData, CaptionsFillFromTheEngagementUnderEitherNameOfAnObject)
{
    addEngagement({{"AUDIT_TYPE", atFollowUp}});
    TAuditDataCommonDM& dm = common();
    // The prefixes qry and cds lead to the same data set, so the client's name comes out twice,
    // and the stored type atFollowUp is shown as its text.
    EXPECT_EQ(dm.GetCaption("{{qryContractor.CONTRACTOR_NAME}} {{cdsAudit.AUDIT_SHIF}} ({{qryAudit.AuditType}}), "
                            "{{cdsContractor.CONTRACTOR_NAME}} for {{qryOrganisation.ORGANISATION_NAME}}"),
              "Hollin Ltd HL-24 (Follow-up), Hollin Ltd for Morvell Audit");
    // A placeholder whose object or field is unknown stays in the caption as written, instead of
    // turning into empty text or raising an error.
    EXPECT_EQ(dm.GetCaption("{{qryContractorSubsidiaries.CONTRACTOR_NAME}} {{qryNothing.X}} {{qryAudit.NOTHING}}"),
              "Hollin Shipping {{qryNothing.X}} {{qryAudit.NOTHING}}");
    EXPECT_EQ(dm.qryTeam.rowCount(), 1);
    EXPECT_EQ(dm.qryCurrentUser.rowCount(), 1);
    // Lookup by name returns the module's own data set, not a copy, and null for a name it does
    // not have.
    EXPECT_EQ(dm.GetDataset("qryTeamLeader"), &dm.qryTeamLeader);
    EXPECT_EQ(dm.GetDataset("QRYTEAMLEADER"), nullptr) << "names are matched exactly";
    EXPECT_EQ(dm.EventsID(), -1) << "an embedded database has no events";
}

// Whether the engagement is a project reaches the templates as yes or no, as the engagement reads it, not as a number.
TEST_F(CommonData, AProjectIsMarkedYesOrNoForTheTemplates)
{
    addEngagement({{"ENGAGEMENT_TYPE", 1}});
    TAuditDataCommonDM& dm = common();
    // The column holds the number 1, but the data set offers a field of type Boolean, and that is
    // what makes the caption read "Yes".
    EXPECT_EQ(dm.GetCaption("{{qryAudit.AUDIT_IS_PROJECT}}"), "Yes");
    EXPECT_EQ(dm.qryAudit["AUDIT_IS_PROJECT"].type(), FieldType::Boolean);
}

TEST_F(CommonData, AReopenAskedForDuringAnotherRunsWhenThatOneReturns)
{
    addEngagement();
    TAuditDataCommonDM& dm = common();
    // Counting starts here because opening the engagement has already read both data sets; only
    // the openings caused below are counted.
    const auto leader = openings(dm.qryTeamLeader);
    const auto team = openings(dm.qryTeam);
    bool nested = false;
    // The handler asks for the leader while the team is still being opened. std::exchange returns
    // the old flag, false the first time and true afterwards, so later openings of the team do not
    // ask again.
    dm.qryTeam.afterOpen.add([&] {
        if (!std::exchange(nested, true)) {
            dm.LoadTeamLeader();
            EXPECT_EQ(*leader, 0) << "not while the team is being read";
        }
    });
    // The team opens once, its handler requests the leader, the request is held back while the
    // count is still 0, and it is carried out before LoadTeam returns. Both counts therefore end
    // at 1.
    dm.LoadTeam();
    EXPECT_EQ(*team, 1);
    EXPECT_EQ(*leader, 1);
    EXPECT_TRUE(dm.qryTeamLeader.isOpen());

    // Events are fed in by hand, since the embedded database sends none. A name in lower case
    // still matches and takes the team from 1 opening to 2.
    dm.HandleEvent("team_changed_" + QString::number(auditID));
    EXPECT_EQ(*team, 2) << "letter case does not matter";
    // The number at the end of the name has to match too: with auditID + 1 the count stays at 2.
    dm.HandleEvent("TEAM_CHANGED_" + QString::number(auditID + 1));
    dm.HandleEvent("CONTRACTOR_CHANGED_" + QString::number(subsidiaryID));
    EXPECT_EQ(*team, 2) << "another engagement's, and a client's that is not ours, are ignored";
}

TEST_F(CommonData, WithoutAnEngagementTheFieldsAreOfferedAndNothingIsRead)
{
    ASSERT_TRUE(HasModule<IAuditCaptionObjects>());
    // No engagement has been added or opened here; the objects come from the application-wide
    // service and describe only which fields a template may use.
    const std::shared_ptr<TMustacheObjectList> objects = AuditApp->Get<IAuditCaptionObjects>().EmptyObjects();
    TMustacheObject* audit = objects->GetItemByName("qryAudit");
    ASSERT_NE(audit, nullptr);
    EXPECT_EQ(audit->Caption(), "Audit");
    const auto properties = audit->Properties();
    // The field list carries both the column name, which goes into a template, and the caption
    // shown to the user.
    EXPECT_TRUE(
        std::ranges::any_of(properties, [](const auto& p) { return p.Name == "AUDIT_NAME" && p.Caption == "Name"; }));
    EXPECT_NE(objects->GetItemByName("cdsContractor"), nullptr);
    // The fields are known although the data set behind the object was never opened, so offering
    // them costs no query.
    EXPECT_FALSE(dynamic_cast<TMustacheDataSetItem&>(*audit).GetDataSet().isOpen());
}

TEST_F(CommonData, TheCommonPageCarriesTheEngagementFirmClientAndTeam)
{
    // A null type, one date out of several and a note with angle brackets are chosen to show how
    // missing values and markup characters get through the XML.
    addEngagement({{"AUDIT_TYPE", Value()}, {"AUDIT_START_DATE", QDate(2026, 1, 15)}, {"AUDIT_NOTE", "Year <end>"}});
    db.execute("update ORGANISATIONS set ORGANISATION_LOGO = 'LOGO' where ORGANISATION_ID = :ID",
               {{"ID", organisationID}});
    // The subsidiary is deleted before the engagement is opened, so its data set is empty from the
    // first read.
    db.execute("delete from CRM_CONTRACTORS where CONTRACTOR_ID = :ID", {{"ID", subsidiaryID}});
    TAuditDataCommonDM& dm = common();
    QTemporaryDir folder;
    dm.SaveToXML(folder.filePath("common.xml"));
    const xml::Document document = xml::Document::fromFile(folder.filePath("common.xml"));
    const xml::Element root = document.root();
    EXPECT_EQ(root.name(), "Common");
    EXPECT_EQ(root.child("Audit").attribute("Shif"), "HL-24");
    // A null type is written as 0 and a null date as a fixed early date, so a reader of the page
    // finds a value in both attributes.
    EXPECT_EQ(root.child("Audit").attribute("AuditType"), "0") << "an engagement without a type";
    EXPECT_EQ(root.child("Audit").attribute("StartDate"), "2026/01/15");
    EXPECT_EQ(root.child("Audit").attribute("PeriodFrom"), "1899/12/30") << "a date that is not there";
    EXPECT_EQ(root.child("Audit").child("Note").firstText(), "Year <end>");
    // The logo is binary, so in the single-page form it travels inside the attribute as Base64.
    EXPECT_EQ(root.child("Organisation").attribute("LogoData"), QByteArray("LOGO").toBase64());
    EXPECT_EQ(root.child("Organisation").attribute("Logo"), "logo.bmp");
    EXPECT_EQ(root.child("Contractor").attribute("Name"), "Hollin Ltd");
    const xml::Element none = root.child("ContractorSubsidaries");
    // The second argument is what comes back for a missing attribute. Getting "" and not "absent"
    // proves that the attribute was written.
    EXPECT_EQ(none.attribute("Name", "absent"), "") << "no subsidiary: the attributes are there, empty";
    EXPECT_EQ(none.child("Address").firstText(), "");
    const QList<xml::Element> team = root.child("Team").children("Employee");
    ASSERT_EQ(team.size(), 1);
    EXPECT_EQ(team[0].attribute("IsTeamLeader"), "true");
    EXPECT_EQ(team[0].attribute("IsManager"), "false");

    // The archive form differs from SaveToXML: the page goes into the items folder under the
    // destination, and the logo becomes a file of its own there with its raw bytes.
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.filePath("file"));
    settings.SetCreateHTMLFiles(false);
    dm.SaveToAuditArchive(settings);
    EXPECT_TRUE(QFile::exists(folder.filePath("file/items/common.xml")));
    QFile logo(folder.filePath("file/items/logo.bmp"));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly));
    EXPECT_EQ(logo.readAll(), "LOGO");
    EXPECT_FALSE(xml::Document::fromFile(folder.filePath("file/items/common.xml"))
                     .root()
                     .child("Organisation")
                     .hasAttribute("LogoData"))
        << "the engagement file keeps the logo beside the page";
    // SaveJSON comes after the pages are saved, because the list it writes names the files that
    // were added to these settings, here common.xml.
    settings.SaveJSON();
    QFile files(folder.filePath("file/js/files_json.js"));
    ASSERT_TRUE(files.open(QIODevice::ReadOnly));
    EXPECT_TRUE(files.readAll().contains(
        "[\"\", \"Common audit information\", \"System\", \"\",[{ type: \"xml\", file: \"common.xml\" }, ]]"));
}

TEST_F(CommonData, TheAuditeeStructureAndProcessesFollowTheEngagement)
{
    const auto add = [&](const char* table, Record row, const char* key) { return insertRow(db, table, row, key); };
    const Value structure = add("NOM_AUDITEE_STRUCTURES",
                                {{"STRUCTURE_CODE", "S1"}, {"STRUCTURE_NAME", "Head office units"}}, "STRUCTURE_ID");
    const Value other =
        add("NOM_AUDITEE_STRUCTURES", {{"STRUCTURE_CODE", "S2"}, {"STRUCTURE_NAME", "Branches"}}, "STRUCTURE_ID");
    // U2 is inserted before U1, so that rows in order of insertion and rows in order of code would
    // give different results.
    for (const auto& [code, name] : {std::pair{"U2", "Treasury"}, std::pair{"U1", "Payroll"}})
        add("NOM_AUDITEES", {{"AUDITEE_CODE", code}, {"AUDITEE_NAME", name}, {"STRUCTURE_ID", structure}},
            "AUDITEE_ID");
    // A unit of the second structure; it must not be counted while the engagement points to the
    // first one.
    add("NOM_AUDITEES", {{"AUDITEE_CODE", "B1"}, {"AUDITEE_NAME", "North"}, {"STRUCTURE_ID", other}}, "AUDITEE_ID");
    const Value processes =
        add("NOM_AUDITEE_PROCESSES", {{"PROCESSES_CODE", "P"}, {"PROCESSES_NAME", "Core processes"}}, "PROCESSES_ID");
    add("NOM_AUDITEE_PROCESS_ITEMS",
        {{"PROCESS_CODE", "P1"}, {"PROCESS_NAME", "Purchasing"}, {"PROCESSES_ID", processes}}, "PROCESS_ID");
    // The universe is needed only because the audited entity refers to it by key.
    const Value universe = add("NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "UNI"}}, "UNIVERSE_ID");
    const Value entity =
        add("NOM_AUDITED_ENTITIES", {{"ENTITY_CODE", "E7"}, {"ENTITY_NAME", "Shipping"}, {"UNIVERSE_ID", universe}},
            "ENTITY_ID");
    addEngagement({{"AUDITEE_STRUCTURE_ID", structure},
                   {"AUDITEE_PROCESSES_ID", processes},
                   {"AUDITED_ENTITY_ID", entity},
                   {"AUDIT_TYPE", atInitial}});

    TAuditDataCommonDM& dm = common();
    // A caption takes its value from the first row: Payroll has the code U1 and comes before
    // Treasury with U2. The names of the structure, the processes and the entity are read through
    // the engagement's own data set.
    EXPECT_EQ(dm.GetCaption("{{qryContractorStructure.AUDITEE_NAME}}, {{qryContractorProcesses.PROCESS_NAME}}; "
                            "{{qryAudit.STRUCTURE_NAME}}, {{qryAudit.PROCESSES_NAME}}, {{qryAudit.ENTITY_CODE}}"),
              "Payroll, Purchasing; Head office units, Core processes, E7")
        << "the units in the order of their codes";
    EXPECT_EQ(dm.qryContractorStructure.rowCount(), 2) << "only the engagement's structure";
    EXPECT_EQ(dm.GetDataset("qryContractorStructure"), &dm.qryContractorStructure);
    QTemporaryDir folder;
    dm.SaveToXML(folder.filePath("common.xml"));
    // The page joins the entity's code and name with a space into one attribute.
    EXPECT_EQ(xml::Document::fromFile(folder.filePath("common.xml")).root().child("Audit").attribute("Entity"),
              "E7 Shipping");

    // After the update the open data sets still hold the old structure. The engagement's event
    // must re-read both the engagement row and the units that depend on its AUDITEE_STRUCTURE_ID,
    // which moves the first unit from Payroll to North.
    db.execute("update AUDIT_AUDITS set AUDITEE_STRUCTURE_ID = :S where AUDIT_ID = :A", {{"S", other}, {"A", auditID}});
    dm.HandleEvent("AUDIT_CHANGED_" + QString::number(auditID));
    EXPECT_EQ(dm.GetCaption("{{qryContractorStructure.AUDITEE_NAME}} {{qryAudit.STRUCTURE_NAME}}"), "North Branches")
        << "a change of the engagement reaches its structure";
    // Changing a process leaves the engagement row untouched, so no engagement event is used here;
    // LoadContractor re-reads the client's processes along with the client.
    db.execute("update NOM_AUDITEE_PROCESS_ITEMS set PROCESS_NAME = 'Buying'");
    dm.LoadContractor();
    EXPECT_EQ(dm.GetCaption("{{qryContractorProcesses.PROCESS_NAME}}"), "Buying");
}

TEST_F(CommonData, ReportsGetTheDataSetsUnderTheirTemplateNamesWithTheContractTerms)
{
    addEngagement();
    // No price list has the key 0 in this test, and the data set is expected to show the name
    // "default" for it.
    db.execute("insert into AUDIT_CONTRACT_PARAMS (AUDIT_ID, LIMIT_HOURS, PRICELIST_ID) values (:A, 120, 0)",
               {{"A", auditID}});
    db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME, EMPLOYEE_EMAIL) "
               "values (:C, 'Ada Hollin', 'ada@hollin.test')",
               {{"C", clientID}});
    TAuditDataCommonDM& dm = common();
    TReportDatasetList report;
    dm.AddDatasetsToReport(report);
    QStringList names;
    for (const auto& [name, item] : report)
        names << item.ID();
    // Sorted because the test is about which names are there, not about the order in which the
    // list yields them. Report templates refer to these names, so renaming one breaks the
    // templates that use it.
    names.sort();
    EXPECT_EQ(names, QStringList({"Audit", "Client", "ClientEmployees", "ClientProcesses", "ClientStructures",
                                  "ClientSubsidiaries", "ContractClientPremises", "ContractParameters",
                                  "ContractProducts", "ContractStages", "CurrentUser", "HeadOffice", "Manager",
                                  "Organisation", "Partner", "Team", "TeamLeader"}));
    EXPECT_EQ(dm.qryContractParameters["LIMIT_HOURS"].toInt(), 120);
    EXPECT_EQ(dm.qryContractParameters["PRICELIST_NAME"].toString(), "default");
    EXPECT_EQ(dm.GetCaption("{{qryContractorEmployees.EMPLOYEE_EMAIL}}"), "ada@hollin.test");
    EXPECT_EQ(dm.GetDataset("qryContractStages"), &dm.qryContractStages);
    EXPECT_EQ(dm.qryContractStages.rowCount(), 0);
    // The same part of the same engagement, this time as its outer class, which builds the report
    // template.
    auto& datasets =
        dynamic_cast<TAuditDataCommonDatasets&>(AuditApp->Audits().OpenAudit(auditID).Part<IAuditDataCommonDatasets>());
    const std::unique_ptr<TReportTemplate> templates = datasets.GetReportTemplate();
    EXPECT_EQ(templates->TemplateType(), "Audit.Common");
    // The template arrives with its data sets already added, as many as AddDatasetsToReport
    // supplied above.
    EXPECT_EQ(templates->DatasetList.size(), report.size());
    const std::unique_ptr<QMenu> menu = dm.GetParamsPopupMenu([](const QString&) {});
    EXPECT_NE(menu, nullptr);

    // Templates reach the same data through the engagement.
    auto* engagement = dynamic_cast<IScriptObject*>(&AuditApp->Audits().OpenAudit(auditID));
    ASSERT_NE(engagement, nullptr);
    // Script objects are found by parent and name. The address comparison shows that scripts see
    // the module's own qryAudit and not a second reading of it.
    const TScriptObjectPtr common = ScriptObjects().GetObject(engagement, "Audit.CommonDatasets");
    EXPECT_EQ(&dynamic_cast<IAuditDataCommonDatasets&>(*common).Audit(), &dm.qryAudit);
    const TScriptObjectPtr employees = ScriptObjects().GetObject(engagement, "Audit.Customer.Employees");
    auto* xml = dynamic_cast<IAuditDataXMLDataObject*>(employees.get());
    ASSERT_NE(xml, nullptr);
    const xml::Document contacts = xml::Document::fromText(xml->GetXMLData());
    EXPECT_EQ(contacts.root().evaluate("Row/@Email"), "ada@hollin.test");
    // The phone was never set, so the column is null; the attribute is still written, which spares
    // a workbook mapping from a missing column.
    EXPECT_EQ(contacts.root().evaluate("count(Row[@Phone = ''])"), "1") << "an empty field is an empty attribute";
    // Every field is an attribute of its Row, so a Row has no child elements.
    EXPECT_EQ(contacts.root().evaluate("count(Row/*)"), "0");
    // The same name asked of another parent gives null and no error, so a caller has to check the
    // result.
    EXPECT_EQ(ScriptObjects().GetObject(common.get(), "Audit.Customer.Employees"), nullptr)
        << "only an engagement has a client";
}

/// The client's contact persons as the workbooks map them: a declared document whose rows follow the names, an empty
/// root for a client without any, and each object asked for reads the rows afresh. The engagement's two options read
/// off until it has a row of them.
TEST_F(CommonData, TheContactPersonsAreADocumentOfTheirOwnAndTheOptionsAreOffWithoutARow)
{
    addEngagement();
    auto& datasets =
        dynamic_cast<TAuditDataCommonDatasets&>(AuditApp->Audits().OpenAudit(auditID).Part<IAuditDataCommonDatasets>());
    const auto text = [](const TScriptObjectPtr& object) {
        return dynamic_cast<IAuditDataXMLDataObject&>(*object).GetXMLData();
    };
    // Taken while the client has no contact persons; the document must still be complete enough to
    // parse, with a named root.
    const TScriptObjectPtr none = datasets.GetContractorEmployees();
    const QString empty = text(none);
    // Checked on the raw text, because a parsed document would no longer show whether the
    // declaration was there.
    EXPECT_TRUE(empty.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << empty.toStdString();
    EXPECT_EQ(xml::Document::fromText(empty).root().name(), "ContractorEmployees");
    EXPECT_EQ(xml::Document::fromText(empty).root().evaluate("count(*)"), "0");

    // Zora is inserted first, so the expected order of Ada before Zora can only come from sorting
    // by name.
    for (const char* name : {"Zora Hollin", "Ada Hollin"})
        db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) values (:C, :N)",
                   {{"C", clientID}, {"N", name}});
    // The engagement is already open and the rows were inserted behind its back, so the client's
    // data has to be loaded again before they can be seen.
    datasets.LoadContractor();
    const TScriptObjectPtr first = datasets.GetContractorEmployees(), second = datasets.GetContractorEmployees();
    EXPECT_NE(first.get(), second.get());
    const QString once = text(first);
    EXPECT_EQ(xml::Document::fromText(once).root().evaluate("concat(count(Row), ':', Row[1]/@Name, ',', Row[2]/@Name)"),
              "2:Ada Hollin,Zora Hollin");
    // Reading the first object to its end must not leave the second at the last row, and a
    // repeated read of the same object must give the full text again.
    EXPECT_EQ(text(second), once) << "the other reads from the first row again";
    EXPECT_EQ(text(first), once);

    IAuditDataMethod& open = AuditApp->Audits().OpenAudit(auditID);
    // No options row was inserted for this engagement; both getters must read that as off.
    EXPECT_FALSE(open.DisabledActivators());
    EXPECT_FALSE(dynamic_cast<TAuditDataMethod&>(open).DisabledStatementAutoCalculation());
    // The view yields a row of zeros for such an engagement, not an empty result or nulls.
    EXPECT_EQ(db.rows("select DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION from VIEW_USER_AUDIT_AUDITS_OPTS "
                      "where AUDIT_ID = :A",
                      {{"A", auditID}}),
              QStringList{"0|0"});
}

/// The same on the server, where each member has an ordinary login.
class CommonDataOnServer : public CommonData
{
protected:
    // The leader is a member of the team through the engagement's own column, the member through
    // AUDIT_TEAMS, and the newcomer not at all. The users have to be added first, because both
    // inserts need their keys.
    CommonDataOnServer() : CommonData(TestServices::Server)
    {
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        leader = services.addUser("LEADER", auditor);
        member = services.addUser("MEMBER", auditor);
        newcomer = services.addUser("NEWCOMER", auditor);
        addEngagement({{"AUDIT_TEAM_LEADER", leader}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :EMPLOYEE_ID)",
                   {{"AUDIT_ID", auditID}, {"EMPLOYEE_ID", member}});
    }

    // Opens a connection of its own for each call, so to the running program the change comes from
    // another user. :AUDIT_ID is filled in here and need not be passed.
    void runAs(const QString& login, const QString& sql, Params params = {})
    {
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params.set("AUDIT_ID", auditID));
    }

    // Employee keys as returned by addUser, used both in the SQL and in the comparisons.
    qint64 leader = -1, member = -1, newcomer = -1;
};

TEST_F(CommonDataOnServer, AnotherUsersChangesReachTheOpenEngagementsData)
{
    // Switches the program to the member's login. This must come before common(), so that the
    // engagement is opened, and its events are awaited, as that user.
    services.restart("MEMBER");
    TAuditDataCommonDM& dm = common();
    EXPECT_GE(dm.EventsID(), 0);
    EXPECT_EQ(dm.qryTeam.rowCount(), 2) << "the leader and the member";
    EXPECT_EQ(dm.qryCurrentUser["EMPLOYEE_ID"].toInt64(), member);
    EXPECT_EQ(dm.qryTeamLeader["EMPLOYEE_ID"].toInt64(), leader);

    // Events arrive some time after the change. qWaitFor keeps the event loop running until the
    // condition holds or ten seconds pass, so the count can go from 2 to 3 without any call to a
    // load method.
    runAs("LEADER", "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :E)", {{"E", newcomer}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm.qryTeam.rowCount() == 3; }, 10'000));

    // One update touches two data sets, the leader's and the engagement's; each is awaited
    // separately, since they need not be refreshed at the same moment.
    runAs("LEADER", "update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E, AUDIT_NAME = 'Renamed' where AUDIT_ID = :AUDIT_ID",
          {{"E", member}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm.qryTeamLeader["EMPLOYEE_ID"].toInt64() == member; }, 10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm.qryAudit["AUDIT_NAME"].toString() == "Renamed"; }, 10'000));

    db.execute("update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Hollin Sea' where CONTRACTOR_ID = :ID",
               {{"ID", subsidiaryID}});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dm.GetCaption("{{cdsContractorSubsidiaries.CONTRACTOR_NAME}}") == "Hollin Sea"; }, 10'000))
        << "a subsidiary's change reaches its parent's engagement";
    db.execute("update ORGANISATIONS set ORGANISATION_NAME = 'Morvell & Co' where ORGANISATION_ID = :ID",
               {{"ID", organisationID}});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dm.qryOrganisation["ORGANISATION_NAME"].toString() == "Morvell & Co"; }, 10'000));
}

// A colleague gives the open engagement another client: from then on the engagement and its common data follow that
// client's changes, and no longer the one it opened with.
TEST_F(CommonDataOnServer, AnEngagementGivenAnotherClientWhileOpenFollowsThatClient)
{
    services.restart("MEMBER");
    TAuditDataCommonDM& dm = common();
    auto& open = dynamic_cast<TAuditDataMethod&>(AuditApp->Audits().OpenAudit(auditID));
    const qint64 other =
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Brennock plc"}}, "CONTRACTOR_ID").toInt64();
    // The new client gets a subsidiary of its own, so that a module which swapped only the client
    // and kept the old subsidiaries would be noticed.
    insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Brennock Freight"}, {"PARENT_ID", other}}, "CONTRACTOR_ID");

    runAs("LEADER", "update AUDIT_AUDITS set CONTRACTOR_ID = :C where AUDIT_ID = :AUDIT_ID", {{"C", other}});
    // The engagement and the data module each keep their own copy of the client, so both are
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.ContractorID() == other; }, 10'000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dm.qryContractor["CONTRACTOR_NAME"].toString() == "Brennock plc"; }, 10'000))
        << dm.qryContractor["CONTRACTOR_NAME"].toString().toStdString();
    EXPECT_EQ(dm.GetCaption("{{cdsContractorSubsidiaries.CONTRACTOR_NAME}}"), "Brennock Freight");
    // The names to listen for contain the client's key. After the change the new key has to be
    // registered and the old one dropped, otherwise the module would miss the new client's changes
    // or react to the former one's.
    EXPECT_TRUE(dm.EventNames().contains("CONTRACTOR_CHANGED_" + QString::number(other)))
        << dm.EventNames().toStdString();
    EXPECT_FALSE(dm.EventNames().contains("CONTRACTOR_CHANGED_" + QString::number(clientID)))
        << dm.EventNames().toStdString();

    // The client's own change, from another program, reaches both.
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Brennock Holdings' where CONTRACTOR_ID = :C",
               {{"C", other}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.ContractorName() == "Brennock Holdings"; }, 10'000))
        << open.ContractorName().toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dm.qryContractor["CONTRACTOR_NAME"].toString() == "Brennock Holdings"; }, 10'000));

    // The former client's changes tell the engagement nothing any more: its windows are not refreshed for them.
    int refreshes = 0;
    // Stands in for a window and counts its refreshes. It holds a reference to the local counter,
    // so it must not outlive this test.
    struct Counter : IVelGUIUpdaterClient
    {
        explicit Counter(int& count) : count(count) {}
        void UpdateGUI(TVelGUIUpdater&) override { ++count; }
        int& count;
    } window(refreshes);
    // Added only after the earlier changes have been seen to arrive, so that the counter starts
    // from a settled state.
    open.GUIUpdater().AddClient(window);
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Hollin Group' where CONTRACTOR_ID = :ID",
               {{"ID", clientID}});
    // Something that should not happen cannot be waited for by condition, so the event loop runs
    // for a fixed second and the counter must still be 0.
    QTest::qWait(1000);
    EXPECT_EQ(refreshes, 0) << "the former client's change";
    // The counterpart to the silence above: a change to the present client brings exactly one
    // refresh, which shows that the counter was connected all along.
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_VATID = 'GB123' where CONTRACTOR_ID = :C", {{"C", other}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes == 1; }, 10'000)) << refreshes;
    // The updater refers to a local object, so it has to be removed before the test ends. The
    // checks above are EXPECT and not ASSERT, so a failed one still lets control reach this line.
    open.GUIUpdater().RemoveClient(window);
    EXPECT_EQ(open.ContractorName(), "Brennock Holdings");
}

TEST_F(CommonDataOnServer, AnOrdinaryLoginSeesOnlyTheDataOfItsOwnEngagements)
{
    services.restart("NEWCOMER");
    Connection connection(db.options("NEWCOMER"));
    // The fixture has filled in an engagement with a team, a firm and a client, so a count of 0
    // means that the views filter by login, not that there is nothing to show.
    for (const char* view : {"VIEW_USER_AUDIT_DETAILS", "VIEW_USER_AUDIT_TEAM", "VIEW_USER_AUDIT_ORGANISATION",
                             "VIEW_USER_AUDIT_CONTRACTORS", "VIEW_USER_AUDIT_CONTR_STRUCTURE", "VIEW_AUDIT_AUDITEES"})
        EXPECT_EQ(
            connection.defaultTransaction().scalar(SqlText::dynamic(QString("select count(*) from ") + view)).toInt(),
            0)
            << view;
    // Opening by a known key must fail as well; hiding the rows in lists alone would not be
    // enough.
    EXPECT_ANY_THROW(AuditApp->Audits().OpenAudit(auditID));
}

} // namespace
} // namespace quenley::test
