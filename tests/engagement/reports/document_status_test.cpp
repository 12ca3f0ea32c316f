#include "built_in_print.h"
#include "core/modules/engagement_parts.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/status/document_status.h"
#include "engagement/reports/written_reports.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"
#include "ui/templates/base/form_utils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The sample engagement in review: A1 completed, A2 completed and checked, A11 checked without having been completed,
/// B11 and C1 open, B12 needing neither to be done nor to be checked, B21 switched off and completed, B22 left out by
/// its activation rule.
class DocumentStatus : public EngagementFixture
{
protected:
    DocumentStatus()
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterDocumentStatusReports();
        auditID = addBareEngagement(db, methodID);
        mark("A1", "COMPLETED");
        mark("A2", "COMPLETED");
        mark("A2", "CHECKED");
        mark("A11", "CHECKED");
        mark("B21", "COMPLETED");
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_TBD = 0, ITEM_TBC = 0 where ITEM_ID = :I",
                   {{"I", itemID("B12")}});
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_ID = :I", {{"I", itemID("B21")}});
        db.execute("insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ACTIVE_IN_PROJECT, "
                   "ACTIVE_IN_AUDIT, IS_ACTIVE, IS_VISIBLE) values (:I, 2, :A, 0, 0, 0, 1)",
                   {{"I", itemID("B22")}, {"A", auditID}});
    }

    void mark(const QString& code, const QString& column)
    {
        db.execute(QString("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %1) values (:I, :A, 1) "
                           "matching (ITEM_ID, AUDIT_ID)")
                       .arg(column),
                   {{"I", itemID(code)}, {"A", auditID}});
    }

    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }
    TAuditReportDocumentStatus& report(TAuditReport kind)
    {
        return dynamic_cast<TAuditReportDocumentStatus&>(reports().Report(kind));
    }

    /// The codes that a report lists, in its order.
    static QString listed(TAuditReportDocumentStatus& report)
    {
        report.Load();
        QStringList codes;
        for (const Row& row : report.DM().ibqData.rows())
            codes << row["ITEM_SHIF"].toString();
        return codes.join(' ');
    }
};

// Each report lists the active papers of its review state, of the engagement or of a section and those below it, in
// the order of their codes; what the activation rules switch off is still to do only while they are in force.
TEST_F(DocumentStatus, EachReportListsThePapersOfItsReviewState)
{
    struct Case
    {
        TAuditReport kind;
        const char* engagement;
        const char* sectionB;
        const char* rulesOff;
    };
    for (const Case& c : {Case{TAuditReport::CheckedDocuments, "A11 A2", "", "A11 A2"},
                          Case{TAuditReport::UnCheckedDocuments, "A1 B11 C1", "B11", "A1 B11 B22 C1"},
                          Case{TAuditReport::CompletedDocuments, "A1", "", "A1"},
                          Case{TAuditReport::UncompletedDocuments, "B11 C1", "B11", "B11 B22 C1"}}) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(listed(report(c.kind)), c.engagement);
        TAuditReportDocumentStatus section(report(c.kind).Kind(), engagement(), sectionID("B"));
        EXPECT_EQ(listed(section), c.sectionB);
    }
    db.execute("update or insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:A, 1) "
               "matching (AUDIT_ID)",
               {{"A", auditID}});
    audits().UnloadCurrent();
    for (const Case& c : {Case{TAuditReport::CheckedDocuments, "", "", "A11 A2"},
                          Case{TAuditReport::UnCheckedDocuments, "", "", "A1 B11 B22 C1"},
                          Case{TAuditReport::CompletedDocuments, "", "", "A1"},
                          Case{TAuditReport::UncompletedDocuments, "", "", "B11 B22 C1"}})
        EXPECT_EQ(listed(report(c.kind)), c.rulesOff) << int(c.kind);
}

