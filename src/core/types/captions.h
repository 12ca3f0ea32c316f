/*
 * Defines the table of texts kept for one enumeration and the overloads that hand out such a
 * table. A caller goes from a value to TCaptions::Of, where the value's type picks the table at
 * compile time, and then to Caption or Code, which turn the number into a position. A plain int
 * fits none of the overloads, so a stored number has to be converted to its enumeration first.
 */
#pragma once

#include "core/types/audit_types.h"
#include "core/types/crm_types.h"
#include "core/types/task_types.h"

#include <QCoreApplication>
#include <QStringList>

namespace quenley {

/// What the user reads for the values of one enumeration, in the order of the values.
struct TCaptionTable
{
    QStringList Captions;
    int First = 0;          ///< The value of the first caption.
    QStringList Codes = {}; ///< Abbreviations, where the enumeration has them.

    /// Both are empty for a number that is no value of the enumeration.
    QString Caption(int value) const { return Captions.value(value - First); }
    // QStringList::value() returns an empty string for a position outside the list, negative ones
    // included, which [] would not do. An enumeration without abbreviations has an empty list and
    // so an empty code for every value.
    QString Code(int value) const { return Codes.value(value - First); }
};

/// The table of each shared enumeration. The argument only chooses the table.
class TCaptions
{
    Q_DECLARE_TR_FUNCTIONS(TCaptions)

public:
    static TCaptionTable Of(TTBSubitemChildType);
    static TCaptionTable Of(TMethodReferenceList);
    static TCaptionTable Of(TFinancialDataKind);
    static TCaptionTable Of(TEngagementReportKind);
    static TCaptionTable Of(TEngagementDataKind);
    static TCaptionTable Of(TAttachedFileType);
    static TCaptionTable Of(TLSWorkingPaperType);
    static TCaptionTable Of(TItemLinkType);
    static TCaptionTable Of(TAuditPlanMilestone);
    static TCaptionTable Of(TPlanTeamRole);
    static TCaptionTable Of(TImpactOnChildren);
    static TCaptionTable Of(TAuditType);
    static TCaptionTable Of(TAuditAccountingType);
    static TCaptionTable Of(TEngagementKind);
    static TCaptionTable Of(TReviewState);
    static TCaptionTable Of(TRiskLikelihood);
    static TCaptionTable Of(TRiskImpact);
    static TCaptionTable Of(TRiskScore);
    static TCaptionTable Of(TRiskCAAssertionStatus);
    static TCaptionTable Of(TPlanningRiskLevel);
    static TCaptionTable Of(TControlType);
    static TCaptionTable Of(TControlComponent);
    static TCaptionTable Of(TFindingStatus);
    static TCaptionTable Of(TFindingRiskLevel);
    static TCaptionTable Of(TDeadlineState);
    static TCaptionTable Of(TAdjustmentKind);
    static TCaptionTable Of(TIncomeStatementGroup);
    static TCaptionTable Of(TAccountItemGroup);
    static TCaptionTable Of(TTrialBalanceValue);
    static TCaptionTable Of(TValueCalcType);
    static TCaptionTable Of(TValueFilter);
    static TCaptionTable Of(TStatementFormulaFilterType);
    static TCaptionTable Of(TStatementFormulaOperator);
    static TCaptionTable Of(TContractState);
    static TCaptionTable Of(TBillingKind);
    static TCaptionTable Of(TInvoicingKind);
    static TCaptionTable Of(TLimitKind);
    static TCaptionTable Of(TPaymentType);
    static TCaptionTable Of(TContractorStatus);
    static TCaptionTable Of(TProductType);
    static TCaptionTable Of(TQuoteState);
    static TCaptionTable Of(TOrderState);
    static TCaptionTable Of(TPriceCalc);
    static TCaptionTable Of(TTaskStatus);
    static TCaptionTable Of(TTaskPriority);
    static TCaptionTable Of(TTaskType);
    static TCaptionTable Of(TTaskActivityStage);
    static TCaptionTable Of(TTaskVisibility);
    static TCaptionTable Of(TTaskLinkRelation);
    static TCaptionTable Of(TTaskLinkObjectType);
    static TCaptionTable Of(TTaskFinalResolution);
    static TCaptionTable Of(TTaskPhoneCallStatus);
    static TCaptionTable Of(TTaskMeetingStatus);
    static TCaptionTable Of(TTaskPhoneCallResult);
    static TCaptionTable Of(TTaskCharacteristicsFilter);
};

// Needs an unscoped enumeration, as the value is passed on as an int. The entire table is built
// for one text, so a loop over many values does better to hold the table from TCaptions::Of.
template <class Enumeration>
QString CaptionOf(Enumeration value)
{
    return TCaptions::Of(value).Caption(value);
}

// CodeOf(tloQuote) is "QUOTE", position 3 of its table; CodeOf(tpHigh) is empty, as priorities
// have no codes.
template <class Enumeration>
QString CodeOf(Enumeration value)
{
    return TCaptions::Of(value).Code(value);
}

} // namespace quenley
