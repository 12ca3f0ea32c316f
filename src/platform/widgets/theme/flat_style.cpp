/*
 * Puts a flat look over Qt's Fusion style by stepping in at each drawing call. The three draw
 * methods save the painter, try the matching paint method and restore the painter; if the answer
 * is false, Fusion draws the element with the untouched option. True therefore means "done", even
 * where nothing was painted on purpose. Some elements are only adjusted: a copy of the option is
 * changed and passed to QProxyStyle, and Fusion in turn asks for its sub-elements through the
 * proxy, which brings them back here. polish and eventFilter add what drawing calls cannot reach,
 * the ground of text boxes with many lines.
 */
#include "platform/widgets/theme/flat_style.h"

#include "platform/widgets/theme/flat_shapes.h"
#include "platform/widgets/theme/theme.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quenley {
namespace {

using flat::as;
using flat::hasMenuMark;
using flat::kMenuMarkWidth;

/// Selected rows and menu entries get the soft accent and keep their text colour.
template <class Option>
Option withSoftSelection(const Option& option)
{
    // The caller's option is const, so a copy is changed. Option has to be the full type, such as
    // QStyleOptionViewItem: copying through the base class would slice off the fields Fusion
    // reads.
    Option soft = option;
    soft.palette.setColor(QPalette::Highlight, themeColor(Tone::Selection));
    soft.palette.setBrush(QPalette::HighlightedText, option.palette.text());
    return soft;
}

QIcon inOneColor(const QIcon& source, QSize size, const QColor& color, qreal scale)
{
    QPixmap pixmap = source.pixmap(size, scale);
    QPainter painter(&pixmap);
    // SourceIn keeps the transparency of what is already there and replaces its colour, so the
    // fill takes the shape of the icon, soft edges included.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The rect is in device pixels while the painter counts logical ones, so on a dense screen it
    // reaches past the pixmap and still covers all of it.
    painter.fillRect(pixmap.rect(), color);
    // The painter has to let go of the pixmap before it is turned into the returned icon.
    painter.end();
    return pixmap;
}

// The button is taken by value, so these changes reach only the label that is about to be drawn,
// not the widget.
QStyleOptionButton buttonLabel(QStyleOptionButton button, const QPainter& painter, const QWidget* widget)
{
    // The space widens the gap between icon and text; a button with only one of the two stays as
    // it is.
    if (!button.icon.isNull() && !button.text.isEmpty())
        button.text.prepend(' ');
    if (flat::isPrimary(button, widget)) {
        button.palette.setColor(QPalette::ButtonText, themeColor(Tone::OnAccent));
        if (!button.icon.isNull())
            button.icon = inOneColor(button.icon, button.iconSize, themeColor(Tone::OnAccent),
                                     painter.device()->devicePixelRatioF());
    }
    return button;
}

/// The line edit inside a combo or spin box has its host's panel behind it.
bool isEmbedded(const QWidget* lineEdit)
{
    // Only the direct parent counts, and a null line edit or one without a parent is not embedded.
    const QObject* host = lineEdit ? lineEdit->parent() : nullptr;
    return qobject_cast<const QComboBox*>(host) || qobject_cast<const QAbstractSpinBox*>(host);
}

QRect middleLine(const QRect& rect, bool horizontal)
{
    return horizontal ? QRect(rect.left(), rect.center().y(), rect.width(), 1)
                      : QRect(rect.center().x(), rect.top(), 1, rect.height());
}

/// A text box of many lines marked locked stands on the ground of the inputs that only show their value, as a
/// read-only line does, unless it has a colour of its own.
bool standsLocked(const QWidget* text)
{
    // The casts come first because they turn a null pointer into false, so `text` is not touched
    // when scrolledArea found nothing.
    return (qobject_cast<const QPlainTextEdit*>(text) || qobject_cast<const QTextEdit*>(text)) &&
           text->property(kLockedProperty).toBool() &&
           text->palette().color(QPalette::Base) == themeColor(Tone::Surface);
}

/// The scroll area that a scroll bar stands in, through the container that holds it, or the area itself when it
/// paints the corner between its bars.
const QWidget* scrolledArea(const QWidget* part)
{
    if (qobject_cast<const QAbstractScrollArea*>(part))
        return part;
    // Two levels up is right for a bar inside a scroll area. A bar placed elsewhere gives some
    // other widget or null, so callers check what they get by its class.
    return part && part->parentWidget() ? part->parentWidget()->parentWidget() : nullptr;
}

} // namespace

