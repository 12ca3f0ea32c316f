/*
 * Keeps one engagement's materiality decision open for reading and editing, and evaluates
 * benchmark formulas over its statements and trial balance to suggest a figure. The constructor
 * opens just the decision; Load opens the figures, then the benchmarks, then stores each formula's
 * result in its row. UseSelectedValue copies the current benchmark into the decision, whose change
 * handlers recompute the performance materiality. Two ways of writing share WriteTransaction: a
 * benchmark's percent is committed as soon as it is posted, while the decision's edits are cached
 * until Save applies them.
 */
#include "financials/materiality/materiality_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/risks.h"
#include "core/types/captions.h"
#include "engagement/reports/adjustment_readings.h"
#include "platform/data/changed_columns.h"
#include "platform/script/script_error.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

/// The performance materiality of a new decision, as a percent of the overall materiality.
constexpr int kDefaultPerformancePercent = 85;

// The engagement archive registers this same statement as its reading of materiality, so a change
// to the columns or the parameter reaches both the window and the archive.
const Sql kMateriality{
    "select AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON, PREVIOUS_MATERIALITY, "
    "IMPLEMENTATION_PERCENT, IMPLEMENTATION_MATERIALITY, BASED_ON_PERCENT, MATERIALITY_BASE, "
    "SIGNIFFICANT_DISCLOSURES, MATERIAL_MISSTATEMENTS from VIEW_AUDIT_MATERIALITY "
    "where AUDIT_ID = :AUDIT_ID"};
// IMPLEMENTATION_MATERIALITY has no parameter here or in the update: the window's figure is for
// display and is not sent. MATERIALITY_BASED_ON is passed as null. CHANGED_COLUMNS is no field of
// the row; the beforeWrite handler supplies it.
const Sql kAddMateriality{"execute procedure ADD_AD_AUDIT_MATERIALITY(:AUDIT_ID, :USED_MATERIALITY, :CHOOSING_REASON, "
                          "null, :PREVIOUS_MATERIALITY, :IMPLEMENTATION_PERCENT, :BASED_ON_PERCENT, "
                          ":MATERIALITY_BASE, :SIGNIFFICANT_DISCLOSURES, :MATERIAL_MISSTATEMENTS, :CHANGED_COLUMNS)"};
// Takes the same values as the insert, so that one beforeWrite handler can serve both. A column
// added to one statement belongs in the other, in the field list and in the handler's list of
// names.
const Sql kUpdateMateriality{"execute procedure UPDATE_AD_AUDIT_MATERIALITY(:AUDIT_ID, :USED_MATERIALITY, "
                             ":CHOOSING_REASON, null, :PREVIOUS_MATERIALITY, :IMPLEMENTATION_PERCENT, "
                             ":BASED_ON_PERCENT, :MATERIALITY_BASE, :SIGNIFFICANT_DISCLOSURES, "
                             ":MATERIAL_MISSTATEMENTS, :CHANGED_COLUMNS)"};
// The initial statements, summed by line code: the benchmarks name their lines by code.
const Sql kStatementFP{"select L.ITEM_SHIF, sum(R.CURRENT_VALUE) as CURRENT_VALUE, "
                       "sum(R.PREVIOUS_VALUE) as PREVIOUS_VALUE, sum(R.PREPREVIOUS_VALUE) as PREPREVIOUS_VALUE "
                       "from GET_RD_SFP(:AUDIT_ID, 1) R "
                       "join TM_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = R.ITEM_ID and L.AUDIT_ID = :AUDIT_ID "
                       "where coalesce(L.ITEM_SHIF, '') <> '' group by L.ITEM_SHIF order by L.ITEM_SHIF"};
