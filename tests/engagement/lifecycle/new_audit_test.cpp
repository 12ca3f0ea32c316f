/*
 * Drives the engagement dialog through the lifecycle calls New, Edit, CopyAudit and CompleteAudit
 * and then reads the database to see what was stored. A test first hands expectDialog a handler
 * and only then makes the call that opens the dialog, so the handler's body runs inside that later
 * call, and messages or files are likewise announced before the action that brings them up.
 * NewAudit works with separate users on a server and supplies the client, Anna, Boris and the row
 * counters; EditAudit works on the embedded database and goes through the application's engagement
 * methods. Tests about colleagues open a second connection inside the handler, after the dialog
 * has read its data and before it saves. Test data goes in before services.restart starts the
 * session of the user under test.
 */
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/products.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement_fixture.h"
#include "methodology/model/root/audit_method.h"
#include "platform/data/errors.h"
#include "platform/data/statement_hook.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"
#include "ui/templates/customisation/customisation_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

/// The products module as far as the engagement dialog asks it: the firm shows each department its own products.
class ProductsOfTheDepartment : public ICRMProducts
{
public:
    // The overrides from here to the price list copy do nothing or return empty values; the one
    // answer the tests vary is the department filter.
    void Show() override {}
    void ShowPricelists() override {}
    void EditUnits() override {}
    void EditCharacteristics() override {}
    bool EditPrices(qint64) override { return false; }
    QList<qint64> SelectProducts() override { return {}; }
    Value CopyProduct(qint64, const QString&) override { return {}; }
    Value CopyPricelistVersion(qint64, const QString&) override { return {}; }
    void MoveProductsToGroup(const Value&, const QList<qint64>&) override {}
    // Reads the static Filter, because the module is registered by its type alone and a test holds
    // no instance on which it could set the value.
    TProductsDepartmentFilter ProductsDepartmentFilter() override { return Filter; }
    /// The firm's setting, as the settings page leaves it.
    static inline TProductsDepartmentFilter Filter = pfSelected;
    // The argument is dropped: a test changes the setting by assigning Filter, and whoever does so
    // must put it back, as the static outlives the test.
    void SetProductsDepartmentFilter(TProductsDepartmentFilter) override {}
};

/// On the server: Anna creates and edits engagements, Boris is an employee who may read them.
class NewAudit : public EngagementFixture
{
protected:
    // The base class and the members with initialisers come first, so the client's row already
    // exists when this body registers the model and adds the users.
    NewAudit() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementModel();
        // Anna may write engagements but only read clients. Her id is kept because she is the
        // leader, or becomes one, in most of the scenarios below.
        anna = services.addUser("ANNA", {{"AuditEdit", aclWrite}, {"Audits", aclWrite}, {"Contractors", aclRead}});
        boris = services.addUser("BORIS", {{"Audits", aclRead}});
        // The default firm record. Its DEFAULT_ACCOUNTING_TYPE of 1 is the value that the first
        // test expects to find in a new engagement's AUDIT_ACCOUNTING_TYPE.
        insertRow(db, "ORGANISATIONS",
                  {{"ORGANISATION_NAME", "Our firm"}, {"DEFAULT_RECORD", 1}, {"DEFAULT_ACCOUNTING_TYPE", 1}},
                  "ORGANISATION_ID");
    }

    /// Rows that a new engagement brings along, as "engagements|firm snapshots|folders|threads".
    QString counts()
    {
        // RDB$DATABASE is Firebird's table of exactly one row, so the four subselects come back as
        // a single row, and rows() joins its columns with '|'. Comparing two such strings compares
        // all four tables at once: a creation that leaves only a stray folder behind still changes
        // the text.
        return db
            .rows("select (select count(*) from AUDIT_AUDITS), (select count(*) from ORGANISATIONS), "
                  "(select count(*) from AD_ATTACHMENT_FOLDERS), (select count(*) from DISCUSSION_THREADS) "
                  "from RDB$DATABASE")
            .value(0);
    }

    // Goes through AuditApp at each call, so the tests keep no reference across
    // services.restart().
    static IAuditDataMethods& audits() { return AuditApp->Audits(); }

    // Takes the highest id, that is the engagement created last. Where a test has several, call it
    // directly after the creation it is meant to find, since a later insert changes the answer.
    qint64 onlyAudit() { return db.scalar("select max(AUDIT_ID) from AUDIT_AUDITS").toInt64(); }

    /// "employee:root level" for the team, by name.
    QStringList rootLevels(qint64 audit)
    {
        // The access rows are joined on the engagement's root step, AUDIT_STEP_ID. The left join
        // keeps a member who has no access row there, so a missing level shows up in the result
        // instead of dropping the person from it.
        return db.rows("select E.EMPLOYEE_FIRSTNAME, A.ACTUAL_ACCESS_LEVEL from AUDIT_TEAMS T "
                       "join EMPLOYEE E on E.EMPLOYEE_ID = T.EMPLOYEE_ID "
                       "join AUDIT_AUDITS U on U.AUDIT_ID = T.AUDIT_ID "
                       "left join AS_ACL_STEPS A on A.AUDIT_ID = T.AUDIT_ID and A.EMPLOYEE_ID = T.EMPLOYEE_ID "
                       "and A.STEP_ID = U.AUDIT_STEP_ID where T.AUDIT_ID = :ID order by 1",
                       {{"ID", audit}});
    }

    /// A planned engagement of the client, named `name`, that Anna leads.
    qint64 plannedEngagement(const QString& name)
    {
        // Inserted straight into the table, past the dialog: it has no approach and no step tree,
        // and Anna is named as leader only in this row. Tests that need her in AUDIT_TEAMS add her
        // there themselves.
        return insertRow(db, "AUDIT_AUDITS",
                         {{"CONTRACTOR_ID", client},
                          {"AUDIT_NAME", name},
                          {"AUDIT_IS_PLANNED", 1},
                          {"AUDIT_TEAM_LEADER", anna}},
                         "AUDIT_ID")
            .toInt64();
    }

    // This initialiser runs before the constructor's body, which is possible because the base
    // fixture has set up the database by then.
    qint64 client = addClient("Northwind Ltd");
    // Both ids hold -1 until the constructor's body stores the real ones.
    qint64 anna = -1;
    qint64 boris = -1;
    TAuditLifecycle lifecycle;
    // A reference into the base fixture's services, which are built before this member and
    // destroyed after it.
    UiDriver& ui = services.ui;
};

// Walks the whole path of a new engagement: three refused saves, each naming the next missing
// field, then a save that must create the row, the copied step tree, the access levels and the
// contract terms.
TEST_F(NewAudit, AsksForNameApproachAndLeaderInTurnThenCopiesTheMethodologyAndGivesTheTeamItsLevels)
{
    services.restart("ANNA");
    // Taken before the dialog opens, so that the last check can tell that the creation added rows.
    const QString before = counts();
    // Only registered here; the handler runs while lifecycle.New has the dialog open. Capturing by
    // reference works because New is called in this same scope.
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New engagement");
        EXPECT_EQ(UiDriver::text(dialog, "CONTRACTOR_ID"), "Northwind Ltd");
        // A new engagement starts with the current year as its period, although nobody has typed
        // one yet.
        EXPECT_EQ(dialog.DM.fbdsAudit["AUDIT_PERIOD"].toInt(), QDate::currentDate().year());
        EXPECT_EQ(dialog.DM.fbdsAudit["AUDIT_ACCOUNTING_TYPE"].toInt(), 1) << "the firm's trial balance type";
        UiDriver::screenshot(dialog, "engagement-new");

        // The refusal has to be announced before the save that raises it. The dialog complains of
        // one thing at a time, in the order name, approach, leader, so each field is filled in
        // only after its own refusal has been seen.
        ui.expectError("Enter name of engagement");
        ui.trigger(dialog, "acSave");
        ui.type(dialog, "AUDIT_NAME", "Annual audit");
        // This demand holds for engagements that are not planned; a later test saves a planned one
        // without any approach.
        ui.expectError("Not planned audits must have method");
        ui.trigger(dialog, "acSave");
        ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
        ui.expectError("You must choose a team leader");
        ui.trigger(dialog, "acSave");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");

        ui.click(dialog, "Team");
        // The answer is prepared beforehand, because the question comes up while the action on the
        // next line is still running.
        ui.expectMessage("Add all employees to the team?", "Yes");
        ui.trigger(dialog, "acTeamMembersAddAll");
        UiDriver::screenshot(dialog, "engagement-new-team");
        // The fourth save finds all three demands met and closes the dialog, which lets New return
        // true.
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.New(client));

    const qint64 audit = onlyAudit();
    // One row in the order of the select: the typed name, then the client, the methodology's root
    // and Anna, whose ids were resolved from the texts typed into the dialog.
    EXPECT_EQ(db.rows("select AUDIT_NAME, CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_TEAM_LEADER from AUDIT_AUDITS "
                      "where AUDIT_ID = :ID",
                      {{"ID", audit}}),
              QStringList{QString("Annual audit|%1|%2|%3").arg(client).arg(methodID).arg(anna)});
    // The engagement must hold as many steps as the methodology has links to its root, so a copy
    // that stops halfway is noticed without listing the steps.
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :ID", {{"ID", audit}}),
              db.scalar("select count(*) from AUDIT_STEP_LINKS where ID_TO = :ROOT", {{"ROOT", methodID}}));
    // The leader controls everything; a plain member sees nothing until access is granted.
    EXPECT_THAT(rootLevels(audit), testing::IsSupersetOf({"ANNA|4", "BORIS|1"}));
    // Counts the exceptions rather than the matches: a single paper on which Boris had another
    // level than 1 would make the result differ from 0.
    EXPECT_EQ(db.scalar("select count(*) from AS_ACL_STEP_ITEMS where AUDIT_ID = :ID and EMPLOYEE_ID = :BORIS "
                        "and ACTUAL_ACCESS_LEVEL <> 1",
                        {{"ID", audit}, {"BORIS", boris}}),
              0);
    // The terms get their one row even though this test never opened the contract tab.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTRACT_PARAMS where AUDIT_ID = :ID", {{"ID", audit}}), 1);

    // Opened, the engagement has the methodology's tree; a restart makes it current again.
    audits().Load();
    // Opening makes this engagement the current one, which the check after the restart relies on.
    IAuditDataMethod& opened = audits().OpenAudit(audit);
    QStringList top;
    for (int i = 0; i < opened.RootStep().Count(); ++i)
        top << opened.RootStep().Child(i).Shif();
    // Compares codes and order together, so the copied tree must keep the methodology's sequence
    // at the top level.
    EXPECT_EQ(top, QStringList({"A", "B", "C"}));
    // Save before the restart and Load after it form one round trip: the current engagement is
    // stored, the session starts over, and the new session has to find it again.
    audits().Save();
    services.restart();
    audits().Load();
    EXPECT_EQ(audits().CurrentAuditID(), audit);
    // The counterpart of the cancelled dialog further down, where the same string must stay equal:
    // here it shows that counts() does react to a created engagement.
    EXPECT_NE(counts(), before);
}

