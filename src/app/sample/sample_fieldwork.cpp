#include "app/sample/sample_fieldwork.h"
#include "engagement/findings/finding_fields.h"

#include "core/modules/report_data.h"
#include "platform/data/decimal.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QDateTime>

#include <vector>

namespace quenley {
namespace {

/// The key of the engagement's row of `table` whose `column` holds `code`.
Value keyOf(SampleDatabase& db, const char* table, const char* key, const char* column, qint64 engagement,
            const QString& code)
{
    const Value id = db.scalar(QString("select %1 from %2 where AUDIT_ID = :AUDIT_ID and %3 = :CODE")
                                   .arg(QLatin1String(key), QLatin1String(table), QLatin1String(column)),
                               {{"AUDIT_ID", engagement}, {"CODE", code}});
    if (id.isNull())
        throw Error(QCoreApplication::translate("SampleFirm", "The sample engagement has no %1 %2.")
                        .arg(QLatin1String(table), code));
    return id;
}

Value lineOf(SampleDatabase& db, qint64 engagement, const char* code)
{
    return keyOf(db, "AS_AUDIT_ACCOUNT_ITEMS", "ITEM_ID", "ITEM_SHIF", engagement, code);
}

Value incomeLineOf(SampleDatabase& db, qint64 engagement, const char* code)
{
    return keyOf(db, "AS_AUDIT_ACCOUNT_ISITEMS", "ITEM_ID", "ITEM_SHIF", engagement, code);
}

Value accountOf(SampleDatabase& db, qint64 engagement, const char* code)
{
    return keyOf(db, "AS_AUDIT_ACCOUNTCHART", "ACCOUNT_ID", "ACCOUNT_SHIF", engagement, code);
}

/// Overall materiality on 1.5% of turnover, three quarters of it for performance, in thousands as the statements are;
/// misstatements below 300 pounds, 0.3 thousand, are clearly trivial.
void addMateriality(SampleDatabase& db, qint64 engagement)
{
    db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:AUDIT_ID, 6, :REASON, null, 5, 75, 1.5, "
               "'Turnover', :DISCLOSURES, 0.3)",
               {{"AUDIT_ID", engagement},
                {"REASON", "Turnover is steady from year to year and is what the lender watches; profit swings with "
                           "the price of yarn."},
                {"DISCLOSURES", "Directors' remuneration and the loan from the bank are material by their nature."}});
    const Value turnover = keyOf(db, "AS_AUDIT_MATERIALITY_INDICATORS", "FORMULA_ID", "FORMULA_CODE", engagement, "M1");
    db.execute("execute procedure SET_AD_AUDIT_MATER_IND_PERCENT(:FORMULA_ID, :AUDIT_ID, 1.5)",
               {{"FORMULA_ID", turnover}, {"AUDIT_ID", engagement}});
}

/// The entry's lines move closing balances: debit the first account, credit the second.
qint64 addAdjustment(SampleDatabase& db, qint64 engagement, qint64 paper, int type, const QString& note,
                     const std::pair<const char*, const char*>& accounts, int amount, int result)
{
    const qint64 adjustment =
        db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :AUDIT_ID, :ITEM_ID, :TYPE, 0, :NOTE, :RESULT, 0, 0, "
                  "null)",
                  {{"AUDIT_ID", engagement}, {"ITEM_ID", paper}, {"TYPE", type}, {"NOTE", note}, {"RESULT", result}})
            .toInt64();
    int number = 0;
    for (const auto& [account, debit] : {std::pair{accounts.first, true}, std::pair{accounts.second, false}})
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :AUDIT_ID, :ADJUSTMENT_ID, :ACCOUNT_ID, :NO, "
                   "null, null, null, null, :DR, :CR)",
                   {{"AUDIT_ID", engagement},
                    {"ADJUSTMENT_ID", adjustment},
                    {"ACCOUNT_ID", accountOf(db, engagement, account)},
                    {"NO", number++},
                    {"DR", debit ? Value(amount) : Value()},
                    {"CR", debit ? Value() : Value(amount)}});
    return adjustment;
}