FlatStyle::FlatStyle() : QProxyStyle("Fusion") {}

// As Fusion spaces them: every tick interval, or else every single step, or every page step where single steps
// would stand closer than three pixels.
QList<int> FlatStyle::sliderMarks(const QStyleOptionSlider& bar, const QWidget* widget) const
{
    if (bar.tickPosition == QSlider::NoTicks)
        return {};
    const int length = pixelMetric(PM_SliderLength, &bar, widget);
    const int room = pixelMetric(PM_SliderSpaceAvailable, &bar, widget);
    const auto position = [&](int value) {
        return sliderPositionFromValue(bar.minimum, bar.maximum, value, room, bar.upsideDown);
    };
    int interval = bar.tickInterval;
    if (interval <= 0) {
        interval = bar.singleStep;
        // With single steps of 1 from 0 to 100 over 200 pixels, marks would stand 2 pixels apart,
        // so a page step of 10 is used instead, 20 pixels apart.
        if (std::abs(position(bar.minimum + interval) - position(bar.minimum)) < 3)
            interval = bar.pageStep;
    }
    // A step of zero would never move the loop below forward.
    interval = std::max(interval, 1);
    const QRect groove = subControlRect(CC_Slider, &bar, SC_SliderGroove, widget);
    const int start = bar.orientation == Qt::Horizontal ? groove.left() : groove.top();
    QList<int> marks;
    // The counter is 64 bits wide, so that stepping past a maximum near the limit of int cannot
    // overflow. With values 0 to 100 by 25, 200 pixels of room, a knob length of 12 and a start of
    // 0, the marks are 6, 56, 106, 156 and 206. The maximum gets a mark only when a whole number
    // of intervals reaches it.
    for (qint64 value = bar.minimum; value <= bar.maximum; value += interval)
        marks << start + position(int(value)) + length / 2;
    return marks;
}