// The data form a chain that the dialog has to follow: the year plan names a strategic plan, that
// one an assessment, and the assessment names both the universe of entities and the structure of
// units.
TEST_F(NewAudit, TheAdvancedTabFollowsTheYearPlanAndTheWorkflowsAreTickedInTheirGroups)
{
    // Shortens insertRow for the many parent rows below: it passes the table, the values and the
    // key column on and returns the new key, which the next row then refers to.
    const auto add = [&](const char* table, Record row, const char* key) { return insertRow(db, table, row, key); };
    // Without a CONTRACTOR_ID the structure is the firm's own, and the dialog has to list it after
    // the client's.
    const Value own =
        add("NOM_AUDITEE_STRUCTURES", {{"STRUCTURE_CODE", "ORG"}, {"STRUCTURE_NAME", "Firm units"}}, "STRUCTURE_ID");
    add("NOM_AUDITEE_STRUCTURES",
        {{"STRUCTURE_CODE", "NW"}, {"STRUCTURE_NAME", "Northwind units"}, {"CONTRACTOR_ID", client}}, "STRUCTURE_ID");
    // Belongs to a different client, so it must be missing from the structures offered.
    add("NOM_AUDITEE_STRUCTURES",
        {{"STRUCTURE_CODE", "XX"}, {"STRUCTURE_NAME", "Another client's"}, {"CONTRACTOR_ID", addClient("Other")}},
        "STRUCTURE_ID");
    // This unit is never chosen in the dialog. It reaches the engagement through the chosen
    // entity, as the check on AUDIT_AUDITEES shows.
    const Value unit = add("NOM_AUDITEES", {{"AUDITEE_NAME", "Treasury"}, {"STRUCTURE_ID", own}}, "AUDITEE_ID");
    const Value universe = add("NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "U1"}}, "UNIVERSE_ID");
    // A second universe, which the plan's assessment does not name. Without it, choosing the plan
    // would not visibly narrow the list of entities.
    const Value elsewhere = add("NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "U2"}}, "UNIVERSE_ID");
    // A group only holds other entities, so it is not counted among the choices, with or without a
    // plan.
    const Value group = add("NOM_AUDITED_ENTITIES",
                            {{"ENTITY_NAME", "Group"}, {"IS_GROUP", 1}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    const Value entity =
        add("NOM_AUDITED_ENTITIES",
            {{"ENTITY_CODE", "E1"}, {"ENTITY_NAME", "Shipping"}, {"UNIVERSE_ID", universe}, {"PARENT_ID", group}},
            "ENTITY_ID");
    // Offered as long as no plan is chosen and gone afterwards: the list shrinks from two
    // entities, Shipping and Far away, to Shipping alone.
    add("NOM_AUDITED_ENTITIES", {{"ENTITY_CODE", "E9"}, {"ENTITY_NAME", "Far away"}, {"UNIVERSE_ID", elsewhere}},
        "ENTITY_ID");
    // The link between the plan and two things the dialog derives from it: which entities are on
    // offer and which structure gets filled in.
    const Value assessment = add("RA_ASSESSMENTS",
                                 {{"ASSESSMENT_NAME", "Risks 2026"},
                                  {"AUDIT_PERIOD", 2026},
                                  {"UNIVERSE_ID", universe},
                                  {"AUDITEE_STRUCTURE_ID", own}},
                                 "ASSESSMENT_ID");
    // Says that Shipping covers Treasury, and says so for this assessment, which is how the
    // engagement comes to cover that unit.
    db.execute("insert into AUDITED_ENTITY_AUDITEES (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID) values (:E, :U, :A)",
               {{"E", entity}, {"U", unit}, {"A", assessment}});
    const Value strategic = add("RA_STRATEGIC_PLAN",
                                {{"SPLAN_CODE", "SP"},
                                 {"SPLAN_NAME", "Three years"},
                                 {"SPLAN_YEAR", 2026},
                                 {"SPLAN_PERIOD_YEARS", 3},
                                 {"ASSESSMENT_ID", assessment}},
                                "SPLAN_ID");
    // The year plan has no assessment of its own; the dialog reaches it through STRATEGIC_PLAN_ID.
    const Value plan = add("RA_PLANS",
                           {{"PLAN_CODE", "Y26"},
                            {"PLAN_NAME", "Year plan"},
                            {"PLAN_YEAR", 2026},
                            {"PLAN_VERSION", 1},
                            {"STRATEGIC_PLAN_ID", strategic}},
                           "PLAN_ID");
    // The two figures differ on purpose of the check: 120 would mean that the hours of a full
    // audit were taken, 40 that those of the follow-up were.
    db.execute("insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) "
               "values (:P, :E, 120, 40)",
               {{"P", plan}, {"E", entity}});
    // Both workflows lie in one group and only one is ticked below, so the test also sees that the
    // neighbour is not stored along with it.
    const Value flows = add("PM_WORKFLOW_GROUPS", {{"GROUP_NAME", "Audit work"}}, "GROUP_ID");
    const Value review = add("PM_WORKFLOWS", {{"WORKFLOW_NAME", "File review"}, {"GROUP_ID", flows}}, "WORKFLOW_ID");
    add("PM_WORKFLOWS", {{"WORKFLOW_NAME", "Stocktaking"}, {"GROUP_ID", flows}}, "WORKFLOW_ID");

    const Value product = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Statutory audit"}}, "PRODUCT_ID");
    // Both versions belong to price list 0 and both have started by the time the engagement does.
    // The later one is in force, so the price must be 250 and not 180.
    const Value older =
        add("CRM_PRICELIST_VERSIONS",
            {{"PRICELIST_ID", 0}, {"VERSION_NAME", "2020"}, {"VERSION_VALID_FROM", QDate(2020, 1, 1)}}, "VERSION_ID");
    const Value current =
        add("CRM_PRICELIST_VERSIONS",
            {{"PRICELIST_ID", 0}, {"VERSION_NAME", "2024"}, {"VERSION_VALID_FROM", QDate(2024, 1, 1)}}, "VERSION_ID");
    for (const auto& [version, price] : {std::pair{older, "180"}, std::pair{current, "250"}})
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (:P, :V, :PRICE)",
                   {{"P", product}, {"V", version}, {"PRICE", Decimal(price)}});

    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        TAuditDataMethodsNewAuditDM& dm = dialog.DM;
        ui.type(dialog, "AUDIT_NAME", "Shipping audit");
        ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        // Chosen before the hours are fetched, because the type decides which of the plan's two
        // figures applies.
        ui.type(dialog, "AUDIT_TYPE", "Follow-up");
        ui.click(dialog, "Advanced");
        // The names are collected in the order of the query, since the client's structure has to
        // come before the firm's.
        QStringList structures;
        for (const Row& row : dm.fbqStructures.rows())
            structures << row["STRUCTURE_NAME"].toString();
        EXPECT_EQ(structures, QStringList({"Northwind units", "Firm units"})) << "the client's, then the firm's own";
        EXPECT_EQ(dm.fbqAuditedEntities.rowCount(), 2) << "without a plan every entity but the groups";
        // The choice is typed as the list displays it: code, name, year in brackets and version,
        // put together from the fields of the RA_PLANS row above.
        ui.type(dialog, "AUDIT_ANNUAL_PLAN_ID", "Y26 Year plan (2026) - v1");
        EXPECT_EQ(dm.fbqAuditedEntities.rowCount(), 1) << "those of the universe that the plan assesses";
        ui.type(dialog, "AUDITED_ENTITY_ID", "E1 Shipping");
        // Nobody typed the structure. It was filled in along the chain from plan to strategic plan
        // to assessment, whose AUDITEE_STRUCTURE_ID is the firm's structure.
        EXPECT_EQ(dm.fbdsAudit["AUDITEE_STRUCTURE_ID"], own) << "from the plan's assessment";
        // Called on the data module directly; the planned hours are then read back from the
        // dataset and, after the save, from the table.
        dm.GetHoursFromPlan();
        EXPECT_EQ(dm.fbdsAudit["AUDIT_PLANNED_HOURS"].toInt(), 40) << "a follow-up takes the follow-up hours";
        UiDriver::screenshot(dialog, "engagement-new-advanced");

        ui.click(dialog, "Contract parameters");
        EXPECT_EQ(dm.PricelistPrice(product).toDecimal(), Decimal("250"))
            << "the default list's version valid when the engagement starts";
        ui.click(dialog, "Use following workflows");
        // Moves the dataset to the workflow's row, which the edit below then changes. If it is not
        // found, the ASSERT leaves the handler only, not the whole test, so the code after New
        // still runs.
        ASSERT_TRUE(dm.fbdsWorkflows.locate("WORKFLOW_ID", review));
        dm.fbdsWorkflows.edit();
        // AVAILABLE is the tick in the list. On saving, a ticked workflow becomes a row in
        // AUDIT_CONTRACT_WORKFLOWS.
        dm.fbdsWorkflows.set("AVAILABLE", 1);
        dm.fbdsWorkflows.post();
        UiDriver::screenshot(dialog, "engagement-new-workflows");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.New(client));
    const qint64 audit = onlyAudit();
    // Reads the derived values back from the table: the plan, the entity, the firm's structure and
    // the 40 follow-up hours.
    EXPECT_EQ(db.rows("select AUDIT_ANNUAL_PLAN_ID, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID, AUDIT_PLANNED_HOURS "
                      "from AUDIT_AUDITS where AUDIT_ID = :ID",
                      {{"ID", audit}}),
              QStringList{QString("%1|%2|%3|40").arg(plan.toInt64()).arg(entity.toInt64()).arg(own.toInt64())});
    // The result is a single id, so Stocktaking, left unticked in the same group, was not stored.
    EXPECT_EQ(db.rows("select WORKFLOW_ID from AUDIT_CONTRACT_WORKFLOWS where AUDIT_ID = :ID", {{"ID", audit}}),
              QStringList{review.toString()});
    EXPECT_EQ(db.rows("select AUDITEE_ID from AUDIT_AUDITEES where AUDIT_ID = :ID", {{"ID", audit}}),
              QStringList{unit.toString()})
        << "the engagement covers what its entity covers in the plan";

    // A copy uses the same workflows.
    const qint64 copy = db.scalar("execute procedure COPY_AUDIT(:ID)", {{"ID", audit}}).toInt64();
    // The copy is made by the database procedure alone, without a dialog, so carrying the
    // workflows over is the procedure's own work.
    EXPECT_EQ(db.rows("select WORKFLOW_ID from AUDIT_CONTRACT_WORKFLOWS where AUDIT_ID = :ID", {{"ID", copy}}),
              QStringList{review.toString()});
}

// Three dialogs in a row: one cancelled, one saved as planned without an approach, and one that
// turns the planned engagement into a real one. The last two concern the same row.
TEST_F(NewAudit, CancelledLeavesNoRowBehindAndAPlannedOneSavesWithoutAMethodology)
{
    // The folder removes itself and the letter when the test ends.
    QTemporaryDir folder;
    const QString letter = folder.filePath("engagement-letter.txt");
    {
        // The inner block closes the file before the dialog attaches it, so the written text is on
        // disk by then.
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Terms of the engagement");
    }
    services.restart("ANNA");
    const QString before = counts();
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ui.type(dialog, "AUDIT_NAME", "Never saved");
        // Moves on to another tab before cancelling, so the dialog has done more than open when it
        // is given up.
        ui.click(dialog, "Contract parameters");
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.New(client));
    // Neither the engagement nor a firm snapshot, a folder or a discussion thread may remain,
    // which are the four tables that counts() covers.
    EXPECT_EQ(counts(), before);

    // A handler is registered for each dialog to come, so the second New needs its own.
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ui.type(dialog, "AUDIT_NAME", "Next year");
        // Ticked first, since a planned engagement is let through without an approach.
        ui.check(dialog, "AUDIT_IS_PLANNED");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        // The stages grid's pending row is saved with the rest.
        dialog.DM.fbdsStages.append();
        // No post() follows: the appended row is still being edited when Save is pressed, and the
        // save itself has to complete it.
        dialog.DM.fbdsStages.set("STAGE_NAME", "Interim");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.New(client));
    const qint64 planned = onlyAudit();
    // Without an approach there is no tree to copy, so the engagement has no steps yet.
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :ID", {{"ID", planned}}), 0);
    EXPECT_EQ(db.rows("select STAGE_NAME from AUDIT_CONTRACT_STAGES where AUDIT_ID = :ID", {{"ID", planned}}),
              QStringList{"Interim"});
    // The Team tab was never used, yet Anna is on the team: choosing her as leader was enough to
    // put her there.
    EXPECT_EQ(db.rows("select EMPLOYEE_ID from AUDIT_TEAMS where AUDIT_ID = :ID", {{"ID", planned}}),
              QStringList{QString::number(anna)});

    // Unplanned later with an approach, it gets its copy at that save.
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        // The same form class serves creation and editing; its title tells which of the two is
        // going on.
        EXPECT_EQ(dialog.windowTitle(), "Edit engagement");
        // Taking the mark off and naming an approach in the same session is what makes this save
        // copy the methodology.
        ui.check(dialog, "AUDIT_IS_PLANNED", false);
        ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
        // The engagement's own files are kept with the rest of what the dialog saves.
        ui.click(dialog, "Attached files");
        // Checked before the file is added, because a null pointer here means that the tab has no
        // attachments to work with.
        ASSERT_NE(dialog.Attachments(), nullptr);
        // Prepares the answer to the file question that the next action asks.
        ui.expectFile(letter);
        ui.trigger(dialog, "acFAddFile");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.Edit(planned));
    EXPECT_GT(db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :ID", {{"ID", planned}}).toInt(), 0);
    // Looks the file up through the engagement's FOLDER_ID, so a letter stored in some other
    // folder would not be found.
    EXPECT_EQ(db.rows("select F.FILE_NAME from AD_ATTACHMENT_FILES F join AUDIT_AUDITS A on A.FOLDER_ID = F.FOLDER_ID "
                      "where A.AUDIT_ID = :ID",
                      {{"ID", planned}}),
              QStringList{"engagement-letter.txt"});
}

