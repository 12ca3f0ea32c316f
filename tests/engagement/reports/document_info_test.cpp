#include "built_in_print.h"
#include "core/modules/engagement_parts.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/reports/info/document_info.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/written_reports.h"
#include "engagement/views/popup_menus.h"
#include "services/reports/reports_module.h"
#include "ui/templates/base/form_utils.h"

#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Notes written on B11 and C1, an empty one on A1, and a finding on B21.
class DocumentInfo : public EngagementFixture
{
protected:
    DocumentInfo()
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterDocumentInfoReports();
        RegisterEngagementMenus();
        auditID = addBareEngagement(db, methodID);
        write("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", "C1", "Ask about the lease");
        write("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", "B11", "Count the petty cash\nat the year end");
        write("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", "A1", "");
        write("AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION", "B21", "Receivables are fairly stated");
    }

    void write(const QString& table, const QString& column, const QString& code, const QString& text)
    {
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, :T)").arg(table, column),
                   {{"I", itemID(code)}, {"A", auditID}, {"T", text}});
    }

    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }

    static QString listed(TAuditReportDocumentInfo& report)
    {
        report.Load();
        QStringList rows;
        for (const Row& row : report.DM().ibqData.rows())
            rows << row["ITEM_SHIF"].toString() + ": " + row["INFO_TEXT"].toString().section('\n', 0, 0);
        return rows.join(", ");
    }
};

// Each kind lists the papers whose text of that kind is written, of the engagement or of a section and those below.
TEST_F(DocumentInfo, EachKindListsThePapersWhoseTextIsWritten)
{
    auto& notes = reports().ReportAs<TAuditReportDocumentInfo>(TAuditReport::Notes);
    EXPECT_EQ(listed(notes), "B11: Count the petty cash, C1: Ask about the lease") << "an empty note is no note";
    EXPECT_EQ(listed(reports().ReportAs<TAuditReportDocumentInfo>(TAuditReport::Conclusion)),
              "B21: Receivables are fairly stated");
    EXPECT_EQ(listed(reports().ReportAs<TAuditReportDocumentInfo>(TAuditReport::Procedures)), "");
    TAuditReportDocumentInfo sectionB(kNotes, engagement(), sectionID("B"));
    EXPECT_EQ(listed(sectionB), "B11: Count the petty cash");
    TAuditReportDocumentInfo sectionA(kNotes, engagement(), sectionID("A"));
    EXPECT_EQ(listed(sectionA), "");
}

// The window numbers the papers with their texts below; the engagement file holds the report as R_I2.pdf.
TEST_F(DocumentInfo, TheWindowShowsEachTextBelowItsPaperAndTheFileHoldsItsPdf)
{
    reports().Show(TAuditReport::Notes);
    auto* window = TFormUtils::FindForm<TAuditReportDocumentInfoForm>();
    ASSERT_NE(window, nullptr);
    QTreeWidget& tree = *window->findChild<QTreeWidget*>("vst");
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Notes");
    EXPECT_EQ(tree.topLevelItem(1)->text(1), "B11 Cash audit program");
    ASSERT_EQ(tree.topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(1), "Count the petty cash\nat the year end");
    // The title is no row to work on: the focus, which frames the current row, passes from it to the first paper.
    tree.setCurrentItem(tree.topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(1));
    // The page's margins are the page's colour, so that its words stand in from its edges.
    const QImage page = tree.grab().toImage();
    const QString paper = tree.viewport()->palette().color(tree.viewport()->backgroundRole()).name();
    for (const QPoint at : {QPoint(4, 4), QPoint(4, page.height() / 2), QPoint(page.width() - 4, page.height() - 4)})
        EXPECT_EQ(page.pixelColor(at).name(), paper) << "the margin at " << at.x() << "," << at.y();

    const WrittenReports written(reports());
    EXPECT_EQ(TFormUtils::FindForm<TAuditReportDocumentInfoForm>(), nullptr) << "writing closes the open window";
    EXPECT_THAT(written.pdf("I2").toStdString(),
                testing::AllOf(HasSubstr("Notes"), HasSubstr("Cash audit program"), HasSubstr("at the year end"),
                               HasSubstr("Ask about the lease"), Not(HasSubstr("Receivables"))));
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(QFile::exists(written.path(QString("items/reports/R_I%1.pdf").arg(n)))) << n;
}

