#pragma once

#include "core/modules/risks.h"

#include <QWidget>

#include <array>
#include <functional>

namespace quenley {

/// What the cells of the risk matrix show.
enum TRiskScoreMatrixCellValue { rsmcvNone, rsmcvRiskScore, rsmcvRiskLevel, rsmcvUserMatrix };

/// Texts of the owner's for the cells, by likelihood and then impact, 0 to 5; the matrix shows 1 to 5 of each.
using TUserScoreMatrix = std::array<std::array<QString, 6>, 6>;

/// The 5 by 5 risk matrix: likelihood 5 to 1 from the top, impact 1 to 5 from the left, each cell in the colour of its
/// score's level and showing the score (or its level, or a text of the owner's). One cell is marked as selected; the
/// owner moves the mark to the current risk.
class TAuditRiskScoreMatrixFrame : public QWidget
{
public:
    explicit TAuditRiskScoreMatrixFrame(const IAuditDataRiskScoreMatrix& levels, QWidget* parent = nullptr);

    /// X is the impact, Y the likelihood; a point outside 1 to 5 marks nothing.
    QPoint SelectedCell() const { return FSelectedCell; }
    void SetSelectedCell(QPoint cell);
    /// Off by default: clicks then select nothing.
    bool AllowSelectCell = false;
    /// After a click selected a cell.
    std::function<void()> OnSelectCell;

    /// Where a cell is drawn; the header column and row take a cell's size.
    QRect CellRect(int likelihood, int impact) const;
    /// The cell under the mouse, or (0, 0).
    QPoint HoveredCell() const { return FHovered; }
    /// The level's colour, fitted to a dark palette; the highlight for the selected and the hovered cell.
    QColor CellColor(int likelihood, int impact) const;
    /// Readable on the cell's colour: the normal text colour, or a shade of the level's colour (SetShowNormalLabels).
    QColor CellTextColor(int likelihood, int impact) const;
    QString CellText(int likelihood, int impact) const;
    /// "c" followed by the impact and the likelihood, as in "c24" for likelihood 4 and impact 2.
    static QString CellId(int likelihood, int impact);

    TRiskScoreMatrixCellValue MatrixCellValue() const { return FMatrixCellValue; }
    void SetMatrixCellValue(TRiskScoreMatrixCellValue value);
    /// Kept in any mode; shown while the cells show the owner's texts.
    void SetUserMatrix(const TUserScoreMatrix& texts);
    const TUserScoreMatrix& UserMatrix() const { return FUserMatrix; }
    /// On: the texts in the normal text colour; off: in a shade of their level's colour.
    void SetShowNormalLabels(bool on);
    QSize sizeHint() const override { return {180, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPoint CellAt(QPoint position) const;
    QRect MatrixRect() const;

    const IAuditDataRiskScoreMatrix& FLevels;
    QPoint FSelectedCell;
    QPoint FHovered;
    TRiskScoreMatrixCellValue FMatrixCellValue = rsmcvRiskScore;
    TUserScoreMatrix FUserMatrix;
    bool FShowNormalLabels = false;
};

} // namespace quenley