/// Last year's engagement fills this year's planned one, which its own dialog gave terms: what the plan agreed stands
/// (its parameters, its premise's note, its products and its stages as whole lists), what it left empty comes from
/// last year, the team and the workflows join, and nothing of either stands twice.
TEST_F(NewAudit, APlannedEngagementFilledByACopyKeepsTheTermsItAgreedAndTakesOnlyWhatItLeftEmpty)
{
    const auto add = [&](const char* table, Record row, const char* key) { return insertRow(db, table, row, key); };
    // Last year contracts both products, this year's plan only the fee. Travel therefore shows
    // whether the two lists of products were mixed.
    const Value fee = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Audit fee"}}, "PRODUCT_ID");
    const Value travel = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Travel"}}, "PRODUCT_ID");
    const Value firmOffice = add("ORGANISATION_OFFICES", {{"OFFICE_NAME", "Sofia"}}, "OFFICE_ID");
    // The plant is a premise in both years with different notes, the warehouse only last year. One
    // tests that the plan's own entry wins, the other that a missing one is filled in.
    const Value plant =
        add("CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Plant"}}, "OFFICE_ID");
    const Value warehouse =
        add("CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Warehouse"}}, "OFFICE_ID");
    // One workflow for each year: File review last year, Stocktaking in the plan. Both must be
    // there after the copy.
    const Value review = add("PM_WORKFLOWS", {{"WORKFLOW_NAME", "File review"}}, "WORKFLOW_ID");
    const Value stocktaking = add("PM_WORKFLOWS", {{"WORKFLOW_NAME", "Stocktaking"}}, "WORKFLOW_ID");
    // On last year's team only, so he must join this year's through the copy.
    const qint64 colleague = addSampleEmployee(db, "Carl", "Colleague");

    // Last year's engagement and what was agreed for it.
    switchToEngagement(
        {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Year 2025"}, {"AUDIT_PERIOD", 2025}, {"AUDIT_TEAM_LEADER", anna}});
    // auditID is last year's engagement, which the fixture has just switched to; it remains the
    // source throughout this test.
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 0)",
               {{"A", auditID}, {"E", colleague}});
    db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", auditID}});
    db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:A, 1)", {{"A", auditID}});
    // Payment type 3 and a limit of 100 hours are set against the plan's type 2 and no limit. The
    // plan's row of terms stands as a whole, so the 100 must not slip into its empty field.
    db.execute("insert into AUDIT_CONTRACT_PARAMS (AUDIT_ID, CONTRACT_PAYMENT_TYPE, LIMIT_HOURS) values (:A, 3, 100)",
               {{"A", auditID}});
    // The pairs tie an office to its note: "Last year" for the plant must lose to the plan's
    // "Agreed 2026", while "Stock" for the warehouse must arrive.
    for (const auto& [office, note] : {std::pair{plant, "Last year"}, std::pair{warehouse, "Stock"}})
        db.execute("insert into AUDIT_CONTRACT_CONTR_OFCS (AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE) "
                   "values (:A, :C, :O, :NOTE)",
                   {{"A", auditID}, {"C", office}, {"O", firmOffice}, {"NOTE", note}});
    // Neither the old fee of 10000 nor the 500 for travel may reach the plan, whose own list of
    // products holds the fee at 12000.
    for (const auto& [product, price] : {std::pair{fee, "10000"}, std::pair{travel, "500"}})
        add("AUDIT_CONTRACT_PRODUCTS", {{"AUDIT_ID", auditID}, {"PRODUCT_ID", product}, {"CONTRACTED_PRICE", price}},
            "ITEM_ID");
    // Two stages that must stay out, as the plan has its own single stage.
    for (const auto& [name, amount] : {std::pair{"Advance", "3000"}, std::pair{"Final", "7000"}})
        add("AUDIT_CONTRACT_STAGES", {{"AUDIT_ID", auditID}, {"STAGE_NAME", name}, {"STAGE_PAYMENT_VALUE", amount}},
            "STAGE_ID");
    db.execute("insert into AUDIT_CONTRACT_WORKFLOWS (AUDIT_ID, WORKFLOW_ID) values (:A, :W)",
               {{"A", auditID}, {"W", review}});

    // This year's, planned in its dialog with terms of its own.
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        TAuditDataMethodsNewAuditDM& dm = dialog.DM;
        ui.type(dialog, "AUDIT_NAME", "Year 2026");
        ui.check(dialog, "AUDIT_IS_PLANNED");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        // These dates are set on the dataset instead of being typed. edit() puts the record into
        // editing before the values are set.
        dm.fbdsAudit.edit();
        dm.fbdsAudit.set("AUDIT_PERIOD", 2026);
        dm.fbdsAudit.set("AUDIT_PERIOD_FROM", QDate(2026, 1, 1));
        dm.fbdsAudit.set("AUDIT_PERIOD_TO", QDate(2026, 12, 31));
        dm.fbdsAudit.set("AUDIT_PLANNED_FIELDWORK_START", QDate(2027, 2, 1));
        ui.click(dialog, "Contract parameters");
        // "Monthly" is stored as 2, which the comparison below reads as "P|2|-".
        ui.type(dialog, "CONTRACT_PAYMENT_TYPE", "Monthly");
        // append, set and post make one complete row; the premise, the product and the stage are
        // each finished this way before Save is pressed.
        dm.fbdsPremises.append();
        dm.fbdsPremises.set("CONTRACTOR_OFFICE_ID", plant);
        dm.fbdsPremises.set("OFFICE_ID", firmOffice);
        dm.fbdsPremises.set("NOTE", "Agreed 2026");
        dm.fbdsPremises.post();
        dm.fbdsProducts.append();
        dm.fbdsProducts.set("PRODUCT_ID", fee);
        dm.fbdsProducts.set("CONTRACTED_PRICE", Decimal("12000"));
        dm.fbdsProducts.post();
        dm.fbdsStages.append();
        dm.fbdsStages.set("STAGE_NAME", "Deposit");
        dm.fbdsStages.set("STAGE_PAYMENT_VALUE", Decimal("12000"));
        dm.fbdsStages.post();
        ui.click(dialog, "Use following workflows");
        // The plan ticks the workflow that last year's engagement did not use, so the two lists
        // have nothing in common before the copy.
        ASSERT_TRUE(dm.fbdsWorkflows.locate("WORKFLOW_ID", stocktaking));
        dm.fbdsWorkflows.edit();
        dm.fbdsWorkflows.set("AVAILABLE", 1);
        dm.fbdsWorkflows.post();
        ui.trigger(dialog, "acSave");
    });
    ASSERT_TRUE(lifecycle.New(client));
    const qint64 planned = onlyAudit();
    // Gathers six kinds of rows into one sorted list, each marked by a letter: P for the payment
    // terms, O offices, R products, S stages, T team and W workflows. Sorting by all three columns
    // fixes the order, so the lists from before and after the copy can be compared as they stand,
    // and a row stored twice would show as a repeated line.
    const auto terms = [&] {
        return db.rows(
            "select 'P', CONTRACT_PAYMENT_TYPE, coalesce(LIMIT_HOURS, '-') from AUDIT_CONTRACT_PARAMS where AUDIT_ID = :A "
            "union all select 'O', O.OFFICE_NAME, T.NOTE from AUDIT_CONTRACT_CONTR_OFCS T "
            "join CRM_CONTRACTOR_OFFICES O on O.OFFICE_ID = T.CONTRACTOR_OFFICE_ID where T.AUDIT_ID = :A "
            "union all select 'R', P.PRODUCT_NAME, T.CONTRACTED_PRICE from AUDIT_CONTRACT_PRODUCTS T "
            "join CRM_PRODUCTS P on P.PRODUCT_ID = T.PRODUCT_ID where T.AUDIT_ID = :A "
            "union all select 'S', STAGE_NAME, STAGE_PAYMENT_VALUE from AUDIT_CONTRACT_STAGES where AUDIT_ID = :A "
            "union all select 'W', W.WORKFLOW_NAME, '' from AUDIT_CONTRACT_WORKFLOWS T "
            "join PM_WORKFLOWS W on W.WORKFLOW_ID = T.WORKFLOW_ID where T.AUDIT_ID = :A "
            "union all select 'T', E.EMPLOYEE_FIRSTNAME, '' from AUDIT_TEAMS T "
            "join EMPLOYEE E on E.EMPLOYEE_ID = T.EMPLOYEE_ID where T.AUDIT_ID = :A "
            "order by 1, 2, 3",
            {{"A", planned}});
    };
    // Kept as a string because it is run twice: the copy must leave the plan's name, period and
    // dates exactly as they were.
    const QString row = "select AUDIT_NAME, AUDIT_PERIOD, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, "
                        "AUDIT_PLANNED_FIELDWORK_START from AUDIT_AUDITS where AUDIT_ID = :A";
    const QStringList plannedRow = db.rows(row, {{"A", planned}});
    // The state before the copy is asserted, since the comparison after it means little if the
    // plan was not stored as described.
    ASSERT_EQ(plannedRow, QStringList{"Year 2026|2026|2026-01-01|2026-12-31|2027-02-01"});
    ASSERT_EQ(terms(), QStringList({"O|Plant|Agreed 2026", "P|2|-", "R|Audit fee|12000.0000", "S|Deposit|12000.00",
                                    "T|ANNA|", "W|Stocktaking|"}));

    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        // Ticking this makes the copy go into an engagement that already exists, which is then
        // picked by name in the list.
        ui.check(dialog, "chUsePlannedAudit");
        GridDriver list(dialog.grPlannedAudits);
        list.click(list.rowOf("AUDIT_NAME", "Year 2026"));
        ui.trigger(dialog, "acCopy");
    });
    // The argument is the source, last year's engagement; the target is the one clicked in the
    // dialog.
    ASSERT_TRUE(lifecycle.CopyAudit(auditID));

    // Against the list before the copy, three lines are new: the warehouse, Carl and File review.
    // Travel, Advance and Final are missing, the plant appears once with the plan's note, and the
    // limit is still empty.
    EXPECT_EQ(terms(), QStringList({"O|Plant|Agreed 2026", "O|Warehouse|Stock", "P|2|-", "R|Audit fee|12000.0000",
                                    "S|Deposit|12000.00", "T|ANNA|", "T|Carl|", "W|File review|", "W|Stocktaking|"}));
    EXPECT_EQ(db.rows(row, {{"A", planned}}), plannedRow);
    // The copy also ends the planning: the mark is 0 and the engagement now names the source's
    // methodology.
    EXPECT_EQ(db.rows("select AUDIT_IS_PLANNED, AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", planned}}),
              QStringList{QString("0|%1").arg(methodID)});
    EXPECT_EQ(db.scalar("select DISABLE_DEPENDENCIES from AUDIT_AUDITS_OPTIONS where AUDIT_ID = :A", {{"A", planned}}),
              1)
        << "an option the plan left unset comes from last year";
}

