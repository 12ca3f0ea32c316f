#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CopiedTrialBalance : public TrialBalanceFixture
{
protected:
    CopiedTrialBalance()
    {
        store("START", cash, root, {5, 0, 0, 0, 100, 0});
        db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Counted')", {{"ACC", cash}, {"A", audit}});
        store("FINISH", cash, root, {0, 0, 0, 0, 90, 0});
        store("PREVIOUS", cash, root, {0, 0, 0, 0, 80, 0});
        addEntry(0, true, {{cash, {0, 0, 0, 0, 0, 30}}});
        addEntry(1, true, {{cash, {0, 0, 0, 0, 0, 20}}});
    }

    QStringList versions(qint64 engagement)
    {
        return db.rows("select 'S', KS_DT, KS_KT, coalesce(NOTES, '-') from AD_TB_START where AUDIT_ID = :A union all "
                       "select 'F', KS_DT, KS_KT, '-' from AD_TB_FINISH where AUDIT_ID = :A union all "
                       "select 'P', KS_DT, KS_KT, '-' from AD_TB_PREVIOUS where AUDIT_ID = :A order by 1",
                       {{"A", engagement}});
    }

    qint64 complete(const QString& options)
    {
        return db
            .scalar("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, :OPTIONS)",
                    {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    }

    qint64 cash = addAccount("501", "Cash");
};

TEST_F(CopiedTrialBalance, ACopyTakesEveryVersionOnlyWithTheChartOfAccounts)
{
    const auto copy = [&](const QString& options) {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    };
    EXPECT_THAT(versions(copy("RDTB;ACCCHART;")),
                ElementsAre("F|90.00|0.00|-", "P|80.00|0.00|-", "S|100.00|0.00|Counted"));
    EXPECT_THAT(versions(copy("RDTB;")), IsEmpty());
}

TEST_F(CopiedTrialBalance, TheFollowingEngagementTakesTheFinalTrialBalanceAsItsPreviousOne)
{
    EXPECT_THAT(versions(complete("RDTB;ACCCHART;")), ElementsAre("P|50.00|0.00|-"));
}

TEST_F(CopiedTrialBalance, OrTheControlVersionWhenTheEngagementKeptOne)
{
    db.execute("update AUDIT_AUDITS set AUDIT_ACC_USE_CONTROLTB = 1 where AUDIT_ID = :A", {{"A", audit}});
    EXPECT_THAT(versions(complete("RDTB;ACCCHART;")), ElementsAre("P|90.00|0.00|-"));
}

} // namespace
} // namespace quenley::test
