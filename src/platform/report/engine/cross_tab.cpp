/*
 * Totals records by a row key and a column key and lays the result out as tables of cells. The
 * expressions and looks are compiled once; each call for an item then gathers the records into a
 * fresh matrix, derives the widths from the item's width and adds table after table to one block.
 * Totals sit in the same matrix under a missing key, so they pass through the same code as the
 * other rows and columns.
 */
#include "platform/data/value_format.h"
#include "platform/report/engine/contents.h"
#include "platform/report/engine/records.h"

namespace quenley::report {
namespace {

using script::Variant;

/// A row or a column; one without a key is that of the totals, and comes last.
using Key = std::optional<Variant>;

// A missing key sorts after every present one, and two missing keys count as equal, as the maps
// need.
struct KeyOrder
{
    bool operator()(const Key& left, const Key& right) const { return left && (!right || sortsBefore(*left, *right)); }
};

using Cells = std::map<Key, Accumulator, KeyOrder>;
using Matrix = std::map<Key, Cells, KeyOrder>;

/// Columns that do not fit beside the row headings continue in further tables below.
class CrossTab
{
    Q_DECLARE_TR_FUNCTIONS(report::CrossTab)

public:
    CrossTab(Context& context, const Node& object, const Scope& scope)
        : m_values(context.propertiesOf(object)),
          m_records(context.formulas(), m_values, scope),
          m_rowKey(compile(context, "rows")),
          m_columnKey(compile(context, "columns")),
          m_value(compile(context, "value")),
          m_cell(look(context, object, {}, "right")),
          m_rowHead(look(context, object, {}, "left")),
          m_head(look(context, object, "headStyle", "right")),
          m_corner(look(context, object, "headStyle", "left")),
          m_total(look(context, object, "totalStyle", "right")),
          m_totalHead(look(context, object, "totalStyle", "left"))
    {
    }

    Block layOut(double width)
    {
        const Matrix matrix = gather();
        Block block;
        // Without records not even the totals row exists, and at() below would throw.
        if (matrix.empty())
            return block;
        std::vector<Key> columns;
        // Each record also adds to the totals row, so this row holds every column that occurs,
        // already in order.
        for (const auto& [key, total] : matrix.at(std::nullopt)) {
            if (key || m_values.flag("totals"))
                columns.push_back(key);
        }
        width = std::max(width, 1.0);
        m_columnWidth = std::min(m_values.number("columnWidth"), width / 2);
        m_headWidth = std::min(m_columnWidth * 1.6, width / 2);
        // With a width of 500 and a columnWidth of 80 the heading takes 128, and (500 - 128) / 80
        // leaves room for 4 columns, so 10 columns make tables of 4, 4 and 2. Limiting both widths
        // to half keeps a heading and one column within the item.
        const size_t perTable = std::max(int((width - m_headWidth) / m_columnWidth), 1);
        for (size_t first = 0; first < columns.size(); first += perTable) {
            block.height += first > 0 ? gap : 0;
            addTable(block, matrix, std::span(columns).subspan(first, std::min(perTable, columns.size() - first)));
        }
        return block;
    }

private:
    static constexpr double gap = 4;

    script::Expression compile(Context& context, const QString& property)
    {
        const QString text = m_values.text(property).trimmed();
        // A blank property becomes the constant 1: with blank "columns" all records fall into one
        // column, and with a blank "value" a sum counts them.
        return context.formulas().expression(text.isEmpty() ? "1" : text, m_records.scope());
    }

    static LookPointer look(Context& context, const Node& object, const QString& styleProperty, const QString& align)
    {
        Node extra{"when", {{"align", align}, {"style", object.get(styleProperty)}}};
        // Bold stands in only where the object names no style for its headings or totals.
        if (!styleProperty.isEmpty() && !object.has(styleProperty))
            extra.set("bold", "true");
        return std::make_shared<const Look>(context.propertiesOf(object).overlay(context.report(), extra));
    }

    Matrix gather()
    {
        Matrix matrix;
        const Accumulator blank(m_values.text("function"));
        m_records.forEach([&] {
            const Variant value = m_value();
            const Key column = m_columnKey();
            // Each record goes into four accumulators: its cell, the row's total, the column's
            // total and the grand total. Totals come from the records, not from the cells: an
            // average over 1 and 1 in one column and 4 in another is 2, not 2.5.
            for (const Key& row : {Key(m_rowKey()), Key()}) {
                matrix[row].try_emplace(column, blank).first->second.add(value);
                matrix[row].try_emplace(Key(), blank).first->second.add(value);
            }
        });
        return matrix;
    }

    void addTable(Block& block, const Matrix& matrix, std::span<const Key> columns) const
    {
        std::vector<Item> heads{heading(m_corner, m_values.text("caption"))};
        for (const Key& column : columns)
            heads.push_back(heading(m_head, captionOf(column)));
        addRow(block, heads);

        for (const auto& [key, row] : matrix) {
            if (!key && !m_values.flag("totals"))
                continue;
            std::vector<Item> cells{heading(key ? m_rowHead : m_totalHead, captionOf(key))};
            for (const Key& column : columns) {
                const auto found = row.find(column);
                const Value value = found == row.end() ? Value() : Value::fromVariant(found->second.result());
                cells.push_back({.look = key ? m_cell : m_total,
                                 .text = formatValue(value, m_cell->format),
                                 .value = isText(value.type()) ? Value() : value});
            }
            addRow(block, cells);
        }
    }

    static Item heading(const LookPointer& look, const QString& text) { return {.look = look, .text = text}; }

    QString captionOf(const Key& key) const
    {
        return key                                ? script::toText(*key)
               : m_values.isGiven("totalCaption") ? m_values.text("totalCaption")
                                                  : tr("Total");
    }

    void addRow(Block& block, std::vector<Item>& cells) const
    {
        double left = 0;
        double height = m_cell->heightOf(1);
        for (Item& cell : cells) {
            // Only the first cell starts at 0 and gets the heading's width: 128 and 80 put the
            // cells at 0, 128 and 208.
            cell.rect = {left, block.height, left == 0 ? m_headWidth : m_columnWidth, 0};
            cell.setPlainText(cell.text);
            left = cell.rect.right();
            height = std::max(height, cell.neededHeight());
        }
        // The heights wait until the tallest cell of the row is known. The items are moved out, so
        // the caller's vector is spent.
        for (Item& cell : cells) {
            cell.rect.setHeight(height);
            block.items.push_back(std::move(cell));
        }
        block.height += height;
    }

    // The order matters: m_records is built from m_values, and the expressions need both.
    Properties m_values;
    Records m_records;
    script::Expression m_rowKey, m_columnKey, m_value;
    LookPointer m_cell, m_rowHead, m_head, m_corner, m_total, m_totalHead;
    double m_columnWidth = 0;
    double m_headWidth = 0;
};

} // namespace

Content compileCrossTab(Context& context, const Node& object, const Scope& scope)
{
    // std::function needs a callable that can be copied; the copies share one table.
    return [table = std::make_shared<CrossTab>(context, object, scope)](Item& item) {
        return table->layOut(item.rect.width());
    };
}

} // namespace quenley::report
