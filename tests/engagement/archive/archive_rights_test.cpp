#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/audit_data_method.h"
#include "engagement_file_fixture.h"
#include "platform/system/files.h"
#include "services/reports/report_template.h"
#include "support/app/engagement_tree.h"
#include "support/file_size_limit.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"

#include <QDirIterator>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The sample firm on its server, where the assistant works under her own login.
class EngagementFileOnServer : public EngagementFileRun
{
protected:
    EngagementFileOnServer() : EngagementFileRun(TestApp::Server) {}

    /// The assistant's level on a section of the engagement and below; the root's section has the code "".
    void giveAssistant(const QString& sectionCode, int level)
    {
        app.database().execute(
            "update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE) "
            "values (:STEP_ID, :AUDIT_ID, :EMPLOYEE_ID, :LEVEL, :CAN_SAVE) matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID)",
            {{"STEP_ID", sectionID(sectionCode)},
             {"AUDIT_ID", firm.engagement},
             {"EMPLOYEE_ID", firm.staff.assistant},
             {"LEVEL", level},
             {"CAN_SAVE", level >= 3 ? 1 : 0}});
    }

    qint64 sectionID(const QString& code)
    {
        if (code.isEmpty())
            return app.database()
                .scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}})
                .toInt64();
        return app.database()
            .scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :S",
                    {{"A", firm.engagement}, {"S", code}})
            .toInt64();
    }

    Value paper(const char* code)
    {
        return app.database().scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :S",
                                     {{"A", firm.engagement}, {"S", code}});
    }

    /// B11's texts, question and finding say "DENIED-TEXT", C1's "SHOWN-TEXT".
    void markPapers()
    {
        TestDatabase& db = app.database();
        for (const auto& [code, mark] : {std::pair{"B11", "DENIED"}, {"C1", "SHOWN"}}) {
            const Params on{{"I", paper(code)}, {"A", firm.engagement}, {"T", QString(mark) + "-TEXT"}};
            for (const auto& [table, column] : {std::pair{"AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION"},
                                                {"AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"},
                                                {"AD_DOCUMENT_INFOERRORS", "INFOERROR"}})
                db.execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, :T) "
                                   "matching (ITEM_ID, AUDIT_ID)")
                               .arg(table, column),
                           on);
            db.execute(
                "update or insert into AD_DOCUMENT_TEAM_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS) values (:I, :A, :T) "
                "matching (ITEM_ID, AUDIT_ID)",
                on);
            db.execute(
                "insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
                "ASCERTAINMENT, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE) values (:I, :A, 'F', :T, :T, 3, 6)",
                on);
        }
    }

    void asAssistant()
    {
        app.restart("NAIR");
        OpenEngagement(app, "Calder Mills Ltd");
    }
};

