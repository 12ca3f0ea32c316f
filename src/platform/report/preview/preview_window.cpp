/*
 * Builds the preview dialog from a page view and tool bars, and keeps them in step. Commands
 * change the view, the view answers with its changed signal, and showState copies page and zoom
 * back into the bar. The view is created before the bar items, which ask it for the page count.
 * The document is held by reference, by the window and the view alike, and must outlive both.
 */
#include "platform/report/preview/preview_window.h"

#include "platform/report/exports/printing.h"
#include "platform/report/preview/page_view.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/framed_place.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quenley::report {
namespace {

constexpr int previewHelp = 201;
// Zooming in multiplies by this and zooming out divides, so one step each way returns to the same
// zoom unless the view's limits cut in.
constexpr double zoomStep = 1.25;

} // namespace

PreviewWindow::PreviewWindow(const Document& document, const MenuItems& moreExports)
    : QDialog(dialogParent(), Qt::Window),
      m_document(document),
      m_view(new PageView(document, this)),
      m_page(new QSpinBox(this)),
      m_zoom(new QLabel(this)),
      m_search(new QLineEdit(this))
{
    setWindowTitle(document.title.isEmpty() ? tr("Preview") : tr("%1 - Preview").arg(document.title));
    setWindowIcon(icon("print-preview"));
    setHelpContext(*this, previewHelp);

    Action* close = command("acClose", tr("Close"), "close", {.run = [this] { accept(); }});
    const Across bars{ToolBar(exportItems(moreExports)),
                      ToolBar(joinGroups({pagingItems(), zoomItems(), searchItems()})).iconsOnly().stretch(1),
                      ToolBar{close}};
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(new LayoutView(Column{bars, quenley::Item{m_view}.stretch(1)}.flush()));

    connect(m_view, &PageView::changed, this, &PreviewWindow::showState);
    // Fills the page box and zoom label for the first time, as no signal has arrived yet.
    showState();
    m_view->setFocus();
    // A screen of 1366 × 768 holds it with its frame.
    resize(QSize(1180, 700).boundedTo(screen()->availableSize() * 0.92));
    keepFrameOnScreen(*this);
}

// The window is passed as the action's first argument, so a command can be created here without
// being placed in a bar, as acFind is.
Action* PreviewWindow::command(const QString& name, const QString& caption, const QString& icon, ActionOptions options)
{
    return new Action(this, name, caption, icon, std::move(options));
}

