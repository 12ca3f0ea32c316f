/*
 * Builds on the classifier record to describe figures that formulas compute. The common indicator
 * adds the formula's source and how to read it; the financial and materiality kinds add their
 * limits, and each has a Get function for its own root. The records only carry the values: nothing
 * here runs a formula or compares a limit.
 */
#pragma once

#include "methodology/xml/classifiers.h"

namespace quenley {

/// A figure computed by a formula.
struct TXMLBRMPIndicatorType : TXMLBRMPClassifierType
{
    using TXMLBRMPClassifierType::TXMLBRMPClassifierType;

    TXMLText ScriptType{this, "ScriptType"};
    TXMLBoolean Expression{this, "Expression"}; ///< The source is an expression rather than a function.
    TXMLTextChild Source{this, "Source"};
};

// An indicator with one threshold, the direction that counts as an alert, and the message that
// goes with it.
struct TXMLBRMPFinancialIndicatorType : TXMLBRMPIndicatorType
{
    using TXMLBRMPIndicatorType::TXMLBRMPIndicatorType;

    TXMLBoolean AllPeriods{this, "AllPeriods"}; ///< One formula serves all periods.
    TXMLAmount AlertValue{this, "AlertValue"};
    TXMLBoolean AlertWhenAbove{this, "AlertWhenAbove"};
    TXMLTextChild AlertMessage{this, "AlertMessage"};
};

using TXMLBRMPFinancialIndicatorsType = TXMLCollection<TXMLBRMPFinancialIndicatorType>;

inline TXMLBRMPFinancialIndicatorsType GetFinancialIndicators(const xml::Document& document)
{
    return {document.ensureRoot("FinancialIndicators"), "FinancialIndicator"};
}

// Unlike the financial kind, it carries a pair of percentages and no alert.
struct TXMLBRMPMaterialityIndicatorType : TXMLBRMPIndicatorType
{
    using TXMLBRMPIndicatorType::TXMLBRMPIndicatorType;

    TXMLAmount MinPercent{this, "MinPercent"};
    TXMLAmount MaxPercent{this, "MaxPercent"};
};

using TXMLBRMPMaterialityIndicatorsType = TXMLCollection<TXMLBRMPMaterialityIndicatorType>;

inline TXMLBRMPMaterialityIndicatorsType GetMaterialityIndicators(const xml::Document& document)
{
    return {document.ensureRoot("MaterialityIndicators"), "MaterialityIndicator"};
}

} // namespace quenley
