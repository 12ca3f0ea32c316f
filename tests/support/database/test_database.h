#pragma once

#include "platform/data/connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace quenley {

void PrintTo(const Value& value, std::ostream* stream);
void PrintTo(const Decimal& value, std::ostream* stream);

} // namespace quenley

namespace quenley::test {

class TestServer;

/// A database of one test's own, deleted with this object.
class TestDatabase
{
public:
    enum Content {
        Product, ///< a copy of the empty database that the build makes
        Blank,   ///< no objects at all
    };

    /// Opened by the embedded engine.
    explicit TestDatabase(Content content = Product);
    /// Opened through `server`, which must outlive it.
    explicit TestDatabase(TestServer& server, Content content = Product);
    /// One that another process made and keeps, such as the test that started this one: it is neither filled nor
    /// deleted here. Logins have their passwords from TestServer::passwordOf().
    explicit TestDatabase(const ConnectionOptions& existing);
    ~TestDatabase();

    QString fileName() const;
    /// As SYSDBA.
    ConnectionOptions options() const;
    /// As another login. On a server it must have been added with TestServer::addLogin(); the
    /// embedded engine takes any name, and enforces its rights all the same.
    ConnectionOptions options(const QString& login) const;

    /// A connection as SYSDBA that the code under test does not use, to arrange and to check.
    Connection& admin();
    /// These run on admin() and commit.
    void execute(const QString& sql, const Params& params = {});
    Value scalar(const QString& sql, const Params& params = {});
    /// Each row as its values joined by "|", Booleans as 1 and 0, null as "<null>": {"1|Audit", "2|<null>"}.
    QStringList rows(const QString& sql, const Params& params = {});

private:
    void fill(Content content);

    QTemporaryDir m_folder;
    TestServer* m_server = nullptr;
    std::optional<ConnectionOptions> m_existing;
    std::unique_ptr<Connection> m_admin;
};

/// Opens in `merging` the merge of a return into the engagement, as the program opens it before it applies what an
/// offline copy returned: on `db` the login of `merging` is given the right to work offline and a package of its own
/// that carries the engagement. The return's helpers work only in such a transaction.
void openOfflineMerge(TestDatabase& db, Transaction& merging, qint64 auditID);

/// Merges one return of `package` into the engagement in `back`, which is not yet started, as the program does: opens
/// the merge, which must let the member change the engagement, applies in it what `apply` applies, closes the merge and
/// commits.
void mergeReturn(Transaction& back, qint64 auditID, const QString& returnID, const Value& package,
                 const std::function<void()>& apply);

/// Runs the statement `sql` in `work`; a select is fetched, as a selectable procedure runs only as its rows are.
void runStatement(Transaction& work, const QString& sql, const Params& params = {});

/// The keys that each row of a raw-file section names, its columns but AUDIT_ID joined as "key:key";
/// {"<missing>"} when there is no such file.
QStringList sectionKeys(const QString& fileName);

} // namespace quenley::test
