#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <functional>

namespace quenley {

/// The stored documents that a run works on: those of the methodologies' file items, or every engagement's copies.
enum class TServiceDocumentSet { MethodLibrary, Audits };

/// The database owner's two runs over the stored Word documents and workbooks of file items.
///
/// Convert makes every Word document of the newer format a Word 97-2003 one, its content controls becoming custom
/// document properties with the fields that show them (locked controls) or text boxes named by their tags (editable
/// ones), and every workbook that is not yet an ".xls" an Excel 97-2003 workbook; name and kind follow. A second run
/// finds nothing more to do. Clear writes blank merge data into every Word document and workbook, so that no
/// engagement's data stay in the stored files.
///
/// Each document is written back in a transaction of its own. One that the office cannot open, one of an engagement
/// that a colleague has open for editing, or one that fails otherwise, keeps what is stored, is named in the log, and
/// the run goes on. Documents are worked on in memory and in
/// the office host, so nothing of them is left in the temporary folder. The server decides who may run: only the
/// database's owner, whatever the engagements' state and teams.
class TAuditServiceDocumentRun
{
    Q_DECLARE_TR_FUNCTIONS(TAuditServiceDocumentRun)

public:
    enum TKind { Convert, Clear };

    TAuditServiceDocumentRun(TKind kind, TServiceDocumentSet set) : FKind(kind), FSet(set) {}

    struct TResult
    {
        int Count = 0;
        int Written = 0;
        int Skipped = 0;
        int Failed = 0;
    };

    /// After each document, processed or not.
    std::function<void(int position, int count)> OnProgress;
    /// A line for each document that could not be handled, each conversion note and the totals at the end.
    std::function<void(const QString& line)> OnLog;

    /// Refuses a login that is not the database's owner before anything is read.
    TResult Execute();

private:
    struct TRow;

    /// The new content, name and kind; nothing when the document is left as it is.
    struct TOutcome
    {
        QByteArray Content;
        QString FileName;
        QString FileType;
    };

    std::optional<TOutcome> ConvertDocument(const TRow& row, const QByteArray& content);
    std::optional<TOutcome> ClearDocument(const TRow& row, const QByteArray& content);
    void Log(const QString& line) const;

    TKind FKind;
    TServiceDocumentSet FSet;
};

} // namespace quenley
