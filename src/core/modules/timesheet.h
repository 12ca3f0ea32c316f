#pragma once

#include "core/modules/audit_app.h"

#include <QDateTime>

namespace quenley {

/// The hours that employees record.
class IAuditTimesheet : public IModule
{
public:
    /// Opens the user's timesheet of that day.
    virtual void TimesheetForDate(const QDateTime& date) = 0;
    virtual void AllRecords() = 0;
    virtual void ReportAllRecords() = 0;
    virtual void Activities() = 0;
};

} // namespace quenley
