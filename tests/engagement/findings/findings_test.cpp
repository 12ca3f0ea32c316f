#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/attachments_frame.h"
#include "engagement/files/files_fixture.h"
#include "engagement/files/item_edit_form.h"
#include "engagement/findings/finding_edit_form.h"
#include "engagement/findings/finding_fields.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/model/archive_settings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/guard.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/grid/grid_driver.h"
#include "support/services/errors_told.h"
#include "support/ui/look_checks.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace quenley::test {
namespace {

using testing::HasSubstr;

QString DateText(QDate date)
{
    return date.toString(QLocale().dateFormat(QLocale::ShortFormat));
}

/// Anna records the findings of B11 on the server; Ben is on the team too.
class Findings : public FilesFixture
{
protected:
    Findings()
    {
        RegisterReports();
        RegisterEngagementCommonData();
        RegisterFindings();
        services.restart("ANNA");
    }

    TAuditDataAscertainments& findingsOfB11()
    {
        return static_cast<TAuditDataAscertainments&>(b11().Part<IAuditDataAscertainments>());
    }

    /// B11's findings may be looked at, their details and files, and not changed.
    void expectOnlyDetailsOffered(TAuditDataFrameAscertainments& frame)
    {
        for (const char* action : {"acNew", "acEdit", "acDelete"})
            EXPECT_FALSE(UiDriver::isEnabled(frame, action)) << action;
        EXPECT_TRUE(UiDriver::isEnabled(frame, "acDetails"));
        EXPECT_TRUE(findingsOfB11().DM().DMAttachments.ReadOnly());
    }

    TAuditDataFrameAscertainments& page(TTemplateItemEditForm& window)
    {
        auto& frame = UiDriver::find<TAuditDataFrameAscertainments>(window, "fraAscertainments");
        window.Pages().setCurrentWidget(&frame);
        UiDriver::settle();
        return frame;
    }

    /// "code|title|status|deadline state|identified by" of the stored findings of an engagement.
    QStringList stored(qint64 audit)
    {
        return db.rows("select A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE, A.FINDING_STATE, V.EXPIRATION_STATUS, "
                       "coalesce(E.EMPLOYEE_ACCOUNT, '-') from AD_DOCUMENT_ASCERTAINMENTS A "
                       "join VIEW_ENGAGEMENT_ASCERTAINMENTS V on V.ASCERTAINMENT_ID = A.ASCERTAINMENT_ID "
                       "left join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = A.IDENTIFIED_BY "
                       "where A.AUDIT_ID = :A order by A.ASCERTAINMENT_ID",
                       {{"A", audit}});
    }

    QString pagePath(TAuditDataArchiveSettings& settings, const QTemporaryDir& folder)
    {
        settings.SetDestFolder(folder.path() + "/");
        settings.SetCreateHTMLFiles(false);
        QDir().mkpath(folder.filePath("items"));
        return b11().WriteXML(settings);
    }

