#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <utility>

namespace quenley {

/// A UTF-8 text that comes in pieces, such as a long text streamed from the server or from a file, checked and read as
/// the whole would be: each piece is decoded up to its last whole character and the rest waits for the next, so that a
/// character split between two pieces reads as one, and only a text that ends within a character ends badly.
class Utf8Pieces
{
public:
    /// With `keepText`, text() gathers what the pieces read as.
    explicit Utf8Pieces(bool keepText) : m_keepText(keepText) {}

    /// False once the text so far holds bytes that are no UTF-8.
    bool add(QByteArrayView piece);
    /// The end of the text: false where it holds bytes that are no UTF-8, or ends within a character.
    bool finish();
    /// The UTF-8 of what the pieces decoded since the last call read as, as QString::fromUtf8 reads the whole text:
    /// each byte that is no UTF-8 replaced by U+FFFD, and a byte-order mark that begins the text dropped.
    QByteArray takeText() { return std::exchange(m_text, {}); }

private:
    void decode(QByteArrayView bytes);

    QByteArray m_rest;
    QByteArray m_text;
    bool m_keepText = false;
    bool m_begun = false;
    bool m_valid = true;
};

} // namespace quenley
