/*
 * Draws a 5 by 5 grid of likelihood times impact and lets the mouse hover and pick cells. A mouse
 * position goes through CellAt, which yields a QPoint with the impact in x and the likelihood in
 * y. The point lands in FHovered or FSelectedCell, and update() schedules the paint that reads
 * both back through CellColor and CellTextColor. Painting and hit testing share CellRect, so a
 * cell reacts exactly where it is drawn. The point (0, 0) stands for no cell throughout. The
 * levels are held by reference and must outlive the widget.
 */
#include "risk/register/score_matrix_frame.h"

#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/theme.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace quenley {
namespace {

bool Rated(int value)
{
    return value >= 1 && value <= 5;
}

} // namespace

TAuditRiskScoreMatrixFrame::TAuditRiskScoreMatrixFrame(const IAuditDataRiskScoreMatrix& levels, QWidget* parent)
    : QWidget(parent), FLevels(levels)
{
    setObjectName("frRiskScoreMatrix");
    // Without tracking, Qt sends move events only while a button is pressed, and the hover mark
    // would not follow the mouse.
    setMouseTracking(true);
    setMinimumSize(150, 140);
}

void TAuditRiskScoreMatrixFrame::SetSelectedCell(QPoint cell)
{
    // An unchanged cell costs no repaint. OnSelectCell is not called from here, so an owner may
    // move the mark from its own handler without a loop.
    if (cell == FSelectedCell)
        return;
    FSelectedCell = cell;
    update();
}

QRect TAuditRiskScoreMatrixFrame::MatrixRect() const
{
    // Six columns and rows of cells (the headers among them), with a line below for the axes' names.
    const int caption = fontMetrics().height() + 4;
    return rect().adjusted(1, 1, -1, -1 - caption);
}

QRect TAuditRiskScoreMatrixFrame::CellRect(int likelihood, int impact) const
{
    // With a font 16 pixels high, a widget of 180 by 170 leaves an area of 178 by 148 and steps of
    // 29 by 24. Likelihood 4 and impact 2 then start at x = 1 + 2 * 29 = 59 and y = 1 + 1 * 24 =
    // 25, and measure 28 by 23. The pixel taken off each side is the gap between cells; what the
    // division leaves over stays empty at the right and below.
    const QRect area = MatrixRect();
    const int width = area.width() / 6;
    const int height = area.height() / 6;
    // The header column stands left (impact 0), the header row below (likelihood 0).
    return {area.left() + impact * width, area.top() + (5 - likelihood) * height, width - 1, height - 1};
}

QColor TAuditRiskScoreMatrixFrame::CellColor(int likelihood, int impact) const
{
    // The order is impact, then likelihood, the reverse of the parameters. Swapped, the mark would
    // land on the mirrored cell, which has the same score.
    const QPoint cell{impact, likelihood};
    if (cell == FSelectedCell || cell == FHovered)
        return palette().color(QPalette::Highlight);
    return themedBackground(FLevels.GetRiskScoreColor(likelihood * impact));
}

QColor TAuditRiskScoreMatrixFrame::CellTextColor(int likelihood, int impact) const
{
    const QPoint cell{impact, likelihood};
    const QColor background = CellColor(likelihood, impact);
    if (cell == FSelectedCell || cell == FHovered)
        return palette().color(QPalette::HighlightedText);
    if (FShowNormalLabels) {
        const QColor text = palette().color(QPalette::Text);
        // The palette's text colour is kept while its contrast with the cell reaches
        // kReadableContrast; below that a shade of it is used.
        return contrastRatio(text, background) >= kReadableContrast ? text : readableShade(text, background);
    }
    // A shade of the level's own colour, as deep as it must be to read on the pastel of the cell.
    return readableShade(background, background);
}

QString TAuditRiskScoreMatrixFrame::CellText(int likelihood, int impact) const
{
    switch (FMatrixCellValue) {
    case rsmcvNone:
        return {};
    case rsmcvRiskScore:
        return QString::number(likelihood * impact);
    case rsmcvRiskLevel:
        return QString::number(int(FLevels.GetRiskLevel(likelihood * impact)));
    case rsmcvUserMatrix:
        break;
    }
    // The first index is the likelihood, unlike the points, which hold the impact first. The range
    // check keeps a caller's odd numbers from reading outside the array; they give an empty text.
    return likelihood >= 0 && likelihood <= 5 && impact >= 0 && impact <= 5 ? FUserMatrix[likelihood][impact]
                                                                            : QString();
}

