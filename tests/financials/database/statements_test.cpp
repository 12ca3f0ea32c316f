#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A statement of financial position whose lines show every way a value is made: a trial-balance amount by mapping, by
/// an account filter and by a prefix, halves rounded away from zero, additions, the entered values of other lines, the
/// value filters, and parents that add their children or do not.
class StatementFixture : public TrialBalanceFixture
{
protected:
    StatementFixture()
    {
        db.execute("delete from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A", {{"A", audit}});
        assets = line({}, 1, "1", 1, 0);
        cash = line(assets, 2, "11", 2, 0);
        payables = line(assets, 3, "12", 2, 0);
        positive = line(assets, 4, "13", 2, 1);
        manual = line({}, 5, "2", 0, 0);
        entered = line({}, 6, "3", 2, -1);
        plain = line({}, 7, "4", 0, 0);
        plainChild = line(plain, 8, "41", 0, 0);
        grand = line({}, 9, "5", 1, 0);
        child = line(grand, 10, "51", 0, 1);
        grandchild = line(child, 11, "511", 0, 0);

        formula(cash, 0, 0, 4, false, {});
        formula(payables, 1, 2, 5, true, "60%");
        formula(positive, 1, 0, 4, true, "603");
        formula(entered, 4, 2, 0, true, "2%");

        cashAccount = addAccount("501", "Cash", cash);
        store("START", cashAccount, root, {0, 0, 0, 0, 1500, 0});
        store("START", addAccount("601"), root, {0, 0, 0, 0, 0, 1000});
        store("START", addAccount("602"), root, {0, 0, 0, 0, 0, 1500});
        store("START", addAccount("603"), root, {0, 0, 0, 0, 5000, 0});

        enter(cash, 1, 5, {}, {});
        enter(manual, 1, 120, 80, {});
        enter(plainChild, 1, 50, {}, {});
        enter(child, 1, -4, {}, {});
        enter(grandchild, 1, 50, {}, {});
    }

    qint64 line(const Value& parent, int number, const QString& code, int calcType, int filter)
    {
        const qint64 id = addLine(parent, number, code, "Line " + code);
        db.execute("update AS_AUDIT_ACCOUNT_ITEMS set ITEM_CALC_TYPE = :T, ITEM_VALUE_FILTER = :F "
                   "where ITEM_ID = :ID and AUDIT_ID = :A",
                   {{"T", calcType}, {"F", filter}, {"ID", id}, {"A", audit}});
        return id;
    }

    void formula(qint64 owner, int filterType, int operand, int column, bool subtract, const QString& filter)
    {
        db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE, "
                   "SUBSTRACT_VALUE, ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE) "
                   "values (:L, :A, (select count(*) from AS_AUDIT_ACCOUNT_ITEMS_FORMULAS where AUDIT_ID = :A), "
                   ":V, :S, :F, :T, :O)",
                   {{"L", owner},
                    {"A", audit},
                    {"V", column},
                    {"S", subtract ? 1 : 0},
                    {"F", Value::textOrNull(filter)},
                    {"T", filterType},
                    {"O", operand}});
    }

    void enter(qint64 line, int version, const Value& current, const Value& previous, const Value& earlier)
    {
        db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, :V, :C, :P, :PP)",
                   {{"L", line}, {"A", audit}, {"V", version}, {"C", current}, {"P", previous}, {"PP", earlier}});
    }

    /// "code|level|current|period -1|period -2" of a procedure's lines in its order, "-" for empty.
    QStringList lines(const QString& procedure, qint64 engagement = -1)
    {
        return db.rows("select L.ITEM_SHIF, P.ITEM_LEVEL, coalesce(cast(P.CURRENT_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(P.PREVIOUS_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(P.PREPREVIOUS_VALUE as varchar(20)), '-') from " +
                           procedure +
                           " P join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = P.ITEM_ID and L.AUDIT_ID = :A "
                           "order by P.ITEM_NO",
                       {{"A", engagement < 0 ? audit : engagement}});
    }

    /// "code|current|period -1|period -2" of the stored rows of a version that hold any value.
    QStringList stored(int version, qint64 engagement = -1)
    {
        return db.rows("select L.ITEM_SHIF, coalesce(cast(R.CURRENT_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(R.PREVIOUS_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(R.PREPREVIOUS_VALUE as varchar(20)), '-') from AD_ACCOUNTITEMS_REPORT R "
                       "join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = R.ACCOUNTITEM_ID and L.AUDIT_ID = R.AUDIT_ID "
                       "where R.AUDIT_ID = :A and R.RDTYPE = :V and coalesce(R.CURRENT_VALUE, R.PREVIOUS_VALUE, "
                       "R.PREPREVIOUS_VALUE) is not null order by L.ITEM_NO",
                       {{"A", engagement < 0 ? audit : engagement}, {"V", version}});
    }

    qint64 assets, cash, payables, positive, manual, entered, plain, plainChild, grand, child, grandchild;
    qint64 cashAccount = -1;
};

