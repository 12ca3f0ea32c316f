/*
 * Fills one methodology's reference lists with sample rows that refer to each other. A ListWriter
 * carries the database and the methodology's key through a series of helpers, and returns the keys
 * that later rows use as parents or references. So statement lines go in before their formulas and
 * accounts, and the risk catalogue before the risks and controls that cite it. The project plan
 * and the control tests also look up sections and items of the methodology by code, so they rely
 * on A, B11 and B21 being there.
 */
#include "app/sample/sample_reference_lists.h"

#include "app/sample/sample_methodology.h"

#include <map>
#include <vector>

namespace quenley {
namespace {

/// Inserts a row of the methodology's list, which the row names by STEP_ID.
class ListWriter
{
public:
    ListWriter(SampleDatabase& db, qint64 methodID) : m_db(db), m_method(methodID) {}

    // Takes the record by value, so that STEP_ID can be added without changing the caller's copy.
    // The result is the new row's key only when a key column is named; with none it is the
    // methodology's own key, which must not be used as a reference to the row.
    qint64 add(const QString& table, Record values, const QString& key = {})
    {
        values.set("STEP_ID", m_method);
        if (key.isEmpty()) {
            // The insert has to return some column, and a table without a key of its own has at
            // least STEP_ID, which was set just above.
            insertRow(m_db, table, values, "STEP_ID");
            return m_method;
        }
        return insertRow(m_db, table, values, key).toInt64();
    }

    // For rows that must not be stamped with the methodology's key, because they have no use for
    // it or fill STEP_ID with another step's. The first column of the record serves as the one to
    // return, so the record must not be empty.
    void link(const QString& table, const Record& values) { insertRow(m_db, table, values, values.begin()->first); }

