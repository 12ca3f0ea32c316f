/*
 * Checks the grid that lists an engagement's sections and papers together, through its data module
 * alone and through a shown frame, and in several tests beside the engagement's own grid layout.
 * Rows are read when the module is given the engagement, so a test changes papers or tables first
 * and calls SetMethod afterwards. Sections and papers share one table, in which a negative ITEM_ID
 * marks a section. Rows are found by their code, and cells are compared as the text the user sees.
 */
#include "engagement/files/attachments.h"
#include "engagement/files/attachments_form.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_grid_form.h"
#include "ui/templates/base/form_utils.h"

#include "engagement/views/grid_items_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_window.h"
#include "platform/grid/model/grid_selection.h"
#include "support/grid/grid_driver.h"
#include "ui/settings/vel_properties.h"
#include <QTreeWidget>

namespace quenley::test {
namespace {

// Gives each test a bare engagement with the views registered. The place is a parameter so that a
// derived fixture can run the same setup on the server instead of the embedded engine.
class GridItems : public EngagementFixture
{
protected:
    explicit GridItems(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterEngagementViews();
        auditID = addBareEngagement(db, methodID);
    }

    /// "code" of every row in reading order, "-" after a section's.
    static QStringList codes(const DataSet& items)
    {
        QStringList rows;
        // The sign is what tells the two kinds apart: a section's row holds its ID negated, so
        // section B.1 gives "B.1-" and paper B11 gives "B11".
        for (const Row& row : items.rows())
            rows << row["ITEM_SHIF"].toString() + (row["ITEM_ID"].toInt64() < 0 ? "-" : "");
        return rows;
    }
};

// With section B chosen, the list holds what lies below B but not B itself. B12 is made invisible
// and B21 inactive, so each of the two sections below B loses one paper to a different filter.
TEST_F(GridItems, ListsASubtreeAndLetsTheFiltersGoForThePickers)
{
    TAuditDataGridItemsDM dm;
    dm.RefreshData();
    EXPECT_FALSE(dm.mtItems.isOpen()) << "without an engagement there is nothing to read";

    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_VISIBLE = 0 where ITEM_SHIF = 'B12' and AUDIT_ID = :A",
               {{"A", auditID}});
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_SHIF = 'B21' and AUDIT_ID = :A",
               {{"A", auditID}});
    // The section is set while there is still no engagement to read from, so the rows that come
    // with SetMethod are already limited to it.
    dm.SetStepID(sectionID("B"));
    dm.SetMethod(&engagement());
    EXPECT_EQ(codes(dm.mtItems), QStringList({"B.1-", "B11", "B.2-", "B22"}));
    EXPECT_TRUE(dm.mtItems.find("ITEM_SHIF", "B.1")["PARENT_ID"].isNull()) << "the subtree's own top level";

    // The filters are let go before SetStepID, whose empty section then brings in the rows of the
    // whole engagement, among them the two papers left out above.
    dm.OnlyVisible = dm.OnlyActive = dm.OnlyActivated = false;
    dm.SetStepID({});
    EXPECT_EQ(codes(dm.mtItems).size(), 15);
    EXPECT_TRUE(dm.mtItems.find("ITEM_SHIF", "B12") && dm.mtItems.find("ITEM_SHIF", "B21"));
}

// The grid's state column reads "Completed" once a paper is completed and "Checked" once anyone has checked it.
TEST_F(GridItems, TheStateSaysCompletedThenChecked)
{
    paper("B.1", "B11").DoComplete(true, QDateTime::currentDateTime());
    paper("B.2", "B21").DoComplete(true, QDateTime::currentDateTime());
    // B21 is both completed and checked, which shows that the later mark decides the text; B11
    // stops at completed and A1 has neither.
    paper("B.2", "B21").DoCheck(true, QDateTime::currentDateTime());
    TInstance<TAuditDataGridItemsFrame> frame(std::make_unique<TAuditDataGridItemsDM>());
    frame.DM().SetMethod(&engagement());
    services.ui.show(frame);
    const GridColumn& state = frame.Grid().column("State");
    // The column gives its text by record, so the code is first turned into the record's id.
    const auto stateOf = [&](const char* code) { return state.text(frame.DM().mtItems.find("ITEM_SHIF", code).id()); };
    EXPECT_EQ(stateOf("A1"), "Not completed");
    EXPECT_EQ(stateOf("B11"), "Completed");
    EXPECT_EQ(stateOf("B21"), "Checked");
    frame.resize(1300, 520);
    services.ui.screenshot(frame, "engagement/grid-items");
}

