/*
 * Shows the pages of a printout on a white sheet inside a scroll area, one page at a time. The
 * actions end in GoTo, which picks the page, or in SetScale, which resizes the sheet; the sheet
 * itself has no class of its own, so the form watches its events and paints it from eventFilter.
 * Resizing the view runs SetScale again, which keeps a fitted page fitted. Hints of the actions
 * arrive as status tip events and are written in the bottom line.
 */
#include "ui/editors/tovo/tovo_preview.h"

#include "platform/widgets/theme/theme.h"
#include "ui/editors/help_contexts.h"

#include <QMouseEvent>
#include <QPainter>

namespace quenley {

namespace {

constexpr int kLeastScale = 25;
constexpr int kMostScale = 400;
constexpr int kBorder = 16;

/// The hint is a short text, a bar and a long text.
void SetHint(QAction& action, const QString& hint)
{
    action.setToolTip(hint.section('|', 0, 0));
    // Takes everything after the first bar, so "First|Go to first page" gives the tool tip "First"
    // and the status tip "Go to first page".
    action.setStatusTip(hint.section('|', 1));
}

} // namespace

TVelEditorsTovoPreview::TVelEditorsTovoPreview(const TTextPrintout& printout)
    : TTemplateSDIForm({tr("Preview"), "print-preview", kHelpTextPrinting, {120, 38}}), FPrintout(printout)
{
    SetHint(acFirst, tr("First|Go to first page"));
    SetHint(acPrevious, tr("Previous|Go to previous page"));
    SetHint(acNext, tr("Next|Go to next page"));
    SetHint(acLast, tr("Last|Go to last page"));
    SetHint(acZoom, tr("Zoom|Zoom In/Out"));
    SetHint(acClose, tr("Close|Close Print Preview"));
    const QString printer = printout.PrinterName();
    SetHint(acPrint,
            printer.isEmpty() ? tr("Print|Print the document") : tr("Print (%1)|Printing document on %1").arg(printer));

    FSheet.setObjectName("Sheet");
    FPageNumber.setObjectName("PageNumber");
    FView.setWidget(&FSheet);
    FView.setProperty(kPaperProperty, true);
    FView.setAlignment(Qt::AlignCenter);
    FView.setBackgroundRole(QPalette::Mid);
    FSheet.installEventFilter(this);
    FView.installEventFilter(this);
    // This sets the page and its label but no size: the sheet gets its size when the view receives
    // a resize event.
    GoTo(1);
}

Layout TVelEditorsTovoPreview::BuildLayout()
{
    MenuItems scales{acWholePage, acPageWidth, Separator{}};
    for (const int percent : {kLeastScale, 50, 100, 200, kMostScale}) {
        // The percentage is captured by value, because the loop variable is gone by the time the
        // action runs.
        scales.emplace_back(new Action(this, QString("acScale%1").arg(percent), QString("%1%").arg(percent), {},
                                       [this, percent] { SetScale(smPercent, percent); }));
    }
    return Column{ToolBar{acFirst, acPrevious, acNext, acLast, Separator{}, acZoom,
                          SubMenu{tr("Scale"), "zoom-in", scales}, Separator{}, acPrint, acClose},
                  FView, Across{Item{FHint}.stretch(1), Item{FPageNumber}.stretch(0)}};
}

int TVelEditorsTovoPreview::Scale() const
{
    if (FMode == smPercent)
        return FPercent;
    // The maximum viewport size leaves scroll bars out of account. With the current viewport, a
    // bar that comes or goes would change the scale, which could in turn bring the bar back.
    const QSizeF room = FView.maximumViewportSize() - QSize(2 * kBorder, 2 * kBorder);
    const double byWidth = room.width() / PaperPixels().width();
    // Paper of 8 by 10 inches at 96 dpi is 768 by 960 pixels. A view of 800 by 600 leaves room for
    // 768 by 568, so page width gives 100 and whole page gives 59, cut down from 59.2 so that the
    // page still fits. The lower bound of 1 keeps the sheet from vanishing in a tiny window; the
    // limits of 25 and 400 do not apply to the fitted modes.
    return std::max(
        int(100 * (FMode == smPageWidth ? byWidth : std::min(byWidth, room.height() / PaperPixels().height()))), 1);
}

bool TVelEditorsTovoPreview::event(QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return TTemplateSDIForm::event(event);
    // Qt also sends an empty tip when the mouse leaves an action, which clears the line.
    FHint.setText("  " + static_cast<QStatusTipEvent*>(event)->tip());
    return true;
}

bool TVelEditorsTovoPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FView && event->type() == QEvent::Resize)
        SetScale(FMode, FPercent);
    else if (watched == &FSheet && event->type() == QEvent::Paint)
        PaintSheet();
    else if (watched == &FSheet && event->type() == QEvent::MouseButtonRelease)
        ZoomByClick(static_cast<QMouseEvent*>(event)->button());
    // The events are passed on after the work here, so the view still does its own layout on a
    // resize.
    return TTemplateSDIForm::eventFilter(watched, event);
}

void TVelEditorsTovoPreview::GoTo(int page)
{
    // Callers may pass a page outside the range: acPrevious on page 1 asks for 0 and stays on 1,
    // and acLast asks for INT_MAX. The clamp needs a printout of at least one page.
    FPage = std::clamp(page, 1, FPrintout.PageCount());
    FPageNumber.setText(tr(" Page: %1").arg(FPage));
    FSheet.update();
}

void TVelEditorsTovoPreview::SetScale(TScaleMode mode, int percent)
{
    // The mode and the percentage must be stored before the resize, since Scale() reads both.
    FMode = mode;
    FPercent = std::clamp(percent, kLeastScale, kMostScale);
    FSheet.resize((PaperPixels() * Scale() / 100).toSize());
}

void TVelEditorsTovoPreview::ZoomByClick(Qt::MouseButton button)
{
    // Buttons other than the left one halve the scale. The left one goes from whole page to 100,
    // and otherwise doubles. SetScale limits the result, so 200 becomes 400 and then stays there,
    // and 25 halves to 12 but is put back to 25.
    if (button != Qt::LeftButton)
        SetScale(smPercent, Scale() / 2);
    else
        SetScale(smPercent, FMode == smWholePage ? 100 : Scale() * 2);
}

QSizeF TVelEditorsTovoPreview::PaperPixels() const
{
    return FPrintout.PaperInches() * logicalDpiX();
}

void TVelEditorsTovoPreview::PaintSheet()
{
    QPainter painter(&FSheet);
    painter.fillRect(FSheet.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    FPrintout.Paint(painter, FSheet.rect(), FPage);
}

} // namespace quenley
