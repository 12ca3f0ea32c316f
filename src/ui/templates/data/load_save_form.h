#pragma once

#include "ui/templates/data/data_set_list.h"
#include "ui/templates/data/saving_window.h"

#include <functional>
#include <vector>

namespace quenley {

class TTemplateDBDataModuleUT;
class Transaction;

/// The one implementation of the templates for a window that loads something when it opens and saves it when it closes.
/// It either names a data module with UseDataModule, or overrides the steps.
class TTemplatePDBWindow : public TTemplateSavingWindow
{
public:
    virtual void LoadData();
    /// An error keeps the window open.
    virtual void SaveData();
    /// Saves when SaveChanges says so, then lets go of the data. Overrides call the inherited one first.
    virtual void UnloadData();
    /// UnloadData, then LoadData. When the save fails the edits stay, and nothing is loaded.
    virtual void RefreshData();

protected:
    using TTemplateSavingWindow::TTemplateSavingWindow;

    /// The steps then load, save and unload that module, and closing asks only while its data sets hold a change or a
    /// new record, a row they wrote as it was posted differs from what was read, or its update transaction holds
    /// another write. Call it in the constructor.
    void UseDataModule(TTemplateDBDataModuleUT& dataModule) { FDataModule = &dataModule; }
    /// What else the window saves, so that closing asks only while something of it waits: data sets whose changes or
    /// new records it writes, and transactions that it writes in as the user works and commits when it saves. A table
    /// in memory among them or in the data module, or one that holds changes already once the data are loaded (a new
    /// record that the window prepares), counts once its rows differ from those it had then. A window that names
    /// nothing here nor through the two below, and uses no data module, asks at every close. Call it in the
    /// constructor.
    void TrackChanges(std::vector<const DataSet*> dataSets, std::vector<const Transaction*> transactions = {});
    /// An edit the user made outside those, as in a document: closing asks. Loading the data forgets it, so that
    /// what the window sets while it loads is not taken for the user's.
    void NoteChange() { FChangeNoted = true; }
    /// Edits that the window keeps outside data sets, in objects of its own such as the cells of a plan: closing
    /// asks while `waiting` says that some wait. Call it in the constructor.
    void TrackOwnEdits(std::function<bool()> waiting);
    /// Data sets that the window makes once it is loaded, such as those of a part the user chooses in it: from now
    /// on closing asks about them as about those TrackChanges names, their rows as they are now taken as loaded. Each
    /// call replaces the data sets of the last; call it with none when the window frees them, and in the constructor
    /// of a window that has none until then.
    void TrackLaterData(std::vector<const DataSet*> dataSets);
    /// What the window holds now is as loaded: a change noted is forgotten, and the rows of the data sets that cannot
    /// tell are taken as they are.
    void ForgetNotedChange();

    void AfterConstruction() override;
    void DoClose(TCloseAction& action) override;
    bool HasUnsavedChanges() const override;

    /// Off: the window calls LoadData itself.
    bool AutoLoad = true;

private:
    TTemplateDBDataModuleUT* FDataModule = nullptr;
    bool FTracksChanges = false;
    bool FChangeNoted = false;
    std::function<bool()> FOwnEditsWaiting;
    std::vector<const DataSet*> FTrackedDataSets;
    std::vector<const DataSet*> FLaterDataSets;
    TRowsAsLoaded FLaterAsLoaded;
    std::vector<const Transaction*> FTrackedTransactions;
    TRowsAsLoaded FRowsAsLoaded;
    /// What the data module's rows wrote as they were posted, and how many statements that took.
    TRowsWritten FRowsWritten;
    qint64 FRowWrites = 0;

    void FollowRowWrites();
};

class TTemplatePDBForm : public TTemplatePDBWindow
{
protected:
    explicit TTemplatePDBForm(const TWindowInfo& info = {}) : TTemplatePDBWindow(wkForm, info) {}
};

class TVelTemplatePDBFormRibbon : public TTemplatePDBWindow
{
protected:
    explicit TVelTemplatePDBFormRibbon(const TWindowInfo& info = {}) : TTemplatePDBWindow(wkRibbonForm, info) {}
};

/// A dialog that edits something. It saves only when told to, and ShowModal gives mrOk exactly when closing saved.
/// Its steps to override are DoLoadData and DoSaveData.
class TTemplatePDBSDIForm : public TTemplatePDBWindow
{
    Q_DECLARE_TR_FUNCTIONS(TTemplatePDBSDIForm)

public:
    void LoadData() final;
    void SaveData() final;

    /// SaveChanges stays set after a save.
    bool PersistSaveChanges = false;
    /// Off: Save and Cancel keep the window open, and then unload and load as the next two say.
    bool CloseAfterUpdate = true;
    bool UnloadAfterUpdate = true;
    bool LoadAfterUpdate = true;

protected:
    explicit TTemplatePDBSDIForm(const TWindowInfo& info = {}, TWindowKind kind = wkSDIForm);

    virtual void DoLoadData() { TTemplatePDBWindow::LoadData(); }
    virtual void DoSaveData() { TTemplatePDBWindow::SaveData(); }

    /// The handlers of Save and Cancel.
    virtual void acSaveExecute();
    virtual void acCancelExecute();

    void DoClose(TCloseAction& action) override;

private:
    void ReloadUnsaved();
};

/// The same with a ribbon: overrides of BuildRibbon add their groups to the tab "rtMain".
class TTemplatePDBSDIRibbonForm : public TTemplatePDBSDIForm
{
protected:
    explicit TTemplatePDBSDIRibbonForm(const TWindowInfo& info = {}) : TTemplatePDBSDIForm(info, wkSDIRibbonForm) {}

    void BuildRibbon(Ribbon& ribbon) override;
};

using TTemplatePDBSDILayoutControlForm = TTemplatePDBSDIForm;
using TVelTemplatePDBFormRibbonLayoutControl = TVelTemplatePDBFormRibbon;

} // namespace quenley
