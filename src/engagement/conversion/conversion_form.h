#pragma once

#include "engagement/conversion/document_runs.h"
#include "platform/widgets/editors/choice_editors.h"
#include "ui/templates/base/template_form.h"

#include <QPlainTextEdit>

namespace quenley {

/// The database owner's window for the stored documents: "Clear" blanks their merge data, "Convert" turns them into
/// the older Office formats, each in the methodology library or in all engagements. The log below names what could
/// not be handled.
class TAuditServiceConvertDocuments : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditServiceConvertDocuments)

public:
    RadioEditor rgClearIn{"rgClearIn", tr("Clear in"), {tr("Method library"), tr("Audits")}};
    RadioEditor rgConvertIn{"rgConvertIn", tr("Convert in"), {tr("Method library"), tr("Audits")}};
    QPlainTextEdit meLog;

protected:
    TAuditServiceConvertDocuments();

    Layout BuildLayout() override;

private:
    void Run(TAuditServiceDocumentRun::TKind kind, const RadioEditor& choice);

    bool FRunning = false;
    Action acClearData{
        this,
        "acClearData",
        tr("Clear"),
        "clear-all",
        {.run = [this] { Run(TAuditServiceDocumentRun::Clear, rgClearIn); }, .enabled = [this] { return !FRunning; }}};
    Action acConvertFiles{this,
                          "acConvertFiles",
                          tr("Convert"),
                          "run",
                          {.run = [this] { Run(TAuditServiceDocumentRun::Convert, rgConvertIn); },
                           .enabled = [this] { return !FRunning; }}};
    Action acClose{this,
                   "acClose",
                   tr("Close"),
                   "close",
                   {.run = [this] { Close(mrOk); }, .enabled = [this] { return !FRunning; }}};
};

/// Offers the window to the main window's owner's command.
void RegisterDocumentConversion();

} // namespace quenley
