/*
 * Turns a table into ordinary bands: headers, group headers, a data band, group footers and a
 * footer. The constructor settles the columns and takes off the attributes that concern the table
 * as a whole, and bands() then adds the bands in printing order. Nested tables go through the same
 * class one level deeper. The cells are left in rows with widths such as "30+2*", which the band
 * layout resolves later, so a caption, a value and a total of one column come to stand under each
 * other.
 */
#include "platform/report/model/table_shorthand.h"

#include "platform/report/model/properties.h"
#include "platform/report/model/schema.h"

namespace quenley::report {
namespace {

// Good for one call of bands(), which takes attributes out of the table and collects its result in
// a member.
class Table
{
public:
    Table(const Node& report, const Node& table, const FieldCatalog& catalog, int level)
        : m_report(report),
          m_table(table),
          m_catalog(catalog),
          m_level(level),
          m_columns(table.childrenOfKind("column"))
    {
        // Only a table that leaves its records' layout to the fields lists them; one with rows, texts or memos of
        // its own has chosen what to show.
        const bool laidOut = std::ranges::any_of(table.children, [](const Node& child) {
            const Kind* kind = findKind(child.kind);
            // A `row`, `field` or `memo` has no kind in the schema, so the lookup gives null and
            // the child counts as a layout; a band does not.
            return child.kind != "column" && child.kind != "group" && child.kind != "table" &&
                   !(kind && kind->role == Role::Band);
        });
        // Columns from the catalogue already have their alignment; those written in the template
        // get it in the other branch.
        if (m_columns.isEmpty() && catalog && !laidOut)
            m_columns = columnsFor(catalog(table.get("source")));
        else if (catalog)
            alignNumbers(catalog(table.get("source")));
        // Taken here so that add() can give the indent and the condition to each band. A table of
        // the first level prints without records unless it says otherwise; a nested one does so
        // only if it asks.
        m_indent = m_table.take("indent");
        m_condition = m_table.take("if");
        m_showEmpty = m_table.has("showEmpty") ? m_table.take("showEmpty") : level == 1 ? "true" : "";
    }

    QList<Node> bands()
    {
        // Has to be taken before addData(), which hands the remaining attributes to the data band.
        const QString totalCaption = m_table.take("total");
        const QList<Node> groups = m_table.childrenOfKind("group");
        addHeaders();
        for (const Node& group : groups)
            addGroupHeader(group);
        addData();
        // Footers close the groups from the inside out: for groups A and B the order is A, B,
        // data, B, A. A group without a total still gets its footer, with nothing in it.
        for (const Node& group : groups | std::views::reverse)
            add("groupFooter", group.has("total") ? totals(group.get("total"), "subtotal") : QList<Node>());
        // The space leaves a gap below the table, 4 mm at the first level and 2 mm deeper down,
        // and is there without totals too.
        add("footer", totals(totalCaption, "total") << Node{"space", {{"h", m_level == 1 ? "4" : "2"}}})
            .set("showEmpty", m_showEmpty);
        return m_bands;
    }

private:
    static QList<Node> columnsFor(const QList<FieldSummary>& fields)
    {
        QList<Node> columns;
        for (const FieldSummary& field : fields) {
            // The width in characters becomes a number of shares, held between 10 and 30: a field
            // of 4 characters gets "10*", one of 80 gets "30*". Thus a long field cannot crowd out
            // the others.
            columns << Node{"column", {{"caption", field.caption}, {"field", quotedName(field.name)}}}
                           .set("w", QString("%1*").arg(std::clamp(field.width, 10, 30)))
                           .set("align", field.isNumber ? "right" : "");
        }
        return columns;
    }

    /// A column of a number field that neither it nor its style places stands right, as those listed for the fields
    /// do: figures are read down their last digits.
    void alignNumbers(const QList<FieldSummary>& fields)
    {
        for (Node& column : m_columns) {
            if (!column.has("field") || column.has("as") || isPlaced(column))
                continue;
            const QString name = column.get("field");
            // A template may write the name with or without quotes, so both spellings are
            // compared.
            if (std::ranges::any_of(fields, [&](const FieldSummary& field) {
                    return field.isNumber && (quotedName(field.name) == name || field.name == name);
                }))
                column.set("align", "right");
        }
    }

