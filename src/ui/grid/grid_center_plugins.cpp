/*
 * Adds commands for preview, analysis, import and export to the menu of a grid. Each plugin finds
 * its place through the object names of entries already in the menu and inserts its command there
 * with InsertAt. The commands hold the grid by reference, so the grid must exist as long as its
 * menu can be used. RegisterGridCenterPlugins hands the plugins to the grid center.
 */
#include "ui/grid/grid_center_plugins.h"

#include "core/modules/data_import.h"
#include "core/services/vel_services.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/actions/action.h"
#include "ui/editors/vel_editors.h"
#include "ui/grid/export_wizard.h"
#include "ui/grid/pivot_form.h"
#include "ui/templates/grid/grid_text_preview.h"
#include "util/grid/export/grid_formats.h"
#include "util/grid/grid_center.h"
#include "util/grid/grid_files.h"

#include <QMenu>

namespace quenley {
namespace {

// Gives the plugins one translation context. The name in the macro is the key to the translated
// texts, so changing it would lose them.
struct TTexts
{
    Q_DECLARE_TR_FUNCTIONS(TryDBGridEhCenterPlugins)
};

/// The place of the entry of that name in the menu; the end when there is none.
int IndexOf(const QMenu& menu, const QString& name)
{
    const QList<QAction*> entries = menu.actions();
    for (int index = 0; index < entries.size(); ++index) {
        // A submenu may carry the name on its QMenu and not on the action that opens it, so both
        // are compared.
        if (entries[index]->objectName() == name ||
            (entries[index]->menu() && entries[index]->menu()->objectName() == name))
            return index;
    }
    return static_cast<int>(entries.size());
}

void InsertAt(QMenu& menu, int index, QAction* action)
{
    const QList<QAction*> entries = menu.actions();
    // Qt appends when the entry to insert before is null. An index outside the menu therefore
    // means the end, which lets callers add or subtract 1 from IndexOf without checking.
    menu.insertAction(index >= 0 && index < entries.size() ? entries[index] : nullptr, action);
}

Action* Command(QMenu& menu, const QString& name, const QString& caption, const QString& iconName, Handler run)
{
    return new Action(&menu, name, caption, iconName, std::move(run));
}

class TryDBGridEhCenterGridPreview : public TRyDBGridEhCenterPlugin
{
    void ExtendMenu(QMenu& menu, DataGrid& grid) override
    {
        InsertAt(menu, 0, Command(menu, "tbiDBGPrintPreview", TTexts::tr("Print preview"), "print-preview", [&grid] {
                     PrintPreviewGrid(grid, GridFilterHeading(grid));
                 }));
    }
};

class TryDBGridEhCenterTovo : public TRyDBGridEhCenterPlugin
{
    void ExtendMenu(QMenu& menu, DataGrid& grid) override
    {
        InsertAt(menu, IndexOf(menu, "tbiDBGSSep1"),
                 Command(menu, "tbiDBGPreviewInEditor", TTexts::tr("Preview in editor"), "document", [&grid] {
                     // The window title and the filters are read when the command runs, not when
                     // the menu is built, so they fit the grid as it is then.
                     PreviewGridInEditor(grid, grid.window()->windowTitle(), GridFilterHeading(grid));
                 }));
    }
};

class TryDBGridEhCenterDxPG : public TRyDBGridEhCenterPlugin
{
    void ExtendMenu(QMenu& menu, DataGrid& grid) override
    {
        Action* command =
            Command(menu, "tbiFastCube", TTexts::tr("Data analysis"), "pivot", [&grid] { ShowGridPivot(grid); });
        // Without a data set the command is shown but disabled, unlike the import, which is left
        // out.
        command->setEnabled(grid.dataSet() != nullptr);
        InsertAt(menu, IndexOf(menu, "tbiDBGSSep1"), command);
    }
};

/// The import that the grid center was given, or else the wizard of the data import module, once it is registered.
TGridImport ImportFor()
{
    if (const TGridImport& given = GridCenter().GridImport())
        return given;
    // An empty function tells ExtendMenu that there is nothing to import with.
    if (!HasModule<IDataImportTypes>())
        return {};
    return [](DataGrid& grid) {
        // The grid is posted before its rights are read and the wizard opens. The data set is
        // dereferenced without a test here; ExtendMenu adds the command only when the grid has
        // one.
        grid.post();
        TAllowedImportOperations allowed;
        allowed.setFlag(TAllowedImportOperation::aioUpdate, grid.allows(GridOperation::Update));
        allowed.setFlag(TAllowedImportOperation::aioAppend, grid.allows(GridOperation::Insert));
        allowed.setFlag(TAllowedImportOperation::aioDelete, grid.allows(GridOperation::Delete));
        AuditApp->Get<IDataImportTypes>().ShowImportWizard(*grid.dataSet(), allowed);
    };
}

class TryDBGridEhCenterSMIE : public TRyDBGridEhCenterPlugin
{
    void ExtendMenu(QMenu& menu, DataGrid& grid) override
    {
        // The import is looked up each time the menu is extended, so a module registered later is
        // still found. The command copies the function, because this variable ends with the if.
        if (const TGridImport import = ImportFor(); import && grid.dataSet()) {
            Action* command =
                Command(menu, "tbiImportWizard", TTexts::tr("Import..."), "import", [&grid, import] { import(grid); });
            // The right to delete is not enough by itself: the command needs inserting or
            // updating.
            command->setEnabled(grid.allows(GridOperation::Insert) || grid.allows(GridOperation::Update));
            // One past the separator, so the command opens the group below it. With no such
            // separator the index lies beyond the end and the command is appended.
            InsertAt(menu, IndexOf(menu, "tbiDBGSSep3") + 1, command);
        }
        // A menu without the export submenu simply gets no wizard command.
        if (QMenu* exports = menu.findChild<QMenu*>("tbsiDBGExportSI")) {
            InsertAt(*exports, IndexOf(*exports, "tbiDBGSSep4") + 1,
                     Command(*exports, "tbiExportWizard", TTexts::tr("Wizard..."), "export",
                             [&grid] { RunExportWizard(grid); }));
        }
    }
};

class TryDBGridEhCenterRichView : public TRyDBGridEhCenterPlugin
{
    void ExtendMenu(QMenu& menu, DataGrid& grid) override
    {
        // One place above the entry that stands just before the separator. If the plugins run in
        // the order registered, "Preview in editor" and "Data analysis" are already there, and
        // this command lands between them. A separator at place 0 gives -1, which InsertAt takes
        // as the end.
        InsertAt(menu, IndexOf(menu, "tbiDBGSSep1") - 1,
                 Command(menu, "tbiDBGPreviewAsRTF", TTexts::tr("Preview as RTF"), "file-document", [&grid] {
                     // The bytes live in this handler alone, so what the user changes in the
                     // editor does not reach the grid. The ".rtf" in the name makes the editor
                     // read them as RTF.
                     QByteArray stream = GridAsRtf(grid);
                     VelServices->GetEditors().RichView().EditStream(stream, "data.rtf");
                 }));
    }
};

} // namespace

QStringList GridFilterHeading(const DataGrid& grid)
{
    QStringList lines = GridFilterTexts(grid, "  ");
    // No filters give an empty list, not a heading with nothing under it.
    if (!lines.isEmpty())
        lines.prepend(TTexts::tr("Filters"));
    return lines;
}

QByteArray GridAsRtf(DataGrid& grid)
{
    // Selected records are taken if there are some; with another kind of selection the whole grid
    // is exported.
    const bool hasRecords = grid.selection().kind() == GridSelectionKind::Records;
    return ExportGrid(GridTable(grid, hasRecords ? GridTable::Scope::Selection : GridTable::Scope::All),
                      TGridFormat::Rtf);
}

void RegisterGridCenterPlugins()
{
    static bool registered = false;
    // Sets the flag and tests its old value in one step, so a second call returns here and the
    // menus do not get their commands twice.
    if (std::exchange(registered, true))
        return;
    TryDBGridEhCenter& center = GridCenter();
    center.RegisterPlugin(std::make_unique<TryDBGridEhCenterGridPreview>());
    center.RegisterPlugin(std::make_unique<TryDBGridEhCenterTovo>());
    center.RegisterPlugin(std::make_unique<TryDBGridEhCenterDxPG>());
    center.RegisterPlugin(std::make_unique<TryDBGridEhCenterSMIE>());
    center.RegisterPlugin(std::make_unique<TryDBGridEhCenterRichView>());
}

} // namespace quenley
