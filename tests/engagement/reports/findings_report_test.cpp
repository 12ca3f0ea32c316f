#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/scripts/script_objects.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/reports/findings/findings_report.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/written_reports.h"
#include "platform/grid/view/grid_view.h"
#include "platform/report/model/template_xml.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/templates/base/form_utils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Findings in papers of three sections: F-3 high risk in C1, F-1 and F-2 of medium and low risk in B11, F-4 without a
/// risk level in A1.
class AscertainmentsReport : public EngagementFixture
{
protected:
    AscertainmentsReport()
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterAscertainmentsReport();
        auditID = addBareEngagement(db, methodID);
        f1 = finding("B11", "F-1", 2, 0, 30);
        f2 = finding("B11", "F-2", 1, 6, -1);
        f3 = finding("C1", "F-3", 3, 3, 6);
        f4 = finding("A1", "F-4", Value(), 1, Value());
        db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, "
                   "ASCERT_REASON, ASCERT_EFFECT) values (:F, 'Stock not counted', 'IAS 2', 'No staff', 'Overstated')",
                   {{"F", f3}});
    }

    /// A finding with its texts; the deadline is days after today.
    qint64 finding(const QString& paper, const QString& code, const Value& risk, int state, const Value& days)
    {
        return db
            .scalar(
                "insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                "ASCERTAINMENT_TITLE, ASCERTAINMENT, ASCERTAINMENT_IN_REPORT, RECOMMENDATIONS, "
                "RECOMMENDATIONS_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE, IDENTIFIED_ON, DEADLINE_DATE) "
                "values (:I, :A, :C, 'Title of ' || :C, 'Finding text of ' || :C, 1, 'Recommend for ' || :C, 0, "
                ":R, :S, current_date - 10, dateadd(cast(:D as integer) day to current_date)) returning ASCERTAINMENT_ID",
                {{"I", itemID(paper)}, {"A", auditID}, {"C", code}, {"R", risk}, {"S", state}, {"D", days}})
            .toInt64();
    }

    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }
    TAuditReportAscertainments& registered()
    {
        return dynamic_cast<TAuditReportAscertainments&>(reports().Report(TAuditReport::Ascertainments));
    }

    /// A column of the report's findings, in its order.
    static QString listed(TAuditReportAscertainments& report, const char* column = "ASCERTAINMENT_CODE")
    {
        report.Load();
        QStringList values;
        for (const Row& row : report.DM().fbdsAscertainments.rows())
            values << row[column].toString();
        return values.join(' ');
    }

    qint64 f1 = -1, f2 = -1, f3 = -1, f4 = -1;
};

TEST_F(AscertainmentsReport, FindingsComeHighestRiskFirstWithinTheOrderAskedForOfTheEngagementOrASection)
{
    EXPECT_EQ(listed(registered()), "F-3 F-1 F-2 F-4");
    EXPECT_EQ(listed(registered(), "RiskLevel"), "High Medium Low ");
    // 0 unknown, 1 closed, 2 in time, 3 expiring, 4 overdue, 5 completed.
    EXPECT_EQ(listed(registered(), "EXPIRATION_STATUS"), "5 2 1 0");
    const struct
    {
        const char* key;
        const char* order;
    } orders[] = {{"process,code", "F-1 F-2 F-3 F-4"},
                  {"PROCESS,CODE", "F-3 F-1 F-2 F-4"},
                  {"section,process", "F-4 F-1 F-2 F-3"},
                  {"no such key", "F-3 F-1 F-2 F-4"}};
    for (const auto& [key, order] : orders) {
        TAuditReportAscertainments report(engagement(), 0, key);
        EXPECT_EQ(listed(report), order) << key;
    }
    TAuditReportAscertainments section(engagement(), sectionID("B"));
    EXPECT_EQ(listed(section), "F-1 F-2");

    // A deadline yesterday is overdue; six days ahead is expiring, seven in time.
    for (const auto& [days, state] : {std::pair{-1, 4}, {6, 3}, {7, 2}}) {
        db.execute(
            "update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 1, DEADLINE_DATE = dateadd(cast(:D as integer) day to current_date) "
            "where ASCERTAINMENT_ID = :F",
            {{"D", days}, {"F", f1}});
        TAuditReportAscertainments report(engagement(), sectionID("B"));
        EXPECT_EQ(listed(report, "EXPIRATION_STATUS"), QString("%1 1").arg(state)) << days;
    }
}

