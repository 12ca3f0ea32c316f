#include "core/database/vel_dm.h"
#include "notes_fixture.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"
#include "ui/templates/data/db_fields.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley::test {
namespace {

class TNoteDM : public TTemplateDBDataModuleUT
{
public:
    TNoteDM() { NotesTest::Define(Notes, true); }
    TNoteDM(Transaction& read, Transaction& update) : TTemplateDBDataModuleUT(read, update)
    {
        NotesTest::Define(Notes, true);
    }

    DataSet& Notes = AddDataSet();
};

class TNotesDM : public TTemplateDBDataModule
{
public:
    TNotesDM() { NotesTest::Define(AddDataSet(), false); }
};

template <class Template>
class TNoteForm : public Template
{
public:
    TNoteForm() : Template({.Caption = "Note"}) { this->UseDataModule(DM); }

    TNoteDM DM;

protected:
    Layout BuildLayout() override { return Column{"NAME", "AUTHOR", this->SaveCancelButtons()}.of(DM.Notes); }
};

using TNoteDialog = TNoteForm<TTemplatePDBSDIForm>;
using LoadSaveWindow = NotesTest;
using DataModule = NotesTest;

TEST_F(LoadSaveWindow, ADialogGivesOkExactlyWhenItSaved)
{
    const std::tuple<QString, const char*, TModalResult> ways[] = {
        {"Save", "", mrOk}, {"Cancel", "", mrCancel}, {"Yes", "Esc", mrOk}, {"No", "Esc", mrCancel}};
    for (const auto& [button, key, result] : ways) {
        ui.expectDialog<TNoteDialog>([&, button = button, key = QString(key)](TNoteDialog& dialog) {
            dialog.DM.Notes.append();
            ui.type(dialog, "NAME", button);
            if (key.isEmpty())
                return ui.click(dialog, button);
            ui.expectMessage("Note: \nApply updates?", button);
            dialog.close();
        });
        EXPECT_EQ(TInstance<TNoteDialog>().ShowModal(), result) << qPrintable(button);
    }
    EXPECT_EQ(Stored(), "Save Yes");
}

TEST_F(LoadSaveWindow, AFailedSaveIsShownAndLeavesTheWindowOpenWithItsEdits)
{
    TInstance<TNoteForm<TTemplatePDBForm>> form;
    ui.show(form);
    ui.type(form, "NAME", "bad");
    ui.expectError("CHECK constraint");
    ui.click(form, "Save");
    EXPECT_THROW(form.RefreshData(), Error);
    EXPECT_EQ(ui.text(form, "NAME"), "bad");

    ui.type(form, "NAME", "good");
    form.RefreshData();
    EXPECT_EQ(Stored(), "good");
    // Saved and read again, it holds nothing to ask about.
    EXPECT_TRUE(form.Close());
}

TEST_F(LoadSaveWindow, ADialogThatStaysOpenReloadsAndStillAsks)
{
    TInstance<TNoteForm<TTemplatePDBSDIRibbonForm>> form;
    form.CloseAfterUpdate = false;
    ui.show(form);
    ui.type(form, "NAME", "saved");
    ui.trigger(form, "acSave");
    ui.type(form, "NAME", "dropped");
    ui.trigger(form, "acCancel");
    EXPECT_EQ(ui.text(form, "NAME"), "saved");

    ui.type(form, "NAME", "later");
    ui.expectMessage("Apply updates?", "Yes");
    ui.trigger(form, "acClose");
    EXPECT_EQ(Stored(), "later");
}

/// Tells its steps.
class TStepsNote : public TTemplatePDBSDIRibbonForm
{
public:
    TStepsNote() : TTemplatePDBSDIRibbonForm({.Caption = "Note"}) {}

    void UnloadData() override
    {
        Steps << "unload";
        TTemplatePDBSDIRibbonForm::UnloadData();
    }