/// A plan that set its payment back to "Unassigned", its limit back to "No limit" and "Disable dependencies" off again
/// in its dialog agreed to them: a copy into it keeps them, while a plan whose terms nobody touched takes last year's
/// at the completion.
TEST_F(NewAudit, APlannedEngagementKeepsTheUnassignedPaymentAndNoLimitItsDialogChose)
{
    switchToEngagement(
        {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Year 2025"}, {"AUDIT_PERIOD", 2025}, {"AUDIT_TEAM_LEADER", anna}});
    db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", auditID}});
    // Each value here differs from what an untouched plan stores, so "3|2|2|100|1" and "0|0|0|-|0"
    // cannot be confused in the checks.
    db.execute("insert into AUDIT_CONTRACT_PARAMS (AUDIT_ID, CONTRACT_PAYMENT_TYPE, ADDITIONAL_SERVICES_PAYMENT, "
               "LIMIT_TYPE, LIMIT_HOURS) values (:A, 3, 2, 2, 100)",
               {{"A", auditID}});
    db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:A, 1)", {{"A", auditID}});

    services.restart("ANNA");
    // Creates a planned engagement through the dialog and returns its id. With chooseTerms it sets
    // each choice to something else and back again, so both kinds of plan end with the same stored
    // values and differ only in whether the user touched them.
    const auto plan = [&](const char* name, bool chooseTerms) {
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            ui.type(dialog, "AUDIT_NAME", name);
            ui.check(dialog, "AUDIT_IS_PLANNED");
            ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
            // Opened for both plans: merely looking at the tab must not count as having chosen the
            // terms.
            ui.click(dialog, "Contract parameters");
            if (chooseTerms) {
                // First as the old engagement had them, then the plan settles on none.
                for (const char* type : {"Yearly", "Unassigned"})
                    ui.type(dialog, "CONTRACT_PAYMENT_TYPE", type);
                for (const char* type : {"With next invoice", "Unassigned"})
                    ui.type(dialog, "ADDITIONAL_SERVICES_PAYMENT", type);
                for (const char* type : {"Yearly", "No limit"})
                    ui.type(dialog, "LIMIT_TYPE", type);
                ui.click(dialog, "Other options");
                // On, then off: the stored option ends as it began, but the user has decided on
                // it.
                for (const bool disabled : {true, false})
                    ui.check(dialog, "DISABLE_DEPENDENCIES", disabled);
            }
            ui.trigger(dialog, "acSave");
        });
        EXPECT_TRUE(lifecycle.New(client));
        // Finds the engagement by its name, so the two calls must use different names.
        return db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_NAME = :N", {{"N", name}}).toInt64();
    };
    const qint64 chosen = plan("Chosen 2026", true);
    const qint64 untouched = plan("Untouched 2026", false);
    // The options are read through max and coalesce, so an engagement with no options row and one
    // whose option is 0 both read 0.
    const auto terms = [&](qint64 audit) {
        return db.rows("select CONTRACT_PAYMENT_TYPE, ADDITIONAL_SERVICES_PAYMENT, LIMIT_TYPE, "
                       "coalesce(LIMIT_HOURS, '-'), (select coalesce(max(DISABLE_DEPENDENCIES), 0) "
                       "from AUDIT_AUDITS_OPTIONS O where O.AUDIT_ID = P.AUDIT_ID) "
                       "from AUDIT_CONTRACT_PARAMS P where P.AUDIT_ID = :A",
                       {{"A", audit}});
    };
    // The two plans are alike in these columns, so what the copy does differently further down
    // cannot come from their values.
    ASSERT_EQ(terms(chosen), QStringList{"0|0|0|-|0"});
    ASSERT_EQ(terms(untouched), QStringList{"0|0|0|-|0"});

    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        ui.check(dialog, "chUsePlannedAudit");
        GridDriver list(dialog.grPlannedAudits);
        list.click(list.rowOf("AUDIT_NAME", "Chosen 2026"));
        ui.trigger(dialog, "acCopy");
    });
    ASSERT_TRUE(lifecycle.CopyAudit(auditID));
    // The source has 3, 2, 2, 100 and 1, and none of them replaced a zero or the empty limit: a
    // choice of none counts as agreed.
    EXPECT_EQ(terms(chosen), QStringList{"0|0|0|-|0"}) << "what the plan chose stands";

    // The second way to fill a plan: completing last year's engagement offers the planned ones on
    // a tab of its own.
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
        ui.check(dialog, "chLockAudit", false);
        ui.click(dialog, "Planned engagements");
        ui.check(dialog, "chUsePlannedAudit");
        GridDriver list(dialog.grPlannedAudits);
        list.click(list.rowOf("AUDIT_NAME", "Untouched 2026"));
        ui.trigger(dialog, "acComplete");
    });
    ASSERT_TRUE(lifecycle.CompleteAudit(auditID));
    // Field by field: payment type 3, additional services 2, limit type 2, 100 hours and the
    // option 1, all as inserted for Year 2025.
    EXPECT_EQ(terms(untouched), QStringList{"3|2|2|100|1"}) << "terms nobody set come from last year";
    // Being filled at the completion takes the planned mark off, as a copy does.
    EXPECT_EQ(db.scalar("select AUDIT_IS_PLANNED from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", untouched}}), 0);
}

/// Choosing a client's office again adds no second premise for it, served from the firm's first office when the grid
/// names none; the products of an office may be added twice over.
TEST_F(NewAudit, APremiseChosenTwiceIsAddedOnceAndAProductForItMayRepeat)
{
    const auto add = [&](const char* table, Record row, const char* key) { return insertRow(db, table, row, key); };
    const Value fee = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Audit fee"}}, "PRODUCT_ID");
    // Varna is inserted before Sofia, so the first by insertion and the first by name are
    // different offices. The test expects Sofia.
    add("ORGANISATION_OFFICES", {{"OFFICE_NAME", "Varna"}}, "OFFICE_ID");
    const Value sofia = add("ORGANISATION_OFFICES", {{"OFFICE_NAME", "Sofia"}}, "OFFICE_ID");
    const Value plant =
        add("CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Plant"}}, "OFFICE_ID");
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        TAuditDataMethodsNewAuditDM& dm = dialog.DM;
        ui.type(dialog, "AUDIT_NAME", "Plant audit");
        ui.check(dialog, "AUDIT_IS_PLANNED");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        ui.click(dialog, "Contract parameters");
        // Both calls are repeated with the same office to show the difference between them: the
        // premise is stored once, the product twice.
        for (int time = 0; time < 2; ++time) {
            // The empty Value stands for a grid that names no office of the firm, which leaves the
            // choice to the data module.
            dm.AddPremises({plant.toInt64()}, Value());
            dm.AddProductsForOffices({plant.toInt64()}, fee);
        }
        ui.trigger(dialog, "acSave");
    });
    ASSERT_TRUE(lifecycle.New(client));
    // Built after New has returned, because onlyAudit() has to find the row just stored.
    const Params audit{{"A", onlyAudit()}};
    EXPECT_EQ(
        db.rows("select CONTRACTOR_OFFICE_ID, OFFICE_ID from AUDIT_CONTRACT_CONTR_OFCS where AUDIT_ID = :A", audit),
        QStringList{QString("%1|%2").arg(plant.toInt64()).arg(sofia.toInt64())})
        << "the firm's offices by name, the first of them";
    // QStringList(2, text) holds the same text twice: two equal product rows, both tied to the
    // plant.
    EXPECT_EQ(
        db.rows("select PRODUCT_ID, CONTRACTOR_OFFICE_ID from AUDIT_CONTRACT_PRODUCTS where AUDIT_ID = :A", audit),
        QStringList(2, QString("%1|%2").arg(fee.toInt64()).arg(plant.toInt64())));
}

/// Two dialogs opened on one planned engagement: the colleague's save gives it its copy, and the approach that the
/// other dialog still offers is refused rather than left naming a tree the engagement does not hold.
TEST_F(NewAudit, AnApproachChosenAfterAColleagueGaveTheEngagementItsCopyIsRefused)
{
    // A second approach for the dialog to offer; the colleague uses the fixture's methodology
    // instead.
    const qint64 other = TAuditStructMethods::NewMethod("IA", "Internal audit review");
    const qint64 planned = plannedEngagement("Next year");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
               {{"A", planned}, {"E", anna}});
    // Returns three figures: the root that the engagement names, the number of its steps, and how
    // many of them are that root. The last is 1 when the named tree is the one held; had the other
    // approach been written over the copied tree, it would be 0.
    const auto tree = [&] {
        return db.rows("select A.AUDIT_STEP_ID, (select count(*) from AS_AUDIT_STEPS S where S.AUDIT_ID = A.AUDIT_ID), "
                       "(select count(*) from AS_AUDIT_STEPS S where S.AUDIT_ID = A.AUDIT_ID "
                       "and S.STEP_ID = A.AUDIT_STEP_ID) from AUDIT_AUDITS A where A.AUDIT_ID = :A",
                       {{"A", planned}});
    };
    // The step count expected of a full copy, taken as text so that it fits into the compared
    // string.
    const QString steps =
        db.scalar("select count(*) from AUDIT_STEP_LINKS where ID_TO = :ROOT", {{"ROOT", methodID}}).toString();

    services.restart("ANNA");
    // With the server's exceptions registered and the program's own handler installed, the refusal
    // is shown to the user as "Incorrect operation!". The direct statements at the end see its raw
    // name instead.
    TServerMessages::RegisterCoreExceptions();
    // setErrorHandler returns the handler in place until now. It is kept and put back after the
    // dialog, so that the rest of the test reports errors as before.
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        // The dialog read the engagement while it had no tree, so it still lets the user choose an
        // approach.
        ui.check(dialog, "AUDIT_IS_PLANNED", false);
        ui.type(dialog, "AUDIT_STEP_ID", "Internal audit review");
        // Meanwhile a colleague's dialog saves the engagement on the firm's methodology.
        Connection colleague(db.options("ANNA"));
        // A connection and a transaction apart from the dialog's, so the dialog does not learn of
        // the change before it saves.
        Transaction saving(colleague);
        saving.execute(SqlText::dynamic("update AUDIT_AUDITS set AUDIT_STEP_ID = :M, AUDIT_IS_PLANNED = 0 "
                                        "where AUDIT_ID = :A"),
                       {{"M", methodID}, {"A", planned}});
        // Naming the methodology and copying it go into one transaction, so others see both or
        // neither.
        saving.execute(SqlText::dynamic("execute procedure COPY_METHOD(:M, :A)"), {{"M", methodID}, {"A", planned}});
        // Committed before the dialog's save, which therefore meets a finished copy rather than a
        // locked row.
        saving.commit();
        ui.expectMessage("Incorrect operation!");
        ui.trigger(dialog, "acSave");
        // Makes sure the announced message has come up before the dialog is given up.
        ui.verify();
        // The refused save left the dialog open; cancelling closes it, and Edit accordingly
        // returns false.
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.Edit(planned));
    setErrorHandler(driver);
    // The colleague's methodology with all its steps, and nothing of the approach that the dialog
    // tried to store.
    EXPECT_EQ(tree(), QStringList{QString("%1|%2|1").arg(methodID).arg(steps)});

    // Nor does the server let it name another methodology or be planned again, or copy a second one into it.
    for (const auto& [statement, method] :
         {std::pair{"update AUDIT_AUDITS set AUDIT_STEP_ID = :M where AUDIT_ID = :A", other},
          std::pair{"update AUDIT_AUDITS set AUDIT_IS_PLANNED = 1 where AUDIT_ID = :A and :M > 0", methodID},
          std::pair{"execute procedure COPY_METHOD(:M, :A)", other},
          std::pair{"execute procedure COPY_METHOD(:M, :A)", methodID}})
        EXPECT_THAT(errorOf([&] {
                        // Each attempt has its own connection and transaction. Every statement is
                        // given both M and A, which is why the one that sets the planned mark
                        // carries the condition ":M > 0". The last pair shows that even the
                        // methodology already held cannot be copied in again.
                        Connection asAnna(db.options("ANNA"));
                        Transaction(asAnna).execute(SqlText::dynamic(statement), {{"M", method}, {"A", planned}});
                    }),
                    testing::HasSubstr("ERRINCORRECTOPERATION"))
            << statement;
    // The same string as before the four attempts, so none of them left a partial change.
    EXPECT_EQ(tree(), QStringList{QString("%1|%2|1").arg(methodID).arg(steps)});
}