/// The receivables program's misstatements, the lines' in thousands as the statements are and their effects in
/// pounds, and the entries raised from them.
void addMisstatements(SampleDatabase& db, qint64 engagement, const SampleYears& years)
{
    const qint64 receivables = samplePaper(db, engagement, "B21");
    db.scalar(
        "select NEW_ERROR_ID from ADD_AD_ACCOUNTITEM_ERRORS(null, :ITEM_ID, :LINE, :AUDIT_ID, 0, 2, :NOTE, -1850, "
        "-351.50, 0)",
        {{"ITEM_ID", receivables},
         {"LINE", lineOf(db, engagement, "A1")},
         {"AUDIT_ID", engagement},
         {"NOTE", years.text("Invoice 20417 for fabric delivered on 6 January 2026 was booked in December.")}});
    db.scalar("select NEW_ERROR_ID from ADD_AD_INCOMESTATEMENT_ERRORS(null, :ITEM_ID, :LINE, :AUDIT_ID, 0, 2, "
              ":NOTE, -1850, -351.50, 0)",
              {{"ITEM_ID", receivables},
               {"LINE", incomeLineOf(db, engagement, "R")},
               {"AUDIT_ID", engagement},
               {"NOTE", "The same invoice: turnover of the next year."}});
    db.execute("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:ITEM_ID, :AUDIT_ID, :TEXT, 0)",
               {{"ITEM_ID", receivables},
                {"AUDIT_ID", engagement},
                {"TEXT", "The note on trade debtors does not say that 9,095 is owed by a related party, Moorside "
                         "Textiles."}});

    // The directors agreed to the cut-off entry, which is posted; the petty cash count waits for their answer.
    const qint64 cutOff = addAdjustment(db, engagement, receivables, 0,
                                        years.text("Sales cut-off: invoice 20417 belongs to January 2026."),
                                        {"4000", "1100"}, 1850, -1850);
    db.execute("execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:ADJUSTMENT_ID, :AUDIT_ID)",
               {{"ADJUSTMENT_ID", cutOff}, {"AUDIT_ID", engagement}});
    // Posted when the directors had answered the finding, not when the file is written: the firm's last act so far.
    db.execute("update AD_ADJUSTMENTS set ADJUSTMENT_FIXED_DATE = :POSTED "
               "where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID",
               {{"POSTED", QDateTime(years.lastRecordedAct(), QTime(10, 0))},
                {"ADJUSTMENT_ID", cutOff},
                {"AUDIT_ID", engagement}});
    addAdjustment(db, engagement, samplePaper(db, engagement, "B12"), 0,
                  years.text("Petty cash counted on 31 December 2025 was 40 short of the book."), {"5000", "1230"}, 40,
                  -40);
}

/// A finding with its one detail: what the auditor saw, against which rule, why, and what came of it.
void addFinding(SampleDatabase& db, qint64 engagement, qint64 paper, const Record& texts, const QStringList& detail)
{
    Params values{{"ITEM_ID", paper}, {"AUDIT_ID", engagement}};
    QStringList arguments{":ITEM_ID", ":AUDIT_ID"};
    for (const QString& column : TFindingFields::Arguments()) {
        const Value* given = texts.find(QString(column));
        values.set(column, given ? *given : Value());
        arguments << QString(":") + column;
    }
    const Value finding =
        db.scalar("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(" + arguments.join(", ") + ")", values);
    // Opened on the day it was found, not on the day the file is written.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set OPENED_ON = IDENTIFIED_ON "
               "where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID",
               {{"ASCERTAINMENT_ID", finding}, {"AUDIT_ID", engagement}});
    db.scalar("select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:ASCERTAINMENT_ID, :AUDIT_ID, :ASCERT_STATE, "
              ":ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT)",
              {{"ASCERTAINMENT_ID", finding},
               {"AUDIT_ID", engagement},
               {"ASCERT_STATE", detail.value(0)},
               {"ASCERT_CRITERION", detail.value(1)},
               {"ASCERT_REASON", detail.value(2)},
               {"ASCERT_EFFECT", detail.value(3)}});
}