TEST_F(AscertainmentsReport, ScriptsGetOneTableForEachOrderBesideTheRegistrysReport)
{
    IScriptObject* invoker = &dynamic_cast<IScriptObject&>(engagement());
    const auto table = [&](const QVariant& order) {
        return ScriptObjects().GetObject(invoker, "Audit.Report.AscertainmentsTable", order);
    };
    const TScriptObjectPtr byCode = table("process,code");
    ASSERT_TRUE(byCode);
    EXPECT_EQ(table("process,code"), byCode);
    EXPECT_NE(table("section,process"), byCode);
    EXPECT_EQ(dynamic_cast<TAuditReportAscertainments&>(*table(QVariant())).OrderBy(), "");
    EXPECT_NE(table(QVariant()).get(), dynamic_cast<IScriptObject*>(&registered()));
    EXPECT_EQ(listed(dynamic_cast<TAuditReportAscertainments&>(*byCode)), "F-1 F-2 F-3 F-4");
    // A paper is no engagement.
    EXPECT_FALSE(ScriptObjects().GetObject(&paper("B.1", "B11"), "Audit.Report.AscertainmentsTable", {}));
}

TEST_F(AscertainmentsReport, TheWindowReadsAfreshEachTimeAndKeepsTheCaptionsThatAnAdministratorGave)
{
    reports().Show(TAuditReport::Ascertainments);
    auto* form = TFormUtils::FindForm<TAuditReportAscertainmentsForm>();
    ASSERT_NE(form, nullptr);
    TAuditReportAscertainmentsDM& dm = registered().DM();
    EXPECT_EQ(dm.fbdsAscertainments.rowCount(), 4);
    EXPECT_EQ(dm.fbdsDetails.rowCount(), 1) << "the first finding's detail only";
    EXPECT_EQ(dm.fbdsDetails["ASCERT_CRITERION"].toString(), "IAS 2");
    EXPECT_EQ(dm.DMAttachments.FolderID(), dm.fbdsAscertainments["FOLDER_ID"]);
    EXPECT_TRUE(dm.DMAttachments.ReadOnly());
    dm.fbdsAscertainments.locate("ASCERTAINMENT_ID", f1);
    EXPECT_TRUE(dm.fbdsDetails.isEmpty());
    EXPECT_EQ(dm.DMAttachments.FolderID(), dm.fbdsAscertainments["FOLDER_ID"]);
    services.ui.screenshot(*form, "findings_report");
    // The rows keep the height of a few lines, however long a finding's texts, even those out of sight.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set RECOMMENDATIONS = :R", {{"R", QString("Agree. ").repeated(60)}});
    reports().Show(TAuditReport::Ascertainments);
    UiDriver::settle();
    for (const auto& [grid, height] : {std::pair{&form->dgAscertainments, 50}, {&form->dgDetails, 60}})
        EXPECT_EQ(grid->view().places().rowHeight(0), height) << qPrintable(grid->objectName());
    // The user makes them higher, to read a long finding whole.
    for (const auto& [grid, height] : {std::pair{&form->dgAscertainments, 50}, {&form->dgDetails, 60}}) {
        GridDriver(*grid).dragRowEdge(0, 40);
        EXPECT_EQ(grid->view().places().rowHeight(0), height + 40) << qPrintable(grid->objectName());
    }

    form->dgAscertainments.columns().find("ASCERTAINMENT_TITLE")->title("Heading");
    form->SaveGridListCaptions();
    finding("B12", "F-5", 2, 0, 3);
    reports().Show(TAuditReport::Ascertainments);
    EXPECT_EQ(registered().DM().fbdsAscertainments.rowCount(), 5) << "showing again reads again";
    form->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(registered().HasDM()) << "closing frees the data";

    reports().Show(TAuditReport::Ascertainments);
    form = TFormUtils::FindForm<TAuditReportAscertainmentsForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->dgAscertainments.columns().find("ASCERTAINMENT_TITLE")->title(), "Heading");
    form->ResetGridListCaptions();
    form->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reports().Show(TAuditReport::Ascertainments);
    form = TFormUtils::FindForm<TAuditReportAscertainmentsForm>();
    EXPECT_EQ(form->dgAscertainments.columns().find("ASCERTAINMENT_TITLE")->title(), "Title");
}

