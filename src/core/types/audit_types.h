#pragma once

// The enumerations that many parts of the audit application share. Their numbers are stored in databases and
// exchange documents, so values are only ever appended. Their captions are in captions.h.

namespace quenley {

// Methodologies and their items

enum TBaseObjectType : int { botUnknown, botStep, botDocument, botChecklistItem, botProgramItem };
enum TItemLinkType : int { iltShell, iltCiela };
enum TRefItemsState : int { risNoRefs, risHasRefs, risHasCompleted, risAllCompleted, risAllChecked };
enum TItemNumbering : int { inArabic, inRoman, inUCase, inLCase, inSub };
enum TItemOrderType : int { iotNone, iotNumber, iotBullet, iotShif };
enum TItemRefType : int { irtNone, irtValue, irtElements };
enum TItemTriState : int { itsNone, itsNo, itsYes };
enum TChecklistItemActivation : int { ciaBoth, ciaYes, ciaNo };
enum TAttachedFileType : int { aftAuto, aftCustom, aftSpreadsheet, aftDocument, aftPDF, aftWord2003 };
enum TLSWorkingPaperType : int { wptSimple, wptXLS, wptXLSX, wptXLSM };
enum TAuditPlanMilestone : int { pmNone, pmStart, pmFieldWorkStart, pmFieldWorkEnd, pmPreliminaryReport, pmPlannedEnd };
/// The member of the team whom a line of the project plan makes its task's assignee or reviewer.
enum TPlanTeamRole : int { ptrNone, ptrTeamLeader, ptrManager, ptrPartner };

/// How much of a section a line of the project plan covers.
enum TImpactOnChildren : int { iocNone, iocSectionDocuments, iocSubsections };

enum TMethodReferenceList : int {
    mrlChartOfAccounts,
    mrlFinancialIndicators,
    mrlTrialBalanceGroups,
    mrlIncomeStatementItems,
    mrlAssertions,
    mrlMaterialityIndicators,
    mrlFinancialPositionItems,
    mrlRisks,
    mrlControlActivities,
    mrlAssessmentWeights
};

// Engagements

enum TAuditType : int { atInitial, atSubsequent, atIntermediate, atFollowUp, atOther };
enum TAuditAccountingType : int { aatTB6Cols, aatTB1Col };
enum TReviewState : int { rvsCompleted = 1, rvsChecked };

enum TEngagementKind : int {
    ekAudit,
    ekProject,
    ekFinancialAudit,
    ekInternalAudit,
    ekContract,
    ekQuote,
    ekSubscription,
    ekOtherEngagement
};

/// Audits of every kind, which have errors, findings and review sign-off; projects, contracts and the like have not.
inline bool IsAuditKind(TEngagementKind kind)
{
    return kind == ekAudit || kind == ekFinancialAudit || kind == ekInternalAudit;
}

enum TFinancialDataKind : int {
    fdkTrialBalance,
    fdkIncomeStatement,
    fdkFinancialPosition,
    fdkTransactionLog,
    fdkVatSales,
    fdkVatPurchases,
    fdkVatDocuments
};

enum TEngagementDataKind : int {
    edkRiskRegister,
    edkAuditeeStructures,
    edkTimesheet,
    edkMateriality,
    edkFinancialIndicators
};

enum TEngagementReportKind : int {
    erkAdjustments,
    erkAscertainments,
    erkNotes,
    erkConclusions,
    erkControllerComments,
    erkTeamQuestions,
    erkCustomerQuestions,
    erkNextAuditNotes,
    erkPreviousAuditQuestions,
    erkCompletedDocuments,
    erkCheckedDocuments,
    erkUncompletedDocuments,
    erkUncheckedDocuments
};

// Risks, controls and findings

enum TRiskLikelihood : int { rlUndefined, rlRare, rlUnlikely, rlPossible, rlLikely, rlAlmostCertain };
enum TRiskImpact : int { riUndefined, riInsignificant, riMinor, riModerate, riMajor, riExtreme };
enum TRiskScore : int { rsUndefined, rsLow, rsMedium, rsHigh, rsVeryHigh };
enum TRiskCAAssertionStatus : int { rasNoItems, rasFullCoverage, rasPartialCoverage, rasNoCoverage };
enum TPlanningRiskLevel : int { prlLow = 1, prlBelowMedium, prlMedium, prlAboveMedium, prlHigh };
enum TFindingRiskLevel : int { frlLow = 1, frlMedium, frlHigh };
enum TDeadlineState : int { dlsUnknown, dlsClosed, dlsInTime, dlsExpiring, dlsOverdue, dlsCompleted };
enum TAdjustmentKind : int { akMisstatement, akReclassification, akElimination };
enum TControlType : int { cotNone, cotPreventive, cotDetectAndCorrect, cotMixed, cotSerial };

enum TControlComponent : int {
    cocNone,
    cocControlEnvironment,
    cocControlActivity,
    cocInformationSystem,
    cocMonitoring,
    cocEventIdentification,
    cocRiskManagement,
    cocRiskEvaluation
};

enum TFindingStatus : int {
    fstIdentified,
    fstOpen,
    fstInProgress,
    fstImplemented,
    fstRiskAccepted,
    fstReviewed,
    fstClosed,
    fstExpired
};

// Trial balances and statements

enum TTBSubitemChildType : int { sctNone, sctSeries, sctSubset, sctAccumulative };

/// Opening balance, turnover and closing balance, each debit and then credit: the columns NS_DT to KS_KT.
enum TTrialBalanceValue : int { avNSDT, avNSKT, avOBDT, avOBKT, avKSDT, avKSKT };

enum TIncomeStatementGroup : int { isgNone, isgRevenue, isgExpenses, isgTaxes, isgProfit };
enum TValueCalcType : int { vctNone, vctChildItems, vctFormula, vctFormulaAndChildItems };
enum TValueFilter : int { vfNegative = -1, vfAll, vfPositive };
enum TStatementFormulaOperator : int { sfoEqual, sfoNotEqual, sfoLike, sfoNotLike };

/// The sections of the statement of financial position.
enum TAccountItemGroup : int {
    aigNone,
    aigLongTermAssets,
    aigCurrentAssets,
    aigLongTermLiabilities,
    aigCurrentLiabilities,
    aigEquity
};

enum TStatementFormulaFilterType : int {
    sfftSelectedItem,
    sfftAccountCode,
    sfftItemCode,
    sfftFSItemCode,
    sfftEnteredItemValue
};

// Client contracts

enum TContractState : int { cstPlanned, cstDraft, cstNegotiation, cstActive, cstCompleted, cstRejected, cstTerminated };
enum TBillingKind : int { bkUnassigned, bkOneTime, bkMonthly, bkYearly, bkInStages };
enum TInvoicingKind : int { ikUnassigned, ikImmediately, ikWithNextInvoice, ikEndOfMonth };
enum TLimitKind : int { lkNoLimit, lkEntireContract, lkYearly, lkMonthly, lkWeekly };

enum TPaymentType : int {
    patPricing,
    patMonthlySubscription,
    patYearlySubscription,
    patMonthlyLimit,
    patYearlyLimit,
    patContractLimit
};

} // namespace quenley
