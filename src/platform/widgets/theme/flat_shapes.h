#pragma once

#include <QStyleOption>

// The shapes that FlatStyle is made of.
namespace quenley::flat {

inline constexpr int kMenuMarkWidth = 12;

template <class Option>
const Option* as(const QStyleOption& option)
{
    return qstyleoption_cast<const Option*>(&option);
}

/// Whether a click on the whole tool button drops a menu down.
bool hasMenuMark(const QStyleOption& option);

void drawBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& outline = {}, double radius = 4);
void drawChevron(QPainter& painter, const QRect& rect, Qt::ArrowType direction, const QColor& color);
/// A hairline along one edge.
void drawEdge(QPainter& painter, const QRect& rect, Qt::Edge edge, const QColor& color, int width = 1);

QColor glyphColor(const QStyleOption& option);
QColor inputOutline(const QStyleOption& option, const QWidget* widget);
bool isPrimary(const QStyleOption& option, const QWidget* widget);
/// An input that only shows its value: read-only, or marked with kLockedProperty.
bool isLocked(const QStyleOption& option, const QWidget* widget);

void drawInput(QPainter& painter, const QStyleOption& option, const QWidget* widget, bool framed);
void drawPushButton(QPainter& painter, const QStyleOption& option, const QWidget* widget);
void drawToolButton(QPainter& painter, const QStyleOption& option);
void drawCheckBox(QPainter& painter, const QStyleOption& option, const QWidget* widget);
void drawRadioButton(QPainter& painter, const QStyleOption& option);
void drawTab(QPainter& painter, const QStyleOptionTab& tab);
void drawHeaderSection(QPainter& painter, const QStyleOptionHeader& header);
/// A slim track with the text after it.
void drawProgress(QPainter& painter, const QStyleOptionProgressBar& bar);
void drawSlider(QPainter& painter, const QStyleOptionSlider& bar, const QRect& slider);

/// Where the style puts a slider's track and knob, and its marks along the track.
struct SliderParts
{
    QRect groove;
    QRect handle;
    QList<int> marks;
};
/// A slider's slim track, filled with the accent up to its knob, its marks in a muted colour and a round knob.
void drawSliderControl(QPainter& painter, const QStyleOptionSlider& bar, const SliderParts& parts);

/// The edge of a tab that faces its page.
Qt::Edge pageEdge(QTabBar::Shape shape);

} // namespace quenley::flat
