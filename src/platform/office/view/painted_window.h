#pragma once

#include "platform/office/view/dialog_ground.h"

#include <QStyle>
#include <QVariantMap>
#include <QWidget>

class QPainter;

namespace quenley {

class OfficeSession;

/// A dialog or a drop-down list that the office paints and works itself.
class PaintedWindow : public QWidget
{
    Q_OBJECT

public:
    PaintedWindow(OfficeSession& session, unsigned id, Qt::WindowType type, QWidget* parent);

    /// Takes over what a window event of the office says about size, title and caret.
    void apply(const QJsonObject& event);
    /// Closes without telling the office, which has done so already.
    void dismiss();
    /// Where the office's lists that show stand empty, as of the last picture; each says so.
    const QList<QRect>& emptyLists() const { return m_emptyLists; }
    /// Where the office's controls that draw themselves stand, such as a page of samples, as of the last picture.
    const QList<QRect>& drawingAreas() const { return m_drawingAreas; }
    /// Where the office's fields that edit a text of their own stand, as of the last picture; the window draws them.
    const QList<QRect>& textFields() const { return m_textFields; }
    /// Where the office's push buttons that are disabled stand, as of the last picture in a dark palette; the window
    /// dims what they show.
    const QList<QRect>& disabledButtons() const { return m_disabledButtons; }
    /// A radio button or check box of the program's own that the window drew over the office's, in the state that the
    /// office's control holds.
    struct Indicator
    {
        QRect place;
        bool radioButton = false;
        bool enabled = true;
        Qt::CheckState state = Qt::Unchecked;
    };
    /// The indicators of the program's own that the window drew, as of the last picture.
    const QList<Indicator>& indicators() const { return m_indicators; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    OfficeSession& m_session;
    unsigned m_id;
    /// The palette that the office took the dialog's colours from as it opened it.
    QPalette m_openedIn;
    void drawIndicator(QPainter& painter, const QImage& drawn, const QImage& shown, const QRect& control, bool enabled,
                       QStyle::PrimitiveElement element, QStyle::PixelMetric side, QStyle::State state);
    void dimDisabledButtons(QImage& picture) const;
    /// Draws a radio button of the program's own over each that the office drew in the picture as it came.
    void drawRadioButtons(QPainter& painter, const QImage& drawn, const QImage& shown, const QVariantList& buttons);

    /// Draws a check box of the program's own over each that the office drew in the picture as it came.
    void drawCheckBoxes(QPainter& painter, const QImage& drawn, const QImage& shown, const QVariantList& boxes);

    /// Draws each field that edits a text of its own whole, with its caret, over what the office drew of it.
    void drawTextFields(QPainter& painter, const QImage& shown, const QVariantList& fields);

    QRect m_caret;
    QList<QRect> m_emptyLists;
    QList<QRect> m_drawingAreas;
    QList<QRect> m_textFields;
    QList<Indicator> m_indicators;
    QList<QRect> m_disabledButtons;
    bool m_caretShown = false;
    bool m_dismissed = false;
};

/// The colours of the palette that the office's own dialogs are to be drawn in, by the office's names.
QVariantMap officeDialogColours(const QPalette& palette);

/// The grounds that the office's picture of a dialog is put on, and their texts, for a dialog that opened in one
/// palette and is shown in another or the same.
QList<DialogGround> dialogGrounds(const QPalette& openedIn, const QPalette& now);

/// Reads "x, y".
QPoint parsePoint(const QString& text);

} // namespace quenley
