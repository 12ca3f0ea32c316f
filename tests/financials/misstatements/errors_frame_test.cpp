#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/archive_settings.h"
#include "engagement/views/memo_frame.h"
#include "financials/misstatements/errors_form.h"
#include "financials/misstatements/misstatements_fixture.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "platform/data/connection.h"
#include "platform/data/statement_hook.h"
#include "platform/data/transaction.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/editors/lookup_editor.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/database/landing_write.h"
#include "support/grid/grid_driver.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/settings/vel_properties.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Anna records the misstatements of B11 on the server, against an overall materiality of 100 thousand with 50 % as
/// performance materiality and 2.5 thousand as the threshold of uncorrected misstatements.
class ErrorsFrame : public MisstatementsFixture
{
protected:
    ErrorsFrame() : MisstatementsFixture("2.5") { services.restart("ANNA"); }

    /// An adjusting entry of B11 with one closing line, as another client of the database writes it.
    void addAdjustment(int type, bool posted, int closing)
    {
        MisstatementsFixture::addAdjustment(paperID, type, posted, closing);
    }

    TAuditDataErrors& errorsOfB11() { return static_cast<TAuditDataErrors&>(b11().Part<IAuditDataErrors>()); }
};

TEST_F(ErrorsFrame, RecordsLineErrorsAndTheInformationalErrorWithTheWarningColoursOfMateriality)
{
    addAdjustment(0, false, 3000);
    addAdjustment(0, false, 2000);
    addAdjustment(1, true, 9000);
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    ui.screenshot(window, "errors-frame-adjustments");
    TAuditDataFrameErrors& frame = window.fraErrors;
    TAuditDataErrorsDM& dm = errorsOfB11().DM();

    // Performance materiality is 50 thousand; misstatements warn above 2,500 and errors above 50. Both thresholds
    // read in thousands, as they were decided.
    EXPECT_EQ(UiDriver::find<QLineEdit>(frame, "edImplementationMateriality").text(), "50");
    EXPECT_EQ(UiDriver::find<QLineEdit>(frame, "edMaterialMisstatements").text(), "2.50");
    EXPECT_EQ(frame.WarningMateriality(), Decimal(2500));
    const TErrorsColors& colours = AppProperties().ColorsProperties.ErrorsColors;
    const auto adjustmentColours = [&] {
        std::vector<QColor> list;
        for (const Row& row : dm.mtAdjustments.rows())
            list.push_back(frame.AdjustmentColor(row));
        return list;
    };
    EXPECT_EQ(adjustmentColours(), (std::vector<QColor>{colours.Warning, QColor(), colours.Reclassified}));

    // The errors' page shows its grid once it is chosen.
    auto& tabs = UiDriver::find<QTabWidget>(frame);
    tabs.setCurrentIndex(1);
    UiDriver::settle();
    EXPECT_TRUE(frame.dgAIErrors.isVisible());
    for (const auto& [value, fixed] : {std::pair{60, 0}, {40, 0}, {-70, 1}}) {
        dm.mtSFPErrors.append({{"ACCOUNTITEM_ID", receivables}, {"ERROR_VALUE", value}, {"ERROR_FIXED", fixed}});
        dm.mtSFPErrors.post();
    }
    dm.mtISErrors.append({{"ACCOUNTISITEM_ID", revenue}, {"ERROR_VALUE", 51}, {"ERROR_NOTE", "Cut-off"}});
    dm.mtISErrors.post();
    std::vector<QColor> errorColours;
    for (const Row& row : dm.mtSFPErrors.rows())
        errorColours.push_back(frame.ErrorColor(row));
    EXPECT_EQ(errorColours, (std::vector<QColor>{colours.Warning, QColor(), colours.FixedError}));
    ui.screenshot(window, "errors-frame-sfp");

    tabs.setCurrentIndex(3);
    frame.InfoErrorMemo().SetContents("Related parties are not disclosed");
    frame.InfoErrorMemo().SaveMemo();
    // "Adjusted" is a box to tick, as it states what holds of the difference.
    auto& adjusted = UiDriver::find<QCheckBox>(frame, "acFixInfo");
    ui.check(frame, "acFixInfo");
    EXPECT_TRUE(adjusted.isChecked());
    EXPECT_TRUE(frame.InfoErrorMemo().ReadOnly());
    ui.screenshot(window, "errors-frame-disclosure");
    window.close();

    // Each row was stored as it was posted, and the server stamped who adjusted.
    EXPECT_EQ(db.rows("select E.ERROR_VALUE, E.ERROR_FIXED, coalesce(A.EMPLOYEE_ACCOUNT, '-') from "
                      "AD_ACCOUNTITEM_ERRORS E left join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = E.ERROR_FIXED_BY "
                      "where E.AUDIT_ID = :A order by E.ERROR_ID",
                      {{"A", auditID}}),
              QStringList({"60|0|-", "40|0|-", "-70|1|ANNA"}));
    EXPECT_EQ(
        db.rows("select INFOERROR, INFOERROR_FIXED from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A", {{"A", auditID}}),
        QStringList{"Related parties are not disclosed|1"});

    // Opened again, the stored text is there, and the engagement file's element lists it all.
    errorsOfB11().Unload();
    TInstance<TAuditDataErrorsForm> again(errorsOfB11());
    ui.show(again);
    EXPECT_EQ(again.fraErrors.InfoErrorMemo().Contents(), "Related parties are not disclosed");
    EXPECT_TRUE(UiDriver::find<QCheckBox>(again.fraErrors, "acFixInfo").isChecked()) << "the box shows what was stored";
    xml::Document document = xml::Document::fromText("<Item/>");
    errorsOfB11().WriteXML(document.root());
    const xml::Element errors = document.root().child("Errors");
    EXPECT_EQ(errors.evaluate("count(Adjustments/Adjustment)"), "3");
    EXPECT_EQ(errors.evaluate("count(SFPItemErrors/Error)"), "3");
    EXPECT_EQ(errors.evaluate("string(SFPItemErrors/Error[3]/@Fixed)"), "true");
    EXPECT_EQ(errors.evaluate("string(ISItemErrors/Error/@ISItemCode)"), "R");
    EXPECT_EQ(errors.evaluate("string(ISItemErrors/Error/Note)"), "Cut-off");
    EXPECT_EQ(errors.evaluate("string(InfoErrors/@fixed)"), "true");
    EXPECT_EQ(errors.evaluate("string(InfoErrors)"), "Related parties are not disclosed");
    EXPECT_EQ(errors.evaluate("string(Adjustments/Adjustment[1]/Entries/Entry/@CBDR)"), "3000.00");
    // The paper's page in the engagement file holds the same element, as an independent reader finds it.
    const QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path() + "/");
    settings.SetCreateHTMLFiles(false);
    QDir().mkpath(folder.filePath("items"));
    const QString page = b11().WriteXML(settings);
    const auto read = [&](const char* xpath) {
        QProcess xmllint;
        xmllint.start("xmllint", {"--xpath", xpath, page});
        EXPECT_TRUE(xmllint.waitForFinished(60'000));
        return QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed();
    };
    EXPECT_EQ(read("count(/StepItem/Errors/SFPItemErrors/Error)"), "3");
    EXPECT_EQ(read("string(/StepItem/Errors/ISItemErrors/Error/@Value)"), "51");
    EXPECT_EQ(read("string(/StepItem/Errors/InfoErrors)"), "Related parties are not disclosed");

    // Its shipped report runs on these data sets.
    const std::unique_ptr<TReportTemplate> report = errorsOfB11().GetReportTemplate();
    EXPECT_EQ(report->TemplateType(), "Audit.Errors");
    ASSERT_FALSE(report->LoadItems().isEmpty());
    for (TReportTemplateItem* item : report->LoadItems()) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item->SaveToStream(pdf);
        EXPECT_TRUE(pdf.data().startsWith("%PDF")) << item->Name().toStdString();
    }
}

