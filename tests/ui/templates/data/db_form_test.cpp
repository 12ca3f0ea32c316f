#include "notes_fixture.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "ui/templates/data/db_form.h"

#include <QStatusBar>

namespace quenley::test {
namespace {

class TNotesForm : public TTemplateDBForm
{
public:
    explicit TNotesForm(Transaction* callers = nullptr, bool cached = true)
        : TTemplateDBForm({.Caption = "Notes", .SDIForm = true}, callers)
    {
        NotesTest::Define(Notes, cached);
    }

    using TTemplateDBForm::EndTransOnRefresh;
    using TTemplateDBForm::fbeMain;
    using TTemplateDBForm::Write;

    DataSet& Notes = AddDataSet();
    QStringList Steps;
    bool FailsLast = false;

protected:
    Layout BuildLayout() override { return Column{"NAME", "AUTHOR", SaveCancelButtons()}.of(Notes); }

    void InitDatasets() override { Steps << "init"; }
    void BeforeOpenDatasets() override { Steps << "opening"; }
    void AfterOpenDatasets() override { Steps << (Close() ? "closed while working" : "opened"); }
    void BeforeApplyUpdates() override { Steps << "saving"; }
    void BeforeApplyDataset(DataSet& dataSet, bool) override { Steps << (dataSet.hasChanges() ? "pending" : "none"); }
    void AfterApplyDataset(DataSet& dataSet, bool) override { Steps << (dataSet.hasChanges() ? "pending" : "none"); }
    void AfterCloseDatasets() override { Steps << "closed"; }

