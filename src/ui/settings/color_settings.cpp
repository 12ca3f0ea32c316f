/*
 * Names the colours of the scheme for reflection and picks the colour that fits a type, level,
 * score or status. Most pickers index a list built from the fields, so the order of each list must
 * follow the numbers of its enumeration. Values outside a list get a fallback colour. An invalid
 * QColor, returned as {}, means that no colour applies.
 */
#include "ui/settings/color_settings.h"

#include "platform/widgets/theme/theme.h"
#include "util/procs/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace quenley {

void TPlanningColors::describe(reflect::Properties& p)
{
    p.add("TypeActivity", TypeActivity);
    p.add("TypeInitial", TypeInitial);
    p.add("TypeSubsequent", TypeSubsequent);
    p.add("TypeIntermediate", TypeIntermediate);
    p.add("TypeFollowUp", TypeFollowUp);
    p.add("TypeOther", TypeOther);
    p.add("TypePrevious", TypePrevious);
    p.add("TypePreviousAudit", TypePreviousAudit);
    p.add("TypePreviousFollowUp", TypePreviousFollowUp);
    p.add("ItemActivity", ItemActivity);
    p.add("ItemEntity", ItemEntity);
    p.add("ItemInfoValue", ItemInfoValue);
    p.add("AuditCoverage", AuditCoverage);
    p.add("HoursLower", HoursLower);
    p.add("HoursGreater", HoursGreater);
}

void TRiskLevelColors::describe(reflect::Properties& p)
{
    p.add("RiskLevelLow", RiskLevelLow);
    p.add("RiskLevelBelowMedium", RiskLevelBelowMedium);
    p.add("RiskLevelMedium", RiskLevelMedium);
    p.add("RiskLevelAboveMedium", RiskLevelAboveMedium);
    p.add("RiskLevelHigh", RiskLevelHigh);
}

void TAuditColors::describe(reflect::Properties& p)
{
    p.add("AuditCompleted", AuditCompleted);
    p.add("AuditProject", AuditProject);
    p.add("AuditDraft", AuditDraft);
}

QColor TErrorsColors::ErrorColor(const Row& error, const Value& absoluteAmount, const Decimal& limit) const
{
    // Tested first, so a posted error keeps this colour however large its amount is.
    if (error["ERROR_FIXED"].toBool())
        return FixedError;
    // The limit itself is still allowed: with a limit of 100, an amount of 100 gets no colour and
    // 100.01 gets the warning. A null amount counts as not over the limit.
    if (!absoluteAmount.isNull() && absoluteAmount.toDecimal() > limit)
        return Warning;
    return {};
}

QColor TErrorsColors::AdjustmentColor(const Row& adjustment, const Decimal& limit) const
{
    const int type = adjustment["ADJUSTMENT_TYPE"].toInt();
    // A posted entry is coloured by its kind alone and always returns from this block; the limit
    // plays no part, and an unknown kind gets no colour.
    if (adjustment["ADJUSTMENT_FIXED"].toBool()) {
        switch (type) {
        case 0:
            return FixedError;
        case 1:
            return Reclassified;
        case 2:
            return Elimination;
        default:
            return {};
        }
    }
    const Value largest = adjustment["ABS_MAX_ADJUSTMENT_VALUE"];
    // Only kind 0 can warn: with a limit of 100, an open entry of kind 0 whose largest value is
    // 500 is marked, while one of kind 1 with the same value stays plain.
    if (type == 0 && !largest.isNull() && largest.toDecimal() > limit)
        return Warning;
    return {};
}

void TErrorsColors::describe(reflect::Properties& p)
{
    p.add("Warning", Warning);
    p.add("FixedError", FixedError);
    p.add("FixedErrorTextOnly", FixedErrorTextOnly);
    p.add("Reclassified", Reclassified);
    p.add("Elimination", Elimination);
    p.add("ErrorValue", ErrorValue);
}

void TSampleColors::describe(reflect::Properties& p)
{
    p.add("InSample", InSample);
    p.add("Reviewed", Reviewed);
    p.add("ErrorFound", ErrorFound);
}