// A colleague changes the rows while this window stands open: a row saved here writes what was changed here and keeps
// his others, so an error he marked adjusted stays adjusted when a note is typed here, and his text of the
// informational error stays when it is ticked here.
TEST_F(ErrorsFrame, ARowSavedHereKeepsWhatAColleagueChangedMeanwhileInTheFieldsItLeaves)
{
    TAuditDataErrorsDM& dm = errorsOfB11().DM();
    dm.mtSFPErrors.append({{"ACCOUNTITEM_ID", receivables}, {"ERROR_VALUE", 60}});
    dm.mtSFPErrors.post();
    dm.mtISErrors.append({{"ACCOUNTISITEM_ID", revenue}, {"ERROR_VALUE", 51}});
    dm.mtISErrors.post();
    dm.SetInfoErrorText("Draft");
    const Params here{{"A", auditID}};
    for (const char* table : {"AD_ACCOUNTITEM_ERRORS", "AD_INCOMESTATEMENT_ERRORS"})
        db.execute(QString("update %1 set ERROR_FIXED = 1, ERROR_TAX_RESULT = 12.50 where AUDIT_ID = :A").arg(table),
                   here);
    db.execute("update AD_DOCUMENT_INFOERRORS set INFOERROR = 'Related parties are not disclosed' where AUDIT_ID = :A",
               here);
    for (DataSet* errors : {&dm.mtSFPErrors, &dm.mtISErrors}) {
        errors->edit();
        errors->set("ERROR_NOTE", "Mine");
        errors->post();
    }
    dm.SetInfoErrorFixed(true);
    for (const char* table : {"AD_ACCOUNTITEM_ERRORS", "AD_INCOMESTATEMENT_ERRORS"})
        EXPECT_EQ(db.rows(QString("select ERROR_VALUE, ERROR_FIXED, ERROR_TAX_RESULT, ERROR_NOTE from %1 where "
                                  "AUDIT_ID = :A")
                              .arg(table),
                          here),
                  QStringList{table[3] == 'A' ? "60|1|12.50|Mine" : "51|1|12.50|Mine"})
            << table;
    EXPECT_EQ(db.rows("select INFOERROR, INFOERROR_FIXED from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A", here),
              QStringList{"Related parties are not disclosed|1"});
}

