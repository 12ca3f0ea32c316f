#include "core/modules/common_datasets.h"
#include "engagement/archive/create_archive_form.h"
#include "engagement/views/steps_form.h"
#include "engagement_file_fixture.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"
#include "util/procs/compression.h"
#include "util/progress/progress_steps_dialog.h"

#include <QTimer>

namespace quenley::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The web viewer holds its frame, its lists and a page for every paper of the tree, every file that its lists name is
// there, and no style sheet is left once the pages are HTML.
TEST_F(EngagementFileRun, TheWebFileHoldsEveryPageAndFileThatItsListsName)
{
    const WrittenFile file = write({});

    for (const char* part : {"index.html", "css/viewer.css", "js/viewer.js", "js/kind.js", "js/localization.js",
                             "items/common.html", "items/localization.xml"})
        EXPECT_TRUE(file.has(part)) << part;
    EXPECT_EQ(file.read("items/config.xml").simplified(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <params><ext>.html</ext><showQC>0</showQC></params>");
    EXPECT_THAT(filesBelow(file.dir.path()).filter(QRegularExpression("\\.xsl$")), IsEmpty());
    EXPECT_THAT(besideTarget(), testing::ElementsAre("Calder Mills 2025"));

    const QJsonObject root = file.steps();
    EXPECT_EQ(root["Name"].toString(), engagement().Name());
    EXPECT_EQ(root["ID"].toString(), QString::number(engagement().AuditID()));
    EXPECT_THAT((QStringList{root["Checked"].toString(), root["Completed"].toString()}),
                testing::Each(testing::AnyOf("True", "False")));

    const QList<QJsonObject> papers = file.papers();
    ASSERT_GE(papers.size(), 5);
    for (const QJsonObject& paper : papers) {
        EXPECT_TRUE(file.has("items/Item_" + paper["ID"].toString() + ".html"))
            << paper["Name"].toString().toStdString();
        // A link paper's link leads out of the file.
        for (const char* link : {"Link", "PDF"})
            if (paper.contains(link) && !paper.contains("URL")) {
                EXPECT_TRUE(file.has("items/files/" + paper[link].toString())) << paper[link].toString().toStdString();
            }
    }
    const QStringList listed = file.listedFiles();
    for (const QString& path : listed)
        EXPECT_TRUE(file.has("items/" + path)) << path.toStdString();
    EXPECT_THAT(listed, Contains("common.html"));
    EXPECT_THAT(listed.filter(QRegularExpression("^attachments/")), Not(IsEmpty()));
    EXPECT_THAT(listed, Contains("reports/R_CheckedDocuments.pdf"));
    EXPECT_THAT(pdfText(readFile(file.dir.filePath("items/reports/R_UncompletedDocuments.pdf"))).toStdString(),
                HasSubstr("Calder Mills"));
    EXPECT_THAT(file.read("items/common.html").toStdString(), HasSubstr("Calder Mills Ltd"));

    // Each page names its paper's kind in words, never by the identifier that the database stores, and by the name
    // that the tree of the file gives it.
    static const QRegularExpression identifier("\\bsit[A-Z]\\w*");
    static const QRegularExpression kind(R"(<td class="label">Type</td>\s*<td>([^<]*)</td>)");
    QStringList kinds;
    for (const QJsonObject& paper : papers) {
        const QString page = file.read("items/Item_" + paper["ID"].toString() + ".html");
        EXPECT_FALSE(identifier.match(page).hasMatch())
            << paper["Name"].toString().toStdString() << ": " << identifier.match(page).captured().toStdString();
        if (const QRegularExpressionMatch shown = kind.match(page); shown.hasMatch()) {
            EXPECT_EQ(shown.captured(1), paper["Type"].toString()) << paper["Name"].toString().toStdString();
            kinds << shown.captured(1);
        }
    }
    kinds.removeDuplicates();
    EXPECT_GE(kinds.size(), 3) << kinds.join(", ").toStdString();
    const auto ageing =
        std::ranges::find_if(papers, [](const QJsonObject& p) { return p["Name"] == "Ageing analysis"; });
    ASSERT_NE(ageing, papers.end());
    EXPECT_THAT(file.read("items/Item_" + (*ageing)["ID"].toString() + ".html").toStdString(),
                HasSubstr(">Spreadsheet<"));
}

/// The rows of the first table below the heading, their cells' texts joined by "|".
QStringList tableBelow(const QString& page, const QString& heading)
{
    const qsizetype start = page.indexOf("<h2>" + heading + "</h2>");
    const QString table = page.mid(start, page.indexOf("</table>", start) - start);
    static const QRegularExpression row("<tr>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell("<t[hd][^>]*>\\s*(.*?)\\s*</t[hd]>",
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList rows;
    for (const auto& shown : row.globalMatch(table)) {
        QStringList cells;
        for (const auto& each : cell.globalMatch(shown.captured(1)))
            cells << each.captured(1).simplified();
        rows << cells.join('|');
    }
    return rows;
}

// Written from the command, every paper's page shows its completion and its check when the tree of the file marks
// them, whatever its kind, and the start page names each member's role in the engagement apart from the position the
// firm gives him, though both may bear the same name.
TEST_F(EngagementFileRun, EachPageShowsThePapersMarksAsTheTreeDoesAndTheTeamEachRoleOnce)
{
    const WrittenFile file = writeFromCommand();

    QStringList marked;
    for (const QJsonObject& paper : file.papers()) {
        const QString page = file.read("items/Item_" + paper["ID"].toString() + ".html");
        for (const QString mark : {"Completed", "Checked"}) {
            const QRegularExpression shown(QString(R"(<td class="label">%1</td>\s*<td>([^<]+)</td>)").arg(mark));
            const bool isMarked = paper[mark].toString() == "true";
            EXPECT_EQ(shown.match(page).hasMatch(), isMarked)
                << paper["Shif"].toString().toStdString() << ' ' << paper["Type"].toString().toStdString() << ": "
                << mark.toStdString();
            if (isMarked)
                marked << paper["Type"].toString();
        }
    }
    EXPECT_THAT(marked, testing::IsSupersetOf({"Program", "Checklist", "Document"}));

    const QStringList team = tableBelow(file.read("items/common.html"), "Team");
    EXPECT_THAT(team, testing::IsSupersetOf({"Name|Role|Position", "Margaret Harlow|Partner|Partner",
                                             "Daniel Okafor|Manager, Team leader|Audit manager",
                                             "Priya Nair||Audit assistant"}))
        << team.join('\n').toStdString();
}

/// What a page shows, a line for each block: a heading, a paragraph, a list entry or a table row, its cells joined by
/// "|"; runs of white space become one space, and lines with nothing to show are left out.
QStringList shownLines(QString page)
{
    page.remove(QRegularExpression("<(head|style|script)\\b.*?</\\1>", QRegularExpression::DotMatchesEverythingOption |
                                                                           QRegularExpression::CaseInsensitiveOption));
    page.replace(QRegularExpression("</t[dh]>\\s*<t[dh][^>]*>"), "|");
    page.replace(QRegularExpression("<(/?(h[1-6]|p|div|li|tr|table|ul|ol)|br)\\b[^>]*>"), "\n");
    page.remove(QRegularExpression("<[^>]*>"));
    page.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
    QStringList lines;
    for (const QString& line : page.split('\n')) {
        QStringList cells = line.split('|');
        for (QString& cell : cells)
            cell = cell.simplified();
        if (!cells.join("").isEmpty())
            lines << cells.join('|');
    }
    return lines;
}

// The start page writes the engagement's period and start as the papers' pages write their dates, not in the invariant
// form that its XML holds them in ("2025/01/01 - 2025/12/31"); a date that is not there stays out, as before.
TEST_F(EngagementFileRun, TheStartPageWritesTheEngagementsDatesAsThePapersPagesDo)
{
    const QStringList shown = shownLines(write({}).read("items/common.html"));
    EXPECT_THAT(shown, testing::IsSupersetOf({"Period|1 Jan 2025 - 31 Dec 2025", "Start|12 Jan 2026"}))
        << shown.join('\n').toStdString();
    EXPECT_THAT(shown.filter(QRegularExpression(R"(\d{4}/\d\d/\d\d)")), IsEmpty()) << shown.join('\n').toStdString();

    app.database().execute(
        "update AUDIT_AUDITS set AUDIT_START_DATE = null, AUDIT_PERIOD_TO = null where AUDIT_ID = :A",
        {{"A", engagement().AuditID()}});
    engagement().Part<IAuditDataCommonDatasets>().LoadAll();
    const QStringList partly = shownLines(write({}).read("items/common.html"));
    EXPECT_THAT(partly, testing::Contains("Period|1 Jan 2025")) << partly.join('\n').toStdString();
    EXPECT_THAT(partly.filter(QRegularExpression("^Start|1899|Dec 1899")), IsEmpty())
        << partly.join('\n').toStdString();
}

/// What a paper's work names besides the paper: an account of the engagement's chart, an activity of the timesheet,
/// the employee who writes the work and the engagement's client.
struct WorkKeys
{
    Value account;
    Value activity;
    Value writer;
    Value client;
};

WorkKeys addWorkKeys(TestDatabase& db, qint64 audit, const QString& accountCode, const QString& accountName,
                     const QString& activityCode)
{
    return {db.scalar("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) values (:A, :CODE, "
                      ":NAME) returning ACCOUNT_ID",
                      {{"A", audit}, {"CODE", accountCode}, {"NAME", accountName}}),
            db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) values (:CODE, 'Fieldwork') "
                      "returning ACTIVITY_ID",
                      {{"CODE", activityCode}}),
            db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT"),
            db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", audit}})};
}

/// Does the work on the engagement's papers that a paper bearing a review mark takes no more: the marks are taken
/// back for it and set again after it.
void workOnMarkedPapers(TestDatabase& db, qint64 audit, const std::function<void()>& work)
{
    const QStringList marks = db.rows("select ITEM_ID, CHECKED, CHECKED_BY_MANAGER, CHECKED_BY_PARTNER from "
                                      "AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
                                      {{"A", audit}});
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 0, CHECKED_BY_MANAGER = 0, CHECKED_BY_PARTNER = 0 where "
               "AUDIT_ID = :A",
               {{"A", audit}});
    work();
    for (const QString& mark : marks) {
        const QStringList flags = mark.split('|');
        const auto flag = [&](int i) { return flags[i] == "<null>" ? Value() : Value(flags[i].toInt()); };
        db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = :C, CHECKED_BY_MANAGER = :M, CHECKED_BY_PARTNER = :P "
                   "where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"C", flag(1)}, {"M", flag(2)}, {"P", flag(3)}, {"I", flags[0].toLongLong()}, {"A", audit}});
    }
}

// Every paper's page, whatever its kind, shows its information texts, its adjustments and differences in disclosure,
// its findings, each under its code and title as the findings list shows them, and the time recorded on it under the
// captions that the paper's window gives them, each text a paragraph of its own and each record a row.
TEST_F(EngagementFileRun, EachPageShowsThePapersTextsAdjustmentsAndTimeUnderTheirCaptions)
{
    TestDatabase& db = app.database();
    const qint64 audit = engagement().AuditID();
    const auto [account, activity, writer, client] = addWorkKeys(db, audit, "4100", "Rent payable", "FLD");
    workOnMarkedPapers(db, audit, [&] {
        QDate day(2025, 3, 3);
        for (const QString& paper :
             db.rows("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", audit}})) {
            const Params keys{{"I", paper.toLongLong()}, {"A", audit}};
            db.execute("insert into AD_DOCUMENT_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, "
                       "'The cut-off is sound.' || ascii_char(10) || 'No entry after the year end is made.')",
                       keys);
            db.execute("insert into AD_DOCUMENT_CUSTOMER_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
                       "values (:I, :A, 'Should the cut-off move to Friday?', 1)",
                       keys);
            const Value finding =
                db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                          "ASCERTAINMENT_TITLE, ASCERTAINMENT, ASCERTAINMENT_RISK_LEVEL) values (:I, :A, 'F1', "
                          "'Rent not accrued', 'The March rent is not accrued.', 3) returning ASCERTAINMENT_ID",
                          keys);
            db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_REASON) values (:F, "
                       "'The invoice came after the close.')",
                       {{"F", finding}});
            const Value adjustment =
                db.scalar("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, "
                          "ADJUSTMENT_NOTE, ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT) values (:A, "
                          ":I, 1, 'Accrue the March rent.', -2500, 475) returning ADJUSTMENT_ID",
                          keys);
            db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_CB_CR) "
                       "values (:A, :ADJ, :ACC, 1, 2500)",
                       Params(keys).set("ADJ", adjustment).set("ACC", account));
            db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR) values (:I, :A, "
                       "'The lease note omits the break clause.')",
                       keys);
            // A record of its own on a day of its own, as a day holds no more than 24 hours.
            day = day.addDays(1);
            const Value record =
                db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, START_TIME, "
                          "END_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:E, :D, "
                          "'09:00', '11:30', :CL, :ACT, 'Tested the cut-off') returning RECORD_ID",
                          Params(keys).set("E", writer).set("D", day).set("CL", client).set("ACT", activity));
            db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                       Params(keys).set("R", record));
            db.execute("insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :I)",
                       Params(keys).set("R", record));
        }
    });
    const WrittenFile file = writeFromCommand();

    // Each caption followed at once by what stands under it; the record's date is in the user's own form.
    const QStringList expected[] = {
        {"Information", "Findings", "The cut-off is sound.", "No entry after the year end is made.",
         "Issues to discuss with the client (discussed)", "Should the cut-off move to Friday?"},
        {"Findings and recommendations", "F1 Rent not accrued (High)", "Status|Identified", "Finding",
         "The March rent is not accrued.", "Cause", "The invoice came after the close."},
        {"Adjustments", "Type|Trial balance|Financial result|Tax result|Posted", "Reclassification||-2500.00|475.00|No",
         "Accrue the March rent."},
        {"Differences in disclosure", "The lease note omits the break clause."},
        {"Timesheet", "Date|Start|End|Duration|Activity|Description",
         "*|09:00|11:30|2:30|Fieldwork|Tested the cut-off"},
    };
    QStringList kinds;
    for (const QJsonObject& paper : file.papers()) {
        SCOPED_TRACE(paper["Shif"].toString().toStdString() + ' ' + paper["Type"].toString().toStdString());
        const QStringList lines = shownLines(file.read("items/Item_" + paper["ID"].toString() + ".html"));
        bool whole = true;
        for (const QStringList& run : expected) {
            const qsizetype at = lines.indexOf(run[0]);
            QStringList shown = at < 0 ? QStringList() : lines.mid(at, run.size());
            if (run.last().startsWith("*|") && shown.size() == run.size())
                shown.last().replace(QRegularExpression("^[^|]+"), "*");
            EXPECT_EQ(shown, run);
            whole = whole && shown == run;
        }
        for (const char* raw : {"Info", "Errors", "Conclusion", "CustomerQuestions", "InfoErrors", "Ascertainments"})
            EXPECT_THAT(lines, Not(Contains(raw)));
        if (!whole)
            ADD_FAILURE() << "The page shows:\n" << lines.join('\n').toStdString();
        kinds << paper["Type"].toString();
    }
    EXPECT_THAT(kinds, testing::IsSupersetOf({"Program", "Checklist", "Questionnaire", "Document"}));
}