// Whoever manages engagements edits one whose team he is not on, and with it the engagement's own files.
TEST_F(NewAudit, AManagerOffTheTeamSeesAndAddsTheEngagementsOwnFiles)
{
    switchToEngagement({{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Audit"}});
    const Params audit{{"ID", auditID}};
    // The engagement must have a folder of its own, or there would be nowhere to put the file
    // inserted next.
    const Value folder = db.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :ID", audit);
    ASSERT_FALSE(folder.isNull());
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'signed.txt', 'Signed')",
               {{"F", folder}});
    // The point of the test rests on this: Anna is not on the team, so what she sees below comes
    // from her right to manage engagements.
    ASSERT_EQ(db.scalar("select count(*) from AUDIT_TEAMS where AUDIT_ID = :ID and EMPLOYEE_ID = :ANNA",
                        {{"ID", auditID}, {"ANNA", anna}}),
              0);
    QTemporaryDir files;
    const QString terms = files.filePath("terms.txt");
    {
        // Closed at the end of the block, before the dialog reads it.
        QFile file(terms);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Terms");
    }
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ui.click(dialog, "Attached files");
        ASSERT_NE(dialog.Attachments(), nullptr);
        // The one row is signed.txt, inserted above by someone else and visible to her although
        // she is off the team.
        EXPECT_EQ(dialog.Attachments()->qryAttachments.rowCount(), 1);
        ui.expectFile(terms);
        ui.trigger(dialog, "acFAddFile");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.Edit(auditID));
    // Both names in one folder: her file joined the existing one instead of opening a folder of
    // its own.
    EXPECT_EQ(db.rows("select FILE_NAME from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by 1", {{"F", folder}}),
              QStringList({"signed.txt", "terms.txt"}));
}

// Tries the team actions one after another on the same dialog, each starting from the team that
// the previous one left, so their order matters.
TEST_F(NewAudit, TeamActionsKeepTheLeaderAndSkipTheReleasedAndASmallTeamControlsEverything)
{
    // Released is what the employees' list calls not employed: no position held today, whether once held or never. The
    // team's status reads as its own words have it, "Employeed".
    const qint64 cyril = services.addUser("CYRIL");
    // A user without any position. She tells "never employed" apart from Cyril, whose position has
    // ended.
    services.addUser("DORA");
    // An empty second value is a position still held. Cyril's ended on 2021-01-01, so today he
    // counts as released.
    const std::pair<qint64, Value> positions[] = {{anna, {}}, {boris, {}}, {cyril, QDate(2021, 1, 1)}};
    for (const auto& [employee, released] : positions)
        db.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, APPOINTED, RELEASED) values (:E, '2020-01-01', :R)",
                   {{"E", employee}, {"R", released}});
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        QStringList statuses, employed;
        for (const Row& row : dialog.DM.fbdsTeam.allRows())
            statuses << row.text("EMPLOYEE_NAME") + ' ' + row.text("EMPLOYEE_RELEASED");
        // The expected statuses come from the employee view instead of a fixed list: a row ending
        // in "|1" is employed, any other released. section() cuts the name off before the first
        // '|'.
        for (const QString& row : db.rows("select EMPLOYEE_NAME, IS_EMPLOYED from VIEW_EMPLOYEE_WITH_POSITION"))
            employed << row.section('|', 0, 0) + (row.endsWith("|1") ? " Employeed" : " Released");
        // Both lists are sorted because the dialog and the view need not give the employees in the
        // same order.
        statuses.sort();
        employed.sort();
        EXPECT_EQ(statuses, employed);
        EXPECT_TRUE(statuses.contains("DORA Released")) << statuses.join(", ").toStdString();
        // The leader, the manager and the partner are chosen from the same employees, grouped as the team is, so that
        // one who has left stands apart from the staff.
        ui.click(dialog, "Team");
        for (const char* role : {"AUDIT_TEAM_LEADER", "AUDIT_PARTNER"}) {
            // The field needs the focus first, since F4 opens the list of whichever box has it.
            UiDriver::find(dialog, role).setFocus();
            ui.press(dialog, "F4");
            // The open list is found as the application's active popup. Should it be missing, the
            // ASSERT ends the handler before the pointer is used.
            const auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
            ASSERT_TRUE(list) << role;
            QStringList offered;
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                // A heading is told from an employee by its flags: it cannot be selected. Headings
                // are put in brackets and the names are trimmed, so one list of strings shows both
                // the grouping and the order.
                const bool title = !(list->model()->flags(index) & Qt::ItemIsSelectable);
                offered << (title ? "[" + index.data().toString() + "]" : index.data().toString().trimmed());
            }
            EXPECT_EQ(offered,
                      QStringList({"[Employeed]", "ANNA", "BORIS", "[Released]", "Administrator", "CYRIL", "DORA"}))
                << role;
            if (QString(role) == "AUDIT_TEAM_LEADER")
                UiDriver::screenshotInBothPalettes(*QApplication::activePopupWidget(), "engagement-new-leader-list");
            // Closes this list, so that the active popup found in the next round is that of the
            // next role.
            ui.press(dialog, "Escape");
        }
        // Picks the rows marked as members out of all employees. It reads the dataset afresh at
        // each call, which lets the checks follow the actions below.
        const auto members = [&] {
            QStringList names;
            for (const Row& row : dialog.DM.fbdsTeam.allRows())
                if (row["TEAM_MEMBER"].toInt() == 1)
                    names << row["EMPLOYEE_NAME"].toString();
            names.sort();
            return names;
        };
        ui.type(dialog, "AUDIT_NAME", "Small");
        ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        ui.click(dialog, "Team");
        ui.expectMessage("Add all available employees to the team?", "Yes");
        ui.trigger(dialog, "acTeamMembersAddAllAvailable");
        // "Available" means employed: Boris is added, while Cyril and Dora, both released, stay
        // out.
        EXPECT_THAT(members(), testing::AllOf(testing::Contains("BORIS"), testing::Not(testing::Contains("CYRIL")),
                                              testing::Not(testing::Contains("DORA"))));
        ui.expectMessage("Remove all employees from the team?", "Yes");
        ui.trigger(dialog, "acTeamMembersClearAll");
        // Clearing the team leaves its leader on it, so Anna alone remains.
        EXPECT_EQ(members(), QStringList{"ANNA"});
        ui.expectMessage("Add all employees to the team?", "Yes");
        ui.trigger(dialog, "acTeamMembersAddAll");
        // Without "available" the action takes the released too, which provides someone for the
        // next one to remove.
        EXPECT_THAT(members(), testing::Contains("CYRIL"));
        ui.expectMessage("Remove all released employees from the team?", "Yes");
        ui.trigger(dialog, "acTeamMembersRemoveAllReleased");
        EXPECT_THAT(members(), testing::AllOf(testing::Contains("ANNA"), testing::Not(testing::Contains("CYRIL")),
                                              testing::Not(testing::Contains("DORA"))));
        EXPECT_EQ(UiDriver::find<QAbstractButton>(dialog, "SMALL_TEAM").text(),
                  "Small team (all team members have more permissions)");
        // Ticked last, once the team is down to its employed members; the mark raises the access
        // of each of them.
        ui.check(dialog, "SMALL_TEAM");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.New(client));

    const qint64 audit = onlyAudit();
    // Of all the employees listed in the dialog only the marked ones are stored, and the released
    // are gone.
    EXPECT_EQ(db.rows("select E.EMPLOYEE_NAME from AUDIT_TEAMS T join EMPLOYEE E on E.EMPLOYEE_ID = T.EMPLOYEE_ID "
                      "where T.AUDIT_ID = :ID order by 1",
                      {{"ID", audit}}),
              QStringList({"ANNA", "BORIS"}));
    // The first test found level 1 for Boris as a plain member; in a small team no paper may have
    // a level other than 4, the level the leader has there.
    EXPECT_EQ(db.scalar("select count(*) from AS_ACL_STEP_ITEMS where AUDIT_ID = :ID and ACTUAL_ACCESS_LEVEL <> 4",
                        {{"ID", audit}}),
              0)
        << "in a small team every member controls every paper";
}