/// What the letter to the directors will say.
void addFindings(SampleDatabase& db, qint64 engagement, const SampleYears& years)
{
    addFinding(db, engagement, samplePaper(db, engagement, "B21"),
               {{"ASCERTAINMENT_CODE", "F1"},
                {"ASCERTAINMENT_TITLE", "Sales invoiced before delivery"},
                {"ASCERTAINMENT", "Three invoices of the last week of December were raised before the goods left "
                                  "the mill; one of them, for 1,850, was for a January delivery."},
                {"ASCERTAINMENT_IN_REPORT", 1},
                {"CONCLUSION", "Turnover and debtors were overstated by 1,850, which the directors have adjusted."},
                {"CONCLUSION_IN_REPORT", 1},
                {"RECOMMENDATIONS", "Invoice from the signed delivery note, and check the last week's invoices "
                                    "against the dispatch log at every year end."},
                {"RECOMMENDATIONS_IN_REPORT", 1},
                {"AUDITEE_COMMENT", "Agreed. The dispatch clerk will sign off invoices from February."},
                {"AUDITEE_COMMENT_IN_REPORT", 1},
                {"ASCERTAINMENT_RISK_LEVEL", 2},
                {"FINDING_STATE", 1},
                {"IDENTIFIED_ON", years.workday(2026, 2, 9)},
                {"DEADLINE_DATE", years.workday(2026, 4, 30)},
                {"SHOW_IN_TRACKING_SYSTEM", 1}},
               {"Invoice 20417 of 29 December for 1,850 had no signed delivery note until 6 January.",
                "A sale is invoiced when the goods leave the mill.",
                "The invoices are raised from the orders, not from the delivery notes.",
                "Turnover and trade debtors were overstated by 1,850 at the year end."});
    addFinding(db, engagement, samplePaper(db, engagement, "A11"),
               {{"ASCERTAINMENT_CODE", "F2"},
                {"ASCERTAINMENT_TITLE", "No review of supplier changes"},
                {"ASCERTAINMENT", "The bookkeeper can change a supplier's bank details and pay that supplier "
                                  "without anyone else seeing the change."},
                {"ASCERTAINMENT_IN_REPORT", 1},
                {"RECOMMENDATIONS", "A director should approve every change of bank details before the next "
                                    "payment run."},
                {"RECOMMENDATIONS_IN_REPORT", 1},
                {"ASCERTAINMENT_RISK_LEVEL", 3},
                {"FINDING_STATE", 0},
                // On the day of the walk-through that found it.
                {"IDENTIFIED_ON", years.workday(2026, 2, 10)},
                {"DEADLINE_DATE", years.workday(2026, 3, 31)},
                {"SHOW_IN_TRACKING_SYSTEM", 1}},
               {"Two suppliers' bank details changed in October with no one's approval on file.",
                "A change of standing data is approved by someone who cannot pay.",
                "The payment system lets the bookkeeper change and pay alike.",
                "A payment could go to a false account unseen."});
}

/// The client's ledgers send the balance sheet and the profit and loss accounts apart: each group below the trial
/// balance holds its own rows, which add up to those of the whole.
void addSubBalances(SampleDatabase& db, qint64 engagement)
{
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"Balance sheet accounts", {"1100", "1200", "1230", "2100", "2300", "3000", "3100"}},
        {"Profit and loss accounts", {"4000", "5000", "6000"}}};
    for (const auto& [group, accounts] : groups) {
        const Value report = keyOf(db, "AS_AUDIT_TB_REPORTS", "ITEM_ID", "ITEM_NAME", engagement, group);
        for (const char* account : accounts) {
            Params row = db.row("select ACCOUNT_ID, AUDIT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT "
                                "from VIEW_AD_TB_START where AUDIT_ID = :AUDIT_ID and ACCOUNT_SHIF = :CODE "
                                "and PARENT_REPORT_ID is null",
                                {{"AUDIT_ID", engagement}, {"CODE", account}});
            db.execute("execute procedure UPDATE_AD_TB_START(:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, "
                       ":OB_DT, :OB_KT, :KS_DT, :KS_KT)",
                       row.set("REPORT_ID", report));
        }
    }
}

