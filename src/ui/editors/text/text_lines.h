#pragma once

#include <QStringConverter>
#include <QStringList>

namespace quenley {

/// At any kind of line end. One at the very end begins no further line.
QStringList SplitLines(const QString& text);
/// With CR LF after every line.
QString JoinLines(const QStringList& lines);

QByteArray EncodeWithMark(const QString& text, QStringConverter::Encoding encoding);
/// In the encoding that `original` was read in.
QByteArray EncodeLike(const QString& text, const QByteArray& original);

} // namespace quenley
