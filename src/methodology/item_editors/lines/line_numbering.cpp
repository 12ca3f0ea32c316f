/*
 * Works out the marker shown before a line: the parent's order type picks nothing, its bullet,
 * ownShif or a number, and its numbering picks the notation of that number.
 */
#include "methodology/item_editors/lines/line_numbering.h"

#include "util/procs/numbering.h"

#include <QCoreApplication>

namespace quenley {

QString LineNumbering(const TLineMarking& parent, const QString& ownShif, const QList<int>& path)
{
    switch (parent.OrderType) {
    case iotNone:
        return {};
    case iotBullet:
        return QString(parent.Bullet);
    case iotShif:
        return ownShif;
    case iotNumber:
        break;
    }
    // Only numbers use the path, and back() below needs an entry.
    if (path.isEmpty())
        return {};
    const int n = path.back() + 1;
    switch (parent.Numbering) {
    case inArabic:
        return QString::number(n) + '.';
    case inRoman:
        return IntToRoman(n) + '.';
    case inUCase:
        return IntToAlphabetDigits(n, QCoreApplication::translate("TLineMarking", "ABCDEFGHIJKLMNOPQRSTUVWXYZ")) + '.';
    case inLCase:
        return IntToAlphabetDigits(n, QCoreApplication::translate("TLineMarking", "abcdefghijklmnopqrstuvwxyz")) + ')';
    case inSub: {
        QString text;
        // Joins the whole path, not just n: positions 1, 0, 2 give "2.1.3.".
        for (int position : path)
            text += QString::number(position + 1) + '.';
        return text;
    }
    }
    return {};
}

} // namespace quenley