// Ben's change lands just as Anna's save of the same row is about to be written, after anything her window read
// before: the server reads the fields she left while it holds the row, so his adjusted mark and his text stay. An
// error he deleted meanwhile is refused as a change at the same moment.
TEST_F(ErrorsFrame, ARowSavedHereKeepsAColleaguesFieldStoredJustBeforeItIsWritten)
{
    TAuditDataErrorsDM& dm = errorsOfB11().DM();
    dm.mtSFPErrors.append({{"ACCOUNTITEM_ID", receivables}, {"ERROR_VALUE", 60}});
    dm.mtSFPErrors.post();
    dm.SetInfoErrorText("Draft");
    const Params here{
        {"A", auditID},
        {"I", paperID},
        {"L", receivables},
        {"E", db.scalar("select ERROR_ID from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", {{"A", auditID}})}};
    const auto ben = [&](const QString& statement) {
        Connection colleague(db.options("BEN"));
        Transaction write(colleague);
        write.execute(SqlText::dynamic(statement), here);
        write.commit();
    };
    {
        LandingWrite bens(db, "BEN", "UPDATE_AD_ACCOUNTITEM_ERRORS(:",
                          "execute procedure UPDATE_AD_ACCOUNTITEM_ERRORS(:E, :I, :L, :A, 1, 60, null, null, null, 0)",
                          here);
        dm.mtSFPErrors.edit();
        dm.mtSFPErrors.set("ERROR_NOTE", "Mine");
        dm.mtSFPErrors.post();
        EXPECT_TRUE(bens.landed());
    }
    {
        LandingWrite bens(db, "BEN", "UPDATE_AD_DOCUMENT_INFOERRORS(:",
                          "execute procedure UPDATE_AD_DOCUMENT_INFOERRORS(:I, :A, 'Related parties', 0)", here);
        dm.SetInfoErrorFixed(true);
        EXPECT_TRUE(bens.landed());
    }
    EXPECT_EQ(
        db.rows("select ERROR_VALUE, ERROR_FIXED, ERROR_NOTE from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", here),
        QStringList{"60|1|Mine"});
    EXPECT_EQ(db.rows("select INFOERROR, INFOERROR_FIXED from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A", here),
              QStringList{"Related parties|1"});

    ben("execute procedure DELETE_AD_ACCOUNTITEM_ERRORS(:E, :A)");
    dm.mtSFPErrors.edit();
    dm.mtSFPErrors.set("ERROR_NOTE", "Mine again");
    EXPECT_THAT(errorOf([&] { dm.mtSFPErrors.post(); }), HasSubstr("ERRROWGONE"));
    dm.mtSFPErrors.cancel();
    EXPECT_TRUE(db.rows("select ERROR_ID from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A", here).isEmpty());
}

