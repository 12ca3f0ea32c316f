#pragma once

#include "methodology/xml/binding.h"

// A methodology's chart of accounts, statement lines and trial balance groups. The identifiers are those of the
// methodology that wrote them.

namespace quenley {

struct TXMLBRMPAccountType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
    TXMLNullableInt64 AccountItemID{this, "AccountItemID"};     ///< Its line in the statement of financial position.
    TXMLNullableInt64 AccountISItemID{this, "AccountISItemID"}; ///< Its line in the income statement.
    TXMLNullableInt64 AccountFSItemID{this, "AccountFSItemID"};
    TXMLBoolean AccountItemSignChange{this, "AccountItemSignChange"};
    TXMLBoolean AccountISItemSignChange{this, "AccountISItemSignChange"};
};

using TXMLBRMPAccountsType = TXMLCollection<TXMLBRMPAccountType>;

inline TXMLBRMPAccountsType GetAccounts(const xml::Document& document)
{
    return {document.ensureRoot("Accounts"), "Account"};
}

/// One line of a statement line's formula.
struct TXMLBRMPAccountAccountType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLText AccountFilter{this, "AccountFilter"};
    TXMLByte FilterType{this, "FilterType"};        ///< A TStatementFormulaFilterType.
    TXMLByte OperatorValue{this, "OperatorValue"};  ///< A TStatementFormulaOperator.
    TXMLInteger AccountValue{this, "AccountValue"}; ///< A TTrialBalanceValue.
    TXMLBoolean SubstractValue{this, "SubstractValue"};
};

/// A line of either statement.
struct TXMLBRMPAccountItemType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLInteger No{this, "No"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
    TXMLInteger Group{this, "Group"};          ///< A TAccountItemGroup or a TIncomeStatementGroup.
    TXMLInt64 ParentID{this, "ParentID"};      ///< 0 at the top level.
    TXMLByte CalcType{this, "CalcType"};       ///< A TValueCalcType.
    TXMLInt8 ValueFilter{this, "ValueFilter"}; ///< A TValueFilter.
    TXMLChildren<TXMLBRMPAccountAccountType> AccountCalc{this, "AccountCalc", "Account"};
};

using TXMLBRMPAccountItemsType = TXMLCollection<TXMLBRMPAccountItemType>;

inline TXMLBRMPAccountItemsType GetAccountItems(const xml::Document& document)
{
    return {document.ensureRoot("Items"), "Item"};
}

inline TXMLBRMPAccountItemsType LoadAccountItems(const QString& fileName)
{
    return GetAccountItems(xml::Document::fromFile(fileName));
}

inline TXMLBRMPAccountItemsType GetIncomeStatementItems(const xml::Document& document)
{
    return GetAccountItems(document);
}

/// A trial balance group; the root is one too.
struct TXMLBRMPTBReportType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLInteger No{this, "No"};
    TXMLText Name{this, "Name"};
    TXMLInteger ChildType{this, "ChildType"}; ///< A TTBSubitemChildType.
    TXMLChildren<TXMLBRMPTBReportType> TBReports{this, "TBReports", "TBReport"};
};

inline TXMLBRMPTBReportType GetTBReport(const xml::Document& document)
{
    return TXMLBRMPTBReportType(document.ensureRoot("TBReport"));
}

} // namespace quenley
