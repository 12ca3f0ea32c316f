/*
 * Opens the general page and the edit windows of step items on a sample methodology in a test
 * database, and compares what the item or the table holds afterwards. The page tests go one way:
 * Load fills the controls from the item, the driver types or triggers, and Save writes back. The
 * last test goes through Edit and a whole window instead, since there the item's ID changes on the
 * way from provisional to stored.
 */
#include "methodology/item_editors/pages/item_pages.h"
#include "methodology/model/hide_params.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/model/root/namespaces.h"
#include "methodology/structure/activation/activator_frame.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"

namespace quenley::test {
namespace {

QStringList ComboTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int index = 0; index < combo.count(); ++index)
        texts << combo.itemText(index);
    return texts;
}

class ItemPages : public testing::Test
{
protected:
    // Declaration order matters: the sample goes into the application's database, the method is
    // read by the sample's ID, and the namespace is added to that method. Destruction runs
    // backwards, so the method goes before the application.
    TestApp app;
    qint64 methodID = addSampleMethodology();
    std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetMethod(methodID);
    qint64 firm = method->Namespaces().Add("firm.example");
};

TEST_F(ItemPages, TheGeneralPageCarriesTheCommonValuesAndDropsBitsOfNoPage)
{
    TBasicStepItem& item = itemWithCode(*method, "A2");
    // The cast comes before the shift because a 32-bit int cannot be shifted by 40. The bit goes
    // in beside hpAdjustments, and Save must keep the latter alone.
    constexpr qint64 unknownPage = qint64(1) << 40;
    item.SetHideParams(hpAdjustments | unknownPage);
    TInstance<TAuditMethodFrameStepItemGeneral> page;
    app.ui.show(page);
    page.Load(item);
    EXPECT_EQ(ComboTexts(page.cbMDMethod), (QStringList{"<none>", "firm.example"}));

    app.ui.type(page, "edShif", "A2b");
    app.ui.type(page, "edName", "Engagement letter signed");
    app.ui.type(page, "speTime", "3");
    app.ui.type(page, "seMDRevision", "4");
    app.ui.check(page, "chTBC", false);
    app.ui.check(page, "chVisibleForClient", true);
    page.rgOnNextAudit.enter(1);
    page.cbMDMethod.setValue(firm);
    app.ui.trigger(page, "btMDGetID");
    EXPECT_EQ(page.seMDUID.value().toInt64(), item.ID());
    page.Save(item);

    EXPECT_EQ(item.Shif(), "A2b");
    EXPECT_EQ(item.Name(), "Engagement letter signed");
    EXPECT_EQ(item.ExpectedHours(), Decimal(3));
    EXPECT_EQ(item.Revision(), 4);
    EXPECT_FALSE(item.TBC());
    EXPECT_TRUE(item.VisibleForClient() && item.CopyInNextAudit());
    EXPECT_EQ(item.NamespaceID(), firm);
    EXPECT_EQ(item.UID(), item.ID());
    EXPECT_EQ(item.HideParams(), hpAdjustments);

    // An empty choice of namespace is none.
    page.cbMDMethod.setValue(Value());
    page.Save(item);
    EXPECT_EQ(item.NamespaceID(), 0);
}

// The field takes whole hours, and an item may hold a part of one, as a package brings it: what the field shows
// unchanged leaves the item's own estimate as it was.
TEST_F(ItemPages, TheGeneralPageKeepsAnEstimateOfPartHoursUnlessTheFieldIsChanged)
{
    TBasicStepItem& item = itemWithCode(*method, "A2");
    TInstance<TAuditMethodFrameStepItemGeneral> page;
    app.ui.show(page);
    // A null pointer leaves the field alone and keeps 2.75, while an empty text is an edit and
    // stores 0; hence the test for null rather than for empty.
    for (const auto& [typed, stored] :
         {std::pair<const char*, Decimal>{nullptr, Decimal("2.75")}, {"4", Decimal(4)}, {"", Decimal(0)}}) {
        SCOPED_TRACE(typed ? typed : "untouched");
        // The pass before may have saved 4, so the estimate is set back, and Load then shows it to
        // the page afresh.
        item.SetExpectedHours(Decimal("2.75"));
        page.Load(item);
        app.ui.type(page, "edName", "Engagement letter signed");
        if (typed)
            app.ui.type(page, "speTime", typed);
        page.Save(item);
        EXPECT_EQ(item.ExpectedHours(), stored);
    }
}

