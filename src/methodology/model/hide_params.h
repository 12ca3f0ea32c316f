#pragma once

#include <QString>

#include <vector>

namespace quenley {

/// The pages of an item's window in an engagement, as bits of the item's HideParams. A set bit hides the page.
enum THidePage : qint64 {
    hpInformation = 1,
    hpGeneral = 2,
    hpAdjustments = 4,
    hpFindings = 8,
    hpIdentifiedRisks = 16,
    hpControlActivities = 32,
    hpTickmarks = 64,
    hpTimesheet = 128,
    hpAttachedFiles = 256,
    hpObjective = 512,
};

class TAuditHideParam
{
public:
    /// The name is untranslated, marked in the context "TAuditHideParam".
    TAuditHideParam(const char* name, qint64 value) : FName(name), FValue(value) {}

    QString Name() const;
    qint64 Value() const { return FValue; }

private:
    const char* FName;
    qint64 FValue;
};

/// The pages that an item can hide, in their fixed order.
const std::vector<TAuditHideParam>& AuditHideParams();

} // namespace quenley
