// A server restarted without its last generator steps on disk gives out again keys that stored rows have. The lists
// of an engagement's copy that its windows add rows to pass over such a key: the new row is added beside the stored
// one, which stays as it was.

#include "list_fixture.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class KeysGivenOutAgain : public ListFixture
{
protected:
    KeysGivenOutAgain() : ListFixture(TestServices::Server) { method.reset(); }

    const qint64 anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});

    /// Sets `generator` back so that the key it gives out next is `key`, as the administrator may.
    void giveOutAgain(const char* generator, const Value& key)
    {
        db.execute(QString("alter sequence %1 restart with %2").arg(generator).arg(key.toInt64() - 1));
    }

    /// A list whose row `stored`, of the key `key`, the generator gives out again, a way to add a row in its window,
    /// and its rows.
    struct List
    {
        TReferenceList list;
        const char* generator;
        QString stored;
        Value key;
        std::function<void(TReferenceListEditor&)> add;
        QString rows;
    };

    /// The lists of the methodology's own tables whose rows the user types into their grids, each with one row stored
    /// in the methodology: of its engagement's copy, which keeps the methodology's keys, for an engagement made
    /// from it after this.
    std::vector<List> typedLists(bool ofCopy)
    {
        const auto stored = [&](const QString& table, Record values, const QString& key) {
            return insertRow(db, table, values.set("STEP_ID", methodID), key);
        };
        const auto rows = [&](const QString& columns, const QString& table) {
            return QString("select %1 from %2 where %3 = :OWNER order by 1")
                .arg(columns, ofCopy ? "AS_" + table : table, ofCopy ? "AUDIT_ID" : "STEP_ID");
        };
        return {
            {AccountChart, "GEN_AUDIT_ACCOUNTCHART_ID", "501 Cash",
             stored("AUDIT_ACCOUNTCHART", {{"ACCOUNT_SHIF", "501"}, {"ACCOUNT_NAME", "Cash"}}, "ACCOUNT_ID"),
             [](TReferenceListEditor& editor) {
                 GridDriver(editor, "dgAccounts").append({{"ACCOUNT_SHIF", "502"}, {"ACCOUNT_NAME", "Bank"}});
             },
             rows("ACCOUNT_SHIF || ' ' || ACCOUNT_NAME", "AUDIT_ACCOUNTCHART")},
            {RiskAssertions, "GEN_AUDIT_RISK_ASSERTIONS_ID", "E Existence",
             stored("AUDIT_RISK_ASSERTIONS", {{"ASSERTION_CODE", "E"}, {"ASSERTION_NAME", "Existence"}},
                    "ASSERTION_ID"),
             [](TReferenceListEditor& editor) {
                 GridDriver(editor, "dgRows").append({{"ASSERTION_CODE", "C"}, {"ASSERTION_NAME", "Completeness"}});
             },
             rows("ASSERTION_CODE || ' ' || ASSERTION_NAME", "AUDIT_RISK_ASSERTIONS")},
            {MaterialityIndicators, "GEN_AUDIT_MATERIALITY_IND_ID", "M1 Revenue based",
             stored("AUDIT_MATERIALITY_INDICATORS", {{"FORMULA_CODE", "M1"}, {"FORMULA_NAME", "Revenue based"}},
                    "FORMULA_ID"),
             [](TReferenceListEditor& editor) {
                 GridDriver(editor, "dgIndicators").append({{"FORMULA_CODE", "M2"}, {"FORMULA_NAME", "Assets based"}});
             },
             rows("FORMULA_CODE || ' ' || FORMULA_NAME", "AUDIT_MATERIALITY_INDICATORS")},
            {FinancialIndicators, "GEN_AUDIT_FINANCIAL_IND_ID", "F1 Current ratio",
             stored("AUDIT_FINANCIAL_INDICATORS", {{"FORMULA_CODE", "F1"}, {"FORMULA_NAME", "Current ratio"}},
                    "FORMULA_ID"),
             [](TReferenceListEditor& editor) {
                 GridDriver(editor, "dgIndicators").append({{"FORMULA_CODE", "F2"}, {"FORMULA_NAME", "Quick ratio"}});
             },
             rows("FORMULA_CODE || ' ' || FORMULA_NAME", "AUDIT_FINANCIAL_INDICATORS")},
            {AccountItems, "GEN_AUDIT_ACCOUNT_FSITEMS_ID", "A Assets",
             stored("AUDIT_ACCOUNT_ITEMS", {{"ITEM_SHIF", "A"}, {"ITEM_NAME", "Assets"}}, "ITEM_ID"),
             [](TReferenceListEditor& editor) {
                 GridDriver(editor, "dgItems").append({{"ITEM_NAME", "Liabilities"}, {"ITEM_SHIF", "L"}});
             },
             rows("ITEM_SHIF || ' ' || ITEM_NAME", "AUDIT_ACCOUNT_ITEMS")},
        };
    }

    /// For each list in turn, sets its generator back to the stored row's key, adds a row in the list's window as the
    /// login that the program runs under and saves: the stored row stays, the new one is added, and the generator moves
    /// past the stored key.
    void expectEachPassesOver(const std::vector<List>& lists)
    {
        method = reopened();
        for (const auto& list : lists) {
            SCOPED_TRACE(list.generator);
            const QStringList before = db.rows(list.rows, owner());
            giveOutAgain(list.generator, list.key);
            EXPECT_TRUE(edit(list.list, [&](TReferenceListEditor& editor) {
                list.add(editor);
                ui.trigger(editor, "acSave");
            }));
            const QStringList after = db.rows(list.rows, owner());
            EXPECT_TRUE(after.contains(list.stored)) << after.join(", ").toStdString();
            EXPECT_EQ(after.size(), before.size() + 1) << after.join(", ").toStdString();
            EXPECT_GT(db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(list.generator)).toInt64(),
                      list.key.toInt64())
                << "the generator moved past the stored key";
        }
    }
};

