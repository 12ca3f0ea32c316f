#pragma once

#include "methodology/xml/binding.h"

namespace quenley {

/// A statement item that activates the object.
struct TXMLBRMPStatementRule : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ItemID{this, "ItemID"};
    TXMLText Assertions{
        this, "Assertions"}; ///< For each assertion "ID=material:significant" with flags 0 or 1, separated by commas.
    TXMLBoolean IsMaterial{this, "IsMaterial"};
    TXMLBoolean IsRiskSignificant{this, "IsRiskSignificant"};
};

struct TXMLBRMPStatementItems : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLChildren<TXMLBRMPStatementRule> IncomeStatementItems{this, "IncomeStatementItems", "Item"};
    TXMLChildren<TXMLBRMPStatementRule> StatementOfFPItems{this, "StatementOfFPItems", "Item"};
};

/// What one engagement type or one sector makes of the object.
struct TXMLBRMPTypeRule : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ItemID{this, "ItemID"};
    TXMLBoolean Visible{this, "Visible"};
    TXMLBoolean Active{this, "Active"};
};

/// When a section, an item or a line is visible and active in an engagement. The defaults mean "always".
struct TXMLBRMPActivator : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLBoolean ItemActiveInProject{this, "ItemActiveInProject", true};
    TXMLBoolean ItemActiveInAudit{this, "ItemActiveInAudit", true};
    TXMLLenientInteger ItemActiveInType{this, "ItemActiveInType", 31}; ///< One bit for each TAuditType.
    TXMLBoolean ActivatedOnTest{this, "ActivatedOnTest"};
    TXMLBoolean ActivatedOnAP{this, "ActivatedOnAP"};
    TXMLBoolean ActivatedOnRisk{this, "ActivatedOnRisk"};
    TXMLChild<TXMLBRMPStatementItems> StatementItems{this, "StatementItems"};
    TXMLChildren<TXMLBRMPTypeRule> AuditTypes{this, "AuditTypes", "Item"};
    TXMLChildren<TXMLBRMPTypeRule> SectorTypes{this, "SectorTypes", "Item"};
    TXMLBoolean ActivatedOnAuditType{this, "ActivatedOnAuditType"};
    TXMLBoolean ActivatedOnSectorType{this, "ActivatedOnSectorType"};
    TXMLBoolean OnAuditTypeDefaultActive{this, "OnAuditTypeDefaultActive"};
    TXMLBoolean OnAuditTypeDefaultVisible{this, "OnAuditTypeDefaultVisible"};
    TXMLBoolean OnSectorTypeDefaultActive{this, "OnSectorTypeDefaultActive"};
    TXMLBoolean OnSectorTypeDefaultVisible{this, "OnSectorTypeDefaultVisible"};
};

} // namespace quenley
