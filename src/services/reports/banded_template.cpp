/*
 * Runs a banded template over the item's data sources and sends the resulting document to the
 * preview, the printer or a file. All three outputs go through Prepare, which loads and compiles
 * the template on the first call and only runs it again on later ones. Checking and editing a
 * template use the same sources and environment but prepare no document. The loaded template and
 * the compiled report are kept in mutable members, so the const methods here do change state.
 */
#include "services/reports/banded_template.h"

#include "platform/report/designer/designer_window.h"
#include "platform/report/exports/printing.h"
#include "platform/report/model/template_xml.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report_error.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_environment.h"
#include "services/reports/report_template.h"
#include "util/progress/progress_dialog.h"

#include <QDeadlineTimer>
#include <QScopeGuard>

namespace quenley {
namespace {

/// The template with every page on that paper, in that orientation and with those margins.
report::Node OnPaper(report::Node Template, const QPageLayout& Layout)
{
    // QPageSize describes the sheet upright, whatever the orientation: A4 landscape gives 210 by
    // 297 here, and the turn is passed on by the landscape attribute alone.
    const QSizeF Paper = Layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF Margins = Layout.margins(QPageLayout::Millimeter);
    Template.forEach([&](report::Node& Node) {
        if (Node.kind != "page")
            return;
        Node.set("width", Paper.width()).set("height", Paper.height());
        // Written for portrait too, as an empty value, so that a page whose template says
        // landscape does not stay so.
        Node.set("landscape", Layout.orientation() == QPageLayout::Landscape ? "true" : "");
        Node.set("left", Margins.left()).set("top", Margins.top());
        Node.set("right", Margins.right()).set("bottom", Margins.bottom());
    });
    return Template;
}

} // namespace
namespace {

using namespace std::chrono_literals;

/// Appears only when the work takes a while. Cancel ends the work with Abort.
class TPageProgress
{
public:
    void Report(const QString& Text)
    {
        // Nothing happens in the first 600 ms, and afterwards at most one update per 100 ms.
        // Cancel is noticed at the first page reported after such a pause.
        if (!FNextUpdate.hasExpired())
            return;
        if (!FDialog.Form() && !FDialog.Cancelled()) {
            FDialog.InitValues(0, 0, 0, 0, TBaseFrReportTemplate::tr("Report"), Text);
            FDialog.Show();
        }
        FDialog.SetText(Text);
        // Leaves through the engine's page callback and so ends the run in Prepare, whose guard
        // then clears FPageShown.
        if (FDialog.Cancelled())
            throw Abort();
        FNextUpdate.setRemainingTime(100ms);
    }

private:
    TryProgressDialog FDialog;
    QDeadlineTimer FNextUpdate{600ms};
};

// "XLSX" gives xlsx; a type that is not in the list, such as "doc" or an empty one, gives PDF. The
// result is dereferenced untested, so a name added to the list must be one that findExportFormat
// knows.
const report::ExportFormat& FormatFor(const QString& AType)
{
    static const QStringList Known{"rtf", "rtfbr", "xls", "docx", "xlsx", "png", "odt", "ods", "html", "pptx", "html5"};
    return *report::findExportFormat(Known.contains(AType.toLower()) ? AType.toLower() : "pdf");
}

} // namespace

TBaseFrReportTemplate::TBaseFrReportTemplate(TReportTemplateItem& AItem, TFrReportDBDataset::TNaming Naming)
    : TBaseReportTemplateItem(AItem), FSources(AItem.Owner().DatasetList, Naming), FNaming(Naming)
{
}

report::Environment TBaseFrReportTemplate::Environment() const
{
    return {FSources.All(), ReportVariables(FItem.Owner().Params), AddReportFunctions};
}

report::Node TBaseFrReportTemplate::LoadTemplate() const
{
    if (FTemplate)
        return *FTemplate;
    // A run that prints the same template again and again, over data of the same form, reads it once.
    TReportTemplateRun* Run = FItem.Changed() ? nullptr : TReportTemplateRun::Current();
    QString Key;
    if (Run) {
        // The key covers what reading depends on: type, item, and the name and fields of each
        // source. A source Orders with a numeric field No, captioned Number and 10 wide, adds a
        // line "Orders:No,Number,10n;". A different caption or width therefore reads the template
        // anew.
        Key = FItem.Owner().TemplateType() + '\n' + FItem.Key();
        for (report::Source* Source : FSources.All()) {
            Key += '\n' + Source->name() + ':';
            for (const report::FieldSummary& Field : Source->summary())
                Key += Field.name + ',' + Field.caption + ',' + QString::number(Field.width) +
                       (Field.isNumber ? "n;" : ";");
        }
        if (const report::Node* Known = Run->Template(Key))
            return *(FTemplate = *Known);
    }
    const report::SourceUse Use(FSources.All());
    // A built-in template names the data sets by their identifiers: where these sources do too, what completing it
    // opens stays open for the run.
    const QByteArray Data =
        FNaming == TFrReportDBDataset::nmIdentifiers ? FItem.TemplateDataFrom(FSources.All()) : FItem.TemplateData();
    FTemplate = report::readTemplate(Data, report::catalogOf(FSources.All()));
    if (Run)
        Run->SetTemplate(Key, *FTemplate);
    return *FTemplate;
}

report::Document TBaseFrReportTemplate::Prepare() const
{
    report::Document Document = [this] {
        std::optional<WaitCursor> Wait; // Not before the first page, since the template may ask questions.
        std::optional<TPageProgress> Progress;
        // Set anew on each call, because it refers to this call's cursor and progress. The
        // compiled report outlives the call, so its own callback goes through the member and tests
        // it first.
        FPageShown = [&](int Page) {
            if (!Wait)
                Wait.emplace();
            if (FItem.Owner().ShowProgress)
                (Progress ? *Progress : Progress.emplace()).Report(tr("Preparing page %1...").arg(Page));
        };
        // Declared after Wait and Progress and so destroyed before them: the member never refers
        // to locals that are gone.
        const auto Done = qScopeGuard([this] { FPageShown = nullptr; });
        // The data sets that reading the template opens stay open for the run, which would otherwise open a closed
        // query a second time.
        const report::SourceUse Use(FSources.All());
        // The owner's page layout is applied here and nowhere else; once the report is compiled, a
        // change of PageLayout has no effect on this object.
        if (!FPrepared)
            FPrepared = std::make_unique<report::PreparedReport>(
                FItem.Owner().PageLayout ? OnPaper(LoadTemplate(), *FItem.Owner().PageLayout) : LoadTemplate(),
                Environment(), [this](int Page) {
                    if (FPageShown)
                        FPageShown(Page);
                });
        return FPrepared->run();
    }();
    Document.title = FItem.Name();
    Document.author = ReportCreator();
    // The lambda above has ended, so the wait cursor and the progress window are gone before
    // problems are shown.
    report::showProblems(Document.problems);
    return Document;
}

void TBaseFrReportTemplate::ShowReport()
{
    const report::Document Document = Prepare();
    Action acMailer(nullptr, "acMailer", tr("Mailer"), "mail",
                    [this] { FItem.Owner().SendEmail(FItem.TemplateType(), &FItem); });
    // The document and the mail action live in this function, which exec holds until the window
    // closes. The action is offered only where the messaging module is present.
    report::PreviewWindow(Document, HasModule<IVelMessaging>() ? MenuItems{acMailer} : MenuItems()).exec();
}

void TBaseFrReportTemplate::PrintReport()
{
    report::print(Prepare());
}

void TBaseFrReportTemplate::SaveReport(QIODevice& AStream, const QString& AType)
{
    const report::Document Document = Prepare();
    // The cursor from Prepare is gone by now, and writing the export can take time of its own.
    const WaitCursor Wait;
    writeAll(AStream, FormatFor(AType).write(Document));
}

void TBaseFrReportTemplate::CheckTemplate(const QByteArray& AData) const
{
    if (AData.trimmed().isEmpty())
        throw report::ReportError(tr("The file is empty."));
    // Reads the given data directly and leaves FTemplate alone, so checking a file does not
    // replace the template in use.
    const report::SourceUse Use(FSources.All());
    report::checkTemplate(report::readTemplate(AData, report::catalogOf(FSources.All())), Environment());
}

std::optional<QByteArray> TBaseFrReportTemplate::EditReport()
{
    // Taken without the owner's page layout, so paper chosen for one run does not end up in the
    // saved template.
    const report::Node Original = FItem.HasTemplate() ? LoadTemplate() : TBuiltInTemplates({}).Blank(FItem.Name());
    report::DesignerWindow Designer(Original, Environment(), FItem.Name());
    Designer.exec();
    // Asked whenever the designer closes, changed or not; no gives nullopt.
    return confirm(tr("Save changes?")) ? std::optional(report::writeTemplate(Designer.report())) : std::nullopt;
}

} // namespace quenley