TEST_F(StatementFixture, TheInitialStatementIsComputedFromTheTrialBalanceTheFormulasAndTheTree)
{
    // Cash: 1,500.00 mapped to it is 2 thousand (a half away from zero), plus its addition of 5. Payables: the accounts
    // starting 60, subtracted: -2,500.00 is -3. "13" keeps only a positive value, so -5 becomes 0, and "1" adds its
    // children's values after their filters. "3" subtracts the additions of the lines whose code starts with 2. A
    // line of type 0 adds nothing to its own value, so "4" and "5" stay 0 whatever lies below them.
    EXPECT_THAT(lines("GET_RD_SFP(:A, 1)"),
                ElementsAre("1|0|4|0|0", "11|1|7|0|0", "12|1|-3|0|0", "13|1|0|0|0", "2|0|120|80|0", "3|0|-120|0|0",
                            "4|0|0|0|0", "41|1|50|0|0", "5|0|0|0|0", "51|1|0|0|0", "511|2|50|0|0"));
    // The final version shows what is stored, and an empty value stays empty.
    enter(assets, 0, 10, {}, 3);
    EXPECT_EQ(lines("GET_RD_SFP(:A, 0)").first(), "1|0|10|-|3");
    EXPECT_EQ(lines("GET_RD_SFP(:A, 0)").last(), "511|2|-|-|-");
    // The spreadsheet's procedure hands each line only its own trial-balance amount and its stored values.
    EXPECT_EQ(db.rows("select TB_VALUE, coalesce(CURRENT_VALUE, 0) from GET_RD_SFP_TB(:A, 1) where ITEM_ID in "
                      "(:C, :P, :M) order by ITEM_NO",
                      {{"A", audit}, {"C", cash}, {"P", payables}, {"M", manual}}),
              (QStringList{"2|5", "-3|0", "0|120"}));
}

TEST_F(StatementFixture, TheFinalVersionIsCalculatedFromTheFinalOrTheControlTrialBalanceAndKeepsItsEarlierPeriods)
{
    enter(assets, 0, 10, 9, {});
    enter(plain, 0, 6, {}, {});
    // A posted misstatement raises the cash of the final trial balance to 2,500.00, which is 3 thousand.
    addEntry(0, true, {{cashAccount, {0, 0, 0, 0, 1000, 0}}});
    db.execute("execute procedure CALC_RD_STATEMENTFP_TB(:A, 0)", {{"A", audit}});
    EXPECT_THAT(stored(0),
                ElementsAre("1|5|9|-", "11|8|-|-", "12|-3|-|-", "2|120|-|-", "3|-120|-|-", "41|50|-|-", "511|50|-|-"));

    store("FINISH", cashAccount, root, {0, 0, 0, 0, 4000, 0});
    db.execute("execute procedure CALC_RD_STATEMENTFP_CTB(:A)", {{"A", audit}});
    EXPECT_THAT(stored(0), ElementsAre("1|9|9|-", "11|9|-|-", "2|120|-|-", "3|-120|-|-", "41|50|-|-", "511|50|-|-"));
}

TEST_F(StatementFixture, CopyingTheInitialVersionTakesWhatTheChoicesName)
{
    enter(assets, 0, 10, 9, 8);
    const auto copy = [&](int current, int earlier) {
        db.execute("execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 0, :C, :P)",
                   {{"A", audit}, {"C", current}, {"P", earlier}});
        return stored(0);
    };
    EXPECT_THAT(copy(0, 0), ElementsAre("1|10|9|8"));
    // Only the earlier periods, as the dialog proposes: the current values stay and the initial version's stored
    // earlier periods come over, empty where none are stored.
    EXPECT_THAT(copy(0, 1), ElementsAre("1|10|-|-", "2|-|80|-"));
    // The current period is the computed value, not the stored addition.
    EXPECT_THAT(copy(1, 0), ElementsAre("1|4|-|-", "11|7|-|-", "12|-3|-|-", "13|0|-|-", "2|120|80|-", "3|-120|-|-",
                                        "4|0|-|-", "41|50|-|-", "5|0|-|-", "51|0|-|-", "511|50|-|-"));
    EXPECT_THAT(errorOf([&] {
                    db.execute("execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 1, 1, 1)", {{"A", audit}});
                }),
                HasSubstr("ERRINCORRECTOPERATION"));
}

