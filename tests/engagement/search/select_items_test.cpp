/*
 * Drives the windows that pick papers and sections, and compares what the calls behind them return
 * with ids read straight from the database. A test first hands expectDialog a handler that works
 * the window, then makes the call that opens it, so the choice made in the handler comes back as
 * the call's result. The grid, the tree and the spreadsheet list are covered, together with a
 * reference list that asks for a section before it adds a paper. In the pickers of a single paper,
 * -1 stands for no choice, while the pickers of several return an empty list.
 */
#include "core/modules/engagement_parts.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/model/reference_list.h"
#include "engagement/search/audit_search.h"
#include "engagement/search/select_item_tree_form.h"
#include "engagement/search/select_items_form.h"
#include "engagement/search/spreadsheet_items_form.h"
#include "engagement/views/steps_frame.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"

#include <QTest>
#include <QTreeWidget>

namespace quenley::test {
namespace {

class SelectItemsByID : public EngagementFixture
{
protected:
    // Hides B12 in this engagement alone, so the tests that look for B12 in a picker show that
    // hidden papers are offered as well.
    SelectItemsByID()
    {
        RegisterEngagementSearch();
        auditID = addBareEngagement(db, methodID);
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_VISIBLE = 0 where ITEM_SHIF = 'B12' and AUDIT_ID = :A",
                   {{"A", auditID}});
    }

    // Looks a code up within this engagement. The key decides which column holds the code: STEP_ID
    // searches STEP_SHIF, and other keys search ITEM_SHIF. Table and column names become part of
    // the SQL text, so they must be fixed names from the code, while the code and the engagement
    // are bound as parameters. The key is wrapped in a QString because comparing two char pointers
    // would compare addresses, not text.
    qint64 idOf(const char* table, const char* key, const char* code)
    {
        return db
            .scalar(QString("select %1 from %2 where %3 = :C and AUDIT_ID = :A")
                        .arg(key, table, QString(key) == "STEP_ID" ? "STEP_SHIF" : "ITEM_SHIF"),
                    {{"C", code}, {"A", auditID}})
            .toInt64();
    }
    qint64 itemID(const char* code) { return idOf("AS_AUDIT_STEP_ITEMS", "ITEM_ID", code); }
    qint64 stepID(const char* code) { return idOf("AS_AUDIT_STEPS", "STEP_ID", code); }

    IAuditDataSearch& pickers() { return engagement().Part<IAuditDataSearch>(); }
};

TEST_F(SelectItemsByID, OnePaperOrNoneWhenASectionWasFocused)
{
    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
        GridDriver grid(picker.Frame().Grid());
        EXPECT_GE(grid.rowOf("ITEM_SHIF", "B12"), 0) << "hidden papers are offered too";
        grid.click(grid.rowOf("ITEM_SHIF", "B.1"));
        services.ui.screenshot(picker, "engagement/select-items");
        services.ui.trigger(picker, "acSelect");
    });
    // B.1 is a section, so confirming it closes the picker but yields no paper.
    EXPECT_EQ(pickers().SelectItemID(), -1);

    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
        GridDriver grid(picker.Frame().Grid());
        grid.doubleClick(grid.rowOf("ITEM_SHIF", "B.1"));
        // The window has to survive this double click, because the same handler goes on to choose
        // B12 in it.
        EXPECT_TRUE(picker.isVisible()) << "a double click on a section does not choose it as a paper";
        grid.doubleClick(grid.rowOf("ITEM_SHIF", "B12"));
    });
    EXPECT_EQ(pickers().SelectItemID(), itemID("B12"));
}

