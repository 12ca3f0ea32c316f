/*
 * Writes an engagement as a folder of pages, built beside the target and swapped in once it is
 * complete. WriteAuditArchive() drives the run: TAuditArchiveFolder makes the staging folder,
 * TAuditArchiveWriter unpacks the template there and lets the parts of the engagement save
 * themselves through the shared settings, and Commit() renames the result into place. If an error
 * ends the run before that, the folder's destructor removes the staged files. The writer keeps
 * references to the engagement and the settings, so both must outlive it.
 */
#include "engagement/archive/archive_writer.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_office.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/report_data.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/output_text.h"
#include "platform/archive/archive.h"
#include "platform/data/prefetched_rows.h"
#include "platform/system/deferred_sync.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "services/reports/report_template.h"
#include "util/procs/text_procs.h"
#include "util/progress/progress_steps_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace quenley {
namespace {

/// The marks of the engagement's root as its element carries them, with the Booleans capitalised.
void SetRootMark(const xml::Element& element, const QString& name, const TReviewMark& mark)
{
    // For the name "Checked", a set mark gives Checked="True" with CheckedOn and CheckedBy; an
    // unset one gives Checked="False" alone.
    element.setAttribute(name, mark.Set ? QStringLiteral("True") : QStringLiteral("False"));
    if (mark.Set) {
        element.setAttribute(name + "On", DateTimeText(mark.On));
        element.setAttribute(name + "By", QString::number(mark.By));
    }
}

/// Whether a folder holds nothing but an engagement file, which a new one may replace: the viewer's start page and
/// folders, and nothing else at its top, since whatever else stands there would go with the old file.
bool MayBeReplaced(const QDir& folder)
{
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (entries.isEmpty())
        return true;
    static const QStringList viewer{"index.html", "css", "images", "js", "items"};
    // The comparison demands a file for index.html and a folder for the other names, so a plain
    // file called css makes the folder a foreign one.
    const auto own = [&folder](const QString& entry) {
        return viewer.contains(entry) && QFileInfo(folder.filePath(entry)).isDir() == (entry != "index.html");
    };
    // index.html, items and js must be there, while css and images may be missing. Those three
    // alone pass; with a notes.txt beside them, hidden or not, the folder is refused.
    return entries.contains("index.html") && QFileInfo(folder.filePath("items")).isDir() &&
           QFileInfo(folder.filePath("js")).isDir() && std::ranges::all_of(entries, own);
}

// The name stands in the target's own parent, so the renames in Commit() stay within one folder.
// For /data/Bank and "new" it may be /data/.Bank.new-0012abcd, with the random number padded to
// eight hex digits.
QString FreeNameBeside(const QString& target, const QString& what)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = QString("%1/.%2.%3-%4")
                                 .arg(info.path(), info.fileName(), what)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
}

/// The viewer's texts as a script, beside its other data: a page opened from a folder may not read an XML file.
QByteArray LocalizationScript(const xml::Document& strings)
{
    // An element Save with the text Keep becomes var localization = {"Save": "Keep"}; and a
    // document without a root gives an empty object, so the script still defines the variable.
    QStringList members;
    if (const xml::Element root = strings.root(); !root.isNull())
        for (const xml::Element& text : root.children())
            members.append(QString("\"%1\": \"%2\"").arg(JsonEscape(text.name()), JsonEscape(text.text())));
    return ("var localization = {" + members.join(", ") + "};\n").toUtf8();
}

} // namespace

// A slash at the end of the path is dropped, since with it the file name that FreeNameBeside()
// builds on would be empty. Both refusals of a target come before mkpath(), so they leave nothing
// on the disk.
TAuditArchiveFolder::TAuditArchiveFolder(const QString& target)
    : FTarget(QDir::cleanPath(QDir::fromNativeSeparators(target)))
{
    const QFileInfo info(FTarget);
    if (info.exists() && !info.isDir())
        throw Error(tr("%1 is a file, not a folder.").arg(QDir::toNativeSeparators(FTarget)));
    if (info.isDir() && !MayBeReplaced(QDir(FTarget)))
        throw Error(tr("The folder %1 holds other files. Choose an empty folder or one that holds an engagement file.")
                        .arg(QDir::toNativeSeparators(FTarget)));
    FStaging = FreeNameBeside(FTarget, "new");
    if (!QDir().mkpath(FStaging))
        throw Error(tr("The engagement file cannot be written beside %1: the folder %2 cannot be created.")
                        .arg(QDir::toNativeSeparators(FTarget), QDir::toNativeSeparators(info.path())));
}

