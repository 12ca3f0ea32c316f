#include "core/modules/engagement_parts.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/search/audit_search.h"
#include "engagement/search/select_items_form.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

class SelectItemsByID : public EngagementFixture
{
protected:
    SelectItemsByID()
    {
        RegisterEngagementSearch();
        auditID = addBareEngagement(db, methodID);
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_VISIBLE = 0 where ITEM_SHIF = 'B12' and AUDIT_ID = :A",
                   {{"A", auditID}});
    }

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
    EXPECT_EQ(pickers().SelectItemID(), -1);

    services.ui.expectDialog<TAuditDataMethodsSelectItemsID>([&](TAuditDataMethodsSelectItemsID& picker) {
        GridDriver grid(picker.Frame().Grid());
        grid.doubleClick(grid.rowOf("ITEM_SHIF", "B.1"));
        EXPECT_TRUE(picker.isVisible()) << "a double click on a section does not choose it as a paper";
        grid.doubleClick(grid.rowOf("ITEM_SHIF", "B12"));
    });
    EXPECT_EQ(pickers().SelectItemID(), itemID("B12"));
}

TEST_F(SelectItemsByID, SeveralPapersInMarkingOrderOrTheSectionsAmongThem)
{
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

} // namespace
} // namespace quenley::test
