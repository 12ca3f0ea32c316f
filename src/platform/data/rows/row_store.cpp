#include "platform/data/rows/row_store.h"

#include "platform/data/cell_coding.h"
#include "platform/data/errors.h"

namespace quenley {
namespace {

/// A String's cell is its offset, followed by this many bits of length.
constexpr int kLengthBits = 26;
constexpr qint64 kLongestText = (1 << kLengthBits) - 1;

} // namespace

std::string_view RowStore::Column::textAt(qint64 bits) const
{
    return {text.data() + (bits >> kLengthBits), static_cast<size_t>(bits & kLongestText)};
}

void RowStore::addColumn(FieldType type, int scale)
{
    const size_t rows = type == FieldType::Unknown ? 0 : m_rowCount;
    m_columns.push_back({type, scale, std::vector<qint64>(rows), std::vector<char>(rows, true)});
}

RowId RowStore::addRow()
{
    for (Column& column : m_columns) {
        if (column.type != FieldType::Unknown) {
            column.cells.push_back(0);
            column.nulls.push_back(true);
        }
    }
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
    return value(cell(id, column), column);
}

Value RowStore::value(const Cell& cell, int column) const
{
    const Column& source = m_columns[column];
    if (cell.isNull)
        return {};
    if (source.isLarge())
        return Value(cell.content).convertedTo(source.type);
    if (source.type != FieldType::String)
        return decodeCell(cell.bits, source.type, source.scale);
    const std::string_view utf8 = source.textAt(cell.bits);
    return QString::fromUtf8(utf8.data(), std::ssize(utf8));
}

void RowStore::setText(RowId id, int column, std::string_view utf8)
{
    if (std::ssize(utf8) > kLongestText)
        throw DataError("A text of this length needs a Memo field.");
    std::string& text = m_columns[column].text;
    setBits(id, column, std::ssize(text) << kLengthBits | std::ssize(utf8));
    text.append(utf8);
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
    const Cell now = cell(id, column);
    if (column >= std::ssize(image))
        return !now.isNull;
    const Cell& before = image[column];
    if (now.isNull || before.isNull)
        return now.isNull != before.isNull;

    const Column& source = m_columns[column];
    if (source.type == FieldType::String)
        return source.textAt(now.bits) != source.textAt(before.bits);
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
    for (int column = 0; column < columnCount(); ++column)
        setCell(id, column, column < std::ssize(image) ? image[column] : Cell());
}

} // namespace quenley