// Removes the staging folder unless Commit() moved it into place. Error is caught because an
// exception that left the destructor would end the program.
TAuditArchiveFolder::~TAuditArchiveFolder()
{
    if (!FCommitted) {
        try {
            removeFolder(FStaging);
        } catch (const Error&) {
            // A folder that cannot be removed stays hidden beside the target; the error that ended the run matters.
        }
    }
}

// The files are forced to the disk before the renames, so the target's name is not given to data
// still in memory. The old folder has to step aside first, as the rename does not replace an
// existing one. If the second rename fails, the old folder is given its name back.
void TAuditArchiveFolder::Commit()
{
    syncFolder(FStaging);
    QDir dir;
    QString old;
    if (QFileInfo::exists(FTarget)) {
        old = FreeNameBeside(FTarget, "old");
        if (!dir.rename(FTarget, old))
            throw Error(tr("The engagement file in %1 cannot be replaced: the folder is in use or write-protected.")
                            .arg(QDir::toNativeSeparators(FTarget)));
    }
    if (!dir.rename(FStaging, FTarget)) {
        if (!old.isEmpty())
            dir.rename(old, FTarget);
        throw Error(tr("The engagement file cannot be moved into %1.").arg(QDir::toNativeSeparators(FTarget)));
    }
    FCommitted = true;
    if (!old.isEmpty()) {
        try {
            removeFolder(old);
        } catch (const Error&) {
            // The new file stands; a remnant of the old one that the system keeps is hidden and harmless.
        }
    }
}

// The template "Standard" with HTML gives archive/archive_data_web_standard.7z, provided
// safeFileName() leaves the name as it is.
QString ArchiveTemplateResource(const QString& templateName, bool html)
{
    return QString("archive/archive_data_%1_%2.7z").arg(html ? "web" : "xml", safeFileName(templateName.toLower()));
}

TAuditArchiveWriter::TAuditArchiveWriter(TAuditDataMethod& engagement, TAuditDataArchiveSettings& settings,
                                         TProgressStepsDialog* progress)
    : FEngagement(engagement), FSettings(settings), FProgress(progress)
{
}

void TAuditArchiveWriter::ExtractArchiveTemplate()
{
    const QString archive =
        resourcePath(ArchiveTemplateResource(FSettings.TemplateName(), FSettings.CreateHTMLFiles()));
    if (!QFileInfo::exists(archive))
        throw Error(tr("The engagement file template \"%1\" is not installed.").arg(FSettings.TemplateName()));
    // DestFolder() is joined to names without a separator below, so it has to end in one;
    // cleanPath() takes it off for the extraction.
    ArchiveReader(archive).extractTo(QDir::cleanPath(FSettings.DestFolder()));
    const QString items = makeFolder(FSettings.DestFolder() + "items");
    const QByteArray strings = readFile(resourcePath("archive/localization.xml"));
    // The XML copy and the script come from the same bytes, so their texts agree. Both are written
    // after the template is unpacked and replace copies that it may hold.
    replaceFile(items + "/localization.xml", strings);
    replaceFile(makeFolder(FSettings.DestFolder() + "js") + "/localization.js",
                LocalizationScript(xml::Document::fromText(QString::fromUtf8(strings))));

    xml::Document config;
    const xml::Element params = config.ensureRoot("params");
    // The extension follows the same setting as the choice of the template above, so the two
    // match.
    params.appendChild("ext").setText(FSettings.CreateHTMLFiles() ? ".html" : ".xml");
    params.appendChild("showQC").setText("0");
    config.save(items + "/config.xml");
}

void TAuditArchiveWriter::Stage(const QString& caption, const std::function<void()>& write)
{
    if (FProgress)
        FProgress->NewRootStep(caption);
    write();
    if (FProgress)
        FProgress->CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
}

