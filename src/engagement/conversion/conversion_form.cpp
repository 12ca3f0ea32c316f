/*
 * Shows a modal window from which a run over the stored documents is started. Both command buttons
 * end in Run, which takes the document set from the radio group beside the pressed button,
 * executes the run within the call and feeds its progress and log lines back to the window.
 * FRunning disables all three buttons meanwhile.
 */
#include "engagement/conversion/conversion_form.h"

#include "core/modules/document_conversion.h"
#include "platform/widgets/busy.h"
#include "util/progress/progress_dialog.h"

namespace quenley {
namespace {

class TDocumentConversion : public IDocumentConversion
{
public:
    void Show() override
    {
        TInstance<TAuditServiceConvertDocuments> form;
        form.ShowModal();
    }
};

} // namespace

TAuditServiceConvertDocuments::TAuditServiceConvertDocuments()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Convert documents"), .Icon = "tools", .HelpContext = 9106, .Size = {70, 26}})
{
    rgClearIn.setValue(0);
    rgConvertIn.setValue(0);
    meLog.setObjectName("meLog");
    meLog.setReadOnly(true);
}

Layout TAuditServiceConvertDocuments::BuildLayout()
{
    return Column{Tabs{Page{tr("Files"),
                            Across{Group{tr("Clear data"), rgClearIn, Across{Button{acClearData}, Stretch{}}},
                                   Group{tr("Convert files 2007 -> 2003"), rgConvertIn,
                                         Across{Button{acConvertFiles}, Stretch{}}}},
                            Item{meLog}.caption(tr("Log")).stretch(1)}}
                      .stretch(1),
                  Buttons{acClose}};
}

void TAuditServiceConvertDocuments::Run(TAuditServiceDocumentRun::TKind kind, const RadioEditor& choice)
{
    const WaitCursor wait;
    // Value 1 is the second radio entry, the audits; any other value falls to the method library,
    // which the constructor preselects with 0.
    TAuditServiceDocumentRun run(kind, choice.value().toInt64() == 1 ? TServiceDocumentSet::Audits
                                                                     : TServiceDocumentSet::MethodLibrary);
    TryProgressDialog progress(this);
    progress.InitValues(0, 0, 0, 0, windowTitle(),
                        kind == TAuditServiceDocumentRun::Convert ? tr("Converting files") : tr("Clearing data"));
    // Execute has no point at which it could be stopped, so no cancel button is offered.
    progress.SetShowCancel(false);
    progress.Show();
    run.OnProgress = [&progress](int position, int count) {
        progress.SetMax(count);
        progress.SetPosition(position);
    };
    run.OnLog = [this](const QString& line) { meLog.appendPlainText(line); };
    meLog.clear();
    FRunning = true;
    // The guard also resets the flag when Execute throws, as it does for a login that is not the
    // owner; otherwise the buttons would stay disabled.
    const auto finished = qScopeGuard([this] { FRunning = false; });
    run.Execute();
}

void RegisterDocumentConversion()
{
    RegisterModule<IDocumentConversion, TDocumentConversion>();
}

} // namespace quenley
