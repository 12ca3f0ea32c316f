/*
 * Shows a PDF document with a status line and a ribbon for moving, zooming, choosing a tool,
 * copying and printing. The ribbon's commands act directly on the one viewer, and their rules ask
 * it for its current page, history and tool, so the window keeps no copy of that state. In the
 * other direction, the viewer's moved signal refreshes the status text. Most commands are created
 * while the ribbon is built; the few that are members also serve the context menu or carry
 * shortcuts.
 */
#include "ui/viewers/pdf_form.h"

#include "platform/widgets/ribbon/ribbon.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quenley {

using ribbon::large;

namespace {

// In percentage points, the unit of setZoom: from 100, one step in gives 125 and one step out
// gives 75.
constexpr int kZoomStep = 25;

} // namespace

TVelViewerPDFForm::TVelViewerPDFForm(const TEditorDocument& document)
    : TVelTemplateRibbonForm({document.CaptionOr(tr("Preview")), "file-pdf", kHelpFilePreview, {140, 40}}),
      pdfViewer(document.Content)
{
    pdfViewer.setObjectName("pdfViewer");
    FStatus.setObjectName("Status");
    FStatus.setMargin(4);
    acCopy.onRun([this] { QGuiApplication::clipboard()->setText(pdfViewer.selectedText()); });
    setContextMenu(pdfViewer, {acCopy, acSelectAll});
    // The viewer counts pages from zero, hence the 1 added: page 0 of 3 at zoom 100 reads "Page 1
    // of 3, 100%". With the label as context, the connection ends when the label is destroyed,
    // which happens before the viewer goes.
    connect(&pdfViewer, &PdfView::moved, &FStatus, [this] {
        FStatus.setText(
            tr("Page %1 of %2, %3%").arg(pdfViewer.currentPage() + 1).arg(pdfViewer.pageCount()).arg(pdfViewer.zoom()));
    });
    pdfViewer.setFocus();
}

void TVelViewerPDFForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addTab(
        {"rtHome",
         tr("Home"),
         {{"brFile", tr("File"), {large(acClose), large(acPrint)}}, NavigationGroup(), ZoomGroup(), ToolsGroup()}});
}

RibbonGroup TVelViewerPDFForm::NavigationGroup()
{
    PdfView* view = &pdfViewer;
    // These two rules keep the page moves within the document: with 5 pages the last index is 4,
    // where Next and Last are disabled, as Previous and First are at 0.
    const Rule notFirst = [view] { return view->currentPage() > 0; };
    const Rule notLast = [view] { return view->currentPage() < view->pageCount() - 1; };
    // One step back is -1 and one forward is 1; the same number serves the move and the question
    // whether it is possible.
    const auto history = [this, view](const QString& name, const QString& caption, const QString& icon, int step) {
        return Command(
            name, caption, icon, [view, step] { view->stepHistory(step); },
            [view, step] { return view->canStepHistory(step); });
    };
    // The null entry separates moves between pages from moves through the history of views.
    const QList<QAction*> moves{
        Command(
            "acPreviousPage", tr("Previous page"), "previous", [view] { view->goToPage(view->currentPage() - 1); },
            notFirst),
        Command(
            "acNextPage", tr("Next page"), "next", [view] { view->goToPage(view->currentPage() + 1); }, notLast),
        Command(
            "acFirstPage", tr("First page"), "first", [view] { view->goToPage(0); }, notFirst),
        Command(
            "acLastPage", tr("Last page"), "last", [view] { view->goToPage(view->pageCount() - 1); }, notLast),
        nullptr,
        history("acPreviousView", tr("Previous view"), "back", -1),
        history("acNextView", tr("Next view"), "forward", 1)};
    const QList<QAction*> turns{
        Command("acRotateClockwise", tr("Clockwise"), "rotate-right", [view] { view->rotate(1); }),
        Command("acRotateCounterclockwise", tr("Counter-clockwise"), "rotate-left", [view] { view->rotate(-1); })};
    return {"brNavigation",
            tr("Navigation"),
            {Menu("acNavigation", tr("Navigation"), "documents", moves),
             Menu("acRotate", tr("Rotate View"), "rotate-right", turns)}};
}

RibbonGroup TVelViewerPDFForm::ZoomGroup()
{
    PdfView* view = &pdfViewer;
    QList<QAction*> levels;
    // The percentage is captured by value, so each command keeps its own level: 125 gives
    // "acZoom125" with the caption "125%".
    for (const int percent : {100, 125, 150, 200, 400, 500})
        levels << Command(QString("acZoom%1").arg(percent), QString("%1%").arg(percent), {},
                          [view, percent] { view->setZoom(percent); });
    levels << nullptr << Command("acActualSize", tr("Actual size"), "zoom-original", [view] { view->setZoom(100); })
           << Command("acWholePage", tr("Whole page"), "zoom-fit", [view] { view->setFit(PdfView::Fit::Page); })
           << Command("acPageWidth", tr("Page width"), "zoom-width", [view] { view->setFit(PdfView::Fit::Width); });
    // Both step commands read the zoom when they run, so they continue from whatever level was set
    // last, from the menu or otherwise.
    return {
        "brZoom",
        tr("Zoom"),
        {large(Command("acZoomOut", tr("Zoom out"), "zoom-out", [view] { view->setZoom(view->zoom() - kZoomStep); })),
         large(Command("acZoomIn", tr("Zoom in"), "zoom-in", [view] { view->setZoom(view->zoom() + kZoomStep); })),
         Menu("acZoom", tr("Zoom"), "zoom-fit", levels)}};
}

RibbonGroup TVelViewerPDFForm::ToolsGroup()
{
    // The checked state is read back from the viewer instead of being stored, so choosing one tool
    // releases the button of the other.
    const auto tool = [this](const QString& name, const QString& caption, const QString& icon, PdfView::Tool chosen) {
        return large(Command(name, caption, icon, [this, chosen] {
                         pdfViewer.setTool(chosen);
                     })->checkedWhen([this, chosen] { return pdfViewer.tool() == chosen; }));
    };
    return {"brTools",
            tr("Tools"),
            {tool("acSelectTool", tr("Select tool"), "select-text", PdfView::Tool::Select),
             tool("acHandTool", tr("Hand tool"), "hand", PdfView::Tool::Hand), large(acSelectAll), large(acCopy)}};
}

Action* TVelViewerPDFForm::Command(const QString& name, const QString& caption, const QString& icon, Handler run,
                                   Rule enabled)
{
    // The window is passed as parent and so owns the action; callers keep no pointer to delete.
    // Without a rule the action gets an empty one.
    return new Action(this, name, caption, icon, {.run = std::move(run), .enabled = std::move(enabled)});
}

RibbonItem TVelViewerPDFForm::Menu(const QString& name, const QString& caption, const QString& icon,
                                   const QList<QAction*>& entries)
{
    // The command has an empty handler because it serves only to carry the submenu.
    return large(RibbonItem(Command(name, caption, icon, {})).withSubMenu(entries));
}

void TVelViewerPDFForm::Print()
{
    // The bytes are taken once, so setup and printing work on the same content. When setUp returns
    // false, nothing is printed.
    const QByteArray pdf = pdfViewer.content();
    if (FPrinter.setUp(pdf))
        FPrinter.print(pdf);
}

} // namespace quenley
