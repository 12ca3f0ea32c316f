/*
 * Tests how the units covered by an engagement are chosen, stored and protected, from the marking
 * window down to the database procedures. One fixture sets up three units and an engagement that
 * covers the first, and a second fixture repeats this on a server with users of different access.
 * Window tests queue their dialog handlers first and then call Edit(), so the ticking happens
 * inside the handlers while the window is open. The outcome is read back from the table with
 * covered(), apart from what the window shows.
 */
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/engagement_parts.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/auditees_form.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement_fixture.h"
#include "platform/report/preview/preview_window.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/reports_module.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"

namespace quenley::test {
namespace {

/// A structure of three units; the engagement covers the first.
class Auditees : public EngagementFixture
{
protected:
    // The place is passed on to the base fixture, so the derived server fixture gets the same
    // structure, units and coverage. U2 and U3 start out uncovered, which leaves the tests units
    // to add.
    explicit Auditees(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditLifecycle();
        // The key returned here goes into each unit below, so the structure has to be inserted
        // first.
        structure = insertRow(db, "NOM_AUDITEE_STRUCTURES", {{"STRUCTURE_CODE", "S"}, {"STRUCTURE_NAME", "Units"}},
                              "STRUCTURE_ID")
                        .toInt64();
        // Keys are appended in the order of the codes, so units[0] is U1, units[1] is U2 and
        // units[2] is U3 in all the tests.
        for (const char* code : {"U1", "U2", "U3"})
            units << insertRow(db, "NOM_AUDITEES",
                               {{"AUDITEE_CODE", code},
                                {"AUDITEE_NAME", QString("Unit ") + code},
                                {"STRUCTURE_ID", structure}},
                               "AUDITEE_ID")
                         .toInt64();
        switchToEngagement();
        // The row goes straight into the table, without the window or the marking procedure, so
        // the starting state depends on neither of the things under test.
        db.execute("insert into AUDIT_AUDITEES (AUDIT_ID, AUDITEE_ID) values (:A, :U)",
                   {{"A", auditID}, {"U", units[0]}});
    }

    // Joins to the nomenclature to return codes instead of keys, sorted, so that expectations can
    // be plain lists whatever the order of insertion. An engagement without covered units gives an
    // empty list.
    QStringList covered(qint64 audit)
    {
        return db.rows("select N.AUDITEE_CODE from AUDIT_AUDITEES A join NOM_AUDITEES N on N.AUDITEE_ID = A.AUDITEE_ID "
                       "where A.AUDIT_ID = :A order by 1",
                       {{"A", audit}});
    }

    qint64 structure = -1;
    QList<qint64> units;
    // Bound to a member of the base fixture, which is already constructed when this initializer
    // runs.
    UiDriver& ui = services.ui;
};

TEST_F(Auditees, TheWindowMarksWhatTheEngagementCoversAndWritesOnlyOnSave)
{
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
    // The handler has to be queued before Edit() opens the window. It captures by reference, which
    // is sound because Edit() is called while the locals of this test are still alive.
    ui.expectDialog<TAuditDataMethodsAuditees>([&](TAuditDataMethodsAuditees& form) {
        DataSet& rows = form.ibdsMain;
        // A failed ASSERT leaves only this lambda, not the test, so the checks after Edit() still
        // run.
        ASSERT_EQ(rows.rowCount(), 3) << "every unit of the nomenclature";
        EXPECT_TRUE(rows.locate("AUDITEE_ID", units[0]));
        EXPECT_TRUE(rows["IS_AUDITED"].toBool());
        rows.edit();
        rows.set("IS_AUDITED", false);
        rows.post();
        // The same unit is ticked and posted twice on purpose. On the first pass the mark is
        // false, so its negation gives true; on the second the negation gives false, but the
        // comparison with units[2] keeps the value true. U3 therefore ends up ticked after two
        // posts, and the save must still store one row for it.
        for (const qint64 unit : {units[2], units[2]}) {
            EXPECT_TRUE(rows.locate("AUDITEE_ID", unit));
            rows.edit();
            rows.set("IS_AUDITED", !rows["IS_AUDITED"].toBool() || unit == units[2]);
            rows.post();
        }
        // Read while the window is open with three posts behind it: posting changes the window's
        // rows, and the table follows only with acSave.
        EXPECT_EQ(covered(auditID), QStringList{"U1"}) << "nothing is stored before the save";
        UiDriver::screenshot(form, "auditees");
        // Handlers are nested in the order in which the windows appear: the chooser is expected
        // before printing is triggered, and the preview before the report is double-clicked.
        // Printing comes before the save, so the report is opened while the marks are still
        // pending.
        ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
            GridDriver list(chooser);
            EXPECT_EQ(list.current("REPORT_NAME"), "Auditees");
            ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
                UiDriver::screenshot(preview, "auditees-report");
                ui.trigger(preview, "acClose");
            });
            list.doubleClick(list->currentRow());
            ui.trigger(chooser, "acClose");
        });
        ui.trigger(form, "acPrintAuditees");
        ui.trigger(form, "acSave");
    });
    engagement.Part<IAuditDataAuditees>().Edit();
    // U1 was unticked, U2 was left alone and U3 was ticked, so the stored set goes from U1 to U3.
    EXPECT_EQ(covered(auditID), QStringList{"U3"}) << "unticked, and ticked twice but stored once";

    ui.expectDialog<TAuditDataMethodsAuditees>([&](TAuditDataMethodsAuditees& form) {
        EXPECT_TRUE(form.ibdsMain.locate("AUDITEE_ID", units[1]));
        form.ibdsMain.edit();
        form.ibdsMain.set("IS_AUDITED", true);
        form.ibdsMain.post();
        // The question comes up because a posted tick is still unsaved when the window closes. The
        // answer has to be queued before Close(), and "No" must drop the tick on U2.
        ui.expectMessage("Apply updates?", "No");
        form.Close();
    });
    engagement.Part<IAuditDataAuditees>().Edit();
    EXPECT_EQ(covered(auditID), QStringList{"U3"}) << "a window closed without saving changes nothing";
}