    static QString xpath(const QString& file, const char* expression)
    {
        QProcess xmllint;
        xmllint.start("xmllint", {"--xpath", expression, file});
        EXPECT_TRUE(xmllint.waitForFinished(60'000));
        return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
    }
};

TEST_F(Findings, AFindingWithDetailsAndAFileExpiresIsClosedReachesTheEngagementFileAndTravelsWithACopy)
{
    const QDate today = QDate::currentDate();
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    EXPECT_FALSE(UiDriver::isEnabled(frame, "acEdit"));

    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        ui.type(dialog, "ASCERTAINMENT_CODE", "F-1");
        ui.type(dialog, "ASCERTAINMENT_TITLE", "Bank reconciliations are late");
        ui.type(dialog, "DEADLINE_DATE", DateText(today.addDays(3)));
        ui.type(dialog, "ASCERTAINMENT", "Three months were reconciled after the year end.");
        ui.check(dialog, "ASCERTAINMENT_IN_REPORT");
        ui.type(dialog, "RECOMMENDATIONS", "Reconcile every month.");
        ui.screenshotInBothPalettes(dialog, "finding_edit_dialog");
        // A detail stores its finding first, in the dialog's transaction, which others do not see yet.
        dialog.qryDetails.append({{"ASCERT_STATE", "Late"},
                                  {"ASCERT_CRITERION", "Monthly close"},
                                  {"ASCERT_REASON", "Staff turnover"},
                                  {"ASCERT_EFFECT", "Errors in the bank balance may go unseen until after the "
                                                    "accounts are drawn up, and then into the draft accounts"}});
        EXPECT_FALSE(dialog.qryFinding["ASCERTAINMENT_ID"].isNull());
        EXPECT_TRUE(stored(auditID).isEmpty());
        ui.click(dialog, "Finding");
        UiDriver::settle();
        for (const char* text : {"ASCERT_STATE", "ASCERT_CRITERION", "ASCERT_REASON", "ASCERT_EFFECT"})
            EXPECT_TRUE(GridDriver(dialog, "grDetails").showsWhole(0, text)) << text << " reads whole";
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(frame, "acNew");
    ui.screenshot(window, "findings_page");
    // A finding's row is a few lines high; the user drags it higher to read more of its texts.
    const auto rowHeight = [&] { return frame.dgAscertainments.view().places().rowHeight(0); };
    EXPECT_EQ(rowHeight(), 50);
    GridDriver(frame.dgAscertainments).dragRowEdge(0, 40);
    EXPECT_EQ(rowHeight(), 90);

    // The server stamped who identified it; a deadline in three days is expiring.
    EXPECT_EQ(stored(auditID), QStringList{"F-1|Bank reconciliations are late|0|3|ANNA"});
    TAuditDataAscertainmentsDM& dm = findingsOfB11().DM();
    ASSERT_EQ(dm.fbdsAscertainments.rowCount(), 1);
    EXPECT_EQ(dm.fbdsAscertainments.text("EXPIRATION_STATUS"), "Expiring");
    EXPECT_EQ(dm.fbdsDetails.rowCount(), 1);
    // Below the list, a detail's long text takes the lines it needs, as the finding's own texts wrap above it.
    EXPECT_TRUE(GridDriver(frame.dgAscertainmentDetails).showsWhole(0, "ASCERT_EFFECT"));

    // A file goes into the finding's own folder, which the server made with it.
    frame.Attachments().Attach({writeFile("reconciliation.txt", "March")});
    EXPECT_EQ(db.rows("select F.FILE_NAME from AD_DOCUMENT_ASCERTAINMENTS A "
                      "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = A.FOLDER_ID where A.AUDIT_ID = :A",
                      {{"A", auditID}}),
              QStringList{"reconciliation.txt"});

    TAuditDataArchiveSettings firstRun;
    const QTemporaryDir first;
    const QString expiring = pagePath(firstRun, first);
    EXPECT_EQ(xpath(expiring, "count(/StepItem/Info/Ascertainments/Ascertainment)"), "1");
    EXPECT_EQ(xpath(expiring, "string(/StepItem/Info/Ascertainments/Ascertainment/@ExpirationStatus)"), "3");
    EXPECT_EQ(xpath(expiring, "string(/StepItem/Info/Ascertainments/Ascertainment/Ascertainment/@AddToReport)"),
              "true");
    EXPECT_EQ(xpath(expiring, "string(/StepItem/Info/Ascertainments/Ascertainment/Recommendations)"),
              "Reconcile every month.");
    EXPECT_EQ(xpath(expiring, "string(/StepItem/Info/Ascertainments/Ascertainment/Details/Detail/Reason)"),
              "Staff turnover");
    EXPECT_EQ(xpath(expiring, "count(/StepItem/Info/Ascertainments/Ascertainment/Conclusion)"), "0")
        << "an empty text is left out";

    // Closed, it is dated by the server and its deadline no longer counts.
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        ui.type(dialog, "FINDING_STATE", "Closed");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(frame, "acEdit");
    EXPECT_EQ(stored(auditID), QStringList{"F-1|Bank reconciliations are late|6|1|ANNA"});
    EXPECT_EQ(rowHeight(), 90) << "the list read again keeps the height the user gave its rows";
    EXPECT_EQ(
        db.scalar("select CLOSED_DATE from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A", {{"A", auditID}}).toDate(),
        today);
    EXPECT_EQ(dm.fbdsAscertainments.text("EXPIRATION_STATUS"), "Closed");
    TAuditDataArchiveSettings secondRun;
    const QTemporaryDir second;
    const QString closed = pagePath(secondRun, second);
    EXPECT_EQ(xpath(closed, "string(/StepItem/Info/Ascertainments/Ascertainment/@ExpirationStatus)"), "1");
    EXPECT_EQ(xpath(closed, "string(/StepItem/Info/Ascertainments/Ascertainment/@Status)"), "6");

    // The findings' report prints, and goes beside the paper's page as a PDF.
    const std::unique_ptr<TReportTemplate> report = findingsOfB11().GetReportTemplate();
    EXPECT_EQ(report->TemplateType(), "Audit.Ascertainments");
    ASSERT_FALSE(report->LoadItems().isEmpty());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    report->LoadItems().first()->SaveToStream(pdf);
    EXPECT_TRUE(pdf.data().startsWith("%PDF"));
    const TItemOutputWriter* writer = ItemOutputWriter(TItemOutputPart::Findings);
    ASSERT_TRUE(writer && writer->SaveArchiveFile);
    writer->SaveArchiveFile(b11(), secondRun);
    EXPECT_TRUE(QFile::exists(second.filePath("items/findings/" + QString::number(paperID) + ".pdf")));
    window.close();

    // A copy of the same period takes the findings along with their details, under new keys and a folder of their
    // own; without the option, or for the engagement that follows, none.
    const auto copy = [&](const QString& options) {
        return db
            .scalar("execute procedure COPY_AUDIT(:OLD, null, null, :OPTIONS)",
                    {{"OLD", auditID}, {"OPTIONS", options}})
            .toInt64();
    };
    const qint64 copied = copy("DOCASC;");
    EXPECT_EQ(stored(copied), QStringList{"F-1|Bank reconciliations are late|6|1|ANNA"});
    EXPECT_EQ(db.rows("select D.ASCERT_CRITERION from AD_DOCUMENT_ASCERTAINMENTS A "
                      "join AD_DOCUMENT_ASCERTAINMENTS_DATA D on D.ASCERTAINMENT_ID = A.ASCERTAINMENT_ID "
                      "where A.AUDIT_ID = :A",
                      {{"A", copied}}),
              QStringList{"Monthly close"});
    EXPECT_EQ(db.scalar("select count(distinct FOLDER_ID) from AD_DOCUMENT_ASCERTAINMENTS "
                        "where AUDIT_ID in (:A, :B)",
                        {{"A", auditID}, {"B", copied}})
                  .toInt(),
              2);
    EXPECT_TRUE(stored(copy("ERRORS;")).isEmpty());
}

TEST_F(Findings, ADeadlineBeforeTheFindingsDayIsRefusedAndNothingIsStored)
{
    const QDate today = QDate::currentDate();
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        ui.type(dialog, "ASCERTAINMENT_TITLE", "Stock count");
        ui.type(dialog, "IDENTIFIED_ON", DateText(today));
        ui.type(dialog, "DEADLINE_DATE", DateText(today.addDays(-1)));
        ui.expectError("The deadline date cannot be before the day the finding was identified.");
        ui.trigger(dialog, "acSave");
        ui.verify();
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(frame, "acNew");
    EXPECT_TRUE(stored(auditID).isEmpty());
    window.close();

    // The server refuses it too, whatever the program sends.
    EXPECT_THAT(errorOf([&] {
                    db.execute("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'X', null, null, 0, "
                               "null, 0, null, 0, null, 0, null, 0, null, null, null, 0, :D, null, :T, null, null, "
                               "null, null, null, 1)",
                               {{"I", paperID}, {"A", auditID}, {"D", today.addDays(-1)}, {"T", today}});
                }),
                HasSubstr("ERRFINDINGDEADLINEBEFOREDATE"));
    EXPECT_TRUE(stored(auditID).isEmpty());
}

// The edit window stores a new finding as soon as its first detail needs it, but in the window's own transaction:
// cancelling leaves neither the finding nor its details behind.
TEST_F(Findings, CancellingANewFindingWithDetailsStoresNothing)
{
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        ui.type(dialog, "ASCERTAINMENT_TITLE", "Stock count");
        dialog.qryDetails.append();
        dialog.qryDetails.set("ASCERT_CRITERION", "Monthly count");
        dialog.qryDetails.post();
        ASSERT_FALSE(dialog.qryFinding["ASCERTAINMENT_ID"].isNull()) << "the detail needed its finding";
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(frame, "acNew");
    ui.verify();
    window.close();
    EXPECT_TRUE(stored(auditID).isEmpty());
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS_DATA").toInt(), 0);
}

/// A new finding in which nothing was entered is not stored by Save: the finding starts with the first change in its
/// editor. Save stored a blank finding, with a folder and a discussion of its own, in the paper's list.
TEST_F(Findings, ANewFindingSavedWithNothingEnteredStoresNone)
{
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    ui.expectDialog<TAuditDataAscertainmentsEditForm>(
        [&](TAuditDataAscertainmentsEditForm& dialog) { ui.trigger(dialog, "acSave"); });
    ui.trigger(frame, "acNew");
    ui.verify();
    EXPECT_EQ(findingsOfB11().DM().fbdsAscertainments.rowCount(), 0);
    window.close();
    EXPECT_EQ(stored(auditID), QStringList{});
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where OBJECT_TYPE = 'Finding'").toInt(), 0);
}

/// The captions of the commands that the editor shows: its own, and any on a status bar.
QStringList CommandsShown(QWidget& editor)
{
    QStringList shown;
    for (QAbstractButton* button : editor.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove('&');
        auto* tool = qobject_cast<QToolButton*>(button);
        const QString name = tool && tool->defaultAction() ? tool->defaultAction()->objectName() : QString();
        if (button->isVisible() && (QStringList{"Save", "Cancel", "Close"}.contains(caption) || name == "acRefresh"))
            shown << (caption.isEmpty() ? name : caption);
    }
    for (QStatusBar* bar : editor.findChildren<QStatusBar*>()) {
        if (bar->isVisible())
            shown << "status bar";
    }
    shown.sort();
    return shown;
}

/// The editor loads the finding and saves it: Save stores it, Cancel leaves it, and closing with a change asks whether
/// to apply it, where Cancel keeps the window with what was typed. It has no Refresh, which would store or drop the
/// typing by a question of its own, and while it edits no Close; read-only it offers Close alone.
TEST_F(Findings, TheEditorIsSavedCancelledOrClosedWithAQuestionAndHasNoRefresh)
{
    const auto titles = [&] {
        return db.rows("select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A",
                       {{"A", auditID}});
    };
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    const QStringList editing{"Cancel", "Save"};
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        EXPECT_EQ(CommandsShown(dialog), editing);
        EXPECT_FALSE(UiDriver::isEnabled(dialog, "acClose"));
        EXPECT_TRUE(dialog.findChildren<QAction*>("acRefresh").isEmpty()) << "a Refresh that F5 reaches";
        ui.type(dialog, "ASCERTAINMENT_TITLE", "Stock count");
        ui.expectMessage(dialog.windowTitle() + ": \nApply updates?", "Cancel");
        dialog.close();
        ui.verify();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(UiDriver::text(dialog, "ASCERTAINMENT_TITLE"), "Stock count");
        EXPECT_EQ(titles(), QStringList{}) << "stored before the answer";
        ui.expectMessage("Apply updates?", "Yes");
        dialog.close();
        ui.verify();
    });
    ui.trigger(frame, "acNew");
    ui.verify();
    EXPECT_EQ(stored(auditID), QStringList{"<null>|Stock count|0|0|ANNA"});

