#include "platform/data/text_pieces.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace quenley {
namespace {

/// The length of the bytes up to the last character that they hold whole: a lead byte among the last three whose
/// character needs more bytes than follow it begins the rest.
qsizetype WholeCharacters(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = static_cast<uchar>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

bool Utf8Pieces::add(QByteArrayView piece)
{
    if (m_rest.isEmpty()) {
        const qsizetype whole = WholeCharacters(piece);
        decode(piece.first(whole));
        m_rest = piece.sliced(whole).toByteArray();
        return m_valid;
    }
    QByteArray bytes = std::exchange(m_rest, {});
    bytes.append(piece);
    const qsizetype whole = WholeCharacters(bytes);
    decode(QByteArrayView(bytes).first(whole));
    m_rest = bytes.sliced(whole);
    return m_valid;
}

bool Utf8Pieces::finish()
{
    decode(std::exchange(m_rest, {}));
    return m_valid;
}

void Utf8Pieces::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // Only the text's first piece may begin with the mark that the decoder drops; a later one keeps it as a character.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        m_begun ? QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom
                                : QStringDecoder::Flag::Stateless);
    m_begun = true;
    const QString text = utf8(bytes);
    m_valid = m_valid && !utf8.hasError();
    if (m_keepText)
        m_text += text.toUtf8();
}

} // namespace quenley
