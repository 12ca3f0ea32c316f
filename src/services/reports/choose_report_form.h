/*
 * Declares the form that lists a report type's templates, as a thin layer between the generic
 * stored-items form and TReportTemplate. The overrides pass adding, deleting, saving and reloading
 * on to FTemplate, while the actions work on the current row's item. Cancelled edits are undone by
 * dropping the loaded set, which is read again at its next use.
 */
#pragma once

#include "services/reports/report_template.h"
#include "ui/templates/data/stored_items_form.h"

namespace quenley {

/// Lists the templates of a report type, to preview, print and mail them and, in edit mode, to change them.
class TVelReportTemplatesChooseReportForm : public TVelStoredItemsForm<TReportTemplateItem>
{
    Q_DECLARE_TR_FUNCTIONS(TVelReportTemplatesChooseReportForm)

public:
    explicit TVelReportTemplatesChooseReportForm(TReportTemplate& ATemplate);

    /// The report type listed, with the data sets its owner gave it.
    TReportTemplate& Template() const { return FTemplate; }

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void DoCreate() override;

    RowId FillRows() override;
    TReportTemplateItem& AddItem() override;
    void DeleteItem(const TReportTemplateItem& Item) override { FTemplate.Delete(Item); }
    void StoreItems() override { FTemplate.Save(); }
    void ReloadItems() override { FTemplate.Unload(); }
    FileRequest ItemFile(TReportTemplateItem& Item, const QString& Title) override;
    Action& OpenCommand() override { return acPreview; }

private:
    void SendEmail();
    ActionOptions DefaultCommand(bool ForSave);

    // Held by reference, so the template set must outlive the form. It is shared with the caller,
    // who sees changed defaults at once.
    TReportTemplate& FTemplate;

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
    // Tied to the messaging module and not to HasData, since a mail can also be sent without a
    // template attached.
    Action acSendEmail{
        this,
        "acSendEmail",
        tr("E-Mail"),
        "mail",
        {.shortcut = "Ctrl+Shift+E", .run = [this] { SendEmail(); }, .visible = HasModule<IVelMessaging>}};
    // DefaultCommand runs here while the form is still being constructed. That works because it
    // only builds callbacks, which look at the grid and FTemplate when they are called.
    Action acTemplateDefaultForPrint{this, "acTemplateDefaultForPrint", tr("Default for print"), "print",
                                     DefaultCommand(false)};
    Action acTemplateDefaultForSave{this, "acTemplateDefaultForSave", tr("Default for save"), "save",
                                    DefaultCommand(true)};
};

} // namespace quenley