TEST_F(SelectItemsByID, APaperShowsWholeUpToWhoCheckedItAndOnlyTheControllersChecksScroll)
{
    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
        // Column positions are read only after pending layout work is done; earlier ones could
        // belong to another window size.
        UiDriver::settle();
        const GridGeometry& places = picker.Frame().Grid().view().places();
        for (const GridGeometry::Slot& slot : places.columnSlots()) {
            // Matching by prefix also exempts columns whose names merely begin with these words.
            const bool controllers = slot.column->name().startsWith("CHECKED_BY_MANAGER") ||
                                     slot.column->name().startsWith("CHECKED_BY_PARTNER");
            if (!controllers) {
                EXPECT_LE(slot.x + slot.width, places.scrollRight())
                    << qPrintable(slot.column->name()) << " in a window of " << picker.width();
            }
            // Of the first column that scrolls, no sliver shows at the edge.
            const int shown = places.scrollRight() - slot.x;
            // Zero or less means the column starts beyond the edge, and the full width or more
            // means it is wholly visible; only a column cut by the edge is tested. With a width of
            // 90, 45 visible pixels pass and 44 fail.
            if (shown > 0 && shown < slot.width) {
                EXPECT_GE(shown, slot.width / 2) << qPrintable(slot.column->name()) << " of " << slot.width;
            }
        }
        services.ui.trigger(picker, "acCancel");
    });
    pickers().SelectItemID();
}

TEST_F(SelectItemsByID, SeveralPapersInMarkingOrderOrTheSectionsAmongThem)
{
    // Marks two papers with a section between them, in an order that differs from that of their
    // codes. The same marks serve both calls below: SelectItemIDs drops A.1 and keeps C1 before
    // A1, while SelectStepIDs keeps A.1 alone.
    const auto mark = [&](TAuditDataMethodsSelectItemsID& picker) {
        GridDriver grid(picker.Frame().Grid());
        for (const char* code : {"C1", "A.1", "A1"})
            grid.clickIndicator(grid.rowOf("ITEM_SHIF", code));
        services.ui.trigger(picker, "acSelect");
    };
    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>(mark);
    EXPECT_EQ(pickers().SelectItemIDs(), (std::vector<qint64>{itemID("C1"), itemID("A1")}));
    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>(mark);
    EXPECT_EQ(pickers().SelectStepIDs(), std::vector<qint64>{stepID("A.1")});
    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>(
        [&](QWidget& picker) { services.ui.trigger(picker, "acCancel"); });
    EXPECT_TRUE(pickers().SelectStepIDs().empty());
}

/// A reference list puts a new paper only where the member may add one: a section that bears a review mark is left
/// out of its picker, with the papers, while one that someone else completed stays open to the engagement's
/// controller.
TEST_F(SelectItemsByID, ANewPaperOfAReferenceListGoesOnlyIntoASectionThatTakesIt)
{
    // Sets a mark and its time on a section: for CHECKED it writes 1 to CHECKED and the current
    // time to CHECKED_ON. The matching clause updates a row the section already has instead of
    // adding a second one.
    const auto mark = [&](const char* code, const char* column) {
        db.execute(QString("update or insert into AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, %1, %1_ON) values (:S, :A, 1, "
                           "current_timestamp) matching (STEP_ID, AUDIT_ID)")
                       .arg(column),
                   {{"S", stepID(code)}, {"A", auditID}});
    };
    mark("C", "CHECKED");
    mark("A.1", "CHECKED_BY_PARTNER");
    mark("B.1", "COMPLETED");
    const std::unique_ptr<IAuditDataItem> acceptance = engagement().GetItem(itemID("A1"));
    ReferenceHolder holder(engagement(), *acceptance);
    TAuditDataRefItems references(holder);

    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
        GridDriver grid(picker.Frame().Grid());
        // C and A.1 are gone because of their review marks, B.1 stays although it is completed,
        // and no papers are listed. The leading blanks show the depth, two for each level.
        EXPECT_EQ(grid.rows({"ITEM_SHIF"}), (QStringList{"FA", "  A", "  B", "    B.1", "    B.2"}));
        grid.click(grid.rowOf("ITEM_SHIF", "B.1"));
        services.ui.trigger(picker, "acSelect");
    });
    // NewItem opens the picker itself, so the handler above must be registered by now. The stored
    // STEP_ID then proves that the paper went into the chosen section.
    const qint64 added = references.NewItem(sitDocument);
    EXPECT_EQ(db.scalar("select STEP_ID from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", added}, {"A", auditID}})
                  .toInt64(),
              stepID("B.1"));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// Finds the first node at any depth whose label contains the text, so a label may hold more than