TEST_F(ErrorsFrame, APaperWithoutErrorsWritesAnEmptyElementAndACompletedEngagementOnlyShows)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    xml::Document document = xml::Document::fromText("<Item/>");
    errorsOfB11().WriteXML(document.root());
    EXPECT_EQ(document.root().child("Errors").toXml(), "<Errors/>");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", auditID}});
    addAdjustment(0, false, 10);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    errorsOfB11().Unload();
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    UiDriver::settle();
    for (const char* action : {"acAddAdjustment", "acEditAdjustment", "acDeleteAdjustment", "acFixInfo"})
        EXPECT_FALSE(UiDriver::isEnabled(window.fraErrors, action)) << action;
    EXPECT_FALSE(UiDriver::find<QCheckBox>(window.fraErrors, "acFixInfo").isEnabled()) << "the box follows its rule";
    EXPECT_TRUE(UiDriver::isEnabled(window.fraErrors, "acAdjustmentDetails"));
    EXPECT_TRUE(window.fraErrors.InfoErrorMemo().ReadOnly());
    EXPECT_TRUE(errorsOfB11().DM().mtSFPErrors.isReadOnly());
    EXPECT_THAT(errorOf([&] { errorsOfB11().Save(); }), HasSubstr("The audit is completed"));
}

// The question counts what Delete takes, and No takes nothing: the selected entries go with their lines, the others
// stay, as the list shows at once.
TEST_F(ErrorsFrame, DeleteAsksForTheSelectedEntriesAndTakesOnlyThoseOnYes)
{
    for (const char* note : {"Cut-off", "Stock count", "Accruals"})
        MisstatementsFixture::addAdjustment(paperID, 0, false, 100, note);
    const auto stored = [&] {
        return db.rows("select A.ADJUSTMENT_NOTE, (select count(*) from AD_ADJUSTMENT_ENTRIES E where "
                       "E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID) from AD_ADJUSTMENTS A "
                       "where A.AUDIT_ID = :A order by A.ADJUSTMENT_NOTE",
                       {{"A", auditID}});
    };
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    GridDriver list(window.fraErrors.dgAdjustments);
    list.select("ADJUSTMENT_NOTE", "Cut-off");
    list.select("ADJUSTMENT_NOTE", "Accruals", Qt::ControlModifier);
    ui.expectMessage("Delete 2 selected adjustments?", "No");
    ui.trigger(window.fraErrors, "acDeleteAdjustment");
    EXPECT_EQ(stored(), (QStringList{"Accruals|1", "Cut-off|1", "Stock count|1"}));

    ui.expectMessage("Delete 2 selected adjustments?", "Yes");
    ui.trigger(window.fraErrors, "acDeleteAdjustment");
    EXPECT_EQ(stored(), QStringList{"Stock count|1"});
    EXPECT_EQ(list.rows({"ADJUSTMENT_NOTE"}), QStringList{"Stock count"});

    list.select("ADJUSTMENT_NOTE", "Stock count");
    ui.expectMessage("Delete selected adjustment?", "Yes");
    ui.trigger(window.fraErrors, "acDeleteAdjustment");
    ui.verify();
    EXPECT_TRUE(stored().isEmpty());
}

/// An entry that a colleague deleted while the paper's list showed it is refused when it is opened, to be edited or
/// looked at, and the list then shows it gone.
TEST_F(ErrorsFrame, AnEntryDeletedMeanwhileIsRefusedOnOpeningAndGoesFromTheList)
{
    for (const char* command : {"acEditAdjustment", "acAdjustmentDetails"}) {
        SCOPED_TRACE(command);
        MisstatementsFixture::addAdjustment(paperID, 0, false, 100, "Cut-off");
        TInstance<TAuditDataErrorsForm> window(errorsOfB11());
        ui.show(window);
        GridDriver list(window.fraErrors.dgAdjustments);
        list.select("ADJUSTMENT_NOTE", "Cut-off");
        db.execute("delete from AD_ADJUSTMENTS where AUDIT_ID = :A", {{"A", auditID}});
        ui.expectError("The record has been deleted by another user, or is no longer available to you.");
        ui.trigger(window.fraErrors, command);
        ui.verify();
        EXPECT_EQ(list.rows({"ADJUSTMENT_NOTE"}), QStringList{});
        window.close();
    }
}

