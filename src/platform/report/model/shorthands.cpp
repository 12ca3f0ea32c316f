/*
 * Rewrites the shorthands of each page in two steps: tables become bands, then the contents of
 * each band get their positions. A band is laid out from the top down, with one BandLayout for
 * each, because the lower edge reached so far decides where the next row starts. Fields turn into
 * a text or a value when they are placed, after their captions and conditions have been made from
 * them.
 */
#include "platform/report/model/shorthands.h"

#include "platform/report/model/properties.h"
#include "platform/report/model/table_shorthand.h"
#include "platform/script/lexer.h"

#include <QRegularExpression>

namespace quenley::report {
namespace {

// In millimetres, for a cell that neither itself nor through a style has a height.
constexpr double lineHeight = 5;

QString both(const QString& first, const QString& second)
{
    // With one side empty the other is returned bare. The brackets keep an "or" inside either
    // condition from binding wrongly: "a or b" and "c" give "(a or b) and (c)".
    return first.isEmpty() || second.isEmpty() ? first + second : QString("(%1) and (%2)").arg(first, second);
}

/// `field="NAME"` is short for the text "[NAME]" or the value "NAME".
void spellOutField(Node& object)
{
    if (!object.has("field"))
        return;
    const QString field = object.take("field");
    if (object.kind == "text" || object.kind == "barcode")
        object.text = '[' + field + ']';
    else
        object.set("value", field);
}

/// The caption and the value of a `field` or a `memo`. An optional one is left out while its field is empty.
QList<Node> captioned(Node value, const QString& captionStyle, const QString& valueStyle, bool optional)
{
    // This has to come before spellOutField(), which removes the field. For NAME the added
    // condition is Trim(VarToStr(NAME)) <> '', joined to one that is already there.
    if (optional && value.has("field"))
        value.set("if", both(value.get("if"), QString("Trim(VarToStr(%1)) <> ''").arg(value.get("field"))));
    // The caption shares the condition, so that it goes when the value goes. Without a
    // `captionWidth` it gets no width and counts as one share of the row.
    Node caption{.kind = "text", .text = value.take("caption")};
    caption.set("style", captionStyle).set("if", value.get("if")).set("w", value.take("captionWidth"));
    value.kind = value.has("as") ? value.take("as") : "text";
    prependStyle(value, valueStyle);
    return caption.text.isEmpty() ? QList{value} : QList{caption, value};
}

/// Lays the unplaced contents of a band out in rows, from the top down.
class BandLayout
{
public:
    BandLayout(const Node& report, double width) : m_report(report), m_width(width) {}

    void arrange(Node& band)
    {
        // Taken out of the band first, since the placed nodes replace them.
        const QList<Node> contents = std::exchange(band.children, {});
        m_left = band.take("indent").toDouble();
        for (const Node& content : contents)
            add(content);
        band.children = m_placed;
        // A height given by the template stays, even if the contents reach further down.
        if (!band.has("h"))
            band.set("h", m_bottom);
    }

private:
    void add(Node content)
    {
        // A highlight directly in the band applies to the band and takes up no room.
        if (content.kind == "when") {
            m_placed << content;
        } else if (content.kind == "memo") {
            // The caption and the value come back as two nodes, so they stand in rows of their
            // own, one below the other.
            for (const Node& line : captioned(content, "memoLabel", "memo", true))
                add(line);
        } else if (content.has("x") || content.has("y")) {
            // An object with a position keeps it and can only push later rows down: at y = 10 and
            // 5 high, the next row starts at 15 or lower.
            spellOutField(content);
            m_bottom = std::max(m_bottom, Properties(m_report, content).rect().bottom());
            m_placed << content;
        } else {
            addRow(content.kind == "row" ? content : Node{.kind = "row", .children = {content}});
        }
    }

