#pragma once

#include "core/modules/engagement_elements.h"
#include "platform/xml/xml.h"

#include <QDateTime>
#include <QString>

namespace quenley {

// How values read in the documents that leave the program, in the user's formats.

inline QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

/// The date alone.
QString ShortDateText(const QDateTime& value);
/// The date, with the time when the value has one.
QString DateTimeText(const QDateTime& value);
/// A number with the user's decimal separator.
QString DecimalText(const QString& invariant);

/// Replaces the file by the text in UTF-8 with a byte-order mark, as the engagement file's pages are written.
void WriteUtf8WithBom(const QString& path, const QString& text);

/// The four marks as the engagement file's elements carry them: "Checked" and "true", with "CheckedOn" and
/// "CheckedBy" when set, and so on for the manager's, the partner's and completion.
void SetMarkAttributes(const xml::Element& element, const TReviewMarks& marks);
/// The reviewer's check and completion as a paper's own document carries them: a "Checked" or "Completed" element
/// with the date alone and the employee, when set.
void AppendMarkElements(const xml::Element& element, const TReviewMarks& marks);

} // namespace quenley
