/*
 * Keeps each column in arrays indexed by row, with a null flag beside each cell. addRow() and
 * addColumn() make room in every typed column, so the setters can write to a cell without growing
 * it. Text and the contents of memos and blobs lie outside the cells, and cell() and setCell()
 * carry both parts. image(), differs() and restore() build on these two to copy a row, compare it
 * and put it back.
 */
#include "platform/data/rows/row_store.h"

#include "platform/data/cell_coding.h"
#include "platform/data/errors.h"

namespace quenley {
namespace {

/// A String's cell is its offset, followed by this many bits of length.
constexpr int kLengthBits = 26;
constexpr qint64 kLongestText = (1 << kLengthBits) - 1;

} // namespace

// Text of 5 bytes at offset 10 has the cell 10 << 26 | 5 = 671088645: the shift gives back 10 and
// the mask 5.
std::string_view RowStore::Column::textAt(qint64 bits) const
{
    return {text.data() + (bits >> kLengthBits), static_cast<size_t>(bits & kLongestText)};
}

Value RowStore::Column::valueAt(qint64 bits) const
{
    if (type != FieldType::String)
        return decodeCell(bits, type, scale);
    const std::string_view utf8 = textAt(bits);
    return QString::fromUtf8(utf8.data(), std::ssize(utf8));
}

inline void RowStore::Column::addNull(RowId id)
{
    if (type == FieldType::Unknown)
        return;
    // The cell itself stays uninitialised, so the null flag has to be checked before it is read.
    cells.reserve(id + 1);
    nulls.reserve(id + 1);
    nulls[id] = true;
}

void RowStore::addColumn(FieldType type, int scale)
{
    // Rows that exist already get a null in the new column, or their cells would have no room.
    m_columns.push_back({type, scale});
    for (RowId id = 0; id < m_rowCount; ++id)
        m_columns.back().addNull(id);
}

RowId RowStore::addRow()
{
    for (Column& column : m_columns)
        column.addNull(m_rowCount);
    return m_rowCount++;
}

std::string_view RowStore::text(RowId id, int column) const
{
    const Column& source = m_columns[column];
    if (isNull(id, column) || !isText(source.type))
        return {};
    if (source.type == FieldType::String)
        return source.textAt(source.cells[id]);
    const QByteArray& content = source.contents.at(id);
    return {content.constData(), static_cast<size_t>(content.size())};
}

Value RowStore::value(RowId id, int column) const
{
    const Column& source = m_columns[column];
    if (isNull(id, column))
        return {};
    return source.isLarge() ? value(cell(id, column), column) : source.valueAt(source.cells[id]);
}

Value RowStore::value(const Cell& cell, int column) const
{
    const Column& source = m_columns[column];
    if (cell.isNull)
        return {};
    return source.isLarge() ? Value(cell.content).convertedTo(source.type) : source.valueAt(cell.bits);
}

void RowStore::setText(RowId id, int column, std::string_view utf8)
{
    if (std::ssize(utf8) > kLongestText)
        throw DataError("A text of this length needs a Memo field.");
    Column& target = m_columns[column];
    // The extra byte gives even a column of empty texts a buffer, so that textAt() starts from a
    // real pointer. `utf8` must not point into this column's own text, which growing may move.
    target.text.reserve(target.textLength + utf8.size() + 1);
    std::ranges::copy(utf8, target.text.data() + target.textLength);
    setBits(id, column, target.textLength << kLengthBits | std::ssize(utf8));
    target.textLength += std::ssize(utf8);
}

void RowStore::setValue(RowId id, int column, const Value& value)
{
    const Column& target = m_columns[column];
    if (value.isNull() || target.type == FieldType::Unknown) {
        setCell(id, column, {});
    } else if (target.isLarge()) {
        setCell(id, column, {0, false, value.toBytes()});
    } else if (target.type == FieldType::String) {
        const QByteArray utf8 = value.toBytes();
        setText(id, column, {utf8.constData(), static_cast<size_t>(utf8.size())});
    } else {
        setBits(id, column, encodeCell(value, target.type, target.scale));
    }
}

bool RowStore::isUnreadBlob(const Cell& cell, int column) const
{
    return m_columns[column].type == FieldType::Blob && !cell.isNull && !cell.content;
}

Cell RowStore::cell(RowId id, int column) const
{
    const Column& source = m_columns[column];
    if (isNull(id, column))
        return {};
    // The content is missing for a blob not yet read, which is how isUnreadBlob() tells it.
    const auto content = source.isLarge() ? source.contents.find(id) : source.contents.end();
    return {source.cells[id], false, content == source.contents.end() ? std::nullopt : std::optional(content->second)};
}

void RowStore::setCell(RowId id, int column, const Cell& cell)
{
    Column& target = m_columns[column];
    if (target.type == FieldType::Unknown)
        return;
    target.cells[id] = cell.bits;
    target.nulls[id] = cell.isNull;
    if (cell.content)
        target.contents[id] = *cell.content;
    else if (target.isLarge())
        target.contents.erase(id);
}

bool RowStore::differs(RowId id, int column, const RowImage& image) const
{
    // The column was added after the image was taken, so its former value counts as null.
    if (column >= std::ssize(image))
        return !isNull(id, column);
    const Cell now = cell(id, column);
    const Cell& before = image[column];
    if (now.isNull || before.isNull)
        return now.isNull != before.isNull;

    const Column& source = m_columns[column];
    // Setting the same text again appends a second copy at another offset, so the bits differ
    // although nothing has changed.
    if (source.type == FieldType::String)
        return source.textAt(now.bits) != source.textAt(before.bits);
    // A blob read since the image was taken has content on one side only. Its bits still hold the
    // same ID, so reading does not count as a change.
    return now.content && before.content ? now.content != before.content : now.bits != before.bits;
}

RowImage RowStore::image(RowId id) const
{
    RowImage image;
    image.reserve(m_columns.size());
    for (int column = 0; column < columnCount(); ++column)
        image.push_back(cell(id, column));
    return image;
}

void RowStore::restore(RowId id, const RowImage& image)
{
    // Columns newer than the image become null.
    for (int column = 0; column < columnCount(); ++column)
        setCell(id, column, column < std::ssize(image) ? image[column] : Cell());
}

} // namespace quenley
