/*
 * Drives a small client window through its customisation dialog and checks what lasts: a layout
 * changed in the designer, a layout file, grid column captions and ribbon changes. Tests that need
 * the dialog enter by Customise and read the layout back through Shown, which gives the visible
 * fields in vertical order. What was stored is checked by building another window, in the first
 * test after restarting the services as a different user, so the order of the blocks matters.
 */
#include "platform/grid/grid.h"
#include "platform/system/files.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_designer.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_customizer.h"
#include "platform/widgets/theme/theme.h"
#include "support/services/test_services.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/customisation/column_captions_dialog.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"

#include <QTreeWidget>

namespace quenley {

// As built, the window shows CODE NAME PHONE FAX, the string the tests take as the untouched
// layout; a change to BuildLayout changes those expectations too.
class TClientCardForm : public TVelTemplateFormSDIRibbon
{
public:
    /// The fields on screen, from top to bottom.
    QString Shown()
    {
        test::UiDriver::settle();
        // QMap hands out its values in key order, so the names come out sorted by y. Two fields at
        // the same height would share a key and the later would replace the earlier, so this works
        // only while the fields stand one below another.
        QMap<int, QString> byTop;
        for (const char* name : {"CODE", "NAME", "PHONE", "FAX"}) {
            // The y is mapped to the window because PHONE and FAX sit inside a group, where their
            // own positions would not compare with those of CODE and NAME.
            if (const QWidget& editor = LayoutControl().widget(name); editor.isVisible())
                byTop[editor.mapTo(this, QPoint()).y()] = name;
        }
        return byTop.values().join(' ');
    }

    TGridList GetGridList() override { return {{"Contacts", "Contacts of the client", &grContacts}}; }

    DataSet Client;
    DataGrid grContacts{"grContacts"};

protected:
    TClientCardForm() : TVelTemplateFormSDIRibbon({.Caption = "Client"})
    {
        Client.createTable({Field{"CODE", "Code", FieldType::String}, Field{"NAME", "Name", FieldType::String},
                            Field{"PHONE", "Phone", FieldType::String}, Field{"FAX", "Fax", FieldType::String}});
    }

    Layout BuildLayout() override
    {
        return Column{"CODE", "NAME", Group{"Contact", "PHONE", "FAX"}, Grid{grContacts, Client}}.of(Client);
    }

