#pragma once

#include "support/database/test_database.h"
#include "support/report/printed_pdf.h"

namespace quenley::test {

/// Prints a paper from its window as a user does: Print, the chooser's default report, Save as PDF. The text of the
/// PDF as an independent reader finds it.
inline QString PrintedFromWindow(UiDriver& ui, QWidget& window, const QString& pdfPath)
{
    return PrintedToPdf(ui, window, "acPrint", pdfPath);
}

/// Gives a paper its texts of the information window, a comment, an informational error and a finding.
inline void WritePapersOwnData(TestDatabase& db, qint64 itemID, qint64 auditID)
{
    const Params paper{{"I", itemID}, {"A", auditID}};
    for (const auto& [table, column, text] :
         {std::tuple{"AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION", "Acceptance documented"},
          {"AD_DOCUMENT_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT", "Ask about the fees"},
          {"AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", "Partner informed"},
          {"AD_DOCUMENT_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE", "Renew the letter"},
          {"AD_DOCUMENT_INFOERRORS", "INFOERROR", "Related parties not disclosed"}})
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, :T)").arg(table, column),
                   {{"I", itemID}, {"A", auditID}, {"T", text}});
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) values (:I, :A, 'See the file') "
               "matching (ITEM_ID, AUDIT_ID)",
               paper);
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
               "ASCERTAINMENT, RECOMMENDATIONS, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE) "
               "values (:I, :A, 'F1', 'No engagement letter', 'Signed late', 'Sign first', 3, 6)",
               paper);
}

/// What the print of a paper given WritePapersOwnData has below its lines, each under its caption.
inline constexpr const char* kPapersOwnDataPrinted =
    "Findings Acceptance documented Reviewer's comments Ask about the fees Note Partner informed Issues for subsequent "
    "audit Renew the letter Informational error Related parties not disclosed Comment See the file Findings and "
    "recommendations No. Code Title Risk Status 1 F1 No engagement letter High Closed Finding Signed late "
    "Recommendations Sign first";

/// The captions of that part of the print, none of which a paper without such data prints.
inline constexpr const char* kPapersOwnDataCaptions[] = {"Findings", "Reviewer's comments", "Informational error",
                                                         "Comment", "Findings and recommendations"};

} // namespace quenley::test