// A part is used only when HasEngagementPart() finds its interface, so a program without risks,
// say, still writes the other stages. The stages share FSettings, which is why its conversions and
// lists are finished after the last of them.
void TAuditArchiveWriter::WriteArchiveContent()
{
    const xml::Element root = FSettings.StepsDoc().ensureRoot("Step");
    Stage(tr("Common"), [this] {
        // The call goes through the concrete class here: a part of another class gives null and is
        // left out, as a missing one is.
        if (auto* common = dynamic_cast<TAuditDataCommonDatasets*>(HasEngagementPart<IAuditDataCommonDatasets>()
                                                                       ? &FEngagement.Part<IAuditDataCommonDatasets>()
                                                                       : nullptr))
            common->SaveToAuditArchive(FSettings);
    });
    Stage(tr("Parameters"), [this] {
        if (HasEngagementPart<IAuditDataGlobalParameters>())
            FEngagement.Part<IAuditDataGlobalParameters>().SaveToAuditArchive(FSettings);
        if (HasEngagementPart<IAuditDataProjectPlan>())
            FEngagement.Part<IAuditDataProjectPlan>().SaveToAuditArchive(FSettings);
    });
    Stage(tr("Risks"), [this] {
        if (HasEngagementPart<IAuditDataRisks>())
            FEngagement.Part<IAuditDataRisks>().SaveToAuditArchive(FSettings);
        if (HasEngagementPart<IAuditDataAssessments>())
            FEngagement.Part<IAuditDataAssessments>().SaveToAuditArchive(FSettings);
    });
    Stage(FEngagement.Name(), [this, &root] { WriteArchiveSteps(root); });
    Stage(tr("Statements"), [this] {
        if (HasEngagementPart<IAuditReportDataItems>())
            FEngagement.Part<IAuditReportDataItems>().SaveToAuditArchive(FSettings);
    });
    Stage(tr("Reports"), [this] {
        if (HasEngagementPart<IAuditReportItems>())
            FEngagement.Part<IAuditReportItems>().SaveToAuditArchive(FSettings);
    });
    // The documents converted beside the pages are written before the lists that name them.
    FSettings.FinishConversions();
    FSettings.SaveJSON();
}

// Fills the root element from the root step: its attributes and marks, then the sections under
// Steps, then the papers under Items. An inactive root step skips the first two but still writes
// its papers.
void TAuditArchiveWriter::WriteArchiveSteps(const xml::Element& step)
{
    TAuditDataStep& rootStep = FEngagement.LoadRootStep();
    if (rootStep.Active()) {
        step.setAttribute("Name", FEngagement.Name());
        step.setAttribute("ID", QString::number(FEngagement.AuditID()));
        step.setAttribute("Shif", FEngagement.Code());
        // Of the papers the writer may read, as a section counts its own.
        int readable = 0;
        // Access alone counts here: of four papers with one denied, ItemCount is 3. The loop that
        // saves them also asks whether a paper is visible and active, so Items can hold fewer.
        for (int i = 0; i < rootStep.ItemCount(); ++i)
            readable += rootStep.Item(i).AccessLevel() > aalDenied ? 1 : 0;
        step.setAttribute("ItemCount", QString::number(readable));
        SetRootMark(step, "Checked", rootStep.Marks().Checked);
        SetRootMark(step, "Completed", rootStep.Marks().Completed);
        if (const int count = rootStep.Count(); count > 0) {
            const xml::Element steps = step.appendChild("Steps");
            for (int i = 0; i < count; ++i) {
                TAuditDataStep& child = rootStep.Child(i);
                // A section needs at least aalRead, while a paper further down needs only more
                // than aalDenied.
                if (!child.Visible() || !child.Active() || child.AccessLevel() < aalRead)
                    continue;
                if (FProgress)
                    FProgress->NewStep(child.Name());
                child.SaveToAuditArchive(FSettings, steps, FProgress);
                if (FProgress)
                    FProgress->CompleteLastStep(TProgressStepsDialog::DoneImage);
            }
        }
    }
    const int itemCount = rootStep.ItemCount();
    if (itemCount == 0)
        return;
    if (FProgress)
        FProgress->NewStep(tr("Documents"), false, true, 0, itemCount, 0);
    makeFolder(FSettings.DestFolder() + "items");
    const xml::Element items = step.appendChild("Items");
    for (int i = 0; i < itemCount; ++i) {
        TAuditDataItem& item = rootStep.Item(i);
        if (item.Visible() && item.IsActive() && item.AccessLevel() > aalDenied)
            item.SaveToAuditArchive(FSettings, items);
        // Papers passed over move the bar too, so it reaches itemCount at the end.
        if (FProgress)
            FProgress->SetProgressPosition(i + 1);
    }
    if (FProgress)
        FProgress->CompleteLastStep(TProgressStepsDialog::DoneImage);
}

