#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>

namespace quenley {

class DatabaseError;

enum TServerCode : qint64 {
    scIOError = 335544344,
    scNoPrivilege = 335544352,
    scLogin = 335544472,
    scShutdown = 335544528,
    scUniqueKeyViolation = 335544665,
    scForeignKeyViolation = 335544466,
    // The second code of a foreign key violation: which side of the key was missing.
    scForeignKeyTargetMissing = 335544838,
    scForeignKeyReferencesPresent = 335544839,
};

/// What the user reads in place of the keys that the database's named exceptions carry.
class TFIBExceptionsList
{
public:
    /// The last registration of a key wins.
    void RegisterException(const QString& key, const QString& message) { FMessages.insert(key, message); }

    /// The key itself when nobody has registered it.
    QString GetException(const QString& key) const { return FMessages.value(key, key); }
    bool IsRegistered(const QString& key) const { return FMessages.contains(key); }

private:
    QHash<QString, QString> FMessages;
};

TFIBExceptionsList& FIBExceptionsList();

class TServerMessages
{
    Q_DECLARE_TR_FUNCTIONS(TServerMessages)

public:
    /// The keys of the framework, of the counters and of the audit application as a whole.
    static void RegisterCoreExceptions();

    /// The message for the user: a registered or fixed text where there is one, else the server's own.
    static QString GetTranslatedMessage(const DatabaseError& error);

    /// Whether the database refused with words written for the user (a rule of the firm, a right, a value that must
    /// be unique), rather than with the server's own account of something that went wrong.
    static bool IsMeantForUser(const DatabaseError& error);
};

} // namespace quenley