// The window is a page with the report's title and its papers numbered by code and name; Print waits for a row.
// Closing it frees the report's data, and showing it again reads the papers as they are then.
TEST_F(DocumentStatus, TheWindowNumbersThePapersAndReadsThemAgainWhenShownAfresh)
{
    reports().Show(TAuditReport::CompletedDocuments);
    auto* window = TFormUtils::FindForm<TAuditReportDocumentStatusForm>();
    ASSERT_NE(window, nullptr);
    QTreeWidget& tree = *window->findChild<QTreeWidget*>("vst");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Completed documents");
    EXPECT_EQ(tree.topLevelItem(1)->text(0) + '|' + tree.topLevelItem(1)->text(1), "1|A1 Client acceptance");
    window->acPrint.update();
    EXPECT_TRUE(window->acPrint.isEnabled());

    mark("A1", "CHECKED");
    reports().Show(TAuditReport::CompletedDocuments);
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportDocumentStatusForm>(), window) << "the same window comes forward";
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportDocumentStatusForm>(), nullptr);
    EXPECT_FALSE(report(TAuditReport::CompletedDocuments).Loaded()) << "closing the window unloads the report";

    reports().Show(TAuditReport::CompletedDocuments);
    window = TFormUtils::FindForm<TAuditReportDocumentStatusForm>();
    ASSERT_NE(window, nullptr);
    const QTreeWidget& none = *window->findChild<QTreeWidget*>("vst");
    ASSERT_EQ(none.topLevelItemCount(), 2) << "the title and what stands for no paper: A1 is checked now";
    EXPECT_EQ(none.topLevelItem(1)->text(0), "No working paper has anything for this report.");
    window->acPrint.update();
    EXPECT_FALSE(window->acPrint.isEnabled());
}

