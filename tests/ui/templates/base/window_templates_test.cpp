/*
 * Tests the base window classes through small forms derived from them: opening as a tab or alone,
 * closing, modal results and stored settings. The forms override hooks such as DoCreate,
 * CloseQuery and DoClose, and switches on them make a closing refuse or fail. Windows meant to be
 * tabs need the host form shown first, since it makes itself the main form. Tests call settle
 * before looking at the outcome of work that finishes later, such as freeing a closed window.
 */
#include "core/database/vel_dm.h"
#include "core/services/process_state.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/base/template_frame.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace quenley {
namespace {

class TNotesFrame : public TVelTemplateStoredFrame
{
public:
    Action acWrap{this, "acWrap", "Wrap", {}, {.toggle = true}};

protected:
    void DoCreate() override { StoreChecked(acWrap); }
};

// Gives the tests a window they can steer. Refuses makes CloseQuery say no, Fails makes the
// closing throw, and Activations counts the runs of the after-show hook. Its stand-alone flag
// decides between a window of its own and a tab.
class TListForm : public TVelTemplateFormRibbon
{
public:
    static constexpr bool MultipleInstances = false;

    explicit TListForm(bool standAlone = false)
        : TVelTemplateFormRibbon({.Caption = "List", .HelpContext = 77, .SDIForm = standAlone})
    {
    }

    bool Refuses = false;
    bool Fails = false;
    int Activations = 0;
    TInstance<TNotesFrame> frNotes;
    Action acDetails{this, "acDetails", "Details", {}, {.toggle = true}};
    Action acSave{this, "acSave", "Save", "save", [this] { Close(mrOk); }};

protected:
    Layout BuildLayout() override { return Column{frNotes, Buttons{acSave}}; }
    void BuildRibbon(Ribbon& ribbon) override { ribbon.addTab({"rtList", "List", {{"brView", "View", {acDetails}}}}); }
    void DoCreate() override { StoreChecked(acDetails); }
    void AfterShowHook() override { ++Activations; }
    bool CloseQuery() override { return !Refuses; }

    void DoClose(TCloseAction& action) override
    {
        // The base class runs first, so the failure strikes when the closing is already under way;
        // the window must still survive it.
        TVelTemplateFormRibbon::DoClose(action);
        if (Fails)
            throw Error("Cannot save");
    }
};

// Adds nothing but a class of its own, which is enough to get a separate instance and separate
// settings.
class TSpecialListForm : public TListForm
{
};

/// A tree whose columns' widths and order come back.
class TColumnsForm : public TTemplateSDIForm
{
public:
    TColumnsForm() : TTemplateSDIForm({.Caption = "Columns"})
    {
        tvColumns.setObjectName("tvColumns");
        tvColumns.setHeaderLabels({"Name", "Type", "No"});
        // A stretched last column would take its width from the window, and the widths compared in
        // the tests would no longer be fixed.
        tvColumns.header()->setStretchLastSection(false);
        tvColumns.header()->resizeSection(1, 80);
    }

    /// Each column in the order shown, as "name:width", and "hidden" for one out of sight.
    QString Columns() const
    {
        QStringList columns;
        const QHeaderView& header = *tvColumns.header();
        for (int visual = 0; visual < header.count(); ++visual) {
            const int logical = header.logicalIndex(visual);
            columns << tvColumns.headerItem()->text(logical) + ':' +
                           (header.isSectionHidden(logical) ? "hidden" : QString::number(header.sectionSize(logical)));
        }
        return columns.join(' ');
    }

    QTreeWidget tvColumns;

protected:
    Layout BuildLayout() override { return Column{Item{tvColumns}}; }
    void DoCreate() override { StoreColumns(tvColumns); }
};

/// A list whose rows the server refuses as it reads them once the window stands.
class TRefusedListForm : public TListForm
{
protected:
    void LoadAfterShow() override { throw Error("You don't have permission."); }
};

// Plays the main window. Tabs is built on the form's own ribbon, which lets an open list merge its
// tabs there, and DoCreate registers the form as VelMainForm.
class THostForm : public TVelTemplateRibbonForm
{
public:
    Ribbon& MainRibbon() const { return *OwnRibbon(); }

    WindowTabs Tabs{OwnRibbon()};

protected:
    Layout BuildLayout() override { return Column{Tabs}; }
    void DoCreate() override { VelMainForm = this; }
};

class WindowTemplates : public testing::Test
{
protected:
    THostForm& ShowHost()
    {
        auto& host = TFormUtils::CreateForm<THostForm>();
        ui.show(host);
        return host;
    }

