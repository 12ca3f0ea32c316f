#pragma once

#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The editor of a lead schedule item: the working-paper type with its template workbook, the trial-balance group
/// level and the statement lines. The workbook changes in the item at once, the lines in the window; Save writes both,
/// and Cancel leaves the stored ones as they were.
class TAuditStructLeadScheduleForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructLeadScheduleForm)

public:
    /// The extension of a workbook of the type, with its dot.
    static QString WorkbookExtension(TLSWorkingPaperType type);
    /// The type that a loaded file's extension gives.
    static TLSWorkingPaperType TypeOfFile(const QString& fileName);

    DataSet FSItems;
    DataGrid dgFSItems{"dgFSItems"};
    TAuditMethodFrameStepItemGeneral* fraGeneral;
    ComboEditor cbWorkingPaperType{"cbWorkingPaperType", tr("Working paper type")};
    LineEditor seTBGroupLevel{Field{"seTBGroupLevel", tr("TB Group level"), FieldType::Integer}.range(-1, 999999)};

protected:
    explicit TAuditStructLeadScheduleForm(TAuditStructLeadSchedule& item);
    ~TAuditStructLeadScheduleForm() override;

    Layout BuildLayout() override;
    void DoCreate() override;

private:
    TLSWorkingPaperType ShownType() const;
    bool HasWorkbook() const { return FItem.HasFile() && ShownType() != wptSimple; }
    void FileLoad();
    void FileSave();
    void FileEdit();
    void FileClear();
    void SaveExecute();

    TAuditStructLeadSchedule& FItem;
    TAuditMethodFrameStepItemActivator* fraActivator;
    bool loading = false;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acFileLoad{this,
                      "acFileLoad",
                      tr("Load"),
                      "load",
                      {.hint = tr("Load the workbook from a file"),
                       .run = [this] { FileLoad(); },
                       .enabled = [this] { return ShownType() != wptSimple; }}};
    Action acFileSave{this,
                      "acFileSave",
                      tr("Save"),
                      "save-as",
                      {.hint = tr("Save the workbook to a file"),
                       .run = [this] { FileSave(); },
                       .enabled = [this] { return HasWorkbook(); }}};
    Action acFileEdit{
        this,
        "acFileEdit",
        tr("Edit"),
        "edit",
        {.hint = tr("Edit the workbook"), .run = [this] { FileEdit(); }, .enabled = [this] { return HasWorkbook(); }}};
    Action acFileClear{this,
                       "acFileClear",
                       tr("Clear"),
                       "clear",
                       {.hint = tr("Remove the workbook"),
                        .run = [this] { FileClear(); },
                        .enabled = [this] { return HasWorkbook(); }}};
};

} // namespace quenley