TEST_F(ItemPages, TheGeneralPageReadsTheNamespacesForAnItemOnItsOwnAndGivesANewItemItsProvisionalID)
{
    const qint64 id = itemWithCode(*method, "A2").ID();
    // Built from a key with the row's ID and outside the method's tree, so the page cannot take
    // the namespaces from a loaded method.
    const std::unique_ptr<TBasicStepItem> alone = StepItemsFactory().CreateStructItem({-1, -1, id}, sitDocument);
    alone->Reload();
    TInstance<TAuditMethodFrameStepItemGeneral> page;
    app.ui.show(page);
    page.Load(*alone);
    EXPECT_EQ(ComboTexts(page.cbMDMethod), (QStringList{"<none>", "firm.example"}));
    EXPECT_EQ(page.edName.text(), "Engagement letter");

    const std::unique_ptr<TBasicStepItem> fresh =
        StepItemsFactory().CreateStructItem(sectionWithCode(*method, "C"), sitDocument);
    page.Load(*fresh);
    app.ui.trigger(page, "btMDGetID");
    EXPECT_EQ(page.seMDUID.value().toInt64(), fresh->ID());
    EXPECT_LT(fresh->ID(), 0);
}

// A new paper is stored by its window before its dependencies, which then name its row; a paper that has its row keeps
// its own ID for them. Each kind's window does so.
TEST_F(ItemPages, ANewPapersDependenciesAreStoredUnderTheRowItsWindowGaveIt)
{
    // Joins the rows' digits, so "201" reads type 2, not active in audits, active in projects. A
    // second row would give "201 201" and no row an empty text, so one comparison also proves
    // there is exactly one.
    const auto rule = [this](qint64 id) {
        return app.database()
            .rows("select OBJECT_TYPE || ACTIVE_IN_AUDIT || ACTIVE_IN_PROJECT from AUDIT_ACTIVATOR_OBJECTS "
                  "where OBJECT_ID = :ID",
                  {{"ID", id}})
            .join(' ');
    };
    // The handler is set before Edit because it runs while Edit has the window open. Edit's result
    // is held back until verify has checked that the window came.
    const auto editDependencies = [this](TBasicStepItem& item, bool inAudits) {
        app.ui.expectDialog([this, inAudits](QWidget& form) {
            app.ui.click(form, "Dependencies");
            auto& dependencies = UiDriver::find<TAuditMethodFrameActivator>(form, "fraActivator");
            app.ui.check(dependencies, "ACTIVE_IN_AUDIT", inAudits);
            app.ui.trigger(form, "acSave");
        });
        const bool saved = item.Edit();
        app.ui.verify();
        return saved;
    };
    const QStringList kinds{sitChecklist,   sitProgram, sitQuestionnaire, sitFile,        sitDocument,
                            sitSpreadSheet, sitHTML,    sitLink,          sitLeadSchedule};
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        TStepNode& completion = sectionWithCode(*method, "C");
        std::unique_ptr<TBasicStepItem> fresh = StepItemsFactory().CreateStructItem(completion, kind);
        fresh->SetShif("N");
        fresh->SetName("New " + kind);
        ASSERT_TRUE(editDependencies(*fresh, false));
        const qint64 stored = fresh->ID();
        ASSERT_GT(stored, 0);
        EXPECT_EQ(rule(stored), "201");
        ASSERT_TRUE(editDependencies(*fresh, true));
        // The second edit works on the same object, which by now has its row, so the ID must stay
        // and only the middle digit turns from 0 to 1.
        EXPECT_EQ(fresh->ID(), stored);
        EXPECT_EQ(rule(stored), "211");
        EXPECT_EQ(app.database().scalar("select count(*) from AUDIT_ACTIVATOR_OBJECTS where OBJECT_ID < 0"), 0);
    }
}

} // namespace
} // namespace quenley::test
