/*
 * Measures and lays out the flat controls and answers Qt's questions about style hints and
 * standard pictures. Fields, buttons, menu entries, item rows and header sections derive their
 * height from one value taken from the font, so they stay in step when it changes. Sizes and
 * rectangles have to agree: the room that sizeFromContents adds around a text is what
 * subElementRect and subControlRect take off again when the text is placed. A case without a rule
 * of its own goes on to QProxyStyle. Only standard pictures are kept between calls; measures are
 * computed afresh.
 */
#include "platform/widgets/theme/flat_shapes.h"
#include "platform/widgets/theme/flat_style.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QDialogButtonBox>
#include <QSlider>

#include <algorithm>
#include <optional>

namespace quenley {
namespace {

using flat::as;
using flat::hasMenuMark;
using flat::kMenuMarkWidth;

// Shared by the arrow and the edit field of a combo box in subControlRect, so a change moves the
// border between them on both sides.
constexpr int kArrowWidth = 24;
// What a slider adds to its thickness for its marks on one side (QSlider's own measure).
constexpr int kSliderMarkRoom = 5;
// Beside a menu heading's text: its margins and the start of the line drawn after it.
constexpr int kHeadingRoom = 32;

// The height from which the others are derived: five pixels above and below a line of text, but at
// least 28. A font 16 high gives max(28, 26) = 28, one 20 high gives 30. Without an option there
// is no font to measure and the minimum stands.
int controlHeight(const QStyleOption* option)
{
    return std::max(28, option ? option->fontMetrics.height() + 10 : 0);
}

// Lays the bar out as three spans that meet without a gap: the page before, the slider, the page
// after. The groove is the whole length, and the parts for line steps get an empty rectangle. With
// values 0 to 100, page step 25, position 50 and length 250, the slider is 25 * 250 / 125 = 50
// long and starts at 100, which leaves 0 to 100 and 150 to 250 for the pages.
QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl part)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    // 64 bits, because the distance between two ints, and the page step times the length below,
    // can exceed an int.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // The slider keeps 32 pixels to grab however long the content is, yet cannot outgrow a bar
    // shorter than that. With nothing to scroll it fills the bar; that case is split off first
    // because a page step of 0 would then divide by zero.
    const int size = range == 0
                         ? length
                         : std::min(length, std::max(32, int(qint64(bar.pageStep) * length / (range + bar.pageStep))));
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - size, bar.upsideDown);
    // Positions count from the left or the top, and visualRect mirrors them in a right-to-left
    // layout. A vertical span covers the full width, so mirroring leaves it in place.
    const auto span = [&](int from, int to) {
        return QStyle::visualRect(bar.direction, bar.rect,
                                  horizontal ? QRect(from, 0, to - from, bar.rect.height())
                                             : QRect(0, from, bar.rect.width(), to - from));
    };
    switch (part) {
    case QStyle::SC_ScrollBarSlider:
        return span(start, start + size);
    case QStyle::SC_ScrollBarSubPage:
        return span(0, start);
    case QStyle::SC_ScrollBarAddPage:
        return span(start + size, length);
    case QStyle::SC_ScrollBarGroove:
        return span(0, length);
    default:
        return {};
    }
}

/// A slider with its marks on one side only, measured and laid out as one with marks on both: its track and knob then
/// stand on its middle line, where a tool bar or a row of a form puts the middle of a caption beside it. The marks are
/// still drawn on their own side.
std::optional<QStyleOptionSlider> balancedSlider(const QStyleOption* option)
{
    const auto* bar = option ? as<QStyleOptionSlider>(*option) : nullptr;
    if (!bar || bar->tickPosition == QSlider::NoTicks || bar->tickPosition == QSlider::TicksBothSides)
        return std::nullopt;
    // A copy, because the caller's option is const and still has to say on which side the marks
    // are drawn.
    QStyleOptionSlider balanced = *bar;
    balanced.tickPosition = QSlider::TicksBothSides;
    return balanced;
}

} // namespace

QRect FlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                const QWidget* widget) const
{
    const QRect& rect = option->rect;
    if (const auto* bar = as<QStyleOptionSlider>(*option); bar && control == CC_ScrollBar)
        return scrollBarPart(*bar, part);
    // The marks themselves are excepted: they need the caller's option, which knows their side.
    if (const auto balanced = balancedSlider(option); balanced && control == CC_Slider && part != SC_SliderTickmarks)
        return QProxyStyle::subControlRect(control, &*balanced, part, widget);
    // In a box 100 wide the arrow's rectangle runs from 74 to 98, two pixels short of the edge; a
    // right-to-left layout mirrors it to 2 to 26.
    if (control == CC_ComboBox && part == SC_ComboBoxArrow)
        return visualRect(option->direction, rect, rect.adjusted(rect.width() - kArrowWidth - 2, 0, -2, 0));
    if (control == CC_ComboBox && part == SC_ComboBoxEditField)
        return visualRect(option->direction, rect, rect.adjusted(6, 2, -kArrowWidth, -2));
    return QProxyStyle::subControlRect(control, option, part, widget);
}

QRect FlatStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    const auto* frame = as<QStyleOptionFrame>(*option);
    // Four pixels of air on each side, paid for by the 8 that sizeFromContents adds to the width.
    // An editor without a frame has line width 0 and keeps the full rectangle.
    if (element == SE_LineEditContents && frame && frame->lineWidth > 0)
        return rect.adjusted(4, 0, -4, 0);
    // The page fills the pane but for one pixel on the side of the tabs. The comparisons count as
    // 1 or 0: tabs on top give adjusted(0, 1, 0, 0), tabs below adjusted(0, 0, 0, -1), and other
    // shapes get the whole pane.
    if (const auto* tabs = as<QStyleOptionTabWidgetFrame>(*option); tabs && element == SE_TabWidgetTabContents)
        return QProxyStyle::subElementRect(SE_TabWidgetTabPane, option, widget)
            .adjusted(0, tabs->shape == QTabBar::RoundedNorth, 0, -(tabs->shape == QTabBar::RoundedSouth));
    return rect;
}

