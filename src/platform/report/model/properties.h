#pragma once

#include "platform/report/model/node.h"

#include <QColor>
#include <QMarginsF>
#include <QRectF>

namespace quenley::report {

/// The values in force for a node: its own, else those of its styles, else those of the style "default", else the
/// schema's. Lengths are in millimetres, font sizes in points.
class Properties
{
public:
    Properties(const Node& report, const Node& node);

    /// Lays the styles and the attributes of a highlight on top.
    Properties& overlay(const Node& report, const Node& highlight);

    QString text(const QString& property) const;
    double number(const QString& property) const { return text(property).toDouble(); }
    bool flag(const QString& property) const { return text(property) == "true"; }
    /// Invalid for none.
    QColor color(const QString& property) const;
    /// Whether the template gives a value, so that the schema's is not used.
    bool isGiven(const QString& property) const { return m_node.has(property); }

    /// Of an object, within its band.
    QRectF rect() const;

private:
    void applyStyle(const Node& report, const QString& name);

    Node m_node;
};

/// The paper of a page, as it is held.
struct PageSetup
{
    QSizeF size;
    QMarginsF margins;
    int columns = 1;
    double columnGap = 0;

    static PageSetup of(const Node& page);

    QRectF printArea() const { return QRectF({}, size).marginsRemoved(margins); }
    double columnWidth() const;
    /// How wide a band of that kind is: as the page, or as a column.
    double widthOf(const QString& bandKind) const;
    bool operator==(const PageSetup&) const = default;
};

} // namespace quenley::report
