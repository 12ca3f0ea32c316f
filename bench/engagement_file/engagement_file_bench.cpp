/*
 * Measures writing a complete engagement file, with its Word documents also saved as PDF, against
 * soffice converting the same documents from the command line. The fixture builds a methodology of
 * 2,000 papers, gives every fourth a generated letter, creates an engagement on it and opens that
 * as the current one. The letters also stay on disk as input for the command line. Each side
 * writes to a folder of its own; after a run the PDFs in it are counted and the folder is removed,
 * so no run can be credited with the files of another.
 */
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/archive/archive_writer.h"
#include "engagement/model/audit_data_method.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "platform/system/files.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_methodology.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kSections = 200;
constexpr int kPapersPerSection = 10; ///< 2,000 papers
constexpr int kEveryDocument = 4;     ///< of which 500 are Word documents

/// A letter of a few paragraphs that names its paper, so that no two documents are alike.
QByteArray letter(int number)
{
    QString body;
    for (int paragraph = 0; paragraph < 6; ++paragraph)
        body += test::wordParagraph(test::wordRun(
            QString("Working paper %1, paragraph %2: we agreed the balances of the area to the ledger and to the "
                    "confirmations received, and found no difference that needs an adjustment.")
                .arg(number)
                .arg(paragraph + 1)));
    return test::wordPackage(body, test::wordParagraph(test::wordRun("Harlow and Finch")), "<Letter/>");
}

/// An engagement of 2,000 papers, 500 of them Word documents, open as the current engagement; and the same 500
/// documents as files, for the office's own command line.
struct Data
{
    Data()
    {
        const auto method = TAuditStructMethods::GetMethod(
            TAuditStructMethods::NewMethod("EF", "Engagement file benchmark", "2,000 papers, 500 documents"));
        {
            // The enclosing block ends this scope before the engagement is created from the
            // methodology.
            SaveScope save(method->Store().Work());
            int number = 0;
            for (int top = 0; top < kSections; ++top) {
                TStepNode& section = method->Add({QString::number(top), "Area " + QString::number(top)});
                for (int item = 0; item < kPapersPerSection; ++item, ++number) {
                    // The number runs on across sections, so 0, 4, 8 up to 1,996 are documents,
                    // 500 in all. An even section has three of them (0, 4 and 8 in the first), an
                    // odd one two (12 and 16 in the second).
                    const bool document = number % kEveryDocument == 0;
                    // Documents always fall on even items, so the odd items give 1,000 papers of
                    // kind sitDocument, and the even ones that are left give 500 checklists.
                    std::unique_ptr<TBasicStepItem> added = StepItemsFactory().CreateStructItem(
                        section, document ? sitFile : (item % 2 ? sitDocument : sitChecklist));
                    added->SetShif(QString("%1.%2").arg(top).arg(item));
                    added->SetName("Working paper " + QString::number(number));
                    // The section takes over ownership and leaves added empty, so from here on the
                    // paper is reached through the returned reference.
                    TBasicStepItem& paper = section.Items().Add(std::move(added));
                    if (document) {
                        const QString path = sources.filePath(QString("paper-%1.docx").arg(number));
                        // The file must be written before the paper takes it. Its path is also
                        // kept, as the other side converts these same files.
                        replaceFile(path, letter(number));
                        documents << path;
                        paper.TakeFile(path);
                        paper.Save();
                    }
                }
            }
        }
        engagement = test::addBareEngagement(app.database(), method->ID());
        const qint64 papers =
            app.database()
                .scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", engagement}})
                .toInt64();
        // Counts only rows that hold data, which shows that the contents of the letters reached
        // the engagement and not just their entries.
        const qint64 stored = app.database()
                                  .scalar("select count(*) from AS_IT_FILE_DETAILS where AUDIT_ID = :A and "
                                          "FILE_DATA is not null",
                                          {{"A", engagement}})
                                  .toInt64();
        // The fixed 500 is there on purpose: the checks after each run expect it too, so a change
        // to the constants stops here first.
        if (papers != kSections * kPapersPerSection || stored != documents.size() || documents.size() != 500)
            throw Error(QString("The engagement holds %1 papers and %2 documents").arg(papers).arg(stored));
        // Called for its effect: the measurement later asks for the current audit instead of
        // opening one.
        AuditApp->Audits().OpenAudit(engagement);
    }