TEST_F(Auditees, ACopyCoversTheSameUnitsAndANewEngagementTakesThoseOfItsPlan)
{
    // The procedure is called with the source engagement alone and returns the key of the copy.
    const qint64 copy = db.scalar("execute procedure COPY_AUDIT(:A)", {{"A", auditID}}).toInt64();
    EXPECT_EQ(covered(copy), QStringList{"U1"});

    // An audited entity of a year plan covers two units in the assessment behind the plan.
    const Value universe = insertRow(db, "NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "UNI"}}, "UNIVERSE_ID");
    const Value entity =
        insertRow(db, "NOM_AUDITED_ENTITIES", {{"ENTITY_CODE", "E"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    // The assessment names the structure whose units can be covered, and it is the link between a
    // plan and the units: the year plan points to the strategic plan, which points to this
    // assessment.
    const Value assessment = insertRow(db, "RA_ASSESSMENTS",
                                       {{"ASSESSMENT_NAME", "Risks"},
                                        {"AUDIT_PERIOD", 2026},
                                        {"UNIVERSE_ID", universe},
                                        {"AUDITEE_STRUCTURE_ID", structure}},
                                       "ASSESSMENT_ID");
    const Value strategic = insertRow(
        db, "RA_STRATEGIC_PLAN",
        {{"SPLAN_NAME", "Plan"}, {"SPLAN_YEAR", 2026}, {"SPLAN_PERIOD_YEARS", 3}, {"ASSESSMENT_ID", assessment}},
        "SPLAN_ID");
    const Value year = insertRow(db, "RA_PLANS", {{"PLAN_YEAR", 2026}, {"STRATEGIC_PLAN_ID", strategic}}, "PLAN_ID");
    // U2 and U3 are chosen because the fixture's own engagement covers U1, so a result taken from
    // the wrong engagement would show.
    for (const qint64 unit : {units[1], units[2]})
        db.execute("insert into AUDITED_ENTITY_AUDITEES (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID) values (:E, :U, :A)",
                   {{"E", entity}, {"U", unit}, {"A", assessment}});
    // The engagement gets only an entity and a year plan. Its units are found by following year,
    // strategic and assessment to the two rows above, which gives U2 and U3.
    const qint64 planned =
        addBareEngagement(db, methodID, {{"AUDITED_ENTITY_ID", entity}, {"AUDIT_ANNUAL_PLAN_ID", year}});
    EXPECT_EQ(covered(planned), QStringList({"U2", "U3"})) << "taken when the methodology is copied";
    EXPECT_EQ(db.rows("select ENTITY_CODE from GET_AUDIT_PLAN_AUDITEE_ENTITIES(:P)", {{"P", year}}), QStringList{"E"});

    // A year plan without a strategic plan keeps the assessment on which it planned each entity.
    const Value alone = insertRow(db, "RA_PLANS", {{"PLAN_YEAR", 2026}}, "PLAN_ID");
    EXPECT_EQ(db.rows("select ENTITY_CODE from GET_AUDIT_PLAN_AUDITEE_ENTITIES(:P)", {{"P", alone}}), QStringList{})
        << "nothing planned in it yet";
    // Without a strategic plan the assessment can't be reached from the plan itself. The items row
    // carries it, together with the plan and the entity, so the same two units are found by this
    // second route.
    db.execute("insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID) values (:P, :E)", {{"P", alone}, {"E", entity}});
    db.execute("insert into AUDITED_ENTITY_PLAN_ITEMS (PLAN_ID, ENTITY_ID, ASSESSMENT_ID) values (:P, :E, :A)",
               {{"P", alone}, {"E", entity}, {"A", assessment}});
    const qint64 ofAlone =
        addBareEngagement(db, methodID, {{"AUDITED_ENTITY_ID", entity}, {"AUDIT_ANNUAL_PLAN_ID", alone}});
    EXPECT_EQ(covered(ofAlone), QStringList({"U2", "U3"}));

    // Deleting the copy must remove its coverage rows and leave those of the engagement it was
    // copied from.
    db.execute("execute procedure DELETE_AUDIT(:A)", {{"A", copy}});
    EXPECT_EQ(covered(copy), QStringList{});
    EXPECT_EQ(covered(auditID), QStringList{"U1"});
}

/// On the server, where Anna has full access to the whole engagement, Rita may only read it, Dan is denied it, and
/// Otto is not on the team.
class AuditeesOnServer : public Auditees
{
protected:
    AuditeesOnServer() : Auditees(TestServices::Server)
    {
        // Otto gets the same rights as the three users below but no row in AUDIT_TEAMS, so his
        // refusals come from the missing membership alone.
        services.addUser("OTTO", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        // The access levels are set on the engagement's root step, since the units belong to the
        // engagement as a whole and not to one section.
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        // Level 3 is full access, 2 is reading and 1 is denial. All three users have equal general
        // rights and are on the team, so the level is the one difference between them.
        for (const auto& [login, level] : {std::pair{"ANNA", 3}, {"RITA", 2}, {"DAN", 1}}) {
            const qint64 member = services.addUser(login, {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", member}});
            db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, :L, 1, 1)",
                       {{"S", root}, {"A", auditID}, {"E", member}, {"L", level}});
        }
    }

    // Marks or unmarks a unit as the given user, on a connection of that user's own, and returns
    // the error text, or "no error" when the server accepts it. It calls the procedure directly,
    // so what is tested is the server's own check, without the window in front of it.
    std::string mark(const QString& login, qint64 unit, int audited)
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(
                Sql{"execute procedure UPDATE_AUDIT_AUDITEE(:AUDIT_ID, :AUDITEE_ID, :IS_AUDITED)"},
                {{"AUDIT_ID", auditID}, {"AUDITEE_ID", unit}, {"IS_AUDITED", audited}});
        });
    }
};

// The auditees belong to the whole engagement, as its trial balance does: only full access to its root changes them.
TEST_F(AuditeesOnServer, OnlyTheTeamWithFullAccessMarksThemAndOnlyWhileTheEngagementIsOpen)
{
    EXPECT_THAT(mark("OTTO", units[1], 1), testing::HasSubstr("ERRNOTATEAMMEMBER"));
    for (const char* login : {"RITA", "DAN"}) {
        EXPECT_THAT(mark(login, units[1], 1), testing::HasSubstr("ERRNOPERMISSIONS")) << login;
        // Removing U1, which is covered, is tried as well as adding U2, so both directions of the
        // mark are shown to be refused.
        EXPECT_THAT(mark(login, units[0], 0), testing::HasSubstr("ERRNOPERMISSIONS")) << login;
        // Writes to the table without the procedure: the permission must hold there too, or a user
        // could get round the check with a plain insert.
        EXPECT_THAT(errorOf([&] {
                        Connection connection(db.options(login));
                        connection.defaultTransaction().execute(
                            Sql{"insert into AUDIT_AUDITEES (AUDIT_ID, AUDITEE_ID) values (:A, :U)"},
                            {{"A", auditID}, {"U", units[2]}});
                    }),
                    testing::HasSubstr("ERRNOPERMISSIONS"))
            << login;
    }
    EXPECT_EQ(covered(auditID), QStringList{"U1"});
    // U1 is covered at this point, so the count of zero shows that the view filters by user and is
    // not just empty.
    Connection otto(db.options("OTTO"));
    EXPECT_EQ(otto.defaultTransaction().scalar(Sql{"select count(*) from VIEW_AUDIT_AUDITEES"}).toInt(), 0)
        << "nor sees another team's";
    // Anna adds U2 and then removes U1, which moves the coverage from U1 to U2 and proves that
    // full access allows both.
    EXPECT_EQ(mark("ANNA", units[1], 1), "no error");
    EXPECT_EQ(mark("ANNA", units[0], 0), "no error");
    EXPECT_EQ(covered(auditID), QStringList{"U2"});

    // Once a finishing date is set, full access no longer helps. Adding U3 and removing U2 both
    // fail, with an error different from the one for missing permission, and U2 stays as it was.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_THAT(mark("ANNA", units[2], 1), testing::HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(mark("ANNA", units[1], 0), testing::HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(covered(auditID), QStringList{"U2"});
}

// The window lets tick only who the server lets mark the units: Anna while the engagement is open, not Rita who only
// reads it, and nobody once it is locked. The others still see what it covers.
TEST_F(AuditeesOnServer, TheWindowIsForReadingWhereTheServerWouldRefuseTheMarks)
{
    // The field marks says whether the window should accept ticks. Anna appears twice, so that the
    // lock alone accounts for the change from true to false.
    const struct
    {
        const char* login;
        bool locked;
        bool marks;
    } cases[] = {{"ANNA", false, true}, {"RITA", false, false}, {"ANNA", true, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.login) + (entry.locked ? ", locked" : ""));
        // A null date reopens the engagement and a real one locks it. Setting it in each case
        // keeps the cases independent of their order.
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = :F where AUDIT_ID = :A",
                   {{"A", auditID}, {"F", entry.locked ? Value(QDate(2026, 1, 4)) : Value()}});
        // The program is restarted as the user of this case after the lock is set, and the
        // engagement is opened only then, so both user and lock are in place when the window asks
        // for them.
        services.restart(entry.login);
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
        ui.expectDialog<TAuditDataMethodsAuditees>([&](TAuditDataMethodsAuditees& form) {
            EXPECT_EQ(form.ibdsMain.rowCount(), 3);
            EXPECT_EQ(!form.ibdsMain.isReadOnly(), entry.marks);
            ui.trigger(form, "acCancel");
        });
        engagement.Part<IAuditDataAuditees>().Edit();
        // Verified inside the loop, so that a failure is reported under the trace of the case it
        // belongs to.
        ui.verify();
    }
    // Each window was cancelled, including the one in which Anna could tick, so the coverage is
    // that of the fixture.
    EXPECT_EQ(covered(auditID), QStringList{"U1"});
}