    void BuildRibbon(Ribbon& ribbon) override
    {
        ribbon.addTab({"rtMain", "Client", {{"brMain", "Client", {acPrint}}}});
    }

private:
    Action acPrint{this, "acPrint", "Print", "print"};
};

namespace {

using test::TestServices;
using TCard = TInstance<TClientCardForm>;

TVelDialogCustomisation& Customise(test::UiDriver& ui, TCard& card)
{
    ui.show(card);
    ui.press(card, "Ctrl+Alt+Shift+C");
    return ui.find<TVelDialogCustomisation>(card);
}

// ADAM, with write access, stores a layout; ANNA, who may only read, gets it but cannot design;
// ADAM stores the reset; ANNA then gets the built-in layout. Each restart drops the session, so a
// block sees only what was stored.
TEST(LayoutJourney, AnAdministratorsLayoutReachesEveryoneAndResetBringsTheBuiltInOneBack)
{
    TestServices services(TestServices::Server);
    test::UiDriver& ui = services.ui;
    services.addUser("ADAM", {{"Administration", aclWrite}});
    services.addUser("ANNA", {{"Administration", aclRead}});

    services.restart("ADAM");
    {
        TCard card;
        TVelDialogCustomisation& dialog = Customise(ui, card);
        ui.screenshot(dialog, "customisation/form_customisation");
        ui.trigger(dialog, "acDesignMode");
        auto& designer = ui.find<LayoutDesigner>(card);
        EXPECT_NE(helpContext(&designer), 0) << "F1 has a page to show";
        // Moving NAME above CODE and unchecking Fax turns CODE NAME PHONE FAX into the NAME CODE
        // PHONE that ANNA sees below.
        designer.select("NAME");
        ui.trigger(designer, "acMoveUp");
        // The search must be recursive, as Fax lies under the Contact group and not at the top
        // level.
        ui.find<QTreeWidget>(designer).findItems("Fax", Qt::MatchRecursive).first()->setCheckState(0, Qt::Unchecked);
        ui.screenshot(designer, "customisation/designer");
        Theme::instance().setPaletteName("Dark");
        ui.screenshot(designer, "customisation/designer_dark");
        ui.screenshot(card, "customisation/designed_window_dark");
        // The theme is one shared instance, so the palette is put back before the next picture and
        // the later blocks.
        Theme::instance().setPaletteName("Default");
        ui.screenshot(card, "customisation/designed_window");
        ui.click(designer, "Save");
        // The same command that opened the designer closes it again.
        ui.trigger(dialog, "acDesignMode");
        EXPECT_TRUE(ui.windows<LayoutDesigner>().isEmpty());
    }

    services.restart("ANNA");
    {
        TCard card;
        TVelDialogCustomisation& dialog = Customise(ui, card);
        EXPECT_EQ(card.Shown(), "NAME CODE PHONE");
        EXPECT_THROW(ui.action(dialog, "acDesignMode"), Error);
        EXPECT_FALSE(ui.isShown(dialog, "lbGrids"));
        EXPECT_TRUE(ui.isShown(dialog, "acResetSettings"));
    }

    services.restart("ADAM");
    {
        TCard card;
        TVelDialogCustomisation& dialog = Customise(ui, card);
        ui.expectMessage("Reset layout?", "Yes");
        ui.trigger(ui.find(dialog, "tbLayout"), "acReset");
        EXPECT_EQ(card.Shown(), "CODE NAME PHONE FAX");
        // Loading brings the stored NAME CODE PHONE back, which shows that the reset touched only
        // the open window. Only the second reset, followed by acSave, lasts.
        ui.trigger(dialog, "acLoad");
        EXPECT_EQ(card.Shown(), "NAME CODE PHONE");
        card.LayoutCustomization()->ResetLayout();
        ui.trigger(dialog, "acSave");
    }

    services.restart("ANNA");
    TCard card;
    ui.show(card);
    EXPECT_EQ(card.Shown(), "CODE NAME PHONE FAX");
}

struct Customisation : testing::Test
{
    TestServices services;
    // Refers into services, so it must stay declared after it: members are initialised in order of
    // declaration.
    test::UiDriver& ui = services.ui;
};

TEST_F(Customisation, TheStorageNameEndsInTheWindowsNameFromItsFirstUnderscore)
{
    // Form_2 adds _2 to the prefix, while Form2 has no underscore and is added whole.
    for (const auto& [window, key] :
         {std::pair("Form_2", "X:LayoutControl_2"), std::pair("Form2", "X:LayoutControlForm2")}) {
        QWidget form;
        form.setObjectName(window);
        EXPECT_EQ(TVelDMLayoutControlCustomize("X:LayoutControl", *new LayoutView(Column{}, &form)).StorageName(), key);
    }
}

TEST_F(Customisation, ALayoutTravelsThroughAFileAndADamagedOneChangesNothing)
{
    const QTemporaryDir folder;
    TCard card;
    TVelDialogCustomisation& dialog = Customise(ui, card);
    card.LayoutControl().item("CODE").setPlaced(false);
    ui.expectFile(folder.filePath("card"));
    ui.trigger(dialog, "acExportToFile");
    // The reset puts CODE back first, so that NAME PHONE FAX after the import can only have come
    // from the file. The export was given card and the import reads card.ini, so the extension is
    // added on the way out.
    card.LayoutCustomization()->ResetLayout();

    ui.expectFile(folder.filePath("card.ini"));
    ui.trigger(dialog, "acImportFromFile");
    EXPECT_EQ(card.Shown(), "NAME PHONE FAX");
    replaceFile(folder.filePath("card.ini"), "[Other]\n");
    ui.expectFile(folder.filePath("card.ini"));
    ui.expectError("not a layout");
    ui.trigger(dialog, "acImportFromFile");
    EXPECT_EQ(card.Shown(), "NAME PHONE FAX");

    // A damaged stored layout ends differently from a damaged file: the message is followed by the
    // built-in layout with CODE in it, not by the layout shown before.
    VelDM->SaveAppStorage(card.LayoutCustomization()->StorageName(), QByteArray("damaged"));
    ui.expectMessage("not a layout");
    ui.trigger(dialog, "acLoad");
    EXPECT_EQ(card.Shown(), "CODE NAME PHONE FAX");
}

TEST_F(Customisation, ColumnCaptionsAreKeptUntilTheyAreReset)
{
    {
        TCard card;
        TVelDialogCustomisation& dialog = Customise(ui, card);
        // Cancel comes first, so the title check at the start of the second pass proves that it
        // kept nothing. What Save did is checked on the next card.
        for (const char* button : {"Cancel", "Save"}) {
            EXPECT_EQ(card.grContacts.column("CODE").title(), "Code");
            ui.expectDialog<TryDXGridColumnCaptionsDialog>([&](QWidget& captions) {
                ui.find<DataGrid>(captions).setFocus();
                // Ctrl+A selects the old caption in the opened cell, so that Number replaces it
                // instead of being added to it.
                ui.press(captions, "Right, F2, Ctrl+A");
                ui.typeKeys(captions, "Number");
                ui.screenshot(captions, "customisation/column_captions");
                ui.click(captions, button);
            });
            ui.trigger(dialog, "acEditCaptions");
        }
    }
    TCard card;
    EXPECT_EQ(card.grContacts.column("CODE").title(), "Number");
    ui.expectMessage("Reset grid columns?", "Yes");
    ui.trigger(Customise(ui, card), "acResetCaptions");
    EXPECT_EQ(TCard().grContacts.column("CODE").title(), "Code");
}

TEST_F(Customisation, SavingFromTheRibbonsWindowIncludesItsPendingChanges)
{
    TCard card;
    ui.show(card);
    ui.expectDialog<RibbonCustomizer>([&](QWidget& customizer) {
        EXPECT_NE(helpContext(&customizer), 0) << "F1 has a page to show";
        // The window has a single tab, so unchecking the first item leaves the next window's
        // ribbon with none.
        ui.find<QTreeWidget>(customizer).topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        ui.trigger(customizer, "acSave");
        // Cancel makes the call below return false, yet what acSave stored a moment earlier stays.
        ui.click(customizer, "Cancel");
    });
    EXPECT_FALSE(card.BarManagerCustomization()->ShowCustomizationForm(false));

    TCard next;
    ui.show(next);
    EXPECT_TRUE(ui.find<Ribbon>(next).shownTabs().isEmpty());
}

} // namespace
} // namespace quenley