    const auto edit = [&](const QString& title, const std::function<void(TAuditDataAscertainmentsEditForm&)>& leave) {
        ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
            EXPECT_EQ(CommandsShown(dialog), editing);
            ui.type(dialog, "ASCERTAINMENT_TITLE", title);
            leave(dialog);
        });
        ui.trigger(frame, "acEdit");
        ui.verify();
    };
    edit("Closed and not applied", [&](QWidget& dialog) {
        ui.expectMessage("Apply updates?", "No");
        dialog.close();
    });
    edit("Cancelled", [&](QWidget& dialog) { ui.trigger(dialog, "acCancel"); });
    EXPECT_EQ(titles(), QStringList{"Stock count"});
    edit("Stock count at year end", [&](QWidget& dialog) { ui.trigger(dialog, "acSave"); });
    EXPECT_EQ(titles(), QStringList{"Stock count at year end"});

    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        EXPECT_EQ(CommandsShown(dialog), QStringList{"Close"});
        for (const char* command : {"acSave", "acCancel"})
            EXPECT_FALSE(UiDriver::isEnabled(dialog, command)) << command;
        EXPECT_FALSE(dialog.DM.UpdateTransaction.isActive()) << "a finding shown to be read opened a write transaction";
        ui.trigger(dialog, "acClose");
    });
    ui.trigger(frame, "acDetails");
    ui.verify();
    window.close();
}

