#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/messages.h"
#include "services/reports/report_template.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Lists the templates of a report type, to preview, print and mail them and, in edit mode, to change them.
class TVelReportTemplatesChooseReportForm : public TVelTemplateFormSDIRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TVelReportTemplatesChooseReportForm)

public:
    explicit TVelReportTemplatesChooseReportForm(TReportTemplate& ATemplate);

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void DoCreate() override;
    void AfterConstruction() override;

private:
    void DefineList();
    void FillTemplates();
    void SetEditMode(bool Value);
    void StoreRow();
    void RefuseBuiltIn() const;

    /// Null for no row, and for a new one that is not posted yet.
    TReportTemplateItem* Current() const { return FItems.value(mtTemplates.currentId()); }
    /// Posts the row first. Throws Abort when there is none.
    TReportTemplateItem& Posted();
    FileRequest TemplateFile(const QString& Title);

    void Save();
    void Cancel();
    void Copy();
    void LoadFromFile();
    void SaveToFile();
    void SendEmail();
    ActionOptions DefaultCommand(bool ForSave);

    TReportTemplate& FTemplate;
    const bool FMayEdit;
    bool FEditMode = false;
    DataSet mtTemplates;
    QHash<RowId, TReportTemplateItem*> FItems;
    DataGrid grTemplates{"grTemplates"};

    const Rule InEditMode = [this] { return FEditMode; };
    const Rule HasData = [this] { return Current() && Current()->HasTemplate(); };
    const Rule HasRow = [this] { return !mtTemplates.isEmpty(); };
    const Rule IsOwnRow = [this] { return HasRow() && !mtTemplates["IS_SYSTEM"].toBool(); };

    Action acPreview{this,
                     "acPreview",
                     tr("Preview"),
                     "print-preview",
                     {.shortcut = "F3", .run = [this] { Posted().Preview(); }, .enabled = HasData}};
    Action acPrint{this,
                   "acPrint",
                   tr("Print"),
                   "print",
                   {.shortcut = "Ctrl+P", .run = [this] { Posted().Print(); }, .enabled = HasData}};
    Action acSendEmail{
        this,
        "acSendEmail",
        tr("E-Mail"),
        "mail",
        {.shortcut = "Ctrl+Shift+E", .run = [this] { SendEmail(); }, .visible = HasModule<IVelMessaging>}};
    Action acEditMode{this,
                      "acEditMode",
                      tr("Edit templates"),
                      "settings",
                      {.shortcut = "Ctrl+T",
                       .hint = tr("Activate edit settings mode"),
                       .run = [this] { SetEditMode(true); },
                       .visible = [this] { return FMayEdit && !FEditMode; }}};
    Action acSave{
        this, "acSave", tr("Save"), "save", {.shortcut = "Alt+S", .run = [this] { Save(); }, .visible = InEditMode}};
    Action acCancel{this,
                    "acCancel",
                    tr("Cancel"),
                    "cancel",
                    {.shortcut = "Alt+C", .run = [this] { Cancel(); }, .visible = InEditMode}};
    Action acClose{
        this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }, .visible = std::not_fn(InEditMode)}};
    Action acEditTemplate{
        this,
        "acEditTemplate",
        tr("Edit"),
        "layout-design",
        {.shortcut = "F4", .run = [this] { Posted().Edit(); }, .enabled = IsOwnRow, .visible = InEditMode}};
    Action acCopy{
        this, "acCopy", tr("Copy"), "duplicate", {.run = [this] { Copy(); }, .enabled = HasRow, .visible = InEditMode}};
    Action acLoadFromFile{this,
                          "acLoadFromFile",
                          tr("Load"),
                          "load",
                          {.shortcut = "Ctrl+O",
                           .hint = tr("Load template file"),
                           .run = [this] { LoadFromFile(); },
                           .enabled = IsOwnRow,
                           .visible = InEditMode}};
    Action acSaveToFile{this,
                        "acSaveToFile",
                        tr("Save"),
                        "save-as",
                        {.shortcut = "Ctrl+S",
                         .hint = tr("Save template file"),
                         .run = [this] { SaveToFile(); },
                         .enabled = HasData,
                         .visible = InEditMode}};
    Action acTemplateDefaultForPrint{this, "acTemplateDefaultForPrint", tr("Default for print"), "print",
                                     DefaultCommand(false)};
    Action acTemplateDefaultForSave{this, "acTemplateDefaultForSave", tr("Default for save"), "save",
                                    DefaultCommand(true)};
};

} // namespace quenley
