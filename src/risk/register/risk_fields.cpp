/*
 * Builds the field lists, queries and grid columns from which risks and the items linked to them
 * are shown. Score and level are calculated from a row's likelihood and impact through RiskScore,
 * and the score then picks the cell colours through the engagement's score matrix. The query texts
 * and the field lists agree by column name, so a column renamed in one has to be renamed in the
 * other. The calculations and styles keep references to the objects passed in, which must outlive
 * the fields and grids built here.
 */
#include "risk/register/risk_fields.h"

#include "core/types/captions.h"
#include "engagement/views/popup_menus.h"
#include "platform/data/row.h"
#include "platform/grid/data_grid.h"
#include "ui/resources/audit_resources.h"

namespace quenley {

// Both keys are bound, so only the lines of one risk in one engagement are returned. The income
// statement query below yields the same columns, which lets StatementLines describe either result.
const Sql kRiskSFPItems{
    "select RISK_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_RISK_SFPITEMS "
    "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kRiskISItems{"select RISK_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_RISK_ISITEMS "
                       "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kRiskAssertions{"select RISK_ID, AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME "
                          "from VIEW_USER_RISK_ASSERTIONS where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID "
                          "order by ASSERTION_CODE, ASSERTION_NAME"};

namespace {

// Keeps a null rating apart from a stored 0: null becomes an empty optional, while 0 is handed to
// RiskScore as a number.
std::optional<int> Rating(const Row& row, const QString& name)
{
    return row[name].isNull() ? std::nullopt : std::optional<int>(row[name].toInt());
}

} // namespace

std::vector<Field> TRiskFields::StatementLines()
{
    // The three keys stay in the row though hidden, so code can still identify the link while the
    // user sees only code and name.
    return {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
            Field{"ACCOUNTITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")},
            Field{"ITEM_NAME", tr("Name")}};
}

std::vector<Field> TRiskFields::Assertions()
{
    return {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
            Field{"ASSERTION_ID", FieldType::BigInt}.hidden(), Field{"ASSERTION_CODE", tr("Code")},
            Field{"ASSERTION_NAME", tr("Name")}};
}

Field TRiskFields::Likelihood(const QString& name, const QString& label)
{
    // The range starts at 0 so that a risk not rated yet can be stored; 6 or -1 is refused with
    // the message.
    return Field{name, label, FieldType::Integer}
        .choicesFrom(TCaptions::Of(rlUndefined).Captions)
        .range(0, 5, tr("The likelihood is rated from 1 to 5, or 0 while it is not rated yet."));
}

Field TRiskFields::Impact(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Integer}
        .choicesFrom(TCaptions::Of(riUndefined).Captions)
        .range(0, 5, tr("The impact is rated from 1 to 5, or 0 while it is not rated yet."));
}

Field TRiskFields::Score(const QString& name, const QString& label, const QString& likelihood, const QString& impact)
{
    // The field names are captured by value because the calculation runs after this method has
    // returned. Without a score the result is null, not 0, and ScoreColumn then leaves the cell
    // unstyled.
    return Field{name, label, FieldType::Integer}.calculated([likelihood, impact](const Row& row) -> Value {
        const auto score = RiskScore(Rating(row, likelihood), Rating(row, impact));
        return score ? Value(*score) : Value();
    });
}

Field TRiskFields::Level(const QString& name, const QString& label, const QString& likelihood, const QString& impact,
                         IAuditDataRisks& risks)
{
    // The score is worked out again from the two ratings, so this field does not depend on a score
    // field being in the row. The matrix is asked for at each calculation rather than kept.
    return Field{name, label, FieldType::String, 20}.calculated([likelihood, impact, &risks](const Row& row) -> Value {
        const auto score = RiskScore(Rating(row, likelihood), Rating(row, impact));
        return score ? Value(risks.GetRiskScoreMatrix().GetRiskScoreName(*score)) : Value();
    });
}

// The column shown and the column that decides the colour are separate, so a level's text can be
// coloured by its numeric score.
GridColumn TRiskFields::ScoreColumn(const QString& name, const QString& score, IAuditDataRisks& risks)
{
    return GridColumn{name}.style([score, &risks](const Row& row, CellStyle& style) {
        if (row[score].isNull())
            return;
        style = TDMResources::cxsRiskScore(risks.GetRiskScoreMatrix().GetRiskLevel(row[score].toInt()));
    });
}

GridColumn TRiskFields::SignificantColumn(const QString& name)
{
    // Three states are told apart: null looks like a normal row, true takes the colours of a very
    // high risk and false those of a low one.
    return GridColumn{name}.checkBox().style([name](const Row& row, CellStyle& style) {
        if (row[name].isNull())
            style = TDMResources::cxsNormalRow();
        else
            style = TDMResources::cxsRiskScore(row[name].toBool() ? rsVeryHigh : rsLow);
    });
}

std::vector<GridColumn> TRiskFields::RegisterColumns(IAuditDataRisks& risks)
{
    // Score and level both take their colour from RISK_SCORE, so the rows must carry that field
    // for the two cells to match.
    return {GridColumn{"RISK_CODE"}.width(70),
            GridColumn{"RISK_NAME"}.stretch(),
            GridColumn{"RISK_LIKELIHOOD"}.width(110),
            GridColumn{"RISK_IMPACT"}.width(110),
            ScoreColumn("RISK_SCORE", "RISK_SCORE", risks).width(60),
            ScoreColumn("RISK_SCORE_LEVEL", "RISK_SCORE", risks).width(90),
            SignificantColumn("IS_SIGNIFICANT").width(80),
            GridColumn{"IS_FRAUD_RISK"}.checkBox().width(80),
            GridColumn{"AFFECT_STATEMENTS"}.checkBox().width(80),
            GridColumn{"AFFECT_MATERIALITY"}.checkBox().width(80),
            GridColumn{"RISK_ID"}.internal()};
}

Grid TRiskFields::IdentifiedIn(DataSet& papers, bool withDocumentNumber, IAuditDataMethod& engagement,
                               TAuditDataCachedItemsList& cache)
{
    std::vector<GridColumn> columns{GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch(),
                                    GridColumn{"ITEM_TYPE"}.width(120)};
    // Added last, so the other columns keep their positions whether or not the number is shown.
    if (withDocumentNumber)
        columns.push_back(GridColumn{"DOCUMENT_NUMBER"}.width(90));
    return Grid{"dgIdentifiedIn", papers}
        .columns(std::move(columns))
        .readOnly()
        .style([](const GridCell& cell, CellStyle& style) {
            if (cell.row["ACT_IS_ACTIVE"].toInt() == 0)
                style = TDMResources::cxsInactiveRow();
        })
        .with([&papers, &engagement, &cache](DataGrid& grid) {
            // The handler opens the menu itself and returns an empty list, leaving the grid no
            // items of its own to show. It holds the papers, engagement and cache by reference, so
            // they must live as long as the grid can be clicked.
            grid.handlers().contextMenu = [&papers, &engagement, &cache, shown = &grid] {
                ShowActivePaperMenu(engagement, cache, papers, shown);
                return MenuItems{};
            };
        });
}

} // namespace quenley
