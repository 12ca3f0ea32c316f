/*
 * Arranges one list as ANNA, hiding a column for her and retitling another, then restarts on a
 * fresh profile as her and as BORIS and compares the captions that a newly opened list shows. Each
 * dialog's handler is registered just before the command that opens the dialog. After a fresh
 * profile, an arrangement can show again only if it was stored outside that profile.
 */
#include "platform/grid/grid.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/customisation/column_captions_dialog.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "util/grid/dialogs/grid_settings_dialog.h"

namespace quenley {
namespace {

using test::TestApp;

class TAccountsForm : public TVelTemplateFormRibbon
{
public:
    TGridList GetGridList() override { return {{"Accounts", "Accounts", &grAccounts}}; }

    DataSet Accounts;
    DataGrid grAccounts{"grAccounts"};

protected:
    TAccountsForm() : TVelTemplateFormRibbon({.Caption = "Accounts"})
    {
        // The table stays empty: only its columns and their titles matter here.
        Accounts.createTable({Field{"CODE", "Code", FieldType::String}, Field{"NAME", "Name", FieldType::String}});
    }

    Layout BuildLayout() override { return Grid{grAccounts, Accounts}.columns({"CODE", "NAME"}); }
};

/// The captions of the columns that a newly opened list shows.
QStringList ShownColumns()
{
    QStringList captions;
    for (const GridColumn* column : TFormUtils::ShowForm<TAccountsForm>().grAccounts.columns().visible())
        captions << column->title();
    return captions;
}

TEST(Profiles, ALayoutFollowsItsUserAndASharedCaptionReachesEverybody)
{
    TestApp app(TestApp::Server, TestApp::NotStarted);
    test::UiDriver& ui = app.ui;
    app.addUser("ANNA", {{"Administration", aclWrite}});
    app.addUser("BORIS");
    app.start("ANNA");

    auto& list = TFormUtils::ShowForm<TAccountsForm>();
    test::GridDriver grid(list.grAccounts);
    grid.openCornerMenu();
    ui.expectDialog<TryDBGridEhCenterPropertiesDialog>([&](QWidget& settings) {
        test::GridDriver(settings, "grColumns").select("Title", "Name");
        ui.check(settings, "Visible", false);
        ui.click(settings, "Save");
    });
    ui.chooseFromMenu("Settings...");
    ASSERT_TRUE(list.grAccounts.column("NAME").spec().hidden);
    ui.trigger(list, "acShowCustomisationForm");
    ui.expectDialog<TryDXGridColumnCaptionsDialog>([&](QWidget& captions) {
        ui.find<DataGrid>(captions).setFocus();
        // Ctrl+A selects the old caption inside the editor, so typing replaces "Code" rather than
        // adding to it.
        ui.press(captions, "Right, F2, Ctrl+A");
        ui.typeKeys(captions, "Number");
        ui.click(captions, "Save");
    });
    ui.trigger(*TVelDialogCustomisation::Of(list), "acEditCaptions");

    app.useFreshProfile();
    app.restart("ANNA");
    EXPECT_EQ(ShownColumns(), QStringList{"Number"});

    app.useFreshProfile();
    app.restart("BORIS");
    // BORIS never hid Name, so he sees two captions where ANNA sees one, yet "Number" reaches him
    // too.
    EXPECT_EQ(ShownColumns(), QStringList({"Number", "Name"}));
}

} // namespace
} // namespace quenley