TEST_F(NewAudit, EditingReevaluatesActivationOnlyForWhatItDependsOnAndALockedOneIsRefused)
{
    switchToEngagement({{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Audit"}, {"AUDIT_TYPE", 0}});
    // A paper that is active only for follow-up engagements.
    db.execute("update or insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, "
               "ACTIVE_IN_ORDER_TYPE) values (:ITEM, 2, :ID, 8) matching (OBJECT_ID, OBJECT_TYPE, AUDIT_ID)",
               {{"ID", auditID}, {"ITEM", item("C1").ID()}});
    // Reads the stored result of the activation for the one paper, so a missing re-evaluation
    // shows up as an old value.
    const auto active = [&] {
        return db.scalar("select IS_ACTIVE from AS_AUDIT_ACTIVATOR_OBJECTS where AUDIT_ID = :ID and OBJECT_ID = :ITEM",
                         {{"ID", auditID}, {"ITEM", item("C1").ID()}});
    };
    // The procedure takes the whole record by position, so the placeholders must stay where they
    // are. Only the name and the type vary between the calls; the client and the root are passed
    // unchanged so that the row keeps them.
    const QString update{
        "execute procedure UPDATE_AUDIT(:ID, null, null, :NAME, null, null, null, null, null, null, null, "
        "null, null, :CLIENT, :ROOT, null, null, 0, :TYPE, null, null, null, null, null, 0, null, null, "
        "null, null, null, null, null, 0, null, null, null, null, 0, 0, null, null, null)"};
    // The shared values. Each call merges its own name and type into a copy, so this set stays as
    // it is.
    const Params values{{"ID", auditID}, {"CLIENT", client}, {"ROOT", methodID}};
    // The rule was written straight into the table, so the stored state may lag behind it. If
    // renaming evaluated the rules, this state could change.
    const Value before = active();
    db.execute(update, Params(values).merge({{"NAME", "Renamed"}, {"TYPE", 0}}));
    EXPECT_EQ(active(), before) << "a new name evaluates nothing";
    // The type goes from 0 to 3, and the change of something the rule depends on makes the paper
    // active.
    db.execute(update, Params(values).merge({{"NAME", "Renamed"}, {"TYPE", 3}}));
    EXPECT_EQ(active(), 1);
    // The opposite direction: with type 1 the rule no longer applies and the paper is switched off
    // again.
    db.execute(update, Params(values).merge({{"NAME", "Renamed"}, {"TYPE", 1}}));
    EXPECT_EQ(active(), 0);

    // The end date is set directly, past the procedure, so the next call meets an engagement that
    // is already completed.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :ID", {{"ID", auditID}});
    // The type is the one already stored and only the name is new, so even the change that
    // evaluates nothing is refused.
    EXPECT_THAT(errorOf([&] {
                    db.execute(update, Params(values).merge({{"NAME", "Late"}, {"TYPE", 1}}));
                }),
                testing::HasSubstr("ERRAUDITISCOMPLETED"));
}

/// The lists that hang on a choice follow it at once: the approach's types and sectors, the chosen preceding
/// engagement's start and period.
TEST_F(NewAudit, TheApproachBringsItsTypesAndSectorsAndThePreviousTabShowsTheChosenEngagement)
{
    // The type and the sector are attached to the methodology, so the dialog can offer them only
    // once that approach has been chosen.
    db.execute("insert into AUDIT_METHOD_AUDIT_TYPE (STEP_ID, TYPE_CODE, TYPE_NAME) values (:M, 'ST', 'Statutory')",
               {{"M", methodID}});
    db.execute("insert into AUDIT_METHOD_SECTOR_TYPE (STEP_ID, SECTOR_CODE, SECTOR_NAME) "
               "values (:M, 'MF', 'Manufacturing')",
               {{"M", methodID}});
    // Two earlier engagements with different years and start dates, so the fields filled in on the
    // tab tell which of them was taken.
    for (const auto& [code, period, start] :
         {std::tuple{"FY22", 2022, QDate(2023, 2, 6)}, std::tuple{"FY23", 2023, QDate(2024, 3, 4)}})
        insertRow(db, "AUDIT_AUDITS",
                  {{"CONTRACTOR_ID", client},
                   {"AUDIT_SHIF", code},
                   {"AUDIT_NAME", "Audit"},
                   {"AUDIT_PERIOD", period},
                   {"AUDIT_START_DATE", start},
                   {"AUDIT_IS_PLANNED", 1}},
                  "AUDIT_ID");

    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ui.type(dialog, "AUDIT_NAME", "Annual audit");
        ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
        // Must come after the approach: the lists of types and sectors are those of the
        // methodology typed on the line before.
        ui.type(dialog, "AUDIT_TYPE_ID", "Statutory");
        ui.type(dialog, "SECTOR_ID", "Manufacturing");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        ui.click(dialog, "Previous");
        // The list has the later one first; the earlier one is chosen.
        ui.type(dialog, "AUDIT_PREVIOUS_ID", "FY22 Audit 2022");
        // Filled in from the chosen engagement, not typed. Had the first entry of the list been
        // taken, this would read 2023.
        EXPECT_EQ(UiDriver::text(dialog, "PREVIOUS_PERIOD"), "2022");
        EXPECT_EQ(dialog.DM.fbdsAudit["PREVIOUS_START_DATE"].toDate(), QDate(2023, 2, 6));
        UiDriver::screenshot(dialog, "engagement-new-previous");
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.New(client));

    // The types and sectors are joined with the engagement's own id as well, so the row appears
    // only if the stored ids exist in its own copy of both lists, not just in the methodology.
    EXPECT_EQ(db.rows("select T.TYPE_NAME, S.SECTOR_NAME, P.AUDIT_SHIF from AUDIT_AUDITS A "
                      "join AS_AUDIT_METHOD_AUDIT_TYPE T on T.TYPE_ID = A.AUDIT_TYPE_ID and T.AUDIT_ID = A.AUDIT_ID "
                      "join AS_AUDIT_METHOD_SECTOR_TYPE S on S.SECTOR_ID = A.SECTOR_ID and S.AUDIT_ID = A.AUDIT_ID "
                      "join AUDIT_AUDITS P on P.AUDIT_ID = A.AUDIT_PREVIOUS_ID where A.AUDIT_ID = :ID",
                      {{"ID", onlyAudit()}}),
              QStringList{"Statutory|Manufacturing|FY22"});
}

/// Each drop-down of the dialog that lists several columns heads them with titles, on every tab: never with the
/// names of the database's columns ("TYPE_CODE", "SECTOR_NAME").
TEST_F(NewAudit, EveryDropDownOfSeveralColumnsHeadsThemWithTitles)
{
    db.execute("insert into AUDIT_METHOD_AUDIT_TYPE (STEP_ID, TYPE_CODE, TYPE_NAME) values (:M, 'ST', 'Statutory')",
               {{"M", methodID}});
    db.execute("insert into AUDIT_METHOD_SECTOR_TYPE (STEP_ID, SECTOR_CODE, SECTOR_NAME) "
               "values (:M, 'MF', 'Manufacturing')",
               {{"M", methodID}});
    // Matching on the code makes this work whether or not the currency is there already.
    db.execute("update or insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values ('GBP', 'Pound sterling') "
               "matching (CURRENCY_CODE)");
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        // Chosen so that the lists of its types and sectors have rows when the headings are looked
        // at.
        ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
        // Receives the number of lists that were looked at. An empty result alone would also come
        // from a dialog without any lists, which the lower bound of 6 rules out.
        int lists = 0;
        EXPECT_EQ(UiDriver::untitledListColumns(dialog, &lists), QStringList());
        EXPECT_GE(lists, 6) << "the team's three, the engagement's types, its sectors and the currencies";
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.New(client));
}

/// The contract's rows of three stand their boxes in columns: the limits under the payment terms and the amount,
/// each box where the one above it starts, at the dialog's own size.
TEST_F(NewAudit, TheContractsRowsOfThreeLineTheirBoxesUpInColumns)
{
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ui.click(dialog, "Contract parameters");
        // Lets the layout finish after the change of tab, as the positions are read right
        // afterwards.
        UiDriver::settle();
        // Maps each box's origin into the dialog's coordinates, so boxes inside different
        // containers can be compared.
        const auto left = [&](const char* field) {
            return dialog.LayoutControl().widget(field).mapTo(&dialog, QPoint()).x();
        };
        // Each pair names the upper box and then the lower one. Two pairs link up: the hours limit
        // stands under the additional services' payment, which itself stands under the contractual
        // amount, so these three share one column.
        for (const auto& [above, below] : {std::pair{"ADDITIONAL_SERVICES_PAYMENT", "LIMIT_HOURS"},
                                           std::pair{"INVOICE_PAYMENT_DELAY", "LIMIT_AMOUNT"},
                                           std::pair{"AUDIT_CONTRACTUAL_AMOUNT", "ADDITIONAL_SERVICES_PAYMENT"},
                                           std::pair{"AUDIT_CONTRACTUAL_HOURS", "CONTRACT_PAYMENT_TYPE"}})
            EXPECT_EQ(left(below), left(above)) << below << " under " << above;
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.New(client));
}

// "Layout design" stands beside Save and Cancel for an administrator, who arranges the dialog and names the contract's
// lists for everyone there; others do not see it.
TEST_F(NewAudit, AnAdministratorHasLayoutDesignWithTheContractsListsAndOthersDoNot)
{
    // No restart comes before this dialog, so it opens in the administrator's session that the
    // fixture starts with.
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ASSERT_TRUE(ui.isShown(dialog, "acLayoutDesign"));
        ui.trigger(dialog, "acLayoutDesign");
        QStringList lists;
        // The customisation window lists by name the grids that can be arranged; the contract's
        // three must be there in this order.
        const auto& grids = ui.find<QListWidget>(ui.find<TVelDialogCustomisation>(dialog), "lbGrids");
        for (int row = 0; row < grids.count(); ++row)
            lists << grids.item(row)->text();
        EXPECT_EQ(lists.join("|").toStdString(), "Premises|Product|Stages");
        // Closed first, so that the cancel on the next line goes to an engagement dialog with
        // nothing open above it.
        ui.find<TVelDialogCustomisation>(dialog).close();
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.New(client));

    // The same dialog for Anna, who has rights on engagements but is no administrator.
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        EXPECT_FALSE(ui.isShown(dialog, "acLayoutDesign"));
        ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(lifecycle.New(client));
}

/// The products to contract are those of the price list for the engagement's department, with their price, quantity,
/// group and unit; a row added for the client's offices takes the price list's first.
TEST_F(NewAudit, TheProductsAreThoseOfThePriceListForTheEngagementsDepartment)
{
    RegisterModule<ICRMProducts, ProductsOfTheDepartment>();
    const auto add = [&](const char* table, Record row, const char* key) { return insertRow(db, table, row, key); };
    const Value audit = add("ORGANISATION_STRUCTURE", {{"DEPARTMENT_NAME", "Assurance"}}, "DEPARTMENT_ID");
    const Value tax = add("ORGANISATION_STRUCTURE", {{"DEPARTMENT_NAME", "Tax"}}, "DEPARTMENT_ID");
    const Value hour = add("CRM_PRODUCT_UNITS", {{"UNIT_NAME", "hour"}}, "UNIT_ID");
    // A group, marked by PRODUCT_TYPE 0. It lends its name to the products below it but has no
    // price and is not offered itself.
    const Value group = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Statutory work"}, {"PRODUCT_TYPE", 0}}, "PRODUCT_ID");
    const Value fee =
        add("CRM_PRODUCTS",
            {{"PRODUCT_NAME", "Audit fee"}, {"PARENT_ID", group}, {"DEPARTMENT_ID", audit}, {"UNIT_ID", hour}},
            "PRODUCT_ID");
    const Value advice = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Advice"}, {"DEPARTMENT_ID", tax}}, "PRODUCT_ID");
    // Without a department and without a group that has one, so it is offered to both departments.
    const Value common = add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Travel"}}, "PRODUCT_ID");
    const Value version =
        add("CRM_PRICELIST_VERSIONS",
            {{"PRICELIST_ID", 0}, {"VERSION_NAME", "2024"}, {"VERSION_VALID_FROM", QDate(2024, 1, 1)}}, "VERSION_ID");
    for (const auto& [product, price, quantity] :
         {std::tuple{fee, "120", "10"}, std::tuple{advice, "90", "1"}, std::tuple{common, "30", "1"}})
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE, PRODUCT_QTY) "
                   "values (:P, :V, :PRICE, :QTY)",
                   {{"P", product}, {"V", version}, {"PRICE", Decimal(price)}, {"QTY", Decimal(quantity)}});
    const Value office =
        add("CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Plant"}}, "OFFICE_ID");

    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        TAuditDataMethodsNewAuditDM& dm = dialog.DM;
        // Writes each product offered as name, price, quantity, group and unit. Missing parts
        // leave their place empty, as in "Advice|90.0000|1.00||".
        const auto offered = [&] {
            QStringList products;
            for (const Row& row : dm.fbqProducts.rows())
                products << QStringList{row["PRODUCT_NAME"].toString(), row["PRODUCT_PRICE"].toString(),
                                        row["PRODUCT_QTY"].toString(), row["GROUP_NAME"].toString(),
                                        row["UNIT_NAME"].toString()}
                                .join('|');
            return products;
        };
        // The exact columns of the product list in their order; a column added to it has to be
        // added here as well.
        EXPECT_EQ(dm.fbdsProducts.fieldByName("PRODUCT_ID").lookup().listFields,
                  QStringList({"PRODUCT_CODE", "PRODUCT_NAME", "PRODUCT_PRICE", "PRODUCT_QTY", "PRODUCT_TYPE",
                               "GROUP_NAME", "UNIT_NAME"}));
        EXPECT_EQ(offered().size(), 3) << "without a department, all of them";
        ui.type(dialog, "DEPARTMENT_ID", "Tax");
        EXPECT_EQ(offered(), QStringList({"Advice|90.0000|1.00||", "Travel|30.0000|1.00||"}));
        // Changing the department a second time shows that the list follows each choice and does
        // not just narrow further: Advice goes and Audit fee comes back.
        ui.type(dialog, "DEPARTMENT_ID", "Assurance");
        EXPECT_EQ(offered(), QStringList({"Audit fee|120.0000|10.00|Statutory work|hour", "Travel|30.0000|1.00||"}));
        ui.click(dialog, "Contract parameters");
        ui.click(dialog, "Products");
        // The empty product leaves the choice to the data module. The department is still
        // Assurance, so the list starts with the audit fee.
        dm.AddProductsForOffices({office.toInt64()}, Value());
        EXPECT_EQ(dm.fbdsProducts["PRODUCT_ID"], fee) << "the price list's first, not the first by name";
        // The price, the contracted one or the list's in its stead, reads to the right as the quantity beside it.
        for (const char* column : {"CONTRACTED_PRICE", "INCLUDED_QTY"})
            EXPECT_EQ(dialog.grProducts.column(column).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight)
                << column;
        // The widths are settled only after the layout has run, and the scroll range below depends
        // on them.
        UiDriver::settle();
        EXPECT_EQ(dialog.grProducts.view().places().maximumScrollX(), 0)
            << "every column, the last flag among them, in sight";
        UiDriver::screenshot(dialog, "engagement-new-products");
        ui.trigger(dialog, "acCancel");
    });
    // Opens the dialog so that the handler above runs; all the checks are made while it is open.
    lifecycle.New(client);
}

