#pragma once

#include "engagement/model/audit_data_step.h"

#include <QString>

namespace quenley::test {

/// The section with that code at or below the given one, or null.
inline TAuditDataStep* findSection(TAuditDataStep& step, const QString& code)
{
    if (step.Shif() == code)
        return &step;
    for (int i = 0; i < step.Count(); ++i)
        if (TAuditDataStep* found = findSection(step.Child(i), code))
            return found;
    return nullptr;
}

} // namespace quenley::test