    test::TestApp app;
    // Held by the fixture because the folder is deleted with this object, and the command line
    // reads the letters from it in every run.
    QTemporaryDir sources;
    QStringList documents;
    qint64 engagement = -1;
};

Data& data()
{
    return shared<Data>();
}

int filesIn(const QString& folder, const QString& suffix)
{
    // The suffix is escaped and anchored, so ".pdf" matches "a.pdf" but neither "apdf" nor
    // "a.pdf.tmp".
    return int(test::filesBelow(folder).filter(QRegularExpression(QRegularExpression::escape(suffix) + '$')).size());
}

Measurement engagementFile()
{
    Data& run = data();
    QTemporaryDir out;
    const QString ours = out.filePath("engagement file"), theirs = out.filePath("converted");
    // soffice expects its profile as a URL, hence the encoding. A profile of its own keeps the
    // conversion from being handed to an office that is already running under the default one.
    const QString profile = QUrl::fromLocalFile(out.filePath("profile")).toString(QUrl::FullyEncoded);
    auto& engagement = dynamic_cast<TAuditDataMethod&>(*AuditApp->Audits().CurrentAudit());
    // The command line stops without a word after some 250 documents of one run, so it is given them in four.
    std::vector<QStringList> batches;
    // Steps of 125 make four batches of the 500 documents; mid would simply return a shorter last
    // batch if the number did not divide evenly.
    for (qsizetype first = 0; first < run.documents.size(); first += 125)
        batches.push_back(QStringList{"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
                                      "pdf", "--outdir", theirs} +
                          run.documents.mid(first, 125));
    return compare({.work =
                        [&] {
                            // A single reported problem fails the run, so the time is never that
                            // of a partly written file.
                            const QStringList problems =
                                WriteAuditArchive(engagement, {.Folder = ours, .SaveFileAsPDF = true}, nullptr);
                            if (!problems.isEmpty())
                                throw Error(problems.join('\n'));
                        },
                    .after =
                        [&] {
                            // Each document beside its PDF copy; the checklists' reports are PDFs there too.
                            const QDir files(ours + "/items/files");
                            const QStringList documents = files.entryList({"*.docx"}, QDir::Files);
                            // Only the last suffix is dropped, so a name with dots in it still
                            // finds its copy: "1.4 Letter.docx" looks for "1.4 Letter.pdf".
                            const auto converted = std::ranges::count_if(documents, [&](const QString& name) {
                                return QFileInfo::exists(files.filePath(QFileInfo(name).completeBaseName() + ".pdf"));
                            });
                            if (documents.size() != 500 || converted != 500)
                                throw Error(QString("The engagement file holds %1 documents, %2 of them as PDF")
                                                .arg(documents.size())
                                                .arg(converted));
                            removeFolder(ours);
                        }},
                   {.work =
                        [&] {
                            // One batch after the other, since they share the profile; the time of
                            // this side is the sum of all four.
                            for (const QStringList& arguments : batches) {
                                QProcess office;
                                // Error output is merged in, so that the message below can show
                                // what soffice wrote on either channel.
                                office.setProcessChannelMode(QProcess::MergedChannels);
                                office.setStandardInputFile(QProcess::nullDevice());
                                office.start("soffice", arguments);
                                // Waits without a time limit. The wait also fails when soffice
                                // cannot be started, so a machine without it gets an error and not
                                // a very short time.
                                if (!office.waitForFinished(-1) || office.exitCode() != 0)
                                    throw Error("soffice did not convert the documents: " + office.readAll());
                            }
                        },
                    .after =
                        [&] {
                            // An exit code of zero does not prove that every document was
                            // converted, so the PDFs themselves are counted.
                            if (const int pdfs = filesIn(theirs, ".pdf"); pdfs != 500)
                                throw Error(QString("The office's command line wrote %1 PDFs").arg(pdfs));
                            removeFolder(theirs);
                        }},
                   2);
}

} // namespace

// The limit of 1 means that the whole engagement file may take no longer than the command line
// needs for the conversion alone.
std::vector<Benchmark> benchmarks()
{
    // Writing the whole engagement file, its 500 documents converted to PDF through the office host that stays open,
    // against the office's own command line converting the same 500 documents and nothing else.
    return {{"engagement-file", 1, engagementFile}};
}

} // namespace quenley::bench
