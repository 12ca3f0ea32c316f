#include "planning/assessments/assessment_forms.h"
#include "planning_fixture.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/editors/text/text_forms.h"

#include <QPlainTextEdit>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class AssessmentJourney : public PlanningJourney
{
protected:
    /// Opens the matrix of the fixture's assessment from its list, and runs `work` in it.
    void inMatrix(const std::function<void(TAuditPlanningRiskAssessmentForm&, GridDriver&)>& work)
    {
        inAssessmentWindow<TAuditPlanningRiskAssessmentForm>("acEdit", [&](TAuditPlanningRiskAssessmentForm& form) {
            GridDriver grid(form.grMatrix);
            work(form, grid);
        });
    }

    static QString factor(qint64 id) { return TAssessmentMatrix::FactorField(id); }

    /// The row of an entity as the matrix holds it.
    static Row rowOf(TAuditPlanningRiskAssessmentForm& form, const QString& code)
    {
        return form.Matrix.Rows.findAnywhere("Code", code);
    }

    QStringList stored()
    {
        return db.rows("select E.ENTITY_CODE, F.FACTOR_CODE, V.ASSESSMENT_VALUE from AUDITED_ENTITY_RF_ASSESSMENTS V "
                       "join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = V.ENTITY_ID "
                       "join RA_RISK_FACTORS F on F.FACTOR_ID = V.FACTOR_ID "
                       "where V.ASSESSMENT_ID = :A order by 1, 2",
                       {{"A", plan.assessment}});
    }

    QStringList results()
    {
        return db.rows("select E.ENTITY_CODE, R.ASSESSMENT_SCORE, R.ACCEPTED_HOURS, R.ACCEPTED_PERIODICITY, "
                       "R.ACCEPTED_RISKLEVEL from AUDITED_ENTITY_RISK_ASSESSMENTS R "
                       "join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = R.ENTITY_ID where R.ASSESSMENT_ID = :A order by 1",
                       {{"A", plan.assessment}});
    }
};

