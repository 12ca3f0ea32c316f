/*
 * Checks what happens to an engagement's materiality when it is copied and when the following
 * engagement is made from it. The constructor stores two benchmarks, a percent for the first and
 * the decision itself, and the tests run COPY_AUDIT or COMPLETE_AUDIT on that engagement and
 * compare what the new one holds. A copy with the option repeats the decision; a following
 * engagement keeps the overall figure as its previous one and starts afresh. The helpers take the
 * engagement's key, so the same query reads source and result.
 */
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An engagement that has decided its materiality, with a percent chosen for one of its two benchmarks.
class CopiedMateriality : public TrialBalanceFixture
{
protected:
    CopiedMateriality()
    {
        for (const auto& [code, minimum, maximum] : {std::tuple{"M1", 1, 2}, {"M2", 5, 10}})
            db.execute("insert into AS_AUDIT_MATERIALITY_INDICATORS (AUDIT_ID, FORMULA_CODE, FORMULA_NAME, "
                       "FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP) values (:A, :C, :C, '1', :MIN, :MAX)",
                       {{"A", audit}, {"C", code}, {"MIN", minimum}, {"MAX", maximum}});
        // The percent is set by the benchmark's key, which the database assigned on insert, so it
        // has to be looked up by code first.
        const Value first = db.scalar(
            "select FORMULA_ID from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A and FORMULA_CODE = 'M1'",
            {{"A", audit}});
        db.execute("execute procedure SET_AD_AUDIT_MATER_IND_PERCENT(:F, :A, 1.2)", {{"F", first}, {"A", audit}});
        // The performance materiality is not passed in: 1200 at 85 % is read back as 1020.
        db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 1200, 'Stable turnover', null, 900, 85, 1.2, "
                   "'M1', 'Going concern', 2.5)",
                   {{"A", audit}});
        db.execute("insert into AD_ASSESS_MATERIALITYDETERM (AUDIT_ID, EQUITY_PERCENT) values (:A, 2)", {{"A", audit}});
    }

    // Gives one string of nine columns for an engagement with a decision and an empty list for one
    // without.
    QStringList materiality(qint64 engagement)
    {
        return db.rows("select USED_MATERIALITY, PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, "
                       "IMPLEMENTATION_MATERIALITY, BASED_ON_PERCENT, MATERIALITY_BASE, CHOOSING_REASON, "
                       "SIGNIFFICANT_DISCLOSURES, MATERIAL_MISSTATEMENTS from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                       {{"A", engagement}});
    }

    // The ranges and the chosen percent lie in two tables. The left join keeps a benchmark without
    // a percent in the list, as M2 with '<null>'.
    QStringList benchmarks(qint64 engagement)
    {
        return db.rows("select I.FORMULA_CODE, I.FORMULA_RANGE_MINP, I.FORMULA_RANGE_MAXP, P.MATERIALITY_PERCENT "
                       "from AS_AUDIT_MATERIALITY_INDICATORS I left join AD_AUDIT_MATERIALITY_INDICATORS P "
                       "on P.AUDIT_ID = I.AUDIT_ID and P.FORMULA_ID = I.FORMULA_ID where I.AUDIT_ID = :A order by 1",
                       {{"A", engagement}});
    }

    qint64 copy(const QString& options)
    {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    }

    // Returns the key of the following engagement. The source can be completed again, which the
    // loop over percents below relies on.
    qint64 complete(const QString& options)
    {
        return db
            .scalar("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, :OPTIONS)",
                    {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    }
};

TEST_F(CopiedMateriality, ACopyWithTheOptionTakesTheWholeDecisionAndWithoutItOnlyTheBenchmarks)
{
    const qint64 withOption = copy("PARMAT;");
    EXPECT_EQ(materiality(withOption), materiality(audit));
    // The equality above would also hold for two empty lists; the literal row proves that the
    // decision was there and arrived.
    EXPECT_THAT(materiality(withOption), ElementsAre("1200|900|85|1020|1.2|M1|Stable turnover|Going concern|2.50"));
    EXPECT_THAT(benchmarks(withOption), ElementsAre("M1|1.0|2.0|1.2", "M2|5.0|10.0|<null>"));
    EXPECT_EQ(
        db.scalar("select EQUITY_PERCENT from AD_ASSESS_MATERIALITYDETERM where AUDIT_ID = :A", {{"A", withOption}})
            .toString(),
        "2.00");

    const qint64 without = copy("");
    EXPECT_THAT(materiality(without), IsEmpty());
    // The benchmarks arrive with their ranges, but the 1.2 chosen for M1 belongs to the decision
    // and stays behind.
    EXPECT_THAT(benchmarks(without), ElementsAre("M1|1.0|2.0|<null>", "M2|5.0|10.0|<null>"));
}

TEST_F(CopiedMateriality, TheFollowingEngagementStartsWithThePreviousPeriodsMaterialityAndAPercentOf85)
{
    // Whatever percent the earlier engagement chose, the following one's new decision starts at 85 %, so that the
    // overall materiality typed later gives a performance materiality at once (a monetary sample reads it).
    for (const auto& [earlierPercent, expected] :
         {std::pair{"85", "<null>|1200|85|<null>|<null>|<null>|<null>|<null>|0.00"},
          {"60", "<null>|1200|85|<null>|<null>|<null>|<null>|<null>|0.00"},
          {"null", "<null>|1200|85|<null>|<null>|<null>|<null>|<null>|0.00"}}) {
        SCOPED_TRACE(earlierPercent);
        // The percent goes into the statement as text because one of the cases is the SQL word
        // null.
        db.execute(QString("update AD_AUDIT_MATERIALITY set IMPLEMENTATION_PERCENT = %1 where AUDIT_ID = :A")
                       .arg(earlierPercent),
                   {{"A", audit}});
        const qint64 following = complete("PARMAT;");
        // The earlier overall figure, 1200, moves to the second column, and the first is empty
        // until somebody decides. Of the remaining columns just the 85 and a zero in the last are
        // filled.
        EXPECT_THAT(materiality(following), ElementsAre(expected));
        // Changing the overall figure alone must bring the performance figure along: 1001 at 85 %
        // is 850.85, stored as the whole number 851.
        db.execute("update AD_AUDIT_MATERIALITY set USED_MATERIALITY = 1001 where AUDIT_ID = :A", {{"A", following}});
        EXPECT_EQ(db.scalar("select IMPLEMENTATION_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                            {{"A", following}})
                      .toString(),
                  "851");
    }

    // An earlier engagement without an overall materiality leaves the following one without a row.
    db.execute("update AD_AUDIT_MATERIALITY set USED_MATERIALITY = null where AUDIT_ID = :A", {{"A", audit}});
    EXPECT_THAT(materiality(complete("PARMAT;")), IsEmpty());
}

} // namespace
} // namespace quenley::test