// The engagement file gets the four reports as PDFs under items/reports, each listed once, an empty report with its
// title; every built-in template of each prints its papers.
TEST_F(DocumentStatus, TheEngagementFileHoldsEachReportAsAPdf)
{
    mark("B11", "COMPLETED");
    reports().Show(TAuditReport::CheckedDocuments);
    WrittenReports written(reports());
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportDocumentStatusForm>(), nullptr) << "writing closes the open window";

    EXPECT_THAT(written.pdf("CheckedDocuments").toStdString(),
                testing::AllOf(HasSubstr("Checked documents"), HasSubstr("A11"), HasSubstr("Control environment"),
                               HasSubstr("Engagement letter"), Not(HasSubstr("Client acceptance"))));
    EXPECT_THAT(written.pdf("UnCheckedDocuments").toStdString(),
                testing::AllOf(HasSubstr("Not checked documents"), HasSubstr("Cash audit program"),
                               HasSubstr("Completion review"), Not(HasSubstr("Ageing analysis"))));
    EXPECT_THAT(written.pdf("CompletedDocuments").toStdString(),
                testing::AllOf(HasSubstr("Completed and not checked documents"), HasSubstr("Cash audit program")));
    EXPECT_THAT(written.pdf("UncompletedDocuments").toStdString(),
                testing::AllOf(HasSubstr("Not completed documents"), HasSubstr("Completion review"),
                               Not(HasSubstr("Cash audit program"))));
    const QString json = [&] {
        written.settings.SaveJSON();
        QDir js(written.path("js"));
        QString all;
        for (const QString& name : js.entryList(QDir::Files)) {
            QFile file(js.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }();
    for (const char* entry : {"reports/R_CheckedDocuments.pdf", "reports/R_UnCheckedDocuments.pdf",
                              "reports/R_CompletedDocuments.pdf", "reports/R_UncompletedDocuments.pdf"})
        EXPECT_EQ(json.count(entry), 1) << entry;

    for (TAuditReport kind : {TAuditReport::CheckedDocuments, TAuditReport::UnCheckedDocuments,
                              TAuditReport::CompletedDocuments, TAuditReport::UncompletedDocuments}) {
        const std::unique_ptr<TReportTemplate> templates = report(kind).GetReportTemplate();
        ASSERT_FALSE(templates->LoadItems().isEmpty());
        for (TReportTemplateItem* item : templates->LoadItems()) {
            QBuffer printed;
            printed.open(QIODevice::WriteOnly);
            item->SaveToStream(printed, "pdf");
            EXPECT_THAT(pdfText(printed.data()).toStdString(), HasSubstr("Audit engagement"))
                << item->Name().toStdString();
        }
    }
}

// A window of the report read its papers before two of them were checked; the engagement file written after that has
// them, as it would have without the window.
TEST_F(DocumentStatus, TheEngagementFileReadsAReportAgainThoughAWindowOfItReadItBefore)
{
    reports().Show(TAuditReport::CheckedDocuments);
    mark("B11", "CHECKED");
    mark("C1", "CHECKED");
    EXPECT_THAT(WrittenReports(reports()).pdf("CheckedDocuments").toStdString(),
                testing::AllOf(HasSubstr("A11 Control environment"), HasSubstr("B11 Cash audit program"),
                               HasSubstr("C1 Completion review")));
}

// The lists of the papers still waiting call their key the item's in a template's list of fields, the others plainly.
TEST_F(DocumentStatus, EachReportCaptionsThePapersKeyForTheTemplates)
{
    QStringList captions;
    for (TAuditReport kind : {TAuditReport::CheckedDocuments, TAuditReport::UnCheckedDocuments,
                              TAuditReport::CompletedDocuments, TAuditReport::UncompletedDocuments}) {
        const std::unique_ptr<TReportTemplate> templates = report(kind).GetReportTemplate();
        for (const auto& [name, item] : templates->DatasetList)
            if (name == "Data")
                captions << item.GetDataSet().field("ITEM_ID").label();
    }
    EXPECT_EQ(captions.join('|'), "ID|Item ID|ID|Item ID");
}

// Each report's built-in template prints its papers under the engagement's line and the report's title, in English,
// Bulgarian and Spanish.
TEST_F(DocumentStatus, EachBuiltInTemplatePrintsThePapersInEveryLanguage)
{
    struct Case
    {
        TAuditReport kind;
        const char* key;
        QStringList listed;
        const char* absent;
        QStringList titles; ///< In English, Bulgarian and Spanish.
    };
    const std::vector<Case> cases{
        {TAuditReport::CheckedDocuments,
         "report0601",
         {"A11", "Control environment", "A2", "Engagement letter"},
         "Client acceptance",
         {"Checked documents", "Проверени документи", "Documentos revisados"}},
        {TAuditReport::UnCheckedDocuments,
         "report0602",
         {"A1", "Client acceptance", "B11", "Cash audit program", "C1", "Completion review"},
         "Engagement letter",
         {"Not checked documents", "Непроверени документи", "Documentos no revisados"}},
        {TAuditReport::CompletedDocuments,
         "report0603",
         {"A1", "Client acceptance"},
         "Engagement letter",
         {"Completed and not checked documents", "Завършени и непроверени документи",
          "Documentos completados y no revisados"}},
        {TAuditReport::UncompletedDocuments,
         "report0604",
         {"B11", "Cash audit program", "C1", "Completion review"},
         "Client acceptance",
         {"Not completed documents", "Незавършени документи", "Documentos no completados"}},
    };
    const QStringList languages{"EN", "BG", "ES"};
    const QStringList engagementLines{"Audit engagement:", "Одитен ангажимент:", "Encargo de auditoría:"};
    for (const Case& c : cases) {
        const std::unique_ptr<TReportTemplate> templates = report(c.kind).GetReportTemplate();
        ASSERT_FALSE(templates->LoadItems().isEmpty());
        EXPECT_EQ(templates->DefaultForSave(), c.key);
        for (int i = 0; i < languages.size(); ++i) {
            SCOPED_TRACE(QString("%1 %2").arg(c.key, languages[i]).toStdString());
            const std::string text = printedBuiltIn(*templates, c.key, languages[i]).toStdString();
            EXPECT_THAT(text, HasSubstr(engagementLines[i].toStdString()));
            EXPECT_THAT(text, HasSubstr(c.titles[i].toStdString()));
            for (const QString& expected : c.listed)
                EXPECT_THAT(text, HasSubstr(expected.toStdString()));
            EXPECT_THAT(text, Not(HasSubstr(c.absent)));
        }
    }
}

} // namespace
} // namespace quenley::test
