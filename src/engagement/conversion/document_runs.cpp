#include "engagement/conversion/document_runs.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/file_plugins.h"
#include "core/modules/template_data.h"
#include "core/services/vel_services.h"
#include "engagement/conversion/blank_template_data.h"
#include "engagement/locks/object_lock.h"
#include "methodology/office/office_serializers.h"
#include "platform/data/errors.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "util/office/office_procs.h"
#include "util/procs/compression.h"
#include "util/xml/serializer.h"

#include <QSet>

namespace quenley {
namespace {

const Macros kLibrary{{"table", "IT_FILE_DETAILS"}, {"audit", "cast(null as bigint)"}, {"and_audit", ""}};
const Macros kAudits{{"table", "AS_IT_FILE_DETAILS"}, {"audit", "AUDIT_ID"}, {"and_audit", "and AUDIT_ID = :AUDIT_ID"}};
const Macros kConverted{{"types", "'aftAuto', 'aftSpreadsheet', 'aftDocument'"}};
const Macros kCleared{{"types", "'aftAuto', 'aftSpreadsheet', 'aftDocument', 'aftWord2003'"}};

Macros Joined(Macros set, const Macros& types)
{
    set.insert(set.end(), types.begin(), types.end());
    return set;
}

std::vector<Macros> Variants()
{
    std::vector<Macros> variants;
    for (const Macros& set : {kLibrary, kAudits}) {
        for (const Macros& types : {kConverted, kCleared})
            variants.push_back(Joined(set, types));
    }
    return variants;
}

// The service reads the tables themselves, which no ordinary login may; the owner is on no team and needs none.
const Sql kOwner{"/* owner */ select USER_OWNS_DATABASE() from RDB$DATABASE"};
const Sql kRows{"/* owner */ select ITEM_ID, %audit% as AUDIT_ID, FILE_NAME, FILE_TYPE from %table%"
                " where FILE_DATA is not null and FILE_TYPE in (%types%) order by 2, ITEM_ID",
                Variants()};
const Sql kContent{"/* owner */ select FILE_DATA from %table% where ITEM_ID = :ITEM_ID %and_audit%",
                   {kLibrary, kAudits}};
const Sql kStore{"/* owner */ execute procedure SERVICE_STORE_FILE_DOCUMENT(:AUDIT_ID, :ITEM_ID, :FILE_NAME, "
                 ":FILE_TYPE, :FILE_DATA)"};

/// The file type by its stored name; aftCustom for a name that is none.
TAttachedFileType FileTypeNamed(const QString& name)
{
    static const QHash<QString, TAttachedFileType> types{
        {"aftAuto", aftAuto},         {"aftCustom", aftCustom}, {"aftSpreadsheet", aftSpreadsheet},
        {"aftDocument", aftDocument}, {"aftPDF", aftPDF},       {"aftWord2003", aftWord2003}};
    return types.value(name, aftCustom);
}

/// The kind that the stored type stands for, that of the file name's extension for aftAuto. aftCustom when no kind
/// claims the extension.
TAttachedFileType KindOf(const QString& fileType, const QString& fileName)
{
    const TAttachedFileType type = FileTypeNamed(fileType);
    if (type != aftAuto)
        return type;
    const TFilePluginClass* plugin = TAuditDataFilePlugins::GetItemByExtension(FileExtensionOf(fileName));
    return plugin ? plugin->FileType : aftCustom;
}

/// The stored name with another extension; a name without one gets it.
QString WithExtension(const QString& fileName, const QString& extension)
{
    const QString old = FileExtensionOf(fileName);
    return fileName.left(fileName.size() - old.size()) + extension;
}

OfficeFormat FormatOf(const QByteArray& content, DocumentKind kind, const QString& fileName, OfficeFormat fallback)
{
    if (const std::optional<OfficeFormat> format = recogniseFormat(content, kind))
        return *format;
    const std::optional<OfficeFormat> named = officeFormatOf(fileName);
    return named && kindOf(*named) == kind ? *named : fallback;
}

std::optional<QString> FindName(const QStringList& names, const QString& name)
{
    for (const QString& found : names) {
        if (found.compare(name, Qt::CaseInsensitive) == 0)
            return found;
    }
    return std::nullopt;
}

/// A footnote's controls stay as they are, and so does one without a tag, which names no value.
bool IsConverted(const ContentControl& control)
{
    return control.story != Story::Footnotes && !control.tag.trimmed().isEmpty();
}

} // namespace

struct TAuditServiceDocumentRun::TRow
{
    qint64 ItemID = 0;
    Value AuditID;
    QString FileName;
    QString FileType;