// The permission is checked before the folder object exists, so a refusal creates nothing on the
// disk. The folder is declared before the other locals and therefore destroyed after them, which
// puts its cleanup behind everything that worked in the staging folder.
QStringList WriteAuditArchive(TAuditDataMethod& engagement, const TAuditArchiveOptions& options,
                              TProgressStepsDialog* progress)
{
    if (!engagement.LoadRootStep().ACL().CanSave)
        throw Error(TAuditArchiveWriter::tr("You have no permission to create engagement file."));
    TAuditArchiveFolder folder(options.Folder);
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.Path());
    settings.SetSaveFileAsPDF(options.SaveFileAsPDF);
    settings.SetCreateHTMLFiles(options.CreateHTMLFiles);
    settings.SetTemplateName(options.TemplateName);
    // Asked before Commit() swaps the folders and used only in the message of a failure: an empty
    // target has no engagement file to speak of.
    const bool replacing = QFileInfo(folder.Target() + "/index.html").isFile();
    // Nobody sees the staged files before Commit() forces them to the disk all at once and moves them into place.
    const DeferredSync staged(folder.Path());
    // The inner block ends before the style sheets are removed and the folder is renamed. By then
    // CloseAll() has run, and the prefetched rows and templates are released.
    try {
        {
            // The office programs that the documents were converted with go with the run, whatever its end.
            const auto closeOffice = qScopeGuard([&engagement] {
                if (HasEngagementPart<IOleObjectList>())
                    engagement.Part<IOleObjectList>().CloseAll();
            });
            // Every paper's texts are written, so they are read for all papers at once; so are the rows that each
            // paper reads of its own, each kind by one statement for the whole engagement.
            const TAuditDataInfoTexts texts(engagement.AuditID());
            std::vector<std::unique_ptr<PrefetchedRows>> readings;
            for (const TArchiveReading& reading : ArchiveReadings())
                readings.push_back(std::make_unique<PrefetchedRows>(VelDM->cnVel, reading.Paper, reading.Engagement,
                                                                    reading.Key,
                                                                    Params{{"AUDIT_ID", engagement.AuditID()}}));
            // The checklists print one template each, and the reports more: each is read once for the run.
            const TReportTemplateRun templates;
            TAuditArchiveWriter writer(engagement, settings, progress);
            writer.ExtractArchiveTemplate();
            writer.WriteArchiveContent();
        }
        if (settings.CreateHTMLFiles()) {
            // The pages are HTML already: the style sheets that made them are of no use to the browser.
            const QDir items(settings.DestFolder() + "items");
            // entryList() returns a finished list, so files can be deleted while it is walked.
            // Subfolders of items are not searched.
            for (const QString& sheet : items.entryList({"*.xsl"}, QDir::Files))
                if (!QFile::remove(items.filePath(sheet)))
                    throw WriteError(TAuditArchiveWriter::tr("The file %1 cannot be removed.")
                                         .arg(QDir::toNativeSeparators(items.filePath(sheet))));
        }
        folder.Commit();
    } catch (const Abort&) {
        // A stop by the user passes on unchanged, without the message of a failure; the staged
        // files are removed all the same.
        throw;
    } catch (const Error& error) {
        QString message = TAuditArchiveWriter::tr("The engagement file was not written.") + '\n' + error.message();
        if (replacing)
            message += '\n' + TAuditArchiveWriter::tr("The engagement file in %1 stays as it was.")
                                  .arg(QDir::toNativeSeparators(folder.Target()));
        throw Error(message);
    }
    return settings.Warnings();
}

} // namespace quenley
