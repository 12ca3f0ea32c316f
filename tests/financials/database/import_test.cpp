#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Row
{
    const char* code;
    const char* name;
    int closingDebit;
    int closingCredit;
    const char* notes = nullptr;
};

struct Options
{
    int update = 1, add = 0, clear = 0, group = 0, byName = 0, level = 3;
};

class TrialBalanceImport : public TrialBalanceFixture
{
protected:
    /// Stages the rows and imports them into the version in one transaction, as the import window does.
    void import(const QString& version, const std::vector<Row>& rows, Options o = {}, const Value& group = {})
    {
        Transaction transaction(db.admin());
        transaction.start();
        stage(transaction, rows);
        execute(transaction, version, o, group);
        transaction.commit();
    }

    /// Stages the rows, asks the server which of them meet no account, as the import window does before it imports,
    /// and then imports them into the initial version with the same options in the same transaction: the rows named,
    /// each as "code|name", and then how many rows the server said would be imported.
    QStringList unmatchedThenImported(const std::vector<Row>& rows, Options o)
    {
        Transaction transaction(db.admin());
        transaction.start();
        stage(transaction, rows);
        QStringList named;
        QString imported = "none named";
        for (const Query& row : transaction.query(
                 SqlText::dynamic("select ACCOUNT_SHIF, ACCOUNT_NAME, IMPORTED_ROWS from IMPORT_TB_DATA_UNMATCHED(:A, "
                                  ":CLEAR, :GROUP, :NAMES, :LEVEL)"),
                 {{"A", audit}, {"CLEAR", o.clear}, {"GROUP", o.group}, {"NAMES", o.byName}, {"LEVEL", o.level}})) {
            named << row["ACCOUNT_SHIF"].toString() + "|" + row["ACCOUNT_NAME"].toString();
            imported = "imported " + row["IMPORTED_ROWS"].toString();
        }
        named << imported;
        execute(transaction, "START", o, {});
        transaction.commit();
        return named;
    }

    static void stage(Transaction& transaction, const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
            transaction.execute(SqlText::dynamic("insert into GTT_AD_TRIALBALANCE (ACCOUNT_SHIF, ACCOUNT_NAME, KS_DT, "
                                                 "KS_KT, NOTES) values (:CODE, :NAME, :DT, :KT, :NOTES)"),
                                {{"CODE", row.code ? Value(row.code) : Value()},
                                 {"NAME", row.name ? Value(row.name) : Value()},
                                 {"DT", row.closingDebit},
                                 {"KT", row.closingCredit},
                                 {"NOTES", row.notes ? Value(row.notes) : Value()}});
    }

    void execute(Transaction& transaction, const QString& version, Options o, const Value& group)
    {
        transaction.execute(SqlText::dynamic("execute procedure IMPORT_TB_DATA_" + version +
                                             "(:A, :R, :U, :ADD, :CLEAR, :GROUP, :NAMES, :LEVEL)"),
                            {{"A", audit},
                             {"R", group.isNull() ? Value(-1) : group},
                             {"U", o.update},
                             {"ADD", o.add},
                             {"CLEAR", o.clear},
                             {"GROUP", o.group},
                             {"NAMES", o.byName},
                             {"LEVEL", o.level}});
    }

    QStringList chart()
    {
        return db.rows("select ACCOUNT_SHIF, ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by 1, 2",
                       {{"A", audit}});
    }

    QStringList closing(const QString& table = "AD_TB_START")
    {
        return db.rows("select C.ACCOUNT_SHIF, T.KS_DT, T.KS_KT from " + table +
                           " T join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                           "where T.AUDIT_ID = :A order by 1",
                       {{"A", audit}});
    }
};

TEST_F(TrialBalanceImport, MatchesByCodeOrNameCreatesWhatIsMissingAndLeavesAnAllZeroRowAlone)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    const qint64 cash = addAccount("501", "Cash");
    addAccount("", "Petty cash");
    store("START", cash, root, {0, 0, 0, 0, 70, 0});
    import("START", {{" 501 ", "Cash in hand", 0, 0}, {"", "Petty cash", 12, 0}, {"702", "Sales", 0, 300, "Checked"}, {
                         nullptr,
                         nullptr,
                         5,
                         5
                     }});

    EXPECT_THAT(chart(), ElementsAre("|Petty cash", "501|Cash", "702|Sales"));
    EXPECT_THAT(closing(), ElementsAre("|12.00|0.00", "501|70.00|0.00", "702|0.00|300.00"));
}

