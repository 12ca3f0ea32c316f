#pragma once

#include "methodology/model/root/audit_method.h"
#include "methodology/structure/editor/service_commands.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "platform/widgets/editors/choice_editors.h"
#include "ui/templates/base/template_form.h"

#include <QPointer>

namespace quenley {

class TVelEditorsHTMLFrame;

/// A row of the items list: an item of the focused section or, for the root, one of the method's reference lists.
struct TStructListRow
{
    QPointer<TBasicStepItem> Item = {};
    IAuditStructMethodItem* System = nullptr;
    int Position = 0;

    bool operator==(const TStructListRow& other) const
    {
        return Item == other.Item && System == other.System && Position == other.Position;
    }
};

/// Edits the structure of a methodology, or of an engagement's copy of one: the sections on the left, the items of
/// the focused section on the right, and the method's description on a tab of its own. Every command stores its
/// change at once; the window keeps no copy of the data.
class TAuditStructStepsForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructStepsForm)

public:
    TAuditMethod& Method() const { return FMethod; }
    /// The section in focus, or null.
    TStepNode* FocusedStep() const;
    std::vector<TBasicStepItem*> SelectedItems() const;

    /// Shows the items of the focused section afresh.
    void RefillItems();

    ObjectTree<QPointer<TStepNode>> Steps;
    ObjectTree<TStructListRow> Items;
    DataGrid vst{"vst"};
    DataGrid ilv{"ilv"};
    CheckEditor chStepVisible{"chStepVisible", tr("Visible section")};
    CheckEditor chStepActive{"chStepActive", tr("Active section")};

protected:
    /// With `owned` the window frees the method when it closes. An engagement's copy has a window of its own.
    TAuditStructStepsForm(TAuditMethod& method, std::unique_ptr<TAuditMethod> owned);
    ~TAuditStructStepsForm() override;

    Layout BuildLayout() override;
    void DoCreate() override;
    void DoClose(TCloseAction& action) override;

