/*
 * Builds, for each enumeration type it overloads on, a table of the texts the user reads. The
 * argument's type picks the table and its value is ignored. A text belongs to the number First
 * plus its position, with First left at 0 unless a second initializer sets it, so the order of a
 * list is part of its meaning and a new caption goes where its enumerator stands. The tables are
 * built anew on each call and so follow the translation installed at that moment. CaptionOf,
 * CodeOf and PickList read them.
 */
#include "core/types/captions.h"

namespace quenley {

TCaptionTable TCaptions::Of(TTBSubitemChildType)
{
    // Only the inner list is given, so First stays 0 and Codes stays empty, and "Subset" answers
    // for value 2. IconOf(TTBSubitemChildType) lists its icon names by the same positions.
    return {{tr("No dependency"), tr("Series"), tr("Subset"), tr("Accumulative")}};
}

TCaptionTable TCaptions::Of(TMethodReferenceList)
{
    return {{tr("Chart of accounts"), tr("Financial indicators"), tr("Trial balances groups"),
             tr("Income statement items"), tr("Management assertions"), tr("Materiality indicators"),
             tr("Statement of financial position items"), tr("Risks"), tr("Control activities"),
             tr("Control activities - Assessment weights")}};
}

TCaptionTable TCaptions::Of(TFinancialDataKind)
{
    return {{tr("Trial balance"), tr("Income statement"), tr("Statement of financial position"), tr("Transaction log"),
             tr("VAT Log - Sales"), tr("VAT Log - Purchases"), tr("VAT Log - Documents")}};
}

TCaptionTable TCaptions::Of(TEngagementReportKind)
{
    return {{tr("Summary of adjustments"), tr("Findings and Recommendations"), tr("Notes"), tr("Findings"),
             tr("Reviewer's comments"), tr("Issues to discuss with the team"), tr("Issues to discuss with the client"),
             tr("Issues for subsequent audit"), tr("Issues from previous audut"), tr("Completed documents"),
             tr("Checked documents"), tr("Not completed documents"), tr("Not checked documents")}};
}

TCaptionTable TCaptions::Of(TEngagementDataKind)
{
    return {{tr("Risk register"), tr("Auditee structures"), tr("Timesheet"), tr("Materiality"),
             tr("Financial indicators")}};
}

TCaptionTable TCaptions::Of(TAttachedFileType)
{
    return {{tr("Automatic"), tr("Other file format"), tr("Spreadsheet"), tr("Text document (Word 2007+)"),
             tr("PDF file"), tr("Word 97-2003 document")}};
}

TCaptionTable TCaptions::Of(TLSWorkingPaperType)
{
    return {
        {tr("Built-in form"), tr("Excel 97-2003 Workbook"), tr("Excel Workbook"), tr("Excel Macro-Enabled Workbook")}};
}

TCaptionTable TCaptions::Of(TItemLinkType)
{
    return {{tr("Shell"), tr("Ciela")}};
}

TCaptionTable TCaptions::Of(TAuditPlanMilestone)
{
    return {{tr("None"), tr("Start"), tr("Fieldwork start"), tr("Fieldwork end"), tr("Preliminary report"),
             tr("Planned end")}};
}

TCaptionTable TCaptions::Of(TPlanTeamRole)
{
    // "None" has to stay first: PlanTeamRoleChoices replaces the value of the first choice with
    // null and would otherwise blank a real role.
    return {{tr("None"), tr("Team leader"), tr("Manager"), tr("Partner")}};
}

TCaptionTable TCaptions::Of(TImpactOnChildren)
{
    return {{tr("None"), tr("Section documents"), tr("Subsections & documents")}};
}

TCaptionTable TCaptions::Of(TAuditType)
{
    return {{tr("Initial"), tr("Subsequent"), tr("Intermediate"), tr("Follow-up"), tr("Other")}};
}

TCaptionTable TCaptions::Of(TAuditAccountingType)
{
    return {{tr("6-column trial balance"), tr("1-column trial balance")}};
}

TCaptionTable TCaptions::Of(TEngagementKind)
{
    return {{tr("Audit"), tr("Project"), tr("Independent financial audit"), tr("Internal audit"), tr("Contract"),
             tr("Quote"), tr("Subscription"), tr("Other engagement")}};
}

TCaptionTable TCaptions::Of(TReviewState)
{
    // The numbering begins at rvsCompleted, so "Checked" is rvsCompleted + 1. Caption subtracts
    // this start before it looks into the list, and IconOf(TReviewState) subtracts it too.
    return {{tr("Completed"), tr("Checked")}, rvsCompleted};
}

TCaptionTable TCaptions::Of(TRiskLikelihood)
{
    // Value 0 is taken by "Undefined", which makes "Possible" number 3 and gives "3 - Possible" in
    // a numbered pick list.
    return {{tr("Undefined"), tr("Rare"), tr("Unlikely"), tr("Possible"), tr("Likely"), tr("Almost certain")}};
}

TCaptionTable TCaptions::Of(TRiskImpact)
{
    return {{tr("Undefined"), tr("Insignificant"), tr("Minor"), tr("Moderate"), tr("Major"), tr("Extreme")}};
}

TCaptionTable TCaptions::Of(TRiskScore)
{
    return {{tr("Undefined"), tr("Low"), tr("Medium"), tr("High"), tr("Very high")}};
}

TCaptionTable TCaptions::Of(TRiskCAAssertionStatus)
{
    return {{tr("No items in risk"), tr("Full coverage"), tr("Partial coverage"), tr("No coverage")}};
}

TCaptionTable TCaptions::Of(TPlanningRiskLevel)
{
    // The five texts cover prlLow to prlLow + 4. IconOf(TPlanningRiskLevel) holds one tone per
    // step in this order, so a level added here needs a tone there.
    return {{tr("Low"), tr("Below Medium"), tr("Medium"), tr("Above Medium"), tr("High")}, prlLow};
}

TCaptionTable TCaptions::Of(TControlType)
{
    return {{tr("none"), tr("Preventive"), tr("Detect and Correct"), tr("Mixed"), tr("Serial")}};
}

TCaptionTable TCaptions::Of(TControlComponent)
{
    return {{tr("none"), tr("Control environment"), tr("Control activity"), tr("Information system"), tr("Monitoring"),
             tr("Event identification"), tr("Risk management"), tr("Risk evaluation")}};
}

TCaptionTable TCaptions::Of(TFindingStatus)
{
    return {{tr("Identified"), tr("Open"), tr("In progress"), tr("Implemented"), tr("Risk accepted"), tr("Reviewed"),
             tr("Closed"), tr("Expired")}};
}

TCaptionTable TCaptions::Of(TFindingRiskLevel)
{
    return {{tr("Low"), tr("Medium"), tr("High")}, frlLow};
}

TCaptionTable TCaptions::Of(TDeadlineState)
{
    return {{tr("Unknown"), tr("Closed"), tr("In time"), tr("Expiring"), tr("Overdue"), tr("Completed")}};
}

TCaptionTable TCaptions::Of(TAdjustmentKind)
{
    return {{tr("Misstatement"), tr("Reclassification"), tr("Elimination")}};
}

TCaptionTable TCaptions::Of(TIncomeStatementGroup)
{
    return {{tr("<none>"), tr("Revenue"), tr("Expenses"), tr("Taxes"), tr("Profit")},
            isgNone,
            {"-", tr("R"), tr("E"), tr("T"), tr("P")}};
}

TCaptionTable TCaptions::Of(TAccountItemGroup)
{
    // aigNone + 2 gives "CA" and "Current Assets", shown together as "CA - Current Assets". Codes
    // are unique within one table only: "E" is "Equity" here and "Expenses" among the income
    // statement groups.
    return {{tr("<none>"), tr("Long-Term Assets"), tr("Current Assets"), tr("Long-Term Liabilities"),
             tr("Current Liabilities"), tr("Equity")},
            aigNone,
            {"-", tr("LTA"), tr("CA"), tr("LTL"), tr("CL"), tr("E")}};
}

TCaptionTable TCaptions::Of(TTrialBalanceValue)
{
    // Dr and Cr alternate, so an even value is a Dr column and the odd one after it its Cr
    // partner: 2 is "TO Dr" and 3 "TO Cr".
    return {{tr("OB Dr"), tr("OB Cr"), tr("TO Dr"), tr("TO Cr"), tr("CB Dr"), tr("CB Cr")}};
}

TCaptionTable TCaptions::Of(TValueCalcType)
{
    return {{tr("No calculation"), tr("Child items"), tr("Formula"), tr("Formula and child items")}};
}

TCaptionTable TCaptions::Of(TValueFilter)
{
    // The list begins at vfNegative, and "All values" lies between the two one-sided filters at
    // vfNegative + 1.
    return {{tr("Only negative values"), tr("All values"), tr("Only positive values")}, vfNegative};
}

TCaptionTable TCaptions::Of(TStatementFormulaFilterType)
{
    return {{tr("Selected item"), tr("Account code"), tr("Item code"), tr("FS Item code"), tr("Entered item value")}};
}

TCaptionTable TCaptions::Of(TStatementFormulaOperator)
{
    return {{tr("Equal"), tr("Not Equal"), tr("Is Like"), tr("Not Like")}};
}

TCaptionTable TCaptions::Of(TContractState)
{
    return {{tr("Planned"), tr("Draft"), tr("Negotiation"), tr("Active"), tr("Completed"), tr("Rejected"),
             tr("Terminated")}};
}

TCaptionTable TCaptions::Of(TQuoteState)
{
    return {{tr("Draft"), tr("Waiting approval"), tr("Approved"), tr("Sent"), tr("Accepted"), tr("Rejected")}};
}

TCaptionTable TCaptions::Of(TOrderState)
{
    return {{tr("Scheduled"), tr("Active"), tr("Canceled")}};
}

TCaptionTable TCaptions::Of(TContractorStatus)
{
    return {{tr("Lead"), tr("Opportunity"), tr("Deferred"), tr("Refused"), tr("Active"), tr("Ended"),
             tr("Discontinued"), tr("Inactive"), tr("Competitors")}};
}

TCaptionTable TCaptions::Of(TProductType)
{
    return {{tr("Group"), tr("Service"), tr("Product")}};
}

TCaptionTable TCaptions::Of(TPriceCalc)
{
    return {{tr("None"), tr("Quantity"), tr("Fixed")}};
}

TCaptionTable TCaptions::Of(TTaskStatus)
{
    // The order is that of the stored ordinals, not of a task's progress: "Completed" is 3 and
    // comes before "Waiting", 4. Sorting the captions for display would relabel stored tasks.
    return {{tr("Planned"), tr("Open"), tr("In progress"), tr("Completed"), tr("Waiting"), tr("Deferred"),
             tr("Cancelled")}};
}

TCaptionTable TCaptions::Of(TTaskPriority)
{
    return {{tr("None"), tr("Low"), tr("Normal"), tr("High"), tr("Urgent")}};
}

TCaptionTable TCaptions::Of(TTaskType)
{
    return {{tr("Task"), tr("Issue"), tr("Request")}};
}

TCaptionTable TCaptions::Of(TTaskActivityStage)
{
    return {{tr("Active"), tr("Completed")}};
}

TCaptionTable TCaptions::Of(TTaskVisibility)
{
    return {{tr("Default"), tr("Public"), tr("Private")}};
}

TCaptionTable TCaptions::Of(TTaskLinkRelation)
{
    return {{tr("Finish to Start"), tr("Start to Start"), tr("Finish to Finish"), tr("Start to Finish")}};
}

// The codes are the stored OBJECT_TYPE of a task's link.
TCaptionTable TCaptions::Of(TTaskLinkObjectType)
{
    // The codes go without tr() because they are stored text; a translated code would no longer
    // match rows written under another language. The 0 is written out only to reach the third
    // member. Both lists follow TTaskLinkObjectType, so tloEngagementSection, 7, has
    // "ENGAGEMENT.SECTION".
    return {{tr("Workflows"), tr("Events"), tr("Products and services"), tr("Quotes"), tr("Resources"),
             tr("Timesheet records"), tr("Engagements"), tr("Engagement sections"), tr("Engagement items")},
            0,
            {"WORKFLOW", "EVENT", "PRODUCT", "QUOTE", "RESOURCE", "TIMESHEET", "ENGAGEMENT", "ENGAGEMENT.SECTION",
             "ENGAGEMENT.ITEM"}};
}

TCaptionTable TCaptions::Of(TTaskFinalResolution)
{
    return {{tr("Aborted"), tr("Completed"), tr("Will contact us"), tr("Rejected"), tr("Does not exist"), tr("Other")}};
}

TCaptionTable TCaptions::Of(TTaskPhoneCallStatus)
{
    // A call's status and its result are numbered apart: "Rejected" is 4 here and 2 among the
    // results, so a number of one must not be looked up in the other's table.
    return {{tr("Upcoming"), tr("Busy"), tr("Wrong number"), tr("Does not exists"), tr("Rejected"), tr("Placed")}};
}

TCaptionTable TCaptions::Of(TTaskMeetingStatus)
{
    return {{tr("Upcoming"), tr("Deferred"), tr("Cancelled"), tr("Held")}};
}

TCaptionTable TCaptions::Of(TTaskPhoneCallResult)
{
    return {{tr("Pending"), tr("Busy"), tr("Rejected"), tr("Not enough information"), tr("Success")}};
}

TCaptionTable TCaptions::Of(TTaskCharacteristicsFilter)
{
    return {{tr("Products and services"), tr("Options"), tr("All")}};
}

TCaptionTable TCaptions::Of(TBillingKind)
{
    return {{tr("Unassigned"), tr("One time"), tr("Monthly"), tr("Yearly"), tr("In stages")}};
}

TCaptionTable TCaptions::Of(TInvoicingKind)
{
    return {{tr("Unassigned"), tr("Immediately"), tr("With next invoice"), tr("End of the month")}};
}

TCaptionTable TCaptions::Of(TLimitKind)
{
    // "Yearly" is 2 and "Monthly" 3 here, the other way round than in the table of TBillingKind,
    // so the two kinds cannot exchange their numbers.
    return {{tr("No limit"), tr("Entire contract"), tr("Yearly"), tr("Monthly"), tr("Weekly")}};
}

TCaptionTable TCaptions::Of(TPaymentType)
{
    return {{tr("Pricing"), tr("Monthly subscription"), tr("YearlySubsctiption"), tr("Monthly limit"),
             tr("Yearly limit"), tr("Contract limit")}};
}

} // namespace quenley
