#include "rights_sweep_fixture.h"

#include "support/error_text.h"

#include <thread>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The analysis of the statements of Calder Mills, under the members' own logins: NAIR has full access at the root,
/// READER may only read, MEMBER is denied section A, DENIED the whole engagement, OUTSIDER is on no team.
class StatementAnalysisRightsOnServer : public RightsSweepOnServer
{
protected:
    StatementAnalysisRightsOnServer()
    {
        line = db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_ID",
                         {{"A", engagement}})
                   .toInt64();
    }

    QString save(const QString& login, int material)
    {
        return QString::fromStdString(
            runAs(login, "execute procedure UPDATE_AD_ACCOUNTITEMS_MAT(:L, :A, :M, null, null, null, 'Seen', 1)",
                  {{"L", line}, {"A", engagement}, {"M", material}}));
    }

    QString stored()
    {
        return db
            .scalar("select coalesce(max(IS_MATERIAL), -1) from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A and "
                    "ACCOUNTITEM_ID = :L",
                    {{"A", engagement}, {"L", line}})
            .toString();
    }

    qint64 line = -1;
};

TEST_F(StatementAnalysisRightsOnServer, OnlyFullAccessAtTheRootDecidesAndReadAccessThereReads)
{
    ASSERT_GT(line, 0);
    for (const auto& [login, refusal] :
         {std::pair{"READER", "ERRNOPERMISSIONS"}, {"DENIED", "ERRNOPERMISSIONS"}, {"OUTSIDER", "ERRNOTATEAMMEMBER"}})
        EXPECT_THAT(save(login, 1).toStdString(), HasSubstr(refusal)) << login;
    EXPECT_EQ(stored(), "-1");
    EXPECT_EQ(save("MEMBER", 1), "no error");
    EXPECT_EQ(save("NAIR", 1), "no error");
    EXPECT_EQ(stored(), "1");

    const Params on{{"A", engagement}, {"L", line}};
    for (const char* read : {"select count(*) from VIEW_USER_RD_SFP_ASSESSMENT where AUDIT_ID = :A and ITEM_ID = :L "
                             "and IS_MATERIAL = 1",
                             "select count(*) from VIEW_USER_AD_SFP_MATERIALITY where AUDIT_ID = :A"})
        for (const auto& [login, expected] :
             {std::pair{"READER", "1"}, {"MEMBER", "1"}, {"DENIED", "0"}, {"OUTSIDER", "0"}})
            EXPECT_EQ(scalarAs(login, read, on), expected) << login << ": " << read;

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(save("NAIR", 0).toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored(), "1");
}

// Two members decide a line that has no row yet at the same moment: the later is told to try again, and the first's
// decision stands.
TEST_F(StatementAnalysisRightsOnServer, TwoWhoDecideALineFirstAtTheSameMomentAreToldSoAndTheFirstStands)
{
    Connection nair(db.options("NAIR"));
    Transaction first(nair);
    first.execute(SqlText::dynamic("execute procedure UPDATE_AD_ACCOUNTITEMS_MAT(:L, :A, 1, null, null, null, "
                                   "'First', 1)"),
                  {{"L", line}, {"A", engagement}});
    std::string later;
    std::thread member([&] { later = QString(save("MEMBER", 0)).toStdString(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    first.commit();
    member.join();
    EXPECT_THAT(later, HasSubstr("ERRCHANGEDBYANOTHERUSER"));
    EXPECT_EQ(db.scalar("select NOTE from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A and ACCOUNTITEM_ID = :L",
                        {{"A", engagement}, {"L", line}})
                  .toString(),
              "First");
}

TEST_F(StatementAnalysisRightsOnServer, AReturnDecidesALineOnlyUnderItsOwnKeyAndCountsEveryRowItSkips)
{
    const qint64 next = db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A "
                                  "and ITEM_ID <> :L order by ITEM_ID",
                                  {{"A", engagement}, {"L", line}})
                            .toInt64();
    const Params on{{"A", engagement}, {"L", line}, {"N", next}, {"UNKNOWN", line + 100000}};
    const auto decided = [&] {
        return db.rows(
            "select ACCOUNTITEM_ID - cast(:L as bigint), IS_MATERIAL, DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING, NOTE "
            "from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A order by 1",
            on);
    };
    const QString insert = "insert into VIEW_USER_AD_SFP_MATERIAL_S (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, "
                           "DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING, NOTE) values (%1, :A, %2, '%3')";
    ASSERT_EQ(skippedAs("NAIR", {insert.arg(":L", "1, 1, 0", "Tested"), insert.arg(":N", "0, 0, 1", "Controls")}, on),
              QStringList{});
    const QStringList returned = decided();
    ASSERT_EQ(returned.size(), 2);

    // A changed line would write over the other line's decision and leave its own; a mark other than 0 or 1, which
    // the analysis's own procedure refuses, would fail the whole return.
    EXPECT_EQ(skippedAs("NAIR",
                        {"update VIEW_USER_AD_SFP_MATERIAL_S set ACCOUNTITEM_ID = :N where ACCOUNTITEM_ID = :L "
                         "and AUDIT_ID = :A",
                         insert.arg(":L", "1, 7, 0", "Odd"), insert.arg(":L", "2, 0, 0", "Odd"),
                         insert.arg(":UNKNOWN", "0, 0, 0", "Unknown")},
                        on),
              QStringList{"VIEW_USER_AD_SFP_MATERIAL_S|4"});
    EXPECT_EQ(decided(), returned);
    // Nor a line's row made or changed by one who may not change the analysis, as a return writes them. DENIED does
    // not see the row he would change, which the return then counts itself.
    for (const auto& [login, skipped] : {std::pair{"READER", "2"}, {"DENIED", "1"}})
        EXPECT_EQ(skippedAs(login,
                            {insert.arg(":L", "0, 0, 0", "Read"),
                             "update VIEW_USER_AD_SFP_MATERIAL_S set NOTE = 'Read', IS_MATERIAL = 0 "
                             "where ACCOUNTITEM_ID = :L and AUDIT_ID = :A"},
                            on),
                  QStringList{QString("VIEW_USER_AD_SFP_MATERIAL_S|") + skipped})
            << login;
    EXPECT_EQ(decided(), returned);
}

} // namespace
} // namespace quenley::test
