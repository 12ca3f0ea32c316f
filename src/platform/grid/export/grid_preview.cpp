/*
 * Shows a grid's table in a modal print preview whose tool bar prints, sets up the page, zooms and
 * turns pages. The dialog chooses the orientation from the table's width, then its page widget
 * asks for the pages through paintRequested, which printGrid answers. Preview, page setup and
 * printing share one printer, so a change of the page reaches all of them. Table and texts are
 * held by reference and must live until the dialog closes.
 */
#include "platform/grid/data_grid.h"
#include "platform/grid/export/grid_printer.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"

#include <QDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace quenley {
namespace {

/// The widest table, in pixels, that is still legible on an upright page.
constexpr int kWidestPortrait = 950;

class PreviewDialog : public QDialog
{
    // Gives tr() this class as its context without Q_OBJECT; the class declares no signals or
    // slots of its own.
    Q_DECLARE_TR_FUNCTIONS(PreviewDialog)

public:
    PreviewDialog(const GridTable& table, const PrintTexts& texts) : QDialog(dialogParent())
    {
        setWindowTitle(tr("Print preview"));
        // F1 tells of the list being printed.
        setHelpContext(*this, helpContext(&table.grid()));
        resize(1000, 660);
        setUpPage(table, texts.landscape);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins({});
        column->setSpacing(0);
        column->addWidget(makeToolBar(this, commands()));
        // The layout makes the dialog the parent of this member, yet nothing is deleted twice:
        // members are destroyed before QDialog deletes its remaining children.
        column->addWidget(&m_pages, 1);
        m_pages.setProperty(kPaperProperty, true);

        m_pages.fitToWidth();
        connect(&m_pages, &QPrintPreviewWidget::paintRequested, this, guarded([&](QPrinter* target) {
            const WaitCursor busy;
            printGrid(table, *target, texts);
        }));
        // The widget tells of a page reached by scrolling, but not of one it was told to show: turn() says that.
        connect(&m_pages, &QPrintPreviewWidget::previewChanged, m_position, [this] { showPosition(); });
    }

private:
    void setUpPage(const GridTable& table, bool landscape)
    {
        int width = 0;
        for (int column = 0; column < table.columnCount(); ++column)
            width += table.width(column);
        m_printer.setDocName(table.grid().window()->windowTitle());
        // Columns of 300, 400 and 300 pixels add up to 1000 and turn the page to landscape;
        // exactly 950 stays upright. The landscape argument can force landscape, but not portrait.
        m_printer.setPageOrientation(landscape || width > kWidestPortrait ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
        m_printer.setPageMargins({15, 15, 15, 12}, QPageLayout::Millimeter);
    }

    MenuItems commands()
    {
        const auto turn = [this](int pages) {
            // Holds pages by value, since turn() has long returned when the action runs. The
            // enabled conditions below keep the target between the first and the last page.
            return [this, pages] {
                m_pages.setCurrentPage(m_pages.currentPage() + pages);
                showPosition();
            };
        };
        return {
            new Action(this, "acPrint", tr("Print..."), "print", {.shortcut = "Ctrl+P", .run = [this] { print(); }}),
            new Action(this, "acPageSetup", tr("Page setup..."), "page-setup", [this] { editPage(); }),
            Separator{},
            new Action(this, "acZoomIn", tr("Zoom in"), "zoom-in", [this] { m_pages.zoomIn(1.2); }),
            new Action(this, "acZoomOut", tr("Zoom out"), "zoom-out", [this] { m_pages.zoomOut(1.2); }),
            new Action(this, "acWholePage", tr("Whole page"), "zoom-fit", [this] { m_pages.fitInView(); }),
            Separator{},
            new Action(this, "acPrevious", tr("Previous"), "previous",
                       {.run = turn(-1), .enabled = [this] { return m_pages.currentPage() > 1; }}),
            m_position,
            new Action(this, "acNext", tr("Next"), "next",
                       {.run = turn(1), .enabled = [this] { return m_pages.currentPage() < m_pages.pageCount(); }}),
            Separator{},
            new Action(this, "acClose", tr("Close"), "close", [this] { reject(); })};
    }

    void showPosition()
    {
        m_position->setText(tr("Page %1 of %2").arg(m_pages.currentPage()).arg(m_pages.pageCount()));
    }

    void print()
    {
        QPrintDialog dialog(&m_printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() == Accepted) {
            // Paints the pages once more through paintRequested, now for the printer as set in the
            // dialog. If the user cancels that dialog, the preview stays open.
            m_pages.print();
            accept();
        }
    }

    void editPage()
    {
        // The preview does not notice a changed printer by itself, so the pages are asked for
        // again.
        if (QPageSetupDialog(&m_printer, this).exec() == Accepted)
            m_pages.updatePreview();
    }

    // Declared before m_pages, which is built with its address and must be destroyed first.
    QPrinter m_printer{QPrinter::HighResolution};
    QPrintPreviewWidget m_pages{&m_printer};
    // Made before the constructor's body runs, so that commands() can place it between the two
    // page buttons.
    QLabel* m_position = new QLabel(this);
};

} // namespace

void previewGrid(const GridTable& table, const PrintTexts& texts)
{
    PreviewDialog(table, texts).exec();
}

} // namespace quenley
