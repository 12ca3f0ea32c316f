#pragma once

#include "core/types/captions.h"
#include "platform/grid/grid_column.h"
#include "platform/widgets/editors/editor.h"

// The shared enumerations as the choices of a field, which then serve its grid column, combo box, radio buttons or
// check boxes alike:
//
//     Field{"RISK_IMPACT", tr("Impact")}.choices(PickList<TRiskImpact>(plsNumbered))
//     GridColumn{"AUDIT_TYPE"}.choices(ImagePickList<TAuditType>())
//     Input{"AUDIT_TYPE", ImageCombo<TAuditType>()}

namespace quenley {

enum TPickListStyle : int {
    plsPlain,
    plsNumbered,  ///< "3 - Possible"
    plsWithCodes, ///< "CA - Current Assets"
    plsWithNone,  ///< "<none>" comes first and stands for null.
};

std::vector<Choice> PickList(const TCaptionTable& table, TPickListStyle style);

/// The team roles of a project plan's line, "None" standing for the empty value that a line without one stores.
std::vector<Choice> PlanTeamRoleChoices();

template <class Enumeration>
std::vector<Choice> PickList(TPickListStyle style = plsPlain)
{
    return PickList(TCaptions::Of(Enumeration{}), style);
}

// No icon for a number that is no value of the enumeration.
QIcon IconOf(TAuditType value);
QIcon IconOf(TEngagementKind value);
QIcon IconOf(TContractState value);
QIcon IconOf(TPlanningRiskLevel value);
QIcon IconOf(TTBSubitemChildType value);
QIcon IconOf(TReviewState value);
QIcon IconOf(TRefItemsState value);
QIcon IconOf(TContractorStatus value);
QIcon IconOf(TProductType value);
QIcon IconOf(TQuoteState value);
QIcon IconOf(TOrderState value);
QIcon IconOf(TPriceCalc value);
QIcon IconOf(TAdjustmentKind value);
QIcon IconOf(TTaskStatus value);
QIcon IconOf(TTaskPriority value);

template <class Enumeration>
std::vector<GridChoice> ImagePickList()
{
    std::vector<GridChoice> choices;
    for (const Choice& choice : PickList<Enumeration>())
        choices.push_back({choice.value, choice.text, IconOf(choice.value.toEnum<Enumeration>())});
    return choices;
}

template <class Enumeration>
EditorOptions ImageCombo()
{
    return {
        .iconOf = [](const Value& value) { return value.isNull() ? QIcon() : IconOf(value.toEnum<Enumeration>()); }};
}

/// Columns that show a state as an icon, and sort and filter by its caption.
class TIconColumns
{
    Q_DECLARE_TR_FUNCTIONS(TIconColumns)

public:
    /// Of 0 or 1.
    static GridColumn Comment(const QString& field);
    /// Of a number of attachments, which may be null.
    static GridColumn Attachments(const QString& field);
};

} // namespace quenley