TEST_F(StatementFixture, TheFollowingEngagementMovesThePeriodsOnAndTheCompletedOneRefusesEveryWrite)
{
    enter(assets, 0, 10, 9, {});
    const qint64 following =
        db.scalar("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, 'RDSFP;')", {{"A", audit}}).toInt64();
    // Lines whose current and period -1 values are both 0 get no row.
    EXPECT_THAT(stored(0, following), ElementsAre("1|-|10|9"));
    EXPECT_THAT(stored(1, following),
                ElementsAre("1|-|4|0", "11|-|7|0", "12|-|-3|0", "2|-|120|80", "3|-|-120|0", "41|-|50|0", "511|-|50|0"));
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", audit}});
    for (const QString& write : {QString("execute procedure CALC_RD_STATEMENTFP_TB(:A, 0)"),
                                 QString("execute procedure CALC_RD_STATEMENTFP_CTB(:A)"),
                                 QString("execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 0, 1, 1)"),
                                 QString("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 0, 1, 1, 1)"),
                                 QString("execute procedure UPDATE_RD_SFP_NOTE(:L, :A, 'Seen')")})
        EXPECT_THAT(errorOf([&] {
                        db.execute(write, {{"A", audit}, {"L", assets}});
                    }),
                    HasSubstr("ERRAUDITISCOMPLETED"))
            << write.toStdString();
    EXPECT_THAT(stored(0), ElementsAre("1|10|9|-"));
}

TEST_F(StatementFixture, TheIncomeStatementTakesTheAccountsSignForItsOwnLines)
{
    const qint64 sales = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
    db.execute(
        "insert into AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_CALC_TYPE) "
        "values (:ID, :A, 1, 'R', 'Revenue', 2)",
        {{"ID", sales}, {"A", audit}});
    db.execute("insert into AS_AUDIT_ACCOUNT_ISITEMS_FORML (ACCOUNTISITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE, "
               "FILTER_TYPE) values (:L, :A, 0, 3, 0)",
               {{"L", sales}, {"A", audit}});
    const qint64 account = addAccount("702", "Sales");
    db.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNTISITEM_ID = :L, ACCOUNTISITEM_SIGN_CHANGE = 1 "
               "where ACCOUNT_ID = :ID and AUDIT_ID = :A",
               {{"L", sales}, {"ID", account}, {"A", audit}});
    store("START", account, root, {0, 0, 0, 7400, 0, 0});
    EXPECT_EQ(db.rows("select ITEM_LEVEL, CURRENT_VALUE from GET_RD_IS(:A, 1)", {{"A", audit}}), QStringList{"0|-7"});
}

// A line of type 0 or 1 takes nothing from the trial balance, whatever formulas it has; a filter of -1 drops a positive
// value as a filter of 1 drops a negative one.
TEST_F(StatementFixture, ALineThatAddsNoFormulaIgnoresItsFormulasAndANegativeFilterDropsAPositiveValue)
{
    formula(grand, 1, 0, 4, false, "603");
    formula(plain, 1, 0, 4, false, "603");
    formula(manual, 1, 0, 4, false, "603");
    enter(entered, 1, 127, {}, {});
    const QStringList is = lines("GET_RD_SFP(:A, 1)");
    EXPECT_THAT(is, ElementsAre("1|0|4|0|0", "11|1|7|0|0", "12|1|-3|0|0", "13|1|0|0|0", "2|0|120|80|0", "3|0|0|0|0",
                                "4|0|0|0|0", "41|1|50|0|0", "5|0|0|0|0", "51|1|0|0|0", "511|2|50|0|0"));
    EXPECT_EQ(db.rows("select TB_VALUE from GET_RD_SFP_TB(:A, 1) where ITEM_ID in (:G, :P, :M) order by ITEM_NO",
                      {{"A", audit}, {"G", grand}, {"P", plain}, {"M", manual}}),
              (QStringList{"0", "0", "0"}));
    // Copied with both choices, the final version takes the computed current values, and the stored earlier periods
    // of the initial version, 0 where none are stored.
    db.execute("execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 0, 1, 1)", {{"A", audit}});
    EXPECT_THAT(stored(0), ElementsAre("1|4|0|0", "11|7|0|0", "12|-3|0|0", "13|0|0|0", "2|120|80|0", "3|0|0|0",
                                       "4|0|0|0", "41|50|0|0", "5|0|0|0", "51|0|0|0", "511|50|0|0"));
}

} // namespace
} // namespace quenley::test
