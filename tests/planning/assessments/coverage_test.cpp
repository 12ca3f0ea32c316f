#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "planning/assessments/assessment_forms.h"
#include "planning/coverage/coverage_form.h"
#include "planning_fixture.h"
#include "platform/grid/export/grid_table.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"
#include "ui/settings/vel_properties.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class CoverageJourney : public PlanningJourney
{
protected:
    using PlanningJourney::PlanningJourney;

    void inCoverage(const std::function<void(TAuditPlanningAuditCoverageForm&, GridDriver&)>& work)
    {
        inAssessmentWindow<TAuditPlanningAuditCoverageForm>("acCoverage", [&](TAuditPlanningAuditCoverageForm& form) {
            GridDriver grid(form.grCoverage);
            work(form, grid);
        });
    }

    QStringList covered()
    {
        return db.rows("select E.ENTITY_CODE, N.AUDITEE_NAME from AUDITED_ENTITY_AUDITEES C "
                       "join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = C.ENTITY_ID "
                       "join NOM_AUDITEES N on N.AUDITEE_ID = C.AUDITEE_ID where C.ASSESSMENT_ID = :A order by 1, 2",
                       {{"A", plan.assessment}});
    }
};

TEST_F(CoverageJourney, OnlyTheTicksThatChangedAreWrittenAndAnotherAssessmentKeepsItsOwn)
{
    // Another assessment of the same universe and structure covers the south plant's sales.
    const qint64 other = plan.insert("insert into RA_ASSESSMENTS (ASSESSMENT_NAME, AUDIT_PERIOD, UNIVERSE_ID, "
                                     "AUDITEE_STRUCTURE_ID) values ('Other', 2027, :U, :S) returning ASSESSMENT_ID",
                                     {{"U", plan.universe}, {"S", plan.structure}});
    for (auto [assessment, entity, auditee] :
         {std::tuple{plan.assessment, plan.north, plan.stores}, {other, plan.south, plan.sales}})
        db.execute("insert into AUDITED_ENTITY_AUDITEES (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID) values (:E, :N, :A)",
                   {{"E", entity}, {"N", auditee}, {"A", assessment}});
    const QString sales = TAuditPlanningAuditCoverageForm::AuditeeField(plan.sales);
    const QString stores = TAuditPlanningAuditCoverageForm::AuditeeField(plan.stores);

    inCoverage([&](TAuditPlanningAuditCoverageForm& form, GridDriver& grid) {
        // The auditees in name order, each entity's ticks of this assessment only.
        EXPECT_EQ(grid.titles().mid(0, 4),
                  (QStringList{"Audited entities|Code", "Audited entities|Name", "Sales", "Stores"}));
        EXPECT_EQ(grid.titleHint(sales), "1 Sales");
        EXPECT_EQ(grid.rows({"CODE", sales, stores}), (QStringList{"N|No|Yes", "S|No|No"}));
        ui.screenshot(form, "planning-audit-coverage");

        grid.clickCheckBox(grid.rowOf("CODE", "S"), sales);  // ticked
        grid.clickCheckBox(grid.rowOf("CODE", "S"), stores); // ticked and cleared again: nothing to write
        grid.clickCheckBox(grid.rowOf("CODE", "S"), stores);
        grid.clickCheckBox(grid.rowOf("CODE", "N"), stores); // cleared
        grid.post();
        EXPECT_EQ(grid.rows({"CODE", sales, stores}), (QStringList{"N|No|No", "S|Yes|No"}));
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(covered(), QStringList{"S|Sales"});
    EXPECT_EQ(db.rows("select ENTITY_ID from AUDITED_ENTITY_AUDITEES where ASSESSMENT_ID = :A", {{"A", other}}),
              QStringList{QString::number(plan.south)});

    // A structure without auditees shows the entities alone, and saving writes nothing.
    db.execute("delete from NOM_AUDITEES where STRUCTURE_ID = :S", {{"S", plan.structure}});
    inCoverage([&](TAuditPlanningAuditCoverageForm& form, GridDriver& grid) {
        EXPECT_EQ(grid.titles(), (QStringList{"Audited entities|Code", "Audited entities|Name"}));
        EXPECT_EQ(grid.rows({"CODE"}), (QStringList{"N", "S"}));
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(covered(), QStringList{});
}

TEST_F(CoverageJourney, TheColumnWithTheFocusStandsOutAndTicksKeepTheirColour)
{
    const QString sales = TAuditPlanningAuditCoverageForm::AuditeeField(plan.sales);
    const QString stores = TAuditPlanningAuditCoverageForm::AuditeeField(plan.stores);
    inCoverage([&](TAuditPlanningAuditCoverageForm& form, GridDriver& grid) {
        const QColor ticked = AppProperties().ColorsProperties.PlanningColors.AuditCoverage;
        const int north = grid.rowOf("CODE", "N"), south = grid.rowOf("CODE", "S");
        grid.clickCheckBox(north, stores);
        grid.click(south, "NAME");
        const QColor plain = grid.style(south, stores).background;
        EXPECT_EQ(grid.style(north, stores).background, ticked);

        grid.click(south, stores);
        const QColor focused = grid.style(north, sales).background; // not in the column: as before
        EXPECT_EQ(focused, plain);
        EXPECT_TRUE(grid.style(south, stores).background.isValid());
        EXPECT_NE(grid.style(south, stores).background, plain);
        EXPECT_NE(grid.style(south, stores).background, ticked);
        EXPECT_EQ(grid.style(north, stores).background, ticked); // a tick keeps its colour in the column

        // Print and exports show the ticks, not where the focus is.
        {
            const GridTable table(form.grCoverage);
            const auto column = std::ranges::find(table.columns(), stores, &GridColumn::name) - table.columns().begin();
            ASSERT_LT(column, table.columnCount());
            QList<QColor> printed;
            for (const GridTable::Line& line : table.lines())
                if (line.isRecord())
                    printed << table.cell(line, static_cast<int>(column)).style.background;
            EXPECT_EQ(printed, (QList<QColor>{ticked, QColor()}));
        }

        // Leaving the column gives it back its window colour.
        grid.click(south, sales);
        EXPECT_EQ(grid.style(south, stores).background, plain);
        EXPECT_NE(grid.style(north, sales).background, plain);
        EXPECT_EQ(grid.rows({"CODE", sales, stores}), (QStringList{"N|No|Yes", "S|No|No"}));
        ui.trigger(form, "acCancel");
    });
}

TEST_F(CoverageJourney, ASaveThatTheServerRefusesStoresNoTickAndKeepsThemAll)
{
    const QString sales = TAuditPlanningAuditCoverageForm::AuditeeField(plan.sales);
    const QString stores = TAuditPlanningAuditCoverageForm::AuditeeField(plan.stores);
    inCoverage([&](TAuditPlanningAuditCoverageForm& form, GridDriver& grid) {
        grid.clickCheckBox(grid.rowOf("CODE", "N"), sales);
        grid.clickCheckBox(grid.rowOf("CODE", "S"), stores);
        grid.post();
        // Meanwhile another user moves the stores out of the structure: the pair is refused, and the north plant's
        // tick before it goes too.
        db.execute("update NOM_AUDITEES set STRUCTURE_ID = :S where AUDITEE_ID = :A",
                   {{"S", plan.insert("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) "
                                      "values ('X', 'Other') returning STRUCTURE_ID")},
                    {"A", plan.stores}});
        ui.expectError("IncorrectOperation");
        ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(grid.rows({"CODE", sales, stores}), (QStringList{"N|Yes|No", "S|No|Yes"}));
        EXPECT_EQ(covered(), QStringList{});
        ui.trigger(form, "acCancel");
    });
}

/// On the server, where Pia plans and Nora keeps the nomenclatures, each on a login of her own.
class CoverageOnServer : public CoverageJourney
{
protected:
    CoverageOnServer() : CoverageJourney(TestApp::Server)
    {
        app.addUser("PIA", {{"Planning", aclWrite}});
        app.addUser("NORA", {{"Nomenclatures", aclWrite}});
    }
};

// Pia ticks an auditee that Nora deleted while the coverage stood open: she is told, in the words a foreign key's
// refusal has, that what the tick refers to is gone, not that the pair does not belong together, and no tick of the
// save is stored.
TEST_F(CoverageOnServer, AnAuditeeAColleagueDeletedMeanwhileIsRefusedAsGoneWithNothingStored)
{
    app.restart("PIA");
    const ErrorsToldByTheProgram programErrors;
    const QString sales = TAuditPlanningAuditCoverageForm::AuditeeField(plan.sales);
    const QString stores = TAuditPlanningAuditCoverageForm::AuditeeField(plan.stores);
    inCoverage([&](TAuditPlanningAuditCoverageForm& form, GridDriver& grid) {
        Connection colleague(db.options("NORA"));
        colleague.defaultTransaction().execute(Sql{"delete from NOM_AUDITEES where AUDITEE_ID = :A"},
                                               {{"A", plan.stores}});
        colleague.defaultTransaction().commit();
        grid.clickCheckBox(grid.rowOf("CODE", "N"), sales);
        grid.clickCheckBox(grid.rowOf("CODE", "S"), stores);
        grid.post();
        ui.expectMessage("What this change refers to has been deleted by another user, or is no longer available to "
                         "you. Nothing was stored.");
        ui.trigger(form, "acSave");
        ui.verify();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(covered(), QStringList{});
        ui.trigger(form, "acCancel");
    });
}

} // namespace
} // namespace quenley::test