TEST_F(TrialBalanceImport, GroupsByTheFirstCharactersOfTheCodeAndAddsToExistingRowsOrGivesNewOnesTheirAmounts)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    const qint64 suppliers = addAccount("601", "Suppliers");
    store("START", suppliers, root, {0, 0, 0, 0, 0, 100});
    import("START",
           {{"6011", "Suppliers in", 0, 10},
            {"6012", "Suppliers out", 0, 20},
            {"6021", "Wages", 0, 5},
            { "60",
              "Short",
              1,
              0 }},
           {.add = 1, .group = 1});

    EXPECT_THAT(chart(), ElementsAre("60|Short", "601|Suppliers", "602|Wages"));
    // 601 adds up; 602 was created by this import and has no row yet, so it gets one with its amounts.
    EXPECT_THAT(closing(), ElementsAre("60|1.00|0.00", "601|0.00|130.00", "602|0.00|5.00"));
}

TEST_F(TrialBalanceImport, ControlAndPreviousTakeNoNotesAndMatchByNameOnlyWhenAsked)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    addAccount("501", "Cash");
    import("FINISH", {{ "999", "Cash", 40, 0, "ignored" }}, {.update = 0, .byName = 1});
    import("PREVIOUS", {{ "999", "Cash", 30, 0 }}, {.update = 0});

    EXPECT_THAT(closing("AD_TB_FINISH"), ElementsAre("501|40.00|0.00"));
    EXPECT_THAT(closing("AD_TB_PREVIOUS"), testing::IsEmpty());
    EXPECT_THAT(chart(), ElementsAre("501|Cash"));
}

TEST_F(TrialBalanceImport, RowsThatMeetOneAccountAddUpAndTheirNotesFollowTheStoredOnes)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    const qint64 cash = addAccount("501", "Cash");
    store("START", cash, root, {0, 0, 0, 0, 70, 0});
    db.execute("update AD_TB_START set NOTES = 'Counted' where ACCOUNT_ID = :C", {{"C", cash}});
    // Matched by name, two rows meet Cash and two name the new Bank, which is created once.
    import("START",
           {{"1", "Cash", 5, 0, "Till"},
            {"2", "Cash", 7, 0},
            {"3", "Bank", 1, 0},
            { "4",
              "Bank",
              2,
              0,
              "Statement" }},
           {.add = 1, .byName = 1});

    EXPECT_THAT(chart(), ElementsAre("3|Bank", "501|Cash"));
    EXPECT_THAT(closing(), ElementsAre("3|3.00|0.00", "501|82.00|0.00"));
    EXPECT_EQ(db.scalar("select NOTES from AD_TB_START where ACCOUNT_ID = :C", {{"C", cash}}).toString(),
              "Counted\r\nTill");

    // In place of the stored amounts, a repeat leaves the sum of this run's rows.
    import("START", {{"501", "Cash", 4, 0}, { "502", "Cash", 6, 0 }}, {.byName = 1});
    EXPECT_THAT(closing(), ElementsAre("3|3.00|0.00", "501|10.00|0.00"));
}

TEST_F(TrialBalanceImport, ARepeatedImportWritesOnlyTheRowsItChanges)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    const auto modified = [&](const char* code) {
        return db.scalar("select T.MODIFIEDON from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = "
                         "T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A and C.ACCOUNT_SHIF = :CODE",
                         {{"A", audit}, {"CODE", code}});
    };
    import("START", {{"501", "Cash", 70, 0, "Counted"}, { "601", "Materials", 5, 0 }});
    import("START", {{"501", "Cash", 70, 0, "Counted"}, { "601", "Materials", 6, 0 }});
    EXPECT_TRUE(modified("501").isNull());
    EXPECT_FALSE(modified("601").isNull());
    // Other notes, or amounts added to the stored ones, change the row.
    import("START", {{ "501", "Cash", 70, 0, "Recounted" }});
    EXPECT_FALSE(modified("501").isNull());
    import("START", {{ "601", "Materials", 1, 0 }}, {.add = 1});
    EXPECT_THAT(closing(), ElementsAre("501|70.00|0.00", "601|7.00|0.00"));
}