// Every paper's page links the files attached to the paper, and a program's or checklist's page also those of each
// procedure or question, to their copies in the file, under the names the user gave them.
TEST_F(EngagementFileRun, EveryPageLinksTheFilesAttachedToItsPaperAndToItsLines)
{
    TestDatabase& db = app.database();
    const qint64 audit = engagement().AuditID();
    const auto attach = [&](const Value& folder, const QString& name) {
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)",
                   {{"F", folder}, {"N", name}, {"D", CompressStream(name.toUtf8())}});
    };
    const auto newFolder = [&] {
        return db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('WorkingPaper') returning FOLDER_ID");
    };
    std::map<QString, QStringList> expected; // by the paper's code
    workOnMarkedPapers(db, audit, [&] {
        for (const QString& row :
             db.rows("select I.ITEM_SHIF, I.ITEM_ID, D.FOLDER_ID from AS_AUDIT_STEP_ITEMS I left join "
                     "AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID "
                     "where I.AUDIT_ID = :A",
                     {{"A", audit}})) {
            const QStringList cells = row.split('|');
            Value folder = cells[2] == "<null>" ? Value() : Value(cells[2].toLongLong());
            if (folder.isNull()) {
                folder = newFolder();
                db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, FOLDER_ID) values (:I, :A, "
                           ":F) matching (ITEM_ID, AUDIT_ID)",
                           {{"F", folder}, {"I", cells[1].toLongLong()}, {"A", audit}});
            }
            // A blank, a "#" and a "%" in a name must still reach the file.
            attach(folder, "Notes on " + cells[0] + " #1 100%.txt");
            expected[cells[0]] << "Notes on " + cells[0] + " #1 100%.txt";
        }
        for (const auto& [paper, table, line] : {std::tuple{"B11", "AD_IT_PROGRAM_ITEMS", "AS_IT_PROGRAM_ITEMS"},
                                                 std::tuple{"A1", "AD_IT_CHECKLIST_ITEMS", "AS_IT_CHECKLIST_ITEMS"}}) {
            const Value lineID = db.scalar(QString("select first 1 L.ITEM_ID from %1 L join AS_AUDIT_STEP_ITEMS I on "
                                                   "I.ITEM_ID = L.STEPITEM_ID and I.AUDIT_ID = L.AUDIT_ID where "
                                                   "L.AUDIT_ID = :A and I.ITEM_SHIF = :P and L.PARENT_ID is not null "
                                                   "order by L.ITEM_ID")
                                               .arg(line),
                                           {{"A", audit}, {"P", paper}});
            const Value folder = newFolder();
            db.execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, FOLDER_ID) values (:I, :A, :F) matching "
                               "(ITEM_ID, AUDIT_ID)")
                           .arg(table),
                       {{"I", lineID}, {"A", audit}, {"F", folder}});
            attach(folder, QString("Line of ") + paper + ".txt");
            expected[paper] << QString("Line of ") + paper + ".txt";
        }
    });
    const WrittenFile file = writeFromCommand();

    static const QRegularExpression link(R"re(<a href="attachments/([^"]+)">([^<]+)</a>)re");
    QStringList kinds;
    for (const QJsonObject& paper : file.papers()) {
        const QString code = paper["Shif"].toString();
        SCOPED_TRACE(code.toStdString() + ' ' + paper["Type"].toString().toStdString());
        QStringList linked;
        for (const auto& found : link.globalMatch(file.read("items/Item_" + paper["ID"].toString() + ".html"))) {
            linked << found.captured(2);
            const QString address = found.captured(1);
            EXPECT_TRUE(file.has("items/attachments/" + QUrl::fromPercentEncoding(address.toUtf8())))
                << address.toStdString();
            EXPECT_FALSE(address.contains('#')) << address.toStdString();
        }
        ASSERT_TRUE(expected.contains(code));
        EXPECT_THAT(linked, testing::IsSupersetOf(expected[code]));
        kinds << paper["Type"].toString();
    }
    EXPECT_THAT(kinds, testing::IsSupersetOf({"Program", "Checklist", "Questionnaire", "Document"}));
}

// Left as XML, the pages keep the style sheets they name, and another reader turns each into HTML.
TEST_F(EngagementFileRun, TheXMLFileKeepsItsStyleSheetsAndAnotherReaderTurnsItsPagesIntoHTML)
{
    const WrittenFile file = write({.TemplateName = "simple", .CreateHTMLFiles = false});

    EXPECT_THAT(file.read("items/config.xml").toStdString(), HasSubstr("<ext>.xml</ext>"));
    EXPECT_THAT(file.read("js/kind.js").toStdString(), HasSubstr("\".xml\""));
    QStringList pages{"common.xml"};
    for (const QJsonObject& paper : file.papers())
        pages << "Item_" + paper["ID"].toString() + ".xml";
    for (const QString& page : pages) {
        ASSERT_TRUE(file.has("items/" + page)) << page.toStdString();
        static const QRegularExpression sheet(R"re(href="([^"]+\.xsl)")re");
        const QString named = sheet.match(file.read("items/" + page)).captured(1);
        ASSERT_TRUE(file.has("items/" + named)) << page.toStdString() << " names " << named.toStdString();
        const ProcessResult html = runProcess({"xsltproc", {named, page}, {}, file.dir.filePath("items")});
        EXPECT_TRUE(html.succeeded()) << page.toStdString() << ": " << html.output.toStdString();
        EXPECT_THAT(html.output.toStdString(), HasSubstr("<html")) << page.toStdString();
    }
    EXPECT_THAT(file.listedFiles(), Contains("common.xml"));
}

/// The papers of the section and below it, by their keys.
void collectPapers(TAuditDataStep& step, std::map<qint64, TAuditDataItem*>& papers)
{
    for (int i = 0; i < step.ItemCount(); ++i)
        papers[step.Item(i).ID()] = &step.Item(i);
    for (int i = 0; i < step.Count(); ++i)
        collectPapers(step.Child(i), papers);
}

// A run reads what each paper has of its own for the whole engagement at once; each page still says what the paper
// says of itself alone: findings with their details, adjustments with their entries, a difference in disclosure and
// the writer's timesheet, on two papers, and nothing on the others.
TEST_F(EngagementFileRun, EachPageSaysWhatItsPaperReadsAlone)
{
    TestDatabase& db = app.database();
    const qint64 audit = engagement().AuditID();
    const auto [account, activity, writer, client] = addWorkKeys(db, audit, "1200", "Bank", "AUD");
    for (const char* code : {"A2", "B11"}) {
        const Params keys{{"I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = :C and AUDIT_ID "
                                          "= :A",
                                          {{"C", code}, {"A", audit}})},
                          {"A", audit},
                          {"T", QString("Found on ") + code}};
        for (int finding = 0; finding < 2; ++finding) {
            const Value id = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT, "
                                       "ASCERTAINMENT_IN_REPORT) values (:I, :A, :T, 1) returning ASCERTAINMENT_ID",
                                       keys);
            db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_REASON) values (:F, :T)",
                       Params(keys).set("F", id));
        }
        const Value adjustment = db.scalar("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) values "
                                           "(:A, :I, :T) returning ADJUSTMENT_ID",
                                           keys);
        for (const int line : {1, 2})
            db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_CB_DR) "
                       "values (:A, :ADJ, :ACC, :N, 100)",
                       Params(keys).set("ADJ", adjustment).set("ACC", account).set("N", line));
        db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR) values (:I, :A, :T)", keys);
        const Value record = db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, START_TIME, "
                                       "END_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:E, "
                                       "'2025-03-03', '09:00', '11:00', :CL, :ACT, :T) returning RECORD_ID",
                                       Params(keys).set("E", writer).set("CL", client).set("ACT", activity));
        db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                   Params(keys).set("R", record));
        db.execute("insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :I)",
                   Params(keys).set("R", record));
    }
    const WrittenFile file = write({.CreateHTMLFiles = false});

    std::map<qint64, TAuditDataItem*> papers;
    collectPapers(engagement().LoadRootStep(), papers);
    QString all;
    int compared = 0;
    for (const QJsonObject& listed : file.papers()) {
        TAuditDataItem* paper = papers[listed["ID"].toString().toLongLong()];
        ASSERT_TRUE(paper) << listed["Name"].toString().toStdString();
        const QString page = file.read("items/Item_" + listed["ID"].toString() + ".xml");
        paper->Unload();
        const QString alone = root.filePath("alone.xml");
        paper->SaveToXML(alone);
        EXPECT_EQ(page, QString::fromUtf8(readFile(alone))) << paper->ShifName().toStdString();
        all += page;
        ++compared;
    }
    EXPECT_GE(compared, 5);
    for (const char* part : {"Found on A2", "Found on B11", "<Adjustment ", "<Entry ", "<Record "})
        EXPECT_THAT(all.toStdString(), HasSubstr(part));
}