/// The findings window's lists and the editor's details keep the column captions a user gave them, each under its own
/// window, until they are reset.
TEST_F(Findings, RenamedColumnCaptionsOfTheWindowAndTheEditorAreKept)
{
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    const auto editDetails = [&](const std::function<void(TAuditDataAscertainmentsEditForm&, DataGrid&)>& work) {
        ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
            work(dialog, UiDriver::find<DataGrid>(dialog, "grDetails"));
            ui.trigger(dialog, "acCancel");
        });
        ui.trigger(frame, "acNew");
        ui.verify();
    };
    editDetails([](TAuditDataAscertainmentsEditForm& dialog, DataGrid& details) {
        EXPECT_EQ(dialog.GetGridList().size(), 1u);
        details.columns().find("ASCERT_REASON")->title("Root cause");
        dialog.SaveGridListCaptions();
    });
    editDetails([](TAuditDataAscertainmentsEditForm& dialog, DataGrid& details) {
        EXPECT_EQ(details.columns().find("ASCERT_REASON")->title(), "Root cause");
        dialog.ResetGridListCaptions();
    });
    editDetails([](TAuditDataAscertainmentsEditForm&, DataGrid& details) {
        EXPECT_EQ(details.columns().find("ASCERT_REASON")->title(), "Cause");
    });
    window.close();

    const auto showFindings = [&](const std::function<void(TAuditDataAscertainmentsForm&)>& work) {
        ui.expectDialog<TAuditDataAscertainmentsForm>([&](TAuditDataAscertainmentsForm& shown) {
            work(shown);
            ui.trigger(shown, "acCloseFindings");
        });
        findingsOfB11().Show();
        ui.verify();
    };
    showFindings([](TAuditDataAscertainmentsForm& shown) {
        shown.fraAscertainments.dgAscertainments.columns().find("ASCERTAINMENT_TITLE")->title("Heading");
        shown.fraAscertainments.dgAscertainmentDetails.columns().find("ASCERT_EFFECT")->title("Consequence");
        shown.SaveGridListCaptions();
    });
    showFindings([](TAuditDataAscertainmentsForm& shown) {
        EXPECT_EQ(shown.fraAscertainments.dgAscertainments.columns().find("ASCERTAINMENT_TITLE")->title(), "Heading");
        EXPECT_EQ(shown.fraAscertainments.dgAscertainmentDetails.columns().find("ASCERT_EFFECT")->title(),
                  "Consequence");
        shown.ResetGridListCaptions();
    });
}

TEST_F(Findings, DeadlineStatesFollowStatusAndDays)
{
    struct Case
    {
        int status;
        std::optional<int> days;
        int state;
    };
    const std::vector<Case> cases{{0, std::nullopt, 0},
                                  {6, std::nullopt, 0},
                                  {6, -5, 1},
                                  {4, -5, 5},
                                  {5, 2, 5},
                                  {0, 0, 3},
                                  {2, 6, 3},
                                  {7, 7, 2},
                                  {1, -1, 4}};
    for (const Case& each : cases)
        db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, null, null, null, 0, null, 0, null, 0, null, 0, "
                   "null, 0, null, null, null, :S, :D, null, :T, null, null, null, null, null, 1)",
                   {{"I", paperID},
                    {"A", auditID},
                    {"S", each.status},
                    {"D", each.days ? Value(QDate::currentDate().addDays(*each.days)) : Value()},
                    {"T", QDate::currentDate().addDays(-10)}});
    QStringList expected;
    for (const Case& each : cases)
        expected << QString::number(each.state);
    EXPECT_EQ(db.rows("select EXPIRATION_STATUS from VIEW_ENGAGEMENT_ASCERTAINMENTS where AUDIT_ID = :A "
                      "order by ASCERTAINMENT_ID",
                      {{"A", auditID}}),
              expected);
    // Reaching "reviewed" dates the finding once; closing keeps that date.
    const qint64 id = db.scalar("select max(ASCERTAINMENT_ID) from AD_DOCUMENT_ASCERTAINMENTS").toInt64();
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 5, REVIEWED_DATE = null, ASCERTAINMENT = '' "
               "where ASCERTAINMENT_ID = :F",
               {{"F", id}});
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 6 where ASCERTAINMENT_ID = :F", {{"F", id}});
    EXPECT_EQ(db.rows("select iif(REVIEWED_DATE = current_date, 1, 0), iif(CLOSED_DATE = current_date, 1, 0), "
                      "coalesce(ASCERTAINMENT, '<null>') from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :F",
                      {{"F", id}}),
              QStringList{"1|1|<null>"});
}

TEST_F(Findings, ASecondMemberWhoMayOnlyReadSeesThemAndChangesNothing)
{
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', 'Sales after year end', 0, null, "
               "0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
               {{"I", paperID}, {"A", auditID}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
    services.restart("BEN");
    TInstance<TTemplateItemEditForm> window(b11(), true);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    expectOnlyDetailsOffered(frame);
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        EXPECT_EQ(UiDriver::text(dialog, "ASCERTAINMENT_TITLE"), "Cut-off");
        EXPECT_TRUE(dialog.qryFinding.isReadOnly());
        ui.screenshotInBothPalettes(dialog, "finding_details_dialog");
        ui.trigger(dialog, "acClose");
    });
    ui.trigger(frame, "acDetails");
    // The finding's files show when their page is chosen.
    for (QTabWidget* tabs : frame.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == "Attached files")
                tabs->setCurrentIndex(i);
        }
    }
    UiDriver::settle();
    auto* files = frame.findChild<TAuditDataAttachmentsFrameTemplate*>("fraAttachments");
    EXPECT_TRUE(files && files->isVisible()) << "the page is empty";
    // Deleting is nothing on a paper that he may only read, and the server refuses it whatever the program does.
    findingsOfB11().Delete({db.scalar("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS").toInt64()});
    window.close();
    EXPECT_EQ(stored(auditID), QStringList{"F-9|Cut-off|0|0|SYSDBA"});
}

