#include "support/app/test_app.h"
#include "support/sample/sample_rows.h"

#include <QDateTime>

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

// Two users change one client's record at once, each a column of their own, as the record's window stores only what
// it changed: the one renames the client, the other sets its telephone. The telephone that she stored stays until she
// stores another: the rename wrote back the record's other columns as the view had read them, so a telephone stored
// in between went back to the one before.

namespace quenley::test::crowd {
namespace {

TEST(ClientRecord, ColumnsThatTwoUsersChangeAtOnceAreBothKept)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.addUser("BEN", {{"Contractors", aclWrite}});
    const Value client = insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    app.stop();
    db.admin().close();

    std::atomic<bool> stop = false;
    std::atomic<int> renames = 0, phones = 0, lost = 0;
    std::thread renaming([&] {
        Connection connection(db.options("ANNA"));
        for (int number = 0; !stop; ++number) {
            Transaction save(connection);
            try {
                save.execute(SqlText::dynamic("update VIEW_CRM_CONTRACTORS set CONTRACTOR_NAME = :V where "
                                              "CONTRACTOR_ID = :C"),
                             {{"V", "Calder Mills " + QString::number(number)}, {"C", client}});
                save.commit();
                ++renames;
            } catch (const std::exception&) {
                // A change at the same moment, told to her.
            }
        }
    });
    {
        Connection connection(db.options("BEN"));
        const qint64 end = QDateTime::currentMSecsSinceEpoch() + 20'000;
        for (int number = 1; QDateTime::currentMSecsSinceEpoch() < end; ++number) {
            const QString phone = QString::number(1'000'000 + number);
            try {
                Transaction save(connection);
                save.execute(SqlText::dynamic("update VIEW_CRM_CONTRACTORS set CONTRACTOR_TEL = :V where "
                                              "CONTRACTOR_ID = :C"),
                             {{"V", phone}, {"C", client}});
                save.commit();
                ++phones;
            } catch (const std::exception&) {
                continue;
            }
            Transaction read(connection, Transaction::ReadOnly);
            if (read.scalar(Sql{"select CONTRACTOR_TEL from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :C"},
                            {{"C", client}})
                    .toString() != phone)
                ++lost;
        }
        stop = true;
    }
    renaming.join();
    std::cout << renames << " renames and " << phones << " telephones stored" << std::endl;
    EXPECT_EQ(lost, 0) << "telephones stored and then put back by a rename";
    EXPECT_GT(renames, 0);
}

} // namespace
} // namespace quenley::test::crowd