// The window shows a finding's main columns and keeps the rest, such as a text's "add to final report" mark and the
// subsidiary's particulars, hidden for the user to show from the column menu.
TEST_F(AscertainmentsReport, TheWindowShowsTheMainColumnsAndKeepsTheRestHidden)
{
    reports().Show(TAuditReport::Ascertainments);
    auto* form = TFormUtils::FindForm<TAuditReportAscertainmentsForm>();
    ASSERT_NE(form, nullptr);
    const GridColumns& columns = form->dgAscertainments.columns();
    QStringList shown;
    for (const GridColumn* column : columns.visible())
        shown << column->caption();
    EXPECT_EQ(shown.size(), 22) << shown.join(", ").toStdString();
    for (const char* caption : {"Title", "Document type", "Findings", "Subsidiary", "Visible in web system"})
        EXPECT_TRUE(shown.contains(caption)) << caption;
    for (const char* name : {"ASCERTAINMENT_IN_REPORT", "CLOSED_DATE", "CONTRACTOR_VATID", "AUDIT_SHIF"}) {
        const GridColumn* column = columns.find(name);
        ASSERT_NE(column, nullptr) << name;
        EXPECT_FALSE(column->isVisible()) << name;
        EXPECT_FALSE(column->spec().internal) << name << " is offered to the user";
    }
    form->Close();
}

TEST_F(AscertainmentsReport, TheEngagementFileHoldsItsPdfAndEveryBuiltInTemplatePrintsInEachLanguage)
{
    reports().Show(TAuditReport::Ascertainments);
    const WrittenReports written(reports());
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportAscertainmentsForm>(), nullptr) << "writing closes the window";
    EXPECT_THAT(written.pdf("Ascertainments").toStdString(),
                testing::AllOf(HasSubstr("Findings and recommendations"), HasSubstr("Finding text of F-3"),
                               HasSubstr("Overstated"), HasSubstr("Recommend for F-1")));

    // Every shipped layout, in each language, on these findings.
    const std::unique_ptr<TReportTemplate> templates = registered().GetReportTemplate();
    const struct
    {
        const char* language;
        const char* marks[2];
    } languages[] = {{"EN", {"Title of F-3", "Findings"}},
                     {"BG", {"Title of F-3", "Констатации"}},
                     {"ES", {"Title of F-3", "hallazgos"}}};
    int printed = 0;
    for (const auto& [language, marks] : languages) {
        const TBuiltInTemplates builtIn("Reports.Ascertainments", language);
        ASSERT_EQ(builtIn.Index().size(), 6) << language;
        for (const TBuiltInTemplates::TEntry& entry : builtIn.Index()) {
            TReportTemplateItem item(*templates, -1, entry.Name, "FastReport", true);
            item.SetTemplateData(report::writeTemplate(builtIn.Load(entry.Key)));
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            item.SaveToStream(pdf, "pdf");
            const std::string text = pdfText(pdf.data()).simplified().toStdString();
            EXPECT_THAT(text, HasSubstr(marks[0])) << language << ' ' << entry.Key.toStdString();
            EXPECT_THAT(text, HasSubstr(entry.Name.toStdString())) << language << ' ' << entry.Key.toStdString();
            if (entry.Key == "report0019") {
                EXPECT_THAT(text, Not(HasSubstr("Recommend for F-1"))) << "not marked for the final report";
            }
            ++printed;
        }
    }
    EXPECT_EQ(printed, 18);
}

/// The return of an offline copy, as its sections come back: one finding made there with a detail, one changed with
/// every column, and F-4 with its detail deleted; a file of an older version without the newer columns.

/// The columns of a finding in an offline return's raw file that the tests' findings leave as a new one has them: in
/// the report, of medium risk, without the other texts, its process, structure, subsidiary, owner or deadline.
const QString kFindingLeftEmpty =
    "1 as ASCERTAINMENT_IN_REPORT, 2 as ASCERTAINMENT_RISK_LEVEL, "
    "cast(null as varchar(10)) as CONTROLLER_COMMENT, 0 as CONTROLLER_COMMENT_IN_REPORT, "
    "cast(null as varchar(10)) as CONCLUSION, 0 as CONCLUSION_IN_REPORT, "
    "cast(null as varchar(10)) as RECOMMENDATIONS, 0 as RECOMMENDATIONS_IN_REPORT, "
    "cast(null as varchar(10)) as AUDITEE_COMMENT, 0 as AUDITEE_COMMENT_IN_REPORT, "
    "cast(null as bigint) as PROCESS_ID, cast(null as bigint) as AUDITEE_STRUCTURE_ID, "
    "cast(null as bigint) as SUBSIDARY_ID, cast(null as bigint) as RESPONSIBLE_PERSON_ID, "
    "cast(null as date) as DEADLINE_DATE, ";

