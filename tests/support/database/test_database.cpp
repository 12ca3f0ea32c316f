/*
 * Gives a test a database file and the helpers that arrange and check its contents. Construction
 * either fills a file in a temporary folder or takes over the options of an existing database, and
 * later connections get their place and login from options(). The SQL helpers go through one
 * SYSDBA connection, opened at first use and then kept. The free functions at the end work in a
 * transaction that the caller brings, and use a TestDatabase, if at all, to prepare the rows their
 * procedures need.
 */
#include "support/database/test_database.h"

#include "platform/data/errors.h"
#include "platform/data/table_file.h"
#include "support/database/test_server.h"

#include <QFile>

namespace quenley {

// GoogleTest finds PrintTo by the namespace of its argument, so it has to stand beside Value. The
// cut at 400 characters keeps a failed comparison of a long text readable.
void PrintTo(const Value& value, std::ostream* stream)
{
    *stream << (value.isNull() ? "<null>" : value.toString().left(400).toStdString());
}

void PrintTo(const Decimal& value, std::ostream* stream)
{
    *stream << value.toString().toStdString();
}

} // namespace quenley

namespace quenley::test {

TestDatabase::TestDatabase(Content content)
{
    fill(content);
}

TestDatabase::TestDatabase(TestServer& server, Content content) : m_server(&server)
{
    fill(content);
}

TestDatabase::TestDatabase(const ConnectionOptions& existing) : m_existing(existing) {}

// Members are destroyed in reverse order of declaration, so the connection of admin() closes
// before the folder that holds its file is removed. Keep m_admin declared after m_folder.
TestDatabase::~TestDatabase() = default;

// Forced writes are off: a commit still reaches the operating system, which is enough to outlive a killed server.
void TestDatabase::fill(Content content)
{
    // A blank file is created without a host even when a server will open it later. The copy
    // relies on the folder being fresh, since QFile::copy does not overwrite an existing file.
    if (content == Blank) {
        Connection().create({.database = fileName(), .user = "SYSDBA"}, false);
    } else if (!QFile::copy(QUENLEY_EMPTY_DATABASE, fileName())) {
        throw Error("The empty database has not been built: " QUENLEY_EMPTY_DATABASE);
    } else {
        // The program fills a new database's lists of countries and currencies at its first start; a test's database
        // is a firm's whose lists are its own, unless the test names them in NOM_STANDARD_LISTS again.
        Connection(options()).defaultTransaction().execute(SqlText::dynamic("delete from NOM_STANDARD_LISTS"));
    }
}

QString TestDatabase::fileName() const
{
    if (m_existing)
        return m_existing->database;
    return m_folder.filePath("test.fdb");
}

ConnectionOptions TestDatabase::options() const
{
    return options("SYSDBA");
}

ConnectionOptions TestDatabase::options(const QString& login) const
{
    // Host, port and file stay those of the existing database; only the login changes, and with it
    // the password, which is left empty for the embedded engine.
    if (m_existing) {
        ConnectionOptions options = *m_existing;
        options.user = login;
        options.password = options.isEmbedded() ? QString() : TestServer::passwordOf(login);
        return options;
    }
    return m_server ? m_server->options(fileName(), login) : ConnectionOptions{.database = fileName(), .user = login};
}

Connection& TestDatabase::admin()
{
    if (!m_admin)
        m_admin = std::make_unique<Connection>(options());
    return *m_admin;
}

void TestDatabase::execute(const QString& sql, const Params& params)
{
    admin().defaultTransaction().execute(SqlText::dynamic(sql), params);
}

Value TestDatabase::scalar(const QString& sql, const Params& params)
{
    return admin().defaultTransaction().scalar(SqlText::dynamic(sql), params);
}

QStringList TestDatabase::rows(const QString& sql, const Params& params)
{
    QStringList lines;
    for (const Query& row : admin().defaultTransaction().query(SqlText::dynamic(sql), params)) {
        QStringList values;
        // A row of true, "Audit" and null becomes "1|Audit|<null>". A "|" inside a value is not
        // escaped, so a line can be split again only when its values hold none.
        for (int i = 0; i < std::ssize(row.columns()); ++i)
            values << (row[i].type() == FieldType::Boolean ? row[i].toInt() : row[i].orElse("<null>")).toString();
        lines << values.join('|');
    }
    return lines;
}

void openOfflineMerge(TestDatabase& db, Transaction& merging, qint64 auditID)
{
    // The login is asked of the merging transaction itself, so that the right and the package go
    // to the employee who opens the merge. A login without an employee account falls back to the
    // administrator's.
    const QString login = merging.scalar(Sql{"select current_user from RDB$DATABASE"}).toString();
    Value employee = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", login}});
    if (employee.isNull())
        employee = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT");
    db.execute("update or insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE) values ('OfflineData', :E, 'W') "
               "matching (ACL_SHIF, EMPLOYEE_ID)",
               {{"E", employee}});
    // An empty table gives 0 + 1 = 1; with 7 as the highest number the package becomes 8.
    const Value package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA");
    db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) values (:D, :E, 1)",
               {{"D", package}, {"E", employee}});
    db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A)",
               {{"D", package}, {"A", auditID}});
    const std::optional<Record> opened =
        merging.row(Sql{"select MAY_CHANGE from OFFLINE_MERGE_START(:A, :R, :D)"},
                    {{"A", auditID}, {"R", "return of package " + package.toString()}, {"D", package}});
    // Only the presence of a row is checked, not the value of MAY_CHANGE. A failed ASSERT leaves
    // this function alone, so the calling test runs on unless it looks for the failure.
    ASSERT_TRUE(opened.has_value()) << login.toStdString() << " opens no merge of engagement " << auditID;
}

void mergeReturn(Transaction& back, qint64 auditID, const QString& returnID, const Value& package,
                 const std::function<void()>& apply)
{
    back.start();
    const Params merging{{"A", auditID}, {"R", returnID}, {"D", package}};
    // Any answer but 1 returns here, before `apply` has run, and leaves the transaction started
    // and uncommitted.
    ASSERT_EQ(back.scalar(Sql{"select MAY_CHANGE from OFFLINE_MERGE_START(:A, :R, :D)"}, merging).toInt(), 1);
    apply();
    back.execute(Sql{"execute procedure OFFLINE_MERGE_FINISH(:A, :R)"}, merging);
    back.commit();
}

void runStatement(Transaction& work, const QString& sql, const Params& params)
{
    // The comparison is case-sensitive and starts at the first character, so a statement to be
    // fetched must begin with a lower-case "select".
    if (sql.startsWith("select"))
        work.scalar(SqlText::dynamic(sql), params);
    else
        work.execute(SqlText::dynamic(sql), params);
}

QStringList sectionKeys(const QString& fileName)
{
    QStringList found;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {"<missing>"};
    TableFileReader reader(file);
    while (reader.next()) {
        // A record with AUDIT_ID 5 and then the values 12 and 3 gives "12:3"; the order is that of
        // the record's columns.
        QStringList key;
        for (const auto& [name, value] : reader.record())
            if (name != "AUDIT_ID")
                key << value.toString();
        found << key.join(':');
    }
    return found;
}

} // namespace quenley::test