    void BeforeCloseDatasets() override
    {
        Steps << "closing";
        if (FailsLast)
            throw Error("Last step refused");
    }
};

/// A window of the template, with or without a Refresh.
template <class Template>
class TRefreshedForm : public Template
{
public:
    explicit TRefreshedForm(bool withRefresh) : Template({.Caption = "Notes", .SDIForm = true})
    {
        if (!withRefresh)
            this->WithoutRefresh();
    }

protected:
    Layout BuildLayout() override { return Column{this->SaveCancelButtons()}; }
};

/// How the window's status bar shows Refresh: "caption", "icon" alone, or "none".
QString RefreshShown(QWidget& window)
{
    auto* bar = window.findChild<QStatusBar*>("rsbStatusBar");
    for (RibbonButton* button : bar && bar->isVisible() ? bar->findChildren<RibbonButton*>() : QList<RibbonButton*>()) {
        if (button->isVisible() && button->action() && button->action()->objectName() == "acRefresh")
            return button->sizeHint().width() > button->fontMetrics().horizontalAdvance("Refresh") ? "caption" : "icon";
    }
    return "none";
}

template <class Template>
QString RefreshShownBy(UiDriver& ui)
{
    TInstance<TRefreshedForm<Template>> window(true);
    ui.show(window);
    const QString shown = RefreshShown(window);
    window.close();
    return shown;
}

using DataBoundWindow = NotesTest;

TEST_F(DataBoundWindow, ClosingAsksAndDoesWhatItIsTold)
{
    for (const bool cached : {false, true}) {
        services.database().execute("delete from NOTES");
        for (const QString answer : {"No", "Yes"}) {
            TInstance<TNotesForm> form(nullptr, cached);
            ui.show(form);
            form.Notes.append({{"NAME", answer}});
            ui.expectMessage("Notes: \nApply updates?", "Cancel");
            EXPECT_FALSE(form.Close());
            ui.expectMessage("Apply updates?", answer);
            EXPECT_TRUE(form.Close());
        }
        EXPECT_EQ(Stored(), "Yes");
    }
}

// Only a window with something to save or discard asks: a change waiting in a data set, or a row written or removed
// in the transaction that is still open. A refresh that commits leaves nothing to ask about, and one with nothing to
// commit does not ask either; nor does a row that was put in edit and posted with nothing changed, as a grid posts
// its current row before the window prints it.
TEST_F(DataBoundWindow, ClosingAsksOnlyWhenSomethingIsUnsaved)
{
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        services.database().execute("delete from NOTES");
        services.database().execute("insert into NOTES values ('kept', 'me')");
        {
            TInstance<TNotesForm> untouched(nullptr, cached);
            ui.show(untouched);
            ui.trigger(untouched, "acRefresh");
            EXPECT_TRUE(untouched.Close());
        }
        {
            TInstance<TNotesForm> posted(nullptr, cached);
            ui.show(posted);
            posted.Notes.edit();
            posted.Notes.post();
            ui.trigger(posted, "acRefresh");
            EXPECT_TRUE(posted.Close());
        }
        {
            TInstance<TNotesForm> blank(nullptr, cached);
            ui.show(blank);
            blank.Notes.append(); // a new record is asked about even while blank: saving would refuse it
            ui.expectMessage("Apply updates?", "No");
            EXPECT_TRUE(blank.Close());
        }
        {
            TInstance<TNotesForm> removed(nullptr, cached);
            ui.show(removed);
            removed.Notes.remove();
            ui.expectMessage("Apply updates?", "No");
            EXPECT_TRUE(removed.Close());
        }
        {
            TInstance<TNotesForm> refreshed(nullptr, cached);
            ui.show(refreshed);
            refreshed.Notes.append({{"NAME", "new"}});
            ui.expectMessage("before refreshing", "Yes");
            ui.trigger(refreshed, "acRefresh");
            EXPECT_TRUE(refreshed.Close());

            TInstance<TNotesForm> kept(nullptr, cached);
            ui.show(kept);
            kept.EndTransOnRefresh = false;
            ui.type(kept, "AUTHOR", "you");
            ui.trigger(kept, "acRefresh"); // the edit waits in the open transaction
            ui.expectMessage("Apply updates?", "Yes");
            EXPECT_TRUE(kept.Close());
        }
        EXPECT_EQ(Stored(), "kept new");
        EXPECT_EQ(services.database().scalar("select AUTHOR from NOTES where NAME = 'kept'").toString(), "you");
    }
}

// A statement that the window runs in its transaction outside its data sets, such as a delete the user confirmed, is
// the window's work as their edits are: closing and Refresh ask about it, and what No or Cancel discards, Yes keeps.
TEST_F(DataBoundWindow, AWriteOutsideTheDataSetsIsAskedAboutAndSavedOrDiscardedWithTheWindow)
{
    const SqlText remove = SqlText::dynamic("delete from NOTES where NAME = 'kept'");
    for (const QString answer : {"No", "Yes", "Cancel button", "Refresh"}) {
        SCOPED_TRACE(answer.toStdString());
        services.database().execute("delete from NOTES");
        services.database().execute("insert into NOTES values ('kept', 'me')");
        TInstance<TNotesForm> form;
        ui.show(form);
        form.Write(remove);
        EXPECT_EQ(Stored(), "kept") << "not before the window saves";
        if (answer == "Cancel button") {
            ui.click(form, "Cancel");
        } else if (answer == "Refresh") {
            ui.expectMessage("Apply updates before refreshing data?", "Yes");
            ui.trigger(form, "acRefresh");
            EXPECT_EQ(Stored(), "");
            EXPECT_TRUE(form.Close()) << "nothing is left to ask about";
        } else {
            ui.expectMessage("Apply updates?", answer);
            EXPECT_TRUE(form.Close());
        }
        EXPECT_EQ(Stored(), answer == "Yes" || answer == "Refresh" ? "" : "kept");
    }
}

TEST_F(DataBoundWindow, RunsItsHooksInOrder)
{
    TInstance<TNotesForm> form;
    ui.show(form);
    ui.type(form, "NAME", "typed");
    ui.screenshot(form, "template_data_bound");
    ui.click(form, "Save");
    EXPECT_EQ(form.Steps.join(' '), "init opening opened saving pending none closing closed");
    EXPECT_EQ(Stored(), "typed");
}

TEST_F(DataBoundWindow, NestedWindowsKeepOrDropOnlyTheirOwnWork)
{
    Transaction caller(VelDM->cnVel);
    caller.execute(SqlText::dynamic("insert into NOTES values ('A', 'me')"));
    {
        TInstance<TNotesForm> saved(&caller, false);
        TInstance<TNotesForm> idle(&caller, false);
        saved.Notes.append({{"NAME", "B"}});
        idle.SaveAndClose();
        saved.SaveAndClose();

        TInstance<TNotesForm> cancelled(&caller, false);
        ui.show(cancelled);
        cancelled.Notes.append({{"NAME", "C"}});
        ui.expectMessage("Apply updates before refreshing data?", "No");
        ui.trigger(cancelled, "acRefresh");
        EXPECT_EQ(cancelled.Notes.rowCount(), 3);
        ui.click(cancelled, "Cancel");

        TInstance<TNotesForm> abandoned(&caller, false);
        abandoned.Notes.append({{"NAME", "D"}});
    }
    EXPECT_EQ(Stored(), "");
    caller.commit();
    EXPECT_EQ(Stored(), "A B");
}

TEST_F(DataBoundWindow, AFailedSaveStoresNothingKeepsTheEditsAndAsksAgain)
{
    TInstance<TNotesForm> form;
    ui.show(form);
    form.Notes.append({{"NAME", "good"}});
    form.Notes.append({{"NAME", "bad"}});
    ui.expectError("CHECK constraint");
    ui.click(form, "Save");

    ui.type(form, "NAME", "mended");
    form.FailsLast = true;
    ui.expectError("Last step refused");
    ui.click(form, "Save");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Stored(), "");

