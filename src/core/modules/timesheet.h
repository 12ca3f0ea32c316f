#pragma once

#include "core/modules/audit_app.h"

#include <QDate>

#include <vector>

namespace quenley {

/// The user's own records outside the engagements, and the activities and the invoicing that every timesheet shares.
class ITimesheet : public IModule
{
public:
    /// The user's records of that day in the window that keeps its changes until Save; an open one comes to the front.
    virtual void TimesheetForDate(const QDate& date) = 0;
    virtual void TimesheetForContractor(qint64 contractorID) = 0;
    virtual void AllRecords() = 0;
    /// The report of the records outside the engagements, one window at a time; nothing until the report registers.
    virtual void ReportAllRecords() = 0;
    /// Whether that report is there to open.
    virtual bool HasReport() const = 0;
    virtual void Activities() = 0;
    virtual void EditActivities() = 0;
    virtual bool InvoiceRecords(const std::vector<qint64>& records) = 0;
};

/// The hours that employees record.
class IAuditTimesheet : public IModule
{
public:
    /// The user's records of that day; a window that shows them already comes to the front.
    virtual void TimesheetForDate(const QDate& date) = 0;
    /// The user's records for that client.
    virtual void TimesheetForContractor(qint64 contractorID) = 0;
    virtual void AllRecords() = 0;
    virtual void ReportAllRecords() = 0;
    /// Whether the report is there to open; the command waits for it otherwise.
    virtual bool HasReport() const = 0;
    virtual void Activities() = 0;
    /// The activities, modally.
    virtual void EditActivities() = 0;
    /// Asks for the invoice and writes it for those records; true when it was written. A record that the server
    /// refuses is named, and then nothing is written.
    virtual bool InvoiceRecords(const std::vector<qint64>& records) = 0;
};

} // namespace quenley