// The dates of the marks show as the user has chosen to see short dates, in the engagement's grid layout as in the
// grids of sections and papers.
TEST_F(GridItems, TheMarksDatesFollowTheUsersShortDate)
{
    // These settings belong to the program and not to this test, so the override is switched off
    // again at the end.
    TLocaleFormatSettings& formats = VelProperties->LocaleFormatSettings;
    formats.Custom.DateSeparator = '-';
    // The slashes stand for the date separator, set to '-' above, so 14 January 2026 reads
    // "2026-01-14"; the time of the mark, 10:30, is not shown.
    formats.Custom.ShortDateFormat = "YYYY/MM/DD";
    formats.SetOverrideSystemSettings(true);
    paper("B.1", "B11").DoComplete(true, QDateTime(QDate(2026, 1, 14), QTime(10, 30)));

    TInstance<TAuditDataGridItemsFrame> frame(std::make_unique<TAuditDataGridItemsDM>());
    frame.DM().SetMethod(&engagement());
    services.ui.show(frame);
    const GridDriver items(frame.Grid());
    EXPECT_EQ(items.cell(items.rowOf("ITEM_SHIF", "B11"), "COMPLETED_ON"), "2026-01-14");

    engagement().EditAsGrid();
    TAuditDataStepsGridForm* layout = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(layout);
    // B11 lies under B and B.1, so the sections are opened before its row is looked up.
    services.ui.trigger(*layout, "acExpandAll");
    const GridDriver grid(layout->Grid());
    EXPECT_EQ(grid.cell(grid.rowOf("ITEM_SHIF", "B11"), "COMPLETED_ON"), "2026-01-14");
    formats.SetOverrideSystemSettings(false);
}

// The stored number of a section or paper counts from 0 among its siblings; the grids number them from 1, as the
// lists of sections and papers do: the plan's documents, the engagement's grid layout, and their order by it.
TEST_F(GridItems, NumberSectionsAndPapersFromOne)
{
    // Joins code and shown number for two sections and the two papers of the first. The stored
    // numbers are A 0, A1 0, A2 1 and B 1, so the expected text also shows that counting starts
    // again within each section.
    const auto numbers = [](const GridDriver& grid) {
        QStringList cells;
        for (const char* code : {"A", "A1", "A2", "B"})
            cells << QString(code) + ' ' + grid.cell(grid.rowOf("ITEM_SHIF", code), "ITEM_NO");
        return cells.join(", ").toStdString();
    };
    TInstance<TAuditDataGridItemsFrame> frame(std::make_unique<TAuditDataGridItemsDM>());
    frame.DM().SetMethod(&engagement());
    services.ui.show(frame);
    EXPECT_EQ(numbers(GridDriver(frame.Grid())), "A 1, A1 1, A2 2, B 2");

    engagement().EditAsGrid();
    TAuditDataStepsGridForm* layout = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(layout);
    services.ui.trigger(*layout, "acExpandAll");
    const GridDriver grid(layout->Grid());
    EXPECT_EQ(numbers(grid), "A 1, A1 1, A2 2, B 2");
    // The order is checked by row position too, since right numbers alone would not show that the
    // rows follow them.
    EXPECT_LT(grid.rowOf("ITEM_SHIF", "A1"), grid.rowOf("ITEM_SHIF", "A2"));
}

