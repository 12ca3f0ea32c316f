/*
 * Fills in the list windows: their commands, their ribbon, the choice of a record, printing and
 * export. The main window asks its subclass for ribbon groups and appends the saving group; the
 * grid window supplies the record and output commands. Preview, Editor and Export share one pair
 * of pointers, the listed grid and its records, which are read when the command runs, so a
 * subclass can redirect them after construction. A chosen record's value passes through two fields
 * that ChooseRecord, the cancel command and the closing data set all touch.
 */
#include "ui/templates/grid/grid_form.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "platform/data/value_format.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/templates/grid/grid_text_preview.h"
#include "util/grid/grid_files.h"

#include <QScopedValueRollback>

namespace quenley {

TTemplateDBMainWindow::TTemplateDBMainWindow(TWindowKind kind, const TListInfo& info, Transaction* AIBTransaction)
    : TTemplateDBWindow(kind, {info.Caption, info.Icon, info.HelpContext, info.Size, info.SDIForm, info.Permission},
                        AIBTransaction),
      acApply(this, "acApply", tr("Apply"), "apply", [this] { ApplyAndReopen(true); }),
      acDiscard(this, "acDiscard", tr("Discard"), "reset", [this] { ApplyAndReopen(false); }),
      FContext(info.Context.isEmpty() ? tr("Data") : info.Context),
      FContextColor(info.ContextColor),
      FTab(info.Tab)
{
    // They have something to do only while an edit is under way or waits to be saved.
    for (Action* action : {&acApply, &acDiscard}) {
        // The rules read ReadOnly each time they are evaluated, so a value set after this
        // constructor still counts.
        action->visibleWhen([this] { return !ReadOnly; });
        action->enabledWhen([this] {
            return !ReadOnly && (HasUnsavedChanges() || std::ranges::any_of(DatasetList.Items(), &DataSet::isEditing));
        });
    }
    // Clearing the field name before closing keeps the beforeClose handler below from storing a
    // value, so ChooseRecord gives null after a cancel.
    acCancel.onRun([this] {
        FChosenField.clear();
        FChosen = {};
        CancelAndClose();
    });
    // The value has to be taken while the data set is still open, because ChooseRecord returns it
    // only after the window has closed.
    ibdsMain.beforeClose.add([this] {
        if (ibdsMain.hasField(FChosenField))
            FChosen = ibdsMain[FChosenField];
    });
}

Value TTemplateDBMainWindow::ChooseRecord(const QString& AFieldName)
{
    // The rollback puts the former name back on every way out, an exception included, and also
    // after acCancel has cleared the field. Resetting FChosen keeps the result of an earlier call
    // from being returned again.
    const QScopedValueRollback choosing(FChosenField, AFieldName);
    FChosen = {};
    ShowModal();
    return FChosen;
}

void TTemplateDBMainWindow::CommitAtOnce()
{
    // Posted changes go straight to the shared transaction, which leaves nothing to ask about on
    // closing. The visibility rules set here take the place of those from the constructor, so call
    // this from a subclass constructor or later.
    WriteThrough(VelDM->fdtVel);
    AskWhenClose = false;
    for (Action* action : {&acSave, &acCancel, &acApply, &acDiscard})
        action->visibleWhen([] { return false; });
    acClose.visibleWhen([] { return true; });
}

void TTemplateDBMainWindow::BuildRibbon(Ribbon& ribbon)
{
    std::vector<RibbonGroup> groups = RibbonGroups();
    // This reference points into the vector: appending another group to `groups` after this line
    // could leave it dangling.
    RibbonGroup& saving = groups.emplace_back(SaveCancelGroup());
    // A window of its own gets a single tab with its tab row hidden, and only the plain saving
    // group, without Apply, Discard and Refresh.
    if (Kind() == wkSDIRibbonForm) {
        ribbon.setTabRowShown(false);
        return ribbon.addTab({"rtData", tr("Buttons"), groups});
    }

    saving.items.insert(saving.items.end(), {acApply, acDiscard, acRefresh});
    // A command that the window places among its own stands there alone.
    std::erase_if(saving.items, [&groups](const RibbonItem& item) {
        // The search stops before the last group, which is the saving group itself; otherwise each
        // command would find itself there and be removed. Items without an action are kept. If a
        // subclass puts acRefresh in its own group, that one stays and the one added above goes.
        return std::any_of(groups.begin(), groups.end() - 1, [&item](const RibbonGroup& group) {
            return std::any_of(group.items.begin(), group.items.end(),
                               [&item](const RibbonItem& own) { return item.action && own.action == item.action; });
        });
    });
    ribbon.addContext({"rcData", FContext, FContextColor});
    // With no tab caption given and a window titled "Resources", the tab reads "Resources"; "Data"
    // is left for a window without a title.
    const QString tab = !FTab.isEmpty() ? FTab : windowTitle().isEmpty() ? tr("Data") : windowTitle();
    ribbon.addTab({"rtData", tab, groups, "rcData"});
}

TTemplateDBGridWindow::TTemplateDBGridWindow(TWindowKind kind, const TListInfo& info, Transaction* AIBTransaction)
    : TTemplateDBMainWindow(kind, info, AIBTransaction),
      DataSetActions(*this, ibdsMain, &dgMainGrid),
      acPrintTemplate(this, "acPrintTemplate", tr("Print"), "print",
                      {.run = [this, report = info.Report] { PrintTemplate(report); },
                       .visible = [named = !info.Report.isEmpty()] { return named && HasService<IVelReports>(); }}),
      acPrintPreview(this, "acPrintPreview", tr("Preview"), "print-preview", [this] { PrintGrid(true); }),
      acPrintInEditor(this, "acPrintInEditor", tr("Editor"), "file-text",
                      {.run = [this] { PrintGrid(false); }, .visible = HasService<IVelEditors>}),
      acExport(this, "acExport", tr("Export"), "export", {.hint = tr("Export data"), .run = [this] {
                                                              // The rest of the rows are fetched first, since the
                                                              // file is written from what the grid holds.
                                                              FListedRecords->fetchMore(0);
                                                              SaveGridToFile(*FListed);
                                                          }})
{
    setFocusProxy(&dgMainGrid);
}

Grid TTemplateDBGridWindow::MainGrid()
{
    return ListGrid(dgMainGrid, ibdsMain).canEdit([this](const GridCell& cell) { return !IsStoredTypedKey(cell); });
}

// Tells whether the cell belongs to a key that was typed by the user and is already stored, which
// MainGrid then closes to editing. Generated keys and columns without a field are not its concern
// and give false.
bool TTemplateDBGridWindow::IsStoredTypedKey(const GridCell& cell) const
{
    const DataSource::Key& key = ibdsMain.source().key;
    if (!key.generator.isEmpty() || !cell.column.field())
        return false;
    const QString field = cell.column.field()->name();
    // The key's fields are separated by semicolons and compared without regard to case: with
    // "A_ID;B_ID", a column on "b_id" is part of the key.
    if (!key.fields.split(';').contains(field, Qt::CaseInsensitive))
        return false;
    // A record is new while it is being inserted, and also once posted but still cached as an
    // insert. Without the second test its key would be locked before it was ever saved.
    const bool isNew = (ibdsMain.state() == DataSet::State::Insert && cell.row.id() == ibdsMain.currentId()) ||
                       ibdsMain.changeOf(cell.row.id()) == ChangeKind::Insert;
    return !isNew;
}

std::vector<RibbonGroup> TTemplateDBGridWindow::RibbonGroups()
{
    return {{"dxbRecord", tr("Record"), DataSetActions.EditItems()},
            {"dxbButtons", tr("List"), {ribbon::large(acPrintTemplate), acPrintPreview, acExport, acPrintInEditor}}};
}

void TTemplateDBGridWindow::BuildRibbon(Ribbon& ribbon)
{
    TTemplateDBMainWindow::BuildRibbon(ribbon);
    ribbon.addSpareItems(DataSetActions.MoveItems());
}

void TTemplateDBGridWindow::OpenDatasets()
{
    // Holds until the end of the method, so it covers both the opening and the collecting of
    // grids.
    const DataGrid::Loading loading(dgMainGrid);
    TTemplateDBMainWindow::OpenDatasets();
    // The record commands work on the list that the user is in: in a window of a master beside its details they
    // delete, insert and post the detail chosen, not its master. The layout has made the window's grids by now.
    std::vector<DataGrid*> grids{&dgMainGrid};
    // The search goes through all descendants, so it leaves out grids without a data set and those
    // in another top-level window. The main grid is already first, which makes it the default
    // until another has the focus.
    for (DataGrid* grid : findChildren<DataGrid*>())
        if (grid != &dgMainGrid && grid->dataSet() && grid->window() == window())
            grids.push_back(grid);
    DataSetActions.FollowFocus(grids);
}

// A list read a screen at a time is printed and exported whole.
void TTemplateDBGridWindow::PrintTemplate(const QString& report)
{
    // An edit still open in the grid is posted first, so that the report includes it. The part
    // after the last dot names the data set: "Stock.Resources" passes the list as "Resources".
    dgMainGrid.post();
    ibdsMain.fetchMore(0);
    VelServices->Get<IVelReports>().ShowReports(report, {{ibdsMain, report.section('.', -1)}});
}

void TTemplateDBGridWindow::PrintGrid(bool Preview)
{
    FListedRecords->fetchMore(0);
    // The empty strings are blank lines that set the title and the footer apart from the table.
    // The filter lines appear only when the grid is filtered.
    QStringList heading{tr("Report: %1").arg(windowTitle()), QString()};
    if (const QStringList filters = GridFilterTexts(*FListed, "  "); !filters.isEmpty())
        heading << tr("Filters:") << filters;
    const QStringList footer{QString(), tr("Printed on: %1").arg(formatValue(QDate::currentDate())),
                             tr("from: %1").arg(VelServices->GetUser().GetFullName())};
    if (Preview)
        PrintPreviewGrid(*FListed, heading, footer);
    else
        PreviewGridInEditor(*FListed, windowTitle(), heading, footer);
}

TTemplateDBDxGridForm::TTemplateDBDxGridForm(const TListInfo& info, Transaction* AIBTransaction)
    : TTemplateDBGridForm(info, AIBTransaction)
{
    // Replaces the handler that the base constructor gave acExport, and goes through the accessors
    // because the pointers are private to the base.
    acExport.onRun([this] {
        ListedRecords().fetchMore(0);
        ExportGridToFile(ListedGrid());
    });
}

void TTemplateDBSDIButForm::BuildRibbon(Ribbon& ribbon)
{
    // RibbonGroups is empty here, so the inherited ribbon holds only the saving group, and the
    // record commands are all added as spare items.
    TTemplateDBMainWindow::BuildRibbon(ribbon);
    ribbon.addSpareItems(DataSetActions.MoveItems());
    ribbon.addSpareItems(DataSetActions.EditItems());
}

} // namespace quenley
