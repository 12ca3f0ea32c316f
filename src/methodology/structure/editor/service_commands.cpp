/*
 * Moves stored documents between the database and a folder, one file per item. The export
 * decompresses each matching document into a file; the imports first collect item IDs and names,
 * then compress the files they find and write them back within one save scope. Each command opens
 * its own store for the given ID, and items without a file in the folder stay as they are.
 */
#include "methodology/structure/editor/service_commands.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "util/procs/command_line.h"
#include "util/procs/compression.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quenley {
namespace {

// kFileNames has no condition of its own to which "and" could be added, so it needs a whole where
// clause: empty in the first mode, the engagement's filter in the second.
const std::vector<Macros> kFileItems =
    BothModes({{"where_audit", ""}}, {{"where_audit", "where AUDIT_ID = :AUDIT_ID"}});

// The owner's commands read and write an engagement's copy in its own table, whoever is on the team.
const Sql kFileData{
    "/* owner */ select ITEM_ID, FILE_DATA from %as%IT_FILE_DETAILS where FILE_NAME like :PATTERN %and_audit%",
    BothModes()};
const Sql kFileNamesLike{
    "/* owner */ select ITEM_ID, FILE_NAME from %as%IT_FILE_DETAILS where FILE_NAME like :PATTERN %and_audit%",
    BothModes()};
const Sql kFileNames{"/* owner */ select ITEM_ID, FILE_NAME from %as%IT_FILE_DETAILS %where_audit%", kFileItems};
const Sql kSetWordFile{"/* owner */ update %as%IT_FILE_DETAILS set FILE_TYPE = :FILE_TYPE, FILE_DATA = :FILE_DATA,"
                       " FILE_NAME = :FILE_NAME where ITEM_ID = :ITEM_ID %and_audit%",
                       BothModes()};
const Sql kSetExcelFile{
    "/* owner */ update %as%IT_FILE_DETAILS set FILE_DATA = :FILE_DATA, FILE_NAME = :FILE_NAME where ITEM_ID = :ITEM_ID %and_audit%",
    BothModes()};
const Sql kSetFileData{
    "/* owner */ update %as%IT_FILE_DETAILS set FILE_DATA = :FILE_DATA where ITEM_ID = :ITEM_ID %and_audit%",
    BothModes()};

/// The file of an item in the folder. Only the ID and an extension of letters and digits make the name.
QString ItemFile(const QString& folder, qint64 itemID, const QString& extension)
{
    return QDir(folder).filePath(safeFileName(QString::number(itemID) + '.' + extension));
}

/// The stored name of an old format drops the "x" of the new one: memo.docx becomes memo.doc.
QString OldFormatName(const QString& name)
{
    // A name without a final "x" is kept, so a second import does not shorten memo.doc any
    // further. REPORT.XLSX becomes REPORT.XLS.
    return name.endsWith('x', Qt::CaseInsensitive) ? name.chopped(1) : name;
}

void ImportOldFormat(TMethodStore& store, const QString& folder, const QString& pattern, const QString& extension,
                     bool word)
{
    // The rows are read to the end first, so that no update runs while the query on the same table
    // is still open.
    std::vector<std::pair<qint64, QString>> rows;
    for (const Query& row : store.Select(kFileNamesLike, {{"PATTERN", pattern}}))
        rows.emplace_back(row["ITEM_ID"].toInt64(), row["FILE_NAME"].toString());
    for (const auto& [itemID, name] : rows) {
        const QString path = ItemFile(folder, itemID, extension);
        if (!QFileInfo(path).isFile())
            continue;
        Params values{
            {"ITEM_ID", itemID}, {"FILE_DATA", CompressStream(readFile(path))}, {"FILE_NAME", OldFormatName(name)}};
        // Only the Word statement has the parameter FILE_TYPE, so it is set just for that one.
        if (word)
            values.set("FILE_TYPE", "aftWord2003");
        store.Execute(word ? kSetWordFile : kSetExcelFile, values);
    }
}

} // namespace

bool TAuditStructServiceCommands::Offered()
{
    // The switch is tested first; without it the user's rights are not looked up.
    return ParseCommandLine().contains("service") && VelServices->GetUser().IsDBOwner();
}

void TAuditStructServiceCommands::ExportFiles(qint64 auditID, const QString& folder)
{
    const WaitCursor wait;
    TMethodStore store(auditID, -1);
    QString list;
    // Takes the list by reference, so each call writes what has been gathered up to then.
    const auto writeList = [&] { replaceFile(QDir(folder).filePath("files.txt"), encodeText(list)); };
    try {
        for (const auto& [pattern, extension] : {std::pair{"%.docx", "docx"}, {"%.xlsx", "xlsx"}}) {
            for (const Query& row : store.Select(kFileData, {{"PATTERN", pattern}})) {
                const QString path = ItemFile(folder, row["ITEM_ID"].toInt64(), extension);
                const Value data = row["FILE_DATA"];
                // An item without stored content gives an empty file, and DecompressStream is not
                // called for it.
                replaceFile(path, data.isNull() ? QByteArray() : DecompressStream(data.toBytes()));
                // Listed after the file is written, so a document that failed is not in files.txt.
                if (QLatin1String(extension) == "docx")
                    list += QDir::toNativeSeparators(path) + "\r\n";
            }
        }
    } catch (...) {
        // What was written is listed, so that a second run knows where the first stopped.
        writeList();
        throw;
    }
    writeList();
}

void TAuditStructServiceCommands::ImportOffice2003Files(qint64 auditID, const QString& folder)
{
    const WaitCursor wait;
    TMethodStore store(auditID, -1);
    // The one scope spans both formats, so an error among the workbooks takes back the Word
    // documents too.
    SaveScope save(store.Work());
    ImportOldFormat(store, folder, "%.doc%", "doc", true);
    ImportOldFormat(store, folder, "%.xls%", "xls", false);
}

void TAuditStructServiceCommands::ImportFiles(qint64 auditID, const QString& folder)
{
    static const QRegularExpression kExtension("^[A-Za-z0-9]+$");
    const WaitCursor wait;
    TMethodStore store(auditID, -1);
    SaveScope save(store.Work());
    std::vector<std::pair<qint64, QString>> rows;
    // The last part of the stored name counts: item 12 stored as plan.v2.pdf is looked for as
    // 12.pdf.
    for (const Query& row : store.Select(kFileNames))
        rows.emplace_back(row["ITEM_ID"].toInt64(), QFileInfo(row["FILE_NAME"].toString()).suffix());
    for (const auto& [itemID, extension] : rows) {
        // The extension becomes part of a path, so names without one, or with other characters in
        // it, are passed over.
        if (!kExtension.match(extension).hasMatch())
            continue;
        const QString path = ItemFile(folder, itemID, extension);
        if (QFileInfo(path).isFile())
            store.Execute(kSetFileData, {{"ITEM_ID", itemID}, {"FILE_DATA", CompressStream(readFile(path))}});
    }
}

} // namespace quenley