// First without marks, then with three: the selection falls back on the current row when nothing
// is marked, and sections and papers come out in separate lists.
TEST_F(GridItems, TellsTheMarkedSectionsAndPapersApartOrTheCurrentRowWithoutMarks)
{
    TInstance<TAuditDataGridItemsFrame> frame(std::make_unique<TAuditDataGridItemsDM>());
    frame.DM().SetMethod(&engagement());
    services.ui.show(frame);
    DataSet& items = frame.DM().mtItems;
    // Makes B.1 the current row without marking it. As it is a section, the list of papers stays
    // empty.
    ASSERT_TRUE(items.locate("ITEM_SHIF", "B.1"));
    EXPECT_TRUE(frame.GetSelectedStepItems().empty());
    EXPECT_EQ(frame.GetSelectedSections(), std::vector<qint64>{sectionID("B.1")});

    // Marked in an order that differs from the grid's, with the section between two papers, so the
    // results below can show that marking order is kept.
    frame.Grid().selection().selectRecords(
        {items.find("ITEM_SHIF", "B22").id(), items.find("ITEM_SHIF", "A.1").id(), items.find("ITEM_SHIF", "A1").id()});
    EXPECT_EQ(frame.GetSelectedStepItems(), (std::vector<qint64>{itemID("B22"), itemID("A1")}));
    EXPECT_EQ(frame.GetSelectedSections(), std::vector<qint64>{sectionID("A.1")});
    const auto all = frame.GetSelectedItems();
    ASSERT_EQ(all.size(), 3u);
    // The pair's first member is false for a section.
    EXPECT_EQ(all[1], std::make_pair(false, sectionID("A.1"))) << "in marking order, a section's ID positive";
}

// A plan task's rows: a section linked with everything below it, one with its own papers, one alone, and a paper
// linked on its own.
TEST_F(GridItems, APlanTaskListsWhatItsLinksTakeIn)
{
    const qint64 task = 7;
    using Link = std::pair<const char*, int>;
    // The impact on children decides how far a link reaches: 2 for A takes in everything below it,
    // 1 for B.2 its own papers, and 0 for C the section alone.
    for (const auto& [code, impact] : {Link{"A", 2}, Link{"B.2", 1}, Link{"C", 0}})
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                   "values (:S, :A, :T, :I)",
                   {{"S", sectionID(code)}, {"A", auditID}, {"T", task}, {"I", impact}});
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
               {{"I", itemID("B11")}, {"A", auditID}, {"T", task}});
    // Belongs to task 8, so its absence from the result shows that the task is part of the
    // condition.
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, 8)",
               {{"I", itemID("B12")}, {"A", auditID}});
    // A2 would be taken in with A, so it shows that an inactive paper is dropped even under a
    // linked section.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_SHIF = 'A2' and AUDIT_ID = :A",
               {{"A", auditID}});
    // Each row becomes its code, "-" if it is a section, and "<" with the parent's code if it has
    // a parent. "A11<A.1" is thus a paper below A.1, while B11, linked on its own, stands last
    // without a parent although it belongs to B.1. The inner trim turns a paper's blank into
    // nothing.
    EXPECT_EQ(
        db.rows("select trim(ITEM_SHIF) || trim(iif(IS_ITEM = 1, ' ', '-')) || coalesce('<' || (select STEP_SHIF from "
                "AS_AUDIT_STEPS where STEP_ID = PARENT_ID and AUDIT_ID = :A), '') "
                "from GET_USER_AUDIT_GRID_PLAN_ITEMS(:T, :A, 0) order by LINE",
                {{"T", task}, {"A", auditID}}),
        QStringList({"A-", "A.1-<A", "A11<A.1", "A1<A", "B.2-", "B21<B.2", "B22<B.2", "C-", "B11"}))
        << "only active papers; the other task's paper is not listed";
}