void FlatStyle::polish(QWidget* widget)
{
    // Fusion's own setup runs first, and the additions below build on it.
    QProxyStyle::polish(widget);
    if (qobject_cast<QLineEdit*>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // A text box of many lines paints its text on a viewport of its own, which the box's frame does not cover.
    if (auto* text = qobject_cast<QAbstractScrollArea*>(widget);
        text && (qobject_cast<QPlainTextEdit*>(text) || qobject_cast<QTextEdit*>(text))) {
        // A widget can be polished more than once, and this leaves the filter on it a single time.
        // Qt calls the filter installed last first, so the ground is painted before the scroll
        // area's own filter on the viewport hands the event to the text box.
        text->removeEventFilter(this);
        text->installEventFilter(this);
        text->viewport()->removeEventFilter(this);
        text->viewport()->installEventFilter(this);
    }
}

// A text box marked locked stands on the ground of the inputs that only show their value, as a read-only line does,
// unless it has a colour of its own; any text box, whether a bound memo or a frame's own.
bool FlatStyle::eventFilter(QObject* watched, QEvent* event)
{
    // The property is set on the box while the ground is painted on its viewport, and a changed
    // property does not repaint anything by itself, so the viewport is told to.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kLockedProperty) {
        if (auto* text = qobject_cast<QAbstractScrollArea*>(watched))
            text->viewport()->update();
    } else if (event->type() == QEvent::Paint) {
        // polish installs this filter on widgets only, which is what makes the cast valid.
        auto* viewport = static_cast<QWidget*>(watched);
        auto* text = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
        // The filter also sees the box's own paint events, and comparing with the parent's
        // viewport sorts those out. The painter is a temporary that ends with this statement,
        // before the text box opens its own on the same viewport.
        if (text && text->viewport() == viewport && standsLocked(text))
            QPainter(viewport).fillRect(static_cast<QPaintEvent*>(event)->rect(), themeColor(Tone::Header));
    }
    // The event is passed on after the fill, so the text is still painted, on top of the new
    // ground.
    return QProxyStyle::eventFilter(watched, event);
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    painter->save();
    const bool painted = paintPrimitive(element, *option, *painter, widget);
    // Restored before the fallback, so that Fusion does not inherit pens, brushes or hints from a
    // paint method.
    painter->restore();
    if (!painted)
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    painter->save();
    const bool painted = paintControl(element, *option, *painter, widget);
    painter->restore();
    if (!painted)
        QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    painter->save();
    const bool painted = paintComplexControl(control, *option, *painter, widget);
    painter->restore();
    if (!painted)
        QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// For an element listed here the answer is true even if the option turns out to be of another
// type; then nothing is drawn and Fusion is not asked.
bool FlatStyle::paintPrimitive(PrimitiveElement element, const QStyleOption& option, QPainter& painter,
                               const QWidget* widget) const
{
    const QRect& rect = option.rect;
    const auto chevron = [&](Qt::ArrowType direction) {
        flat::drawChevron(painter, rect, direction, flat::glyphColor(option));
    };
    switch (element) {
    case PE_PanelLineEdit:
        // Inside a combo or spin box nothing is painted, because the host has drawn its panel
        // already; answering true keeps Fusion from laying its own over it.
        if (const auto* frame = as<QStyleOptionFrame>(option); frame && !isEmbedded(widget))
            flat::drawInput(painter, option, widget, frame->lineWidth > 0);
        return true;
    case PE_FrameLineEdit:
        flat::drawBox(painter, rect, {}, flat::inputOutline(option, widget));
        return true;
    case PE_Frame: {
        // Text boxes get the outline of an input, so that focus and a refused value show on them;
        // other frames get the plain border. The class name also matches subclasses.
        const bool isInput = widget && (widget->inherits("QPlainTextEdit") || widget->inherits("QTextEdit"));
        flat::drawBox(painter, rect, {}, isInput ? flat::inputOutline(option, widget) : themeColor(Tone::Border), 2);
        return true;
    }
    case PE_FrameGroupBox:
        flat::drawBox(painter, rect, {}, themeColor(Tone::Line));
        return true;
    case PE_PanelMenu:
    case PE_PanelTipLabel:
        flat::drawBox(painter, rect, themeColor(Tone::Surface), themeColor(Tone::Border), 0);
        return true;
    // A status bar is a strip of the window's colour: a hairline along its top keeps its commands apart from the
    // window's own buttons above them.
    case PE_PanelStatusBar:
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, themeColor(Tone::Line));
        return true;
    // These frames are left out on purpose: the answer is true without any painting.
    case PE_FrameMenu:
    case PE_FrameStatusBarItem:
    case PE_FrameDefaultButton:
        return true;
    case PE_PanelButtonCommand:
        flat::drawPushButton(painter, option, widget);
        return true;
    case PE_PanelButtonTool:
    case PE_IndicatorButtonDropDown:
        flat::drawToolButton(painter, option);
        return true;
    case PE_FrameFocusRect:
        // The ring appears only while focus was moved by the keyboard. Push buttons are skipped
        // because drawPushButton already shows their focus.
        if (option.state & State_KeyboardFocusChange && !(widget && widget->inherits("QPushButton")))
            flat::drawBox(painter, rect, {}, mixColors(themeColor(Tone::Accent), themeColor(Tone::Surface), 0.4), 2);
        return true;
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        flat::drawCheckBox(painter, option, widget);
        return true;
    case PE_IndicatorRadioButton:
        flat::drawRadioButton(painter, option);
        return true;
    case PE_FrameTabWidget:
        if (const auto* frame = as<QStyleOptionTabWidgetFrame>(option)) {
            // The reverse of flat::pageEdge: this is the page's edge that faces the tabs, so tabs
            // to the north give the top edge.
            const Qt::Edge edges[] = {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge};
            flat::drawEdge(painter, rect, edges[frame->shape % 4], themeColor(Tone::Border));
        }
        return true;
    case PE_FrameTabBarBase:
        if (const auto* base = as<QStyleOptionTabBarBase>(option))
            flat::drawEdge(painter, rect, flat::pageEdge(base->shape), themeColor(Tone::Border));
        return true;
    case PE_IndicatorArrowUp:
        // chevron returns nothing, and the comma supplies the answer for the caller.
        return chevron(Qt::UpArrow), true;
    case PE_IndicatorArrowDown:
        return chevron(Qt::DownArrow), true;
    case PE_IndicatorArrowLeft:
        return chevron(Qt::LeftArrow), true;
    case PE_IndicatorArrowRight:
        return chevron(Qt::RightArrow), true;
    case PE_IndicatorHeaderArrow:
        // Qt calls the mark of an ascending sort "down".
        if (const auto* header = as<QStyleOptionHeader>(option))
            chevron(header->sortIndicator == QStyleOptionHeader::SortDown ? Qt::UpArrow : Qt::DownArrow);
        return true;
    case PE_IndicatorBranch:
        // An entry without children gets no chevron, and the connecting lines of the tree are not
        // drawn for any entry.
        if (option.state & State_Children)
            chevron(option.state & State_Open             ? Qt::DownArrow
                    : option.direction == Qt::RightToLeft ? Qt::LeftArrow
                                                          : Qt::RightArrow);
        return true;
    case PE_IndicatorToolBarSeparator:
        // State_Horizontal describes the tool bar, so its separator is a vertical line, and the
        // other way round. It stops 5 pixels short of either end.
        painter.fillRect(option.state & State_Horizontal ? middleLine(rect.adjusted(0, 5, 0, -5), false)
                                                         : middleLine(rect.adjusted(5, 0, -5, 0), true),
                         themeColor(Tone::Border));
        return true;
    case PE_PanelScrollAreaCorner:
        painter.fillRect(rect, standsLocked(scrolledArea(widget)) ? themeColor(Tone::Header) : option.palette.base());
        return true;
    case PE_PanelItemViewRow:
    case PE_PanelItemViewItem:
        if (const auto* item = as<QStyleOptionViewItem>(option)) {
            const QStyleOptionViewItem soft = withSoftSelection(*item);
            // Called on the base class by name: the plain call would come back to this case and
            // never end.
            QProxyStyle::drawPrimitive(element, &soft, &painter, widget);
        }
        return true;
    default:
        return false;
    }
}