/// Last year's figures, in thousands from last year's closing balances, entered as period -1 of the initial version
/// and copied into the final one: a total line holds its own, as the figures were published.
void addLastYearFigures(SampleDatabase& db, qint64 engagement)
{
    const std::tuple<bool, const char*, int> figures[] = {
        {false, "A", 62},  {false, "A1", 42}, {false, "A2", 20}, {false, "L", 62},  {false, "L1", 19}, {false, "L2", 3},
        {false, "L3", 10}, {false, "L4", 30}, {true, "R", 388},  {true, "K", -221}, {true, "O", -149}};
    for (const auto& [income, code, value] : figures) {
        db.execute(QString("execute procedure UPDATE_RD_%1_ROW(:ITEM_ID, :AUDIT_ID, %2, null, :VALUE, null)")
                       .arg(income ? "IS" : "SFP")
                       .arg(int(TRDType::rdtInitial)),
                   {{"ITEM_ID", income ? incomeLineOf(db, engagement, code) : lineOf(db, engagement, code)},
                    {"AUDIT_ID", engagement},
                    {"VALUE", value}});
    }
    for (const char* statement : {"STATEMENTFP", "INCOMESTATEMENT"})
        db.execute(QString("execute procedure COPY_RD_%1_INITIAL(:AUDIT_ID, %2, 0, 1)")
                       .arg(QLatin1String(statement))
                       .arg(int(TRDType::rdtFinal)),
                   {{"AUDIT_ID", engagement}});
}

/// The final statements, from the trial balance and its posted entries.
void calculateStatements(SampleDatabase& db, qint64 engagement)
{
    for (const char* statement : {"STATEMENTFP", "INCOMESTATEMENT"})
        db.execute(QString("execute procedure CALC_RD_%1_TB(:AUDIT_ID, 0)").arg(QLatin1String(statement)),
                   {{"AUDIT_ID", engagement}});
}

/// A risk's ratings: inherent, after the controls as they stand, and residual once the audit's work is done.
struct Ratings
{
    int likelihood, impact, likelihoodAfterControls, impactAfterControls, residualLikelihood, residualImpact;
};

const char* const kRiskArguments = ":RISK_ID, :AUDIT_ID, :RISK_CODE, :RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, "
                                   ":RISK_IMPACT, :RISK_LIKELIHOOD_CAI, :RISK_IMPACT_CAI, :RESIDUAL_RISK_LIKELIHOOD, "
                                   ":RESIDUAL_RISK_IMPACT, :IS_SIGNIFICANT, :IS_FRAUD_RISK, :AFFECT_STATEMENTS, "
                                   ":AFFECT_MATERIALITY, :RISK_CATEGORY, :RISK_TYPE";

Params withRatings(Params risk, const Ratings& ratings)
{
    return risk.set("RISK_LIKELIHOOD", ratings.likelihood)
        .set("RISK_IMPACT", ratings.impact)
        .set("RISK_LIKELIHOOD_CAI", ratings.likelihoodAfterControls)
        .set("RISK_IMPACT_CAI", ratings.impactAfterControls)
        .set("RESIDUAL_RISK_LIKELIHOOD", ratings.residualLikelihood)
        .set("RESIDUAL_RISK_IMPACT", ratings.residualImpact);
}