// A member denied a section, or one paper of a section he reads, writes a file without them: their elements, their
// papers' pages, their files in the search list and their papers in the reports are absent. A member who may only
// read the engagement's root is refused, and nothing is written.
TEST_F(EngagementFileOnServer, AMemberWritesOnlyWhatHeMayReadAndNeedsFullAccessAtTheRoot)
{
    QStringList denied = app.database().rows(
        "select I.ITEM_ID || ' ' || I.ITEM_NAME from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S on S.STEP_ID = "
        "I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and S.STEP_SHIF = 'B.1'",
        {{"A", firm.engagement}});
    ASSERT_FALSE(denied.isEmpty());
    giveAssistant("B.1", 1);
    const QStringList deniedAlone = app.database().rows(
        "select first 1 I.ITEM_ID || ' ' || I.ITEM_NAME, I.STEP_ID from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S "
        "on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and S.STEP_SHIF = 'A.1' "
        "and I.ITEM_ACTIVE = 1 and I.ITEM_VISIBLE = 1 order by I.ITEM_ID",
        {{"A", firm.engagement}});
    ASSERT_EQ(deniedAlone.size(), 1);
    const QString alone = deniedAlone[0].section('|', 0, 0);
    app.database().execute(
        "update or insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, "
        "CAN_SAVE) values (:I, :A, :E, 1, 0) matching (ITEM_ID, AUDIT_ID, EMPLOYEE_ID)",
        {{"I", alone.section(' ', 0, 0).toLongLong()}, {"A", firm.engagement}, {"E", firm.staff.assistant}});
    denied << alone;
    asAssistant();

    const WrittenFile file = write({});
    EXPECT_THAT(file.sectionIDs(), Not(testing::Contains(QString::number(sectionID("B.1")))));
    EXPECT_THAT(file.sectionIDs(), testing::Contains(QString::number(sectionID("A"))));
    EXPECT_THAT(file.sectionIDs(), testing::Contains(deniedAlone[0].section('|', 1, 1)));
    QStringList written;
    for (const QJsonObject& paper : file.papers())
        written << paper["ID"].toString();
    const QString listed = file.listedFiles().join(' ');
    const QString report = pdfText(readFile(target + "/items/reports/R_UncompletedDocuments.pdf"));
    for (const QString& paper : denied) {
        const QString id = paper.section(' ', 0, 0), name = paper.section(' ', 1);
        EXPECT_FALSE(file.has("items/Item_" + id + ".html")) << name.toStdString();
        EXPECT_FALSE(written.contains(id)) << name.toStdString();
        EXPECT_THAT(listed.toStdString(), Not(HasSubstr("Item_" + id.toStdString() + "."))) << name.toStdString();
        EXPECT_THAT(report.toStdString(), Not(HasSubstr(name.toStdString())));
    }
    EXPECT_THAT(report.toStdString(), HasSubstr("Completion review"));

    giveAssistant("", 2);
    asAssistant();
    const QString other = root.filePath("read only");
    try {
        WriteAuditArchive(engagement(), {.Folder = other}, nullptr);
        ADD_FAILURE() << "written by a reader";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "You have no permission to create engagement file.");
    }
    EXPECT_FALSE(QFileInfo::exists(other));
}

// A section's counts in the file count what its writer may read, as its tree holds it: a section denied to him is left
// out of its parent's counts with everything below it, and a paper denied alone out of its own section's; what the
// tree would list is what the file lists.
TEST_F(EngagementFileOnServer, ASectionsCountsCountOnlyWhatItsWriterMayRead)
{
    TestDatabase& db = app.database();
    const Params on{{"A", firm.engagement}};
    const QString alone =
        db.scalar("select first 1 I.ITEM_ID from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S on "
                  "S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and "
                  "S.STEP_SHIF = 'A.1' and I.ITEM_ACTIVE = 1 and I.ITEM_VISIBLE = 1 order by I.ITEM_ID",
                  on)
            .toString();
    db.execute("update or insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE) "
               "values (:I, :A, :E, 1, 0) matching (ITEM_ID, AUDIT_ID, EMPLOYEE_ID)",
               Params(on).set("I", alone).set("E", firm.staff.assistant));
    giveAssistant("B.1", 1);
    // What the engagement stores below a section, whoever may read it.
    const auto stored = [&](const char* count, const char* code) {
        const QString sql = count == QString("items")
                                ? "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and STEP_ID = :S"
                                : "select count(*) from AS_AUDIT_STEP_LINKS where AUDIT_ID = :A and ID_TO = :S and "
                                  "DISTANCE = 1";
        return db.scalar(sql, Params(on).set("S", sectionID(code))).toInt();
    };
    const QString b1 = QString::number(sectionID("B.1")), b = QString::number(sectionID("B")),
                  a1 = QString::number(sectionID("A.1"));
    asAssistant();
    const WrittenFile file = write({});

    QStringList counts;
    const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& step) {
        const QJsonArray papers = WrittenFile::asList(step["Items"].toObject()["Item"]);
        const QJsonArray children = WrittenFile::asList(step["Steps"].toObject()["Step"]);
        const QString id = step["ID"].toString();
        if (id == a1 || id == b)
            counts << QString("%1 items %2 children %3")
                          .arg(id == a1 ? "A.1" : "B", step["ItemCount"].toString(), step["ChildCount"].toString());
        // Every paper and section of the file is one that its tree lists.
        if (step.contains("DisplayableItems")) {
            EXPECT_EQ(step["DisplayableItems"].toString().toInt(), papers.size())
                << step["Shif"].toString().toStdString();
            EXPECT_EQ(step["FDisplayableChildren"].toString().toInt(), children.size())
                << step["Shif"].toString().toStdString();
        }
        for (const QJsonValue& child : children) {
            EXPECT_NE(child.toObject()["ID"].toString(), b1);
            walk(child.toObject());
        }
    };
    walk(file.steps());
    EXPECT_THAT(counts,
                testing::UnorderedElementsAre(
                    QString("A.1 items %1 children %2").arg(stored("items", "A.1") - 1).arg(stored("links", "A.1")),
                    QString("B items %1 children %2").arg(stored("items", "B")).arg(stored("links", "B") - 1)));
}

