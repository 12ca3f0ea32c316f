#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quenley {

struct TPatternRec
{
    QString Old;
    QString New;
};

/// Replaces in one pass: at each position the first pattern that matches wins, and what was put in is not searched.
QString ReplacePatterns(QStringView text, const QList<TPatternRec>& patterns);

/// The text as it stands between the quotes of a JavaScript string. Every kind of line break becomes \n.
QString JsonEscape(QStringView text);

/// Doubles the apostrophes, for the statements that take no parameters. The surrounding quotes are the caller's.
QString QuoteSQLLiteral(QString text);

/// Fills on the left up to `size` characters; never cuts.
QString ProtectText(const QString& value, int size, QChar fill);

/// Puts `count` spaces, or a separator, between every two characters.
QString SpaceChars(const QString& value, int count);
QString SeparateChars(const QString& value, const QString& separator);

/// In upper case and in groups of four. The number is not checked.
QString FormatIBAN(const QString& text);

bool IsPlausibleEMail(QStringView text);

/// `fallback` for null and for whatever is not a 32-bit integer.
int VarToIntDef(const QVariant& value, int fallback);

/// A new GUID in upper case without braces: 36 characters with the dashes, 32 without.
QString NewGUIDWithDashes();
QString NewGUIDHex();

} // namespace quenley