/// Rates a risk of the register as its window saves it, keeping what else it holds.
qint64 rate(SampleDatabase& db, qint64 engagement, const char* code, const Ratings& ratings)
{
    const Params risk = db.row("select RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, IS_SIGNIFICANT, "
                               "IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY, RISK_TYPE "
                               "from VIEW_USER_RISK_REGISTER where AUDIT_ID = :AUDIT_ID and RISK_CODE = :CODE",
                               {{"AUDIT_ID", engagement}, {"CODE", code}});
    db.execute(QString("execute procedure UPDATE_AUDIT_RISK_REGISTER(%1)").arg(kRiskArguments),
               withRatings(risk, ratings));
    return risk["RISK_ID"].toInt64();
}

/// Links a risk to the assertions and the statement lines it bears on.
void link(SampleDatabase& db, qint64 engagement, qint64 risk, const QStringList& assertions, const char* line)
{
    for (const QString& assertion : assertions)
        db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:RISK_ID, :AUDIT_ID, :ASSERTION_ID, 1)",
                   {{"RISK_ID", risk},
                    {"AUDIT_ID", engagement},
                    {"ASSERTION_ID",
                     keyOf(db, "AS_AUDIT_RISK_ASSERTIONS", "ASSERTION_ID", "ASSERTION_CODE", engagement, assertion)}});
    db.execute("execute procedure UPDATE_AD_RISK_SFPITEM(:RISK_ID, :AUDIT_ID, :LINE, 1)",
               {{"RISK_ID", risk}, {"AUDIT_ID", engagement}, {"LINE", lineOf(db, engagement, line)}});
}

} // namespace