    void addRow(const Node& row)
    {
        QList<Node> cells = cellsOf(row);
        double height = 0;
        for (const Node& cell : cells) {
            const Properties values(m_report, cell);
            height = std::max(height, values.isGiven("h") ? values.number("h") : lineHeight);
        }
        // One more edge than there are cells, so that cell i lies between edges i and i + 1.
        const QList<double> edges = edgesOf(cells);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            Node& cell = cells[i];
            spellOutField(cell);
            // The whole row takes the height of its tallest cell. A space is measured like the
            // others but not kept, which leaves the gap.
            cell.set("x", edges[i]).set("y", m_bottom).set("w", edges[i + 1] - edges[i]).set("h", height);
            if (cell.kind != "space")
                m_placed << cell;
        }
        m_bottom += height;
    }

    /// The cells, with what they inherit from their row.
    static QList<Node> cellsOf(const Node& row)
    {
        QList<Node> cells;
        for (Node cell : row.children) {
            const bool optional = cell.take("optional") == "true";
            if (cell.kind == "field")
                cells += captioned(cell, "label", "value", optional);
            else if (cell.kind != "when")
                cells << cell;
        }
        for (Node& cell : cells) {
            // The order matters: the style and the condition are merged first, so that the cell's
            // attributes, laid over the row's below, already contain the row's share. The cell's
            // own style stays last and wins.
            prependStyle(cell, row.get("style"));
            cell.set("if", both(row.get("if"), cell.get("if")));
            QMap<QString, QString> inherited = row.attributes;
            inherited.insert(cell.attributes);
            cell.attributes = inherited;
            // The row itself disappears, so each cell carries its highlights.
            cell.children += row.childrenOfKind("when");
        }
        return cells;
    }

    /// A row that is too wide shrinks as a whole.
    QList<double> edgesOf(const QList<Node>& cells) const
    {
        CellWidth total;
        for (const Node& cell : cells)
            total += CellWidth::of(m_report, cell);
        const double room = m_width - m_left;
        // In a room of 180, cells of "30", "*" and "2*" leave 150 for three shares of 50, and the
        // edges are 0, 30, 80 and 180. If the fixed widths fill the room, all shares together
        // still get a tenth of it, and the scale below makes the row fit.
        const double perShare = total.shares > 0 ? std::max(room - total.millimetres, room / 10) / total.shares : 0;
        const double scale = std::min(1.0, room / (total.millimetres + total.shares * perShare));

        QList<double> edges{m_left};
        CellWidth passed;
        for (const Node& cell : cells) {
            passed += CellWidth::of(m_report, cell);
            // Each edge is rounded to a tenth from the running sum, so rounding errors do not add
            // up and neighbours meet exactly.
            edges << m_left + std::round((passed.millimetres + passed.shares * perShare) * scale * 10) / 10;
        }
        return edges;
    }

    const Node& m_report;
    double m_width;
    double m_left = 0;
    // The lowest edge so far, from the top of the band; the next row starts here.
    double m_bottom = 0;
    QList<Node> m_placed;
};

} // namespace

void expandShorthands(Node& report, const FieldCatalog& catalog)
{
    // Holds just the styles, which is all that Properties reads of a report, and stays unchanged
    // while the pages are rewritten.
    const Node styles{.kind = "report", .children = report.childrenOfKind("style")};
    for (Node& page : report.children) {
        if (page.kind != "page")
            continue;
        // Tables go first, because the bands they yield contain rows that still have to be laid
        // out.
        page.children = expandTables(styles, page.children, catalog);
        for (Node& band : page.children)
            BandLayout(styles, PageSetup::of(page).widthOf(band.kind)).arrange(band);
    }
}

QString quotedName(const QString& name)
{
    static const QRegularExpression word(R"(^[A-Za-z_][A-Za-z_0-9#]*$)");
    if (word.match(name).hasMatch() && script::Lexer(name).atIdentifier())
        return name;
    // A quote inside the name is doubled: a"b becomes "a""b".
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

} // namespace quenley::report
