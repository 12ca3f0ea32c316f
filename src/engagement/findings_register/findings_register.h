#pragma once

#include "platform/data/value.h"

#include <QCoreApplication>
#include <QList>

namespace quenley {

/// The commands of the findings register that change several findings at once. Each runs one statement per finding,
/// in the order given, in a read-write transaction of its own that is committed after the last; a failing statement
/// leaves all of them undone and passes its error on. An offline copy refuses them all before touching the database.
/// The server decides who may do what: the database's administrator archives, restores and publishes; the team
/// changes, notifies and subscribes.
class TAuditCommonReportsFindingsOperations
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCommonReportsFindingsOperations)

public:
    /// The columns that `SetFieldValue` may write.
    static const QStringList& EditableFields();

    static void Archive(const QList<qint64>& ids);
    static void Restore(const QList<qint64>& ids);
    /// `field` must be one of EditableFields().
    static void SetFieldValue(const QList<qint64>& ids, const QString& field, const Value& value);
    static void SetTrackingVisibility(const QList<qint64>& ids, bool visible);
    /// One request for the whole selection, even an empty one.
    static void SendFindingNotification(const QList<qint64>& ids);
    static void UpdateFindingSubscription(const QList<qint64>& ids, bool subscribe, bool clientEmployees);
    static void UpdateAreaManagerFindingSubscription(const QList<qint64>& ids, bool subscribe);

    /// "<findings><finding ID="1"/>...</findings>".
    static QString FindingList(const QList<qint64>& ids);
};

/// Registers the findings register and its server messages.
void RegisterFindingsRegister();

} // namespace quenley