    // Gives access to the bare database for rows that belong to no methodology, such as the risk
    // catalogue.
    SampleDatabase& db() { return m_db; }

private:
    // Borrowed, so the database must outlive the writer.
    SampleDatabase& m_db;
    qint64 m_method;
};

void addClassifiers(ListWriter& lists)
{
    // The first entry spells out std::tuple because the element type is deduced from it; the plain
    // braced entries after it are converted to that type. The other lists in this code work the
    // same way.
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

/// Each line below a total takes the closing balances of the accounts mapped to it: assets on the debit side,
/// liabilities and turnover on the credit side, and costs, which the chart turns, as they stand. The profit and loss
/// account adds to the reserves the year's result, the net of the income accounts by their codes, so that the balance
/// sheet balances before the year is closed. They are the methodology's, so that every engagement made on it, or on
/// its package in another firm's database, computes its statements from its trial balance.
void addStatementFormulas(ListWriter& lists, const std::map<QString, qint64>& lines,
                          const std::map<QString, qint64>& incomeLines)
{
    // Codes stored in ACCOUNT_VALUE: which closing column of the trial balance an operand reads.
    constexpr int kClosingDebit = 4, kClosingCredit = 5;
    // The first two are stored in FILTER_TYPE and choose accounts by their mapping or by their
    // code; the last is stored in OPERAND_VALUE, and only for operands that have a code pattern.
    constexpr int kMapped = 0, kAccountCode = 1, kLike = 2;
    // One operand of a statement line. A line may have several, each added or subtracted. Without
    // codes the filter stays kMapped and the pattern is written as null.
    struct Formula
    {
        bool income;
        const char* line;
        int column;
        int subtract;
        int filter = kMapped;
        const char* codes = nullptr;
    };
    // L4 has two operands here, credit less debit, so reserves with 500 in credit and 20 in debit
    // come to 480. R subtracts its credit because the accounts behind it are marked for a sign
    // change in the chart, as those of the costs are.
    std::vector<Formula> formulas = {{false, "A1", kClosingDebit, 0},  {false, "A2", kClosingDebit, 0},
                                     {false, "L1", kClosingCredit, 0}, {false, "L2", kClosingCredit, 0},
                                     {false, "L3", kClosingCredit, 0}, {false, "L4", kClosingCredit, 0},
                                     {false, "L4", kClosingDebit, 1},  {true, "R", kClosingCredit, 1},
                                     {true, "K", kClosingDebit, 0},    {true, "O", kClosingDebit, 0}};
    // Brings the year's result into L4 by account code, since the income accounts are not mapped
    // to a balance sheet line. Sales of 1000 in credit, purchases of 600 and overheads of 250 in
    // debit add 1000 - 600 - 250 = 150. An income account whose code starts with another digit
    // would need its own pattern here, or the balance sheet would be out by its balance.
    for (const char* codes : {"4%", "5%", "6%"}) {
        formulas.push_back({false, "L4", kClosingCredit, 0, kAccountCode, codes});
        formulas.push_back({false, "L4", kClosingDebit, 1, kAccountCode, codes});
    }
    // Counts the operands of each line from 0, as a missing entry starts at zero. L4 gets 0 and 1
    // for its mapped accounts and 2 to 7 for the three patterns. One map serves both statements
    // because their line codes differ.
    std::map<QString, int> numbers;
    for (const Formula& formula : formulas) {
        // The income flag picks the table, its reference column and the map of keys together, so
        // the three always agree. A line code absent from the chosen map makes at() throw instead
        // of writing an operand without a line.
        lists.add(formula.income ? "AUDIT_ACCOUNT_ISITEMS_FORMULAS" : "AUDIT_ACCOUNT_ITEMS_FORMULAS",
                  {{formula.income ? "ACCOUNTISITEM_ID" : "ACCOUNTITEM_ID",
                    (formula.income ? incomeLines : lines).at(formula.line)},
                   {"ITEM_NO", numbers[formula.line]++},
                   {"ACCOUNT_VALUE", formula.column},
                   {"SUBSTRACT_VALUE", formula.subtract},
                   {"FILTER_TYPE", formula.filter},
                   {"OPERAND_VALUE", formula.codes ? kLike : 0},
                   {"ACCOUNT_FILTER", formula.codes ? Value(QString(formula.codes)) : Value()}});
    }
}

/// The lines of the statements, and the chart of accounts that adds up to them. The balance sheet's two sides are
/// each a total of their lines; the lines below them, and those of the income statement, take their formulas. Each
/// statement numbers its lines from 1, as its editor does on saving, so that the income statement's lines follow
/// the last line of the statement of financial position in the list of both.
void addAccounts(ListWriter& lists)
{
    // Inserts one line and returns its key. An empty parent makes a top-level line, so a total has
    // to be inserted before the lines under it.
    const auto line = [&](const char* table, const Value& parent, int number, const char* code, const char* name,
                          int calculation, int group) {
        return lists.add(table,
                         {{"PARENT_ID", parent},
                          {"ITEM_NO", number},
                          {"ITEM_SHIF", code},
                          {"ITEM_NAME", name},
                          {"ITEM_GROUP", group},
                          {"ITEM_CALC_TYPE", calculation}},
                         "ITEM_ID");
    };
    // Codes for ITEM_GROUP; lines that belong to none of these groups are given 0.
    constexpr int kCurrentAssets = 2, kCurrentLiabilities = 4, kEquity = 5;
    // Codes for ITEM_CALC_TYPE: a total adds up its child lines, while the other lines take
    // operands from addStatementFormulas.
    constexpr int kChildren = 1, kFormula = 2;
    const qint64 assets = line("AUDIT_ACCOUNT_ITEMS", {}, 1, "A", "Current assets", kChildren, kCurrentAssets);
    const qint64 receivables =
        line("AUDIT_ACCOUNT_ITEMS", assets, 2, "A1", "Trade receivables", kFormula, kCurrentAssets);
    const qint64 cash =
        line("AUDIT_ACCOUNT_ITEMS", assets, 3, "A2", "Cash at bank and in hand", kFormula, kCurrentAssets);
    // The lines under this total fall into two groups, current liabilities and equity, so the
    // total itself carries neither.
    const qint64 claims = line("AUDIT_ACCOUNT_ITEMS", {}, 4, "L", "Equity and liabilities", kChildren, 0);
    const qint64 payables =
        line("AUDIT_ACCOUNT_ITEMS", claims, 5, "L1", "Trade payables", kFormula, kCurrentLiabilities);
    const qint64 accruals = line("AUDIT_ACCOUNT_ITEMS", claims, 6, "L2", "Accruals", kFormula, kCurrentLiabilities);
    const qint64 capital = line("AUDIT_ACCOUNT_ITEMS", claims, 7, "L3", "Called-up share capital", kFormula, kEquity);
    const qint64 reserves = line("AUDIT_ACCOUNT_ITEMS", claims, 8, "L4", "Profit and loss account", kFormula, kEquity);
    const qint64 revenue = line("AUDIT_ACCOUNT_ISITEMS", {}, 1, "R", "Turnover", kFormula, 0);
    const qint64 costs = line("AUDIT_ACCOUNT_ISITEMS", {}, 2, "K", "Cost of sales", kFormula, 0);
    const qint64 overheads = line("AUDIT_ACCOUNT_ISITEMS", {}, 3, "O", "Administrative expenses", kFormula, 0);
    // Keys are handed over by line code, so these codes must match those in the formula list. The
    // totals A and L are left out because they have no operands.
    addStatementFormulas(
        lists,
        {{"A1", receivables}, {"A2", cash}, {"L1", payables}, {"L2", accruals}, {"L3", capital}, {"L4", reserves}},
        {{"R", revenue}, {"K", costs}, {"O", overheads}});

    // Each account is mapped to a line of one statement and has a null for the other. Both bank
    // and petty cash go to A2, so balances of 900 and 50 show there as 950. The sign change
    // follows from the mapping: 1 for an account with an income line, 0 for the rest.
    for (const auto& [code, name, statementLine, incomeLine] :
         {std::tuple{"1100", "Trade debtors", Value(receivables), Value()},
          {"1200", "Bank current account", Value(cash), Value()},
          {"1230", "Petty cash", Value(cash), Value()},
          {"2100", "Trade creditors", Value(payables), Value()},
          {"2300", "Accruals", Value(accruals), Value()},
          {"3000", "Ordinary share capital", Value(capital), Value()},
          {"3100", "Retained earnings", Value(reserves), Value()},
          {"4000", "Sales of fabric", Value(), Value(revenue)},
          {"5000", "Purchases of yarn", Value(), Value(costs)},
          {"6000", "Overheads", Value(), Value(overheads)}})
        lists.add("AUDIT_ACCOUNTCHART",
                  {{"ACCOUNT_SHIF", code},
                   {"ACCOUNT_NAME", name},
                   {"ACCOUNTITEM_ID", statementLine},
                   {"ACCOUNTISITEM_ID", incomeLine},
                   {"ACCOUNTITEM_SIGN_CHANGE", 0},
                   {"ACCOUNTISITEM_SIGN_CHANGE", incomeLine.isNull() ? 0 : 1}},
                  "ACCOUNT_ID");

    // The whole trial balance is the subset of its two ledgers' sub-balances: its groups window checks each amount
    // against theirs, and the whole can be consolidated from them.
    const qint64 root =
        lists.add("AUDIT_TB_REPORTS", {{"ITEM_NO", 0}, {"ITEM_NAME", "Trial balance"}, {"CHILD_TYPE", 2}}, "ITEM_ID");
    // The groups need the root's key, so they come after it. They are numbered from 0 under their
    // parent, unlike the statement lines, which start at 1.
    for (const auto& [number, name] : {std::pair{0, "Balance sheet accounts"}, {1, "Profit and loss accounts"}})
        lists.add("AUDIT_TB_REPORTS",
                  {{"PARENT_ID", root}, {"ITEM_NO", number}, {"ITEM_NAME", name}, {"CHILD_TYPE", 0}}, "ITEM_ID");
}

void addIndicators(ListWriter& lists)
{
    // The source names the statement line by its code, so renaming R in addAccounts means changing
    // it here too. Coalesce counts a line without a value as 0, and ABS makes the base positive
    // whatever its sign. A turnover of 1,000,000 gives a range of 10,000 to 20,000.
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
    // The three lines are added, which works because costs carry the opposite sign to turnover:
    // 1000 - 600 - 250 gives 150. ABS lets a loss of the same size serve as the same base, so the
    // range here is 7.5 to 15.
    lists.add("AUDIT_MATERIALITY_INDICATORS",
              {{"FORMULA_CODE", "M2"},
               {"FORMULA_NAME", "Profit before tax"},
               {"FORMULA_DESCRIPTION", "Between 5% and 10% of the profit before tax"},
               {"FORMULA_TYPE", "PascalScript"},
               {"FORMULA_EXPRESSION", 1},
               {"FORMULA_SOURCE", "ABS(Coalesce(ISCurrent['R'], 0) + Coalesce(ISCurrent['K'], 0) + "
                                  "Coalesce(ISCurrent['O'], 0))"},
               {"FORMULA_RANGE_MINP", 5},
               {"FORMULA_RANGE_MAXP", 10}},
              "FORMULA_ID");
    // The alert value is 80 units at two decimals, that is 0.80. Receivables of 850 beside cash of
    // 150 give 850 / 1000 = 0.85, which is above it. The divisor is the total line A, so it
    // includes the receivables themselves.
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
    // Inserts one task and returns its key; an empty parent puts the task at the top level of the
    // plan.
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
    // Numbered as the plan's editor numbers them on saving: from 1, in the order of the tree.
    const qint64 planning = task({}, 1, "P", "Planning", 12, 3);
    const qint64 fieldwork = task({}, 2, "F", "Fieldwork", 40, 2);
    // Needs the key of Fieldwork, so it follows it. The numbering runs on through the levels,
    // which is why this child is 3 and Completion is 4.
    const qint64 cashCount = task(fieldwork, 3, "F1", "Cash and bank", 6, 2);
    task({}, 4, "C", "Completion", 10, 3);
    // STEP_ID is the key of section A here, not the methodology's, so the row has to go through
    // link: add would put the methodology's key in that column.
    lists.link("AUDIT_SCHEDULE_TASK_STEP",
               {{"STEP_ID", sectionWithCode(method, "A").ID()}, {"TASK_ID", planning}, {"IMPACT_ON_CHILDREN", 1}});
    // Ties the task to the same item, B11, that tests the bank reconciliation control in
    // addRisksAndControls.
    lists.link("AUDIT_SCHEDULE_TASK_ITEM", {{"ITEM_ID", itemWithCode(method, "B11").ID()}, {"TASK_ID", cashCount}});
}

/// The catalogue that risks and control activities are classified by: categories with their types, and the
/// components of internal control with their principles and points of focus. Gives each entry's key by its code.
std::map<QString, Value> addRiskCatalogue(SampleDatabase& db)
{
    // Holds all levels of the catalogue together, so a code must be unique across categories,
    // types, components, principles and focus points. A repeated code would silently replace the
    // earlier key.
    std::map<QString, Value> keys;
    const std::tuple<const char*, const char*, std::vector<std::pair<const char*, const char*>>> categories[] = {
        {"FIN",
         "Financial reporting",
         {{"REV", "Revenue recognition"}, {"EST", "Estimates and judgements"}, {"CUT", "Cut-off"}}},
        {"FRD", "Fraud", {{"MIS", "Misappropriation of assets"}, {"FFR", "Fraudulent financial reporting"}}},
        {"OPS", "Operations", {{"SUP", "Supply chain"}, {"ITS", "Information systems"}}},
        {"CMP", "Compliance", {{"TAX", "Taxation"}, {"LAW", "Laws and regulations"}}}};
    for (const auto& [code, name, types] : categories) {
        // Written before its types, which store its key. These rows go straight through insertRow
        // because they carry no STEP_ID.
        const Value category =
            insertRow(db, "VIEW_RISK_CATEGORIES", {{"CATEGORY_CODE", code}, {"CATEGORY_NAME", name}}, "CATEGORY_ID");
        keys[code] = category;
        for (const auto& [typeCode, typeName] : types)
            keys[typeCode] =
                insertRow(db, "VIEW_RISK_CATEGORY_TYPES",
                          {{"CATEGORY_ID", category}, {"TYPE_CODE", typeCode}, {"TYPE_NAME", typeName}}, "TYPE_ID");
    }
    // A principle with its points of focus, each a code and a name; the component it belongs to is
    // given by the list that holds it.
    struct Principle
    {
        const char* code;
        const char* name;
        std::vector<std::pair<const char*, const char*>> focus;
    };
    const std::tuple<const char*, const char*, std::vector<Principle>> components[] = {
        {"CE",
         "Control environment",
         {{"CE1",
           "Integrity and ethical values",
           {{"CE1a", "The directors set the tone and a code of conduct is signed each year"}}},
          {"CE2",
           "Oversight by the board",
           {{"CE2a", "The board meets monthly and reviews the management accounts"}}}}},
        {"RA",
         "Risk assessment",
         {{"RA1", "Identifying and analysing risks", {{"RA1a", "Risks are listed and scored at each year's budget"}}}}},
        {"CA",
         "Control activities",
         {{"CA1",
           "Controls over transactions",
           {{"CA1a", "Reconciliations are prepared, reviewed and signed"},
            {"CA1b", "Payments need the approval of two signatories"}}},
          {"CA2", "Segregation of duties", {{"CA2a", "Who records a sale does not receive the cash"}}}}},
        {"IC",
         "Information and communication",
         {{"IC1", "Quality of information", {{"IC1a", "The ledgers are closed and reported within ten days"}}}}},
        {"MO",
         "Monitoring",
         {{"MO1", "Ongoing evaluations", {{"MO1a", "Credit control reviews the aged debtors every month"}}}}}};
    // Goes down three levels, each insert passing its key to the next: CA is written first, then
    // CA1 with CA's key, then CA1a and CA1b with CA1's.
    for (const auto& [code, name, principles] : components) {
        const Value component = insertRow(db, "VIEW_CONTROL_COMPONENTS",
                                          {{"COMPONENT_CODE", code}, {"COMPONENT_NAME", name}}, "COMPONENT_ID");
        keys[code] = component;
        for (const Principle& principle : principles) {
            const Value principleID = insertRow(
                db, "VIEW_CONTROL_PRINCIPLES",
                {{"CONTROL_ID", component}, {"PRINCIPLE_CODE", principle.code}, {"PRINCIPLE_NAME", principle.name}},
                "PRINCIPLE_ID");
            keys[principle.code] = principleID;
            for (const auto& [focusCode, focusName] : principle.focus)
                keys[focusCode] = insertRow(
                    db, "VIEW_CONTROL_FOCUS",
                    {{"PRINCIPLE_ID", principleID}, {"FOCUS_CODE", focusCode}, {"FOCUS_NAME", focusName}}, "FOCUS_ID");
        }
    }
    return keys;
}

void addRisksAndControls(ListWriter& lists, TStepNode& method)
{
    const std::map<QString, Value> catalogue = addRiskCatalogue(lists.db());
    // The weights of the answers to a control's assessment, 10 + 10 + 20 + 20 + 40 = 100. No key
    // column is named, so the row is identified by the methodology alone.
    lists.add("METHOD_CONTROL_ACTIONS_AS_WEI", {{"IS_APPROPRIATELY_PLANNED_Y", 10},
                                                {"IS_PERSON_SUITABLE_Y", 10},
                                                {"IS_EMBEDDED_Y", 20},
                                                {"IS_PERFORMED_IN_SERIES_Y", 20},
                                                {"IS_EFFECTIVE_Y", 40}});
    // Significance is derived from the impact alone: R1 with impact 4 is significant, R2 with
    // impact 3 is not, although its likelihood is higher. An unknown category or type code makes
    // at() throw before the row is written.
    const auto risk = [&](const char* code, const char* name, const char* description, int likelihood, int impact,
                          bool fraud, const char* category, const char* type) {
        return lists.add("METHOD_RISK_REGISTER",
                         {{"RISK_CODE", code},
                          {"RISK_NAME", name},
                          {"RISK_DESCRIPTION", description},
                          {"RISK_LIKELIHOOD", likelihood},
                          {"RISK_IMPACT", impact},
                          {"IS_SIGNIFICANT", impact >= 4 ? 1 : 0},
                          {"IS_FRAUD_RISK", fraud ? 1 : 0},
                          {"AFFECT_STATEMENTS", 1},
                          {"AFFECT_MATERIALITY", 0},
                          {"RISK_CATEGORY", catalogue.at(category)},
                          {"RISK_TYPE", catalogue.at(type)}},
                         "RISK_ID");
    };
    const qint64 misappropriation =
        risk("R1", "Cash is taken or payments are made without approval",
             "One person keeps the petty cash and can pay suppliers from the bank.", 2, 4, true, "FRD", "MIS");
    const qint64 overstatement =
        risk("R2", "Receivables include debts that will not be paid",
             "Some customers in retail pay late; the allowance is set by the directors' judgement.", 3, 3, false, "FIN",
             "EST");
    // The last three arguments are catalogue codes from the narrowest to the widest. They share
    // one type and one map, so swapped codes would still be found and stored in the wrong columns.
    // Nothing here checks that they nest, so the caller must keep them in line, as CA1a, CA1 and
    // CA are.
    const auto control = [&](const char* code, const char* name, const char* description, int component, int type,
                             const char* focus, const char* principle, const char* catalogueComponent) {
        return lists.add("METHOD_CONTROL_ACTIONS",
                         {{"ACTION_CODE", code},
                          {"ACTION_NAME", name},
                          {"ACTION_DESCRIPTION", description},
                          {"ACTION_CONTROL_COMPONENT", component},
                          {"ACTION_TYPE", type},
                          {"AFFECT_STATEMENTS", 1},
                          {"AFFECTS_IMPACT", 0},
                          {"AFFECTS_LIKELIHOOD", 1},
                          {"ACTION_COMPONENT", catalogue.at(catalogueComponent)},
                          {"ACTION_PRINCIPLE", catalogue.at(principle)},
                          {"ACTION_FOCUS", catalogue.at(focus)}},
                         "ACTION_ID");
    };
    const qint64 reconciliation =
        control("C1", "Monthly bank reconciliation reviewed by a director",
                "The bookkeeper reconciles each account to the statement; a director signs and dates the "
                "reconciliation and follows up the items over a month old.",
                3, 2, "CA1a", "CA1", "CA");
    const qint64 creditReview =
        control("C2", "Credit control reviews the aged debtors every month",
                "The credit controller chases the debts over 60 days and proposes the allowance for the directors "
                "to approve.",
                3, 1, "MO1a", "MO1", "MO");
    // Only the reconciliation is assessed. Its two positive answers are the ones weighted 10 and
    // 40 above.
    lists.link("METHOD_CONTROL_ACTIONS_ASSESS",
               {{"ACTION_ID", reconciliation}, {"IS_APPROPRIATELY_PLANNED", 1}, {"IS_EFFECTIVE", 1}});
    // These rows only join keys already obtained, so add is called without a key column and its
    // result is ignored. R1 is answered by C1, and R2 by C2.
    lists.add("METHOD_RISK_CONTROL_ACTIONS", {{"RISK_ID", misappropriation}, {"ACTION_ID", reconciliation}});
    lists.add("METHOD_RISK_CONTROL_ACTIONS", {{"RISK_ID", overstatement}, {"ACTION_ID", creditReview}});
    // Each control is tested by one item of the methodology, found by its code: B11 for the
    // reconciliation and B21 for the credit review.
    lists.add("METHOD_CA_CONTROL_TESTS",
              {{"ACTION_ID", reconciliation}, {"ITEM_ID", itemWithCode(method, "B11").ID()}});
    lists.add("METHOD_CA_CONTROL_TESTS", {{"ACTION_ID", creditReview}, {"ITEM_ID", itemWithCode(method, "B21").ID()}});
}

} // namespace

void addSampleReferenceLists(SampleDatabase& db, qint64 methodID, TStepNode& method)
{
    // The helpers pass no keys to one another, so the order of rows matters only inside each. As
    // each statement commits by itself, an exception leaves the rows written before it in place.
    ListWriter lists(db, methodID);
    addClassifiers(lists);
    addAccounts(lists);
    addIndicators(lists);
    addProjectPlan(lists, method);
    addRisksAndControls(lists, method);
}

} // namespace quenley
