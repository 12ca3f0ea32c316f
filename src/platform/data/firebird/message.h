#pragma once

#include "platform/data/firebird/status.h"
#include "platform/data/value.h"

#include <cstring>
#include <string_view>

namespace quenley::firebird {

/// The parameters or the current row of a statement, in the server's layout. Fixed-size values pass as cells (see
/// encodeCell()), a blob as its ID.
class Message
{
public:
    enum Direction { Input, Output };

    Message() = default;
    Message(Firebird::IMessageMetadata* metadata, Direction direction);

    Firebird::IMessageMetadata* metadata() const { return m_metadata.get(); }
    void* data() { return m_buffer.data(); }
    const std::vector<ColumnInfo>& columns() const { return m_columns; }

    bool isNull(int index) const { return read<short>(m_places[index].nullOffset) != 0; }
    qint64 cell(int index) const;
    /// Of a CHAR without its padding.
    std::string_view bytes(int index) const;
    /// A Memo or Blob that is kept apart from the row, unlike a string of bytes.
    bool isBlobId(int index) const;
    /// Of a CHAR; also of a parameter that is compared with a literal.
    bool hasFixedLength(int index) const { return m_places[index].fixedLength; }

    void setNull(int index, bool null) { write<short>(m_places[index].nullOffset, null ? -1 : 0); }
    void setCell(int index, qint64 cell);
    /// Answers false when the text had to be cut.
    bool setBytes(int index, const QByteArray& bytes);

private:
    struct Place
    {
        unsigned type;
        unsigned length;
        unsigned offset;
        unsigned nullOffset;
        bool fixedLength;
    };

    template <typename T>
    T read(unsigned offset) const
    {
        T value;
        std::memcpy(&value, m_buffer.data() + offset, sizeof value);
        return value;
    }

    template <typename T>
    void write(unsigned offset, T value)
    {
        std::memcpy(m_buffer.data() + offset, &value, sizeof value);
    }

    template <typename T>
    void writeChecked(int index, qint64 cell);

    Ref<Firebird::IMessageMetadata> m_metadata;
    std::vector<Place> m_places;
    std::vector<ColumnInfo> m_columns;
    std::vector<char> m_buffer;
};

} // namespace quenley::firebird