    /// Whether the column or one of its styles, the default among them, gives it an alignment.
    bool isPlaced(const Node& column) const
    {
        const QStringList styles = QStringList{"default"} + column.get("style").split(' ', Qt::SkipEmptyParts);
        return column.has("align") || std::ranges::any_of(m_report.childrenOfKind("style"), [&](const Node& style) {
                   return style.has("align") && styles.contains(style.get("name"));
               });
    }

    Node& add(const QString& kind, const QList<Node>& contents)
    {
        m_bands << Node{.kind = kind, .children = contents};
        // The reference leads into the list and holds until the next band is added, so callers
        // finish their settings at once. Level 1 is the schema's default and is not written.
        return m_bands.last()
            .set("level", m_level > 1 ? QString::number(m_level) : "")
            .set("indent", m_indent)
            .set("if", m_condition);
    }

    static Node text(const QString& content, const QString& style) { return {"text", {{"style", style}}, content}; }

    /// The cell, as wide as the columns from `first` to `last`.
    Node span(qsizetype first, qsizetype last, Node cell) const
    {
        // Columns of "20" and "2*" give a cell of "20+2*", which takes the same part of the row as
        // the two do.
        CellWidth width;
        for (qsizetype i = first; i <= last; ++i)
            width += CellWidth::of(m_report, m_columns[i]);
        return cell.set("w", width.toString());
    }

    void addHeaders()
    {
        const qsizetype first = m_bands.size();
        // The caption is printed once, while the header with the column captions repeats on each
        // page.
        if (m_table.has("caption"))
            add("header", {text(m_table.take("caption"), "heading")}).set("showEmpty", m_showEmpty);
        if (std::ranges::any_of(m_columns, [](const Node& column) { return column.has("caption"); }))
            add("header", overCaptions() << captions()).set("repeat", "true").set("showEmpty", m_showEmpty);
        // The page break belongs before the first header, whichever that is. Without a header it
        // stays with the table and reaches the data band.
        if (m_bands.size() > first)
            m_bands[first].set("newPage", m_table.take("newPage"));
    }

    Node captions() const
    {
        Node row{"row"};
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            // A caption follows its column, through styles as well; over a check box it is
            // centred. Left is not written, so the style "head" can still decide.
            const QString align =
                m_columns[i].get("as") == "check" ? "center" : Properties(m_report, m_columns[i]).text("align");
            row.children << span(i, i,
                                 text(m_columns[i].get("caption"), "head").set("align", align == "left" ? "" : align));
        }
        return row;
    }

    /// A row with one caption over each run of columns that have the same `over`.
    QList<Node> overCaptions() const
    {
        if (std::ranges::none_of(m_columns, [](const Node& column) { return column.has("over"); }))
            return {};
        Node row{"row"};
        // After a run, `last` stands on its final column, and ++last moves both to the next one.
        // For A, A, none, B the runs are 0 to 1, 2 and 3. A run without a caption gets an empty
        // cell, to keep the later ones above their columns.
        for (qsizetype first = 0, last = 0; first < m_columns.size(); first = ++last) {
            const QString over = m_columns[first].get("over");
            while (last + 1 < m_columns.size() && m_columns[last + 1].get("over") == over)
                ++last;
            row.children << span(first, last, text(over, over.isEmpty() ? "head" : "head over"));
        }
        return {row};
    }

    void addGroupHeader(Node group)
    {
        // What concerns the band is taken off, and the rest of the group becomes the text in it.
        // Without content of its own it shows the value grouped by.
        const QString by = group.take("by");
        const QString newPage = group.take("newPage");
        group.take("total");
        group.kind = "text";
        prependStyle(group, "group");
        if (group.text.isEmpty())
            group.text = '[' + by + ']';
        add("groupHeader", {group}).set("by", by).set("newPage", newPage);
    }