    QString Name() const
    {
        return AuditID.isNull() ? tr("item %1 (%2)").arg(ItemID).arg(FileName)
                                : tr("item %1 of engagement %2 (%3)").arg(ItemID).arg(AuditID.toInt64()).arg(FileName);
    }
};

namespace {

/// A locked control becomes a field of the custom document property named by its tag, whose value is the tag until
/// the document is filled; an editable one becomes a text box of that name. A second editable control of a tag keeps
/// its text as it stands, since the first one's text box already takes the tag's value.
void ConvertContentControls(TextDocument& document, const std::function<void(const QString&)>& note)
{
    QSet<QString> passed;
    for (;;) {
        const QList<ContentControl> controls = document.contentControls();
        const auto next = std::find_if(controls.begin(), controls.end(), [&](const ContentControl& control) {
            return !passed.contains(control.id) && IsConverted(control);
        });
        if (next == controls.end())
            return;
        const ContentControl control = *next;
        passed.insert(control.id);
        if (control.isLocked) {
            const std::optional<QString> property = FindName(document.propertyNames(), control.tag);
            if (!property)
                document.setProperty(control.tag, control.tag);
            document.replaceByPropertyField(control, property.value_or(control.tag));
        } else if (FindName(document.textBoxNames(), control.tag)) {
            note(control.tag);
            document.unwrap(control);
        } else {
            document.replaceByTextBox(control, control.tag);
        }
    }
}

} // namespace

TAuditServiceDocumentRun::TResult TAuditServiceDocumentRun::Execute()
{
    // An offline copy's return carries a paper's document back without its name and kind: a document converted there
    // would land on the server under the old ones, and one cleared there would lose the copy's merge data.
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    Connection& connection = VelDM->cnVel;
    Transaction read(connection, Transaction::ReadOnly);
    bool owner = false;
    try {
        owner = read.scalar(kOwner).toInt64() == 1;
    } catch (const DatabaseError& error) {
        if (error.kind() != DatabaseError::Kind::NoPermission)
            throw;
    }
    if (!owner)
        throw Error(tr("Only the database's owner may convert or clear the stored documents."));

    const Macros& set = FSet == TServiceDocumentSet::Audits ? kAudits : kLibrary;
    std::vector<TRow> rows;
    Query query = read.query(kRows.with(Joined(set, FKind == Convert ? kConverted : kCleared)));
    while (query.next())
        rows.push_back({query["ITEM_ID"].toInt64(), query["AUDIT_ID"], query["FILE_NAME"].toString(),
                        query["FILE_TYPE"].toString()});
    query.close();
    read.commit();

    TResult result{.Count = int(rows.size())};
    if (OnProgress)
        OnProgress(0, result.Count);
    for (const TRow& row : rows) {
        try {
            // A document that a colleague has open for editing would come back over the run's, under the name and
            // kind that the run gave it; it is left to him, asked before the office's work and again before the
            // store. The run takes no lock itself, as it also works where no member may take one: on completed and
            // checked papers.
            const auto leftToEditor = [&] {
                if (!row.AuditID.isNull() &&
                    TObjectLock::HeldByOther(FileItemLockKey(row.ItemID, row.AuditID.toInt64())))
                    throw Error(tr("The document is being edited by another user and is left as it was."));
            };
            leftToEditor();
            Transaction write(connection);
            const Value stored = write.scalar(kContent.with(set), {{"ITEM_ID", row.ItemID}, {"AUDIT_ID", row.AuditID}});
            const std::optional<TOutcome> outcome =
                stored.isNull() ? std::nullopt
                                : (FKind == Convert ? ConvertDocument(row, DecompressStream(stored.toBytes()))
                                                    : ClearDocument(row, DecompressStream(stored.toBytes())));
            if (outcome) {
                leftToEditor();
                write.execute(kStore, {{"AUDIT_ID", row.AuditID},
                                       {"ITEM_ID", row.ItemID},
                                       {"FILE_NAME", outcome->FileName.isEmpty() ? Value() : Value(outcome->FileName)},
                                       {"FILE_TYPE", outcome->FileType.isEmpty() ? Value() : Value(outcome->FileType)},
                                       {"FILE_DATA", CompressStream(outcome->Content)}});
                write.commit();
                ++result.Written;
            } else {
                ++result.Skipped;
            }
        } catch (const DatabaseError& error) {
            // Without the database no further row can be done either.
            if (error.kind() == DatabaseError::Kind::ConnectionLost)
                throw;
            ++result.Failed;
            Log(tr("%1: %2").arg(row.Name(), QString::fromUtf8(error.what())));
        } catch (const std::exception& error) {
            ++result.Failed;
            Log(tr("%1: %2").arg(row.Name(), QString::fromUtf8(error.what())));
        }
        if (OnProgress)
            OnProgress(result.Written + result.Skipped + result.Failed, result.Count);
    }
    Log(tr("Documents: %1; written: %2; left as they were: %3; failed: %4.")
            .arg(result.Count)
            .arg(result.Written)
            .arg(result.Skipped)
            .arg(result.Failed));
    return result;
}

std::optional<TAuditServiceDocumentRun::TOutcome> TAuditServiceDocumentRun::ConvertDocument(const TRow& row,
                                                                                            const QByteArray& content)
{
    switch (KindOf(row.FileType, row.FileName)) {
    case aftSpreadsheet: {
        if (FileExtensionOf(row.FileName).compare(".xls", Qt::CaseInsensitive) == 0)
            return std::nullopt;
        Workbook book(content, FormatOf(content, DocumentKind::Workbook, row.FileName, OfficeFormat::Xlsx));
        return TOutcome{book.save(OfficeFormat::Xls), WithExtension(row.FileName, ".xls"), "aftSpreadsheet"};
    }
    case aftDocument: {
        TextDocument document(content, FormatOf(content, DocumentKind::Text, row.FileName, OfficeFormat::Docx));
        ConvertContentControls(
            document, [&](const QString& tag) { Log(tr("%1: Parameter already exists! (%2)").arg(row.Name(), tag)); });
        return TOutcome{document.save(OfficeFormat::Doc), WithExtension(row.FileName, ".doc"), "aftWord2003"};
    }
    default:
        return std::nullopt;
    }
}

std::optional<TAuditServiceDocumentRun::TOutcome> TAuditServiceDocumentRun::ClearDocument(const TRow& row,
                                                                                          const QByteArray& content)
{
    TAuditServiceDataTemplate blank;
    switch (KindOf(row.FileType, row.FileName)) {
    case aftSpreadsheet: {
        Workbook book(content, FormatOf(content, DocumentKind::Workbook, row.FileName, OfficeFormat::Xlsx));
        TExcelSerializer().WriteToWorkbook(blank, book);
        return TOutcome{book.save(), {}, {}};
    }
    case aftDocument: {
        TextDocument document(content, FormatOf(content, DocumentKind::Text, row.FileName, OfficeFormat::Docx));
        ReplaceCustomXMLPart(document, TRyXMLSerializer(TemplatesNamespace).SerializeToString(blank, "Template"),
                             TemplatesNamespace);
        return TOutcome{document.save(), {}, {}};
    }
    case aftWord2003: {
        TextDocument document(content, FormatOf(content, DocumentKind::Text, row.FileName, OfficeFormat::Doc));
        TWord2003Serializer().WriteToWord2003(blank, document);
        return TOutcome{document.save(), {}, {}};
    }
    default:
        return std::nullopt;
    }
}

void TAuditServiceDocumentRun::Log(const QString& line) const
{
    if (OnLog)
        OnLog(line);
}

} // namespace quenley