void addSampleRisks(SampleDatabase& db, const SampleFirm& firm)
{
    const qint64 engagement = firm.engagement;
    // The bank reconciliation works; credit control is done, but late.
    const qint64 cash = rate(db, engagement, "R1", {2, 4, 1, 4, 1, 3});
    const qint64 debts = rate(db, engagement, "R2", {3, 3, 3, 3, 2, 3});
    link(db, engagement, cash, {"E", "C"}, "A2");
    link(db, engagement, debts, {"V"}, "A1");
    // Each was named in the program of its area, and the work on that area answers it: the cash program counts the
    // petty cash, the ageing of the debts tests their value.
    for (const auto& [risk, named, tested] : {std::tuple{cash, "B11", "B11"}, {debts, "B21", "B22"}}) {
        db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:RISK_ID, :ITEM_ID, "
                   ":AUDIT_ID)",
                   {{"RISK_ID", risk}, {"ITEM_ID", samplePaper(db, engagement, named)}, {"AUDIT_ID", engagement}});
        db.execute("execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:RISK_ID, :ITEM_ID, :AUDIT_ID)",
                   {{"RISK_ID", risk}, {"ITEM_ID", samplePaper(db, engagement, tested)}, {"AUDIT_ID", engagement}});
    }

    // Found while testing the receivables: the last week's invoices run ahead of the deliveries.
    const qint64 receivables = samplePaper(db, engagement, "B21");
    const Record cutOffType =
        db.row("select CATEGORY_ID, TYPE_ID from VIEW_RISK_CATEGORY_TYPES where TYPE_CODE = 'CUT'");
    const qint64 cutOff =
        db.scalar(QString("select NEW_RISK_ID from ADD_AD_STEPITEM_RISK_IDENT(%1, :ITEM_ID)").arg(kRiskArguments),
                  withRatings({{"RISK_ID", Value()},
                               {"AUDIT_ID", engagement},
                               {"RISK_CODE", "R3"},
                               {"RISK_NAME", "Sales of late December are invoiced before the goods leave"},
                               {"RISK_DESCRIPTION", "The sales team is paid a bonus on the year's invoices."},
                               {"IS_SIGNIFICANT", 1},
                               {"IS_FRAUD_RISK", 1},
                               {"AFFECT_STATEMENTS", 1},
                               // Turnover, which the materiality is based on, would be overstated.
                               {"AFFECT_MATERIALITY", 1},
                               {"RISK_CATEGORY", cutOffType["CATEGORY_ID"]},
                               {"RISK_TYPE", cutOffType["TYPE_ID"]},
                               {"ITEM_ID", receivables}},
                              {4, 3, 4, 3, 2, 2}))
            .toInt64();
    link(db, engagement, cutOff, {"E"}, "A1");
    // The invoices raised too early are in the turnover too.
    db.execute("execute procedure UPDATE_AD_RISK_ISITEM(:RISK_ID, :AUDIT_ID, :LINE, 1)",
               {{"RISK_ID", cutOff}, {"AUDIT_ID", engagement}, {"LINE", incomeLineOf(db, engagement, "R")}});
    db.execute("execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:RISK_ID, :ITEM_ID, :AUDIT_ID)",
               {{"RISK_ID", cutOff}, {"ITEM_ID", receivables}, {"AUDIT_ID", engagement}});

    // What the controls bear on: the reconciliation on the cash, credit control on the value of the receivables.
    for (const auto& [code, assertions, line] :
         {std::tuple{"C1", QStringList{"E", "C"}, "A2"}, {"C2", QStringList{"V"}, "A1"}}) {
        const Value control = keyOf(db, "AUDIT_CONTROL_ACTIONS", "ACTION_ID", "ACTION_CODE", engagement, code);
        for (const QString& assertion : assertions)
            db.execute("execute procedure UPDATE_AD_CA_ASSERTS(:ACTION_ID, :AUDIT_ID, :ASSERTION_ID, 1)",
                       {{"ACTION_ID", control},
                        {"AUDIT_ID", engagement},
                        {"ASSERTION_ID", keyOf(db, "AS_AUDIT_RISK_ASSERTIONS", "ASSERTION_ID", "ASSERTION_CODE",
                                               engagement, assertion)}});
        db.execute("execute procedure UPDATE_AD_CA_SFPITEM(:AUDIT_ID, :ACTION_ID, :LINE, 1)",
                   {{"AUDIT_ID", engagement}, {"ACTION_ID", control}, {"LINE", lineOf(db, engagement, line)}});
    }

    // The preliminary assessment: the reconciliation is planned, staffed, embedded and works; credit control is
    // planned and staffed, but not done every month.
    const std::tuple<const char*, std::array<int, 5>, int> assessments[] = {{"C1", {1, 1, 1, 1, 1}, 1},
                                                                            {"C2", {1, 1, 0, 0, 0}, 0}};
    // Each control was found in the program of its area; credit control bears on the turnover as well.
    for (const auto& [code, paper] : {std::pair{"C1", "B11"}, {"C2", "B21"}})
        db.execute("insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:ACTION_ID, :ITEM_ID, "
                   ":AUDIT_ID)",
                   {{"ACTION_ID", keyOf(db, "AUDIT_CONTROL_ACTIONS", "ACTION_ID", "ACTION_CODE", engagement, code)},
                    {"ITEM_ID", samplePaper(db, engagement, paper)},
                    {"AUDIT_ID", engagement}});
    db.execute("execute procedure UPDATE_AD_CA_ISITEM(:AUDIT_ID, :ACTION_ID, :LINE, 1)",
               {{"AUDIT_ID", engagement},
                {"ACTION_ID", keyOf(db, "AUDIT_CONTROL_ACTIONS", "ACTION_ID", "ACTION_CODE", engagement, "C2")},
                {"LINE", incomeLineOf(db, engagement, "R")}});
    for (const auto& [code, answers, tested] : assessments)
        db.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:ACTION_ID, :AUDIT_ID, :A1, :A2, :A3, :A4, :A5, "
                   ":TEST)",
                   {{"ACTION_ID", keyOf(db, "AUDIT_CONTROL_ACTIONS", "ACTION_ID", "ACTION_CODE", engagement, code)},
                    {"AUDIT_ID", engagement},
                    {"A1", answers[0]},
                    {"A2", answers[1]},
                    {"A3", answers[2]},
                    {"A4", answers[3]},
                    {"A5", answers[4]},
                    {"TEST", tested}});
}