TEST_F(AssessmentJourney, ScoresFollowEachFactorAndTheAcceptedValuesAreSavedAndReadBack)
{
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        // Only the entities that are no group, each starting with 3 for every factor.
        EXPECT_EQ(grid.rows({"Code", "Name"}), (QStringList{"N|North plant", "S|South plant"}));
        EXPECT_EQ(rowOf(form, "N")["TotalResult"].toDecimal(), Decimal::fromDouble(2.925));
        EXPECT_EQ(grid.cell(0, "CalculatedRiskLevel"), "Below Medium");
        // A factor's title tells its name and description.
        EXPECT_EQ(grid.titleHint(factor(plan.a1)), "History\nHow it was");
        ui.screenshot(form, "planning-risk-assessment");

        // Weights 1.5 and 2 with values 3 and 4 make 12.5, times 0.25 a result of 3.125.
        grid.select("Code", "N");
        grid.type(factor(plan.a2), "4");
        grid.post();
        const Row north = rowOf(form, "N");
        EXPECT_EQ(north["RiskScore" + QString::number(plan.riskA)].toDecimal(), Decimal::fromDouble(12.5));
        EXPECT_EQ(north["RiskResult" + QString::number(plan.riskA)].toDecimal(), Decimal::fromDouble(3.125));
        EXPECT_EQ(north["TotalResult"].toDecimal(), Decimal::fromDouble(3.425));

        // A total on a range's high score falls into that range; one above it into the next.
        const struct
        {
            int a1, a2, b1;
            double total;
            int level, hours, periodicity;
        } cases[] = {{4, 4, 0, 3.5, 2, 40, 3}, {4, 4, 1, 3.6, 4, 80, 1}, {5, 5, 5, 4.875, 4, 80, 1}};
        for (const auto& c : cases) {
            form.Matrix.Rows.update(north.id(),
                                    {{factor(plan.a1), c.a1}, {factor(plan.a2), c.a2}, {factor(plan.b1), c.b1}});
            const Row row = rowOf(form, "N");
            EXPECT_EQ(row["TotalResult"].toDecimal(), Decimal::fromDouble(c.total)) << c.total;
            EXPECT_EQ(row["CalculatedRiskLevel"].toInt(), c.level) << c.total;
            EXPECT_EQ(row["RecommendedHours"].toInt(), c.hours) << c.total;
            EXPECT_EQ(row["MinPeriodicity"].toInt(), c.periodicity) << c.total;
        }
        form.Matrix.Rows.update(north.id(), {{factor(plan.a1), 4}, {factor(plan.a2), 4}, {factor(plan.b1), 1}});

        // A cleared factor is the default 3, on screen and in the scores; text that is no value changes nothing.
        grid.select("Code", "S");
        grid.type(factor(plan.a1), "");
        grid.post();
        EXPECT_EQ(rowOf(form, "S")[factor(plan.a1)].toInt(), 3);
        EXPECT_THROW(form.Matrix.Rows.setText(factor(plan.a1), "x"), ValidationError);
        EXPECT_THROW(form.Matrix.Rows.setText(factor(plan.a1), "6"), ValidationError);
        form.Matrix.Rows.cancel();
        EXPECT_EQ(rowOf(form, "S")[factor(plan.a1)].toInt(), 3);

        // With nothing selected every row accepts what was calculated, values typed before included.
        form.Matrix.Rows.update(rowOf(form, "S").id(), {{"Hours", 7}});
        ui.trigger(form, "acUseCalculated");
        EXPECT_EQ(grid.rows({"Code", "Hours", "RiskLevel", "Periodicity"}),
                  (QStringList{"N|80|Above Medium|1", "S|40|Below Medium|3"}));
        ui.trigger(form, "acSave");
    });

    // Only the values that changed are stored; the server computes each total from them, 3 for the others.
    EXPECT_EQ(stored(), (QStringList{"N|A1|4", "N|A2|4", "N|B1|1"}));
    EXPECT_EQ(results(), (QStringList{"N|3.6000|80|1|4", "S|2.9250|40|3|2"}));

    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        EXPECT_EQ(
            grid.rows({"Code", factor(plan.a1), factor(plan.a2), factor(plan.b1), "Hours", "RiskLevel", "Periodicity"}),
            (QStringList{"N|4|4|1|80|Above Medium|1", "S|3|3|3|40|Below Medium|3"}));
        EXPECT_EQ(rowOf(form, "N")["TotalResult"].toDecimal(), Decimal::fromDouble(3.6));
        ui.trigger(form, "acCancel");
    });
}

// Two planners change one entity at once, one its factors and accepted hours, the other its accepted level: each save
// writes the accepted values that its window changed and keeps the other's, and the total is the server's, from every
// factor value stored.
TEST_F(AssessmentJourney, ASaveKeepsTheAcceptedValuesThatAColleagueChangedMeanwhile)
{
    db.execute("execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:A, :N, 24, 2, 1)",
               {{"A", plan.assessment}, {"N", plan.north}});
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        // The colleague's window stores another factor and the accepted level and periodicity of "North".
        db.execute("execute procedure PLANNING_MATRIX_SET_FACTORS(:A, :N, :F, 5)",
                   {{"A", plan.assessment}, {"N", plan.north}, {"F", plan.b1}});
        db.execute("execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:A, :N, 24, 3, 5)",
                   {{"A", plan.assessment}, {"N", plan.north}});
        grid.select("Code", "N");
        grid.type(factor(plan.a2), "4");
        grid.type("Hours", "60");
        grid.post();
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(stored(), (QStringList{"N|A2|4", "N|B1|5"}));
    // 1.5 x 3 + 2 x 4 = 12.5 of 0.25, and 5 x 1 of 0.1: 3.125 and 0.5.
    EXPECT_EQ(results(), (QStringList{"N|3.6250|60|3|5"}));
}

