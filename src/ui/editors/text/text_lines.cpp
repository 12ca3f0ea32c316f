/*
 * Splits and joins lines and encodes text for files, choosing the encoding from a byte-order mark
 * or the original bytes.
 */
#include "ui/editors/text/text_lines.h"

#include "platform/system/code_pages.h"

#include <QRegularExpression>

namespace quenley {

QStringList SplitLines(const QString& text)
{
    // CR LF comes first, or the pair would count as two line ends.
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    QStringList lines = text.split(lineEnd);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n";
}

QByteArray EncodeWithMark(const QString& text, QStringConverter::Encoding encoding)
{
    return QStringEncoder(encoding).encode(QString(QChar::ByteOrderMark) + text);
}

QByteArray EncodeLike(const QString& text, const QByteArray& original)
{
    if (const auto marked = QStringConverter::encodingForData(original))
        return EncodeWithMark(text, *marked);
    // Without a mark, bytes that survive decoding and re-encoding as UTF-8 are taken for UTF-8.
    return decodeTextFile(original).toUtf8() == original ? text.toUtf8() : encodeText(text);
}

} // namespace quenley