// The attachment mark opens the paper's attached files, in the grids and in the list of papers alike.
TEST_F(GridItems, TheAttachmentMarkOpensThePapersAttachedFiles)
{
    RegisterEngagementAttachments();
    // Closes the window that the click opens. The expectation is queued before each click, and its
    // type is the check: a different window would not meet it.
    const auto closeIt = [&](QWidget& window) { window.close(); };
    TInstance<TAuditDataGridItemsFrame> frame(std::make_unique<TAuditDataGridItemsDM>());
    frame.DM().SetMethod(&engagement());
    services.ui.show(frame);
    GridDriver grid(frame.Grid());
    services.ui.expectDialog<TAuditDataAttachmentsForm>(closeIt);
    grid.doubleClick(grid.rowOf("ITEM_SHIF", "B11"), "HAS_ATTACHMENTS");

    engagement().EditAsGrid();
    TAuditDataStepsGridForm* layout = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(layout);
    layout->Grid().expandAll();
    GridDriver engagementGrid(layout->Grid());
    services.ui.expectDialog<TAuditDataAttachmentsForm>(closeIt);
    engagementGrid.doubleClick(engagementGrid.rowOf("ITEM_SHIF", "B11"), "HAS_ATTACHMENTS");

    // The list of papers is tried through its command on the focused paper, not through a click on
    // the mark.
    TAuditDataFrameItems& papers = focusPaper(stepsWindow(engagement()), "B.1", "B11");
    services.ui.expectDialog<TAuditDataAttachmentsForm>(closeIt);
    services.ui.trigger(papers, "acItemAttachments");
}

/// Rows of the engagement's papers as a member who may not read them would have them, for the double click.
class DeniedRowsDM : public TAuditDataGridTemplateDM
{
public:
    // One statement fills the list and the other reads a single row by ITEM_ID. Both start with
    // the same columns, so a row read alone fits the row it replaces.
    DeniedRowsDM() { Define(kDeniedRows, kDeniedRow); }

    static const Sql kDeniedRows;
    static const Sql kDeniedRow;
};

// The literal ends in a blank because the where clause is joined directly to it. Each null is
// cast, which gives its column a type. ACTUAL_ACCESS_LEVEL 1 and CAN_SAVE 0 make every row denied,
// while the comment, attachment and document number columns are filled, so that each has something
// to click. PARENT_ID is null, so the papers form a flat list and no section has to be opened.
#define QUENLEY_DENIED_COLUMNS                                                                                         \
    "select cast(null as bigint) as PARENT_ID, I.ITEM_ID, 1 as IS_ITEM, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, "         \
    "I.ITEM_DESC, I.ITEM_TYPE, 0 as COMPLETED, cast(null as timestamp) as COMPLETED_ON, "                              \
    "cast(null as bigint) as COMPLETED_BY, cast(null as varchar(92)) as COMPLETED_BY_NAME, 0 as CHECKED, "             \
    "cast(null as timestamp) as CHECKED_ON, cast(null as bigint) as CHECKED_BY, "                                      \
    "cast(null as varchar(92)) as CHECKED_BY_NAME, 0 as CHECKED_BY_MANAGER, "                                          \
    "cast(null as timestamp) as CHECKED_BY_MANAGER_ON, cast(null as bigint) as CHECKED_BY_MANAGER_BY, "                \
    "cast(null as varchar(92)) as CHECKED_BY_MANAGER_BY_NAME, 0 as CHECKED_BY_PARTNER, "                               \
    "cast(null as timestamp) as CHECKED_BY_PARTNER_ON, cast(null as bigint) as CHECKED_BY_PARTNER_BY, "                \
    "cast(null as varchar(92)) as CHECKED_BY_PARTNER_BY_NAME, 1 as ACTUAL_ACCESS_LEVEL, 0 as CAN_SAVE, "               \
    "1 as HAS_COMMENT, cast(null as bigint) as FOLDER_ID, cast('N-1' as varchar(60)) as DOCUMENT_NUMBER, "             \
    "I.NAMESPACE_ID, 1 as HAS_ATTACHMENTS, 0 as EXPANDED, 1 as ACT_IS_ACTIVE from AS_AUDIT_STEP_ITEMS I "