// A question of a paper she reads, or a procedure, that refers to a paper of a section she is denied leaves that paper
// out too: no page of it, and none of its findings, adjustments or files, as the section's own list leaves it out; the
// line's page and its paper's report do not name it, and the page names the papers she may read.
TEST_F(EngagementFileOnServer, AReferenceToADeniedPaperWritesNoPageOfIt)
{
    TestDatabase& db = app.database();
    const Params on{{"A", firm.engagement}};
    const auto paper = [&](const char* code) {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :S",
                    Params(on).set("S", code))
            .toString();
    };
    const QString b11 = paper("B11");
    for (const auto& [lines, refs, kind] : {std::tuple{"AS_IT_CHECKLIST_ITEMS", "AS_IT_CHKLIST_REF_ITEMS", "C1"},
                                            {"AS_IT_PROGRAM_ITEMS", "AS_IT_PROGRAM_REF_ITEMS", "B21"}}) {
        const QStringList found = db.rows(QString("select ITEM_ID from %1 where AUDIT_ID = :A and STEPITEM_ID = :P and "
                                                  "PARENT_ID is not null")
                                              .arg(lines),
                                          Params(on).set("P", paper(kind)));
        ASSERT_FALSE(found.isEmpty()) << kind;
        // Lines whose references their pages show.
        db.execute(
            QString("update %1 set ITEM_REF_TYPE = 'irtElements' where AUDIT_ID = :A and STEPITEM_ID = :P").arg(lines),
            Params(on).set("P", paper(kind)));
        for (const QString& line : found)
            db.execute(
                QString("insert into %1 (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO) values (:Q, :A, :P, 9)").arg(refs),
                Params(on).set("Q", line).set("P", b11));
    }
    giveAssistant("B.1", 1);
    asAssistant();
    const WrittenFile file = write({});
    EXPECT_FALSE(file.has("items/Item_" + b11 + ".html"));
    EXPECT_THAT(file.listedFiles().join(' ').toStdString(), Not(HasSubstr("Item_" + b11.toStdString())));
    for (const char* kind : {"C1", "B21"}) {
        const std::string page = file.read("items/Item_" + paper(kind) + ".html").toStdString();
        ASSERT_THAT(page, HasSubstr("</html>")) << kind;
        EXPECT_THAT(page, Not(HasSubstr("Cash audit program"))) << kind;
        EXPECT_THAT(page, Not(HasSubstr("Item_" + b11.toStdString()))) << kind;
        const QString printed = pdfText(readFile(target + "/items/files/Item_" + paper(kind) + ".pdf"));
        EXPECT_THAT(printed.toStdString(), HasSubstr(kind)) << "the paper's report is there";
        EXPECT_THAT(printed.toStdString(), Not(HasSubstr("Cash audit program"))) << kind;
    }
    EXPECT_THAT(file.read("items/Item_" + paper("C1") + ".html").toStdString(),
                HasSubstr("C2 Letter of representation"))
        << "a paper she reads is named";
}