/// With the setting that also offers the products of the departments above, the engagement of a department three
/// levels down is offered those of its department, of its parent and of the firm, and a product without a department
/// of its own belongs to the nearest group that has one; a sibling department's product is not offered. With only an
/// undated version in the price list, its prices are the ones offered.
TEST_F(NewAudit, ADepartmentIsOfferedTheProductsOfTheDepartmentsAboveIt)
{
    ProductsOfTheDepartment::Filter = pfSelectedAndParents;
    // Puts the static setting back however the test ends, including by a failed ASSERT. Otherwise
    // the tests that run after it would be offered the products of the parent departments too.
    const QScopeGuard restored([] { ProductsOfTheDepartment::Filter = pfSelected; });
    RegisterModule<ICRMProducts, ProductsOfTheDepartment>();
    const auto add = [&](const char* table, Record row, const char* key) { return insertRow(db, table, row, key); };
    // The departments form a small tree: Firm holds Assurance and Tax, and Assurance holds Audit.
    // Seen from Audit, Tax is a side branch, so its products must stay out.
    const Value firm = add("ORGANISATION_STRUCTURE", {{"DEPARTMENT_NAME", "Firm"}}, "DEPARTMENT_ID");
    const Value assurance =
        add("ORGANISATION_STRUCTURE", {{"DEPARTMENT_NAME", "Assurance"}, {"PARENT_ID", firm}}, "DEPARTMENT_ID");
    const Value audit =
        add("ORGANISATION_STRUCTURE", {{"DEPARTMENT_NAME", "Audit"}, {"PARENT_ID", assurance}}, "DEPARTMENT_ID");
    const Value tax = add("ORGANISATION_STRUCTURE", {{"DEPARTMENT_NAME", "Tax"}, {"PARENT_ID", firm}}, "DEPARTMENT_ID");
    // The outer group belongs to Audit, while the inner one has no department. A product in the
    // inner group thus has to look two levels up to find its own.
    const Value outer = add(
        "CRM_PRODUCTS", {{"PRODUCT_NAME", "Statutory"}, {"PRODUCT_TYPE", 0}, {"DEPARTMENT_ID", audit}}, "PRODUCT_ID");
    const Value inner =
        add("CRM_PRODUCTS", {{"PRODUCT_NAME", "Fees"}, {"PRODUCT_TYPE", 0}, {"PARENT_ID", outer}}, "PRODUCT_ID");
    // No start date is given, so the search for the version in force has to accept one without it.
    const Value undated =
        add("CRM_PRICELIST_VERSIONS", {{"PRICELIST_ID", 0}, {"VERSION_NAME", "Undated"}}, "VERSION_ID");
    // Grows by one for each product: Audit fee costs 10, Audit review 11, and so on up to Travel
    // at 15. A price therefore identifies its product, and a mix-up would show.
    int price = 10;
    for (const auto& [name, department, group] : {std::tuple{"Audit fee", Value(), inner},
                                                  {"Audit review", audit, Value()},
                                                  {"Assurance", assurance, Value()},
                                                  {"Firm", firm, Value()},
                                                  {"Tax advice", tax, Value()},
                                                  {"Travel", Value(), Value()}}) {
        const Value product =
            add("CRM_PRODUCTS", {{"PRODUCT_NAME", name}, {"DEPARTMENT_ID", department}, {"PARENT_ID", group}},
                "PRODUCT_ID");
        db.execute("insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, PRODUCT_PRICE) values (:P, :V, :PRICE)",
                   {{"P", product}, {"V", undated}, {"PRICE", price++}});
    }

    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        // Sorted, because this test asks which products are offered and not in what order.
        const auto offered = [&] {
            QStringList products;
            for (const Row& row : dialog.DM.fbqProducts.rows())
                products << row["PRODUCT_NAME"].toString() + '|' + row["PRODUCT_PRICE"].toString();
            products.sort();
            return products;
        };
        ui.type(dialog, "DEPARTMENT_ID", "Audit");
        // Audit fee arrives through its outer group, Assurance and Firm from the departments
        // above, and Travel has no department at all. Tax advice, at 14, is the one left out.
        EXPECT_EQ(offered(), QStringList({"Assurance|12.0000", "Audit fee|10.0000", "Audit review|11.0000",
                                          "Firm|13.0000", "Travel|15.0000"}));
        ui.type(dialog, "DEPARTMENT_ID", "Tax");
        // Seen from Tax, the fee at 10 is missing: it has no department of its own but counts as
        // Audit's through its group.
        EXPECT_EQ(offered(), QStringList({"Firm|13.0000", "Tax advice|14.0000", "Travel|15.0000"}));
        ui.trigger(dialog, "acCancel");
    });
    lifecycle.New(client);
}

/// On the embedded database, where the open engagement hears of no change by itself.
class EditAudit : public EngagementFixture
{
protected:
    EditAudit()
    {
        RegisterEngagementModel();
        // Lets the engagement methods open the dialog when a test calls audits.Edit, instead of
        // calling a lifecycle object itself as the tests above do.
        RegisterAuditLifecycle();
    }
};

TEST_F(EditAudit, ALeaderChangedThroughEditLeadsTheOpenEngagementAtOnce)
{
    // Leads the engagement at first, so that the session's own user is not the leader until the
    // dialog makes him so.
    const qint64 ann = addSampleEmployee(db, "Ann", "Lead");
    switchToEngagement({{"AUDIT_NAME", "Audit"}, {"CONTRACTOR_ID", addClient("Client")}});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :ANN where AUDIT_ID = :ID",
               {{"ID", auditID}, {"ANN", ann}});
    IAuditDataMethods& audits = AuditApp->Audits();
    audits.Load();
    audits.OpenAudit(auditID);
    // The starting point of the test: without it, the last check could hold before anything was
    // changed.
    ASSERT_FALSE(audits.IsCurrentTeamleader());

    services.ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Edit engagement");
        services.ui.click(dialog, "Team");
        services.ui.type(dialog, "AUDIT_TEAM_LEADER", "Administrator");
        services.ui.trigger(dialog, "acSave");
    });
    // Edits the engagement that is open, through the same object that is asked afterwards.
    audits.Edit(auditID);

    EXPECT_EQ(audits.CurrentAuditID(), auditID);
    // Asked without another Load or OpenAudit: the edit itself has to bring the open engagement up
    // to date.
    EXPECT_TRUE(audits.IsCurrentTeamleader());
}

/// Cancel is the user's word to drop what the dialog changed, and it asks nothing; closing the dialog otherwise asks
/// whether to apply the changes, and keeps them only on Yes.
TEST_F(EditAudit, CancelDropsTheChangesUnaskedAndClosingOtherwiseAsksToApplyThem)
{
    switchToEngagement({{"AUDIT_NAME", "Audit"}, {"CONTRACTOR_ID", addClient("Client")}});
    // The stored value that the first three cases must leave alone.
    db.execute("update AUDIT_AUDITS set AUDIT_PLANNED_HOURS = 80 where AUDIT_ID = :ID", {{"ID", auditID}});
    IAuditDataMethods& audits = AuditApp->Audits();
    // Reads the table and not the dialog, so it tells what was really kept.
    const auto storedHours = [this] {
        return db.scalar("select AUDIT_PLANNED_HOURS from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}});
    };
    struct Case
    {
        // Either the name of the cancel action or "close", which stands for closing the window
        // directly.
        const char* closing;
        const char* answer; ///< to "Edit engagement: Apply updates?", or none when nothing is asked
        const char* stored;
    };
    // The order matters: the cases share one engagement, and the one answered Yes stores 120, so
    // it has to come last for the others to find 80.
    for (const Case& c : {Case{"acCancel", nullptr, "80"}, Case{"close", "Cancel", "80"}, Case{"close", "No", "80"},
                          Case{"close", "Yes", "120"}}) {
        SCOPED_TRACE(std::string(c.closing) + " " + (c.answer ? c.answer : "unasked"));
        services.ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            // A real change from 80 to 120, since a dialog left as it was would have nothing to
            // ask about.
            services.ui.type(dialog, "AUDIT_PLANNED_HOURS", "120");
            if (c.answer)
                services.ui.expectMessage("Edit engagement: \nApply updates?", c.answer);
            if (QString(c.closing) == "acCancel") {
                services.ui.trigger(dialog, "acCancel");
                // The cancel action has closed the dialog by itself, so there is nothing more to
                // do.
                return;
            }
            dialog.close();
            // Answering Cancel to the question only takes back the closing. The dialog is then
            // left by its cancel action, which asks nothing, so that Edit can return.
            if (QString(c.answer) == "Cancel") {
                EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open with its changes";
                services.ui.trigger(dialog, "acCancel");
            }
        });
        audits.Edit(auditID);
        services.ui.verify();
        EXPECT_EQ(storedHours().toString(), QString(c.stored));
    }
}

/// A name that code sets is checked as one typed: it is neither cut nor stored, and the dialog keeps it to be mended.
TEST_F(NewAudit, ANameLongerThanItsColumnIsRefusedWhole)
{
    services.restart("ANNA");
    const QString before = counts();
    ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
        ui.check(dialog, "AUDIT_IS_PLANNED");
        ui.type(dialog, "AUDIT_TEAM_LEADER", "ANNA");
        // Sets the field on the dataset, past the edit box, which could have stopped the typing at
        // the column's length.
        dialog.DM.fbdsAudit.set("AUDIT_NAME", QString(151, 'N'));
        ui.expectError("Engagement name: the text has 151 characters, and at most 150 fit.");
        ui.trigger(dialog, "acSave");
        ui.verify();
        // The refused save left none of the rows that a creation brings along.
        EXPECT_EQ(counts(), before);
        // All 151 characters are still there, so the user can shorten the name himself.
        EXPECT_EQ(dialog.DM.fbdsAudit["AUDIT_NAME"], QString(151, 'N'));
        // The longest name that fits: 150 passes where 151 did not.
        ui.type(dialog, "AUDIT_NAME", QString(150, 'N'));
        ui.trigger(dialog, "acSave");
    });
    EXPECT_TRUE(lifecycle.New(client));
    EXPECT_EQ(db.scalar("select AUDIT_NAME from AUDIT_AUDITS"), QString(150, 'N'));
}

/// Two users on one engagement: a colleague's change committed while the dialog stood open is kept by its save where
/// the dialog left that field as it read it; a field both changed takes the later save's value.
TEST_F(NewAudit, TheDialogsSaveKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    // Ben has the same rights as Anna, so the outcome depends on who saved what and when, not on
    // who may do more.
    services.addUser("BEN", {{"AuditEdit", aclWrite}, {"Audits", aclWrite}, {"Contractors", aclRead}});
    // One round for each row of the table below: what Ben stores, what Anna types, and the pair
    // expected in the database. The two table names default to the engagement's own row, so most
    // cases leave them out.
    struct Case
    {
        const char* what;
        /// BEN's column and value, committed while ANNA's dialog is open; ANNA's field, typed there.
        const char* his;
        Value hisValue;
        const char* hers;
        const char* herValue;
        /// "his|hers" as stored after ANNA's save.
        const char* stored;
        /// Where each is stored: the engagement's row, its options or its contract terms.
        const char* hisTable = "AUDIT_AUDITS";
        const char* herTable = "AUDIT_AUDITS";
    };
    // For instance "a contract term beside another": Ben stores a limit of 9000, Anna types a
    // delay of 30, and both stand as "9000.00|30". In the cases where both change one field the
    // pair holds the same value twice, Anna's, because she saves last.
    const Case cases[] = {
        {"another text", "AUDIT_PREVIOUS_AUDITOR", "Hale & Co", "AUDIT_NAME", "Annual audit", "Hale & Co|Annual audit"},
        {"a note", "AUDIT_NOTE", "Early visit asked for.", "AUDIT_SHIF", "FY24", "Early visit asked for.|FY24"},
        {"a mark the save defaults", "SMALL_TEAM", 1, "AUDIT_NAME", "Audit of the year", "1|Audit of the year"},
        {"the same field", "AUDIT_NAME", "Ben's name", "AUDIT_NAME", "Anna's name", "Anna's name|Anna's name"},
        {"an option", "DISABLE_DEPENDENCIES", 1, "AUDIT_NAME", "Audit with its rules off", "1|Audit with its rules off",
         "AUDIT_AUDITS_OPTIONS"},
        {"a contract term beside a field", "LIMIT_HOURS", 120, "AUDIT_NAME", "Audit within 120 hours",
         "120|Audit within 120 hours", "AUDIT_CONTRACT_PARAMS"},
        {"a contract term beside another", "LIMIT_AMOUNT", 9000, "INVOICE_PAYMENT_DELAY", "30", "9000.00|30",
         "AUDIT_CONTRACT_PARAMS", "AUDIT_CONTRACT_PARAMS"},
        {"the same contract term", "INVOICE_PAYMENT_DELAY", 15, "INVOICE_PAYMENT_DELAY", "30", "30|30",
         "AUDIT_CONTRACT_PARAMS", "AUDIT_CONTRACT_PARAMS"},
    };
    services.restart("ANNA");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh engagement for each case, so none inherits what an earlier one stored.
        const qint64 audit = plannedEngagement("Audit");
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                   {{"A", audit}, {"E", anna}});
        // The terms and options as an earlier save of the dialog left them.
        db.execute("insert into AUDIT_CONTRACT_PARAMS (AUDIT_ID, TERMS_CHOSEN) values (:A, 0)", {{"A", audit}});
        db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, OPTIONS_CHOSEN) values (:A, 1)", {{"A", audit}});
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            // Table and column names cannot be bound as parameters, so they are written into the
            // statement; the value and the id are bound.
            saving.execute(
                SqlText::dynamic(QString("update %1 set %2 = :V where AUDIT_ID = :A").arg(test.hisTable, test.his)),
                {{"V", test.hisValue}, {"A", audit}});
            // Ben's change is committed when the dialog has already read its fields and Anna has
            // not yet typed, so the dialog still holds the old value of his field.
            saving.commit();
            ui.type(dialog, test.hers, test.herValue);
            ui.trigger(dialog, "acSave");
        });
        EXPECT_TRUE(lifecycle.Edit(audit));
        const Params row{{"A", audit}};
        EXPECT_EQ(
            db.scalar(QString("select %1 from %2 where AUDIT_ID = :A").arg(test.his, test.hisTable), row).toString() +
                "|" +
                db.scalar(QString("select %1 from %2 where AUDIT_ID = :A").arg(test.hers, test.herTable), row)
                    .toString(),
            QString(test.stored));
    }
}