TEST_F(AssessmentJourney, TheTitlesOfTheAcceptedEffortAndOfTheFactorsExplainThemAndSortNothing)
{
    db.execute("update AUDIT_RISK_WORK_VERSIONS set VERSION_DESCRIPTION = 'Hours follow the score.', "
               "VERSION_DESCRIPTION_TYPE = 3 where VERSION_ID = :V",
               {{"V", plan.hours}});
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        const QStringList order = grid.rows({"Code"});
        // The version's description, as the plain text that its type says it is.
        ui.expectDialog<TVelEditorsTextForm>([&](TVelEditorsTextForm& viewer) {
            EXPECT_EQ(viewer.Text().trimmed(), "Hours follow the score.");
            EXPECT_TRUE(UiDriver::find<QPlainTextEdit>(viewer, "meEdit").isReadOnly());
            ui.trigger(viewer, "acClose");
        });
        grid.clickTitle("Hours");
        ui.verify();
        EXPECT_EQ(grid->column("Hours").spec().sortRank, 0);

        // A factor's name and description, shown beside the matrix.
        grid.clickTitle(factor(plan.a1));
        const QList<TVelEditorsTextForm*> shown = UiDriver::windows<TVelEditorsTextForm>();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.first()->Text().trimmed(), "History\nHow it was");
        shown.first()->close();
        EXPECT_EQ(grid->column(factor(plan.a1)).spec().sortRank, 0);

        // Any other title sorts.
        grid.clickTitle("Code");
        grid.clickTitle("Code");
        EXPECT_EQ(grid.rows({"Code"}), (QStringList{order.rbegin(), order.rend()}));
        ui.trigger(form, "acCancel");
    });

    // Without a description the title does nothing.
    db.execute("update AUDIT_RISK_WORK_VERSIONS set VERSION_DESCRIPTION = null where VERSION_ID = :V",
               {{"V", plan.hours}});
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        grid.clickTitle("Hours");
        UiDriver::settle();
        EXPECT_TRUE(UiDriver::windows<TVelEditorsTextForm>().isEmpty());
        ui.trigger(form, "acCancel");
    });
}

TEST_F(AssessmentJourney, TheCloseBoxKeepsNothingAndAsksNothing)
{
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        grid.select("Code", "N");
        grid.type(factor(plan.a1), "5");
        grid.type("Hours", "12");
        grid.post();
        ASSERT_TRUE(form.Matrix.Rows.hasChanges());
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(stored(), QStringList{});
    EXPECT_EQ(results(), QStringList{});
}

TEST_F(AssessmentJourney, AValueOfAnotherVersionIsLeftOutAndAFailedSaveKeepsNothingAndTheEdits)
{
    // A value stored for a factor of another catalogue version, as an older program could leave it.
    const qint64 other = plan.insert("insert into RA_RISK_VERSIONS (VERSION_CODE) values ('OLD') returning VERSION_ID");
    const qint64 risk = plan.insert("insert into RA_RISKS (RISK_NAME, VERSION_ID) values ('Old', :V) returning RISK_ID",
                                    {{"V", other}});
    const qint64 stale = plan.insert("insert into RA_RISK_FACTORS (RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_WEIGHT) "
                                     "values (:R, 'X', 'Old factor', 1) returning FACTOR_ID",
                                     {{"R", risk}});
    db.execute("insert into AUDITED_ENTITY_RF_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, FACTOR_ID, ASSESSMENT_VALUE) "
               "values (:A, :E, :F, 5)",
               {{"A", plan.assessment}, {"E", plan.north}, {"F", stale}});

    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        EXPECT_EQ(grid.rows({"Code", factor(plan.a1)}), (QStringList{"N|3", "S|3"}));
        EXPECT_EQ(rowOf(form, "N")["TotalResult"].toDecimal(), Decimal::fromDouble(2.925));

        form.Matrix.Rows.update(rowOf(form, "N").id(), {{factor(plan.a1), 5}, {"Hours", 12}});
        form.Matrix.Rows.update(rowOf(form, "S").id(), {{factor(plan.a1), 0}});
        // Meanwhile another user takes the south plant out of the universe: the save is refused whole.
        db.execute("delete from NOM_AUDITED_ENTITIES where ENTITY_ID = :E", {{"E", plan.south}});
        ui.expectError("IncorrectOperation");
        ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(rowOf(form, "N")[factor(plan.a1)].toInt(), 5);
        EXPECT_EQ(rowOf(form, "N")["Hours"].toInt(), 12);
        EXPECT_TRUE(form.Matrix.Rows.hasChanges());
        EXPECT_EQ(results(), QStringList{});
        EXPECT_EQ(stored(), QStringList{"N|X|5"});
        ui.trigger(form, "acCancel");
    });
}