// What a paper that a member may not read holds (its texts, issues, informational error and findings) is nowhere in the
// file he writes: in no page, list, script or report. A paper he reads keeps its own.
TEST_F(EngagementFileOnServer, NothingADeniedPaperHoldsIsAnywhereInTheFile)
{
    markPapers();
    giveAssistant("B.1", 1);
    asAssistant();
    const WrittenFile file = write({});

    QStringList shown, leaked;
    for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QByteArray bytes = readFile(path);
        const QString text = path.endsWith(".pdf") ? pdfText(bytes) : QString::fromUtf8(bytes);
        const QString name = QDir(target).relativeFilePath(path);
        if (text.contains("DENIED-TEXT"))
            leaked << name;
        if (text.contains("SHOWN-TEXT"))
            shown << name;
    }
    EXPECT_EQ(leaked, QStringList());
    EXPECT_THAT(shown.join(' ').toStdString(),
                HasSubstr("items/Item_" + paper("C1").toString().toStdString() + ".html"));
    for (const char* report : {"R_Ascertainments.pdf", "R_Q0.pdf", "R_I1.pdf", "R_I2.pdf", "R_Errors.pdf"})
        EXPECT_THAT(shown.join(' ').toStdString(), HasSubstr(report));
}

// What a template can read through the registered objects, asked for by the engagement or by a paper the member reads,
// with a section or a paper as the parameter where an object takes one: the data sets of each object's reports, its XML
// and its parameters. A member denied a section reads nothing of its papers; one who may only read, and a member of
// the completed engagement, read them all, and none of the objects refuses them.
TEST_F(EngagementFileOnServer, WhatScriptObjectsHandATemplateIsWhatTheMemberMayRead)
{
    markPapers();
    const qint64 deniedUID = 93101, paperUID = 93111, shownUID = 93102;
    for (const auto& [code, uid] : {std::pair{"B.1", deniedUID}, {"C", shownUID}})
        app.database().execute("update AS_AUDIT_STEPS set STEP_UID = :U where AUDIT_ID = :A and STEP_SHIF = :S",
                               {{"U", uid}, {"A", firm.engagement}, {"S", code}});
    app.database().execute("update AS_AUDIT_STEP_ITEMS set ITEM_UID = :U where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                           {{"U", paperUID}, {"A", firm.engagement}});

    const auto readAll = [](IScriptObject& object) {
        QString text;
        if (auto* xml = dynamic_cast<IAuditDataXMLDataObject*>(&object))
            text += xml->GetXMLData();
        if (auto* owner = dynamic_cast<IVelReportTemplateOwner*>(&object)) {
            const std::unique_ptr<TReportTemplate> report = owner->GetReportTemplate();
            for (const QString& name : report->Params.keys())
                text += QChar(0x20) + report->Params.value(name).toString();
            for (auto& [name, item] : report->DatasetList) {
                DataSet& data = item.GetDataSet();
                data.open();
                data.fetchMore(0);
                for (int row = 0; row < data.rowCount(); ++row)
                    for (int field = 0; field < data.fieldCount(); ++field)
                        text += QChar(0x20) + data.value(data.rowIdAt(row), field).toString();
            }
        }
        return text;
    };
    // The objects that show each paper's text, by what asked and with which parameter.
    const auto objectsShowing = [&]() -> std::map<QString, QStringList> {
        TAuditDataStep* readable = findSection(engagement().LoadRootStep(), "C");
        TAuditDataItem* asking = nullptr;
        for (int i = 0; readable && i < readable->ItemCount() && !asking; ++i)
            if (readable->Item(i).Shif() == "C1")
                asking = &readable->Item(i);
        if (!asking)
            return {{"no C1", {}}};
        std::map<QString, QStringList> showing;
        for (const auto& [name, item] : ScriptObjects().Items()) {
            std::vector<QVariant> params{QVariant()};
            if (item.AcceptParams)
                params = {QVariant(), QString::number(deniedUID), QString::number(paperUID), QString::number(shownUID)};
            for (IScriptObject* invoker :
                 {static_cast<IScriptObject*>(&engagement()), static_cast<IScriptObject*>(asking)})
                for (const QVariant& param : params) {
                    const TScriptObjectPtr object = ScriptObjects().GetObject(invoker, name, param);
                    if (!object)
                        continue;
                    const QString text = readAll(*object);
                    for (const char* mark : {"DENIED", "SHOWN"})
                        if (text.contains(QString(mark) + "-TEXT"))
                            showing[mark] << name + '(' + param.toString() + ')';
                }
        }
        return showing;
    };
    const std::string sectionReport = "Audit.Report.Notes.Section(" + std::to_string(shownUID) + ")";

    giveAssistant("B.1", 1);
    asAssistant();
    std::map<QString, QStringList> showing = objectsShowing();
    EXPECT_EQ(showing["DENIED"], QStringList()) << "denied a section";
    EXPECT_THAT(showing["SHOWN"].join(' ').toStdString(), HasSubstr("Audit.Report.AscertainmentsTable()"));
    EXPECT_THAT(showing["SHOWN"].join(' ').toStdString(), HasSubstr(sectionReport));

    giveAssistant("", 2);
    giveAssistant("B.1", 2);
    asAssistant();
    showing = objectsShowing();
    EXPECT_THAT(showing["DENIED"].join(' ').toStdString(), HasSubstr("Audit.Report.AscertainmentsTable()"))
        << "a reader reads every paper";
    EXPECT_THAT(showing["SHOWN"].join(' ').toStdString(), HasSubstr(sectionReport));

    giveAssistant("", 3);
    giveAssistant("B.1", 3);
    app.database().execute("execute procedure COMPLETE_AUDIT(:A, 1, 0, 0)", {{"A", firm.engagement}});
    asAssistant();
    ASSERT_TRUE(engagement().Completed());
    showing = objectsShowing();
    EXPECT_THAT(showing["DENIED"].join(' ').toStdString(),
                HasSubstr("Audit.Report.Notes.Section(" + std::to_string(deniedUID) + ")"));
    EXPECT_THAT(showing["SHOWN"].join(' ').toStdString(), HasSubstr(sectionReport));
}

// The manager writes the file, the assistant answers a question of an open checklist and notes it, and the manager
// writes the file again in the same session: the second file has her answer and her note, and the questionnaire's score
// she stored, though his program had read those papers for the first.
TEST_F(EngagementFileOnServer, ASecondRunHasWhatAColleagueStoredSinceTheFirst)
{
    giveAssistant("", 3);
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    const auto paperOf = [&](const QString& code) {
        return app.database()
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :S",
                    {{"A", firm.engagement}, {"S", code}})
            .toInt64();
    };
    // An open checklist and one of its questions that nobody signed off.
    const QStringList open = app.database().rows(
        "select first 1 P.ITEM_ID || ' ' || Q.ITEM_ID from AS_AUDIT_STEP_ITEMS P "
        "join AS_IT_CHECKLIST_ITEMS Q on Q.STEPITEM_ID = P.ITEM_ID and Q.AUDIT_ID = P.AUDIT_ID "
        "left join AD_AUDIT_STEP_ITEMS M on M.ITEM_ID = P.ITEM_ID and M.AUDIT_ID = P.AUDIT_ID "
        "left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
        "where P.AUDIT_ID = :A and P.ITEM_TYPE = 'sitChecklist' and P.ITEM_ACTIVE = 1 and Q.PARENT_ID is not null "
        "and Q.ITEM_INFO_CAPTION = 0 and coalesce(M.COMPLETED, 0) + coalesce(M.CHECKED, 0) + "
        "coalesce(M.CHECKED_BY_MANAGER, 0) + coalesce(M.CHECKED_BY_PARTNER, 0) + coalesce(D.COMPLETED, 0) + "
        "coalesce(D.CHECKED, 0) + coalesce(D.CHECKED_BY_MANAGER, 0) + coalesce(D.CHECKED_BY_PARTNER, 0) = 0 "
        "order by P.ITEM_ID, Q.ITEM_ID",
        {{"A", firm.engagement}});
    ASSERT_EQ(open.size(), 1);
    const qint64 checklist = open.front().section(' ', 0, 0).toLongLong();
    const qint64 question = open.front().section(' ', 1, 1).toLongLong();
    const qint64 questionnaire = paperOf("A11");
    write({});

    {
        Connection nair(app.database().options("NAIR"));
        nair.defaultTransaction().execute(
            SqlText::dynamic("update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, "
                             "ITEM_NOTE) values (:Q, :A, 0, 'Asked the client again') matching (ITEM_ID, AUDIT_ID)"),
            {{"Q", question}, {"A", firm.engagement}});
        nair.defaultTransaction().execute(
            SqlText::dynamic("update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, "
                             "QUESTIONNAIRE_SCORE) values (:I, :A, 77) matching (ITEM_ID, AUDIT_ID)"),
            {{"I", questionnaire}, {"A", firm.engagement}});
        nair.defaultTransaction().commit();
    }
    const QString name = app.database()
                             .scalar("select ITEM_NAME from AS_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A",
                                     {{"Q", question}, {"A", firm.engagement}})
                             .toString();

    const WrittenFile again = write({});
    const QString page = again.read("items/Item_" + QString::number(checklist) + ".html");
    const QRegularExpression row(QRegularExpression::escape(name) + "(.*?)<td class=\"answer\">([^<]*)</td>",
                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch answered = row.match(page);
    ASSERT_TRUE(answered.hasMatch()) << name.toStdString();
    EXPECT_EQ(answered.captured(2), "No");
    EXPECT_THAT(answered.captured(1).toStdString(), HasSubstr("Asked the client again"));
    EXPECT_THAT(again.read("items/Item_" + QString::number(questionnaire) + ".html").toStdString(),
                HasSubstr("<td class=\"score\">77</td>"));
}

// The main window's command works on the chosen engagement before any of its windows has read its sections: the
// member's access to the root is read for it, not taken as none.
TEST_F(EngagementFileOnServer, TheChosenEngagementIsWrittenBeforeAWindowOfItReadsIt)
{
    giveAssistant("", 3);
    app.restart("NAIR");
    TAuditDataMethod chosen(firm.engagement, [](IAuditDataMethod*) {});
    EXPECT_THAT(WriteAuditArchive(chosen, {.Folder = target}, nullptr), testing::IsEmpty());
    EXPECT_TRUE(WrittenFile(target).has("items/common.html"));
}

// A file that does not fit stops the run with what did not fit; the file written before stays whole, and nothing of the
// new one is left.
TEST_F(EngagementFileOnServer, AFileThatDoesNotFitSaysSoAndLeavesTheOldOneWhole)
{
    write({});
    const QStringList before = filesBelow(target);
    const QByteArray page = readFile(target + "/items/common.html");
    {
        const FileSizeLimit full(8 * 1024);
        try {
            WriteAuditArchive(engagement(), {.Folder = target}, nullptr);
            ADD_FAILURE() << "written into a full disk";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("The engagement file was not written."));
            EXPECT_THAT(error.message().toStdString(), HasSubstr("Cannot write"));
            EXPECT_THAT(error.message().toStdString(), HasSubstr("stays as it was"));
        }
    }
    EXPECT_EQ(filesBelow(target), before);
    EXPECT_EQ(readFile(target + "/items/common.html"), page);
    EXPECT_THAT(besideTarget(), testing::ElementsAre("Calder Mills 2025"));
}

} // namespace
} // namespace quenley::test