// Anna ticks a unit that a colleague deleted from the structure while her window stood open: she is told that
// what it refers to was deleted by another user, not the server's account of a foreign key, and nothing is stored.
TEST_F(AuditeesOnServer, AUnitAColleagueDeletedMeanwhileIsRefusedAsGoneWithNothingStored)
{
    services.addUser("NORA", {{"Nomenclatures", aclWrite}});
    services.restart("ANNA");
    const ErrorsToldByTheProgram programErrors;
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
    ui.expectDialog<TAuditDataMethodsAuditees>([&](TAuditDataMethodsAuditees& form) {
        // The colleague works on a second connection while Anna's window is open, and commits
        // before the tick, so that the deletion is already final when Anna's mark reaches the
        // server.
        Connection colleague(db.options("NORA"));
        colleague.defaultTransaction().execute(Sql{"delete from NOM_AUDITEES where AUDITEE_ID = :U"},
                                               {{"U", units[2]}});
        colleague.defaultTransaction().commit();
        // The unit is still found because the window holds the rows it read on opening, before the
        // deletion.
        ASSERT_TRUE(form.ibdsMain.locate("AUDITEE_ID", units[2]));
        ui.expectMessage("has been deleted by another user");
        // The post raises its error inside guard(), so the handler carries on to the checks below.
        // The expected message has to be queued before this point.
        guard([&] {
            form.ibdsMain.edit();
            form.ibdsMain.set("IS_AUDITED", true);
            form.ibdsMain.post();
        });
        ui.verify();
        // The refusal must not close the window; the user stays in it and leaves by cancelling.
        EXPECT_TRUE(form.isVisible());
        ui.trigger(form, "acCancel");
    });
    engagement.Part<IAuditDataAuditees>().Edit();
    ui.verify();
    EXPECT_EQ(covered(auditID), QStringList{"U1"});
}

} // namespace
} // namespace quenley::test
