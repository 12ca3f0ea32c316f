/*
 * Checks how errors found in a paper are stored, marked as adjusted, protected against wrong keys
 * and copied with the engagement. The errors of the two statements lie in separate tables, and the
 * fixture's helpers write both through procedures that take the same arguments, so the tests name
 * the procedure and the table. Assertions read the rows back as text, with the time stamp reduced
 * to a word where its value would vary. The last test follows errors and adjustment entries into
 * copies made with different options.
 */
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A paper's errors in both statements, written through their procedures.
class Misstatements : public TrialBalanceFixture
{
protected:
    // The null in the first place is where an update passes ERROR_ID, so the new error gets its
    // key from the database. An item of 0 or less means the fixture's own paper. The procedure's
    // name is joined into the text because SQL cannot take it as a parameter.
    void addError(const QString& procedure, const Value& line, int fixed, const Value& value, qint64 item = -1)
    {
        db.execute(
            "execute procedure " + procedure + "(null, :ITEM, :LINE, :A, :FIXED, :VALUE, 'Cut-off', 1.5, 0.3, 0)",
            {{"ITEM", item > 0 ? item : paper}, {"LINE", line}, {"A", audit}, {"FIXED", fixed}, {"VALUE", value}});
    }

    // Changes the mark and the value and passes the other fields as addError wrote them. The error
    // and its line are looked up by separate max queries, so they belong together as long as the
    // engagement has a single error in that table.
    void updateError(const QString& procedure, const QString& table, int fixed, const Value& value)
    {
        const Value id = db.scalar("select max(ERROR_ID) from " + table + " where AUDIT_ID = :A", {{"A", audit}});
        // The two tables name their line column differently: ACCOUNTITEM_ID for the statement of
        // financial position, ACCOUNTISITEM_ID for the income statement.
        const Value line =
            db.scalar("select max(" + QString(table.contains("ACCOUNTITEM") ? "ACCOUNTITEM_ID" : "ACCOUNTISITEM_ID") +
                          ") from " + table + " where AUDIT_ID = :A",
                      {{"A", audit}});
        db.execute("execute procedure " + procedure + "(:ID, :ITEM, :LINE, :A, :FIXED, :VALUE, 'Cut-off', 1.5, 0.3, 0)",
                   {{"ID", id}, {"ITEM", paper}, {"LINE", line}, {"A", audit}, {"FIXED", fixed}, {"VALUE", value}});
    }

    /// "fixed|stamped" of the paper's errors in a table, by key.
    QStringList marks(const QString& table)
    {
        return db.rows("select ERROR_FIXED, iif(ERROR_FIXED_DATE is null, 'unstamped', 'stamped'), ERROR_VALUE from " +
                           table + " where AUDIT_ID = :A order by ERROR_ID",
                       {{"A", audit}});
    }

    qint64 incomeLine()
    {
        // RDB$DATABASE holds a single row, so the select draws one key from the generator.
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                   "values (:ID, :A, 0, 'R', 'Revenue')",
                   {{"ID", id}, {"A", audit}});
        return id;
    }

    // These initialisers run after the base fixture is constructed, so its database and engagement
    // are ready when the lines are added.
    qint64 assets = addLine({}, 0, "A1", "Receivables");
    qint64 revenue = incomeLine();
};

TEST_F(Misstatements, AnAdjustedErrorIsStampedAndANewValueTakesTheMarkAway)
{
    addError("ADD_AD_ACCOUNTITEM_ERRORS", assets, 1, 40);
    // Starts without a value, so that the first update below fills an empty field and the second
    // replaces a figure.
    addError("ADD_AD_INCOMESTATEMENT_ERRORS", revenue, 1, Value());
    EXPECT_THAT(marks("AD_ACCOUNTITEM_ERRORS"), ElementsAre("1|stamped|40"));
    EXPECT_THAT(marks("AD_INCOMESTATEMENT_ERRORS"), ElementsAre("1|stamped|<null>"));

    // A line of the statement of financial position loses its mark on any new value; an income-statement line only
    // when one value replaces another.
    updateError("UPDATE_AD_ACCOUNTITEM_ERRORS", "AD_ACCOUNTITEM_ERRORS", 1, 45);
    updateError("UPDATE_AD_INCOMESTATEMENT_ERR", "AD_INCOMESTATEMENT_ERRORS", 1, 12);
    EXPECT_THAT(marks("AD_ACCOUNTITEM_ERRORS"), ElementsAre("0|stamped|45"));
    EXPECT_THAT(marks("AD_INCOMESTATEMENT_ERRORS"), ElementsAre("1|stamped|12"));
    // Now 12 gives way to 13, one value replacing another, and the mark is taken away here as
    // well.
    updateError("UPDATE_AD_INCOMESTATEMENT_ERR", "AD_INCOMESTATEMENT_ERRORS", 1, 13);
    EXPECT_THAT(marks("AD_INCOMESTATEMENT_ERRORS"), ElementsAre("0|stamped|13"));
}

