/*
 * Tests the page that holds the rules by which a methodology's item becomes active, using the
 * sample's paper A2. The fixture fills the lists, open() loads the rule into a shown page, the
 * tests click in its grid, and save() writes it inside a save scope, after which the rows are read
 * back by SQL. The second fixture repeats this on engagements, where a team member's right to
 * change the methodology decides whether the save goes through. Assertion columns are found by
 * names built from the assertion's key, so the lists must be filled before the page is opened.
 */
#include "methodology/structure/activation/activator_frame.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "ui/resources/audit_resources.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The dependencies page of the sample's paper A2, with one line of the statement of financial position and one
/// assertion in the methodology's lists.
class ActivationFrame : public testing::Test
{
protected:
    explicit ActivationFrame(TestApp::Place place = TestApp::Embedded) : app(place) {}

    // Stores one entry of a methodology's list and returns its key. The key column is the prefix
    // with _ID, so "ASSERTION" gives ASSERTION_ID.
    qint64 addListEntry(const QString& table, const QString& prefix, Record values)
    {
        values.set("STEP_ID", methodID);
        return insertRow(db, table, values, prefix + "_ID").toInt64();
    }

    /// Loads A2's rule into a page of its own, shown, on the methodology or on the engagement's copy.
    TAuditMethodFrameActivator& open(qint64 auditID = -1)
    {
        // A negative ID, the default, means the methodology itself. Each call replaces the method
        // and the page, so a reference returned by an earlier call must not be used afterwards.
        method =
            auditID < 0 ? TAuditStructMethods::GetMethod(methodID) : TAuditStructMethods::GetEngagementMethod(auditID);
        frame = std::make_unique<TInstance<TAuditMethodFrameActivator>>(method->Store());
        // As high as the Dependencies page of a section's or a paper's window gives it: alone, the frame is only as
        // high as its pages need, and its lines would stand under their titles out of sight.
        frame->resize(760, 420);
        app.ui.show(*frame);
        frame->Load(itemWithCode(*method, "A2").Activator());
        return *frame;
    }

    void save()
    {
        // The page writes within this scope. When its Save throws, the scope is left by the
        // exception, and what was already written is expected to be rolled back.
        SaveScope save(method->Store().Work());
        frame->Save();
    }

    /// "line|assertion|material|risk" of A2's statement rows, the line's own with an empty assertion.
    QStringList statementRows(const QString& prefix = {})
    {
        const qint64 a2 = itemWithCode(*method, "A2").ID();
        // OBJECT_TYPE 2 marks the rule of an item, where a section's has 1. The prefix "AS_" turns
        // the query to the engagements' tables, which it reads without a filter on one engagement.
        QStringList rows = db.rows("select ITEM_ID || '||' || IS_MATERIAL || '|' || IS_RISK_SIGNIFICANT from " +
                                       prefix + "AUDIT_ACTIVATOR_SFPITEMS where OBJECT_ID = :ID and OBJECT_TYPE = 2",
                                   {{"ID", a2}});
        rows += db.rows("select ITEM_ID || '|' || ASSERTION_ID || '|' || IS_MATERIAL || '|' || IS_RISK_SIGNIFICANT "
                        "from " +
                            prefix + "AUDIT_ACTIVATOR_SFPITEMS_ATS where OBJECT_ID = :ID and OBJECT_TYPE = 2",
                        {{"ID", a2}});
        return rows;
    }

    // Members are initialized in this order and depend on it: the list entries need the database
    // and the methodology's ID. They are destroyed in reverse, so the page goes before the method
    // whose store it was built on, and both before the application.
    TestApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    const qint64 cash = addListEntry("AUDIT_ACCOUNT_ITEMS", "ITEM", {{"ITEM_SHIF", "C"}, {"ITEM_NAME", "Cash"}});
    const qint64 existence =
        addListEntry("AUDIT_RISK_ASSERTIONS", "ASSERTION", {{"ASSERTION_CODE", "E"}, {"ASSERTION_NAME", "Existence"}});
    std::unique_ptr<TAuditMethod> method;
    std::unique_ptr<TInstance<TAuditMethodFrameActivator>> frame;
};

TEST_F(ActivationFrame, AnAssertionHasARowOfItsOwnAndClearedFlagsTakeTheRowsAway)
{
    TAuditMethodFrameActivator& page = open();
    app.ui.click(page, "Statement items");
    GridDriver lines(page, "grSFPItems");
    // Each assertion has two columns, named by kind and key: for key 7 they are RS_7 for the
    // significant risk and IM_7 for the material flag.
    const QString risk = "RS_" + QString::number(existence);
    const QString material = "IM_" + QString::number(existence);
    // The material column is shown only while its hint is read and is hidden again afterwards.
    lines->column(material).hidden(false);
    EXPECT_EQ(lines.titleHint(risk), "Is significant risk - Existence");
    EXPECT_EQ(lines.titleHint(material), "Is material - Existence");
    lines->column(material).hidden();
    lines.doubleClick(0, risk);
    EXPECT_EQ(lines.cell(0, risk), "Yes");
    save();
    const QString line = QString::number(cash);
    // Only the assertion's flag is set, so the line itself has no row yet.
    EXPECT_EQ(statementRows(), QStringList{line + "|" + QString::number(existence) + "|0|1"});

    lines.doubleClick(0, "IS_MATERIAL");
    save();
    // The line's own row comes first because statementRows() reads its table first. The two flags
    // are independent: 1|0 on the line, 0|1 on the assertion.
    EXPECT_EQ(statementRows(), (QStringList{line + "||1|0", line + "|" + QString::number(existence) + "|0|1"}));

    lines.doubleClick(0, "IS_MATERIAL");
    lines.doubleClick(0, risk);
    save();
    // Rows whose flags are all cleared are deleted and not kept with zeros.
    EXPECT_EQ(statementRows(), QStringList{});
}