// A row stored in the copy of ANNA's engagement, whose key the generator then gives out again; ANNA, its team's leader,
// adds a row in the list's own window and saves.
TEST_F(KeysGivenOutAgain, ARowAddedInAnEngagementsListLeavesTheStoredRowOfThatKeyAsItWas)
{
    std::vector<List> typed = typedLists(true);
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    const Value root = insertRow(
        db, "AS_AUDIT_TB_REPORTS",
        {{"AUDIT_ID", auditID}, {"ITEM_NO", 0}, {"ITEM_NAME", "Trial balance"}, {"CHILD_TYPE", 0}}, "ITEM_ID");
    std::vector<List> lists = {
        {Sectors, "GEN_AUDIT_METHOD_SECTOR_TYPE_ID", "F Finance",
         insertRow(db, "AS_AUDIT_METHOD_SECTOR_TYPE",
                   {{"AUDIT_ID", auditID}, {"SECTOR_CODE", "F"}, {"SECTOR_NAME", "Finance"}}, "SECTOR_ID"),
         [](TReferenceListEditor& editor) {
             GridDriver(editor, "dgRows").append({{"SECTOR_CODE", "G"}, {"SECTOR_NAME", "Growth"}});
         },
         "select SECTOR_CODE || ' ' || SECTOR_NAME from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :OWNER "
         "order by 1"},
        {AuditTypes, "GEN_AUDIT_METHOD_AUDIT_TYPE_ID", "S Statutory",
         insertRow(db, "AS_AUDIT_METHOD_AUDIT_TYPE",
                   {{"AUDIT_ID", auditID}, {"TYPE_CODE", "S"}, {"TYPE_NAME", "Statutory"}}, "TYPE_ID"),
         [](TReferenceListEditor& editor) {
             GridDriver(editor, "dgRows").append({{"TYPE_CODE", "V"}, {"TYPE_NAME", "Voluntary"}});
         },
         "select TYPE_CODE || ' ' || TYPE_NAME from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :OWNER order by 1"},
        {ProjectPlan, "GEN_AUDIT_SCHEDULER_TASKS_ID", "Planning",
         insertRow(db, "AS_AUDIT_SCHEDULE_TASK", {{"AUDIT_ID", auditID}, {"TASK_NO", 1}, {"TASK_TITLE", "Planning"}},
                   "TASK_ID"),
         [](TReferenceListEditor& editor) {
             GridDriver(editor, "dgPlan").append({{"TASK_TITLE", "Fieldwork"}});
         },
         "select TASK_TITLE from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :OWNER order by 1"},
        {TBReports, "GEN_AUDIT_TB_REPORTS_ID", "Parent company",
         insertRow(db, "AS_AUDIT_TB_REPORTS",
                   {{"AUDIT_ID", auditID},
                    {"PARENT_ID", root},
                    {"ITEM_NO", 0},
                    {"ITEM_NAME", "Parent company"},
                    {"CHILD_TYPE", 0}},
                   "ITEM_ID"),
         [this](TReferenceListEditor& editor) {
             GridDriver(editor, "tvGroups").select("ITEM_NAME", "Trial balance");
             ui.expectInput("Branch");
             ui.trigger(editor, "acGroupAdd");
         },
         "select ITEM_NAME from AS_AUDIT_TB_REPORTS where AUDIT_ID = :OWNER and PARENT_ID is not null order by 1"},
    };
    std::ranges::move(typed, std::back_inserter(lists));
    services.restart("ANNA");
    expectEachPassesOver(lists);
}

// The same lists of the Library's methodology, to which CARL, who may change methodologies, adds rows.
TEST_F(KeysGivenOutAgain, ARowAddedInAMethodologysListLeavesTheStoredRowOfThatKeyAsItWas)
{
    services.addUser("CARL", {{"Methods", aclWrite}});
    const std::vector<List> lists = typedLists(false);
    services.restart("CARL");
    expectEachPassesOver(lists);
}

} // namespace
} // namespace quenley::test