// the name. Returns null when nothing matches, which callers must check before they use the node.
QTreeWidgetItem* nodeNamed(QTreeWidget& tree, const QString& text)
{
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchContains | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

TEST_F(SelectItemsByID, TheTreeChoosesOnlyAPaperAndOffersTheHiddenOnes)
{
    services.ui.expectDialog<TAuditDataMethodsSelectItems>([&](TAuditDataMethodsSelectItems& picker) {
        QTreeWidget& tree = picker.Frame().Tree();
        // Nodes under a collapsed parent have no visible rectangle, so the tree is opened before a
        // click position is taken from one.
        services.ui.trigger(picker.Frame(), "acExpandAll");
        EXPECT_FALSE(UiDriver::isEnabled(picker, "acSelect")) << "no paper has the focus";
        QTreeWidgetItem* cash = nodeNamed(tree, "Cash and bank");
        // A failed ASSERT inside the handler leaves only the handler, not the whole test.
        ASSERT_NE(cash, nullptr);
        const QRect section = tree.visualItemRect(cash);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, section.center());
        UiDriver::settle();
        EXPECT_TRUE(picker.isVisible()) << "a double click on a section chooses nothing";
        QTreeWidgetItem* hidden = nodeNamed(tree, "Cash lead schedule");
        ASSERT_NE(hidden, nullptr) << "hidden papers are offered too";
        tree.setCurrentItem(hidden);
        UiDriver::settle();
        services.ui.screenshot(picker, "engagement/select-item-tree");
        QTest::keyClick(&tree, Qt::Key_Return);
    });
    EXPECT_EQ(pickers().SelectItem(), itemID("B12"));

    services.ui.expectDialog<TAuditDataMethodsSelectItems>(
        [&](QWidget& picker) { services.ui.trigger(picker, "acCancel"); });
    EXPECT_EQ(pickers().SelectItem(), -1);
}

TEST_F(SelectItemsByID, TheSpreadsheetListHoldsOnlyPapersWhoseSheetMayChange)
{
    // Only A2 meets both conditions: B22 is a spreadsheet but read-only, and C1 is writable but a
    // document.
    for (const auto& [code, type, readOnly] :
         {std::tuple{"A2", "aftSpreadsheet", 0}, {"B22", "aftSpreadsheet", 1}, {"C1", "aftDocument", 0}}) {
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_TYPE = 'sitFile' where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", itemID(code)}, {"A", auditID}});
        db.execute("update or insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_TYPE, FILE_READONLY) "
                   "values (:I, :A, :T, :R) matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID(code)}, {"A", auditID}, {"T", type}, {"R", readOnly}});
    }
    services.ui.expectDialog<TAuditDataMethodsSearchSpreadsheetItems>(
        [&](TAuditDataMethodsSearchSpreadsheetItems& picker) {
            EXPECT_EQ(picker.fbdsItems.rowCount(), 1);
            EXPECT_EQ(picker.fbdsItems["ITEM_SHIF"].toString(), "A2");
            services.ui.screenshotInBothPalettes(picker, "engagement/select-spreadsheet");
            // F5 chooses, as its button says; a Refresh of the same key left it to neither.
            EXPECT_FALSE(UiDriver::isShown(picker, "rsbStatusBar"));
            EXPECT_THAT(lookFaults(picker), testing::IsEmpty());
            services.ui.press(picker, "F5");
            // If F5 left the window open, the failure is recorded and the choice is made through
            // the action, so the modal call can still return.
            if (picker.isVisible()) {
                ADD_FAILURE() << "F5 chose nothing";
                services.ui.trigger(picker, "acSelect");
            }
        });
    EXPECT_EQ(pickers().SearchForSpreadsheetItem(), itemID("A2"));
    services.ui.expectDialog<TAuditDataMethodsSearchSpreadsheetItems>(
        [&](QWidget& picker) { services.ui.trigger(picker, "acCancelSelect"); });
    EXPECT_EQ(pickers().SearchForSpreadsheetItem(), -1);
}

} // namespace
} // namespace quenley::test