QString TAuditRiskScoreMatrixFrame::CellId(int likelihood, int impact)
{
    return QString("c%1%2").arg(impact).arg(likelihood);
}

void TAuditRiskScoreMatrixFrame::SetMatrixCellValue(TRiskScoreMatrixCellValue value)
{
    if (value == FMatrixCellValue)
        return;
    FMatrixCellValue = value;
    update();
}

void TAuditRiskScoreMatrixFrame::SetUserMatrix(const TUserScoreMatrix& texts)
{
    FUserMatrix = texts;
    // In the other modes the new texts are only stored, and SetMatrixCellValue repaints when it
    // switches to them.
    if (FMatrixCellValue == rsmcvUserMatrix)
        update();
}

void TAuditRiskScoreMatrixFrame::SetShowNormalLabels(bool on)
{
    if (on == FShowNormalLabels)
        return;
    FShowNormalLabels = on;
    update();
}

QPoint TAuditRiskScoreMatrixFrame::CellAt(QPoint position) const
{
    // Only the rated cells are searched, so the headers, the gaps between cells and the caption
    // below all give (0, 0).
    for (int likelihood = 1; likelihood <= 5; ++likelihood)
        for (int impact = 1; impact <= 5; ++impact)
            if (CellRect(likelihood, impact).contains(position))
                return {impact, likelihood};
    return {};
}

void TAuditRiskScoreMatrixFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    QFont bold = font();
    bold.setBold(true);
    for (int value = 1; value <= 5; ++value) {
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::Text));
        // Impact 0 places the likelihood's numbers in the left column, and likelihood 0 places the
        // impact's numbers in the sixth row, at (5 - 0) * height.
        painter.drawText(CellRect(value, 0), Qt::AlignCenter, QString::number(value));
        painter.drawText(CellRect(0, value), Qt::AlignCenter, QString::number(value));
    }
    // The painter keeps its font between calls, so the bold of the headers must be undone before
    // the cells are drawn.
    painter.setFont(font());
    for (int likelihood = 1; likelihood <= 5; ++likelihood)
        for (int impact = 1; impact <= 5; ++impact) {
            const QRect cell = CellRect(likelihood, impact);
            painter.fillRect(cell, CellColor(likelihood, impact));
            painter.setPen(CellTextColor(likelihood, impact));
            painter.drawText(cell, Qt::AlignCenter, CellText(likelihood, impact));
        }
    painter.setPen(palette().color(QPalette::Text));
    const QRect axes(rect().left(), MatrixRect().bottom() + 2, rect().width(), fontMetrics().height() + 2);
    painter.drawText(axes, Qt::AlignCenter,
                     QCoreApplication::translate("TAuditRiskScoreMatrixFrame", "Likelihood") + " / " +
                         QCoreApplication::translate("TAuditRiskScoreMatrixFrame", "Impact"));
}

void TAuditRiskScoreMatrixFrame::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint cell = CellAt(event->position().toPoint());
    // Moves within one cell change nothing and cause no repaint.
    if (cell != FHovered) {
        FHovered = cell;
        update();
    }
}

void TAuditRiskScoreMatrixFrame::leaveEvent(QEvent*)
{
    if (!FHovered.isNull()) {
        FHovered = {};
        update();
    }
}

void TAuditRiskScoreMatrixFrame::mousePressEvent(QMouseEvent* event)
{
    if (!AllowSelectCell || event->button() != Qt::LeftButton)
        return;
    const QPoint cell = CellAt(event->position().toPoint());
    // CellAt answers (0, 0) for a miss, which Rated refuses, so a click beside the cells keeps the
    // old selection.
    if (!Rated(cell.x()) || !Rated(cell.y()))
        return;
    FSelectedCell = cell;
    update();
    // The callback comes after the new cell is stored, so that SelectedCell() already returns it
    // there. A click on the selected cell calls it again.
    if (OnSelectCell)
        OnSelectCell();
}

} // namespace quenley