// Recording, changing and deleting a finding take "Work on engagements" at write, whatever the access to the paper:
// Cara, who may only read engagements, has full access to B11 and is offered none of them, where she typed a whole
// finding into the dialog before the server refused it.
TEST_F(Findings, AMemberWhoWorksOnEngagementsAtReadIsOfferedNoChangeOfAFinding)
{
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', 'Sales after year end', 0, null, "
               "0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
               {{"I", paperID}, {"A", auditID}});
    addReaderWithFullAccess("CARA");
    services.restart("CARA");
    ASSERT_EQ(b11().AccessPermissions(), aalFull);
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    expectOnlyDetailsOffered(frame);
    window.close();

    services.restart("ANNA");
    TInstance<TTemplateItemEditForm> annas(b11(), false);
    ui.show(annas);
    for (const char* action : {"acNew", "acEdit", "acDelete"})
        EXPECT_TRUE(UiDriver::isEnabled(page(annas), action)) << action;
    annas.close();
}

// Print reads the findings again, as they are stored now, and leaves the page on the finding the user chose, with its
// details and files: a template's "Attachments" are the files of that finding.
TEST_F(Findings, PrintLeavesThePageOnTheFindingTheUserChose)
{
    for (const char* code : {"F-1", "F-2", "F-3"})
        db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, :C, 'Cut-off', 'Sales after year end', 0, null, "
                   "0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
                   {{"I", paperID}, {"A", auditID}, {"C", code}});
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    DataSet& findings = findingsOfB11().DM().fbdsAscertainments;
    ASSERT_TRUE(findings.locate("ASCERTAINMENT_CODE", "F-3"));
    const Value folder = findings["FOLDER_ID"];
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Cut-off of sales' where "
               "ASCERTAINMENT_CODE = 'F-3'");
    ui.expectDialog<TVelReportTemplatesChooseReportForm>(
        [&](TVelReportTemplatesChooseReportForm& chooser) { ui.trigger(chooser, "acClose"); });
    ui.trigger(frame, "acPrint");
    ui.verify();
    EXPECT_EQ(findings["ASCERTAINMENT_CODE"].toString(), "F-3");
    EXPECT_EQ(findings["ASCERTAINMENT_TITLE"].toString(), "Cut-off of sales");
    EXPECT_EQ(findingsOfB11().DM().DMAttachments.FolderID(), folder);
    window.close();
}

// A finding names a process, a unit of the auditee structure and two of the client's contact persons, and keeps none of
// them from being deleted: it stays whole, lists them without a name, and is saved as before.
TEST_F(Findings, AFindingOutlivesTheProcessTheUnitAndTheContactsItNames)
{
    const Value client = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    const Value list = insertRow(db, "NOM_AUDITEE_PROCESSES",
                                 {{"PROCESSES_CODE", "P"}, {"PROCESSES_NAME", "Processes"}}, "PROCESSES_ID");
    const Value structure = insertRow(db, "NOM_AUDITEE_STRUCTURES",
                                      {{"STRUCTURE_CODE", "S"}, {"STRUCTURE_NAME", "Structure"}}, "STRUCTURE_ID");
    const Params parties{{"P", insertRow(db, "NOM_AUDITEE_PROCESS_ITEMS",
                                         {{"PROCESS_NAME", "Purchasing"}, {"PROCESSES_ID", list}}, "PROCESS_ID")},
                         {"U", insertRow(db, "NOM_AUDITEES",
                                         {{"AUDITEE_NAME", "Warehouse"}, {"STRUCTURE_ID", structure}}, "AUDITEE_ID")},
                         {"R", insertRow(db, "CRM_CONTRACTOR_EMPLOYEES",
                                         {{"EMPLOYEE_NAME", "Ada Brook"}, {"CONTRACTOR_ID", client}}, "EMPLOYEE_ID")},
                         {"M", insertRow(db, "CRM_CONTRACTOR_EMPLOYEES",
                                         {{"EMPLOYEE_NAME", "Tom Hale"}, {"CONTRACTOR_ID", client}}, "EMPLOYEE_ID")}};
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', 'Sales after year end', 0, null, "
               "0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, :P, :U, null, :R, :M, 1)",
               Params(parties).set("I", paperID).set("A", auditID));
    const auto listed = [&] {
        TAuditDataAscertainments& findings = findingsOfB11();
        findings.Load();
        DataSet& list = findings.DM().fbdsAscertainments;
        QStringList names;
        for (const char* column : {"ASCERTAINMENT_TITLE", "PROCESS_NAME", "AUDITEE_STRUCTURE_NAME",
                                   "RESPONSIBLE_PERSON_NAME", "AREA_MANAGER_NAME"})
            names << (list[column].isNull() ? "-" : list[column].toString());
        return names.join('|');
    };
    EXPECT_EQ(listed(), "Cut-off|Purchasing|Warehouse|Ada Brook|Tom Hale");

    for (const auto& [table, key, name] :
         {std::tuple{"NOM_AUDITEE_PROCESS_ITEMS", "PROCESS_ID", "P"}, std::tuple{"NOM_AUDITEES", "AUDITEE_ID", "U"},
          std::tuple{"CRM_CONTRACTOR_EMPLOYEES", "EMPLOYEE_ID", "R"},
          std::tuple{"CRM_CONTRACTOR_EMPLOYEES", "EMPLOYEE_ID", "M"}})
        EXPECT_NO_THROW(db.execute(QString("delete from %1 where %2 = :ID").arg(table, key), {{"ID", parties[name]}}))
            << table;
    EXPECT_EQ(listed(), "Cut-off|-|-|-|-");

    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        ui.type(dialog, "ASCERTAINMENT_TITLE", "Cut-off of sales");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(frame, "acEdit");
    ui.verify();
    window.close();
    EXPECT_EQ(stored(auditID), QStringList{"F-9|Cut-off of sales|0|0|SYSDBA"});
}

