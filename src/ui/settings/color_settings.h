#pragma once

#include "core/types/audit_types.h"
#include "platform/data/row.h"
#include "platform/reflect/reflect.h"

#include <QColor>

// The user's colour scheme. The colours are chosen for a light window; read them whenever you paint.

namespace quenley {

struct TPlanningColors : reflect::Object
{
    QColor TypeActivity{253, 233, 187};
    QColor TypeInitial{255, 128, 128};
    QColor TypeSubsequent{255, 230, 230};
    QColor TypeIntermediate{221, 250, 255};
    QColor TypeFollowUp{128, 255, 255};
    QColor TypeOther{175, 241, 158};
    QColor TypePrevious{175, 241, 158};
    QColor TypePreviousAudit{255, 230, 230};
    QColor TypePreviousFollowUp{221, 250, 255};
    QColor ItemActivity{193, 238, 232};
    QColor ItemEntity{235, 252, 239};
    QColor ItemInfoValue{235, 243, 252};
    QColor AuditCoverage{136, 255, 142};
    QColor HoursLower{255, 0, 0};
    QColor HoursGreater{0, 0, 128};

    QColor GetAuditTypeColor(TAuditType type) const;
    void SetAuditTypeColor(TAuditType type, const QColor& color);
    void describe(reflect::Properties& p) override;
};

struct TRiskLevelColors : reflect::Object
{
    QColor RiskLevelLow{198, 255, 198};
    QColor RiskLevelBelowMedium{238, 255, 198};
    QColor RiskLevelMedium{254, 255, 198};
    QColor RiskLevelAboveMedium{255, 225, 198};
    QColor RiskLevelHigh{255, 198, 198};

    /// The medium colour for anything but a level from 1 to 5.
    QColor GetRiskLevelColor(int riskLevel) const;
    void describe(reflect::Properties& p) override;
};

struct TAuditColors : reflect::Object
{
    QColor AuditCompleted{204, 255, 208};
    QColor AuditProject{236, 252, 255};
    QColor AuditDraft{229, 229, 229};

    void describe(reflect::Properties& p) override;
};

struct TErrorsColors : reflect::Object
{
    QColor Warning{255, 236, 217};
    QColor FixedError{238, 255, 238};
    QColor FixedErrorTextOnly{0, 204, 51};
    QColor Reclassified{238, 238, 255};
    QColor Elimination{255, 255, 238};
    QColor ErrorValue{255, 0, 0};

    /// An error in a statement line (ERROR_FIXED, and its amount without sign): posted, or over `limit`; else none.
    QColor ErrorColor(const Row& error, const Value& absoluteAmount, const Decimal& limit) const;
    /// An adjusting entry (ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ABS_MAX_ADJUSTMENT_VALUE): a posted one by its kind (a
    /// correction, a reclassification, an elimination), an open correction whose largest line is over `limit` as a
    /// warning; else none.
    QColor AdjustmentColor(const Row& adjustment, const Decimal& limit) const;

    void describe(reflect::Properties& p) override;
};

struct TSampleColors : reflect::Object
{
    QColor InSample{217, 249, 255};
    QColor Reviewed{230, 255, 213};
    QColor ErrorFound{255, 213, 213};

    void describe(reflect::Properties& p) override;
};

struct TRiskScoreColors : reflect::Object
{
    QColor RiskScoreLow{198, 255, 198};
    QColor RiskScoreMedium{254, 255, 198};
    QColor RiskScoreHigh{255, 225, 198};
    QColor RiskScoreVeryHigh{255, 198, 198};

    /// The plain background for an undefined score.
    QColor GetRiskScoreColor(TRiskScore score) const;
    void describe(reflect::Properties& p) override;
};

struct TRiskColors : reflect::Object
{
    QColor IdentifiedRow{255, 225, 198};

    void describe(reflect::Properties& p) override;
};

struct TRiskCAAssertionStatusColors : reflect::Object
{
    QColor PartialCoverage{254, 255, 198};
    QColor NoCoverage{255, 198, 198};
    QColor NoItems{255, 225, 198};
    QColor FullCoverage{198, 255, 198};

    QColor GetColor(TRiskCAAssertionStatus status) const;
    void describe(reflect::Properties& p) override;
};

struct TCommonColors : reflect::Object
{
    QColor Info{255, 255, 185};
    QColor Warning{255, 188, 121};
    QColor Error{255, 213, 213};
    QColor EnterValue{225, 244, 251};

    /// The plain background, a shade darker; on a dark palette a shade lighter, so that it shows.
    static QColor DarkWindow();
    void describe(reflect::Properties& p) override;
};

struct TColorsProperties : reflect::Object
{
    TPlanningColors PlanningColors;
    TRiskLevelColors RiskLevelColors;
    TAuditColors AuditColors;
    TErrorsColors ErrorsColors;
    TSampleColors SampleColors;
    TRiskScoreColors RiskScoreColors;
    TRiskColors RiskColors;
    TRiskCAAssertionStatusColors RiskCAAssertionStatusColors;
    TCommonColors CommonColors;

    void describe(reflect::Properties& p) override;
};

} // namespace quenley