TEST_F(ErrorsFrame, TheGridsKeepWhatTheUserArrangesInThem)
{
    addAdjustment(0, true, 100);
    {
        TInstance<TAuditDataErrorsForm> window(errorsOfB11());
        ui.show(window);
        window.fraErrors.dgAdjustments.column("REPORT_NAME").hidden();
    }
    errorsOfB11().Unload();
    TInstance<TAuditDataErrorsForm> again(errorsOfB11());
    ui.show(again);
    EXPECT_FALSE(again.fraErrors.dgAdjustments.column("REPORT_NAME").isVisible());
    EXPECT_TRUE(again.fraErrors.dgAdjustments.column("ADJUSTMENT_TYPE").isVisible());
}

// The credit side of an entry's closing balance was out of sight, so that the entry looked one-sided.
TEST_F(ErrorsFrame, TheWindowShowsEveryColumnOfTheEntriesWithoutScrolling)
{
    addAdjustment(0, true, 100);
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    EXPECT_EQ(window.fraErrors.dgEntries.view().places().maximumScrollX(), 0) << window.width();
}

TEST_F(ErrorsFrame, AOneColumnTrialBalanceShowsOnlyTheAdjustmentOfTheClosingBalance)
{
    db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A", {{"A", auditID}});
    addAdjustment(0, true, 100);
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    EXPECT_EQ(GridDriver(window.fraErrors.dgEntries).titles(),
              QStringList({"Account", "Account name", "Adjustment|Dr", "Adjustment|Cr"}));
    EXPECT_EQ(errorsOfB11().GetReportTemplate()->TemplateType(), "Audit.Errors_1C");
}

// Once a reviewer has checked the paper its informational error is read-only for the member too: a text given to it,
// as a template's merge field gives one, changes nothing and nothing is stored.
// Ben only reads the engagement: his window shows B11's entries and their details and changes nothing, and the
// server refuses him what the window does not offer.
TEST_F(ErrorsFrame, AMemberWhoOnlyReadsThePaperIsOfferedNoChangeAndTheServerTakesNone)
{
    addAdjustment(0, false, 10);
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
    services.restart("BEN");
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    UiDriver::settle();
    for (const char* action : {"acAddAdjustment", "acEditAdjustment", "acDeleteAdjustment", "acFixInfo"})
        EXPECT_FALSE(UiDriver::isEnabled(window.fraErrors, action)) << action;
    EXPECT_TRUE(UiDriver::isEnabled(window.fraErrors, "acAdjustmentDetails"));
    EXPECT_TRUE(window.fraErrors.InfoErrorMemo().ReadOnly());
    EXPECT_TRUE(errorsOfB11().DM().mtSFPErrors.isReadOnly());

    Connection asBen(db.options("BEN"));
    for (const char* statement :
         {"execute procedure ADD_AD_DOCUMENT_INFOERRORS(:I, :A, 'Not disclosed', 0)",
          "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'Mine', null, null, 0, null)"}) {
        Transaction write(asBen);
        EXPECT_THAT(errorOf([&] {
                        write.execute(SqlText::dynamic(statement), {{"I", paperID}, {"A", auditID}});
                    }),
                    HasSubstr("ERRNOPERMISSIONS"))
            << statement;
    }
}

// Misstatements and adjusting entries take "Work on engagements" at write, whatever the access to the paper: Cara, who
// may only read engagements, has full access to B11 and is offered no change, where she was offered Add and every
// change of an entry before the server refused them.
TEST_F(ErrorsFrame, AMemberWhoWorksOnEngagementsAtReadIsOfferedNoChangeOfAMisstatement)
{
    addAdjustment(0, false, 10);
    addReaderWithFullAccess("CARA");
    for (const auto& [login, offered] : {std::pair{"CARA", false}, {"ANNA", true}}) {
        services.restart(login);
        ASSERT_EQ(b11().AccessPermissions(), aalFull) << login;
        TInstance<TAuditDataErrorsForm> window(errorsOfB11());
        ui.show(window);
        UiDriver::settle();
        for (const char* action : {"acAddAdjustment", "acEditAdjustment", "acDeleteAdjustment", "acFixInfo"})
            EXPECT_EQ(UiDriver::isEnabled(window.fraErrors, action), offered) << login << " " << action;
        EXPECT_TRUE(UiDriver::isEnabled(window.fraErrors, "acAdjustmentDetails")) << login;
        EXPECT_EQ(window.fraErrors.InfoErrorMemo().ReadOnly(), !offered) << login;
        EXPECT_EQ(errorsOfB11().DM().mtSFPErrors.isReadOnly(), !offered) << login;
        window.close();
    }
    // The server grants her none of these procedures: it refuses what the window no longer offers.
    Connection asCara(db.options("CARA"));
    Transaction write(asCara);
    EXPECT_THAT(errorOf([&] {
                    write.execute(SqlText::dynamic("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'Mine', "
                                                   "null, null, 0, null)"),
                                  {{"I", paperID}, {"A", auditID}});
                }),
                HasSubstr("no permission for EXECUTE access to PROCEDURE ADD_AD_ADJUSTMENTS"));
}