// Two of three findings chosen go after one question that counts them; the third stays.
TEST_F(Findings, TheFindingsChosenTogetherGoAfterOneQuestion)
{
    for (const char* code : {"F-1", "F-2", "F-3"})
        db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, :C, :C, 'Noted', 0, null, 0, null, 0, null, "
                   "0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
                   {{"I", paperID}, {"A", auditID}, {"C", code}});
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    GridDriver list(frame.dgAscertainments);
    list.select("ASCERTAINMENT_CODE", "F-1");
    list.select("ASCERTAINMENT_CODE", "F-3", Qt::ControlModifier);
    ui.expectMessage("Delete 2 selected findings?", "No");
    ui.trigger(frame, "acDelete");
    EXPECT_EQ(stored(auditID).size(), 3);
    ui.expectMessage("Delete 2 selected findings?", "Yes");
    ui.trigger(frame, "acDelete");
    EXPECT_EQ(stored(auditID), QStringList{"F-2|F-2|0|0|SYSDBA"});
    EXPECT_EQ(frame.dgAscertainments.dataSet()->rowCount(), 1);
    window.close();
}

// In the findings window both the list of findings and the details of the current one have their navigators, with a
// finding as without one.
TEST_F(Findings, TheFindingsWindowHasANavigatorUnderEitherList)
{
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        TInstance<TAuditDataAscertainmentsForm> window(findingsOfB11());
        ui.show(window);
        TAuditDataFrameAscertainments& frame = window.fraAscertainments;
        for (const DataGrid* grid : {&frame.dgAscertainments, &frame.dgAscertainmentDetails}) {
            const auto* position = grid->findChild<QWidget*>("lbGridPosition");
            EXPECT_TRUE(position && position->isVisible()) << grid->objectName().toStdString();
        }
        ui.screenshot(window, QString("findings_window_") + when);
        window.close();
    };
    check("empty");
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', 'Sales after year end', 0, null, "
               "0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
               {{"I", paperID}, {"A", auditID}});
    findingsOfB11().Unload();
    check("one");
}

// A paper's list of findings shows the columns of a finding in their order; the rest of its fields wait in the column
// chooser.
TEST_F(Findings, TheListShowsAFindingsColumnsInTheirOrder)
{
    TInstance<TAuditDataAscertainmentsForm> window(findingsOfB11());
    ui.show(window);
    EXPECT_EQ(GridDriver(window.fraAscertainments.dgAscertainments).titles().join("|").toStdString(),
              "Expiration status|Code|Title|Status|Risk level|Due date|Finding|Recommendations|Reviewer's comment|"
              "Conclusion|Area manager|Responsible person|Corrective measures|Auditee's comment|Requested due date|"
              "Process name");
    window.close();
}

/// The editor's General page stands in rows: the code and the title; the status, the deadline, the requested new due
/// date, the day identified and the risk level; the area manager and the responsible person with the choice of whose
/// people are offered; the process; the subsidiary and the structure; the flag for the web system. Each row lies
/// below the one before it, its controls side by side in that order under their own captions, and nothing is cut
/// short, neither at the window's size nor at the least it may be made.
TEST_F(Findings, TheGeneralPageStandsInItsRowsInTheirOrder)
{
    const std::vector<std::vector<std::pair<const char*, const char*>>> rows = {
        {{"ASCERTAINMENT_CODE", "Code"}, {"ASCERTAINMENT_TITLE", "Title"}},
        {{"FINDING_STATE", "Status"},
         {"DEADLINE_DATE", "Deadline date"},
         {"REQUESTED_NEW_DEADLINE", "Requested new due date"},
         {"IDENTIFIED_ON", "Identified on"},
         {"ASCERTAINMENT_RISK_LEVEL", "Risk level"}},
        {{"AREA_MANAGER_ID", "Area manager"},
         {"RESPONSIBLE_PERSON_ID", "Responsible person"},
         {"acCurrentClient", nullptr},
         {"acAllClients", nullptr}},
        {{"PROCESS_ID", "Process"}},
        {{"SUBSIDARY_ID", "Auditee/Auditee subsidiary"}, {"AUDITEE_STRUCTURE_ID", "Auditee structure"}},
        {{"SHOW_IN_TRACKING_SYSTEM", nullptr}}};
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
        const auto control = [&](const char* name) -> QWidget& {
            if (QString(name).startsWith("ac")) {
                for (auto* button : dialog.findChildren<QToolButton*>())
                    if (button->defaultAction() && button->defaultAction()->objectName() == name)
                        return *button;
                ADD_FAILURE() << "no button of " << name;
            }
            return ui.find<QWidget>(dialog, name);
        };
        const auto place = [&](const QWidget& widget) { return QRect(widget.mapTo(&dialog, QPoint()), widget.size()); };
        const auto caption = [&](const QWidget& editor) {
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                if (label->buddy() == &editor && label->isVisible())
                    return label->text().remove(" *");
            return QString();
        };
        const auto expectRows = [&](const QString& size) {
            SCOPED_TRACE(size.toStdString());
            int bottomOfRowAbove = -1;
            for (const auto& row : rows) {
                std::optional<QRect> before;
                int bottom = -1;
                for (const auto& [name, words] : row) {
                    const QWidget& widget = control(name);
                    const QRect at = place(widget);
                    EXPECT_TRUE(widget.isVisible()) << name;
                    EXPECT_GT(at.top(), bottomOfRowAbove) << name << " does not stand below the row above it";
                    EXPECT_TRUE(dialog.rect().contains(at)) << name << " runs past the window";
                    if (before) {
                        EXPECT_TRUE(at.top() <= before->bottom() && before->top() <= at.bottom())
                            << name << " does not stand on the row of the control before it";
                        EXPECT_GT(at.left(), before->right()) << name << " does not follow the control before it";
                    }
                    if (words) {
                        EXPECT_EQ(caption(widget), words) << name;
                    }
                    before = at;
                    bottom = std::max(bottom, at.bottom());
                }
                bottomOfRowAbove = bottom;
            }
            // Its tabs too, which at its least size hid "Corrective measures" behind their arrows.
            EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
        };
        expectRows("as it opens");
        // It opens as high as its pages ask, not as high as the screen, which left the General page's rows in the top
        // third of the window above an empty pane; nor as high as the Finding page's details list would like, which
        // left a band as high under the General page's rows. That list takes the room the window has beside the
        // finding's text, and there shows a detail of four lines whole.
        EXPECT_LE(dialog.height(), dialog.sizeHint().height());
        EXPECT_LE(dialog.height(), dialog.minimumSizeHint().height()) << "higher than its pages need";
        ui.screenshotInBothPalettes(dialog, "finding_edit_dialog_general");
        const QSize opened = dialog.size();
        dialog.resize(dialog.minimumSize());
        UiDriver::settle();
        expectRows(QString("at its least size, %1x%2").arg(dialog.width()).arg(dialog.height()));
        ui.screenshot(dialog, "finding_edit_dialog_general_least");
        dialog.resize(opened);
        ui.trigger(dialog, "acCancel");
    });
    ui.trigger(frame, "acNew");
    ui.verify();
    window.close();
}

