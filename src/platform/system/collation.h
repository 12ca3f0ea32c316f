#pragma once

#include <QByteArray>
#include <QStringView>

// The order in which people expect texts: by the alphabet of the default locale, whatever the C locale is.

namespace quenley {

/// Negative when `left` comes first, 0 when the two rank equal, positive otherwise.
int collate(QStringView left, QStringView right, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

/// Bytes that compare as collate() compares the texts: quicker when a long list is sorted.
QByteArray collationKey(QStringView text, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive);

} // namespace quenley
