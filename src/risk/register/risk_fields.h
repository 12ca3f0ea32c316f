#pragma once

#include "core/modules/risks.h"
#include "engagement/model/cached_lists.h"
#include "platform/data/field.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_column.h"

#include <QCoreApplication>

#include <vector>

namespace quenley {

/// A risk's lines of the statement of financial position and of the income statement, and its assertions, by RISK_ID
/// and AUDIT_ID: what the register's windows list under a risk.
extern const Sql kRiskSFPItems;
extern const Sql kRiskISItems;
extern const Sql kRiskAssertions;

/// The columns that every list of risks shares: the ratings with their names, the score and its level by the
/// engagement's table, and how score and significance cells are coloured.
class TRiskFields
{
    Q_DECLARE_TR_FUNCTIONS(TRiskFields)

public:
    static Field Likelihood(const QString& name, const QString& label);
    static Field Impact(const QString& name, const QString& label);
    /// Empty when either rating is.
    static Field Score(const QString& name, const QString& label, const QString& likelihood, const QString& impact);
    static Field Level(const QString& name, const QString& label, const QString& likelihood, const QString& impact,
                       IAuditDataRisks& risks);
    /// A score or level cell in the colour of its level; one of the significant flag very high when set, low when
    /// cleared.
    static GridColumn ScoreColumn(const QString& name, const QString& score, IAuditDataRisks& risks);
    static GridColumn SignificantColumn(const QString& name);
    /// The columns of a list of risks: code, name, the inherent likelihood and impact, the score and its level, the
    /// significant mark and the three flags; the key is there but never offered to the user.
    static std::vector<GridColumn> RegisterColumns(IAuditDataRisks& risks);
    /// The fields of kRiskSFPItems and kRiskISItems, and of kRiskAssertions: the keys hidden, code and name shown.
    static std::vector<Field> StatementLines();
    static std::vector<Field> Assertions();
    /// The papers a risk was identified in: code, name and kind, with the document's number where the list has one;
    /// a paper that is no longer active is greyed. A right click opens the paper's own menu, taken from `cache`.
    static Grid IdentifiedIn(DataSet& papers, bool withDocumentNumber, IAuditDataMethod& engagement,
                             TAuditDataCachedItemsList& cache);
};

} // namespace quenley
