#pragma once

#include "platform/office/view/office_canvas.h"
#include "platform/office/view/sheet_header.h"

class QToolButton;

namespace quenley {

/// The canvas of a workbook: headers, the cell cursor, frozen panes, notes and lists of allowed values.
class SheetCanvas : public OfficeCanvas
{
    Q_OBJECT

public:
    SheetCanvas(OfficeSession& session, QWidget* parent = nullptr);

    /// The note of the current cell.
    QString currentNote();

protected:
    void viewChanged() override;
    void receive(int type, const QByteArray& payload) override;
    void paintOverlay(QPainter& painter) override;
    bool viewportEvent(QEvent* event) override;

private:
    /// The office's commands and their arguments for one direction.
    struct Axis
    {
        QString select;
        QString selected;
        QString resize;
        QString resized;
        QString fit;
    };

    void connectHeader(SheetHeader& header, const Axis& axis);
    void showHeaderMenu(bool ofColumns);
    void loadHeaders();
    QJsonObject headersOf(const QRect& pixels);
    void followCursor();
    QString noteAt(const QPoint& twips);

    SheetHeader m_columns{Qt::Horizontal, this};
    SheetHeader m_rows{Qt::Vertical, this};
    QToolButton* m_corner;
    QToolButton* m_listButton;
    QTimer m_headerTimer;
    QByteArray m_cellAddress;
    QRect m_fillHandle;
};

} // namespace quenley
