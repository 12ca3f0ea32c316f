/*
 * Lists the pages that can be hidden, each with its bit and a name that is translated only when
 * asked for, so the shared list itself holds no translated text.
 */
#include "methodology/model/hide_params.h"

#include <QCoreApplication>

namespace quenley {

QString TAuditHideParam::Name() const
{
    return QCoreApplication::translate("TAuditHideParam", FName);
}

const std::vector<TAuditHideParam>& AuditHideParams()
{
    // Built once, on the first call. The order of the entries is the order of the list and is
    // independent of the bits: "Identified risks" with 16 comes first, "Information" with 1 third.
    static const std::vector<TAuditHideParam> pages{
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Identified risks"), hpIdentifiedRisks},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Adjustments"), hpAdjustments},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Information"), hpInformation},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Findings and recommendations"), hpFindings},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Attached files"), hpAttachedFiles},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Control activities"), hpControlActivities},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Tickmarks"), hpTickmarks},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Timesheet"), hpTimesheet},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "General"), hpGeneral},
        {QT_TRANSLATE_NOOP("TAuditHideParam", "Objective"), hpObjective},
    };
    return pages;
}

} // namespace quenley