// A new file takes the place of the old one only once it is whole; a folder that holds other files, or a file in
// place of the folder, is refused with a message and left as it was.
TEST_F(EngagementFileRun, ANewFileReplacesTheOldOneAndNothingElse)
{
    write({});
    replaceFile(target + "/items/old-page.html", "left from the last run");
    write({.SaveFileAsPDF = true});
    EXPECT_FALSE(QFile::exists(target + "/items/old-page.html"));
    EXPECT_TRUE(QFile::exists(target + "/index.html"));
    EXPECT_THAT(besideTarget(), testing::ElementsAre("Calder Mills 2025"));

    const QString own = makeFolder(root.filePath("Documents"));
    replaceFile(own + "/letter.txt", "mine");
    const QString file = root.filePath("notes.txt");
    replaceFile(file, "a file");
    // An engagement file that the user has put a file of his own beside, at its top, is not the program's alone.
    const QString kept = root.filePath("Kept with notes");
    write({.Folder = kept});
    replaceFile(kept + "/review notes.txt", "mine too");
    const QStringList keptFiles = filesBelow(kept);
    for (const QString& folder : {own, file, kept}) {
        try {
            WriteAuditArchive(engagement(), {.Folder = folder}, nullptr);
            ADD_FAILURE() << "written into " << folder.toStdString();
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr(QDir::toNativeSeparators(folder).toStdString()));
        }
    }
    EXPECT_EQ(filesBelow(own), QStringList{"letter.txt"});
    EXPECT_EQ(readFile(file), "a file");
    EXPECT_EQ(filesBelow(kept), keptFiles);
    EXPECT_THAT(besideTarget(),
                testing::UnorderedElementsAre("Calder Mills 2025", "Documents", "notes.txt", "Kept with notes"));
}

