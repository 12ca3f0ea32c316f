/*
 * Moves a paper's office document between the stored content, temporary files and an open window,
 * and fills or reads a template's merge data on the way. Outgoing copies start in
 * WriteDocumentFile, which writes the stored bytes in plain form; the kind's overrides then fill
 * them. Incoming documents pass through LoadFromFile or LoadFromDocument, which read a template's
 * merge data first, then replace FData and save it unless the file is read-only. FDocData, once
 * present, takes the place of freshly made merge data in later fills, until DoLoad or DoUnload
 * drops it.
 */
#include "engagement/file_plugins/office_document_plugin.h"

#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_elements.h"
#include "core/modules/template_data.h"
#include "core/services/vel_services.h"
#include "engagement/model/archive_settings.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"
#include "util/xml/serializer.h"

#include <QFile>
#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

/// Removes a file when it goes, whatever happened meanwhile.
struct TRemoveLater
{
    // Empty when there is nothing to remove.
    QString Path;
    ~TRemoveLater()
    {
        if (!Path.isEmpty())
            QFile::remove(Path);
    }
};

/// An event of the program's window for one kind of document.
template <class Document>
TOleContainerDocEvent<Document> ForDocument(TOleContainerEvent procedure)
{
    // An empty procedure must stay an empty event. Wrapped in the lambda below it would look set,
    // yet have nothing to call.
    if (!procedure)
        return {};
    return [procedure = std::move(procedure)](Document& document) { procedure(document); };
}

} // namespace

TAuditDataItemFileOfficeDocument::TAuditDataItemFileOfficeDocument(IAuditDataFilePluginOwner& owner)
    : TAuditDataItemFilePlugin(owner), Helper(*this)
{
}

TAuditDataItemFileOfficeDocument::~TAuditDataItemFileOfficeDocument() = default;

const QStringList& TAuditDataItemFileOfficeDocument::CompletionParameters()
{
    static const QStringList parameters = [] {
        QStringList list{"Document.AscertainmentInReport",
                         "Document.Ascertainments",
                         "Document.CommentInReport",
                         "Document.Conclusion",
                         "Document.ConclusionInReport",
                         "Document.ControllerComment",
                         "Document.ControllerName",
                         "Document.ControllerPosition",
                         "Document.ControlRiskLevel",
                         "Document.CreatorName",
                         "Document.CreatorPosition",
                         "Document.CustomerQuestions",
                         "Document.DateCheck",
                         "Document.DateCreate",
                         "Document.Description",
                         "Document.DocumentTypeInfo",
                         "Document.InfoError",
                         "Document.InitialsController",
                         "Document.InitialsCreator",
                         "Document.MaxRiskLevel",
                         "Document.MaxRiskScore",
                         "Document.MoreInfo",
                         "Document.Name",
                         "Document.NextAuditNotes",
                         "Document.Note",
                         "Document.Number",
                         "Document.PreviousAuditQuestions",
                         "Document.Procedures",
                         "Document.Recommendations",
                         "Document.RecommendatonsInReport",
                         "Document.References",
                         "Document.RiskLevel",
                         "Document.RiskScore",
                         "Document.Shif",
                         "Document.TeamQuestions",
                         "Document.ValueError",
                         "Document",
                         "Employee.ExpertName",
                         "Employee.ExpertEmail",
                         "Employee.ExpertQualification",
                         "Document.ManagerName",
                         "Document.InitialsManager",
                         "Document.ManagerPosition",
                         "Document.PartnerName",
                         "Document.InitialsPartner",
                         "Document.PartnerPosition"};
        list.sort(Qt::CaseInsensitive);
        return list;
    }();
    return parameters;
}

bool TAuditDataItemFileOfficeDocument::IsCompletionParameter(const QString& path)
{
    // The whole path must match, ignoring case. "document.conclusion" is found, but
    // "Document.Conclusion.Text" is not, although "Document" alone is in the list: no entry covers
    // the paths below it.
    return CompletionParameters().contains(path, Qt::CaseInsensitive);
}

void TAuditDataItemFileOfficeDocument::DoLoad()
{
    // Merge data read from an earlier document no longer count, so the next fill makes them anew
    // from the paper.
    FDocData.reset();
}

void TAuditDataItemFileOfficeDocument::DoUnload()
{
    FDocData.reset();
    TAuditDataItemFilePlugin::DoUnload();
}