TEST_F(AssessmentJourney, SetValueFillsTheSelectedCellsAndUseCalculatedOnlyTheSelectedRows)
{
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        grid.click(0, "Hours");
        grid.click(1, "Periodicity", Qt::ShiftModifier);
        ui.expectInput("12");
        ui.expectMessage("A risk level is one of 1 to 5.");
        ui.trigger(form, "acSetValue");
        // No level is accepted yet: the cell stays empty, where it read a bare 0 that is none of the levels.
        EXPECT_EQ(grid.rows({"Code", "Hours", "RiskLevel", "Periodicity"}), (QStringList{"N|12||12", "S|12||12"}));
        // A value that is no whole number changes nothing.
        ui.expectInput("many");
        ui.expectMessage("\"many\" is not a whole number; nothing was changed.");
        ui.trigger(form, "acSetValue");
        EXPECT_EQ(grid.rows({"Code", "Hours"}), (QStringList{"N|12", "S|12"}));

        grid.clickIndicator(1);
        ui.trigger(form, "acUseCalculated");
        EXPECT_EQ(grid.rows({"Code", "Hours", "RiskLevel", "Periodicity"}),
                  (QStringList{"N|12||12", "S|40|Below Medium|3"}));
        ui.trigger(form, "acCancel");
    });
    EXPECT_EQ(results(), QStringList{});

    // Hours accepted without a level are stored with a level of 0, which reads as none when the matrix opens again.
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver&) {
        form.Matrix.Rows.update(rowOf(form, "N").id(), {{"Hours", 12}});
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(results(), (QStringList{"N|2.9250|12|0|0"}));
    inMatrix([&](TAuditPlanningRiskAssessmentForm& form, GridDriver& grid) {
        EXPECT_EQ(grid.rows({"Code", "Hours", "RiskLevel"}), (QStringList{"N|12|", "S|0|"}));
        ui.trigger(form, "acCancel");
    });
}

/// Who may read and write the assessments, judged by the server.
class AssessmentRightsOnServer : public testing::Test
{
protected:
    AssessmentRightsOnServer()
    {
        app.addUser("READER", {{"Planning", aclRead}});
        app.addUser("PLANNER", {{"Planning", aclWrite}});
        app.addUser("NOBODY");
    }