TEST_F(TrialBalanceImport, RefusesTwoRowsOfOneCodeAndClearingAccountsThatEntriesUse)
{
    const qint64 cash = addAccount("501", "Cash");
    const QStringList before = chart();
    EXPECT_THAT(errorOf([&] {
                    import("START", {{"501", "Cash", 1, 0}, { "501", "Cash again", 2, 0 }});
                }),
                HasSubstr("DuplicateAccountCode"));
    addEntry(0, true, {{cash, {0, 0, 0, 0, 5, 0}}});
    EXPECT_THAT(errorOf([&] { import("START", {}, {.clear = 1}); }), HasSubstr("AccountHasIdentifiedErrors"));
    EXPECT_EQ(chart(), before);
    EXPECT_THAT(closing(), testing::IsEmpty());
}

TEST_F(TrialBalanceImport, ClearingAccountsOfAnEngagementWithoutEntriesEmptiesTheChartAndItsRows)
{
    const qint64 cash = addAccount("501", "Cash");
    store("PREVIOUS", cash, root, {0, 0, 0, 0, 1, 0});
    import("START", {}, {.clear = 1});
    EXPECT_THAT(chart(), testing::IsEmpty());
    EXPECT_THAT(closing("AD_TB_PREVIOUS"), testing::IsEmpty());
}

// A row without a code is matched by its name and, when nothing matches, makes an account without a code; a group of
// the tree takes the rows imported into it, and the main trial balance keeps its own.
TEST_F(TrialBalanceImport, ARowWithoutCodeMakesAnAccountWithoutOneAndAGroupTakesOnlyItsOwnRows)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    const qint64 north = addGroup(addGroup(root, 1, "Companies", 2), 1, "North", 0);
    import("START", {{ "501", "Cash", 70, 0 }});
    import("START", {{"", "Petty cash", 5, 0}, {nullptr, "Cash", 0, 3}, { "501", "Cash in hand", 10, 0 }}, {}, north);

    EXPECT_THAT(chart(), ElementsAre("|Petty cash", "501|Cash"));
    EXPECT_THAT(db.rows("select R.ITEM_NAME, C.ACCOUNT_SHIF, T.KS_DT, T.KS_KT from AD_TB_START T "
                        "join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = T.REPORT_ID and R.AUDIT_ID = T.AUDIT_ID "
                        "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                        "where T.AUDIT_ID = :A order by 1, 2",
                        {{"A", audit}}),
                ElementsAre("North||5.00|0.00", "North|501|10.00|3.00", "Trial balance|501|70.00|0.00"));
}

// Grouping comes first and matching after: the rows of one code's first characters are one row, with the smallest of
// their names, whether it is then matched by its code or by that name, and one whose amounts add up to nothing leaves
// the stored ones. Rows without a code stay apart by their names.
TEST_F(TrialBalanceImport, GroupedRowsAreMatchedAsOneRowByCodeOrByName)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    store("START", addAccount("701", "Rent"), root, {0, 0, 0, 0, 50, 0});
    import("START", {{"7011", "Rent due", 10, 0}, { "7012", "Rent paid", -10, 0 }}, {.group = 1});
    import("START",
           {{"6011", "Suppliers in", 0, 10, "In"},
            {"6012", "Suppliers out", 0, 20, "Out"},
            {"6021", "Wages", 0, 4},
            {"", "Petty cash", 1, 0},
            { nullptr,
              "Till",
              2,
              0 }},
           {.group = 1, .byName = 1});

    EXPECT_THAT(chart(), ElementsAre("|Petty cash", "|Till", "601|Suppliers in", "602|Wages", "701|Rent"));
    EXPECT_THAT(closing(),
                ElementsAre("|1.00|0.00", "|2.00|0.00", "601|0.00|30.00", "602|0.00|4.00", "701|50.00|0.00"));
    EXPECT_EQ(
        db.scalar("select NOTES from VIEW_AD_TB_START where AUDIT_ID = :A and ACCOUNT_SHIF = '601'", {{"A", audit}})
            .toString(),
        "In\r\nOut");
}

