#pragma once

#include "methodology/xml/binding.h"

// A methodology's risks and the control activities that address them. What they are classified by is named as well as
// numbered, so that another database can find or create it.

namespace quenley {

struct TXMLBRMPRisk : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLText Name{this, "Name"};
    TXMLInt16 Likelihood{this, "Likelihood"};
    TXMLInt16 Impact{this, "Impact"};
    TXMLBoolean AffectsStatements{this, "AffectsStatements"};
    TXMLBoolean IsFraudRisk{this, "IsFraudRisk"};
    TXMLBoolean AffectsMateriality{this, "AffectsMateriality"};
    TXMLBoolean IsSignifficant{this, "IsSignifficant"};
    TXMLTextChild Description{this, "Description"};
    TXMLText Code{this, "Code"};
    TXMLInt16 LikelihoodCAI{this, "LikelihoodCAI"}; ///< With the controls as they are.
    TXMLInt16 ImpactCAI{this, "ImpactCAI"};
    TXMLInt64 TypeID{this, "TypeID"};
    TXMLText TypeCode{this, "TypeCode"};
    TXMLText TypeName{this, "TypeName"};
    TXMLInt64 CategoryID{this, "CategoryID"};
    TXMLText CategoryCode{this, "CategoryCode"};
    TXMLText CategoryName{this, "CategoryName"};
};

using TXMLBRMPRisks = TXMLCollection<TXMLBRMPRisk>;

inline TXMLBRMPRisks GetRisks(const xml::Document& document)
{
    return {document.ensureRoot("Risks"), "Action"};
}

struct TXMLBRMPControlActionAssessment : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLBoolean IsAppropriatelyPlanned{this, "IsAppropriatelyPlanned"};
    TXMLBoolean IsPersonSuitable{this, "IsPersonSuitable"};
    TXMLBoolean IsEmbedded{this, "IsEmbedded"};
    TXMLBoolean IsPerformedInSeries{this, "IsPerformedInSeries"};
    TXMLBoolean IsEffective{this, "IsEffective"};
};

struct TXMLBRMPControlAction : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLText Name{this, "Name"};
    TXMLInt16 ControlComponent{this, "ControlComponent"}; ///< A TControlComponent.
    TXMLInt16 ActionType{this, "ActionType"};             ///< A TControlType.
    TXMLBoolean AffectsStatements{this, "AffectsStatements"};
    TXMLBoolean AffectsLikelihood{this, "AffectsLikelihood"};
    TXMLBoolean AffectsImpact{this, "AffectsImpact"};
    TXMLTextChild Description{this, "Description"};
    TXMLText Code{this, "Code"};
    TXMLInt64 Component{this, "Component"}; ///< -1 for none, as with the next two.
    TXMLInt64 Principle{this, "Principle"};
    TXMLInt64 Focus{this, "Focus"};
    TXMLText ComponentCode{this, "ComponentCode"};
    TXMLText ComponentName{this, "ComponentName"};
    TXMLText FocusCode{this, "FocusCode"};
    TXMLText FocusName{this, "FocusName"};
    TXMLText PrincipleCode{this, "PrincipleCode"};
    TXMLText PrincipleName{this, "PrincipleName"};
    TXMLText RiskIDs{this, "RiskIDs"}; ///< Separated by commas.
    TXMLText TestIDs{this, "TestIDs"}; ///< The items that test it, likewise.
    TXMLChild<TXMLBRMPControlActionAssessment> Assessment{this, "Assessment"};
};

using TXMLBRMPControlActions = TXMLCollection<TXMLBRMPControlAction>;

inline TXMLBRMPControlActions GetControlActions(const xml::Document& document)
{
    return {document.ensureRoot("ControlActions"), "Action"};
}

/// What each answer of an assessment counts when it is yes and when it is no.
struct TXMLBRMPControlActionsAssessmentWeights : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInteger IsAppropriatelyPlannedY{this, "IsAppropriatelyPlannedY"};
    TXMLInteger IsAppropriatelyPlannedN{this, "IsAppropriatelyPlannedN"};
    TXMLInteger IsPersonSuitableY{this, "IsPersonSuitableY"};
    TXMLInteger IsPersonSuitableN{this, "IsPersonSuitableN"};
    TXMLInteger IsEmbeddedY{this, "IsEmbeddedY"};
    TXMLInteger IsEmbeddedN{this, "IsEmbeddedN"};
    TXMLInteger IsPerformedInSeriesY{this, "IsPerformedInSeriesY"};
    TXMLInteger IsPerformedInSeriesN{this, "IsPerformedInSeriesN"};
    TXMLInteger IsEffectiveY{this, "IsEffectiveY"};
    TXMLInteger IsEffectiveN{this, "IsEffectiveN"};
};

inline TXMLBRMPControlActionsAssessmentWeights GetAssessmentWeights(const xml::Document& document)
{
    return TXMLBRMPControlActionsAssessmentWeights(document.ensureRoot("AssessmentWeights"));
}

} // namespace quenley