class AscertainmentsReturn : public AscertainmentsReport
{
protected:
    AscertainmentsReturn()
    {
        base = folder.filePath("Ascertainments");
        other = addBareEngagement(db, methodID);
        otherFinding = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE) "
                                 "values ((select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                 "ITEM_SHIF = 'A1'), :A, 'O-1') returning ASCERTAINMENT_ID",
                                 {{"A", other}})
                           .toInt64();
    }

    void section(const QString& suffix, const QString& select)
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        WriteRawSection(read, SqlText::dynamic(select), {}, base + suffix);
        read.commit();
    }

    /// A finding "N-1" made offline, and a detail of the finding `owner`, as the copy's "-i" and "-details-i" write
    /// them.
    void newFindingSections(qint64 finding, qint64 item, qint64 audit, qint64 detail, qint64 owner)
    {
        section("-i",
                (QString("select cast(%1 as bigint) as ASCERTAINMENT_ID, cast(%2 as bigint) as ITEM_ID, "
                         "cast(%3 as bigint) as AUDIT_ID, cast('Made offline' as varchar(50)) as ASCERTAINMENT, ") +
                 kFindingLeftEmpty +
                 "cast('N-1' as varchar(40)) as ASCERTAINMENT_CODE, "
                 "cast('New offline' as varchar(50)) as ASCERTAINMENT_TITLE, 2 as FINDING_STATE, "
                 "cast('Count monthly' as varchar(50)) as CORRECTIVE_MEASURES from RDB$DATABASE")
                    .arg(finding)
                    .arg(item)
                    .arg(audit));
        section("-details-i", QString("select cast(%1 as bigint) as DATA_ID, cast(%2 as bigint) as ASCERTAINMENT_ID, "
                                      "cast('New detail' as varchar(20)) as ASCERT_STATE, "
                                      "cast(null as varchar(10)) as ASCERT_CRITERION, "
                                      "cast(null as varchar(10)) as ASCERT_REASON, "
                                      "cast(null as varchar(10)) as ASCERT_EFFECT from RDB$DATABASE")
                                  .arg(detail)
                                  .arg(owner));
    }

    void merge()
    {
        Transaction back(VelDM->cnVel);
        back.start();
        openOfflineMerge(db, back, auditID);
        registered().ImportOfflineDataFromRawFileNew(back, base);
        registered().ImportOfflineDataFromRawFileUpdated(back, base);
        registered().ImportOfflineDataFromRawFileDeleted(back, base);
        back.commit();
    }

    QStringList stored()
    {
        return db.rows("select A.AUDIT_ID, A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE, A.FINDING_STATE, "
                       "A.CORRECTIVE_MEASURES, A.REVIEWED_DATE - current_date, A.ASCERTAINMENT, "
                       "(select list(D.ASCERT_STATE) from AD_DOCUMENT_ASCERTAINMENTS_DATA D "
                       "where D.ASCERTAINMENT_ID = A.ASCERTAINMENT_ID) from AD_DOCUMENT_ASCERTAINMENTS A "
                       "order by A.ASCERTAINMENT_CODE");
    }

    QTemporaryDir folder;
    QString base;
    qint64 other = -1, otherFinding = -1;
};

