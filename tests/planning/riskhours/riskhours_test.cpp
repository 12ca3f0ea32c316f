#include "core/modules/planning.h"
#include "planning/riskhours/effort.h"
#include "planning/riskhours/riskhours_forms.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/editors/office/rich_text_editor.h"

#include <QInputDialog>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(EffortUnit, DaysAreHoursOverTheHoursOfADayRoundedHalfToEvenAndTypedDaysAreStoredAsHours)
{
    const struct
    {
        bool days;
        int perDay;
        Value stored;
        QString shown;
    } shown[] = {{false, 8, 12, "12"}, {true, 8, 12, "2"}, {true, 8, 20, "2"}, {true, 8, 28, "4"},
                 {true, 8, 4, "0"},    {true, 8, 13, "2"}, {true, 0, 12, ""},  {true, 8, {}, ""}};
    for (const auto& c : shown)
        EXPECT_EQ((TEffortUnit{c.days, c.perDay}.Text(c.stored)), c.shown) << c.stored.toInt() << " at " << c.perDay;

    EXPECT_EQ((TEffortUnit{true, 8}.Hours("3")), Value(24));
    EXPECT_EQ((TEffortUnit{false, 8}.Hours(" 30 ")), Value(30));
    EXPECT_TRUE((TEffortUnit{true, 8}.Hours("")).isNull());
    for (const char* typed : {"x", "2.5", "-1"})
        EXPECT_THROW((TEffortUnit{true, 8}.Hours(typed)), ValidationError) << typed;
    // Without hours per day a typed number of days stores nothing, with a message that says why.
    EXPECT_THROW((TEffortUnit{true, 0}.Hours("3")), ValidationError);
}

class RiskHoursJourney : public testing::Test
{
protected:
    TAuditPlanningRiskHoursVersionsForm& list()
    {
        return app.open<TAuditPlanningRiskHoursVersionsForm>("acPlanningRiskHourTable");
    }

