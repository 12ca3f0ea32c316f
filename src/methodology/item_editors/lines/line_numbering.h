#pragma once

#include "core/types/audit_types.h"

#include <QString>
#include <QStringList>

namespace quenley {

/// How a parent marks its children; the same rules number checklist questions and program procedures, in a
/// methodology and in an engagement.
struct TLineMarking
{
    TItemOrderType OrderType = iotNone;
    TItemNumbering Numbering = inArabic;
    QChar Bullet;
};

/// What a line shows before its text. `path` holds the positions from 0 of the line and its ancestors below the
/// root, the top level first, so that its last entry is the line's own position.
QString LineNumbering(const TLineMarking& parent, const QString& ownShif, const QList<int>& path);

} // namespace quenley