// A stored document that cannot be read, and one that the office cannot open, are each named among the warnings; the
// rest of the file is written.
TEST_F(EngagementFileRun, ADocumentThatFailsIsNamedAndTheRestGoOn)
{
    const struct
    {
        const char* stored;
        const char* named;
    } cases[] = {{"not compressed at all", "Error while saving. C2 Letter of representation"},
                 {"compressed, but no document", "C2 Letter of representation: no PDF copy was made"}};
    for (const auto& [stored, named] : cases) {
        SCOPED_TRACE(stored);
        const QByteArray data =
            QByteArray(stored).startsWith("compressed") ? CompressStream(stored) : QByteArray(stored);
        app.database().execute("update AS_IT_FILE_DETAILS set FILE_NAME = 'Letter.docx', FILE_TYPE = 'aftDocument', "
                               "FILE_DATA = :DATA where AUDIT_ID = :A and ITEM_ID = (select ITEM_ID from "
                               "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C2')",
                               {{"DATA", data}, {"A", firm.engagement}});
        engagement().Unload();
        const QStringList warnings =
            WriteAuditArchive(engagement(), {.Folder = target, .SaveFileAsPDF = true}, nullptr);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_THAT(warnings[0].toStdString(), HasSubstr(named));
        const WrittenFile file(target);
        EXPECT_TRUE(file.has("items/common.html"));
        EXPECT_EQ(file.papers().size(), 10);
        // The paper links to no copy that was not made; the documents that converted keep theirs.
        for (const QJsonObject& paper : file.papers()) {
            if (paper["Shif"].toString() == "C2") {
                EXPECT_FALSE(paper.contains("PDF"));
            } else if (paper.contains("PDF")) {
                EXPECT_TRUE(file.has("items/files/" + paper["PDF"].toString()))
                    << paper["PDF"].toString().toStdString();
            }
        }
        EXPECT_THAT(filesBelow(target).filter(QRegularExpression("\\.pdf$")).filter("files/"), Not(IsEmpty()));
    }
}