void TAuditDataItemFileOfficeDocument::DoView()
{
    IAuditDataItem& item = Owner().PluginItem();
    item.CheckLoaded();
    // Pending events are handled here, so the window can repaint before the copy is written and
    // opened.
    QCoreApplication::processEvents();
    // The copy goes once the user is done with it, also for a reader who may not save: it is a plain copy of the
    // paper, which must not stay behind in the temporary folder.
    const TPluginTempFile copy(Owner().GetDefaultFileName(), FileExtension());
    DoViewFile(copy.Path());
    // By default only a user who may save gets the desktop's program, so only then is there a
    // program to wait for. Waiting keeps `copy` in scope, which would otherwise take the file away
    // while it is being read. The file is missing when nothing was stored.
    if (item.ACL().CanSave && QFileInfo::exists(copy.Path())) {
        TExternalProgramWait wait;
        wait.WaitForClose();
    }
}

void TAuditDataItemFileOfficeDocument::EditFile()
{
    IAuditDataItem& item = Owner().PluginItem();
    const TPluginTempFile working("brtemp", FileExtension());
    TPluginTempFile saved("brtemp1", FileExtension());
    const bool backups = AppProperties().FileProperties.CreateBackupFile;

    // The desktop's program needs both the right to save and the user's choice of it; otherwise
    // the document opens in the program's own window. On this route the file is loaded back once,
    // after the program is done, and only if it changed. In the own window the save event stores
    // the document while it is still open.
    if (item.ACL().CanSave && EditOptions().EditMethod == emExternalApp) {
        WriteExternalCopy(working.Path());
        if (!QFileInfo::exists(working.Path()))
            return;
        const TExternalEdit edit = EditInDesktopProgram(working.Path(), item.ReadOnly());
        if (edit == TExternalEdit::NotOpened)
            return;
        if (edit == TExternalEdit::Changed)
            Owner().LoadFromFile(working.Path());
        // An unchanged file is backed up too; only a program that did not open skips this.
        if (backups)
            Owner().SaveBackupFile(working.Path());
        return;
    }

    WriteContainerCopy(working.Path());
    if (!QFileInfo::exists(working.Path()))
        return;
    ShowInContainer(
        working.Path(), Owner().GetDefaultFileName(),
        [&](OfficeDocument& document) {
            document.saveAs(saved.Path());
            try {
                LoadFromDocument(document, saved.Path());
            } catch (const OfficeStopped&) {
                // Passed on as it is, so no copy is kept and no message about one is given.
                throw;
            } catch (const Error& error) {
                // The window stays open with the edits; should the user give up, the saved copy is still there.
                saved.Keep();
                throw Error(tr("The document could not be stored: %1\nYour edited file is kept as %2")
                                .arg(error.message(), QDir::toNativeSeparators(saved.Path())));
            }
        },
        [&](OfficeDocument& document) { PrepareContainerDocument(document, working.Path()); }, false);
    if (backups) {
        Owner().SaveBackupFile(working.Path());
        // This file can be missing when nothing was saved in the window; then the working copy is
        // the only backup.
        if (QFileInfo::exists(saved.Path()))
            Owner().SaveBackupFile(saved.Path());
    }
}

void TAuditDataItemFileOfficeDocument::LoadFromFile(const QString& fileName)
{
    // An empty name asks the user. If the result is still empty, or is not a regular file, the
    // stored content stays as it was.
    const QString source = fileName.isEmpty() ? Helper.AskOpenFile() : fileName;
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    const WaitCursor wait;
    // A read that wrote back into the document, as the keys of the tickmarks it made, stores what it wrote.
    const QString copy = Owner().IsTemplate() ? ReadFileData(source) : QString();
    // Set up before the copy is read, so that the copy goes even when reading or saving throws,
    // and not before StoredContentOf has taken its bytes.
    const auto remove = qScopeGuard([&] {
        if (!copy.isEmpty())
            QFile::remove(copy);
    });
    FData = StoredContentOf(copy.isEmpty() ? source : copy);
    // For a read-only file the new content stays in FData alone, where WriteDocumentFile still
    // finds it for later copies.
    if (!Owner().IsFileReadOnly())
        Owner().SaveContent();
}

void TAuditDataItemFileOfficeDocument::SaveToFile(const QString& fileName)
{
    const QString target = fileName.isEmpty() ? Helper.AskSaveFile() : fileName;
    // A template is written filled; with the review flag set, only its completion fields are.
    if (!target.isEmpty())
        WriteDocumentFile(target, true, Helper.ReviewFlag());
}

void TAuditDataItemFileOfficeDocument::LoadTemplateDataFromFile(const QString& fileName)
{
    // Only the merge data are wanted here. The read leaves them with the plugin, and the copy is
    // removed unused, so FData keeps the document it had.
    if (const QString copy = ReadFileData(fileName); !copy.isEmpty())
        QFile::remove(copy);
}

void TAuditDataItemFileOfficeDocument::SaveTemplateDataFromFile(const QString& fileName)
{
    FillFile(fileName, false);
}