    test::TestServices services;
    test::UiDriver& ui = services.ui;
};

TEST_F(WindowTemplates, AListOpensOnceAsATabWithItsRibbonMergedAndGoesWhenClosed)
{
    THostForm& host = ShowHost();
    // Opened before the plain list because it derives from it: asking for a TListForm must look
    // for that exact class and not settle for this one.
    auto& special = TFormUtils::ShowForm<TSpecialListForm>();
    const QPointer list = &TFormUtils::ShowForm<TListForm>();
    EXPECT_NE(list, &special);
    special.ShowIt();
    ui.settle();

    EXPECT_EQ(&TFormUtils::ShowForm<TListForm>(), list);
    ui.settle();
    EXPECT_EQ(host.Tabs.currentWidget(), list);
    EXPECT_EQ(host.MainRibbon().activeTab(), "rtList");
    EXPECT_EQ(list->Activations, 1);
    EXPECT_EQ(helpContext(&list->frNotes), 77);

    list->Close();
    // A closed form is no longer found right after Close, while the object itself is checked once
    // settle has run. The QPointer turns null when it has been freed.
    EXPECT_FALSE(TFormUtils::FindForm<TListForm>());
    ui.settle();
    EXPECT_FALSE(list);
    EXPECT_EQ(host.Tabs.windows(), QList<QWidget*>{&special});
}

/// A window whose data is refused once it stands goes with the refusal rather than stay empty: inside the main window
/// its tab closes and the tab before it comes back.
TEST_F(WindowTemplates, AWindowWhoseDataIsRefusedOnceItStandsGoesWithTheRefusal)
{
    THostForm& host = ShowHost();
    auto& list = TFormUtils::ShowForm<TListForm>();
    ui.settle();
    ui.expectError("You don't have permission.");
    // ShowForm still returns normally here, since the data is loaded once the window stands. The
    // window is gone soon after, so it is held by a QPointer rather than a reference.
    const QPointer refused = &TFormUtils::ShowForm<TRefusedListForm>();
    ui.settle();
    ui.verify();
    EXPECT_FALSE(refused);
    EXPECT_EQ(host.Tabs.windows(), QList<QWidget*>{&list});
    EXPECT_EQ(host.Tabs.currentWidget(), &list);
}

TEST_F(WindowTemplates, AChildThatIsNotFreedIsPutAwayAndComesBack)
{
    THostForm& host = ShowHost();
    auto& list = TFormUtils::ShowForm<TListForm>();
    list.FreeOnClose = false;

    list.close();
    ui.settle();
    EXPECT_FALSE(TFormUtils::AnyRibbonFormOpen());

    EXPECT_EQ(&TFormUtils::ShowForm<TListForm>(), &list);
    EXPECT_TRUE(TFormUtils::AnyRibbonFormOpen());

    // Hiding is not closing: DoShowHide puts the tab away although CloseQuery would refuse, and a
    // second call brings the same window back.
    list.Refuses = true;
    list.DoShowHide();
    ui.settle();
    EXPECT_EQ(host.Tabs.count(), 0);
    list.DoShowHide();
    EXPECT_EQ(host.Tabs.currentWidget(), &list);
}

TEST_F(WindowTemplates, ClosingAllGoesOnPastAWindowThatRefuses)
{
    THostForm& host = ShowHost();
    TFormUtils::ShowForm<TListForm>();
    auto& stubborn = TFormUtils::ShowForm<TSpecialListForm>();
    stubborn.Refuses = true;

    TFormUtils::CloseRibbonForms();
    ui.settle();

    EXPECT_EQ(host.Tabs.windows(), QList<QWidget*>{&stubborn});
}

TEST_F(WindowTemplates, AModalWindowEndsOnlyWhenItsClosingSucceeds)
{
    TInstance<TListForm> form(true);
    // Registered before ShowModal, which does not return until the dialog ends. Refusal blocks
    // both Esc and Save. A failing close shows its error, leaves the window up and puts
    // ModalResult back to mrNone, although Save had asked for mrOk. When nothing stands in the
    // way, Save ends the dialog.
    ui.expectDialog<TListForm>([&](TListForm&) {
        form.Refuses = true;
        ui.press(form, "Esc");
        ui.trigger(form, "acSave");
        form.Refuses = false;
        form.Fails = true;
        ui.expectError("Cannot save");
        ui.trigger(form, "acSave");
        ui.expectError("Cannot save");
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.ModalResult, mrNone);
        form.Fails = false;
        ui.trigger(form, "acSave");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);

    // The same form is shown again, to check that the mrOk of the first run does not linger.
    ui.expectDialog<TListForm>([&](TListForm&) { ui.press(form, "Esc"); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(WindowTemplates, SettingsAreKeptForEachClassAndCanBeReset)
{
    QSize builtIn;
    {
        TInstance<TListForm> form(true);
        builtIn = form.size();
        form.ShowIt();
        form.resize(611, 433);
        form.acDetails.setChecked(true);
        form.frNotes.acWrap.setChecked(true);
        form.Close();
    }
    services.restart();

    TInstance<TListForm> again(true);
    EXPECT_EQ(again.size(), QSize(611, 433));
    EXPECT_TRUE(again.acDetails.isChecked());
    EXPECT_TRUE(again.frNotes.acWrap.isChecked());
    // Stand-alone and tabbed windows of one class keep separate settings, and a derived class does
    // not take over those of its base.
    EXPECT_FALSE(TInstance<TListForm>(false).acDetails.isChecked()) << "The tab has settings of its own";
    EXPECT_FALSE(TInstance<TSpecialListForm>().acDetails.isChecked());
    // The frame's settings are stored under its own class rather than its form's, so TNotesFrame
    // has a row beside TListForm.
    EXPECT_EQ(services.database().rows("select PROPERTIES_CLASSNAME from CORE_PROPERTIES order by 1"),
              QStringList({"", "TListForm", "TNotesFrame"}));

    again.ResetSettings();
    EXPECT_EQ(again.size(), builtIn);
    EXPECT_FALSE(again.acDetails.isChecked());
}

TEST_F(WindowTemplates, ATreesColumnsComeBackUnlessWhatIsStoredIsDamagedOrHidesOne)
{
    QString builtIn;
    QByteArray stored;
    {
        TInstance<TColumnsForm> form;
        builtIn = form.Columns();
        form.tvColumns.header()->resizeSection(1, 140);
        form.tvColumns.header()->moveSection(2, 0);
        stored = form.tvColumns.header()->saveState();
        form.Close();
    }
    EXPECT_EQ(TInstance<TColumnsForm>().Columns(), "No:100 Name:100 Type:140");

    // The sections' positions follow a marker, a version, the orientation, the sort indicator and their count.
    QByteArray misplaced = stored;
    // The marker, version, orientation and sort indicator take 21 bytes and the count 4, so the
    // positions start at byte 25 and the second at 29. Numbers are stored high byte first, so 0xff
    // there makes that position negative, outside the range 0 to 2.
    misplaced[29] = char(0xff);
    QTreeWidget foreign;
    foreign.setColumnCount(3);
    // This state is well formed and has the right number of columns; the hidden column is the sole
    // reason to reject it.
    foreign.header()->hideSection(0);
    const struct
    {
        const char* damage;
        QByteArray state;
    } cases[] = {
        {"a position out of range", misplaced},
        {"a hidden name", foreign.header()->saveState()},
        {"no header's state at all", "nonsense"},
    };
    for (const auto& [damage, state] : cases) {
        // Overwrites the tree's entry in the form's stored settings, so the form opened next meets
        // the damaged state as if it had been saved that way.
        TAppStorage document;
        VelDM->LoadXMLAppStorage(document, "TColumnsForm");
        document.WriteString("TColumnsForm/tvColumns_Columns3", QString::fromLatin1(state.toBase64()));
        VelDM->SaveXMLAppStorage(document, "TColumnsForm");
        EXPECT_EQ(TInstance<TColumnsForm>().Columns(), builtIn) << damage;
    }
}

TEST_F(WindowTemplates, AWindowThatFailsToBeMadeLeavesNothingBehind)
{
    class TBrokenForm : public TTemplateForm
    {
        void AfterConstruction() override
        {
            // The base class finishes its part before the throw, so the form is as far along as it
            // can be when it fails. The error must reach the caller and the form must not stay in
            // the list.
            TTemplateForm::AfterConstruction();
            throw Error("Cannot load");
        }
    };

    EXPECT_THROW(TFormUtils::ShowForm<TBrokenForm>(), Error);

    EXPECT_TRUE(TFormUtils::Forms().isEmpty());
}

TEST_F(WindowTemplates, AreMirroredForRightToLeftLanguages)
{
    TInstance<TListForm> form(true);
    ui.show(form);
    form.resize(600, 300);
    // Settles first so that the layout has caught up with the direction. The button's left edge is
    // then measured in the form's coordinates, where below 300 of 600 counts as left.
    const auto saveIsOnTheLeft = [&] {
        ui.settle();
        return ui.find<QAbstractButton>(form, "acSave").mapTo(&form, QPoint()).x() < form.width() / 2;
    };

    EXPECT_FALSE(saveIsOnTheLeft());
    QApplication::setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(saveIsOnTheLeft());
    // The direction belongs to the whole application and would otherwise mirror the windows of
    // later tests.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace quenley