// The columns must match those of the balance sheet reading, since StatementFields describes both.
const Sql kIncomeStatement{"select L.ITEM_SHIF, sum(R.CURRENT_VALUE) as CURRENT_VALUE, "
                           "sum(R.PREVIOUS_VALUE) as PREVIOUS_VALUE, sum(R.PREPREVIOUS_VALUE) as PREPREVIOUS_VALUE "
                           "from GET_RD_IS(:AUDIT_ID, 1) R "
                           "join TM_AUDIT_ACCOUNT_ISITEMS L on L.ITEM_ID = R.ITEM_ID and L.AUDIT_ID = :AUDIT_ID "
                           "where coalesce(L.ITEM_SHIF, '') <> '' group by L.ITEM_SHIF order by L.ITEM_SHIF"};
// The account code is renamed ITEM_SHIF because every script lookup searches its table by that
// column name.
const Sql kTrialBalance{"select ACCOUNT_SHIF as ITEM_SHIF, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT "
                        "from VIEW_AD_TB_START where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null "
                        "order by ACCOUNT_SHIF"};
// Here too the code is renamed ITEM_SHIF for the lookups. Lines with neither a previous nor an
// initial value are left out, so a formula finds no row for them.
const Sql kFSLines{"select ITEM_CODE as ITEM_SHIF, PREVIOUS_VALUE, INITIAL_VALUE from GET_TB_NOTELINE(:AUDIT_ID, 0) "
                   "where ACCOUNT_ID < 0 and (coalesce(PREVIOUS_VALUE, 0) <> 0 or coalesce(INITIAL_VALUE, 0) <> 0) "
                   "order by ITEM_CODE"};
// FORMULA_RESULT is selected as a constant 0 only to give each row a column that EvaluateAll can
// fill. A percent stored for this engagement wins over the middle of the range: with a range of
// 1.0 to 2.0 and nothing stored, the row starts at 1.5.
const Sql kIndicators{
    "select I.FORMULA_ID, I.FORMULA_CODE, I.FORMULA_NAME, I.FORMULA_DESCRIPTION, I.FORMULA_TYPE, "
    "I.FORMULA_EXPRESSION, I.FORMULA_SOURCE, I.FORMULA_RANGE_MINP, I.FORMULA_RANGE_MAXP, "
    "cast(0 as numeric(18, 2)) as FORMULA_RESULT, "
    // The middle of the range at the percents' one decimal, a half rounded away from zero: the server's division
    // alone would keep the scale of its operands and cut 0.15 to 0.1.
    "coalesce(P.MATERIALITY_PERCENT, cast((I.FORMULA_RANGE_MINP + I.FORMULA_RANGE_MAXP) / 2.00 as numeric(9, 1))) "
    "as MATERIALITY_PERCENT "
    "from TM_AUDIT_MATERIALITY_INDICATORS I "
    "left join VIEW_USER_AD_AUDIT_MATER_INDIC P on P.FORMULA_ID = I.FORMULA_ID and P.AUDIT_ID = I.AUDIT_ID "
    "where I.AUDIT_ID = :AUDIT_ID order by I.FORMULA_CODE, I.FORMULA_NAME"};
// The only statement that writes benchmarks. It sends the percent alone, so the formulas and their
// ranges cannot be changed from here.
const Sql kSetPercent{"execute procedure SET_AD_AUDIT_MATER_IND_PERCENT(:FORMULA_ID, :AUDIT_ID, :MATERIALITY_PERCENT)"};
// The stored mark is read under another name because the grid's IS_SIGNIFICANT is a calculated
// field that falls back to the risk's level when the mark is null.
const Sql kRisks{"select RISK_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_DESCRIPTION, IS_FRAUD_RISK, "
                 "AFFECT_STATEMENTS, IS_SIGNIFICANT as MARKED_SIGNIFICANT from VIEW_RISK_REGISTER "
                 "where AUDIT_ID = :AUDIT_ID and AFFECT_MATERIALITY = 1 order by RISK_CODE, RISK_NAME"};