TAuditDataItemFileOfficeDocument::TTemplateData TAuditDataItemFileOfficeDocument::GetTemplateData()
{
    // Owned stays null here, because the plugin keeps the object; the answer holds until FDocData
    // is reset. Data made below are not kept, so the next call builds them again from the paper as
    // it is then.
    if (FDocData)
        return {nullptr, FDocData.get()};
    TTemplateData made{CreateItemTemplateData(Owner().PluginItem())};
    // Returning the struct moves the owner but not the object on the heap, so this pointer stays
    // good.
    made.Data = made.Owned.get();
    return made;
}

reflect::Object& TAuditDataItemFileOfficeDocument::EnsureDocData()
{
    // Unlike GetTemplateData, this keeps what it makes, so later fills use the same object with
    // whatever was read into it.
    if (!FDocData)
        FDocData = CreateItemTemplateData(Owner().PluginItem());
    return *FDocData;
}

void TAuditDataItemFileOfficeDocument::FillOpenDocument(OfficeDocument& document, const QString& saveTo, bool infoOnly)
{
    // Must stay in scope through the fill, as it may own the object that `*data.Data` refers to.
    const TTemplateData data = GetTemplateData();
    FillDocument(document, *data.Data, saveTo, infoOnly);
}

bool TAuditDataItemFileOfficeDocument::WriteDocumentFile(const QString& fileName, bool fill, bool infoOnly)
{
    {
        // The inner block ends the wait cursor and frees the stored bytes before the fill begins.
        const WaitCursor wait;
        if (!Owner().HasFile())
            return false;
        // Content in memory goes before the stored file, so a document just loaded is the one
        // written. Bytes read here are not kept in FData.
        std::optional<QByteArray> stored = FData ? FData : Owner().ReadStoredFile();
        if (!stored)
            return false;
        replaceFile(fileName, PlainContent(*stored));
    }
    // The fill changes the written file only; FData and the stored file keep the document as it
    // was.
    if (fill && Owner().IsTemplate())
        FillTemplateFile(fileName, infoOnly);
    return true;
}

std::unique_ptr<OfficeDocument> TAuditDataItemFileOfficeDocument::WriteAndOpenDocument(const QString& fileName,
                                                                                       bool infoOnly)
{
    // Written unfilled, because OpenDocument does the filling; asking for it here would fill the
    // copy twice.
    if (!WriteDocumentFile(fileName, false, infoOnly))
        return nullptr;
    return OpenDocument(fileName, infoOnly);
}

void TAuditDataItemFileOfficeDocument::LoadFromDocument(OfficeDocument& document, const QString& fileName)
{
    // Declared outside the branch below, so that the copy is still there when StoredContentOf
    // reads it and goes when the function ends, also after an error.
    TRemoveLater copy;
    QString source = fileName;
    if (Owner().IsTemplate()) {
        copy.Path = ReadDocumentData(document);
        if (!copy.Path.isEmpty())
            source = copy.Path;
    }
    if (!QFileInfo(source).isFile())
        return;
    FData = StoredContentOf(source);
    if (!Owner().IsFileReadOnly())
        Owner().SaveContent();
}

void TAuditDataItemFileOfficeDocument::DoViewFile(const QString& fileName)
{
    // The document that WriteAndOpenDocument answers is a temporary of the condition. It is
    // released before OpenForReading runs, so it is no longer held here when the desktop's program
    // takes the file.
    if (!Owner().PluginItem().ACL().CanSave)
        ShowToReader(fileName);
    else if (WriteAndOpenDocument(fileName, Helper.ReviewFlag()))
        OpenForReading(fileName);
}

void TAuditDataItemFileOfficeDocument::WriteExternalCopy(const QString& fileName)
{
    // A copy for editing gets all merge data, whatever the review flag says. The opened document
    // is dropped at once, since only the file it leaves is needed.
    WriteAndOpenDocument(fileName, false);
}