TEST_F(Findings, TheCompletionDialogOffersTheFollowUpOfFindings)
{
    TInstance<TAuditDataMethodsCompleteAudit> dialog(auditID);
    ui.show(dialog);
    EXPECT_TRUE(UiDriver::isShown(dialog, "chFindingNotification"));
    EXPECT_TRUE(UiDriver::isShown(dialog, "chOpenFindings"));
    ui.check(dialog, "chOpenFindings");
    EXPECT_EQ(dialog.Parameters()["OPEN_FINDINGS"].toInt(), 1);
    EXPECT_THAT(dialog.CopyOptionsString().toStdString(), HasSubstr("DOCASC;"));
    dialog.close();
}

// Each finding is deleted on its own: one that the server refuses leaves those before it deleted and those after it
// stored, and the list shows what is stored.
TEST_F(Findings, DeletingSeveralKeepsThoseDeletedBeforeOneIsRefusedAndLeavesTheRest)
{
    for (const char* code : {"F-1", "F-2", "F-3"})
        db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, :C, :C, 'Noted', 0, null, 0, null, 0, null, "
                   "0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
                   {{"I", paperID}, {"A", auditID}, {"C", code}});
    db.execute("create trigger TEST_REFUSE_F2 for AD_DOCUMENT_ASCERTAINMENTS before delete as declare X integer; "
               "begin if (old.ASCERTAINMENT_CODE = 'F-2') then X = 1 / 0; end");
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    GridDriver list(frame.dgAscertainments);
    list.select("ASCERTAINMENT_CODE", "F-1");
    for (const char* code : {"F-2", "F-3"})
        list.select("ASCERTAINMENT_CODE", code, Qt::ControlModifier);
    ui.expectMessage("Delete 3 selected findings?", "Yes");
    ui.expectError("divide by zero");
    ui.trigger(frame, "acDelete");
    ui.verify();
    EXPECT_EQ(stored(auditID), (QStringList{"F-2|F-2|0|0|SYSDBA", "F-3|F-3|0|0|SYSDBA"}));
    EXPECT_EQ(list.rows({"ASCERTAINMENT_CODE"}), (QStringList{"F-2", "F-3"}));
    window.close();
}

/// A finding that a colleague deleted while the paper's list still showed it is not opened as a new one: the editor
/// took the empty record for a new finding's, and its Save added one with what the user typed.
TEST_F(Findings, AFindingThatIsGoneIsNotOpenedForEditingAsANewOne)
{
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', null, 0, null, 0, null, 0, null, "
               "0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, 1)",
               {{"I", paperID}, {"A", auditID}});
    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    TAuditDataFrameAscertainments& frame = page(window);
    db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS");
    ui.onOtherDialog([&](QWidget& shown) {
        if (auto* editor = dynamic_cast<TAuditDataAscertainmentsEditForm*>(&shown)) {
            ui.type(*editor, "ASCERTAINMENT_TITLE", "Typed into nobody's finding");
            ui.trigger(*editor, "acSave");
        }
    });
    ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    ui.trigger(frame, "acEdit");
    ui.verify();
    EXPECT_EQ(stored(auditID), QStringList{});
    EXPECT_EQ(findingsOfB11().DM().fbdsAscertainments.rowCount(), 0) << "the list shows it gone";
    window.close();
}