std::vector<Field> StatementFields()
{
    return {Field{"ITEM_SHIF", FieldType::String, 20}, Field{"CURRENT_VALUE", FieldType::BigInt},
            Field{"PREVIOUS_VALUE", FieldType::BigInt}, Field{"PREPREVIOUS_VALUE", FieldType::BigInt}};
}

/// The level of a risk score, as the shipped score table ranks the products of two ratings, for an engagement whose
/// risk assessment is not there to rank it.
TRiskScore ShippedScoreLevel(qint64 score)
{
    // The cases below are exactly the products of two ratings from 1 to 5, so 2 x 3 = 6 is medium,
    // 3 x 4 = 12 high and 3 x 5 = 15 very high. A number that is no such product, such as 0, 7 or
    // 11, is undefined, while anything above 25 still ranks at the top.
    if (score > 25)
        return rsVeryHigh;
    switch (score) {
    case 1:
    case 2:
    case 3:
        return rsLow;
    case 4:
    case 5:
    case 6:
        return rsMedium;
    case 8:
    case 9:
    case 10:
    case 12:
        return rsHigh;
    case 15:
    case 16:
    case 20:
    case 25:
        return rsVeryHigh;
    default:
        return rsUndefined;
    }
}

// Likelihood times impact, for example 3 x 4 = 12. A risk with either rating missing gets null and
// not 0, so the calculated fields can tell an unrated risk from a rated one.
Value ScoreOf(const Row& row)
{
    if (row["RISK_LIKELIHOOD"].isNull() || row["RISK_IMPACT"].isNull())
        return {};
    return row["RISK_LIKELIHOOD"].toInt64() * row["RISK_IMPACT"].toInt64();
}

} // namespace

