/*
 * Checks that an employee loads and saves his own dashboard row and can reach no other, with the
 * server as the judge. Anna's store uses the program's connection, while Boris and Clara get
 * connections of their own, so three logins work on one table side by side.
 */
#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "services/dashboard/dashboard_store.h"
#include "support/error_text.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Anna's and Boris's dashboards on the private server, both ordinary logins.
TEST(DashboardStore, EachEmployeeReadsAndWritesOnlyHisOwnAtTheServer)
{
    TestServices services(TestServices::Server);
    services.addUser("ANNA");
    services.addUser("BORIS");
    services.restart("ANNA");

    TDashboardStore annas(VelDM->cnVel);
    EXPECT_EQ(annas.Load(), std::nullopt) << "a first start has none";
    const TDashboardData arranged{"[lgUserTasks]\nParentName=Tasks\n", "<?xml version=\"1.0\"?><Config/>"};
    annas.Save(arranged);
    EXPECT_EQ(annas.Load(), arranged);
    // An empty config replaces the stored one, and the save after it brings back the full pair
    // that the check after Boris's attempts compares with.
    annas.Save({arranged.Layout, {}});
    EXPECT_EQ(annas.Load(), (TDashboardData{arranged.Layout, {}}));
    annas.Save(arranged);

    Connection boris(services.database().options("BORIS"));
    TDashboardStore his(boris);
    EXPECT_EQ(his.Load(), std::nullopt) << "another employee does not get Anna's";
    his.Save({"[lgAllEvents]\n", {}});
    EXPECT_EQ(his.Load(), (TDashboardData{"[lgAllEvents]\n", {}}));
    // Returns the text of the error that the statement raises on Boris's connection.
    const auto as = [&](const QString& sql) {
        return errorOf([&] {
            Transaction work(boris);
            work.execute(SqlText::dynamic(sql));
            work.commit();
        });
    };
    // Both ways are tried, the table and the view; a statement that slipped through would be
    // committed and show in the checks below.
    for (const char* reach : {"select count(*) from CORE_DASHBOARD", "update CORE_DASHBOARD set USER_DASHBOARD = null",
                              "delete from CORE_DASHBOARD", "update VIEW_CORE_DASHBOARD set USER_DASHBOARD = null",
                              "delete from VIEW_CORE_DASHBOARD"})
        EXPECT_THAT(as(reach), HasSubstr("no permission")) << reach;
    EXPECT_EQ(annas.Load(), arranged) << "Boris's saves leave Anna's row alone";
    EXPECT_EQ(services.database().scalar("select count(*) from CORE_DASHBOARD").toInt(), 2);

    // A login that is no employee has no dashboard to store.
    services.server().addLogin("CLARA");
    Connection clara(services.database().options("CLARA"));
    // The rows are counted afterwards, since a refused Save must not leave one.
    EXPECT_THROW(TDashboardStore(clara).Save(arranged), Error);
    EXPECT_EQ(services.database().scalar("select count(*) from CORE_DASHBOARD").toInt(), 2);
}

} // namespace
} // namespace quenley::test
