/*
 * Turns the name or text of a node into a point on the designer's canvas, sends mouse or drop
 * events there and lets the interface settle. Positions are looked up again for each action, since
 * an earlier one may have moved the node. Properties are edited through the grid that lists them.
 */
#include "support/report/designer_driver.h"

#include "platform/report/designer/canvas.h"
#include "support/grid/grid_driver.h"

#include <QMimeData>

namespace quenley::test {
namespace {

using report::Canvas;
using report::Path;

// The first match wins, a node before its children and an earlier branch before a later one. An
// empty path means the node itself; child 2 of child 1 gives {1, 2}.
std::optional<Path> search(const report::Node& node, const QString& wanted)
{
    if (node.name() == wanted || node.text == wanted)
        return Path();
    for (int index = 0; index < node.children.size(); ++index) {
        if (const std::optional<Path> below = search(node.children[index], wanted))
            return Path{index} + *below;
    }
    return std::nullopt;
}

} // namespace

Path DesignerDriver::pathOf(const QString& nameOrText) const
{
    const std::optional<Path> path = search(m_window.report(), nameOrText);
    if (!path)
        throw Error("The template has no " + nameOrText);
    return *path;
}

report::Properties DesignerDriver::properties(const QString& nameOrText) const
{
    return m_window.draft().propertiesAt(pathOf(nameOrText));
}

/// A band is clicked on its caption.
QPoint DesignerDriver::pointOf(const QString& nameOrText, Qt::Alignment grip) const
{
    const Path path = pathOf(nameOrText);
    const QRect area = UiDriver::find<Canvas>(m_window).areaOf(path);
    // A path of two steps is taken for a band, whose caption lies above its area.
    const int middle = path.size() == 2 ? area.top() - 10 : area.center().y();
    return {grip & Qt::AlignRight ? area.right() : area.center().x(),
            grip & Qt::AlignBottom ? area.bottom() + 2 : middle};
}

void DesignerDriver::click(const QString& nameOrText, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(&UiDriver::find<Canvas>(m_window), Qt::LeftButton, modifiers,
                      pointOf(nameOrText, Qt::AlignCenter));
    UiDriver::settle();
}

void DesignerDriver::drag(const QString& nameOrText, QPointF by, Qt::Alignment grip)
{
    click(nameOrText);
    Canvas& canvas = UiDriver::find<Canvas>(m_window);
    const QPoint from = pointOf(nameOrText, grip);
    // At 96 dots per inch and zoom 1, 10 mm come to 37.8 and so to 38 pixels.
    const QPoint to = from + (by * canvas.zoom() * canvas.logicalDpiY() / report::kMillimetresPerInch).toPoint();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(&canvas, to);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
    UiDriver::settle();
}

void DesignerDriver::drop(const QString& expression, const QString& band)
{
    Canvas& canvas = UiDriver::find<Canvas>(m_window);
    QMimeData data;
    data.setText(expression);
    const QPoint point = canvas.areaOf(pathOf(band)).center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    // The enter event goes first, as in a real drag. sendEvent() returns once the event is
    // handled, so the data can live on the stack.
    QApplication::sendEvent(&canvas, &enter);
    QApplication::sendEvent(&canvas, &drop);
    UiDriver::settle();
}

void DesignerDriver::setProperty(const QString& caption, const QString& text)
{
    GridDriver inspector(m_window, "Properties");
    // The list indents its captions by two blanks, so the lookup has to add them.
    inspector.click(int(inspector.rows({"Caption"}).indexOf("  " + caption)), "Caption");
    inspector.type("Value", text);
}

} // namespace quenley::test