    QStringList Steps;

protected:
    void DoLoadData() override { Steps << "load"; }
    void DoSaveData() override { Steps << "save"; }
};

// A dialog that stays open after Save and Cancel unloads and loads again as its two flags say, and neither step saves
// again; Cancel saves nothing. What it held waits: closing asks again.
TEST_F(LoadSaveWindow, SaveAndCancelOfADialogThatStaysOpenUnloadAndLoadAsItsFlagsSay)
{
    const std::tuple<bool, bool, const char*, const char*> cases[] = {{true, true, "save unload load", "unload load"},
                                                                      {true, false, "save unload", "unload"},
                                                                      {false, true, "save load", "load"},
                                                                      {false, false, "save", ""}};
    for (const auto& [unload, load, saved, cancelled] : cases) {
        SCOPED_TRACE(std::string(saved));
        for (const auto& [command, steps] : {std::pair{"acSave", saved}, {"acCancel", cancelled}}) {
            TInstance<TStepsNote> form;
            form.CloseAfterUpdate = false;
            form.UnloadAfterUpdate = unload;
            form.LoadAfterUpdate = load;
            ui.show(form);
            form.Steps.clear();
            ui.trigger(form, command);
            EXPECT_EQ(form.Steps.join(' '), QString(steps)) << command;
            EXPECT_TRUE(form.isVisible());
            EXPECT_FALSE(form.SaveChanges) << command;
            form.Steps.clear();
            ui.expectMessage("Note: \nApply updates?", "No");
            EXPECT_TRUE(form.Close());
            EXPECT_EQ(form.Steps.join(' '), "unload") << command;
        }
    }
}

// With PersistSaveChanges a save leaves SaveChanges set, so that a close that does not ask saves again; without it,
// such a close saves nothing. Either way Save's own unloading does not save twice.
TEST_F(LoadSaveWindow, ASaveLeavesSaveChangesSetOnlyWhenItPersists)
{
    for (const bool persists : {false, true}) {
        TInstance<TStepsNote> form;
        form.CloseAfterUpdate = false;
        form.PersistSaveChanges = persists;
        ui.show(form);
        form.SetSaveChanges(true);
        form.Steps.clear();
        ui.trigger(form, "acSave");
        EXPECT_EQ(form.Steps.join(' '), QString("save unload load"));
        EXPECT_EQ(form.SaveChanges, persists);
        form.Steps.clear();
        form.AskWhenClose = false;
        EXPECT_TRUE(form.Close());
        EXPECT_EQ(form.Steps.join(' '), QString(persists ? "unload save" : "unload")) << persists;
    }
}

TEST_F(LoadSaveWindow, AReadOnlyDialogNeitherAsksNorSaves)
{
    TInstance<TNoteDialog> form;
    form.ReadOnly = true;
    form.SetSaveChanges(true);
    ui.show(form);
    form.DM.Notes.append({{"NAME", "A"}});
    EXPECT_FALSE(ui.isShown(form, "acSave") || ui.isShown(form, "acCancel"));
    ui.click(form, "Close");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Stored(), "");
}

/// Saves a data set of its own, a table in memory of drafts and what it writes in its transaction as the user works; it
/// loads with a change of the program's own and a draft it makes, which are no edits of the user's.
class TTrackedNote : public TTemplatePDBSDIForm
{
public:
    TTrackedNote() : TTemplatePDBSDIForm({.Caption = "Note"}), Write(VelDM->cnVel), Notes(Write, Write)
    {
        NotesTest::Define(Notes, true);
        Drafts.createTable({Field{"DRAFT", FieldType::String}});
        TrackChanges({&Notes, &Drafts}, {&Write});
    }