    /// Empty when the statement ran, else the server's error.
    std::string runAs(const QString& login, const QString& sql, const Params& params = {})
    {
        try {
            Connection connection(db.options(login));
            Transaction work(connection);
            work.execute(SqlText::dynamic(sql), params);
            work.commit();
            return {};
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    PlanningUniverse plan{db};
};

TEST_F(AssessmentRightsOnServer, OnlyAPlannerWritesAndOnlyThroughTheProceduresThatCheckEachValue)
{
    const qint64 other = plan.insert("insert into RA_RISK_VERSIONS (VERSION_CODE) values ('NEW') returning VERSION_ID");
    const qint64 risk = plan.insert("insert into RA_RISKS (RISK_NAME, VERSION_ID) values ('New', :V) returning RISK_ID",
                                    {{"V", other}});
    const Params on{{"A", plan.assessment},
                    {"N", plan.north},
                    {"G", plan.group},
                    {"F", plan.a1},
                    {"V", plan.insert("insert into RA_RISK_FACTORS (RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_WEIGHT) "
                                      "values (:R, 'X', 'Elsewhere', 1) returning FACTOR_ID",
                                      {{"R", risk}})},
                    {"S", plan.sales},
                    {"H", plan.hours}};
    const QString setFactor = "execute procedure PLANNING_MATRIX_SET_FACTORS(:A, %1, %2, %3)";
    const QString planner = "PLANNER";
    using testing::HasSubstr;
    using testing::IsEmpty;
    using testing::Not;

    EXPECT_THAT(runAs("NOBODY", "select count(*) from AUDITED_ENTITY_RISK_ASSESSMENTS"), Not(IsEmpty()));
    for (const char* sql : {"execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:A, :N, 1, 1, 1)",
                            "update RA_ASSESSMENTS set ASSESSMENT_NAME = 'x' where ASSESSMENT_ID = :A",
                            "insert into VIEW_AUDIT_RISK_WORK_VERSIONS (VERSION_CODE) values ('X')"})
        EXPECT_THAT(runAs("NOBODY", sql, on), Not(IsEmpty())) << sql;
    EXPECT_THAT(runAs("READER", "select count(*) from AUDITED_ENTITY_RISK_ASSESSMENTS"), IsEmpty());
    EXPECT_THAT(runAs("READER", setFactor.arg(":N", ":F", "4"), on), Not(IsEmpty()));
    EXPECT_THAT(runAs("READER", "execute procedure UPDATE_AUDITED_ENTITY_AUDITEES(:N, :S, :A, 1)", on), Not(IsEmpty()));
    // Not past the procedures, and within them only values of the assessment's entities and version.
    for (
        const char* sql :
        {"insert into AUDITED_ENTITY_RF_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, FACTOR_ID, ASSESSMENT_VALUE) "
         "values (:A, :N, :F, 5)",
         "insert into AUDITED_ENTITY_RISK_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, ASSESSMENT_SCORE) values (:A, :N, 0)"})
        EXPECT_THAT(runAs(planner, sql, on), Not(IsEmpty())) << sql;
    for (const QString& sql : {setFactor.arg(":G", ":F", "4"), setFactor.arg(":N", ":V", "4")})
        EXPECT_THAT(runAs(planner, sql, on), HasSubstr("IncorrectOperation")) << sql.toStdString();
    EXPECT_THAT(runAs(planner, setFactor.arg(":N", ":F", "6"), on), Not(IsEmpty()));
    EXPECT_EQ(db.scalar("select count(*) from AUDITED_ENTITY_RF_ASSESSMENTS").toInt(), 0);

    // A factor named without a value stores the default; the total is the server's, whatever the caller thinks.
    EXPECT_THAT(runAs(planner, setFactor.arg(":N", ":F", "null"), on), IsEmpty());
    EXPECT_THAT(runAs(planner, "execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:A, :N, 10, 2, 3)", on), IsEmpty());
    EXPECT_EQ(db.rows("select ASSESSMENT_VALUE from AUDITED_ENTITY_RF_ASSESSMENTS"), QStringList{"3"});
    EXPECT_EQ(db.rows("select ASSESSMENT_SCORE, ACCEPTED_HOURS, ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL, CREATEDBY "
                      "from AUDITED_ENTITY_RISK_ASSESSMENTS"),
              QStringList{"2.9250|10|2|3|PLANNER"});
    // Naming the values it changed, a call keeps the others as stored, under the same checks.
    const char* const namingHours =
        "execute procedure PLANNING_MATRIX_UPDATE_ENTITY(:A, %1, 40, 9, 9, ',ACCEPTED_HOURS,')";
    EXPECT_THAT(runAs("READER", QString(namingHours).arg(":N"), on), Not(IsEmpty()));
    EXPECT_THAT(runAs(planner, QString(namingHours).arg(":G"), on), HasSubstr("IncorrectOperation"));
    EXPECT_THAT(runAs(planner, QString(namingHours).arg(":N"), on), IsEmpty());
    EXPECT_EQ(db.rows("select ASSESSMENT_SCORE, ACCEPTED_HOURS, ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL, MODIFIEDBY "
                      "from AUDITED_ENTITY_RISK_ASSESSMENTS"),
              QStringList{"2.9250|40|2|3|PLANNER"});

    // Coverage pairs an entity of the universe with an auditee of the assessment's structure.
    const qint64 elsewhere = plan.insert("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) "
                                         "values ('X', 'Other') returning STRUCTURE_ID");
    const qint64 stranger = plan.insert("insert into NOM_AUDITEES (AUDITEE_NAME, STRUCTURE_ID) values ('Far', :S) "
                                        "returning AUDITEE_ID",
                                        {{"S", elsewhere}});
    EXPECT_THAT(runAs(planner, "execute procedure UPDATE_AUDITED_ENTITY_AUDITEES(:N, :X, :A, 1)",
                      {{"N", plan.north}, {"X", stranger}, {"A", plan.assessment}}),
                HasSubstr("IncorrectOperation"));
    EXPECT_THAT(runAs(planner, "execute procedure UPDATE_AUDITED_ENTITY_AUDITEES(:N, :S, :A, 1)", on), IsEmpty());
    EXPECT_EQ(db.scalar("select count(*) from AUDITED_ENTITY_AUDITEES").toInt(), 1);

    // The ranges of a version share no score, and a version in days knows the hours of a day.
    EXPECT_THAT(runAs(planner,
                      "insert into VIEW_AUDIT_RISK_WORK_TABLE (VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, "
                      "RECOMMENDED_HOURS) values (:H, 3, 3.8, 3, 60)",
                      on),
                HasSubstr("RiskHoursRangeOverlaps"));
    EXPECT_THAT(runAs(planner,
                      "update VIEW_AUDIT_RISK_WORK_VERSIONS set VERSION_USE_DAYS = 1, VERSION_HOUR_PER_DAY = 0 "
                      "where VERSION_ID = :H",
                      on),
                HasSubstr("RiskHoursPerDayMissing"));
    EXPECT_THAT(
        runAs("READER", "update VIEW_AUDIT_RISK_WORK_VERSIONS set VERSION_NAME = 'x' where VERSION_ID = :H", on),
        Not(IsEmpty()));
    EXPECT_EQ(db.rows("select VERSION_NAME, VERSION_USE_DAYS from AUDIT_RISK_WORK_VERSIONS"), QStringList{"Hours|0"});
}

TEST_F(AssessmentRightsOnServer, WithoutPlanningTheTabIsHiddenAndAReaderSeesTheMatrixReadOnly)
{
    app.restart("NOBODY");
    for (const char* name : {"acPlanningRiskHourTable", "acRARiskAssessments", "acRARisks"})
        EXPECT_FALSE(app.mainWindow().findChild<QAction*>(name)->isVisible()) << name;

    app.restart("READER");
    auto& list = app.open<TAuditPlanningRiskAssessmentsForm>("acRARiskAssessments");
    EXPECT_TRUE(list.ReadOnly);
    ASSERT_TRUE(list.ibdsMain.locate("ASSESSMENT_ID", plan.assessment));
    app.ui.expectDialog<TAuditPlanningRiskAssessmentForm>([&](TAuditPlanningRiskAssessmentForm& form) {
        EXPECT_TRUE(form.ReadOnly);
        EXPECT_EQ(form.Matrix.Rows.rowCount(), 2);
        EXPECT_FALSE(form.acUseCalculated.isEnabled());
        app.ui.trigger(form, "acClose");
    });
    app.ui.trigger(list, "acEdit");
    app.ui.verify();
}

} // namespace
} // namespace quenley::test