void TRiskScoreColors::describe(reflect::Properties& p)
{
    p.add("RiskScoreLow", RiskScoreLow);
    p.add("RiskScoreMedium", RiskScoreMedium);
    p.add("RiskScoreHigh", RiskScoreHigh);
    p.add("RiskScoreVeryHigh", RiskScoreVeryHigh);
}

void TRiskColors::describe(reflect::Properties& p)
{
    p.add("IdentifiedRow", IdentifiedRow);
}

void TRiskCAAssertionStatusColors::describe(reflect::Properties& p)
{
    p.add("PartialCoverage", PartialCoverage);
    p.add("NoCoverage", NoCoverage);
    p.add("NoItems", NoItems);
    p.add("FullCoverage", FullCoverage);
}

void TCommonColors::describe(reflect::Properties& p)
{
    p.add("Info", Info);
    p.add("Warning", Warning);
    p.add("Error", Error);
    p.add("EnterValue", EnterValue);
}

void TColorsProperties::describe(reflect::Properties& p)
{
    // The group names keep equal colour names apart: Warning occurs in both ErrorsColors and
    // CommonColors, with different defaults.
    p.add("PlanningColors", PlanningColors);
    p.add("RiskLevelColors", RiskLevelColors);
    p.add("AuditColors", AuditColors);
    p.add("ErrorsColors", ErrorsColors);
    p.add("SampleColors", SampleColors);
    p.add("RiskScoreColors", RiskScoreColors);
    p.add("RiskColors", RiskColors);
    p.add("RiskCAAssertionStatusColors", RiskCAAssertionStatusColors);
    p.add("CommonColors", CommonColors);
}

QColor TPlanningColors::GetAuditTypeColor(TAuditType type) const
{
    // The type is the index, so TypeInitial belongs to 0 and TypeOther to 4; any other number also
    // gives TypeOther. SetAuditTypeColor repeats this order, and the two must change together.
    return QList{TypeInitial, TypeSubsequent, TypeIntermediate, TypeFollowUp, TypeOther}.value(type, TypeOther);
}

// Works on the addresses of the fields, so the assignment reaches the member and not a copy.
// Unlike the getter it has no fallback: at() throws std::out_of_range for a type outside the five.
void TPlanningColors::SetAuditTypeColor(TAuditType type, const QColor& color)
{
    *std::array{&TypeInitial, &TypeSubsequent, &TypeIntermediate, &TypeFollowUp, &TypeOther}.at(type) = color;
}

QColor TRiskLevelColors::GetRiskLevelColor(int riskLevel) const
{
    // Subtracting prlLow makes the lowest level index 0. Level 5 gives index 4, the high colour;
    // levels 0 and 6 give -1 and 5, which lie outside the list and fall back to medium.
    return QList{RiskLevelLow, RiskLevelBelowMedium, RiskLevelMedium, RiskLevelAboveMedium, RiskLevelHigh}.value(
        riskLevel - prlLow, RiskLevelMedium);
}

QColor TRiskScoreColors::GetRiskScoreColor(TRiskScore score) const
{
    // Counted from rsLow in rising order of risk. The fallback is the palette's base colour, read
    // at each call, so it follows a change of the palette and is not part of the user's scheme.
    return QList{RiskScoreLow, RiskScoreMedium, RiskScoreHigh, RiskScoreVeryHigh}.value(
        score - rsLow, QGuiApplication::palette().color(QPalette::Base));
}

QColor TRiskCAAssertionStatusColors::GetColor(TRiskCAAssertionStatus status) const
{
    // Indexed by the status itself, in an order that differs from that of the fields and of
    // describe: 0 is no items, 1 full, 2 partial and 3 no coverage. Reordering it to match the
    // fields would swap the colours.
    return QList{NoItems, FullCoverage, PartialCoverage, NoCoverage}.value(status, NoItems);
}

QColor TCommonColors::DarkWindow()
{
    // A tenth off a ground near black leaves it as it was, and the cells it marks would look like any other: on a dark
    // ground the shade is a tenth of the way to white instead.
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    // Lightness is the mean of the largest and smallest colour component, from 0 to 1. A base of
    // (30, 30, 30) has about 0.12 and is mixed with white; white has 1 and is darkened.
    if (base.lightnessF() < 0.5f)
        return mixColors(base, Qt::white, 0.1);
    return DarkenColor(base, 10);
}

} // namespace quenley