// Defines the tables, wires the decision's change handlers and opens the decision alone, so a
// caller that needs one stored value does not pay for the statements and benchmarks. A completed
// engagement is read-only whatever the caller passes.
TAuditDataGlobalParametersMaterialityDM::TAuditDataGlobalParametersMaterialityDM(IAuditDataMethod& engagement,
                                                                                 bool readOnly)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      mtMateriality(ReadTransaction, WriteTransaction),
      mtStatementFP(ReadTransaction),
      mtIncomeStatement(ReadTransaction),
      mtTrialBalance(ReadTransaction),
      mtFSLines(ReadTransaction),
      mtMaterialityIndicators(ReadTransaction, WriteTransaction),
      mtRisks(ReadTransaction),
      FEngagement(engagement),
      FAuditID(engagement.AuditID()),
      FReadOnly(readOnly || engagement.Completed())
{
    const QString wholeFormat = kMaterialityPattern;
    // Cached, so posting the decision keeps the edit in memory until Save applies it.
    // MATERIALITY_BASE holds 40 characters, the length to which UseSelectedValue cuts the
    // benchmark's name.
    mtMateriality.define(
        {.select = kMateriality,
         .key = {"AUDIT_ID"},
         .insert = kAddMateriality,
         .update = kUpdateMateriality,
         .cached = true},
        {Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"USED_MATERIALITY", tr("Overall materiality"), FieldType::BigInt}.format(wholeFormat, "0"),
         Field{"CHOOSING_REASON", tr("Choosing grounds"), FieldType::Memo},
         Field{"MATERIALITY_BASED_ON", FieldType::Integer}.hidden(),
         Field{"PREVIOUS_MATERIALITY", tr("Previous materiality"), FieldType::BigInt}.format(wholeFormat, "0"),
         Field{"IMPLEMENTATION_PERCENT", tr("Performance materiality %"), FieldType::Integer}
             .format("0 %", "0")
             .range(0, 100)
             .initially(kDefaultPerformancePercent),
         Field{"IMPLEMENTATION_MATERIALITY", tr("Performance materiality"), FieldType::BigInt}
             .format(wholeFormat)
             .readOnly(),
         Field{"MATERIALITY_BASE", tr("Materiality based on"), FieldType::String, 40},
         Field{"BASED_ON_PERCENT", tr("Materiality based on %"), FieldType::Decimal, 1}
             .format("0.0 %", "0.0")
             .range(Decimal(0), Decimal(100)),
         Field{"SIGNIFFICANT_DISCLOSURES", tr("Significant disclosures"), FieldType::Memo},
         Field{"MATERIAL_MISSTATEMENTS", tr("Material uncorrected misstatements"), FieldType::Decimal, 2}.format(
             kThresholdPattern, "0.00")});
    mtMateriality.setParams({{"AUDIT_ID", FAuditID}});
    // A new decision needs its key from the start: the insert passes AUDIT_ID, and the field is
    // hidden, so the user could not fill it in.
    mtMateriality.newRow.add([this] { mtMateriality.set("AUDIT_ID", FAuditID); });
    // A colleague may have changed the decision's other fields since this window read it: the server writes only those
    // changed here, so grounds typed here do not take back the overall materiality or the disclosures he stored. So
    // too when he stored the first decision since this window read none.
    mtMateriality.beforeWrite.add([](const Change& change, Query& statement) {
        // The names listed are the fields that the two procedures take as parameters. A field
        // missing from the list would never be reported as changed, even when the user edited it.
        if (change.kind == ChangeKind::Update || change.kind == ChangeKind::Insert)
            statement.set(
                {{"CHANGED_COLUMNS",
                  changedColumns(change.row, {"USED_MATERIALITY", "CHOOSING_REASON", "PREVIOUS_MATERIALITY",
                                              "IMPLEMENTATION_PERCENT", "BASED_ON_PERCENT", "MATERIALITY_BASE",
                                              "SIGNIFFICANT_DISCLOSURES", "MATERIAL_MISSTATEMENTS"})}});
    });
    // A decision that has no overall materiality yet, such as the one that an earlier program made for a following
    // engagement with no percent, starts at the percent of a new one once its overall materiality is given: seen in
    // the window, and stored only by its Save. A stored percent, or one the user cleared, stays as it is.
    mtMateriality.onChange("USED_MATERIALITY", [this] {
        if (mtMateriality["IMPLEMENTATION_PERCENT"].isNull() && mtMateriality.oldValue("USED_MATERIALITY").isNull() &&
            mtMateriality.oldValue("IMPLEMENTATION_PERCENT").isNull() && !mtMateriality["USED_MATERIALITY"].isNull())
            mtMateriality.set("IMPLEMENTATION_PERCENT", kDefaultPerformancePercent);
    });
    // Each of these fields leads to one recalculation. UpdatePerformanceMateriality compares the
    // figure first, so a change that leaves it the same does not touch the row.
    for (const char* field : {"USED_MATERIALITY", "IMPLEMENTATION_PERCENT", "BASED_ON_PERCENT"})
        mtMateriality.onChange(field, [this] { UpdatePerformanceMateriality(); });

    mtStatementFP.define({.select = kStatementFP}, StatementFields());
    mtIncomeStatement.define({.select = kIncomeStatement}, StatementFields());
    std::vector<Field> balance{Field{"ITEM_SHIF", FieldType::String, 20}};
    // These names must agree with the columns of kTrialBalance and with those that Load gives to
    // the script's lookups.
    for (const char* amount : {"NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"})
        balance.push_back(Field{amount, FieldType::Decimal, 2});
    mtTrialBalance.define({.select = kTrialBalance}, std::move(balance));
    mtFSLines.define({.select = kFSLines},
                     {Field{"ITEM_SHIF", FieldType::String, 20}, Field{"PREVIOUS_VALUE", FieldType::Decimal, 2},
                      Field{"INITIAL_VALUE", FieldType::Decimal, 2}});

    const QString money = ",0.00";
    // Unlike the decision, this table is not cached: posting a row runs kSetPercent at once, and
    // afterPost then commits it.
    mtMaterialityIndicators.define(
        {.select = kIndicators, .key = {"FORMULA_ID"}, .update = kSetPercent},
        {Field{"FORMULA_ID", FieldType::BigInt}.hidden(),
         Field{"FORMULA_CODE", tr("Code"), FieldType::String, 20}.readOnly(),
         Field{"FORMULA_NAME", tr("Name"), FieldType::String, 40}.readOnly(),
         Field{"FORMULA_DESCRIPTION", tr("Description"), FieldType::String, 1024}.readOnly(),
         Field{"FORMULA_TYPE", tr("Language"), FieldType::String, 20}.readOnly(),
         Field{"FORMULA_EXPRESSION", tr("Is expression"), FieldType::Integer}.boolean().readOnly(),
         Field{"FORMULA_SOURCE", tr("Source"), FieldType::String, 4096}.readOnly(),
         Field{"FORMULA_RANGE_MINP", tr("Range|Min %"), FieldType::Decimal, 1}.readOnly(),
         Field{"FORMULA_RESULT", tr("Value"), FieldType::Decimal, 2}.format(money, "0.00").readOnly(),
         Field{"FORMULA_RANGE_MAXP", tr("Range|Max %"), FieldType::Decimal, 1}.readOnly(),
         Field{"MATERIALITY_PERCENT", tr("%"), FieldType::Decimal, 1}.range(Decimal(0), Decimal(100)),
         Field{"FORMULA_RANGE", tr("Range")}.calculated(
             [](const Row& row) { return Value(RangeText(row["FORMULA_RANGE_MINP"], row["FORMULA_RANGE_MAXP"])); }),
         Field{"MATERIALITY_VALUE", tr("Materiality"), FieldType::BigInt}
             .format(wholeFormat)
             .calculated([](const Row& row) {
                 // Calculated from the row's own percent and result, so a percent typed in the
                 // grid shows its materiality before anybody takes it as the decision.
                 return Value(BenchmarkMateriality(row["MATERIALITY_PERCENT"], row["FORMULA_RESULT"]));
             })});
    mtMaterialityIndicators.setParams({{"AUDIT_ID", FAuditID}});
    // A percent is written as it is posted, apart from Save and Cancel.
    mtMaterialityIndicators.afterPost.add([this] { WritePercent(); });

    mtRisks.define(
        {.select = kRisks},
        {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"RISK_NAME", tr("Risk"), FieldType::String, 1024},
         Field{"RISK_LIKELIHOOD", tr("Likelihood"), FieldType::Integer}.choicesFrom(
             TCaptions::Of(TRiskLikelihood{}).Captions, TCaptions::Of(TRiskLikelihood{}).First),
         Field{"RISK_IMPACT", tr("Impact"), FieldType::Integer}.choicesFrom(TCaptions::Of(TRiskImpact{}).Captions,
                                                                            TCaptions::Of(TRiskImpact{}).First),
         Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096},
         Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean(),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean(),
         Field{"RISK_SCORE", tr("Score"), FieldType::BigInt}.calculated(ScoreOf),
         Field{"RISK_LEVEL", FieldType::Integer}.hidden().calculated([this](const Row& row) {
             // A hidden number beside the caption below, by which the form picks the colour of the
             // score cell.
             const Value score = ScoreOf(row);
             return Value(int(score.isNull() ? rsUndefined : ScoreLevel(score.toInt64())));
         }),
         Field{"RISK_SCORE_LEVEL", tr("Risk level")}.calculated([this](const Row& row) {
             const Value score = ScoreOf(row);
             // An unrated risk, or a score of zero or less, shows an empty cell and no level
             // caption.
             if (score.isNull() || score.toInt64() <= 0)
                 return Value(QString());
             return Value(TCaptions::Of(TRiskScore{}).Caption(ScoreLevel(score.toInt64())));
         }),
         Field{"MARKED_SIGNIFICANT", FieldType::Integer}.hidden(),
         // The risk's own mark, as the register shows it; only a risk that nobody marked follows its level.
         Field{"IS_SIGNIFICANT", tr("Significant"), FieldType::Integer}.boolean().calculated([this](const Row& row) {
             // A stored mark wins in both directions: a risk marked 0 stays not significant even
             // when its score ranks as very high.
             if (const Value marked = row["MARKED_SIGNIFICANT"]; !marked.isNull())
                 return Value(marked.toBool() ? 1 : 0);
             const Value score = ScoreOf(row);
             return Value(!score.isNull() && IsSignificantByDefault(ScoreLevel(score.toInt64())) ? 1 : 0);
         })});
    mtRisks.setParams({{"AUDIT_ID", FAuditID}});
    mtRisks.setReadOnly(true);

    // The risks are read-only in any case. Save checks FReadOnly as well, so the decision is not
    // applied even if a caller reaches Save.
    if (FReadOnly) {
        mtMateriality.setReadOnly(true);
        mtMaterialityIndicators.setReadOnly(true);
    }
    ReadTransaction.start();
    mtMateriality.open();
}

