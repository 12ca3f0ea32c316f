/*
 * Draws a strip of labelled sections along one axis and turns mouse input on it into selection and
 * resize signals. The sections stay as setSections() gave them: a drag works on a copy of one in
 * m_resizing, release reports its new size, and the strip keeps that size only if new sections
 * come in. Painting and hit tests share one pixel axis, x for columns and y for rows, which
 * along() and span() map to the widget.
 */
#include "platform/office/view/sheet_header.h"

#include "platform/widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace quenley {

namespace {

constexpr int kEdgeReach = 3;

} // namespace

SheetHeader::SheetHeader(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation)
{
    setObjectName(orientation == Qt::Horizontal ? "columnHeader" : "rowHeader");
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over an edge.
    setMouseTracking(true);
}

void SheetHeader::setSections(const QList<Section>& sections)
{
    m_sections = sections;
    update();
}

void SheetHeader::setHighlight(int start, int end)
{
    // Pixels along the strip, in the same units as the sections' start and end, not section
    // numbers.
    m_highlight = {start, end};
    update();
}

void SheetHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), themeColor(Tone::Header));
    for (const Section& section : m_sections | std::views::reverse) {
        const QRect box = span(section.start, section.end);
        const bool highlighted = isHighlighted(section);
        painter.fillRect(box, themeColor(highlighted ? Tone::Selection : Tone::Header));
        painter.setPen(themeColor(Tone::Border));
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.setPen(themeColor(highlighted ? Tone::Accent : Tone::Text));
        painter.drawText(box, Qt::AlignCenter, section.label);
    }
    if (m_resizing)
        painter.fillRect(span(m_resizing->end - 1, m_resizing->end + 1), themeColor(Tone::Accent));
}

void SheetHeader::mousePressEvent(QMouseEvent* event)
{
    const bool isLeft = event->button() == Qt::LeftButton;
    // An edge wins over the section under it: a press there starts a resize and selects nothing.
    m_resizing = isLeft ? edgeAt(along(*event)) : std::nullopt;
    // The menu of the right button is about the selection, which a click inside it keeps.
    if (const auto section = sectionAt(along(*event)); section && !m_resizing && (isLeft || !isHighlighted(*section)))
        emit selected(section->number, event->modifiers());
}

void SheetHeader::mouseMoveEvent(QMouseEvent* event)
{
    const int position = along(*event);
    if (m_resizing) {
        // The section stays at least three pixels wide, so its end cannot pass its start.
        m_resizing->end = std::max(position, m_resizing->start + kEdgeReach);
        update();
    } else if (const auto section = sectionAt(position); section && (event->buttons() & Qt::LeftButton)) {
        emit selected(section->number, Qt::ShiftModifier);
    } else {
        const Qt::CursorShape split = m_orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor;
        setCursor(edgeAt(position) ? split : Qt::ArrowCursor);
    }
}

void SheetHeader::mouseReleaseEvent(QMouseEvent*)
{
    const auto section = std::exchange(m_resizing, std::nullopt);
    if (!section)
        return;
    const auto before = std::ranges::find(m_sections, section->number, &Section::number);
    // An edge pressed but not dragged keeps its end, and a section that setSections() dropped
    // meanwhile is not found; neither reports a size.
    if (before != m_sections.end() && before->end != section->end)
        emit resized(section->number, section->end - section->start);
    update();
}

void SheetHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const auto section = edgeAt(along(*event))) {
        // fitRequested() carries no number, so the section is selected first.
        emit selected(section->number, Qt::NoModifier);
        emit fitRequested();
    }
}

int SheetHeader::along(const QMouseEvent& event) const
{
    return m_orientation == Qt::Horizontal ? event.pos().x() : event.pos().y();
}

QRect SheetHeader::span(int start, int end) const
{
    return m_orientation == Qt::Horizontal ? QRect(start, 0, end - start, height())
                                           : QRect(0, start, width(), end - start);
}

std::optional<SheetHeader::Section> SheetHeader::sectionAt(int position) const
{
    const auto found = std::ranges::find_if(
        m_sections, [&](const Section& section) { return position >= section.start && position < section.end; });
    return found == m_sections.end() ? std::nullopt : std::optional(*found);
}

std::optional<SheetHeader::Section> SheetHeader::edgeAt(int position) const
{
    // Looking three pixels back lets the edge reach past the end: for a section from 0 to 100,
    // positions 97 to 102 count, even if nothing follows it.
    const auto section = sectionAt(position - kEdgeReach);
    return section && section->end - position <= kEdgeReach ? section : std::nullopt;
}

bool SheetHeader::isHighlighted(const Section& section) const
{
    // The middle decides, so a highlight whose ends are off by a pixel still matches: a section
    // from 100 to 200 is tested at 150.
    const int middle = (section.start + section.end) / 2;
    return middle >= m_highlight.first && middle <= m_highlight.second;
}

} // namespace quenley