qint64 samplePaper(SampleDatabase& db, qint64 engagement, const QString& code)
{
    // Through the team's view, which the staff read under their own logins too.
    return keyOf(db, "TM_AUDIT_STEP_ITEMS", "ITEM_ID", "ITEM_SHIF", engagement, code).toInt64();
}

namespace {

/// The texts that go with the papers still open: what the receivables' work concluded and leaves for next year, the
/// manager's note on the petty cash and the procedures applied to it, and a question for the team.
void addPaperTexts(SampleDatabase& db, qint64 engagement, const SampleYears& years)
{
    const qint64 receivables = samplePaper(db, engagement, "B21");
    const qint64 cash = samplePaper(db, engagement, "B12");
    const std::tuple<const char*, const char*, qint64, const char*> texts[] = {
        {"VIEW_DOC_CONCLUSIONS", "DOCUMENT_CONCLUSION", receivables,
         "Trade receivables are fairly stated once the cut-off adjustment of 1,850 is made."},
        {"VIEW_DOC_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE", receivables,
         "Attend the last dispatch of the year to test the cut-off on the day."},
        {"VIEW_DOC_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT", cash,
         "Agree the petty cash count sheet to the adjustment of 40 before this is signed off."},
        {"VIEW_DOC_PROCEDURES", "DOCUMENT_PROCEDURES", cash,
         "Counted the petty cash on 31 December 2025 and agreed the bank balance to the bank's letter."},
        {"VIEW_DOC_TEAM_QUESTIONS", "QUESTIONS", receivables,
         "Should the cut-off test also cover the first week of January?"}};
    for (const auto& [view, column, paper, text] : texts)
        db.execute(
            QString("insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:ITEM_ID, :AUDIT_ID, :TEXT)").arg(view, column),
            {{"ITEM_ID", paper}, {"AUDIT_ID", engagement}, {"TEXT", years.text(text)}});
}

} // namespace

void addSampleTickmarks(SampleDatabase& db, const SampleFirm& firm)
{
    const qint64 engagement = firm.engagement;
    const qint64 receivables = samplePaper(db, engagement, "B21");
    const qint64 ageing = samplePaper(db, engagement, "B22");
    const std::tuple<const char*, const char*, bool> marks[] = {
        {"V", "Invoices of the sample vouched to the signed delivery notes.", false},
        {"A", "Ageing analysis added and agreed to the sales ledger.", true}};
    for (const auto& [symbols, text, refersToAgeing] : marks) {
        const Value tickmark = db.scalar(
            "insert into AD_TICKMARKS (AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY) "
            "values (:AUDIT_ID, :SYMBOLS, :TEXT, :CREATED_BY) returning TICKMARK_ID",
            {{"AUDIT_ID", engagement}, {"SYMBOLS", symbols}, {"TEXT", text}, {"CREATED_BY", firm.staff.assistant}});
        db.execute("insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                   "values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID)",
                   {{"TICKMARK_ID", tickmark}, {"AUDIT_ID", engagement}, {"ITEM_ID", receivables}});
        if (refersToAgeing)
            db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                       "values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID)",
                       {{"TICKMARK_ID", tickmark}, {"AUDIT_ID", engagement}, {"ITEM_ID", ageing}});
    }
}

void addSampleNumbers(SampleDatabase& db, const SampleFirm& firm)
{
    addPaperTexts(db, firm.engagement, firm.years);
    addSubBalances(db, firm.engagement);
    addMateriality(db, firm.engagement);
    addMisstatements(db, firm.engagement, firm.years);
    addFindings(db, firm.engagement, firm.years);
    addLastYearFigures(db, firm.engagement);
    calculateStatements(db, firm.engagement);
}

} // namespace quenley