// The difference in disclosure opens to be edited as it is stored now: one that Ben wrote since Anna's window read the
// paper is what her edit starts from, not typed over with her older copy and taken away.
TEST_F(ErrorsFrame, TheInformationalErrorOpensAsAColleagueLastStoredIt)
{
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    TAuditDataFrameMemo& memo = window.fraErrors.InfoErrorMemo();
    ASSERT_FALSE(memo.ReadOnly());
    {
        Connection asBen(db.options("BEN"));
        asBen.defaultTransaction().execute(
            SqlText::dynamic("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:I, :A, 'The lease is not disclosed', 0)"),
            {{"I", paperID}, {"A", auditID}});
        asBen.defaultTransaction().commit();
    }
    ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
        EXPECT_EQ(dialog.Text(), "The lease is not disclosed");
        ui.type(dialog, "meContent", "The lease is not disclosed; nor is the guarantee.");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(memo, "acEdit");
    EXPECT_EQ(db.rows("select INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A", {{"A", auditID}}),
              QStringList{"The lease is not disclosed; nor is the guarantee."});
}

TEST_F(ErrorsFrame, ACheckedPapersInformationalErrorTakesNoText)
{
    errorsOfB11().SetInfoErrorText("Before the review");
    errorsOfB11().Save();
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
               "values (:I, :A, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)",
               {{"I", paperID}, {"A", auditID}, {"E", ben}});
    services.restart("ANNA");
    errorsOfB11().SetInfoErrorText("Written into a checked paper");
    EXPECT_EQ(errorsOfB11().InfoErrorText(), "Before the review");
    errorsOfB11().Save();
    EXPECT_EQ(db.rows("select INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A", {{"A", auditID}}),
              QStringList{"Before the review"});
}

// An entry opened and closed as it was asks nothing; one with a note typed, or an amount still in its cell, asks
// whether to apply the updates, and No stores nothing.
TEST_F(ErrorsFrame, AnEntryLeftAsItWasClosesUnaskedAndAChangedOneAsks)
{
    const qint64 entry = MisstatementsFixture::addAdjustment(paperID, 0, false, 100);
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    const std::pair<const char*, std::function<void(TAdjustmentEditForm&)>> cases[] = {
        {"untouched", {}},
        {"note", [&](TAdjustmentEditForm& dialog) { ui.type(dialog, "ADJUSTMENT_NOTE", "Cut-off"); }},
        {"amount in its cell",
         [&](TAdjustmentEditForm& dialog) {
             GridDriver(dialog.dgEntries).click(0, "ENTRY_CB_DR");
             dialog.dgEntries.view().cellEditor().open();
             ui.typeKeys(dialog, "7");
         }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
            if (change) {
                change(dialog);
                ui.expectMessage("Apply updates?", "No");
            }
            dialog.close();
            EXPECT_FALSE(dialog.isVisible());
        });
        ui.trigger(window.fraErrors, "acEditAdjustment");
        ui.verify();
    }
    EXPECT_EQ(db.rows("select A.ADJUSTMENT_NOTE, E.ENTRY_CB_DR from AD_ADJUSTMENTS A join AD_ADJUSTMENT_ENTRIES E on "
                      "E.ADJUSTMENT_ID = A.ADJUSTMENT_ID where A.ADJUSTMENT_ID = :ID",
                      {{"ID", entry}}),
              QStringList{"Found|100.00"});
}