// Two who manage engagements change one member of its team at once. Anna's dialog writes what she changed of him and
// keeps what Ben stored meanwhile: the leave to edit the approach that Ben gave him when he added him stays when she
// adds him too, and one whom Ben took off the team is not put back by her change of his leave, which is refused as a
// change at the same moment.
TEST_F(NewAudit, TheTeamsSaveKeepsWhatAColleagueChangedMeanwhileOfTheSameMember)
{
    const struct
    {
        const char* what;
        /// Boris as the team stands when Anna's dialog reads it, and Ben's change of him meanwhile.
        const char* before;
        // Run inside the handler, so it takes effect after the dialog has read the team.
        const char* bens;
        /// Anna's change of his row in the dialog, and "member|edit method" as stored after her save, or the message
        /// she is shown.
        const char* herColumn;
        int herValue;
        // Doubles as the switch between the two outcomes: a text with '|' is the stored row, one
        // without it is the message of a refusal.
        const char* stored;
    } cases[] = {
        {"added by both", nullptr, "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
         "TEAM_MEMBER", 1, "1|1"},
        {"taken off meanwhile", "insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 0)",
         "delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", "EDIT_METHOD", 1,
         "The record has been deleted by another user, or is no longer available to you."},
        // Here the member is an employee of no login, whom Ben deletes from the firm before she adds him.
        {"his employee deleted meanwhile", nullptr,
         "delete from VIEW_EMPLOYEE where EMPLOYEE_ID = :E and cast(:A as bigint) > 0", "TEAM_MEMBER", 1,
         "has been deleted by another user"},
    };
    // The write right on HR is for the last case, in which Ben deletes an employee.
    services.addUser("BEN",
                     {{"AuditEdit", aclWrite}, {"Audits", aclWrite}, {"Contractors", aclRead}, {"HR", aclWrite}});
    services.restart("ANNA");
    // The refusal reaches her as the program tells it.
    const ErrorsToldByTheProgram programErrors;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const qint64 audit = plannedEngagement("Audit");
        // The case is recognised by the view that Ben's statement names; it needs an employee
        // other than Boris, who has a login.
        const bool ofNoLogin = QString(test.bens).contains("VIEW_EMPLOYEE");
        const Value member = ofNoLogin ? insertRow(db, "VIEW_EMPLOYEE", {{"EMPLOYEE_FIRSTNAME", "Vera"}}, "EMPLOYEE_ID")
                                       : Value(this->boris);
        // Hides the fixture's member of the same name. The statements of a case all take this
        // pair, which is why the deletion of the employee mentions :A as well.
        const Params boris{{"A", audit}, {"E", member}};
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                   {{"A", audit}, {"E", anna}});
        if (test.before)
            db.execute(test.before, boris);
        const bool refused = !QString(test.stored).contains('|');
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            saving.execute(SqlText::dynamic(test.bens), boris);
            saving.commit();
            // The row is still found after Ben's commit, as the dialog goes by what it read when
            // it opened.
            ASSERT_TRUE(dialog.DM.fbdsTeam.locate("EMPLOYEE_ID", member));
            if (refused)
                ui.expectMessage(test.stored);
            // In the refused cases the message is awaited from this block: posting the changed row
            // already writes it, and Save is never pressed.
            guard([&] {
                dialog.DM.fbdsTeam.edit();
                dialog.DM.fbdsTeam.set(test.herColumn, test.herValue);
                dialog.DM.fbdsTeam.post();
            });
            if (refused) {
                ui.verify();
                ui.trigger(dialog, "acCancel");
                return;
            }
            ui.trigger(dialog, "acSave");
        });
        lifecycle.Edit(audit);
        ui.verify();
        // The constant 1 stands for being a member, so a stored member reads "1|" and the leave to
        // edit. In the first case that leave is Ben's, since Anna only added the member.
        const QStringList stored =
            db.rows("select 1, EDIT_METHOD from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", boris);
        // After a refusal there must be no row at all, so the member whom Ben removed was not
        // brought back.
        EXPECT_EQ(stored, refused ? QStringList{} : QStringList{test.stored});
    }
}

/// Two dialogs on one engagement that has no contract terms yet: BEN's stores them first, then ANNA's, open since
/// before, adds what she set there to his row, where its own row was refused as a second one; the terms she left stay
/// his.
TEST_F(NewAudit, TwoDialogsGivingAnEngagementItsFirstTermsStoreOneRowWithWhatEachSet)
{
    services.addUser("BEN", {{"AuditEdit", aclWrite}, {"Audits", aclWrite}, {"Contractors", aclRead}});
    services.restart("ANNA");
    // The first round has Anna set a term of her own, giving "120|30|1". In the second she changes
    // only the name, so the delay stays empty and the terms are wholly Ben's: "120|-|1".
    for (const auto& [hers, herValue, stored] :
         {std::tuple{"INVOICE_PAYMENT_DELAY", "30", "120|30|1"}, {"AUDIT_NAME", "Audit within 120 hours", "120|-|1"}}) {
        SCOPED_TRACE(hers);
        // No terms are inserted for it, unlike in the test before, so the dialog opens on an
        // engagement without such a row.
        const qint64 audit = plannedEngagement("Audit");
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                   {{"A", audit}, {"E", anna}});
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            saving.execute(SqlText::dynamic("insert into VIEW_AUDIT_CONTRACT_PARAMS (AUDIT_ID, CONTRACT_PAYMENT_TYPE, "
                                            "ADDITIONAL_SERVICES_PAYMENT, LIMIT_TYPE, LIMIT_HOURS, TERMS_CHOSEN) "
                                            "values (:A, 0, 0, 0, 120, 1)"),
                           {{"A", audit}});
            // His row is there before she saves, though her dialog still believes there is none.
            saving.commit();
            ui.type(dialog, hers, herValue);
            ui.trigger(dialog, "acSave");
        });
        EXPECT_TRUE(lifecycle.Edit(audit));
        EXPECT_EQ(db.rows("select LIMIT_HOURS, coalesce(INVOICE_PAYMENT_DELAY, '-'), TERMS_CHOSEN "
                          "from AUDIT_CONTRACT_PARAMS where AUDIT_ID = :A",
                          {{"A", audit}}),
                  QStringList{stored});
    }
}

/// Two dialogs giving an engagement its first terms at the same instant: BEN's insert of them stands uncommitted as
/// ANNA's save writes hers. Once his save has ended her save takes of his row only the term she set, the same Save:
/// she had to save a second time. Where his save stays open past the moment her save waits, hers is refused as a
/// change at the same moment, in the system's words and with the dialog open, and her next one does the same.
TEST_F(NewAudit, TwoDialogsSavingAnEngagementsFirstTermsAtOnceKeepBothWithOneSaveOnceTheOtherEnds)
{
    services.addUser("BEN", {{"AuditEdit", aclWrite}, {"Audits", aclWrite}, {"Contractors", aclRead}});
    services.restart("ANNA");
    // The refusal reaches the user as the program tells it.
    const ErrorsToldByTheProgram programErrors;
    // Two rounds: in the first Ben's transaction ends while her save is trying, in the second it
    // outlasts her save.
    for (const bool hisEnds : {true, false}) {
        SCOPED_TRACE(hisEnds ? "his save ends" : "his save stays open");
        const qint64 audit = plannedEngagement(hisEnds ? "Audit" : "Review");
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                   {{"A", audit}, {"E", anna}});
        Connection colleague(db.options("BEN"));
        // Opened outside the handler, because it has to stay open across several statements of
        // Anna's save and, in the second round, beyond its end.
        Transaction bens(colleague);
        // Counts Anna's attempts to write the terms: Ben inserts at the first and, in the round
        // where his save ends, commits at the next.
        int merges = 0;
        // The key under which the hook is registered and later removed.
        QObject context;
        beforeEachStatement().add(&context, [&](const SqlText& sql) {
            // Lets all other statements pass. Ben's own write is an insert, not a merge, so it is
            // not taken for one of her attempts.
            if (!sql.text().contains("merge into VIEW_AUDIT_CONTRACT_PARAMS"))
                return;
            // His row stands uncommitted as her first write runs; he commits as she writes again.
            if (++merges == 1)
                bens.execute(
                    SqlText::dynamic("insert into VIEW_AUDIT_CONTRACT_PARAMS (AUDIT_ID, CONTRACT_PAYMENT_TYPE, "
                                     "ADDITIONAL_SERVICES_PAYMENT, LIMIT_TYPE, LIMIT_HOURS, TERMS_CHOSEN) "
                                     "values (:A, 0, 0, 0, 120, 1)"),
                    {{"A", audit}});
            else if (hisEnds && bens.isActive())
                bens.commit();
        });
        // In the first round a single Save must be enough; in the second the first Save fails
        // visibly and a further one succeeds.
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            ui.type(dialog, "INVOICE_PAYMENT_DELAY", "30");
            if (!hisEnds)
                ui.expectMessage("Another user changed the same data at the same moment");
            ui.trigger(dialog, "acSave");
            ui.verify();
            // The save went through in this round and closed the dialog, so nothing is left to
            // press.
            if (hisEnds)
                return;
            ASSERT_TRUE(dialog.isVisible());
            // Removed before Ben commits and she saves again, so that her second save runs without
            // the hook.
            beforeEachStatement().remove(&context);
            bens.commit();
            ui.trigger(dialog, "acSave");
        });
        EXPECT_TRUE(lifecycle.Edit(audit));
        // The hook holds references to the counter and to Ben's transaction, which both end with
        // this pass of the loop, so it must be gone by then. The first round arrives here with it
        // still registered.
        beforeEachStatement().remove(&context);
        // Both rounds end with the same row: the limit of 120 is Ben's, the delay of 30 is Anna's,
        // and the terms count as chosen.
        EXPECT_EQ(db.rows("select LIMIT_HOURS, coalesce(INVOICE_PAYMENT_DELAY, '-'), TERMS_CHOSEN "
                          "from AUDIT_CONTRACT_PARAMS where AUDIT_ID = :A",
                          {{"A", audit}}),
                  QStringList{"120|30|1"});
    }
}

} // namespace
} // namespace quenley::test
