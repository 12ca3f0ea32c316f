#include "support/app/test_app.h"
#include "support/sample/sample_rows.h"

#include <QDateTime>

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

// Two users change one record at once, each a column of their own, as the record's window stores only what it
// changed: the one renames the client, say, the other sets its telephone. What she stored stays until she stores
// another: a write that changed one column wrote back the record's other columns as the view had read them, so a
// value stored in between went back to the one before. The columns stand in the client's own row, in its registered
// and contact addresses and its analytic row, which the client's view writes beside it, and in a blob of a template.
// Read committed on the server may pass over the row just as the other's commit of it lands: an update then changes
// no row and says nothing, which the program's own statements on a row run again or refuse, and a read finds none,
// which a snapshot does not. So the one whose column is checked writes as the program does, and reads back what he
// stored in a snapshot.

namespace quenley::test::crowd {
namespace {

struct TwoWriters
{
    const char* what;
    /// What the one writes in a loop, and what the other writes and reads back: ":V" the value, ":K" the record.
    const char* other;
    const char* own;
    const char* read;
};

/// Of `own`'s values stored, how many a write of `other` put back, for some seconds.
int lostWhileAnotherWrites(TestDatabase& db, const TwoWriters& writers, const Value& key, int seconds)
{
    std::atomic<bool> stop = false;
    std::atomic<int> others = 0, owns = 0, lost = 0;
    std::thread other([&] {
        Connection connection(db.options("ANNA"));
        for (int number = 0; !stop; ++number) {
            Transaction save(connection);
            try {
                save.execute(SqlText::dynamic(writers.other), {{"V", QString::number(number)}, {"K", key}});
                save.commit();
                ++others;
            } catch (const std::exception&) {
                // A change at the same moment, told to her.
            }
        }
    });
    {
        Connection connection(db.options("BEN"));
        const qint64 end = QDateTime::currentMSecsSinceEpoch() + seconds * 1000;
        for (int number = 1; QDateTime::currentMSecsSinceEpoch() < end; ++number) {
            const QString value = QString::number(1'000'000 + number);
            try {
                Transaction save(connection);
                save.executeOnRow(SqlText::dynamic(writers.own), {{"V", value}, {"K", key}});
                save.commit();
                ++owns;
            } catch (const std::exception&) {
                continue;
            }
            Transaction read(connection, {.readOnly = true, .snapshot = true});
            if (read.scalar(SqlText::dynamic(writers.read), {{"K", key}}).toString() != value)
                ++lost;
        }
        stop = true;
    }
    other.join();
    std::cout << writers.what << ": " << others << " and " << owns << " stored, " << lost << " put back" << std::endl;
    EXPECT_GT(others, 0) << writers.what;
    return lost;
}

TEST(ClientRecord, ColumnsThatTwoUsersChangeAtOnceAreBothKept)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    for (const char* login : {"ANNA", "BEN"})
        app.addUser(login, {{"Contractors", aclWrite}, {"PMTasks", aclWrite}});
    // A contact address of its own, so that the view writes both addresses.
    const Value client = insertRow(db, "VIEW_CRM_CONTRACTORS",
                                   {{"CONTRACTOR_NAME", "Calder Mills"},
                                    {"CONTRACTOR_ADDRESS_SAME_AS_REG", 0},
                                    {"REG_ADDRESS_STREET", "Mill Lane"},
                                    {"ADDRESS_STREET", "Dock Road"}},
                                   "CONTRACTOR_ID");
    const Value workflow =
        insertRow(db, "VIEW_PM_WORKFLOWS", {{"WORKFLOW_NAME", "Monthly close"}, {"WORKFLOW_HELP", "Close the month."}},
                  "WORKFLOW_ID");
    app.stop();
    db.admin().close();

    const char* const rename = "update VIEW_CRM_CONTRACTORS set CONTRACTOR_NAME = 'Calder Mills ' || :V where "
                               "CONTRACTOR_ID = :K";
    const TwoWriters onTheClient[] = {
        {"a rename and the telephone", rename,
         "update VIEW_CRM_CONTRACTORS set CONTRACTOR_TEL = :V where CONTRACTOR_ID = :K",
         "select CONTRACTOR_TEL from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :K"},
        {"a rename and the registered street", rename,
         "update VIEW_CRM_CONTRACTORS set REG_ADDRESS_STREET = :V where CONTRACTOR_ID = :K",
         "select REG_ADDRESS_STREET from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :K"},
        {"the registered postal code and street",
         "update VIEW_CRM_CONTRACTORS set REG_ADDRESS_POSTAL_CODE = :V where CONTRACTOR_ID = :K",
         "update VIEW_CRM_CONTRACTORS set REG_ADDRESS_STREET = :V where CONTRACTOR_ID = :K",
         "select REG_ADDRESS_STREET from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :K"},
        {"a rename and the contact street", rename,
         "update VIEW_CRM_CONTRACTORS set ADDRESS_STREET = :V where CONTRACTOR_ID = :K",
         "select ADDRESS_STREET from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :K"},
        {"a rename and the financial information", rename,
         "update VIEW_CRM_CONTRACTORS set FINANCIAL_INFORMATION = :V where CONTRACTOR_ID = :K",
         "select FINANCIAL_INFORMATION from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :K"}};
    for (const TwoWriters& writers : onTheClient)
        EXPECT_EQ(lostWhileAnotherWrites(db, writers, client, 10), 0) << writers.what;
    // The template's help is a blob: the templates' list renames it while its editor stores the help.
    const TwoWriters onTheTemplate{
        "a rename and the template's help",
        "update VIEW_PM_WORKFLOWS set WORKFLOW_NAME = 'Monthly close ' || :V where WORKFLOW_ID = :K",
        "update VIEW_PM_WORKFLOWS set WORKFLOW_HELP = :V where WORKFLOW_ID = :K",
        "select WORKFLOW_HELP from VIEW_PM_WORKFLOWS where WORKFLOW_ID = :K"};
    EXPECT_EQ(lostWhileAnotherWrites(db, onTheTemplate, workflow, 10), 0) << onTheTemplate.what;
    // Both addresses, the client's own row and its analytic row hold what was last stored of each.
    Connection check(db.options());
    EXPECT_EQ(check.defaultTransaction()
                  .scalar(Sql{"select CONTRACTOR_ADDRESS_SAME_AS_REG || '|' || (select count(*) from "
                              "CRM_CONTRACTORS_EXT_ADDRESS A where A.CONTRACTOR_ID = C.CONTRACTOR_ID) from "
                              "CRM_CONTRACTORS C where CONTRACTOR_ID = :K"},
                          {{"K", client}})
                  .toString(),
              "0|2");
}

} // namespace
} // namespace quenley::test::crowd
