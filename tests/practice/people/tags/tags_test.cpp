/*
 * Types two tags into the tag window, applies them and checks that they have keys and reach a data
 * module opened afterwards. A second module, opened while the table was still empty, shows that an
 * open list keeps the rows it was loaded with.
 */
#include "core/modules/nomenclatures.h"
#include "practice/people/tags/tags_form.h"
#include "support/app/test_app.h"
#include "ui/templates/data/data_modules.h"

namespace quenley::test {
namespace {

TEST(Tags, GetTheirKeysAndReachThePickLists)
{
    TestApp app;
    const auto early = AuditApp->NomTags().GetNewTagsDM();
    const auto late = AuditApp->NomTags().GetNewTagsDM();
    early->OpenDatasets();

    auto& form = app.open<TNomTagsEditForm>("acNomTags");
    for (const char* name : {"Urgent", "Listed"}) {
        app.ui.trigger(form, "acDSInsert");
        app.ui.typeKeys(form, name);
    }
    app.ui.trigger(form, "acApply");
    EXPECT_EQ(form.ibdsMain.rowAt(0)["TAG_NAME"], "Listed");
    app.ui.screenshot(app.mainWindow(), "tags");
    app.ui.trigger(form, "acCancel");

    // Opened only now, after the apply, so it loads both tags; early still holds its empty result.
    late->OpenDatasets();
    EXPECT_TRUE(early->MainDataSet().isEmpty());
    early->CloseDatasets();
    EXPECT_EQ(late->MainDataSet().current().record(), Record({{"TAG_ID", 1}, {"TAG_NAME", "Urgent"}}));
    EXPECT_EQ(late->MainDataSet().rowCount(), 2);
}

} // namespace
} // namespace quenley::test
