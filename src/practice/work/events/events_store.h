#pragma once

#include "platform/data/transaction.h"
#include "platform/widgets/calendar/calendar_model.h"

#include <QCoreApplication>

namespace quenley {

/// Which events a calendar reads, by the permission that opens each view.
enum class TPMEventsScope { Own, Office, Department, OfficeDepartment, All, Visible };

/// The permission code that opens a scope.
QString PermissionOf(TPMEventsScope scope);

/// The events of one calendar as stored: read for the days it shows through the view of its scope, and written
/// through the event procedures, each change in a transaction of its own committed at once. An event's columns
/// beyond the calendar's own travel in its `data` as a map by column name.
class TPMEventsStore
{
    Q_DECLARE_TR_FUNCTIONS(TPMEventsStore)

public:
    explicit TPMEventsStore(TPMEventsScope scope = TPMEventsScope::Own);

    void SetScope(TPMEventsScope scope) { FScope = scope; }
    TPMEventsScope Scope() const { return FScope; }
    /// Employees as the calendar's resources, within the scope's restriction ("Own": the user alone).
    void SetEmployeesAsResources(bool on) { FEmployees = on; }
    /// Only the events of this client (its events tab), or none when null.
    void SetContractor(const Value& contractorID) { FContractor = contractorID; }
    /// What the calendar shows beyond the caption: the client's name after it, the owner's name before it.
    void SetTextParts(bool clientLine, bool ownerLine)
    {
        FClientLine = clientLine;
        FOwnerLine = ownerLine;
    }

    /// How the calendar reads its events: all of one moment. Read committed walks the index of starts while
    /// others commit, so an event moved from behind the walk to before it was met at neither place.
    static constexpr TransactionOptions kReading{.readOnly = true, .snapshot = true};

    /// Reads the clients and the employees, then the events that touch [from, to).
    void Load(const QDate& from, const QDate& to);
    /// Reads the events again for the days last loaded.
    void Reload();

    calendar::CalendarModel Model;
    /// Client names by key, for the text and the editor.
    const std::map<qint64, QString>& Clients() const { return FClients; }

    /// A new event of the current user, or of the slot's employee where the calendar names one.
    calendar::CalendarEvent NewEvent(const calendar::Slot& slot, bool isPrivate) const;
    /// Stores a new event; its key.
    qint64 Insert(const calendar::CalendarEvent& event);
    /// Stores an event as edited; an occurrence of a series changed on its own becomes an event of its own and an
    /// exception date of the series, in one transaction.
    void Update(const calendar::CalendarEvent& event);
    void UpdateOccurrence(const calendar::Occurrence& occurrence, calendar::CalendarEvent changed);
    void Delete(qint64 eventID);
    /// Takes one occurrence out of its series.
    void DeleteOccurrence(const calendar::Occurrence& occurrence);
    /// Moves or resizes what was dragged: a single event, or one occurrence of a series.
    void Move(const calendar::Occurrence& occurrence, const QDateTime& start, const QDateTime& finish, qint64 resource);

    /// Whether the current user may change the event: his own.
    static bool IsOwn(const calendar::CalendarEvent& event);
    /// Whether the current user may add and change events at all, rather than only read them; never on an offline copy.
    static bool MayWrite();

private:
    void ReadClients(Transaction& read);
    void ReadEmployees(Transaction& read);
    void ReadEvents(Transaction& read);
    calendar::CalendarEvent FromRow(const Query& row) const;
    static Params ParamsOf(const calendar::CalendarEvent& event);
    static void CheckRule(const calendar::CalendarEvent& event);

    TPMEventsScope FScope;
    bool FEmployees = false;
    bool FClientLine = true;
    bool FOwnerLine = false;
    Value FContractor;
    QDate FFrom;
    QDate FTo;
    std::map<qint64, QString> FClients;
    std::map<qint64, QString> FEmployeeNames;
};

} // namespace quenley