    QStringList ranges(qint64 version)
    {
        return db.rows("select SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS, AUDIT_PERIODICITY "
                       "from AUDIT_RISK_WORK_TABLE where VERSION_ID = :V order by SCORE_LOW",
                       {{"V", version}});
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
};

TEST_F(RiskHoursJourney, RangesInDaysAreEnteredWithoutOverlapAndCopiedWithTheirVersion)
{
    auto& window = list();
    GridDriver versions(window.dgMainGrid);
    versions.append({{"VERSION_CODE", "P26"}, {"VERSION_NAME", "Prioritisation 2026"}});
    // Days need the hours of a day: refused with a message, the version stays in hours.
    window.ibdsMain.set("VERSION_USE_DAYS", 1);
    window.ibdsMain.set("VERSION_HOUR_PER_DAY", 0);
    EXPECT_THROW(window.ibdsMain.post(), ValidationError);
    window.ibdsMain.set("VERSION_HOUR_PER_DAY", 8);
    window.ibdsMain.post();
    const qint64 version = window.ibdsMain["VERSION_ID"].toInt64();
    EXPECT_EQ(db.rows("select VERSION_CODE, VERSION_USE_DAYS, VERSION_HOUR_PER_DAY, VERSION_DESCRIPTION_TYPE "
                      "from AUDIT_RISK_WORK_VERSIONS"),
              QStringList{"P26|1|8|1"});
    db.execute("insert into AUDIT_RISK_WORK_TABLE (VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS) "
               "values (:V, 0, 10, 1, 12)",
               {{"V", version}});

    ui.expectDialog<TAuditPlanningRiskHoursTableForm>([&](TAuditPlanningRiskHoursTableForm& editor) {
        GridDriver grid(editor.dgMainGrid);
        // 12 hours at 8 a day are 1.5 days, which round to the even 2.
        EXPECT_THAT(grid.titles(), testing::Contains("Days"));
        EXPECT_EQ(grid.rows({"SCORE_LOW", "SCORE_HIGH", "RISK_LEVEL", "RECOMMENDED_HOURS"}),
                  QStringList{"0.00|10.00|Low|2"});
        grid.append({{"SCORE_LOW", "10"},
                     {"SCORE_HIGH", "20"},
                     {"RISK_LEVEL", "High"},
                     {"RECOMMENDED_HOURS", "3"},
                     {"AUDIT_PERIODICITY", "1"}});
        // A range that shares scores with another, and a number that is none, are refused and change nothing.
        editor.ibdsMain.append();
        editor.ibdsMain.setValues({{"SCORE_LOW", 15}, {"SCORE_HIGH", 25}, {"RISK_LEVEL", 3}, {"RECOMMENDED_HOURS", 8}});
        EXPECT_THROW(editor.ibdsMain.post(), ValidationError);
        editor.ibdsMain.cancel();
        EXPECT_THROW(editor.ibdsMain.setText("RECOMMENDED_HOURS", "three"), ValidationError);
        editor.ibdsMain.cancel();
        ui.screenshot(editor, "planning-risk-hours-table");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_EQ(ranges(version), (QStringList{"0.00|10.00|1|12|<null>", "10.00|20.00|5|24|1"}));

    // The copy proposes "Copy of" and the name, and takes every range under keys of its own.
    ui.expectInput("Copy of Prioritisation 2026");
    ui.trigger(window, "acCopy");
    const qint64 copy = window.ibdsMain["VERSION_ID"].toInt64();
    EXPECT_NE(copy, version);
    EXPECT_EQ(window.ibdsMain["VERSION_NAME"].toString(), "Copy of Prioritisation 2026");
    EXPECT_EQ(ranges(copy), ranges(version));
    EXPECT_EQ(db.scalar("select count(distinct ESTIMATION_ID) from AUDIT_RISK_WORK_TABLE").toInt(), 4);
    ui.screenshot(window, "planning-risk-hours-versions");
    // The list is one: asked again, the open one comes to the front.
    app.trigger("acPlanningRiskHourTable");
    const QList<QWidget*> widgets = app.mainWindow().findChildren<QWidget*>();
    EXPECT_EQ(std::ranges::count_if(widgets,
                                    [](QWidget* widget) {
                                        return dynamic_cast<TAuditPlanningRiskHoursVersionsForm*>(widget) != nullptr;
                                    }),
              1);

    // Cancel stores nothing.
    ui.expectDialog<TAuditPlanningRiskHoursTableForm>([&](TAuditPlanningRiskHoursTableForm& editor) {
        editor.ibdsMain.first();
        editor.ibdsMain.set("RISK_LEVEL", 4);
        ui.trigger(editor, "acCancel");
    });
    EXPECT_FALSE(AuditApp->Planning().EditRiskHoursTable(copy));
    ui.verify();
    EXPECT_EQ(ranges(copy), ranges(version));
}

// Edit on a version still being typed stores it first: its ranges were saved under a key that no stored version had,
// and the server's refusal of them came as the report of an unforeseen error.
TEST_F(RiskHoursJourney, EditOnAVersionStillBeingTypedStoresItAndThenItsRanges)
{
    auto& window = list();
    GridDriver versions(window.dgMainGrid);
    window.ibdsMain.append();
    versions.type("VERSION_CODE", "P27");
    versions.type("VERSION_NAME", "Typed only");
    ASSERT_TRUE(window.ibdsMain.isEditing());
    ui.expectDialog<TAuditPlanningRiskHoursTableForm>([&](TAuditPlanningRiskHoursTableForm& editor) {
        GridDriver(editor.dgMainGrid)
            .append({{"SCORE_LOW", "0"},
                     {"SCORE_HIGH", "100"},
                     {"RISK_LEVEL", "High"},
                     {"RECOMMENDED_HOURS", "40"},
                     {"AUDIT_PERIODICITY", "1"}});
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_FALSE(window.ibdsMain.isEditing());
    EXPECT_EQ(db.rows("select VERSION_CODE, VERSION_NAME from AUDIT_RISK_WORK_VERSIONS"),
              QStringList{"P27|Typed only"});
    EXPECT_EQ(ranges(window.ibdsMain["VERSION_ID"].toInt64()), QStringList{"0.00|100.00|5|40|1"});
}

TEST_F(RiskHoursJourney, ClosingTheListDropsTheRowBeingEditedAndKeepsWhatWasPosted)
{
    {
        auto& window = list();
        GridDriver versions(window.dgMainGrid);
        versions.append({{"VERSION_CODE", "P26"}, {"VERSION_NAME", "Posted"}});
        versions.type("VERSION_NAME", "Typed only");
        ASSERT_TRUE(window.ibdsMain.isEditing());
        ASSERT_TRUE(window.Close());
    }
    EXPECT_EQ(db.rows("select VERSION_CODE, VERSION_NAME from AUDIT_RISK_WORK_VERSIONS"), QStringList{"P26|Posted"});

    // A new row not yet posted is no version either.
    auto& window = list();
    GridDriver versions(window.dgMainGrid);
    window.ibdsMain.append();
    versions.type("VERSION_CODE", "P27");
    ASSERT_TRUE(window.Close());
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_WORK_VERSIONS").toInt(), 1);
}

// On the firm's server, under a login that holds only the planning at write: a version's description is stored when
// the version is there, and refused when a colleague deleted the version while it was being typed, where the save
// found no row and said nothing.
TEST(RiskHoursOnServer, ADescriptionIsStoredOnlyWhereTheVersionIsStillThere)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    app.addUser("PIA", {{"Planning", aclWrite}});
    for (const QString name : {"Kept", "Deleted meanwhile"})
        db.execute("insert into AUDIT_RISK_WORK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('P', :N)", {{"N", name}});
    app.restart("PIA");
    auto& window = app.open<TAuditPlanningRiskHoursVersionsForm>("acPlanningRiskHourTable");
    for (const auto& [name, colleagueDeletes] : {std::pair{"Kept", false}, {"Deleted meanwhile", true}}) {
        SCOPED_TRACE(name);
        GridDriver(window.dgMainGrid).select("VERSION_NAME", name);
        app.ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            ASSERT_TRUE(app.ui.waitUntil([&] { return form.Editor().session(); }));
            if (colleagueDeletes)
                db.execute("delete from AUDIT_RISK_WORK_VERSIONS where VERSION_NAME = :N", {{"N", name}});
            app.ui.trigger(form, "acSave");
        });
        if (colleagueDeletes)
            app.ui.expectError("deleted by another user");
        app.ui.trigger(window, "acEditDescription");
        app.ui.verify();
    }
    EXPECT_EQ(db.rows("select VERSION_NAME, iif(VERSION_DESCRIPTION is null, 'none', 'written') "
                      "from AUDIT_RISK_WORK_VERSIONS"),
              QStringList{"Kept|written"});
}

} // namespace
} // namespace quenley::test