TEST_F(AscertainmentsReturn, NewChangedAndDeletedFindingsAndDetailsLandInTheMergedEngagementOnly)
{
    const qint64 a1 = itemID("A1");
    const qint64 f4Detail =
        db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE) values (:F, 'Gone') "
                  "returning DATA_ID",
                  {{"F", f4}})
            .toInt64();
    // Made offline under keys that the server may well have given to others.
    newFindingSections(f1, a1, other, f4Detail + 1000, f1);
    // F-1 changed with the newer columns, reviewed offline five days ago; F-2 from an older file without them.
    section("-u", QString("select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, 'Changed offline' as ASCERTAINMENT, "
                          "ASCERTAINMENT_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, CONTROLLER_COMMENT, "
                          "CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, "
                          "RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, PROCESS_ID, "
                          "AUDITEE_STRUCTURE_ID, SUBSIDARY_ID, RESPONSIBLE_PERSON_ID, DEADLINE_DATE, "
                          "iif(ASCERTAINMENT_ID = %1, 'F-1a', 'ignored') as ASCERTAINMENT_CODE, "
                          "ASCERTAINMENT_TITLE, 5 as FINDING_STATE, 'Train staff' as CORRECTIVE_MEASURES, "
                          "current_date - 5 as REVIEWED_DATE from AD_DOCUMENT_ASCERTAINMENTS "
                          "where ASCERTAINMENT_ID = %1")
                      .arg(f1));
    QFile::rename(base + "-u", base + "-u1");
    section("-u", QString("select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, 'Older file' as ASCERTAINMENT, "
                          "ASCERTAINMENT_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, CONTROLLER_COMMENT, "
                          "CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, "
                          "RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, PROCESS_ID, "
                          "AUDITEE_STRUCTURE_ID, SUBSIDARY_ID, RESPONSIBLE_PERSON_ID, DEADLINE_DATE "
                          "from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = %1")
                      .arg(f2));
    // F-4 and its detail deleted offline; the same key in the other engagement is not this return's to delete.
    section("-d", QString("select cast(%1 as bigint) as ASCERTAINMENT_ID from RDB$DATABASE union all "
                          "select cast(%2 as bigint) from RDB$DATABASE")
                      .arg(f4)
                      .arg(otherFinding));
    section("-details-d", QString("select cast(%1 as bigint) as DATA_ID from RDB$DATABASE").arg(f4Detail));

    merge(); // F-2 from the older file
    for (const char* done : {"-u", "-i", "-details-i", "-d", "-details-d"})
        QFile::remove(base + done);
    QFile::rename(base + "-u1", base + "-u");
    merge(); // F-1 with every column

    const QString a = QString::number(auditID);
    EXPECT_THAT(stored(),
                testing::ElementsAre(a + "|F-1a|Title of F-1|5|Train staff|-5|Changed offline|<null>",
                                     a + "|F-2|Title of F-2|6|<null>|<null>|Older file|<null>",
                                     a + "|F-3|Title of F-3|3|<null>|<null>|Finding text of F-3|Stock not counted",
                                     a + "|N-1|New offline|2|Count monthly|<null>|Made offline|New detail",
                                     QString::number(other) + "|O-1|<null>|0|<null>|<null>|<null>|<null>"));
}

// A finding with its detail on a paper that the copy added to the engagement's approach names the paper by the copy's
// key, which on the server is a paper that a colleague added meanwhile (here A1): both are counted as not applied
// rather than written onto it.
TEST_F(AscertainmentsReturn, AFindingOnAPaperThatTheCopyAddedLeavesAColleaguesPaperOfTheSameKeyAlone)
{
    section("-i",
            (QString("select cast(900001 as bigint) as ASCERTAINMENT_ID, cast(%1 as bigint) as ITEM_ID, "
                     "cast(%2 as bigint) as AUDIT_ID, cast('On the copy''s paper' as varchar(50)) as ASCERTAINMENT, ") +
             kFindingLeftEmpty + "1 as NAMES_ROW_LEFT_ON_COPY from RDB$DATABASE")
                .arg(itemID("A1"))
                .arg(auditID));
    section("-details-i", QString("select cast(900002 as bigint) as DATA_ID, cast(%1 as bigint) as ASCERTAINMENT_ID, "
                                  "cast('On the copy''s finding' as varchar(30)) as ASCERT_STATE, "
                                  "cast(null as varchar(10)) as ASCERT_CRITERION, "
                                  "cast(null as varchar(10)) as ASCERT_REASON, "
                                  "cast(null as varchar(10)) as ASCERT_EFFECT, 1 as NAMES_ROW_LEFT_ON_COPY "
                                  "from RDB$DATABASE")
                              .arg(f1));
    const QStringList before = stored();
    Transaction back(VelDM->cnVel);
    back.start();
    openOfflineMerge(db, back, auditID);
    registered().ImportOfflineDataFromRawFileNew(back, base);
    const Value notApplied = back.scalar(Sql{
        "select coalesce(cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_DOC_ASCERTAINMEN_S') as "
        "integer), 0) + coalesce(cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_DOC_ASCERTS_DAT_S') "
        "as integer), 0) from RDB$DATABASE"});
    back.commit();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(notApplied.toInt(), 2);
}