TEST_F(ActivationFrame, EachKindOfAssertionColumnStandsUnderOneBandAndIsShadedWhenSet)
{
    const qint64 completeness = addListEntry("AUDIT_RISK_ASSERTIONS", "ASSERTION",
                                             {{"ASSERTION_CODE", "C"}, {"ASSERTION_NAME", "Completeness"}});
    TAuditMethodFrameActivator& page = open();
    app.ui.click(page, "Statement items");
    GridDriver lines(page, "grSFPItems");
    const auto column = [](const char* kind, qint64 assertion) { return kind + QString::number(assertion); };
    for (qint64 assertion : {existence, completeness})
        lines->column(column("IM_", assertion)).hidden(false);
    // The first four titles belong to the grid's other columns. Two assertions with two kinds each
    // leave four, the material ones first.
    const QStringList titles = lines.titles().mid(4);
    // Stops the test before the loop reads past the end of a shorter list.
    ASSERT_EQ(titles.size(), 4) << lines.titles().join(", ").toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(
            titles[i].startsWith(i < 2 ? "Management assertions|Material|" : "Management assertions|Significant risk|"))
            << titles.join(", ").toStdString();

    const QString material = column("IM_", existence);
    const QColor plain = lines.style(0, material).background;
    lines.doubleClick(0, material);
    ASSERT_EQ(lines.cell(0, material), "Yes");
    EXPECT_EQ(lines.style(0, material).background, TDMResources::cxsRiskIdentifiedRow().background);
    // Guards against a shade that equals the plain background, which would make the comparison
    // above meaningless.
    EXPECT_NE(lines.style(0, material).background, plain);
}

class EngagementActivationFrame : public ActivationFrame
{
protected:
    EngagementActivationFrame() : ActivationFrame(TestApp::Server) {}

    /// An engagement whose team has ANNA with full access, with or without the right to change its methodology.
    qint64 engagementWithAnna(bool editsMethod)
    {
        // The team row goes in first and carries the right under test. The update then raises
        // access on the engagement's root step, and being an update it only has an effect where an
        // access row already exists.
        const qint64 auditID = addBareEngagement(db, methodID);
        const Params member{{"AUDIT_ID", auditID}, {"ANNA", anna}};
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :ANNA, :EDITS)",
                   {{"AUDIT_ID", auditID}, {"ANNA", anna}, {"EDITS", int(editsMethod)}});
        db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 3 where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :ANNA "
                   "and STEP_ID = (select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)",
                   member);
        return auditID;
    }

    QString activity(qint64 auditID)
    {
        // Gives an empty string when the view has no row for A2, which is different from "0" for
        // an inactive one.
        return db
            .rows("select IS_ACTIVE from VIEW_ACTIVATABLE_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ID",
                  {{"AUDIT_ID", auditID}, {"ID", itemWithCode(*method, "A2").ID()}})
            .join(' ');
    }

    // She may write audits and methodologies in general, so the refusal below can only come from
    // EDIT_METHOD in the engagement's team.
    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
};

TEST_F(EngagementActivationFrame, AMemberWithoutTheMethodsRightIsRefusedTheStatementRowsAndTheSaveIsWhole)
{
    // Both engagements are prepared before the restart, after which everything runs under ANNA's
    // login.
    const qint64 refused = engagementWithAnna(false);
    const qint64 allowed = engagementWithAnna(true);
    app.restart("ANNA");

    TAuditMethodFrameActivator& page = open(refused);
    // The flag is changed as well as the statement row, so that the refused save has something
    // else to roll back.
    app.ui.check(page, "ACTIVE_IN_AUDIT", false);
    app.ui.click(page, "Statement items");
    GridDriver(page, "grSFPItems").doubleClick(0, "IS_MATERIAL");
    EXPECT_THAT(errorOf([&] { save(); }), HasSubstr("NoPermissions"));
    EXPECT_EQ(statementRows("AS_"), QStringList{});
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_ACTIVATOR_OBJECTS where AUDIT_ID = :ID and ACTIVE_IN_AUDIT = 0",
                        {{"ID", refused}}),
              0)
        << "what came before the refusal is rolled back with it";
    EXPECT_TRUE(page.Modified()) << "the edits stay on the page";

    TAuditMethodFrameActivator& own = open(allowed);
    EXPECT_EQ(activity(allowed), "") << "without a rule nothing is evaluated";
    app.ui.check(own, "ACTIVE_IN_AUDIT", false);
    save();
    EXPECT_EQ(activity(allowed), "0") << "the engagement evaluates what was saved";
}

} // namespace
} // namespace quenley::test
