#pragma once

#include "methodology/xml/manifest.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Shows what a package holds before it is imported.
class TAuditStructMethodsImportForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMethodsImportForm)

public:
    /// Sections nest; items come after the subsections of their section.
    void SetManifest(const TXMLBRMPManifestType& manifest);

    /// Asks the user through this dialog.
    static bool Confirm(const TXMLBRMPManifestType& manifest);

    DataSet Items;
    TextEditor edType{"edType", tr("Type"), {.locked = true}};
    TextEditor edRevision{"edRevision", tr("Version"), {.locked = true}};

protected:
    TAuditStructMethodsImportForm();

    Layout BuildLayout() override;

private:
    int AddRow(int parent, const QString& name, int revision);
    void AddStep(int parent, const TXMLBRMPStepType& step);
    void AddDocuments(int parent, const std::vector<TXMLBRMPDocumentType>& documents);

    DataGrid tlItems{"tlItems"};
    int FNextID = 0;
    Action acOK{this, "acOK", tr("OK"), "ok", {.run = [this] { Close(mrOk); }, .primary = true}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
