#pragma once

#include "platform/data/row.h"
#include "platform/data/rows/growing_array.h"

#include <string_view>
#include <unordered_map>

namespace quenley {

/// One cell taken out of a RowStore, and good only for that store.
struct Cell
{
    qint64 bits = 0;
    bool isNull = true;
    std::optional<QByteArray> content; ///< of a Memo or Blob, once it is in memory
};

/// A copy of a row. Columns added since it was taken are missing.
using RowImage = std::vector<Cell>;

/// The values of a table, column by column, nine bytes to a cell.
///
/// A fixed-size value is the cell itself (see encodeCell()). A String is a place in its column's UTF-8 text, which only
/// grows, so that a RowImage stays valid. Memos and blobs are kept aside; a blob that has not been read has the
/// server's ID in its cell.
class RowStore
{
public:
    /// A column of the type Unknown holds nothing, and reads as null.
    void addColumn(FieldType type, int scale);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    FieldType type(int column) const { return m_columns[column].type; }
    int scale(int column) const { return m_columns[column].scale; }
    int rowCount() const { return m_rowCount; }
    RowId addRow();

    bool isNull(RowId id, int column) const
    {
        const Column& source = m_columns[column];
        return id < 0 || id >= m_rowCount || source.type == FieldType::Unknown || source.nulls[id];
    }
    qint64 bits(RowId id, int column) const { return isNull(id, column) ? 0 : m_columns[column].cells[id]; }
    std::string_view text(RowId id, int column) const;
    Value value(RowId id, int column) const;
    Value value(const Cell& cell, int column) const;

    void setBits(RowId id, int column, qint64 bits)
    {
        m_columns[column].cells[id] = bits;
        m_columns[column].nulls[id] = false;
    }
    void setText(RowId id, int column, std::string_view utf8);
    void setValue(RowId id, int column, const Value& value);

    bool isUnreadBlob(const Cell& cell, int column) const;
    Cell cell(RowId id, int column) const;
    void setCell(RowId id, int column, const Cell& cell);
    bool differs(RowId id, int column, const RowImage& image) const;
    RowImage image(RowId id) const;
    void restore(RowId id, const RowImage& image);

private:
    struct Column
    {
        FieldType type;
        int scale;
        GrowingArray<qint64> cells;
        GrowingArray<bool> nulls;
        GrowingArray<char> text;
        qint64 textLength = 0;
        std::unordered_map<RowId, QByteArray> contents;

        bool isLarge() const { return type == FieldType::Memo || type == FieldType::Blob; }
        std::string_view textAt(qint64 bits) const;
        Value valueAt(qint64 bits) const;
        void addNull(RowId id);
    };

    std::vector<Column> m_columns;
    int m_rowCount = 0;
};

} // namespace quenley