/// Two members on one finding: what a colleague stored while the editor stood open is kept by its save where the editor
/// left that field as it read it; a field both changed takes the later save's value.
TEST_F(Findings, TheEditorsSaveKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeft)
{
    const QStringList& columns = TFindingFields::Arguments();
    struct Case
    {
        const char* what;
        /// BEN's column and value, saved while ANNA's editor is open; ANNA's field, typed there.
        const char* his;
        Value hisValue;
        const char* hers;
        const char* herValue;
        /// "his|hers" as stored after ANNA's save.
        const char* stored;
    };
    const Case cases[] = {
        {"a text", "RECOMMENDATIONS", "Reconcile every month.", "ASCERTAINMENT_TITLE", "Cut-off of sales",
         "Reconcile every month.|Cut-off of sales"},
        {"a risk level", "ASCERTAINMENT_RISK_LEVEL", 3, "ASCERTAINMENT_TITLE", "Late invoices", "3|Late invoices"},
        {"the same field", "ASCERTAINMENT_TITLE", "Ben's title", "ASCERTAINMENT_TITLE", "Anna's title",
         "Anna's title|Anna's title"},
    };
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', 'Sales after year end', 0, "
               "null, 0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, "
               "null, 1)",
               {{"I", paperID}, {"A", auditID}});
    const Value finding = db.scalar("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db.execute("update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Cut-off', RECOMMENDATIONS = null, "
                   "ASCERTAINMENT_RISK_LEVEL = 2 where ASCERTAINMENT_ID = :S",
                   {{"S", finding}});
        TInstance<TTemplateItemEditForm> window(b11(), false);
        ui.show(window);
        TAuditDataFrameAscertainments& frame = page(window);
        ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
            // His editor sends only the column he changed.
            Params his{{"S", finding}, {"A", auditID}, {"CHANGED", QString(",%1,").arg(test.his)}};
            for (const QString& column : columns)
                his.set(column, column == test.his ? test.hisValue : Value());
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            saving.execute(SqlText::dynamic("execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:S, :A, :" +
                                            columns.join(", :") + ", :CHANGED)"),
                           his);
            saving.commit();
            ui.type(dialog, test.hers, test.herValue);
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(frame, "acEdit");
        ui.verify();
        EXPECT_EQ(db.rows(QString("select %1, %2 from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :S")
                              .arg(test.his, test.hers),
                          {{"S", finding}}),
                  QStringList{test.stored});
        EXPECT_EQ(db.scalar("select ASCERTAINMENT from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :S",
                            {{"S", finding}}),
                  "Sales after year end")
            << "a text neither changed";
        window.close();
    }
}

/// The same for a finding's details: a colleague's change of another text of a detail is kept, a text both changed
/// takes the later save's, and a detail the colleague deleted meanwhile is refused, not stored as saved.
TEST_F(Findings, TheEditorsSaveOfADetailKeepsWhatAColleagueChangedMeanwhileInTheTextsItLeft)
{
    struct Case
    {
        const char* what;
        /// BEN's text and value, saved while ANNA's editor is open (none: he deletes the detail); ANNA's, typed there.
        const char* his;
        const char* hisValue;
        const char* hers;
        const char* herValue;
        /// "his|hers" as stored after ANNA's save; for a deleted detail, the message she is shown.
        const char* stored;
    };
    const Case cases[] = {
        {"another text", "ASCERT_REASON", "Staff turnover", "ASCERT_CRITERION", "Monthly close",
         "Staff turnover|Monthly close"},
        {"the same text", "ASCERT_EFFECT", "Ben's effect", "ASCERT_EFFECT", "Anna's effect",
         "Anna's effect|Anna's effect"},
        {"a deleted detail", nullptr, nullptr, "ASCERT_STATE", "Late",
         "The record has been deleted by another user, or is no longer available to you."},
    };
    // The refusal reaches the user as the program tells it.
    const ErrorsToldByTheProgram programErrors;
    db.execute("execute procedure ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-9', 'Cut-off', 'Sales after year end', 0, "
               "null, 0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, null, null, null, "
               "null, 1)",
               {{"I", paperID}, {"A", auditID}});
    const Value finding = db.scalar("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS_DATA");
        const Value detail =
            db.scalar("select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:S, :A, 'Open', 'Weekly', 'None', 'Small')",
                      {{"S", finding}, {"A", auditID}});
        TInstance<TTemplateItemEditForm> window(b11(), false);
        ui.show(window);
        TAuditDataFrameAscertainments& frame = page(window);
        ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
            Connection colleague(db.options("BEN"));
            Transaction saving(colleague);
            if (test.his) {
                // His editor sends only the text he changed.
                Params his{{"D", detail}, {"S", finding}, {"A", auditID}, {"CHANGED", QString(",%1,").arg(test.his)}};
                for (const char* text : {"ASCERT_STATE", "ASCERT_CRITERION", "ASCERT_REASON", "ASCERT_EFFECT"})
                    his.set(text, text == QString(test.his) ? Value(test.hisValue) : Value());
                saving.execute(Sql{"execute procedure UPDATE_AD_DOC_ASCRT_DATA(:D, :S, :A, :ASCERT_STATE, "
                                   ":ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT, :CHANGED)"},
                               his);
            } else {
                saving.execute(Sql{"execute procedure DELETE_AD_DOC_ASCRT_DATA(:D, :S, :A)"},
                               {{"D", detail}, {"S", finding}, {"A", auditID}});
            }
            saving.commit();
            ASSERT_EQ(dialog.qryDetails.rowCount(), 1);
            // As the grid of details posts a row the user leaves, through the guard.
            if (!test.his)
                ui.expectMessage(test.stored);
            guard([&] {
                dialog.qryDetails.edit();
                dialog.qryDetails.set(test.hers, test.herValue);
                dialog.qryDetails.post();
            });
            if (!test.his) {
                ui.verify();
                EXPECT_EQ(dialog.qryDetails[test.hers], test.herValue) << "the editor keeps the change";
                ui.trigger(dialog, "acCancel");
                return;
            }
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(frame, "acEdit");
        ui.verify();
        if (test.his)
            EXPECT_EQ(db.rows(QString("select %1, %2 from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID = :D")
                                  .arg(test.his, test.hers),
                              {{"D", detail}}),
                      QStringList{test.stored});
        else
            EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS_DATA").toInt(), 0)
                << "nothing stored in the deleted detail's place";
        window.close();
    }
}

} // namespace
} // namespace quenley::test