private:
    bool IsRealStep() const;
    bool HasItemSelection() const;
    /// "Method - " and the methodology's name.
    static QString CaptionOf(const TAuditMethod& method);
    /// What tells its tab apart from that of another methodology of its name: its code and version.
    static QString TabDetailOf(const TAuditMethod& method);
    /// Of an engagement's copy, the member may change the section with what it holds, or add to it, as the server
    /// lets him: see TStepNode::AccessLevel and AccessPermissions.
    static bool MayChange(const TStepNode* step);
    static bool MayAddTo(const TStepNode* step);
    /// The description of a methodology of the library is the reader's to read only.
    bool MayDescribe() const;
    /// Whether the section is shown and active is also set by the engagement's team leader, whatever his level.
    bool MaySetShown(const TStepNode* step) const;
    /// As MaySetShown; below the team leader, not while the section holds work signed off for the member, which the
    /// server keeps active.
    bool MaySetActive(const TStepNode* step) const;
    /// The focused section and every selected item may change.
    bool MayChangeSelection() const;
    /// As MayChangeSelection, and no selected paper keeps signed work, which its deletion would take with it: a paper,
    /// question or procedure that bears a review mark, or that another completed where the member does not control it.
    bool MayDeleteSelection() const;
    /// The focused section may change and holds no signed work, at any depth (TStepAccess::StepHoldsSignedWork).
    bool MayRemoveStep() const;
    TStepNode* PasteTarget() const { return FocusedStep() ? FocusedStep() : &FMethod; }
    void FocusChanged();
    void AddStepNode(TStepNode& parent, TStepNode& child);

    void acStepAddExecute();
    void acStepEditExecute();
    void acStepRemoveExecute();
    void acStepPasteExecute();
    void acStepLoadFromFileExecute();
    void acStepSaveToFileExecute();
    void acImportFromFolderExecute();
    void NewItem(int kindIndex);
    void OpenItem();
    void acItemsDeleteExecute();
    void acItemsLoadFromFileExecute();
    void acItemsSaveToFileExecute();
    /// Asks for the folder of a service command and runs it there.
    void RunServiceCommand(void (*command)(qint64 auditID, const QString& folder));

    std::vector<TBasicStepItem*> DraggedItems(const GridDrop& drop) const;
    /// The focused section and every paper carried may change.
    bool MayMove(const GridDrop& drop) const;
    bool CanDropOnSteps(const GridDrop& drop) const;
    void DropOnSteps(const GridDrop& drop);
    bool CanDropOnItems(const GridDrop& drop) const;
    void DropOnItems(const GridDrop& drop);

    std::unique_ptr<TAuditMethod> FOwned;
    TAuditMethod& FMethod;
    QPointer<TStepNode> FShownStep;
    bool FLoading = false;
    TVelEditorsHTMLFrame* FDescription = nullptr;
    /// The description that the server refused as the window closed; the next close gives it up.
    std::optional<QString> FRefusedDescription;
    std::vector<std::unique_ptr<Action>> FNewItemActions;
    const bool FService;

    Action acStepAdd{&vst,
                     "acStepAdd",
                     tr("New"),
                     "folder-new",
                     {.shortcut = "Ins",
                      .hint = tr("Add new subsection"),
                      .run = [this] { acStepAddExecute(); },
                      .enabled = [this] { return MayAddTo(FocusedStep()); }}};
    Action acStepEdit{&vst,
                      "acStepEdit",
                      tr("Edit"),
                      "edit",
                      // The names are not edited in place: asking for it opens the section's dialog.
                      {.shortcut = "F2",
                       .hint = tr("Edit selected section"),
                       .run = [this] { acStepEditExecute(); },
                       .enabled = [this] { return MayChange(FocusedStep()); }}};
    Action acStepRemove{&vst,
                        "acStepRemove",
                        tr("Remove"),
                        "delete",
                        {.shortcut = "Ctrl+Del",
                         .hint = tr("Remove section"),
                         .run = [this] { acStepRemoveExecute(); },
                         .enabled = [this] { return MayRemoveStep(); }}};
    Action acStepPaste{&vst,
                       "acStepPaste",
                       tr("Paste"),
                       "paste",
                       {.shortcut = "Ctrl+V",
                        .hint = tr("Paste sections from clipboard"),
                        .run = [this] { acStepPasteExecute(); },
                        .enabled = [this] { return ClipboardHasText() && MayAddTo(PasteTarget()); }}};
    Action acStepLoadFromFile{&vst,
                              "acStepLoadFromFile",
                              tr("Import"),
                              "import",
                              {.hint = tr("Import from file"),
                               .run = [this] { acStepLoadFromFileExecute(); },
                               .enabled = [this] { return MayAddTo(FocusedStep()); }}};
    Action acStepSaveToFile{&vst,
                            "acStepSaveToFile",
                            tr("Export"),
                            "export",
                            {.hint = tr("Export selected section to file"),
                             .run = [this] { acStepSaveToFileExecute(); },
                             .enabled = [this] { return FocusedStep() != nullptr; }}};
    Action acImportFromFolder{&vst,
                              "acImportFromFolder",
                              tr("Import files"),
                              "folder-open",
                              {.hint = tr("Import files from folder"),
                               .run = [this] { acImportFromFolderExecute(); },
                               .enabled = [this] { return IsRealStep() && MayAddTo(FocusedStep()); }}};
    Action acItemOpen{&ilv,
                      "acItemOpen",
                      tr("Open"),
                      "open",
                      {.run = [this] { OpenItem(); },
                       .enabled =
                           [this] {
                               const TStructListRow row = Items.current();
                               return (row.Item && CanViewAt(row.Item->AccessLevel())) || row.System;
                           }}};
    Action acItemsDelete{&ilv,
                         "acItemsDelete",
                         tr("Delete"),
                         "delete",
                         {.shortcut = "Del",
                          .hint = tr("Delete item(s)"),
                          .run = [this] { acItemsDeleteExecute(); },
                          .enabled = [this] { return HasItemSelection() && MayDeleteSelection(); }}};
    Action acItemsLoadFromFile{&ilv,
                               "acItemsLoadFromFile",
                               tr("Import"),
                               "import",
                               {.hint = tr("Import from file"),
                                .run = [this] { acItemsLoadFromFileExecute(); },
                                .enabled = [this] { return IsRealStep() && MayAddTo(FocusedStep()); }}};
    Action acItemsSaveToFile{&ilv,
                             "acItemsSaveToFile",
                             tr("Export"),
                             "export",
                             {.hint = tr("Export selected item to file"),
                              .run = [this] { acItemsSaveToFileExecute(); },
                              .enabled = [this] { return HasItemSelection(); }}};
    Action acServiceExportFiles{this,
                                "acServiceExportFiles",
                                tr("Export Files"),
                                "export",
                                {.run = [this] { RunServiceCommand(&TAuditStructServiceCommands::ExportFiles); },
                                 .visible = [this] { return FService; }}};
    Action acServiceImportOffice2003Files{
        this,
        "acServiceImportOffice2003Files",
        tr("Import Office 2003 Files"),
        "import",
        {.run = [this] { RunServiceCommand(&TAuditStructServiceCommands::ImportOffice2003Files); },
         .visible = [this] { return FService; }}};
    Action acServiceImportFiles{this,
                                "acServiceImportFiles",
                                tr("Import Files"),
                                "folder-open",
                                {.run = [this] { RunServiceCommand(&TAuditStructServiceCommands::ImportFiles); },
                                 .visible = [this] { return FService; }}};
    Action acClose{this,
                   "acClose",
                   tr("Close"),
                   "close",
                   {.run =
                        [this] {
                            Items.clear();
                            Close();
                        },
                    .visible = [this] { return !IsMDIChild(); }}};

    static bool ClipboardHasText();
};

/// Opens the structure editor of the methodology, or brings the one that is open to the front.
void EditMethod(qint64 methodID);
/// Edits an engagement's copy of its methodology, in a window of its own, and returns when it is closed.
void EditAuditMethod(qint64 auditID);

} // namespace quenley