QSize FlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                  const QWidget* widget) const
{
    // The slider asks for the room of its marks on their side; it gets as much on the other.
    if (const auto balanced = balancedSlider(option); balanced && type == CT_Slider)
        return QProxyStyle::sizeFromContents(type, &*balanced,
                                             contents + (balanced->orientation == Qt::Horizontal
                                                             ? QSize(0, kSliderMarkRoom)
                                                             : QSize(kSliderMarkRoom, 0)),
                                             widget);
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    const int height = controlHeight(option);
    switch (type) {
    case CT_LineEdit:
    case CT_SpinBox:
        return {size.width() + 8, height};
    case CT_ComboBox:
        return {size.width() + 12, height};
    case CT_PushButton: {
        const auto* button = as<QStyleOptionButton>(*option);
        // A button with neither text nor menu is nearly square, 30 by 28 with a font 16 high. The
        // others are built from the bare contents, not from the size computed above: a content 40
        // wide gives max(88, 70) = 88 and one 80 wide gives 110, so short captions share one
        // width.
        const bool iconOnly = button && button->text.isEmpty() && !(button->features & QStyleOptionButton::HasMenu);
        return {iconOnly ? height + 2 : std::max(88, contents.width() + 30), std::max(height, contents.height() + 8)};
    }
    case CT_ToolButton:
        return size + QSize(hasMenuMark(*option) ? kMenuMarkWidth + 4 : 4, 4);
    case CT_MenuItem: {
        // An ordinary entry only gets a minimum height; what follows that test concerns separators
        // alone.
        const auto* entry = as<QStyleOptionMenuItem>(*option);
        if (!entry || entry->menuItemType != QStyleOptionMenuItem::Separator)
            return size.expandedTo({0, height - 2});
        // A heading: Fusion draws its text from the left edge but measures only the line.
        if (!entry->text.isEmpty())
            return size.expandedTo({entry->fontMetrics.horizontalAdvance(entry->text) + kHeadingRoom, height - 2});
        // A separator without text stays as thin as the base style makes it.
        return size;
    }
    case CT_ItemViewItem:
        return size.expandedTo({0, height - 4});
    case CT_HeaderSection:
        return {size.width(), std::max(size.height() - 4, height - 2)};
    default:
        return size;
    }
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return 12;
    case PM_SplitterWidth:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return spacing::kItems;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_ToolBarIconSize:
    case PM_TabBarIconSize:
        return 16;
    case PM_FocusFrameHMargin:
        // Item views use this margin beside a cell's text, hence the larger value there. A null
        // widget gets the smaller one.
        return widget && widget->inherits("QAbstractItemView") ? 4 : 2;
    case PM_HeaderMargin:
        return 5;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return 7;
    case PM_TabBarTabHSpace:
        return 26;
    case PM_TabBarTabVSpace:
        return 14;
    case PM_TabBarBaseOverlap:
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuVMargin:
    case PM_ToolTipLabelFrameWidth:
        return 4;
    case PM_TabBarTabShiftVertical:
    case PM_TabBarTabOverlap:
    case PM_ToolBarFrameWidth:
        return 0;
    case PM_ToolBarItemSpacing:
        return 2;
    case PM_ToolBarSeparatorExtent:
        return 9;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int FlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* answer) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
    case SH_EtchDisabledText:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_ItemView_ActivateItemOnSingleClick:
    case SH_ScrollView_FrameOnlyAroundContents:
        return false;
    case SH_LineEdit_PasswordCharacter:
        // Hints travel as int: here as the character's code point, for the grid colour below as
        // its ARGB bits, which a table view casts back. An opaque colour therefore comes out
        // negative, and that is a valid answer.
        return u'•';
    case SH_DialogButtonLayout:
        return QDialogButtonBox::WinLayout;
    case SH_Table_GridLineColor:
        return int(themeColor(Tone::Line).rgba());
    default:
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
}

// Pictures with a name in our icon table go through icon(), which has a cache of its own and
// follows the palette. The others come from the base style and stay in m_standardIcons as long as
// this style lives.
QIcon FlatStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    static const QMap<StandardPixmap, QString> names{{SP_MessageBoxInformation, "message-information"},
                                                     {SP_MessageBoxQuestion, "message-question"},
                                                     {SP_MessageBoxWarning, "message-warning"},
                                                     {SP_MessageBoxCritical, "message-error"},
                                                     {SP_LineEditClearButton, "clear"},
                                                     {SP_ArrowBack, "back"},
                                                     {SP_ArrowForward, "forward"},
                                                     {SP_ArrowLeft, "left"},
                                                     {SP_ArrowRight, "right"},
                                                     {SP_FileDialogToParent, "up"},
                                                     {SP_FileDialogNewFolder, "folder-new"},
                                                     {SP_FileDialogListView, "grid"},
                                                     {SP_FileDialogDetailedView, "list"},
                                                     {SP_DirIcon, "folder"},
                                                     {SP_FileIcon, "file"}};
    if (names.contains(which))
        return icon(names[which]);
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // The first request puts an empty icon into the map, to be filled just below. If the base
    // style has no picture either, the entry stays empty and the next request asks again.
    QIcon& kept = m_standardIcons[{which, direction == Qt::RightToLeft}];
    if (kept.isNull())
        kept = QProxyStyle::standardIcon(which, option, widget);
    return kept;
}

} // namespace quenley
