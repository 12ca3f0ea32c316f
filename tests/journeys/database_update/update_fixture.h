#pragma once

#include "core/updates/update_documents.h"
#include "platform/archive/archive.h"
#include "support/services/test_services.h"

namespace quenley::test {

/// A program that is not started yet, with a database and an update package that the test arranges.
/// The package begins as the shipped one, without scripts.
class UpdateFixture : public testing::Test
{
protected:
    explicit UpdateFixture(TestServices::Place place = TestServices::Embedded);

    void setSystemParam(const QString& name, const QString& value);
    QString systemParam(const QString& name);

    /// Adds a script to the step of that name, and widens the ranges to hold it.
    void addScript(const QString& step, const QString& module, const QString& from, const QString& to,
                   const QStringList& statements = {});
    /// A statement whose running shows in marks().
    static QString mark(const QString& name);
    QStringList marks();

    /// Logs on once with the dialogs expected before. False when the program does not start.
    bool logOn(const QString& login = "SYSDBA");
    /// The same for a logon that ends in that error, after which the user gives up.
    void expectRefusal(const QString& message, const QString& login = "SYSDBA");

    /// These queue the user's answers for the next logon.
    void answer(const QString& message, const QString& button);
    void declineBackup();
    void then(std::function<void()> expectation) { m_answers.push_back(std::move(expectation)); }

    TestServices services;
    TestDatabase& db = services.database();
    UiDriver& ui = services.ui;
    QTemporaryDir folder;
    TDatabaseUpdates index;
    QList<ArchiveFile> files;

private:
    std::vector<std::function<void()>> m_answers;
};

} // namespace quenley::test
