/*
 * Flattens a node's values into one attribute map, written from the weakest source to the
 * strongest, so that a later insert replaces an earlier value. Lookups read that map first and
 * then the schema. A page is read through the same lookup, and its margins and columns give the
 * widths of its bands.
 */
#include "platform/report/model/properties.h"

#include "platform/report/model/schema.h"

namespace quenley::report {

Properties::Properties(const Node& report, const Node& node) : m_node{.kind = node.kind, .text = node.text}
{
    if (const Kind* kind = findKind(node.kind); kind && kind->find("style"))
        applyStyle(report, "default");
    overlay(report, node);
}

Properties& Properties::overlay(const Node& report, const Node& highlight)
{
    for (const QString& style : highlight.get("style").split(' ', Qt::SkipEmptyParts))
        applyStyle(report, style);
    m_node.attributes.insert(highlight.attributes);
    return *this;
}

void Properties::applyStyle(const Node& report, const QString& name)
{
    // The loop works on copies, so taking the name leaves the report as it is and keeps the
    // style's name from replacing the node's.
    for (Node style : report.childrenOfKind("style")) {
        if (style.take("name") == name)
            m_node.attributes.insert(style.attributes);
    }
}

QString Properties::text(const QString& property) const
{
    if (property == "text" || m_node.has(property))
        return m_node.get(property);
    const Property* known = nullptr;
    if (const Kind* kind = findKind(m_node.kind))
        known = kind->find(property);
    // A property that the kind itself lacks, such as the font of a shape, takes the default of a
    // text.
    if (!known)
        known = findKind("text")->find(property);
    return known ? known->defaultValue : QString();
}

QColor Properties::color(const QString& property) const
{
    return QColor::fromString(text(property));
}

QRectF Properties::rect() const
{
    return {number("x"), number("y"), number("w"), number("h")};
}

PageSetup PageSetup::of(const Node& page)
{
    const Properties values({}, page);
    const QSizeF paper(values.number("width"), values.number("height"));
    // At least one column, since columnWidth() divides by their number.
    return {values.flag("landscape") ? paper.transposed() : paper,
            {values.number("left"), values.number("top"), values.number("right"), values.number("bottom")},
            std::max(int(values.number("columns")), 1),
            values.number("columnGap")};
}

double PageSetup::columnWidth() const
{
    // With 180 mm to print on, two columns and a gap of 5, each gets (180 - 5) / 2 = 87.5.
    return (printArea().width() - columnGap * (columns - 1)) / columns;
}

double PageSetup::widthOf(const QString& bandKind) const
{
    static const QStringList acrossColumns{"pageHeader", "title", "pageFooter", "overlay"};
    return acrossColumns.contains(bandKind) ? printArea().width() : columnWidth();
}

} // namespace quenley::report