bool FlatStyle::paintControl(ControlElement element, const QStyleOption& option, QPainter& painter,
                             const QWidget* widget) const
{
    const auto drawAsFusion = [&](const QStyleOption& changed) {
        // Names the base class for the same reason as the item panel above. It runs between the
        // caller's save and restore, so painter settings made before it do reach Fusion.
        QProxyStyle::drawControl(element, &changed, &painter, widget);
        return true;
    };
    switch (element) {
    case CE_PushButtonLabel:
        // If the option is not a button's, the cast gives null and the answer is false, so the
        // caller lets Fusion draw it unchanged.
        return as<QStyleOptionButton>(option) &&
               drawAsFusion(buttonLabel(*as<QStyleOptionButton>(option), painter, widget));
    case CE_ItemViewItem:
        return as<QStyleOptionViewItem>(option) && drawAsFusion(withSoftSelection(*as<QStyleOptionViewItem>(option)));
    case CE_MenuItem:
        if (const auto* entry = as<QStyleOptionMenuItem>(option)) {
            QStyleOptionMenuItem plain = *entry;
            // Without the flag Fusion paints no highlight of its own over the soft box. The box
            // itself is drawn for enabled entries only.
            plain.state &= ~State_Selected;
            if (option.state & State_Selected && option.state & State_Enabled)
                flat::drawBox(painter, option.rect.adjusted(3, 0, -3, 0), themeColor(Tone::Selection));
            // drawBox switched antialiasing on, which would soften the straight lines Fusion draws
            // next.
            painter.setRenderHint(QPainter::Antialiasing, false);
            return drawAsFusion(plain);
        }
        return false;
    case CE_TabBarTabShape:
        if (const auto* tab = as<QStyleOptionTab>(option))
            flat::drawTab(painter, *tab);
        return true;
    case CE_TabBarTabLabel:
        // Only the selected tab's label is recoloured; the others go to Fusion as they are.
        if (const auto* tab = as<QStyleOptionTab>(option); tab && option.state & State_Selected) {
            QStyleOptionTab current = *tab;
            current.palette.setColor(QPalette::WindowText, themeColor(Tone::Accent));
            return drawAsFusion(current);
        }
        return false;
    case CE_HeaderSection:
        if (const auto* header = as<QStyleOptionHeader>(option))
            flat::drawHeaderSection(painter, *header);
        return true;
    case CE_HeaderEmptyArea:
        painter.fillRect(option.rect, themeColor(Tone::Header));
        if (option.state & State_Horizontal)
            flat::drawEdge(painter, option.rect, Qt::BottomEdge, themeColor(Tone::Border));
        return true;
    case CE_ShapedFrame:
        if (const auto* frame = as<QStyleOptionFrame>(option);
            frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)) {
            painter.fillRect(middleLine(option.rect, frame->frameShape == QFrame::HLine), themeColor(Tone::Line));
            return true;
        }
        return false;
    case CE_Splitter:
        // At rest the splitter paints nothing, and it lights up under the mouse or while it is
        // dragged.
        if (option.state & (State_MouseOver | State_Sunken))
            painter.fillRect(option.rect, themeColor(Tone::Selection));
        return true;
    // Nothing is painted, so the bar has the ground of the window behind it.
    case CE_ToolBar:
        return true;
    case CE_ProgressBar:
        // Fusion animates the bar that has no range.
        if (const auto* bar = as<QStyleOptionProgressBar>(option); bar && bar->minimum < bar->maximum) {
            flat::drawProgress(painter, *bar);
            return true;
        }
        return false;
    case CE_ToolButtonLabel:
        if (const auto* button = as<QStyleOptionToolButton>(option);
            button && button->toolButtonStyle == Qt::ToolButtonTextBesideIcon && !button->icon.isNull()) {
            QStyleOptionToolButton inset = *button;
            // The label starts 4 pixels further in on its leading side, and visualRect moves that
            // gap to the right in a right-to-left layout.
            inset.rect = visualRect(option.direction, option.rect, option.rect.adjusted(4, 0, 0, 0));
            return drawAsFusion(inset);
        }
        return false;
    default:
        return false;
    }
}