/// Clicks the row with the mouse's button as a user does, and gives the menu that it opened, if any, closed again.
QMenu* ClickRow(QTreeWidget& tree, QTreeWidgetItem* row, Qt::MouseButton button)
{
    const QPoint at = tree.visualItemRect(row).center();
    QTest::mouseClick(tree.viewport(), button, {}, at);
    if (button == Qt::RightButton) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &event);
    }
    UiDriver::settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu)
        menu->close();
    UiDriver::settle();
    return menu;
}

// A paper's row opens that paper's menu. The title is no row to work on: a click on it, of either button, frames no
// paper and opens no menu, whichever paper was current before.
TEST_F(DocumentInfo, APapersRowOpensItsMenuAndTheTitleNone)
{
    reports().Show(TAuditReport::Notes);
    auto* window = TFormUtils::FindForm<TAuditReportDocumentInfoForm>();
    ASSERT_NE(window, nullptr);
    QTreeWidget& tree = *window->findChild<QTreeWidget*>("vst");
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    QTreeWidgetItem* title = tree.topLevelItem(0);
    QTreeWidgetItem* second = tree.topLevelItem(2);
    ASSERT_EQ(second->text(1), "C1 Completion review");

    QMenu* menu = ClickRow(tree, second, Qt::RightButton);
    ASSERT_NE(menu, nullptr) << "a paper's row has its menu";
    EXPECT_EQ(tree.currentItem(), second);
    EXPECT_EQ(ClickRow(tree, title, Qt::RightButton), nullptr) << "the title opened a paper's menu";
    tree.setCurrentItem(second, 0, QItemSelectionModel::NoUpdate);
    ClickRow(tree, title, Qt::LeftButton);
    EXPECT_EQ(tree.currentItem(), nullptr) << "a click on the title framed a paper";
}

// A kind that no paper has says so below its title, rather than showing a page that looks unmade.
TEST_F(DocumentInfo, TheWindowOfAKindThatNoPaperHasSaysSo)
{
    reports().Show(TAuditReport::Procedures);
    auto* window = TFormUtils::FindForm<TAuditReportDocumentInfoForm>();
    ASSERT_NE(window, nullptr);
    QTreeWidget& tree = *window->findChild<QTreeWidget*>("vst");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Procedures");
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "No working paper has anything for this report.");
    tree.setCurrentItem(tree.topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(tree.currentItem(), nullptr) << "no row to work on";
}

// The built-in templates of the texts print them in English, Bulgarian and Spanish: "Information" with the engagement's
// line and the papers' names, the one for documents without a title, the sectional memo with the texts alone; the
// last two are not shipped in Bulgarian.
TEST_F(DocumentInfo, EachBuiltInTemplatePrintsTheTextsInItsLanguages)
{
    const std::unique_ptr<TReportTemplate> templates =
        reports().ReportAs<TAuditReportDocumentInfo>(TAuditReport::Notes).GetReportTemplate();
    ASSERT_EQ(templates->LoadItems().size(), 3);
    EXPECT_EQ(templates->DefaultForSave(), "report0611");
    const QStringList languages{"EN", "BG", "ES"};
    const QStringList engagementLines{"Audit engagement:", "Одитен ангажимент:", "Encargo de auditoría:"};
    const QStringList texts{"Count the petty cash at the year end", "Ask about the lease"};
    for (int i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(languages[i].toStdString());
        const std::string information = printedBuiltIn(*templates, "report0611", languages[i]).toStdString();
        EXPECT_THAT(information, testing::AllOf(HasSubstr(engagementLines[i].toStdString()), HasSubstr("Notes"),
                                                HasSubstr("Cash audit program"), HasSubstr(texts[0].toStdString()),
                                                HasSubstr(texts[1].toStdString()), Not(HasSubstr("Receivables"))));
        const std::string embedded = printedBuiltIn(*templates, "report0612", languages[i]).toStdString();
        const std::string memo = printedBuiltIn(*templates, "report0613", languages[i]).toStdString();
        if (languages[i] == "BG") {
            EXPECT_EQ(embedded, "<no template report0612>");
            EXPECT_EQ(memo, "<no template report0613>");
            continue;
        }
        EXPECT_THAT(embedded, testing::AllOf(HasSubstr("Cash audit program"), HasSubstr(texts[0].toStdString()),
                                             Not(HasSubstr(engagementLines[i].toStdString()))));
        EXPECT_THAT(memo, testing::AllOf(HasSubstr(texts[0].toStdString()), HasSubstr(texts[1].toStdString()),
                                         Not(HasSubstr("Cash audit program")),
                                         Not(HasSubstr(engagementLines[i].toStdString()))));
    }
}

} // namespace
} // namespace quenley::test