// The auditor's notes on an account stay when the client's corrected trial balance is imported over the first one
// without notes; notes that the rows bring take their place, or follow them with "Add to existing values".
TEST_F(TrialBalanceImport, AnImportWithoutNotesKeepsTheAccountsNotesAndOneWithNotesReplacesThem)
{
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
    const qint64 sales = addAccount("702", "Sales");
    import("START", {{"501", "Cash", 70, 0, "Counted"}, { "702", "Sales", 0, 300 }});
    db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Agreed to the invoices')",
               {{"ACC", sales}, {"A", audit}});
    const auto rows = [&] {
        return db.rows("select ACCOUNT_SHIF, KS_DT, KS_KT, coalesce(NOTES, '-') from VIEW_AD_TB_START "
                       "where AUDIT_ID = :A order by 1",
                       {{"A", audit}});
    };

    import("START", {{"501", "Cash", 80, 0}, { "702", "Sales", 0, 310 }});
    EXPECT_THAT(rows(), ElementsAre("501|80.00|0.00|Counted", "702|0.00|310.00|Agreed to the invoices"));
    import("START", {{"501", "Cash", 80, 0, "Recounted"}, { "702", "Sales", 0, 5, "Late invoice" }}, {.add = 1});
    EXPECT_THAT(rows(), ElementsAre("501|160.00|0.00|Counted\r\nRecounted",
                                    "702|0.00|315.00|Agreed to the invoices\r\nLate invoice"));
    import("START", {{ "501", "Cash", 80, 0, "Counted again" }});
    EXPECT_THAT(rows(),
                ElementsAre("501|80.00|0.00|Counted again", "702|0.00|315.00|Agreed to the invoices\r\nLate invoice"));
}

// Without "Update accounts" the import leaves out every row that meets no account, and the window names them first: the
// server names, by the import's own matching, exactly the rows whose amounts the version then lacks, in the order of
// their codes. A row whose amounts are all zero stores nothing either way and is not named; with "Clear existing
// accounts" no row meets an account.
TEST_F(TrialBalanceImport, TheRowsNamedAsMatchingNoAccountAreThoseThatTheImportLeavesOut)
{
    const struct
    {
        const char* what;
        std::vector<Row> rows;
        Options options;
        QStringList named, stored;
    } cases[] = {
        {"by code, or by name without one",
         {{" 501 ", "Cash in hand", 10, 0},
          {"502", "Bank", 20, 0},
          {"", "Petty cash", 1, 0},
          {nullptr, "Till", 2, 0},
          {"503", "Nothing", 0, 0}},
         {.update = 0},
         {"|Till", "502|Bank", "imported 2"},
         {"|1.00|0.00", "501|10.00|0.00"}},
        {"by name",
         {{"999", "Cash", 5, 0}, {"501", "Bank", 7, 0}},
         {.update = 0, .byName = 1},
         {"501|Bank", "imported 1"},
         {"501|5.00|0.00"}},
        {"grouped, a group adding up to nothing aside",
         {{"6011", "Suppliers in", 0, 10},
          {"6012", "Suppliers out", 0, 20},
          {"6021", "Wages", 0, 4},
          {"7011", "Rent due", 10, 0},
          {"7012", "Rent paid", -10, 0}},
         {.update = 0, .group = 1},
         {"602|Wages", "imported 1"},
         {"601|0.00|30.00"}},
        {"clearing the chart", {{"501", "Cash", 3, 0}}, {.update = 0, .clear = 1}, {"501|Cash", "imported 0"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", {{"A", audit}});
        addAccount("501", "Cash");
        addAccount("", "Petty cash");
        addAccount("601", "Suppliers");
        EXPECT_EQ(unmatchedThenImported(c.rows, c.options), c.named);
        EXPECT_EQ(closing(), c.stored);
    }
}

} // namespace
} // namespace quenley::test