    form.FailsLast = false;
    ui.expectMessage("Apply updates?", "Yes");
    form.Close();
    EXPECT_EQ(Stored(), "good mended");
}

TEST_F(DataBoundWindow, SavingStopsAtTheFirstEmptyRequiredField)
{
    TInstance<TNotesForm> form;
    ui.show(form);
    ui.type(form, "NAME", "note");
    ui.type(form, "AUTHOR", "");
    form.LayoutControl().focusItem("NAME");
    ui.expectError("• Author");
    ui.trigger(form, "acSave");
    const QWidget& author = form.LayoutControl().widget("AUTHOR");
    EXPECT_TRUE(author.hasFocus() || author.isAncestorOf(QApplication::focusWidget()));
}

TEST_F(DataBoundWindow, RefreshCommitsWhenToldAndRestsUntilAnEventArrives)
{
    TInstance<TNotesForm> form;
    form.fbeMain.listen({"NOTES_CHANGED"});
    ui.show(form);
    form.Notes.append({{"NAME", "A"}});
    ui.expectMessage("before refreshing", "Yes");
    ui.trigger(form, "acRefresh");
    EXPECT_EQ(Stored(), "A");
    EXPECT_FALSE(ui.isEnabled(form, "acRefresh"));

    services.database().execute(
        "execute block as begin insert into NOTES values ('B', 'you'); post_event 'NOTES_CHANGED'; end");
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(form, "acRefresh"); }));
    EXPECT_EQ(form.Notes.rowCount(), 1);

    form.EndTransOnRefresh = false;
    form.Notes.append({{"NAME", "C"}});
    ui.trigger(form, "acRefresh");
    EXPECT_EQ(form.Notes.rowCount(), 3);
    EXPECT_EQ(Stored(), "A B");
}

// The window templates in the main window and with a ribbon of their own show Refresh as its icon alone, a dialog's
// names it; a window that reads its lists by commands of its own goes without, and F5 is free for its own use.
TEST_F(DataBoundWindow, RefreshIsNamedOnADialogsStatusBarShownByItsIconOnTheOthersAndLeftOutWhereAWindowAsks)
{
    EXPECT_EQ(RefreshShownBy<TTemplateDBForm>(ui), "icon");
    EXPECT_EQ(RefreshShownBy<TTemplateDBSDIForm>(ui), "icon");
    EXPECT_EQ(RefreshShownBy<TTemplateDBSDILayoutControlForm>(ui), "caption");
    EXPECT_EQ(RefreshShownBy<TVelTemplateDBFormRibbon>(ui), "none") << "its ribbon places it";

    TInstance<TRefreshedForm<TTemplateDBForm>> without(false);
    ui.show(without);
    EXPECT_EQ(RefreshShown(without), "none");
    EXPECT_FALSE(UiDriver::action(without, "acRefresh").isVisible());
    EXPECT_FALSE(UiDriver::action(without, "acRefresh").isEnabled());
    EXPECT_TRUE(UiDriver::action(without, "acRefresh").shortcuts().isEmpty());
    without.close();
}

// A dialog whose rule hides its one command on the status bar, as an editor that holds its rows until Save hides
// Refresh, shows no bar: it kept an empty band under its buttons. The bar comes back with a command to show.
TEST_F(DataBoundWindow, AStatusBarWhoseCommandsAreAllHiddenStandsOutOfSight)
{
    bool shown = false;
    TInstance<TRefreshedForm<TTemplateDBSDILayoutControlForm>> dialog(true);
    dialog.acRefresh.visibleWhen([&shown] { return shown; });
    ui.show(dialog);
    const auto* bar = dialog.findChild<QStatusBar*>("rsbStatusBar");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    shown = true;
    dialog.acRefresh.update();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(RefreshShown(dialog), "caption");
    dialog.close();
}

} // namespace
} // namespace quenley::test
