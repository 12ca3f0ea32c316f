/*
 * Holds the two constants that describe the statement of financial position and the income
 * statement, and the captions that depend on which one it is. The form and the data module take a
 * kind by reference, and the SQL constants pick their macros by its Variant. The captions test
 * FinalFirst, which is true for the first kind and false for the second.
 */
#include "financials/statements/statement_kind.h"

#include <QCoreApplication>

namespace quenley {

namespace {

// Translates in the context of TAuditReportDataStatement, because a kind is a plain struct without
// a tr() of its own.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TAuditReportDataStatement", text);
}

} // namespace

// Variant is the index into kStatementVariants, which repeats the short and long names, the tables
// and the line column: a name changed here has to change there too.
const TRDStatementKind kStatementFP{
    .Variant = 0,
    .Short = "SFP",
    .Long = "STATEMENTFP",
    .LineID = "ACCOUNTITEM_ID",
    .Lines = "TM_AUDIT_ACCOUNT_ITEMS",
    .Formulas = "TM_AUDIT_ACCOUNT_ITEMS_FORMULAS",
    .Notes = "AD_ACCOUNTITEMS_MATERIALITY",
    .RawView = "VIEW_USE_AD_ACCOUNTITEMS_REPORT",
    .Report = "AD_ACCOUNTITEMS_REPORT",
    .ReportType = "StatementFPReport",
    .BaseName = "RD_StatementFP",
    .StyleSheet = "rd_StatementFP.xsl",
    .Root = "StatementFP",
    .RawFile = "Statements_SFP",
    .ArchiveID = "RD-SFP",
    .ArchiveCode = "RD/SFP",
    .ScriptName = "Audit.Statements.StatementFP",
    .ImportType = "Data.StatementFPReport",
    .CopyOption = "RDSFP",
    .FinalFirst = true,
    .HelpWindow = 204300,
    .HelpFinalEditor = 204301,
    .HelpInitialEditor = 204302,
};

// Variant 1 picks the second set of macros, so the order of kStatementVariants is fixed.
const TRDStatementKind kIncomeStatement{
    .Variant = 1,
    .Short = "IS",
    .Long = "INCOMESTATEMENT",
    .LineID = "ACCOUNTISITEM_ID",
    .Lines = "TM_AUDIT_ACCOUNT_ISITEMS",
    .Formulas = "TM_AUDIT_ACCOUNT_ISITEMS_FORML",
    .Notes = "AD_INCOMESTATEMENT_MATERIALITY",
    .RawView = "VIEW_USER_AD_INCOMESTATEMENT_RP",
    .Report = "AD_INCOMESTATEMENT_REPORT",
    .ReportType = "IncomeStatementReport",
    .BaseName = "RD_IncomeStatement",
    .StyleSheet = "rd_IncomeStatement.xsl",
    .Root = "IncomeStatement",
    .RawFile = "Statements_IS",
    .ArchiveID = "RD-IS",
    .ArchiveCode = "RD/IS",
    .ScriptName = "Audit.Statements.IncomeStatement",
    .ImportType = "Data.IncomeStatementReport",
    .CopyOption = "RDIS",
    .FinalFirst = false,
    .HelpWindow = 204200,
    .HelpFinalEditor = 204202,
    .HelpInitialEditor = 204201,
};

QString TRDStatementKind::Caption() const
{
    return FinalFirst ? Tr("Statement of financial position") : Tr("Income statement");
}

QString TRDStatementKind::ArchiveCaption() const
{
    // The wording and the capitals differ from Caption(), so these are source texts of their own
    // for the translator.
    return FinalFirst ? Tr("Statement of financial position items") : Tr("Income Statement");
}

QString TRDStatementKind::FinalEditorCaption() const
{
    return FinalFirst ? Tr("Edit final statement of financial position") : Tr("Edit final income statement");
}

QString TRDStatementKind::InitialEditorCaption() const
{
    return FinalFirst ? Tr("Edit initial statement of financial position") : Tr("Edit initial income statement");
}

// QT_TRANSLATE_NOOP only marks the texts for extraction and returns them unchanged;
// CopyOptionCaption translates them.
const char* TRDStatementKind::CopyOptionText() const
{
    return FinalFirst ? QT_TRANSLATE_NOOP("TAuditReportDataStatement", "Statements: Statement of financial position")
                      : QT_TRANSLATE_NOOP("TAuditReportDataStatement", "Statements: Income statement");
}

QString TRDStatementKind::CopyOptionCaption() const
{
    return Tr(CopyOptionText());
}

} // namespace quenley