// A server restarted without its last generator steps on disk gives out again keys that its rows have: the return of a
// finding made offline, with its detail, then draws the key of F-3. The merge puts the detail on neither F-3 nor
// anything else but fails whole, and the next merge brings the finding and its detail under a key that no row had.
TEST_F(AscertainmentsReturn, ANewFindingUnderAKeyThatTheServerGaveOutAgainLandsOnNoColleaguesFinding)
{
    const qint64 offline = f4 + 500;
    newFindingSections(offline, itemID("A1"), auditID, offline + 7, offline);
    const QStringList before = stored();
    db.scalar(QString("select gen_id(GEN_AD_DOCUMENT_ASCRTS_ID, %1 - 1 - gen_id(GEN_AD_DOCUMENT_ASCRTS_ID, 0)) "
                      "from RDB$DATABASE")
                  .arg(f3));

    EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr("KeyGivenOutAgain"));
    EXPECT_EQ(stored(), before);

    EXPECT_EQ(errorOf([&] { merge(); }), "no error");
    QStringList withNew = before;
    withNew.insert(4, QString::number(auditID) + "|N-1|New offline|2|Count monthly|<null>|Made offline|New detail");
    EXPECT_EQ(stored(), withNew);
}

TEST_F(AscertainmentsReturn, ACompletedEngagementTakesNothingBack)
{
    section("-u", QString("select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, 'Changed offline' as ASCERTAINMENT, "
                          "ASCERTAINMENT_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, CONTROLLER_COMMENT, "
                          "CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, "
                          "RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, PROCESS_ID, "
                          "AUDITEE_STRUCTURE_ID, SUBSIDARY_ID, RESPONSIBLE_PERSON_ID, DEADLINE_DATE "
                          "from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = %1")
                      .arg(f1));
    section("-d", QString("select cast(%1 as bigint) as ASCERTAINMENT_ID from RDB$DATABASE").arg(f4));
    const QStringList before = stored();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    merge();
    EXPECT_EQ(stored(), before) << "a completed engagement takes nothing back";
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// On the server: Ben is on the team and may read the engagement but not section C; Anna is on it too, with no access
/// to the engagement's root.
class AscertainmentsOnServer : public EngagementFixture
{
protected:
    AscertainmentsOnServer() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterAscertainmentsReport();
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        ben = services.addUser("BEN", auditor);
        anna = services.addUser("ANNA", auditor);
        auditID = addBareEngagement(db, methodID);
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        for (const qint64 member : {ben, anna})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", member}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 1)",
                   {{"ID", sectionID("C")}, {"A", auditID}, {"E", ben}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 1, 0, 0)", {{"ID", root}, {"A", auditID}, {"E", anna}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                   {{"ID", sectionID("B")}, {"A", auditID}, {"E", anna}});
        for (const auto& [paper, code] : {std::pair{"B11", "F-1"}, {"C1", "F-2"}})
            db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT) "
                       "values (:I, :A, :C, 'Stored text')",
                       {{"I", itemID(paper)}, {"A", auditID}, {"C", code}});
    }

    QString listed()
    {
        auto& report = dynamic_cast<TAuditReportAscertainments&>(
            engagement().Part<IAuditReportItems>().Report(TAuditReport::Ascertainments));
        report.Load();
        QStringList codes;
        for (const Row& row : report.DM().fbdsAscertainments.rows())
            codes << row["ASCERTAINMENT_CODE"].toString();
        return codes.join(' ');
    }

    qint64 ben = -1, anna = -1;
};

TEST_F(AscertainmentsOnServer, AMemberSeesTheFindingsOfThePapersHeMayReadAndWritesNoneBackWithoutTheRightToChange)
{
    services.restart("BEN");
    EXPECT_EQ(listed(), "F-1") << "section C is denied to him";
    // He may only read B11: the return's views leave its finding as it is, and a finding of a denied paper is not his
    // to delete.
    Transaction write(VelDM->cnVel);
    write.start();
    write.execute(SqlText::dynamic("update VIEW_USER_AD_DOC_ASCERTAINMEN_S set ASCERTAINMENT = 'Forged' "
                                   "where AUDIT_ID = :A"),
                  {{"A", auditID}});
    write.execute(SqlText::dynamic("delete from VIEW_USER_AD_DOC_ASCERTAINMEN_S where AUDIT_ID = :A"),
                  {{"A", auditID}});
    write.commit();
    EXPECT_EQ(db.rows("select ASCERTAINMENT_CODE, ASCERTAINMENT from AD_DOCUMENT_ASCERTAINMENTS order by 1"),
              (QStringList{"F-1|Stored text", "F-2|Stored text"}));

    // Without read access at the engagement's root the report is empty, whatever she may do in a section.
    services.restart("ANNA");
    EXPECT_EQ(listed(), "");
}

} // namespace
} // namespace quenley::test
