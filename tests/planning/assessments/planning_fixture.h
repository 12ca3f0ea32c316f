#pragma once

#include "planning/assessments/assessment_forms.h"
#include "support/app/test_app.h"
#include "support/database/test_database.h"

#include <gtest/gtest.h>

namespace quenley::test {

/// A universe of two entities under a group, a catalogue version of two risks (weights 0.25 and 0.1) with factors
/// A1 (1.5), A2 (2) and B1 (1), a risk-hours version of two ranges, an auditee structure of two auditees, and an
/// assessment of them all for 2026.
struct PlanningUniverse
{
    explicit PlanningUniverse(TestDatabase& db);

    qint64 insert(const QString& sql, const Params& params = {});

    TestDatabase& db;
    qint64 universe, group, north, south, version, riskA, riskB, a1, a2, b1, hours, structure, sales, stores,
        assessment;
};

/// The universe above in a program logged on to it.
class PlanningJourney : public testing::Test
{
protected:
    explicit PlanningJourney(TestApp::Place place = TestApp::Embedded) : app(place) {}

    /// Opens the window that `command` of the assessments list opens for the fixture's assessment, and runs `work`
    /// in it.
    template <class Form>
    void inAssessmentWindow(const char* command, const std::function<void(Form&)>& work)
    {
        auto& list = app.open<TAuditPlanningRiskAssessmentsForm>("acRARiskAssessments");
        ASSERT_TRUE(list.ibdsMain.locate("ASSESSMENT_ID", plan.assessment));
        ui.expectDialog<Form>(work);
        ui.trigger(list, command);
        ui.verify();
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    PlanningUniverse plan{db};
};

} // namespace quenley::test