// Enter after the entry's last line starts another, which Save leaves out, as the grid does when the user leaves it,
// rather than refusing the entry for the blank line's empty account.
TEST_F(ErrorsFrame, ABlankLineThatEnterStartsAfterTheLastIsLeftOutOfTheSavedEntry)
{
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    bool closed = false;
    ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        GridDriver lines(dialog.dgEntries);
        // A line entered as the user enters it, its credit typed into its cell, and Enter after it.
        dialog.dgEntries.appendRecord();
        lines.type("ACCOUNT_ID", "411");
        lines.type("ENTRY_CB_DR", "500");
        lines.click(0, "ENTRY_CB_CR");
        dialog.dgEntries.view().cellEditor().open();
        ui.typeKeys(dialog, "500");
        for (int presses = 0; presses < 4 && lines.rows({"ACCOUNT_ID"}).size() < 2; ++presses)
            ui.press(dialog, "Return");
        ASSERT_EQ(lines.rows({"ACCOUNT_ID"}), (QStringList{"411", ""}));
        ASSERT_EQ(dialog.mtAdjustmentEntries.state(), DataSet::State::Insert);
        ui.trigger(dialog, "acSave");
        closed = !dialog.isVisible();
    });
    ui.trigger(window.fraErrors, "acAddAdjustment");
    ui.verify();
    EXPECT_TRUE(closed);
    EXPECT_EQ(db.rows("select E.ENTRY_CB_DR, E.ENTRY_CB_CR from AD_ADJUSTMENT_ENTRIES E join AD_ADJUSTMENTS A on "
                      "A.ADJUSTMENT_ID = E.ADJUSTMENT_ID where A.ITEM_ID = :ITEM",
                      {{"ITEM", paperID}}),
              QStringList{"500.00|500.00"});
}

// The entry's trial balance is chosen from the groups as a tree, each group under its parent and the children of one
// parent in their numbers' order, though the whole is numbered between its parts; the group chosen is stored.
TEST_F(ErrorsFrame, TheTrialBalanceIsChosenFromTheGroupsAsATreeInNumberOrder)
{
    const Value whole = db.scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                                  {{"A", auditID}});
    db.execute("update AS_AUDIT_TB_REPORTS set ITEM_NO = 2 where ITEM_ID = :ID", {{"ID", whole}});
    const auto group = [&](const Value& parent, int number, const QString& name) {
        const Value id = db.scalar("select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE");
        db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                   "values (:ID, :A, :P, :N, :NAME, 0)",
                   {{"ID", id}, {"A", auditID}, {"P", parent}, {"N", number}, {"NAME", name}});
        return id;
    };
    const Value balance = group(whole, 1, "Balance sheet accounts");
    group(whole, 3, "Profit and loss accounts");
    const Value subsidiaries = group(balance, 5, "Subsidiaries");
    group(balance, 4, "Parent company");
    TInstance<TAuditDataErrorsForm> window(errorsOfB11());
    ui.show(window);
    ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
        auto* editor = dialog.findChild<LookupEditor*>("REPORT_ID");
        ASSERT_TRUE(editor);
        editor->dropDown();
        const auto* shown = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        ASSERT_TRUE(shown);
        QStringList rows;
        for (int row = 0; row < shown->model()->rowCount(); ++row)
            rows << shown->model()->index(row, 0).data().toString();
        EXPECT_EQ(rows, QStringList({"Trial balance", "    Balance sheet accounts", "        Parent company",
                                     "        Subsidiaries", "    Profit and loss accounts"}));
        ui.press(dialog, "Escape");
        ui.type(dialog, "REPORT_ID", "Subsidiaries");
        dialog.dgEntries.appendRecord();
        GridDriver(dialog.dgEntries).type("ACCOUNT_ID", "411");
        GridDriver(dialog.dgEntries).type("ENTRY_CB_DR", "10");
        GridDriver(dialog.dgEntries).type("ENTRY_CB_CR", "10");
        ui.trigger(dialog, "acSave");
    });
    ui.trigger(window.fraErrors, "acAddAdjustment");
    ui.verify();
    EXPECT_EQ(db.scalar("select REPORT_ID from AD_ADJUSTMENTS where ITEM_ID = :ITEM", {{"ITEM", paperID}}),
              subsidiaries);
}

} // namespace
} // namespace quenley::test