const Sql DeniedRowsDM::kDeniedRows{QUENLEY_DENIED_COLUMNS "where I.AUDIT_ID = :AUDIT_ID order by I.ITEM_SHIF"};
const Sql DeniedRowsDM::kDeniedRow{QUENLEY_DENIED_COLUMNS "where I.AUDIT_ID = :AUDIT_ID and I.ITEM_ID = :ITEM_ID"};
#undef QUENLEY_DENIED_COLUMNS

// The same engagement and helpers as the base, on a server.
class GridItemsOnServer : public GridItems
{
protected:
    GridItemsOnServer() : GridItems(TestServices::Server) {}
};

// Whichever column is double-clicked, a paper that the user may not read opens nothing: no comment, no general
// settings, no editor. The driver fails on any window that opens. The embedded engine keeps no rights.
TEST_F(GridItemsOnServer, ADeniedPaperOpensNothingWhicheverColumnIsClicked)
{
    TInstance<TAuditDataGridTemplateFrame> frame(std::make_unique<DeniedRowsDM>());
    frame.DM().SetMethod(&engagement());
    services.ui.show(frame);
    // The column is made visible first, so that there is a cell to double-click.
    frame.Grid().column("DOCUMENT_NUMBER").hidden(false);
    GridDriver grid(frame.Grid());
    const int b11 = grid.rowOf("ITEM_SHIF", "B11");
    // Without this check a missing row could let the test pass, as clicks that hit no paper open
    // nothing either.
    ASSERT_GE(b11, 0);
    for (const char* column : {"HAS_COMMENT", "HAS_ATTACHMENTS", "DOCUMENT_NUMBER", "ITEM_NAME"})
        grid.doubleClick(b11, column);
}

// The comment and attachment marks read, in their filters and hints, as the engagement's other lists name them:
// "With comment" and "With attachments", or "Without" either.
TEST_F(GridItems, TheMarksOfACommentAndOfAttachmentsReadWithOrWithout)
{
    // Reads both marks of B11 as the text of their cells, which works for either frame because
    // both derive from the template frame.
    const auto marks = [](TAuditDataGridTemplateFrame& frame) {
        GridDriver grid(frame.Grid());
        const int b11 = grid.rowOf("ITEM_SHIF", "B11");
        return grid.cell(b11, "HAS_COMMENT") + "|" + grid.cell(b11, "HAS_ATTACHMENTS");
    };
    // The denied rows carry 1 in both mark columns, so they give the "With" texts without any
    // comment or file being stored.
    TInstance<TAuditDataGridTemplateFrame> marked(std::make_unique<DeniedRowsDM>());
    marked.DM().SetMethod(&engagement());
    services.ui.show(marked);
    EXPECT_EQ(marks(marked), "With comment|With attachments");
    TInstance<TAuditDataGridItemsFrame> plain(std::make_unique<TAuditDataGridItemsDM>());
    plain.DM().SetMethod(&engagement());
    services.ui.show(plain);
    EXPECT_EQ(marks(plain), "Without comment|Without attachments");

    // Updates the paper's row if there is one and inserts it otherwise, so the statement does not
    // depend on what the engagement already holds. It runs after the plain frame was read and
    // before the grid layout opens, so the layout shows the comment, while the attachments stay
    // "Without".
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, COMMENT) values (:A, (select ITEM_ID "
               "from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'), 'Ask the bank') "
               "matching (AUDIT_ID, ITEM_ID)",
               {{"A", auditID}});
    engagement().EditAsGrid();
    TAuditDataStepsGridForm* layout = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(layout);
    layout->Grid().expandAll();
    GridDriver steps(layout->Grid());
    const int b11 = steps.rowOf("ITEM_SHIF", "B11");
    EXPECT_EQ(steps.cell(b11, "HAS_COMMENT") + "|" + steps.cell(b11, "HAS_ATTACHMENTS"),
              "With comment|Without attachments");
}

} // namespace
} // namespace quenley::test
