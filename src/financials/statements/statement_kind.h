#pragma once

#include "core/modules/report_data.h"
#include "platform/data/sql.h"

#include <QString>

namespace quenley {

/// What tells the statement of financial position from the income statement: their tables, procedures and names.
/// Everything else of the two is the same code.
struct TRDStatementKind
{
    int Variant;            ///< of the statements' Sql constants: 0 this one, 1 the income statement
    const char* Short;      ///< of the procedures: GET_RD_SFP, UPDATE_RD_SFP_ROW
    const char* Long;       ///< of the calculations: CALC_RD_STATEMENTFP_TB
    const char* LineID;     ///< the line's column in the stored rows
    const char* Lines;      ///< the engagement's statement lines, as the team reads them
    const char* Formulas;   ///< their formula lines, as the team reads them
    const char* Notes;      ///< the assessment of a line, whose comment is the line's note
    const char* RawView;    ///< the stored rows, for a transfer
    const char* Report;     ///< the table of the stored rows
    const char* ReportType; ///< of the report templates, in the category "ReportData"
    const char* BaseName;   ///< of its files in the engagement file
    const char* StyleSheet; ///< that renders its XML
    const char* Root;       ///< of its XML
    const char* RawFile;    ///< the base name of its raw file
    const char* ArchiveID;  ///< of its entry in the engagement file
    const char* ArchiveCode;
    const char* ScriptName; ///< of its report-script object
    const char* ImportType; ///< of its editors' imports
    const char* CopyOption; ///< the key of its copy option
    bool FinalFirst;        ///< hands its report "Final" before "Initial"
    int HelpWindow, HelpFinalEditor, HelpInitialEditor;

    QString Caption() const;        ///< of the window
    QString ArchiveCaption() const; ///< of its entry in the engagement file
    QString FinalEditorCaption() const;
    QString InitialEditorCaption() const;
    QString CopyOptionCaption() const;
    const char* CopyOptionText() const; ///< untranslated, for the copy options
};

extern const TRDStatementKind kStatementFP;
/// The macros of both, in the order of TRDStatementKind::Variant. Inline, so that it is made before the constants that
/// name it.
inline const std::vector<Macros> kStatementVariants{
    {{"short", "SFP"},
     {"long", "STATEMENTFP"},
     {"lines", "TM_AUDIT_ACCOUNT_ITEMS"},
     {"formulas", "TM_AUDIT_ACCOUNT_ITEMS_FORMULAS"},
     {"line_id", "ACCOUNTITEM_ID"},
     {"line_table", "AS_AUDIT_ACCOUNT_ITEMS"},
     {"raw", "VIEW_USE_AD_ACCOUNTITEMS_REPORT"},
     {"report", "AD_ACCOUNTITEMS_REPORT"}},
    {{"short", "IS"},
     {"long", "INCOMESTATEMENT"},
     {"lines", "TM_AUDIT_ACCOUNT_ISITEMS"},
     {"formulas", "TM_AUDIT_ACCOUNT_ISITEMS_FORML"},
     {"line_id", "ACCOUNTISITEM_ID"},
     {"line_table", "AS_AUDIT_ACCOUNT_ISITEMS"},
     {"raw", "VIEW_USER_AD_INCOMESTATEMENT_RP"},
     {"report", "AD_INCOMESTATEMENT_REPORT"}},
};

extern const TRDStatementKind kIncomeStatement;

} // namespace quenley