// An inactive root still writes the papers that it holds itself, but no tree of sections and none of its attributes.
TEST_F(EngagementFileRun, AnInactiveRootWritesItsOwnPapersButNoTreeAndNoAttributes)
{
    auto& db = app.database();
    const Value rootStep =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    db.execute("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
               "values (:A, :S, 1, 'sitReport', 'R1', 'Summary for the partner')",
               {{"A", firm.engagement}, {"S", rootStep}});
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        db.execute("update AS_AUDIT_STEPS set STEP_ACTIVE = :ON where STEP_ID = :S and AUDIT_ID = :A",
                   {{"ON", int(active)}, {"S", rootStep}, {"A", firm.engagement}});
        engagement().Unload();
        const QJsonObject root = write({}).steps();
        EXPECT_EQ(root.contains("Name"), active);
        EXPECT_EQ(root.contains("Checked"), active);
        EXPECT_EQ(root.contains("Steps"), active);
        const QJsonArray own = WrittenFile::asList(root["Items"].toObject()["Item"]);
        ASSERT_EQ(own.size(), 1);
        EXPECT_EQ(own[0].toObject()["Shif"].toString(), "R1");
    }
}

// The main window's command and the engagement window's both ask for the folder and the form, write the file and open
// its start page in the browser, or say where it is when no browser opens it; a folder that cannot be made is refused
// in the dialog, which stays open.
TEST_F(EngagementFileRun, TheCommandsAskWriteAndOpenTheStartPage)
{
    DesktopInterceptor desktop;
    const QString blocked = root.filePath("a file");
    replaceFile(blocked, "");
    app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
        EXPECT_EQ(dialog.cbTemplate.currentText(), "Independent financial audit");
        EXPECT_EQ(dialog.TemplateName(), "ifa");
        EXPECT_TRUE(dialog.cbCreateHTMLFiles.isChecked());
        EXPECT_FALSE(dialog.cbSaveFileAsPDF.isChecked());
        // The dialog is as high as its options: Create stands close below the last of their notes.
        int below = 0;
        for (const QLabel* note : dialog.findChildren<QLabel*>())
            if (note->isVisible())
                below = std::max(below, note->mapTo(&dialog, QPoint(0, note->height())).y());
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text().remove('&') == "Create") {
                EXPECT_LT(button->mapTo(&dialog, QPoint()).y() - below, 2 * dialog.fontMetrics().lineSpacing());
            }
        }
        app.ui.screenshot(dialog, "create-engagement-file");
        dialog.edFolder.setText("  ");
        UiDriver::settle();
        EXPECT_FALSE(UiDriver::action(dialog, "acCreate").isEnabled()) << "no folder named";
        dialog.edFolder.setText(blocked + "/inside");
        app.ui.expectError("The folder cannot be created.");
        app.ui.trigger(dialog, "acCreate");
        dialog.edFolder.setText(target);
        app.ui.trigger(dialog, "acCreate");
    });
    app.trigger("acCreateAuditArchive");
    app.ui.verify();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(target + "/index.html")});
    EXPECT_TRUE(WrittenFile(target).has("items/common.html"));

    // The engagement window's own command; the dialog keeps the form chosen last.
    auto* window = TFormUtils::FindForm<TAuditDataStepsForm>();
    ASSERT_TRUE(window);
    const QString other = root.filePath("second");
    app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
        dialog.edFolder.setText(other);
        dialog.cbCreateHTMLFiles.setChecked(false);
        app.ui.trigger(dialog, "acCreate");
    });
    app.ui.trigger(*window, "acCreateAuditArchive");
    app.ui.verify();
    EXPECT_TRUE(WrittenFile(other).has("items/common.xml"));
    EXPECT_EQ(desktop.opened.size(), 2);
    app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
        EXPECT_FALSE(dialog.cbCreateHTMLFiles.isChecked());
        app.ui.trigger(dialog, "acCancel");
    });
    app.trigger("acCreateAuditArchive");
    app.ui.verify();
    EXPECT_EQ(desktop.opened.size(), 2);

    // On a desktop with no browser for the start page, the program says where the file is.
    desktop.succeeds = false;
    const QString third = root.filePath("third");
    app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
        dialog.edFolder.setText(third);
        app.ui.trigger(dialog, "acCreate");
    });
    app.ui.expectMessage(QString("The engagement file is created in \"%1\". Open its start page, index.html")
                             .arg(QDir::toNativeSeparators(third)));
    app.trigger("acCreateAuditArchive");
    app.ui.verify();
    EXPECT_EQ(desktop.opened.size(), 3);
    EXPECT_TRUE(WrittenFile(third).has("index.html"));
}

// The run through the command lists its steps in a window of its own, which is gone when it ends; a run that fails
// tells why, and leaves neither that window nor anything in the folder.
TEST_F(EngagementFileRun, TheRunShowsItsStepsAndOneThatFailsLeavesNoWindow)
{
    const auto stepsShown = [] {
        QStringList shown;
        for (const TProgressStepsDialog* steps : UiDriver::windows<TProgressStepsDialog>()) {
            if (steps->isVisible())
                shown << steps->windowTitle();
        }
        return shown;
    };
    QStringList seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] { seen << stepsShown(); });
    watcher.start(0);
    writeFromCommand();
    EXPECT_THAT(seen, Contains("Create engagement file"));
    EXPECT_THAT(stepsShown(), IsEmpty());

    const QString other = root.filePath("other");
    QDir().mkpath(other);
    replaceFile(other + "/notes.txt", "mine");
    app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
        dialog.edFolder.setText(other);
        app.ui.trigger(dialog, "acCreate");
    });
    app.ui.expectError("holds other files");
    app.trigger("acCreateAuditArchive");
    app.ui.verify();
    watcher.stop();
    EXPECT_THAT(stepsShown(), IsEmpty());
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"notes.txt"});
}

} // namespace
} // namespace quenley::test