    Transaction Write;
    DataSet Notes;
    DataSet Drafts;
    using TTemplatePDBSDIForm::NoteChange;

protected:
    Layout BuildLayout() override { return Column{"NAME", "AUTHOR", SaveCancelButtons()}.of(Notes); }
    void DoLoadData() override
    {
        Notes.open();
        Drafts.append({{"DRAFT", "outline"}});
        NoteChange();
    }
    void DoSaveData() override
    {
        const SaveScope save(Write);
        Notes.applyUpdates();
    }
};

/// Prepares a new note as it loads.
class TNewNote : public TTrackedNote
{
protected:
    void DoLoadData() override
    {
        TTrackedNote::DoLoadData();
        Notes.append();
        Notes.set("NAME", "B");
    }
};

// A dialog asks on closing only while something it saves waits: a value in its data sets or its data module's that
// differs from what is stored, a value still in its editor, a row posted into or taken from its table in memory, a
// write in its transaction, or an edit it was told of. One that can tell nothing asks always.
TEST_F(LoadSaveWindow, AsksOnClosingOnlyWhileSomethingWaits)
{
    services.database().execute("insert into NOTES values ('A', 'me')");
    using Change = std::function<void(TTrackedNote&)>;
    const auto author = [](const char* name) {
        return [name](TTrackedNote& note) { note.Notes.update(note.Notes.currentId(), {{"AUTHOR", name}}); };
    };
    const std::tuple<const char*, Change, bool> cases[] = {
        {"untouched", {}, false},
        {"a field typed", [&](TTrackedNote& note) { ui.type(note, "AUTHOR", "you"); }, true},
        {"a field typed and typed back",
         [&](TTrackedNote& note) {
             ui.type(note, "AUTHOR", "you");
             ui.type(note, "AUTHOR", "me");
         },
         false},
        {"a field still being typed",
         [&](TTrackedNote& note) {
             ui.typeKeysInto(note, UiDriver::find<QWidget>(note, "AUTHOR"), Qt::OtherFocusReason, "Ctrl+A", "they");
         },
         true},
        {"a row changed, posted and changed back",
         [&](TTrackedNote& note) {
             author("you")(note);
             author("me")(note);
         },
         false},
        {"a row posted into its table in memory",
         [](TTrackedNote& note) {
             note.Drafts.append({{"DRAFT", "notes"}});
         },
         true},
        {"a row of its table in memory changed", [](TTrackedNote& note) { note.Drafts.set("DRAFT", "plan"); }, true},
        {"a row of its table in memory changed, posted and changed back",
         [](TTrackedNote& note) {
             note.Drafts.update(note.Drafts.currentId(), {{"DRAFT", "plan"}});
             note.Drafts.update(note.Drafts.currentId(), {{"DRAFT", "outline"}});
         },
         false},
        {"a row taken from its table in memory", [](TTrackedNote& note) { note.Drafts.remove(); }, true},
        {"a write of its own",
         [](TTrackedNote& note) {
             note.Write.execute(SqlText::dynamic("update NOTES set AUTHOR = 'it' where NAME = 'A'"));
         },
         true},
        {"an edit outside its data sets", [](TTrackedNote& note) { note.NoteChange(); }, true},
    };
    for (const auto& [name, change, asks] : cases) {
        SCOPED_TRACE(name);
        ui.expectDialog<TTrackedNote>([&, change = change, asks = asks](TTrackedNote& note) {
            if (change)
                change(note);
            if (asks)
                ui.expectMessage("Note: \nApply updates?", "No");
            note.close();
            EXPECT_FALSE(note.isVisible());
        });
        TInstance<TTrackedNote>().ShowModal();
        ui.verify();
    }
    EXPECT_EQ(services.database().rows("select NAME || AUTHOR from NOTES"), QStringList{"Ame"});

    // A new note that the dialog prepares as it loads is no change of the user's until he changes it.
    const std::pair<const char*, std::function<void(TNewNote&)>> prepared[] = {
        {"untouched", {}},
        {"typed and typed back",
         [&](TNewNote& note) {
             ui.type(note, "AUTHOR", "you");
             ui.type(note, "AUTHOR", "me");
         }},
        {"typed", [&](TNewNote& note) { ui.type(note, "AUTHOR", "you"); }}};
    for (const auto& [name, change] : prepared) {
        SCOPED_TRACE(name);
        ui.expectDialog<TNewNote>([&, name = std::string(name), change = change](TNewNote& note) {
            if (change)
                change(note);
            if (name == "typed")
                ui.expectMessage("Note: \nApply updates?", "No");
            note.close();
            EXPECT_FALSE(note.isVisible());
        });
        TInstance<TNewNote>().ShowModal();
        ui.verify();
    }
    EXPECT_EQ(services.database().rows("select NAME || AUTHOR from NOTES"), QStringList{"Ame"});

    // Through its data module: a stored note opened and closed as it was asks nothing.
    ui.expectDialog<TNoteDialog>([](TNoteDialog& dialog) { dialog.close(); });
    TInstance<TNoteDialog>().ShowModal();
    ui.verify();
    // A statement of its own in the module's transaction is asked about as the rows are.
    ui.expectDialog<TNoteDialog>([&](TNoteDialog& dialog) {
        dialog.DM.UpdateTransaction.execute(SqlText::dynamic("update NOTES set AUTHOR = 'it' where NAME = 'A'"));
        ui.expectMessage("Apply updates?", "No");
        dialog.close();
    });
    TInstance<TNoteDialog>().ShowModal();
    ui.verify();
    ui.expectDialog<TNoteDialog>([&](TNoteDialog& dialog) {
        ui.type(dialog, "AUTHOR", "you");
        ui.expectMessage("Apply updates?", "Yes");
        dialog.close();
    });
    TInstance<TNoteDialog>().ShowModal();
    ui.verify();
    EXPECT_EQ(services.database().rows("select NAME || AUTHOR from NOTES"), QStringList{"Ayou"});
}