TEST_F(Misstatements, AnErrorStaysWithItsPaperAndItsEngagementsLines)
{
    addError("ADD_AD_ACCOUNTITEM_ERRORS", assets, 0, 40);
    // Takes the engagement's second item by key as a paper that does not hold the error.
    const qint64 other =
        db.scalar("select first 1 skip 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID",
                  {{"A", audit}})
            .toInt64();
    const Value id = db.scalar("select ERROR_ID from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", {{"A", audit}});
    // The key of the error is right and the paper is not; the procedure must refuse that rather
    // than move or change the error.
    EXPECT_THAT(errorOf([&] {
                    db.execute("execute procedure UPDATE_AD_ACCOUNTITEM_ERRORS(:ID, :ITEM, :LINE, :A, 0, 1, null, "
                               "null, null, 0)",
                               {{"ID", id}, {"ITEM", other}, {"LINE", assets}, {"A", audit}});
                }),
                HasSubstr("ERRINCORRECTOPERATION"));
    // An income-statement line is no line of the statement of financial position.
    EXPECT_THAT(errorOf([&] { addError("ADD_AD_ACCOUNTITEM_ERRORS", revenue, 0, 1); }),
                HasSubstr("ERRINCORRECTOPERATION"));
    // After both refusals the first error is unchanged and no second row was added.
    EXPECT_THAT(marks("AD_ACCOUNTITEM_ERRORS"), ElementsAre("0|unstamped|40"));
}

TEST_F(Misstatements, AnEmptyInformationalErrorIsStoredAsNone)
{
    db.execute("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:ITEM, :A, 'Related parties not disclosed', 1)",
               {{"ITEM", paper}, {"A", audit}});
    const QString stored = "select coalesce(INFOERROR, '<none>'), INFOERROR_FIXED, "
                           "iif(INFOERROR_FIXED_ON is null, 'unstamped', 'stamped') from AD_DOCUMENT_INFOERRORS "
                           "where AUDIT_ID = :A";
    EXPECT_THAT(db.rows(stored, {{"A", audit}}), ElementsAre("Related parties not disclosed|1|stamped"));
    db.execute("execute procedure UPDATE_AD_DOCUMENT_INFOERRORS(:ITEM, :A, '', 0)", {{"ITEM", paper}, {"A", audit}});
    // The row survives with its text removed and its mark cleared, and it keeps its stamp. The
    // reporting view below no longer lists it.
    EXPECT_THAT(db.rows(stored, {{"A", audit}}), ElementsAre("<none>|0|stamped"));
    EXPECT_THAT(db.rows("select ITEM_ID from VIEW_REP_ALL_INFOERRORS where AUDIT_ID = :A", {{"A", audit}}), IsEmpty());
}

TEST_F(Misstatements, ACopyTakesTheErrorsWithTheirStampsAndTheEntriesOnlyWithTheChartOfAccounts)
{
    addError("ADD_AD_ACCOUNTITEM_ERRORS", assets, 1, 40);
    addError("ADD_AD_INCOMESTATEMENT_ERRORS", revenue, 0, -7);
    const qint64 cash = addAccount("501", "Cash", assets);
    addEntry(0, true, {{cash, {0, 0, 0, 0, 0, 30}}});
    // Replaces the stamp by a fixed time, so that the copy can be compared with a literal and a
    // newly set stamp would show.
    db.execute("update AD_ACCOUNTITEM_ERRORS set ERROR_FIXED_DATE = '2025-01-31 10:00' where AUDIT_ID = :A",
               {{"A", audit}});
    const auto copy = [&](const QString& options) {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    };
    const auto errors = [&](qint64 engagement) {
        return db.rows("select 'SFP', ERROR_FIXED, ERROR_FIXED_DATE, ERROR_VALUE from AD_ACCOUNTITEM_ERRORS "
                       "where AUDIT_ID = :A union all select 'IS', ERROR_FIXED, ERROR_FIXED_DATE, ERROR_VALUE "
                       "from AD_INCOMESTATEMENT_ERRORS where AUDIT_ID = :A order by 1 desc",
                       {{"A", engagement}});
    };
    // Copied adjustments keep their ADJUSTMENT_ID, so the join needs AUDIT_ID too; without it the
    // entries of source and copy would mix.
    const auto entries = [&](qint64 engagement) {
        return db.rows("select A.ADJUSTMENT_ID, A.ADJUSTMENT_FIXED, E.ENTRY_CB_CR from AD_ADJUSTMENTS A "
                       "join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID "
                       "where A.AUDIT_ID = :A",
                       {{"A", engagement}});
    };

    const qint64 whole = copy("ERRORS;ACCCHART;");
    EXPECT_EQ(errors(whole), errors(audit));
    EXPECT_THAT(errors(whole), ElementsAre("SFP|1|2025-01-31T10:00:00|40", "IS|0|<null>|-7"));
    EXPECT_EQ(entries(whole), entries(audit));
    // Unlike adjustments, errors get new keys in a copy: source and copy hold one each in this
    // table, which makes two. The count spans the whole table, so it has to come before the next
    // copy.
    EXPECT_EQ(db.scalar("select count(distinct ERROR_ID) from AD_ACCOUNTITEM_ERRORS").toInt(), 2);

    const qint64 errorsOnly = copy("ERRORS;");
    EXPECT_EQ(errors(errorsOnly).size(), 2);
    // Entries refer to accounts, so a copy without the chart of accounts has none, while both
    // errors still arrive.
    EXPECT_THAT(entries(errorsOnly), IsEmpty());
    EXPECT_THAT(errors(copy("ACCCHART;")), IsEmpty());
}

} // namespace
} // namespace quenley::test
