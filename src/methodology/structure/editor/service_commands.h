#pragma once

#include "methodology/model/method_store.h"

#include <QCoreApplication>

namespace quenley {

/// The maintenance of the stored documents of file items, for the database's owner when the program runs with the
/// switch --service: the documents go out to a folder, where another program can convert them, and come back.
/// Files are named by the item's ID, so no stored name becomes a path. A methodology works on the file items of
/// every methodology, an engagement's copy on those of its engagement.
class TAuditStructServiceCommands
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructServiceCommands)

public:
    /// The database's owner, and the switch on the command line.
    static bool Offered();

    /// Writes every DOCX and XLSX as <ID>.docx and <ID>.xlsx, and the paths of the DOCX files into files.txt, which is
    /// written also when an error ends the run. Changes nothing in the database.
    static void ExportFiles(qint64 auditID, const QString& folder);
    /// Takes <ID>.doc for every stored Word document and <ID>.xls for every workbook, where the folder has one: the
    /// content, a name without the "x" of the new format, and for Word the kind "aftWord2003". All or nothing.
    static void ImportOffice2003Files(qint64 auditID, const QString& folder);
    /// Takes <ID> with the extension of the stored name as the content of every file item that the folder has one
    /// for. All or nothing.
    static void ImportFiles(qint64 auditID, const QString& folder);
};

} // namespace quenley