bool FlatStyle::paintComplexControl(ComplexControl control, const QStyleOptionComplex& option, QPainter& painter,
                                    const QWidget* widget) const
{
    const auto partRect = [&](SubControl part) { return subControlRect(control, &option, part, widget); };
    // Scroll bars and sliders come with the same option type, so the control decides between them
    // here and in the next branch.
    if (const auto* bar = as<QStyleOptionSlider>(option); bar && control == CC_ScrollBar) {
        // A scroll area of panels has the window's ground, a locked text box the locked ground, any other area that of
        // the list or text it scrolls.
        const QWidget* area = scrolledArea(widget);
        painter.fillRect(option.rect, area && area->inherits("QScrollArea") ? option.palette.window()
                                      : standsLocked(area)                  ? QBrush(themeColor(Tone::Header))
                                                                            : option.palette.base());
        flat::drawSlider(painter, *bar, partRect(SC_ScrollBarSlider));
        return true;
    }
    if (const auto* bar = as<QStyleOptionSlider>(option); bar && control == CC_Slider) {
        flat::drawSliderControl(painter, *bar,
                                {partRect(SC_SliderGroove), partRect(SC_SliderHandle), sliderMarks(*bar, widget)});
        return true;
    }
    if (const auto* button = as<QStyleOptionToolButton>(option); button && hasMenuMark(*button)) {
        QStyleOptionToolButton plain = *button;
        // Without HasMenu Fusion draws no arrow of its own, and without sub-controls it draws no
        // panel over the one painted below. What is left is the label, in a rect shortened by the
        // width of the mark.
        plain.features &= ~QStyleOptionToolButton::HasMenu;
        plain.subControls = SC_None;
        plain.rect = visualRect(option.direction, option.rect, option.rect.adjusted(0, 0, -kMenuMarkWidth, 0));
        // The panel uses the full option, so it spans label and mark together, and it has to come
        // before the label.
        flat::drawToolButton(painter, option);
        QProxyStyle::drawComplexControl(control, &plain, &painter, widget);
        // In a button 80 pixels wide the mark takes pixels 64 to 75, leaving 4 free at the end;
        // visualRect then mirrors it for right-to-left layouts.
        const QRect mark = option.rect.adjusted(option.rect.width() - kMenuMarkWidth - 4, 0, -4, 0);
        flat::drawChevron(painter, visualRect(option.direction, option.rect, mark), Qt::DownArrow,
                          flat::glyphColor(option));
        return true;
    }
    if (const auto* combo = as<QStyleOptionComboBox>(option)) {
        flat::drawInput(painter, option, widget, combo->frame);
        // A combo marked locked shows its value without an arrow, which would suggest a list to
        // open.
        if (!widget || !widget->property(kLockedProperty).toBool())
            flat::drawChevron(painter, partRect(SC_ComboBoxArrow), Qt::DownArrow, flat::glyphColor(option));
        return true;
    }
    if (const auto* spin = as<QStyleOptionSpinBox>(option)) {
        flat::drawInput(painter, option, widget, spin->frame);
        // A spin box without buttons reserves no room for arrows, so none are drawn.
        if (spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
            flat::drawChevron(painter, partRect(SC_SpinBoxUp), Qt::UpArrow, flat::glyphColor(option));
            flat::drawChevron(painter, partRect(SC_SpinBoxDown), Qt::DownArrow, flat::glyphColor(option));
        }
        return true;
    }
    // Other controls, such as tool buttons without a menu mark, are put together by Fusion, whose
    // panels and frames then pass through paintPrimitive.
    return false;
}

} // namespace quenley