TEST_F(DataModule, WithOneTransactionEndsItAsAWhole)
{
    TNotesDM dm;
    dm.SaveData();
    for (const QString name : {"dropped", "kept"}) {
        dm.OpenDatasets();
        dm.MainDataSet().append({{"NAME", name}});
        name == "kept" ? dm.SaveData() : dm.CancelData();
        EXPECT_FALSE(dm.IBTransaction.isActive() || dm.MainDataSet().isOpen());
    }
    EXPECT_EQ(Stored(), "kept");
}

TEST_F(DataModule, APartOfAnotherLeavesTheCommitToIt)
{
    TNoteDM whole;
    TNoteDM part(whole.ReadTransaction, whole.UpdateTransaction);
    whole.LoadData();
    part.LoadData();
    part.Notes.append({{"NAME", "A"}});
    part.SaveData();
    part.UnloadData();
    EXPECT_EQ(Stored(), "");
    whole.SaveData();
    whole.Notes.append({{"NAME", "B"}});
    whole.SaveData();
    whole.Notes.append({{"NAME", "C"}});
    whole.Notes.applyUpdates();
    whole.UnloadData();
    EXPECT_EQ(Stored(), "A B");
}

TEST(DBFields, FillWhatTheyCanAndLeaveTheRest)
{
    DataSet table;
    table.createTable({Field{"NAME", FieldType::String}, Field{"AMOUNT", FieldType::Decimal}.money()});
    table.append({{"NAME", "abc"}, {"AMOUNT", 1200}});
    int unfit = 1, missing = 2;
    Decimal amount;
    QString text;
    LoadFromRow(table.current(),
                {{"NAME", unfit}, {"OTHER", missing}, {"AMOUNT", amount}, {"AMOUNT", text, DBFieldAttribute::Text}});
    EXPECT_EQ(std::tie(unfit, missing, amount, text), std::tuple(1, 2, Decimal(1200), QString("1,200.00")));
}

} // namespace
} // namespace quenley::test