// Closes the tables before ending the transactions they read and write through. Whatever is still
// uncommitted in WriteTransaction is rolled back, so a decision that was not saved leaves nothing
// behind.
TAuditDataGlobalParametersMaterialityDM::~TAuditDataGlobalParametersMaterialityDM()
{
    for (DataSet* table : {&mtRisks, &mtMaterialityIndicators, &mtFSLines, &mtTrialBalance, &mtIncomeStatement,
                           &mtStatementFP, &mtMateriality})
        table->close();
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

TRiskScore TAuditDataGlobalParametersMaterialityDM::ScoreLevel(qint64 score) const
{
    // The engagement's own score matrix decides when there is a risk assessment; otherwise the
    // shipped table does. The cap of 26 keeps the conversion to int in range and still lies above
    // 25, the highest product of two ratings up to 5: a score of 40 is asked for as 26.
    if (HasEngagementPart<IAuditDataRisks>())
        return FEngagement.Part<IAuditDataRisks>().GetRiskScoreMatrix().GetRiskLevel(int(std::min<qint64>(score, 26)));
    return ShippedScoreLevel(score);
}

// The order matters: formulas read the statements, trial balance and statement lines, so those are
// opened before EvaluateAll runs. It can be called again, since the script is built once and the
// transaction and the decision are opened only when they are not already.
void TAuditDataGlobalParametersMaterialityDM::Load()
{
    const WaitCursor wait;
    if (!FScript) {
        FScript = std::make_unique<TFormulaScript>();
        // Each entry ties a name used in formulas to a table and the column it returns, found by
        // ITEM_SHIF. One table serves several names, so SFPCurrent and SFPPrevious differ only in
        // the column. Renaming an entry breaks the stored formulas that use it.
        for (const auto& [name, table, column] : {std::tuple{"SFPCurrent", &mtStatementFP, "CURRENT_VALUE"},
                                                  {"SFPPrevious", &mtStatementFP, "PREVIOUS_VALUE"},
                                                  {"SFPPrePrevious", &mtStatementFP, "PREPREVIOUS_VALUE"},
                                                  {"ISCurrent", &mtIncomeStatement, "CURRENT_VALUE"},
                                                  {"ISPrevious", &mtIncomeStatement, "PREVIOUS_VALUE"},
                                                  {"ISPrePrevious", &mtIncomeStatement, "PREPREVIOUS_VALUE"},
                                                  {"TBOBDr", &mtTrialBalance, "NS_DT"},
                                                  {"TBOBCr", &mtTrialBalance, "NS_KT"},
                                                  {"TBTODr", &mtTrialBalance, "OB_DT"},
                                                  {"TBTOCr", &mtTrialBalance, "OB_KT"},
                                                  {"TBCBDr", &mtTrialBalance, "KS_DT"},
                                                  {"TBCBCr", &mtTrialBalance, "KS_KT"},
                                                  {"FSCurrent", &mtFSLines, "INITIAL_VALUE"},
                                                  {"FSPrevious", &mtFSLines, "PREVIOUS_VALUE"}})
            FScript->AddLookup(name, *table, "ITEM_SHIF", column);
    }
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    if (!mtMateriality.isOpen())
        mtMateriality.open();
    // These tables were given no parameters in the constructor, so the engagement is passed at
    // each opening.
    for (DataSet* table : {&mtStatementFP, &mtIncomeStatement, &mtTrialBalance})
        table->open({{"AUDIT_ID", FAuditID}});
    mtMaterialityIndicators.open();
    // The financial-statement lines come from the mapped trial balance, the dearest of these readings: they are read
    // only when a benchmark asks for them.
    const bool namesFSLines = std::ranges::any_of(mtMaterialityIndicators.rows(), [](const Row& benchmark) {
        // A plain text search, ignoring case: a name that stands only in a formula's comment also
        // causes the reading, which costs time but changes no result. A new lookup on mtFSLines
        // must be added here, or its table stays closed.
        const QString source = benchmark["FORMULA_SOURCE"].toString();
        return source.contains("FSCurrent", Qt::CaseInsensitive) || source.contains("FSPrevious", Qt::CaseInsensitive);
    });
    if (namesFSLines)
        mtFSLines.open({{"AUDIT_ID", FAuditID}});
    EvaluateAll();
    mtRisks.open();
}

// A benchmark is either one expression or a script that declares MaterialityIndicator. A blank
// source, a script without that function, a result that is no number and an error while running
// each give 0, so one bad formula does not stop the others. A null result stays null, and its
// materiality then counts as 0.
Value TAuditDataGlobalParametersMaterialityDM::Evaluate(const Row& benchmark)
{
    const QString source = benchmark["FORMULA_SOURCE"].toString();
    if (source.trimmed().isEmpty())
        return Decimal();
    try {
        script::Variant result;
        if (benchmark["FORMULA_EXPRESSION"].toBool()) {
            result = FScript->evaluate(source);
        } else {
            FScript->compile(source);
            if (!FScript->declares("MaterialityIndicator"))
                return Decimal();
            result = FScript->call("MaterialityIndicator");
        }
        if (script::isNull(result))
            return {};
        if (!script::isNumber(result))
            return Decimal();
        // Halves go to the even digit: 10.125 becomes 10.12, and 10.135 becomes 10.14.
        return script::toDecimal(result).rounded(2, Rounding::HalfEven);
    } catch (const Error&) {
        return Decimal();
    }
}

void TAuditDataGlobalParametersMaterialityDM::EvaluateAll()
{
    // The results are figures of this reading, not changes to write.
    const DataSet::Batch batch(mtMaterialityIndicators);
    for (const Row& row : mtMaterialityIndicators.allRows())
        mtMaterialityIndicators.store(row.id(), "FORMULA_RESULT", Evaluate(row));
    // Puts the cursor on the first benchmark, the one that UseSelectedValue takes until the user
    // picks another.
    mtMaterialityIndicators.first();
}

void TAuditDataGlobalParametersMaterialityDM::WritePercent()
{
    // The post wrote it; it stays whatever becomes of the decision.
    if (WriteTransaction.isActive())
        WriteTransaction.commit();
}

qint64 TAuditDataGlobalParametersMaterialityDM::PerformanceMateriality(const Value& overall, const Value& percent)
{
    // Rounded as the stored column is, so that the figure shown is the one a sample and the assessments use.
    const qint64 product = (overall.isNull() ? 0 : overall.toInt64()) * (percent.isNull() ? 0 : percent.toInt64());
    // The whole product is divided last, so nothing is lost before the rounding, and halves go
    // away from zero: 50 at 85 percent is 4250 / 100 = 42.5, which gives 43. A missing overall or
    // percent counts as 0.
    return (Decimal(product) / Decimal(100)).toInt64(Rounding::HalfAway);
}

qint64 TAuditDataGlobalParametersMaterialityDM::BenchmarkMateriality(const Value& percent, const Value& result)
{
    if (percent.isNull() || result.isNull())
        return 0;
    // Halves go to even here, unlike the performance materiality: 0.5 percent of 500.00 is 2.5,
    // which gives 2.
    return (percent.toDecimal() * result.toDecimal() / Decimal(100)).toInt64(Rounding::HalfEven);
}

// Trailing zeros are dropped, so 1.0 and 2.5 read "1 - 2.5 %". A missing bound leaves its side
// empty, as in " - 2 %".
QString TAuditDataGlobalParametersMaterialityDM::RangeText(const Value& minimum, const Value& maximum)
{
    const auto plain = [](const Value& value) {
        return value.isNull() ? QString() : value.toDecimal().normalized().toString();
    };
    return plain(minimum) + " - " + plain(maximum) + " %";
}

void TAuditDataGlobalParametersMaterialityDM::UpdatePerformanceMateriality()
{
    // The flag stops the method from entering itself again when its own edit or store sets off a
    // change handler.
    if (FUpdatingPerformance || !mtMateriality.isOpen())
        return;
    const qint64 performance =
        PerformanceMateriality(mtMateriality["USED_MATERIALITY"], mtMateriality["IMPLEMENTATION_PERCENT"]);
    // An unchanged figure returns before edit, so the decision is not put into editing for
    // nothing. A null figure is always replaced, even when the new one is 0.
    if (!mtMateriality["IMPLEMENTATION_MATERIALITY"].isNull() &&
        mtMateriality["IMPLEMENTATION_MATERIALITY"].toInt64() == performance)
        return;
    FUpdatingPerformance = true;
    if (!mtMateriality.isEditing())
        mtMateriality.edit();
    // Stored directly, as the benchmarks' results are, because the field is read-only to the user
    // and its figure is derived, not an edit to write.
    mtMateriality.store(mtMateriality.currentId(), "IMPLEMENTATION_MATERIALITY", performance);
    FUpdatingPerformance = false;
}

// Copies the current benchmark into the decision, making the decision first if there is none;
// nothing reaches the database before Save. At 1.5 percent of 1,000,000.00 the overall materiality
// becomes 15,000, and the change handlers make the performance materiality 12,750 at 85 percent.
// The method does not check for read-only, so the caller must, as the form's action does.
void TAuditDataGlobalParametersMaterialityDM::UseSelectedValue()
{
    if (mtMaterialityIndicators.isEmpty() || mtMaterialityIndicators["FORMULA_ID"].isNull())
        return;
    const Row benchmark = mtMaterialityIndicators.current();
    if (mtMateriality.isEmpty())
        mtMateriality.append();
    else if (!mtMateriality.isEditing())
        mtMateriality.edit();
    mtMateriality.set("USED_MATERIALITY", benchmark["MATERIALITY_VALUE"]);
    mtMateriality.set("BASED_ON_PERCENT", benchmark["MATERIALITY_PERCENT"]);
    mtMateriality.set("MATERIALITY_BASE", benchmark["FORMULA_NAME"].toString().left(40));
}

// An open percent is posted first, because its afterPost handler commits WriteTransaction, and
// that has to be over before the decision's own save scope begins. The decision is posted before
// hasChanges is asked, so that an edit still open in a field is counted. Without changes, no write
// is started.
void TAuditDataGlobalParametersMaterialityDM::Save()
{
    if (mtMaterialityIndicators.isEditing())
        mtMaterialityIndicators.post();
    if (mtMateriality.isEditing())
        mtMateriality.post();
    if (FReadOnly || !mtMateriality.hasChanges())
        return;
    SaveScope save(WriteTransaction);
    mtMateriality.applyUpdates();
}

void RegisterMaterialityArchiveReading()
{
    // Every document's merge data reads the engagement's materiality; the engagement file reads it once.
    RegisterArchiveReading({.Paper = kMateriality, .Key = {}});
}

} // namespace quenley
