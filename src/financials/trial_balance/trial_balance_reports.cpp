/*
 * Turns the trial-balance data modules into report templates, offers the line reports to scripts
 * and writes the trial balance into the audit archive. Each TrialBalanceReport overload first sees
 * to it that its tables are open, then starts from WithCommonData and adds its own data sets. The
 * script objects own a data module and pass it to the overload for lines.
 */
#include "financials/trial_balance/trial_balance_reports.h"

#include "core/modules/common_datasets.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/output_text.h"
#include "engagement/model/section_script_objects.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/trial_balance/trial_balance_xml.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QFile>

namespace quenley {
namespace {

// Looks a text up in one fixed translation context. Qt returns the source text when that context
// has no translation for it.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TAuditReportDataTrialBalance", text);
}

std::unique_ptr<TReportTemplate> WithCommonData(IAuditDataMethod& engagement, const QString& type)
{
    auto report = std::make_unique<TAuditDataReportTemplate>("ReportData", type);
    engagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    return report;
}

/// The mapped trial balance or the FS lines of the engagement or of one section, as report scripts print them.
class TTrialBalanceLinesObject : public IScriptObject, public IVelReportTemplateOwner
{
public:
    // The settings are read once, when the object is made. A stepID of 0 stands for the whole
    // engagement, as WholeEngagement passes it.
    TTrialBalanceLinesObject(IAuditDataMethod& engagement, TTrialBalanceLinesDM::TKind kind, qint64 stepID)
        : FEngagement(engagement), FDM(ReadTrialBalanceSettings(engagement), kind, stepID)
    {
    }

    TTrialBalanceLinesDM& DM() { return FDM; }
    std::unique_ptr<TReportTemplate> GetReportTemplate() override { return TrialBalanceReport(FEngagement, FDM); }

private:
    // Held by reference while the object itself is shared, so the engagement must outlive every
    // script that keeps the object.
    IAuditDataMethod& FEngagement;
    TTrialBalanceLinesDM FDM;
};

TScriptObjectPtr WholeEngagement(IScriptObject* invoker, TTrialBalanceLinesDM::TKind kind)
{
    // An invoker that is null or not an engagement gives a null object in place of an error.
    auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
    if (!engagement)
        return nullptr;
    return std::make_shared<TTrialBalanceLinesObject>(*engagement, kind, 0);
}

// Registers the same name twice: as an object of the whole engagement and as one of a section,
// which receives its stepID. The caption is translated here, so a translator has to be installed
// before.
void RegisterLines(const QString& name, const QString& reportType, const char* caption,
                   TTrialBalanceLinesDM::TKind kind)
{
    ScriptObjects().RegisterObject(
        name, {.Proc = [kind](IScriptObject* invoker, const QVariant&) { return WholeEngagement(invoker, kind); },
               .TemplateType = reportType,
               .Caption = Tr(caption),
               .Group = "Statements"});
    // Its object of the asking paper's section takes no parameter.
    RegisterSectionScriptObjects({.Name = name,
                                  .ReportType = reportType,
                                  .Caption = Tr(caption),
                                  .Group = "Statements",
                                  .LocalAcceptsParams = false},
                                 [kind](IAuditDataMethod& engagement, qint64 stepID) -> TScriptObjectPtr {
                                     return std::make_shared<TTrialBalanceLinesObject>(engagement, kind, stepID);
                                 });
}

} // namespace

std::unique_ptr<TReportTemplate> TrialBalanceReport(IAuditDataMethod& engagement, TTrialBalanceSixColsDM& dm)
{
    dm.OpenAll();
    std::unique_ptr<TReportTemplate> report = WithCommonData(engagement, "TrialBalance");
    TReportDatasetList& data = report->DatasetList;
    // The second argument is translated for display, the third is a fixed name that must not
    // change with the language. The Fixed table is the one that the window calls Adjusted.
    data.AddDataSet(dm.mtTBStart, Tr("Initial"), "Initial");
    data.AddDataSet(dm.mtTBFixed, Tr("Fixed"), "Fixed");
    data.AddDataSet(dm.mtTBControl, Tr("Control"), "Control");
    data.AddDataSet(dm.mtTBFinal, Tr("Final"), "Final");
    data.AddDataSet(dm.mtTBPrevious, Tr("Previous"), "Previous");
    data.AddDataSet(dm.mtTBCheckPY, Tr("Check previous"), "CheckPrevious");
    data.AddDataSet(dm.mtTBCheckFinal, Tr("Check adjusted"), "CheckAdjusted");
    return report;
}