void TAuditDataItemFileOfficeDocument::SaveArchiveDocument(IAuditDataArchiveSettings& opts, xml::Element* node,
                                                           bool listPdf)
{
    const WaitCursor wait;
    Owner().PluginItem().CheckLoaded();
    if (!Owner().HasFile())
        return;
    const QString path = Helper.ArchivePath(opts);
    makeFolder(QFileInfo(path).path());
    // The entry and the link come after this check, so a paper whose document could not be written
    // gets neither. The copy is unfilled at first, as the way to fill it is chosen further down.
    if (!WriteDocumentFile(path, false, false))
        return;
    const QString fileName = Helper.ArchiveFileName();
    Helper.AddArchiveFile(opts, fileName);
    if (node && *node)
        node->setAttribute("Link", fileName);
    // Opened only when there is something to fill that the package alone cannot take, or to print. A completed or
    // checked paper goes into the file as it was signed off: only its completion fields are filled again.
    std::unique_ptr<OfficeDocument> document;
    // FillPackage does its work inside this condition. If `document` is still null afterwards, the
    // file at `path` is finished and no open document holds it, which the PDF step relies on.
    if (Owner().IsTemplate() && !FillPackage(path)) {
        document = OfficeDocument::openFile(path);
        FillOpenDocument(*document, path, Helper.ReviewFlag());
    }
    if (!opts.SaveFileAsPDF())
        return;
    // Only the last suffix is replaced: "A.1.docx" gives "A.1.pdf".
    const QString pdfName = QFileInfo(fileName).completeBaseName() + ".pdf";
    const QString pdfPath = QFileInfo(path).path() + '/' + pdfName;
    IAuditDataItem& item = Owner().PluginItem();
    try {
        auto* run = dynamic_cast<TAuditDataArchiveSettings*>(&opts);
        // The conversion is handed to the run only when no document is open, the copy needs no
        // entry of its own, and the settings are of the type that offers it. Otherwise the copy is
        // made here, before the function returns.
        if (!document && !listPdf && run) {
            // Converted beside the rest of the run. Should that fail, the paper's elements lose the link again.
            if (node && *node)
                node->setAttribute("PDF", pdfName);
            // The bytes are read now, so the conversion does not depend on the file later. The
            // callback holds copies of the ID and name and uses neither the plugin nor `node`;
            // `run` must still exist when it is called.
            run->ConvertToPdf(readFile(path), OfficeDocument::formatOfFile(path), pdfPath,
                              [run, id = item.ID(), shifName = item.ShifName()](const QString& error) {
                                  run->RemoveItemAttribute(id, "PDF");
                                  run->AddWarning(tr("%1: no PDF copy was made (%2)").arg(shifName, error));
                              });
            return;
        }
        if (!document)
            document = OfficeDocument::openFile(path);
        replaceFile(pdfPath, document->save(OfficeFormat::Pdf));
        // Set once the copy is written, so a failure on this route leaves no link to take back.
        if (node && *node)
            node->setAttribute("PDF", pdfName);
        if (listPdf)
            Helper.AddArchiveFile(opts, pdfName);
    } catch (const Error& error) {
        // The engagement file is whole without the copy: the document and its link are written, and the user learns
        // which one the office could not convert.
        opts.AddWarning(tr("%1: no PDF copy was made (%2)").arg(item.ShifName(), error.message()));
    }
}

bool TAuditDataItemFileOfficeDocument::ShowInContainer(const QString& fileName, const QString& caption,
                                                       TOleContainerEvent saveProc, TOleContainerEvent openProc,
                                                       bool readOnly)
{
    IVelOleContainers& containers = VelServices->GetOleContainers();
    // The kind decides both the window and the document type its events receive; any kind but
    // Workbook goes to the Word window.
    if (Kind() == DocumentKind::Workbook)
        return containers.OpenExcel(fileName, caption, ForDocument<Workbook>(std::move(saveProc)),
                                    ForDocument<Workbook>(std::move(openProc)), readOnly);
    return containers.OpenWord(fileName, caption, ForDocument<TextDocument>(std::move(saveProc)),
                               ForDocument<TextDocument>(std::move(openProc)), readOnly);
}

void TAuditDataItemFileOfficeDocument::ShowToReader(const QString& fileName)
{
    // Written as stored. A template is filled by the open event instead, with an empty target, so
    // the merged text is not saved to this file.
    if (!WriteDocumentFile(fileName, false, false))
        return;
    const bool review = Helper.ReviewFlag();
    ShowInContainer(
        fileName, Owner().GetDefaultFileName(), {},
        [&](OfficeDocument& document) {
            if (Owner().IsTemplate())
                FillOpenDocument(document, {}, review);
        },
        true);
}

void TAuditDataItemFileOfficeDocument::OpenForReading(const QString& fileName)
{
    // This replaces the whole set of permissions, so the right to write is gone before the
    // desktop's program opens the file.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadUser);
    ShellOpenFile(fileName);
}

QString TAuditDataItemFileOfficeDocument::GetDataAsXML(reflect::Object& data)
{
    // Namespace and root name must be the same here and in SetDataAsXML, or data written by one
    // would not be recognised by the other.
    return TRyXMLSerializer(TemplatesNamespace).SerializeToString(data, "Template");
}

void TAuditDataItemFileOfficeDocument::SetDataAsXML(reflect::Object& data, const QString& xml)
{
    // Reads into the object it is given, rather than making a new one.
    TRyXMLSerializer(TemplatesNamespace).DeSerializeFromString(data, xml, "Template");
}

} // namespace quenley