    void addData()
    {
        Node row{"row"};
        for (Node cell : std::as_const(m_columns)) {
            // These belong to the headers and footers. The loop works on copies, since the totals
            // still need them afterwards.
            for (const char* attribute : {"caption", "over", "total"})
                cell.take(attribute);
            cell.kind = cell.has("as") ? cell.take("as") : "text";
            prependStyle(cell, "cell");
            row.children << cell;
        }
        // The row of columns comes first and the table's other contents below it in the same band.
        // Nested tables and bands are collected apart, to follow the data band.
        QList<Node> contents{row};
        QList<Node> details;
        for (const Node& child : std::as_const(m_table.children)) {
            const Kind* kind = findKind(child.kind);
            if (child.kind == "table")
                details += Table(m_report, child, m_catalog, m_level + 1).bands();
            else if (kind && kind->role == Role::Band)
                details << Node(child).set("level", std::max(child.get("level").toInt(), m_level + 1));
            else if (child.kind != "column" && child.kind != "group")
                contents << child;
        }
        // What is left by now, such as the source, the filter and the sorting, describes the
        // records.
        add("data", contents).attributes.insert(m_table.attributes);
        m_bands += details;
    }

    /// `total` names a function of the column's field, or is the whole text.
    static QString totalText(const Node& column)
    {
        const QString total = column.get("total");
        if (total.isEmpty() || total.contains('['))
            return total;
        // Without a field the expression comes from the text, less its brackets: "[A*B]" with the
        // total "sum" gives "[SUM(A*B)]". An empty text has nothing to cut off at the end.
        const QString value =
            column.has("field") ? column.get("field") : column.text.mid(1).chopped(!column.text.isEmpty());
        return total == "count" ? "[COUNT()]" : QString("[%1(%2)]").arg(total.toUpper(), value);
    }

    QList<Node> totals(const QString& caption, const QString& style) const
    {
        const auto found = std::ranges::find_if(m_columns, [](const Node& column) { return column.has("total"); });
        if (found == m_columns.end())
            return {};
        // The caption spans the columns before the first total. If the first column has one, no
        // room is left and the caption is dropped.
        const qsizetype first = found - m_columns.begin();
        Node row{"row"};
        if (first > 0)
            row.children << span(0, first - 1, text(caption, style));
        for (qsizetype i = first; i < m_columns.size(); ++i) {
            // A later column without a total gets an empty cell, which keeps the following ones in
            // place.
            Node cell = text(totalText(m_columns[i]), m_columns[i].get("style"));
            prependStyle(cell, style);
            row.children << span(
                i, i, cell.set("format", m_columns[i].get("format")).set("align", m_columns[i].get("align")));
        }
        return {row};
    }

    const Node& m_report;
    Node m_table; ///< Its attributes go to the data band, once those of the table as a whole are taken.
    const FieldCatalog& m_catalog;
    int m_level;
    QList<Node> m_columns;
    QString m_indent;
    QString m_condition;
    QString m_showEmpty;
    QList<Node> m_bands;
};

} // namespace

QList<Node> expandTables(const Node& report, const QList<Node>& bands, const FieldCatalog& catalog)
{
    QList<Node> expanded;
    for (const Node& band : bands) {
        // A table is replaced where it stands and other bands pass through, so the order on the
        // page is kept.
        if (band.kind == "table")
            expanded += Table(report, band, catalog, std::max(band.get("level").toInt(), 1)).bands();
        else
            expanded << band;
    }
    return expanded;
}

CellWidth CellWidth::of(const Node& report, const Node& cell)
{
    const Properties values(report, cell);
    CellWidth width;
    // A cell without a width takes one share, not the schema's default. "30+2*" gives 30 mm and 2
    // shares; a bare "*" needs its own case, as nothing would be left to convert.
    for (const QString& term : (values.isGiven("w") ? values.text("w") : "*").split('+')) {
        if (term.endsWith('*'))
            width.shares += term == "*" ? 1 : term.chopped(1).toDouble();
        else
            width.millimetres += term.toDouble();
    }
    return width;
}

CellWidth& CellWidth::operator+=(const CellWidth& other)
{
    // The two parts stay apart, because what a share is worth is known only once the whole row has
    // been added up.
    millimetres += other.millimetres;
    shares += other.shares;
    return *this;
}

QString CellWidth::toString() const
{
    // Written so that of() reads the same width back; with no shares it is "20+0*".
    return QString("%1+%2*").arg(millimetres).arg(shares);
}

void prependStyle(Node& node, const QString& style)
{
    // Later styles win, so the node's own keep the upper hand. Trimming drops the blank when one
    // side is empty, and with both empty no attribute remains.
    node.set("style", QString(style + ' ' + node.get("style")).trimmed());
}

} // namespace quenley::report