std::unique_ptr<TReportTemplate> TrialBalanceReport(IAuditDataMethod& engagement, TTrialBalanceOneColDM& dm)
{
    if (!dm.mtTB.isOpen())
        dm.Refresh();
    // The window's list of entries follows the account in focus; a printout lists those of every account.
    dm.OpenReportEntries();
    std::unique_ptr<TReportTemplate> report = WithCommonData(engagement, "TrialBalance_1C");
    report->DatasetList.AddDataSet(dm.mtTB, Tr("Trial balance"), "mtTB");
    // The entries go in under the name mtAdjErrors, the same as in the line reports, although the
    // table here is mtReportEntries.
    report->DatasetList.AddDataSet(dm.mtReportEntries, Tr("Adjustments"), "mtAdjErrors");
    return report;
}

std::unique_ptr<TReportTemplate> TrialBalanceReport(IAuditDataMethod& engagement, TTrialBalanceLinesDM& dm)
{
    dm.CheckOpen();
    // Entries that are already open are used as they are.
    if (!dm.mtAdjErrors.isOpen())
        dm.OpenEntries();
    const bool noteLines = dm.Kind() == TTrialBalanceLinesDM::NoteLines;
    // The type is put together from the kind and the accounting form: note lines in one column
    // give "NoteLines", FS lines in six columns give "FSLines_6C".
    std::unique_ptr<TReportTemplate> report = WithCommonData(engagement, QString(noteLines ? "NoteLines" : "FSLines") +
                                                                             (dm.Settings().OneColumn ? "" : "_6C"));
    report->DatasetList.AddDataSet(dm.mtLines, noteLines ? Tr("Mapped trial balance") : Tr("FS Lines"), "mtLines");
    report->DatasetList.AddDataSet(dm.mtAdjErrors, Tr("Adjustments"), "mtAdjErrors");
    return report;
}

// Writes the data as HTML or XML, and a PDF of the default report beside it, then lists each
// written file in the archive.
void SaveTrialBalanceToAuditArchive(IAuditDataMethod& engagement, IAuditDataArchiveSettings& settings)
{
    const TTrialBalanceSettings tb = ReadTrialBalanceSettings(engagement);
    TTrialBalanceXML data(engagement, tb, TTrialBalanceXML::AllKinds);
    // The name is appended without a separator, so DestFolder has to end with one.
    const QString folder = makeFolder(settings.DestFolder() + "items");
    const QString base = folder + "/RD_TrialBalance";
    // File names are given relative to the items folder, not as full paths.
    const auto add = [&](const QString& file, const QString& kind) {
        settings.AddFile("RD-TB", "RD/TB", Tr("Trial balance"), Tr("Report data"), file, kind, {});
    };
    const xml::Document document = data.BuildDocument(true);
    document.save(base + ".xml");
    if (settings.CreateHTMLFiles()) {
        const xml::Document stylesheet = xml::Document::fromFile(folder + '/' + data.StyleSheet());
        // The transformation reads the XML back from disk, so the document must be saved before
        // this step and removed only after it.
        WriteUtf8WithBom(base + ".html", xml::Document::fromFile(base + ".xml").transformToText(stylesheet));
        QFile::remove(base + ".xml");
        add("RD_TrialBalance.html", "html");
    } else {
        add("RD_TrialBalance.xml", "xml");
    }
    makeFolder(folder + "/statements");
    // The PDF is listed only if it was really written; a failure leaves the archive with the data
    // file alone.
    if (data.GetReportTemplate()->SaveDefaultReport(folder + "/statements/RD_TrialBalance.pdf"))
        add("statements/RD_TrialBalance.pdf", "pdf");
}

void RegisterTrialBalanceLinesScriptObjects()
{
    // The macro only marks the caption for translation; RegisterLines does the lookup.
    RegisterLines("Audit.Statements.TrialBalance.Notelines", "ReportData.NoteLines",
                  QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Mapped trial balance"),
                  TTrialBalanceLinesDM::NoteLines);
    RegisterLines("Audit.Statements.TrialBalance.FSLines", "ReportData.FSLines",
                  QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "FS Lines"), TTrialBalanceLinesDM::FSLines);
}

} // namespace quenley