MenuItems PreviewWindow::exportItems(const MenuItems& more)
{
    MenuItems formats;
    for (const ExportFormat& format : exportFormats()) {
        // The action keeps a reference to the format, so the entries that exportFormats hands out
        // must live as long as the window.
        Action* action = command("acExport:" + format.key, format.caption + "...", {},
                                 {.run = [this, &format] { exportAs(format); }});
        action->setIcon(fileIcon("report." + format.extension));
        formats.emplace_back(action);
    }
    // Saving as PDF is a shortcut to exportAs and relies on a format being found under "pdf". The
    // caller's own entries follow the formats as a separate group, and without them no group is
    // joined on.
    return {command("acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { print(m_document); }}),
            command("acSavePdf", tr("Save as PDF"), "file-pdf",
                    {.shortcut = "Ctrl+S", .run = [this] { exportAs(*findExportFormat("pdf")); }}),
            SubMenu{tr("Export"), "export", more.empty() ? formats : joinGroups({formats, more})}};
}

MenuItems PreviewWindow::pagingItems()
{
    m_page->setObjectName("Page");
    m_page->setToolTip(tr("Page"));
    m_page->setRange(1, m_view->pageCount());
    m_page->setSuffix(tr(" of %1").arg(m_view->pageCount()));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setButtonSymbols(QSpinBox::NoButtons);
    // Reports a typed number when it is complete. Otherwise typing 12 would jump to page 1 on the
    // way.
    m_page->setKeyboardTracking(false);
    connect(m_page, &QSpinBox::valueChanged, m_view, &PageView::goToPage);

    // Makes a command that moves by a number of pages, held within the document. A move by the
    // whole page count therefore reaches the first or last page: from page 3 of 10, -10 gives -7
    // and becomes 1, while 10 gives 13 and becomes 10.
    const auto leaf = [this](const QString& name, const QString& caption, const QString& icon, const QString& keys,
                             int pages) {
        const auto target = [this, pages] { return std::clamp(m_view->currentPage() + pages, 1, m_view->pageCount()); };
        return command(name, caption, icon,
                       {.shortcut = keys,
                        .run = [this, target] { m_view->goToPage(target()); },
                        .enabled = [this, target] { return target() != m_view->currentPage(); }});
    };
    return {leaf("acFirstPage", tr("First page"), "first", "Ctrl+Home", -m_view->pageCount()),
            leaf("acPreviousPage", tr("Previous page"), "previous", "Ctrl+PgUp", -1), m_page,
            leaf("acNextPage", tr("Next page"), "next", "Ctrl+PgDown", 1),
            leaf("acLastPage", tr("Last page"), "last", "Ctrl+End", m_view->pageCount())};
}

MenuItems PreviewWindow::zoomItems()
{
    m_zoom->setObjectName("Zoom");
    m_zoom->setAlignment(Qt::AlignCenter);
    // Room for the widest text, so that the buttons beside it do not shift as the number of digits
    // changes.
    m_zoom->setMinimumWidth(fontMetrics().horizontalAdvance("0000 %"));
    return {
        command("acZoomOut", tr("Zoom out"), "zoom-out",
                {.shortcut = "Ctrl+-", .run = [this] { m_view->setZoom(m_view->zoom() / zoomStep); }}),
        m_zoom,
        command("acZoomIn", tr("Zoom in"), "zoom-in",
                {.shortcut = "Ctrl++; Ctrl+=", .run = [this] { m_view->setZoom(m_view->zoom() * zoomStep); }}),
        command("acActualSize", tr("Actual size"), "zoom-original",
                {.shortcut = "Ctrl+0", .run = [this] { m_view->setZoom(1); }}),
        command("acPageWidth", tr("Page width"), "zoom-width",
                {.run = [this] { m_view->setFit(PageView::Fit::Width); }}),
        command("acWholePage", tr("Whole page"), "zoom-fit", {.run = [this] { m_view->setFit(PageView::Fit::Page); }})};
}

MenuItems PreviewWindow::searchItems()
{
    m_search->setObjectName("Search");
    m_search->setPlaceholderText(tr("Find (Ctrl+F)"));
    m_search->setFixedWidth(fontMetrics().averageCharWidth() * 24);
    connect(m_search, &QLineEdit::returnPressed, this, guarded([this] { find(false); }));
    // Not placed in the bar, where the search field already stands. The action is there for its
    // shortcut, which moves the focus to that field.
    command("acFind", tr("Find"), "find",
            {.shortcut = "Ctrl+F", .run = [this] { m_search->setFocus(Qt::ShortcutFocusReason); }});
    // Asked again whenever the state of the commands is determined, so it sees the text as it is
    // then.
    const Rule hasText = [this] { return !m_search->text().isEmpty(); };
    return {m_search,
            command("acFindNext", tr("Find next"), "down",
                    {.shortcut = "F3", .run = [this] { find(false); }, .enabled = hasText}),
            command("acFindPrevious", tr("Find previous"), "up",
                    {.shortcut = "Shift+F3", .run = [this] { find(true); }, .enabled = hasText})};
}

void PreviewWindow::exportAs(const ExportFormat& format)
{
    // The title becomes the suggested file name once safeFileName has adapted it, and a document
    // without one is called "report". With the title "Sales" and the extension "pdf", the
    // suggestion is "Sales.pdf" as long as the name needs no change.
    const QString name = m_document.title.isEmpty() ? "report" : safeFileName(m_document.title);
    const QString path = askSaveFile({.title = tr("Export"),
                                      .filter = QString("%1 (*.%2)|*.%2").arg(format.caption, format.extension),
                                      .fileName = name + '.' + format.extension,
                                      .extension = format.extension});
    // An empty path means that no file was chosen, so nothing is written.
    if (path.isEmpty())
        return;
    // Declared after the dialog, so it covers the export alone. It lasts until the method ends,
    // also when the export throws.
    const WaitCursor wait;
    exportToFile(m_document, format, path);
}

void PreviewWindow::find(bool backwards)
{
    // The view returns false for an empty text too. Pressing Enter in an empty field should stay
    // silent, hence the second condition.
    if (!m_view->find(m_search->text(), backwards) && !m_search->text().isEmpty())
        showInformation(tr("\"%1\" was not found.").arg(m_search->text()));
}

void PreviewWindow::showState()
{
    // Setting the value would otherwise call goToPage, and each scroll movement that reaches
    // another page would snap to the top of that page.
    const QSignalBlocker quiet(m_page);
    m_page->setValue(m_view->currentPage());
    // Whole percent for display only: a zoom of 1.5625 reads "156 %", while the view keeps the
    // exact value.
    m_zoom->setText(QString("%1 %").arg(qRound(m_view->zoom() * 100)));
}

void showProblems(const QStringList& problems)
{
    // A badly broken template can yield a long list. The first 12 problems keep the message box at
    // a readable height.
    constexpr int mostShown = 12;
    if (!problems.isEmpty())
        showWarning(PreviewWindow::tr("The report template has errors:") + "\n\n" +
                    problems.mid(0, mostShown).join('\n'));
}

} // namespace quenley::report
