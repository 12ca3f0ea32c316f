#include "support/sample/sample_rows.h"
#include "tickmarks_fixture.h"

namespace quenley::test {
namespace {

/// The engagement's rows that link papers to risks, statement lines and a control activity, as the risk and statement
/// windows store them; the lists read them under Anna's login.
class StepItemLists : public TickmarksFixture
{
protected:
    qint64 add(const QString& table, Record values, const QString& key)
    {
        return insertRow(db, table, values.set("AUDIT_ID", auditID), key).toInt64();
    }

    /// A rule of the paper's activation in one of the engagement's rule tables.
    void addRule(const QString& table, const QString& code, Record values)
    {
        add("AS_AUDIT_ACTIVATOR_" + table, values.merge({{"OBJECT_ID", itemID(code)}, {"OBJECT_TYPE", 2}}),
            "OBJECT_ID");
    }

    static QStringList codes(TAuditDataStepItemsTemplateDM& list)
    {
        QStringList shown;
        for (int i = 0; i < list.qryDocuments.rowCount(); ++i)
            shown << list.qryDocuments.rowAt(i)["ITEM_SHIF"].toString();
        return shown;
    }
};

TEST_F(StepItemLists, EachListShowsThePapersItsRecordIsLinkedToAndNoOthers)
{
    const qint64 significant = add("AUDIT_RISK_REGISTER", {{"RISK_NAME", "Theft"}, {"IS_SIGNIFICANT", 1}}, "RISK_ID");
    const qint64 minor = add("AUDIT_RISK_REGISTER", {{"RISK_NAME", "Rounding"}}, "RISK_ID");
    const qint64 cash = add("AS_AUDIT_ACCOUNT_ITEMS", {{"ITEM_NAME", "Cash"}}, "ITEM_ID");
    const qint64 sales = add("AS_AUDIT_ACCOUNT_ISITEMS", {{"ITEM_NAME", "Sales"}}, "ITEM_ID");
    const qint64 occurrence = add("AS_AUDIT_RISK_ASSERTIONS", {{"ASSERTION_NAME", "Occurrence"}}, "ASSERTION_ID");
    const qint64 control = add("AUDIT_CONTROL_ACTIONS", {{"ACTION_NAME", "Bank reconciliation"}}, "ACTION_ID");

    // B11 is activated by risks on cash, B21 by risks of the occurrence of sales, B22 by the
    // work planned on cash.
    addRule("OBJECTS", "B11", {{"ACTIVATED_ON_RISK", 1}});
    addRule("SFPITEMS", "B11", {{"ITEM_ID", cash}, {"IS_RISK_SIGNIFICANT", 1}});
    addRule("OBJECTS", "B21", {{"ACTIVATED_ON_TEST", 1}, {"ACTIVATED_ON_RISK", 1}});
    addRule("ISITEMS_ATS", "B21", {{"ITEM_ID", sales}, {"ASSERTION_ID", occurrence}, {"IS_RISK_SIGNIFICANT", 1}});
    addRule("OBJECTS", "B22", {{"ACTIVATED_ON_SP", 1}});
    addRule("SFPITEMS", "B22", {{"ITEM_ID", cash}, {"IS_MATERIAL", 1}});
    // A rule that names cash while it is to be active on nothing of the statements does not count.
    addRule("OBJECTS", "A2", {{"ACTIVE_IN_PROJECT", 1}});
    addRule("SFPITEMS", "A2", {{"ITEM_ID", cash}, {"IS_MATERIAL", 1}});
    for (const qint64 risk : {significant, minor})
        add("AD_RISK_SFPITEMS", {{"RISK_ID", risk}, {"ACCOUNTITEM_ID", cash}}, "RISK_ID");
    add("AD_RISK_ISITEMS", {{"RISK_ID", minor}, {"ACCOUNTISITEM_ID", sales}}, "RISK_ID");
    add("AD_RISK_ASSERTS", {{"RISK_ID", minor}, {"ASSERTION_ID", occurrence}}, "RISK_ID");
    add("AD_RISK_SUBSTANTIVE_PROCEDURES", {{"RISK_ID", significant}, {"ITEM_ID", itemID("B22")}}, "RISK_ID");
    for (const char* code : {"B11", "B21"})
        add("AD_CA_CONTROL_TESTS", {{"ACTION_ID", control}, {"ITEM_ID", itemID(code)}}, "ACTION_ID");
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", itemID("B21")}, {"A", auditID}});
    add("AD_AUDIT_STEP_ITEMS", {{"ITEM_ID", itemID("B11")}, {"DOCUMENT_SCORE", 7}}, "ITEM_ID");

    TAuditDataStepItemsRisksAffectedDocumentsDM affected;
    TAuditDataStepItemsRisksSubstantiveProceduresDM procedures;
    TAuditDataStepItemsControlActionsControlTestsDM tests;
    TAuditDataStepItemsIncomeStatementAffectedDocumentsDM income;
    TAuditDataStepItemsStatementFPAffectedDocumentsDM position;
    for (TAuditDataStepItemsTemplateDM* list :
         std::initializer_list<TAuditDataStepItemsTemplateDM*>{&affected, &procedures, &tests, &income, &position}) {
        list->SetMethod(&engagement());
        EXPECT_TRUE(codes(*list).isEmpty()) << "without its record a list shows nothing";
    }
    const auto shownFor = [](TAuditDataStepItemsKeyedDM& list, qint64 key) {
        list.SetKey(key);
        return codes(list);
    };
    // A risk of cash activates B11 only when it is significant; one of the occurrence of sales activates B21.
    EXPECT_EQ(shownFor(affected, significant), QStringList{"B11"});
    EXPECT_EQ(shownFor(affected, minor), QStringList{"B21"});
    EXPECT_EQ(shownFor(procedures, significant), QStringList{"B22"});
    EXPECT_EQ(shownFor(income, sales), QStringList{"B21"});
    EXPECT_EQ(shownFor(position, cash), (QStringList{"B11", "B22"}));
    // An inactive test is left out; the others show their score.
    EXPECT_EQ(shownFor(tests, control), QStringList{"B11"});
    EXPECT_EQ(tests.qryDocuments.rowAt(0)["DOCUMENT_SCORE"].toInt(), 7);
    TInstance<TAuditDataStepItemsFrameTemplate> frame(tests);
    frame.resize(700, 200);
    ui.show(frame);
    ui.screenshot(frame, "control_tests_list");
    EXPECT_EQ(frame.dgDocuments.column("DOCUMENT_SCORE").text(tests.qryDocuments.rowAt(0).id()), "7");
    EXPECT_EQ(frame.dgDocuments.column("ItemState").text(tests.qryDocuments.rowAt(0).id()), "") << "neither mark";
    // The marks' texts, which their filters list, name a paper without attachments or comment as such.
    EXPECT_EQ(frame.dgDocuments.column("ATTACHMENTS_COUNT").text(tests.qryDocuments.rowAt(0).id()),
              "Without attachments");
    EXPECT_EQ(frame.dgDocuments.column("HAS_COMMENT").text(tests.qryDocuments.rowAt(0).id()), "Without comment");

    // The same key reads nothing again; a refresh does.
    add("AD_RISK_SUBSTANTIVE_PROCEDURES", {{"RISK_ID", significant}, {"ITEM_ID", itemID("A2")}}, "RISK_ID");
    procedures.SetRiskID(significant);
    EXPECT_EQ(codes(procedures), QStringList{"B22"});
    procedures.RefreshData();
    EXPECT_EQ(codes(procedures), (QStringList{"A2", "B22"}));
}

} // namespace
} // namespace quenley::test
