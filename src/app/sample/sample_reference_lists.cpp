#include "app/sample/sample_reference_lists.h"

#include "app/sample/sample_methodology.h"

namespace quenley {
namespace {

/// Inserts a row of the methodology's list, which the row names by STEP_ID.
class ListWriter
{
public:
    ListWriter(SampleDatabase& db, qint64 methodID) : m_db(db), m_method(methodID) {}

    qint64 add(const QString& table, Record values, const QString& key = {})
    {
        values.set("STEP_ID", m_method);
        if (key.isEmpty()) {
            insertRow(m_db, table, values, "STEP_ID");
            return m_method;
        }
        return insertRow(m_db, table, values, key).toInt64();
    }

    void link(const QString& table, const Record& values) { insertRow(m_db, table, values, values.begin()->first); }

private:
    SampleDatabase& m_db;
    qint64 m_method;
};

void addClassifiers(ListWriter& lists)
{
    for (const auto& [code, name, description] :
         {std::tuple{"C", "Manufacturing", "Makers of goods, with stock and work in progress"},
          {"G", "Wholesale and retail", "Trading companies"},
          {"M", "Professional services", "Consultancies, agencies and practices"}})
        lists.add("AUDIT_METHOD_SECTOR_TYPE",
                  {{"SECTOR_CODE", code}, {"SECTOR_NAME", name}, {"SECTOR_DESCRIPTION", description}}, "SECTOR_ID");
    for (const auto& [code, name, description] :
         {std::tuple{"S", "Statutory audit", "Required by the Companies Act"},
          {"V", "Voluntary audit", "Asked for by the shareholders or a lender"}})
        lists.add("AUDIT_METHOD_AUDIT_TYPE",
                  {{"TYPE_CODE", code}, {"TYPE_NAME", name}, {"TYPE_DESCRIPTION", description}}, "TYPE_ID");
    for (const auto& [code, name] : {std::pair{"E", "Existence"},
                                     {"C", "Completeness"},
                                     {"V", "Valuation"},
                                     {"R", "Rights and obligations"},
                                     {"P", "Presentation"}})
        lists.add("AUDIT_RISK_ASSERTIONS", {{"ASSERTION_CODE", code}, {"ASSERTION_NAME", name}}, "ASSERTION_ID");
}

/// The lines of the statements, and the chart of accounts that adds up to them.
void addAccounts(ListWriter& lists)
{
    const auto line = [&](const char* table, const Value& parent, int number, const char* code, const char* name,
                          int calculation) {
        return lists.add(table,
                         {{"PARENT_ID", parent},
                          {"ITEM_NO", number},
                          {"ITEM_SHIF", code},
                          {"ITEM_NAME", name},
                          {"ITEM_CALC_TYPE", calculation}},
                         "ITEM_ID");
    };
    const qint64 assets = line("AUDIT_ACCOUNT_ITEMS", {}, 0, "A", "Current assets", 1);
    const qint64 receivables = line("AUDIT_ACCOUNT_ITEMS", assets, 1, "A1", "Trade receivables", 0);
    const qint64 cash = line("AUDIT_ACCOUNT_ITEMS", assets, 2, "A2", "Cash at bank and in hand", 0);
    const qint64 revenue = line("AUDIT_ACCOUNT_ISITEMS", {}, 0, "R", "Turnover", 0);
    const qint64 costs = line("AUDIT_ACCOUNT_ISITEMS", {}, 1, "K", "Cost of sales", 0);

    for (const auto& [code, name, statementLine, incomeLine] :
         {std::tuple{"1100", "Trade debtors", Value(receivables), Value()},
          {"1200", "Bank current account", Value(cash), Value()},
          {"1230", "Petty cash", Value(cash), Value()},
          {"4000", "Sales of fabric", Value(), Value(revenue)},
          {"5000", "Purchases of yarn", Value(), Value(costs)}})
        lists.add("AUDIT_ACCOUNTCHART",
                  {{"ACCOUNT_SHIF", code},
                   {"ACCOUNT_NAME", name},
                   {"ACCOUNTITEM_ID", statementLine},
                   {"ACCOUNTISITEM_ID", incomeLine},
                   {"ACCOUNTITEM_SIGN_CHANGE", 0},
                   {"ACCOUNTISITEM_SIGN_CHANGE", incomeLine.isNull() ? 0 : 1}},
                  "ACCOUNT_ID");

    const qint64 root =
        lists.add("AUDIT_TB_REPORTS", {{"ITEM_NO", 0}, {"ITEM_NAME", "Trial balance"}, {"CHILD_TYPE", 0}}, "ITEM_ID");
    for (const auto& [number, name] : {std::pair{0, "Balance sheet accounts"}, {1, "Profit and loss accounts"}})
        lists.add("AUDIT_TB_REPORTS",
                  {{"PARENT_ID", root}, {"ITEM_NO", number}, {"ITEM_NAME", name}, {"CHILD_TYPE", 0}}, "ITEM_ID");
}

void addIndicators(ListWriter& lists)
{
    lists.add("AUDIT_MATERIALITY_INDICATORS",
              {{"FORMULA_CODE", "M1"},
               {"FORMULA_NAME", "Turnover"},
               {"FORMULA_DESCRIPTION", "Between 1% and 2% of the year's turnover"},
               {"FORMULA_TYPE", "PascalScript"},
               {"FORMULA_EXPRESSION", 1},
               {"FORMULA_SOURCE", "ABS(Coalesce(ISCurrent['R'], 0))"},
               {"FORMULA_RANGE_MINP", 1},
               {"FORMULA_RANGE_MAXP", 2}},
              "FORMULA_ID");
    lists.add("AUDIT_MATERIALITY_INDICATORS",
              {{"FORMULA_CODE", "M2"},
               {"FORMULA_NAME", "Profit before tax"},
               {"FORMULA_DESCRIPTION", "Between 5% and 10% of the profit before tax"},
               {"FORMULA_TYPE", "PascalScript"},
               {"FORMULA_EXPRESSION", 1},
               {"FORMULA_SOURCE", "ABS(Coalesce(ISCurrent['R'], 0) + Coalesce(ISCurrent['K'], 0))"},
               {"FORMULA_RANGE_MINP", 5},
               {"FORMULA_RANGE_MAXP", 10}},
              "FORMULA_ID");
    lists.add("AUDIT_FINANCIAL_INDICATORS",
              {{"FORMULA_CODE", "F1"},
               {"FORMULA_NAME", "Receivables to current assets"},
               {"FORMULA_DESCRIPTION", "Trade receivables over the current assets"},
               {"FORMULA_TYPE", "PascalScript"},
               {"FORMULA_EXPRESSION", 1},
               {"FORMULA_SOURCE", "DIVIDE(Coalesce(SFPValue['A1'], 0), Coalesce(SFPValue['A'], 0))"},
               {"ALERT_VALUE", Decimal::fromUnits(80, 2)},
               {"ALERT_WHEN_ABOVE", 1},
               {"ALERT_MESSAGE", "Most of the current assets are owed by customers."}},
              "FORMULA_ID");
}

void addProjectPlan(ListWriter& lists, TStepNode& method)
{
    const auto task = [&](const Value& parent, int number, const char* code, const char* title, int hours,
                          int reviewer) {
        return lists.add("AUDIT_SCHEDULE_TASK",
                         {{"PARENT_TASK_ID", parent},
                          {"TASK_NO", number},
                          {"TASK_CODE", code},
                          {"TASK_TITLE", title},
                          {"TASK_DURATION", hours},
                          {"SET_REVIEWER", reviewer},
                          {"COMPLETE_ON_WP_COMPLETED", 1}},
                         "TASK_ID");
    };
    const qint64 planning = task({}, 0, "P", "Planning", 12, 3);
    const qint64 fieldwork = task({}, 1, "F", "Fieldwork", 40, 2);
    const qint64 cashCount = task(fieldwork, 0, "F1", "Cash and bank", 6, 2);
    task({}, 2, "C", "Completion", 10, 3);
    lists.link("AUDIT_SCHEDULE_TASK_STEP",
               {{"STEP_ID", sectionWithCode(method, "A").ID()}, {"TASK_ID", planning}, {"IMPACT_ON_CHILDREN", 1}});
    lists.link("AUDIT_SCHEDULE_TASK_ITEM", {{"ITEM_ID", itemWithCode(method, "B11").ID()}, {"TASK_ID", cashCount}});
}

void addRisksAndControls(ListWriter& lists, TStepNode& method)
{
    lists.add("METHOD_CONTROL_ACTIONS_AS_WEI", {{"IS_APPROPRIATELY_PLANNED_Y", 10},
                                                {"IS_PERSON_SUITABLE_Y", 10},
                                                {"IS_EMBEDDED_Y", 20},
                                                {"IS_PERFORMED_IN_SERIES_Y", 20},
                                                {"IS_EFFECTIVE_Y", 40}});
    const auto risk = [&](const char* code, const char* name, int likelihood, int impact, bool fraud) {
        return lists.add("METHOD_RISK_REGISTER",
                         {{"RISK_CODE", code},
                          {"RISK_NAME", name},
                          {"RISK_LIKELIHOOD", likelihood},
                          {"RISK_IMPACT", impact},
                          {"IS_SIGNIFICANT", impact >= 4 ? 1 : 0},
                          {"IS_FRAUD_RISK", fraud ? 1 : 0},
                          {"AFFECT_STATEMENTS", 1},
                          {"AFFECT_MATERIALITY", 0}},
                         "RISK_ID");
    };
    const qint64 misappropriation = risk("R1", "Cash is taken or payments are made without approval", 2, 4, true);
    const qint64 overstatement = risk("R2", "Receivables include debts that will not be paid", 3, 3, false);
    const auto control = [&](const char* code, const char* name, int component, int type) {
        return lists.add("METHOD_CONTROL_ACTIONS",
                         {{"ACTION_CODE", code},
                          {"ACTION_NAME", name},
                          {"ACTION_CONTROL_COMPONENT", component},
                          {"ACTION_TYPE", type},
                          {"AFFECT_STATEMENTS", 1},
                          {"AFFECTS_IMPACT", 0},
                          {"AFFECTS_LIKELIHOOD", 1}},
                         "ACTION_ID");
    };
    const qint64 reconciliation = control("C1", "Monthly bank reconciliation reviewed by a director", 3, 2);
    const qint64 creditReview = control("C2", "Credit control reviews the aged debtors every month", 3, 1);
    lists.link("METHOD_CONTROL_ACTIONS_ASSESS",
               {{"ACTION_ID", reconciliation}, {"IS_APPROPRIATELY_PLANNED", 1}, {"IS_EFFECTIVE", 1}});
    lists.add("METHOD_RISK_CONTROL_ACTIONS", {{"RISK_ID", misappropriation}, {"ACTION_ID", reconciliation}});
    lists.add("METHOD_RISK_CONTROL_ACTIONS", {{"RISK_ID", overstatement}, {"ACTION_ID", creditReview}});
    lists.add("METHOD_CA_CONTROL_TESTS",
              {{"ACTION_ID", reconciliation}, {"ITEM_ID", itemWithCode(method, "B11").ID()}});
    lists.add("METHOD_CA_CONTROL_TESTS", {{"ACTION_ID", creditReview}, {"ITEM_ID", itemWithCode(method, "B21").ID()}});
}

} // namespace

void addSampleReferenceLists(SampleDatabase& db, qint64 methodID, TStepNode& method)
{
    ListWriter lists(db, methodID);
    addClassifiers(lists);
    addAccounts(lists);
    addIndicators(lists);
    addProjectPlan(lists, method);
    addRisksAndControls(lists, method);
}

} // namespace quenley
