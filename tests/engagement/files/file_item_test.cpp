/*
 * Runs an engagement's file paper through its menu, editing, locks, backups, built-in form, XML,
 * message attachment and report, and checks the outcome in the database and on disk. The fixture
 * stores one paper, B13, whose document is the compressed text "As sent", and gives its kind a
 * plugin that plays the outside editor within the test. A typical test prepares rows through db,
 * logs a user in with services.restart, acts on the paper, and reads the stored bytes back past
 * the paper object. Dialogs and messages are announced to ui before the step that raises them. The
 * plugin is steered through static members, because the program creates it and the tests hold no
 * instance.
 */
#include "core/scripts/script_objects.h"
#include "core/settings/temp_folder.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/file_item.h"
#include "engagement/files/file_item_form.h"
#include "engagement/files/file_item_menu.h"
#include "engagement/model/reference_item.h"
#include "engagement/views/files_frame.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/steps_window.h"
#include "files_fixture.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/files.h"
#include "platform/widgets/guard.h"
#include "platform/xml/xml.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_template.h"
#include "services/reports/reports_module.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/compression.h"

#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>

namespace quenley::test {
namespace {

/// Stands for the program in which the user edits the document: it takes the stored document, lets "the user" change
/// it in a working copy, and hands the copy back as a plugin does.
class EditingPlugin : public TAuditDataItemFilePlugin
{
public:
    using TAuditDataItemFilePlugin::TAuditDataItemFilePlugin;

    // The bytes the user leaves in the working copy. The fixture does not reset it, so a test that
    // checks what an edit stored sets it first.
    static inline QByteArray typed;
    // Counts openings for reading only. EditFile leaves it alone, so an unchanged count after
    // opening a paper means that it was not opened for reading.
    static inline int views = 0;
    static inline QString working;
    /// What happens elsewhere while the user works in the outside program.
    static inline std::function<void()> meanwhile;

    const TFilePluginClass& PluginClass() const override { return TAuditDataFilePlugins::GetItem(aftCustom); }
    void SaveArchiveReport(IAuditDataArchiveSettings&, xml::Element*) override {}
    void DoView() override { ++views; }
    // Plays a whole edit in one call: the changed copy is written, meanwhile runs, and only then
    // does the owner take the copy back. Whatever meanwhile changes in the database therefore
    // comes after the edit began and before the document is stored, which is the moment the lock
    // tests need.
    void EditFile() override
    {
        working = QDir(GetTempFolder()).filePath("brtemp" + FileExtension());
        replaceFile(working, typed);
        if (meanwhile)
            meanwhile();
        // The copy is loaded and backed up before it is removed, since both calls read it by its
        // path.
        Owner().LoadFromFile(working);
        Owner().SaveBackupFile(working);
        QFile::remove(working);
    }
    // Keeps the file's bytes compressed and then has the owner store them. FData is set first, so
    // that the new bytes are in place when SaveContent runs. The compression must match the
    // DecompressStream in SaveToFile and in storedDocument().
    void LoadFromFile(const QString& fileName) override
    {
        FData = CompressStream(readFile(fileName));
        Owner().SaveContent();
    }
    // Reads the document from the store again instead of writing out what FData held before, so
    // the file shows what is stored now. If the store gives nothing, an empty file is written.
    void SaveToFile(const QString& fileName) override
    {
        FData = Owner().ReadStoredFile();
        replaceFile(fileName, FData ? DecompressStream(*FData) : QByteArray());
    }
};

// The paper under test is the row pair in AS_AUDIT_STEP_ITEMS and AS_IT_FILE_DETAILS keyed by
// fileID and the inherited auditID. Both rows are written before a user logs in, so a test may
// still alter them and then call services.restart.
class FilePapers : public FilesFixture
{
protected:
    FilePapers()
    {
        RegisterFileItems();
        RegisterReports();
        RegisterEngagementInfoTexts();
        TAuditDataFilePlugins::RegisterStandardPlugins();
        // Comes after the standard plugins, so that the later registration serves aftCustom.
        // Editing B13 then runs EditingPlugin in the test's own process.
        TAuditDataFilePlugins::RegisterPluginFactory(
            aftCustom, [](IAuditDataFilePluginOwner& owner) { return std::make_unique<EditingPlugin>(owner); });
        // Static members outlive a test. The count must start at 0, and a callback left from an
        // earlier test would use a fixture that has since been destroyed.
        EditingPlugin::views = 0;
        EditingPlugin::meanwhile = nullptr;
        const Value cash =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        fileID =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
                      "values (:A, :S, -1, 'sitFile', 'B13', 'Bank letter') returning ITEM_ID",
                      {{"A", auditID}, {"S", cash}})
                .toInt64();
        // The name contains slashes and steps to a parent folder. Wherever a file name is made
        // from it, the tests expect each slash as an underscore: "../../Bank letter.txt" becomes
        // ".._.._Bank letter.txt".
        db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_DATA) "
                   "values (:I, :A, :NAME, 'aftCustom', :DATA)",
                   {{"I", fileID},
                    {"A", auditID},
                    {"NAME", "../../Bank letter.txt"},
                    {"DATA", CompressStream(QByteArray("As sent"))}});
    }

    // Looks the paper up on each call, so it can be used again after services.restart or
    // UnloadCurrent; do not keep the reference across either. A paper of another class makes the
    // cast throw.
    TAuditDataItemFile& b13() { return dynamic_cast<TAuditDataItemFile&>(paper("B.1", "B13")); }

    /// As the user does it: from the paper's menu.
    void choose(const QString& entry) { UiDriver::action(*b13().PopupMenu(), entry).trigger(); }

    /// Whether the paper's menu offers the entry, as it is about to pop up.
    bool offered(const char* entry)
    {
        auto& action = dynamic_cast<Action&>(UiDriver::action(*b13().PopupMenu(), entry));
        // isEnabled() only reports the state set by the last update, so the action is refreshed
        // before it is asked.
        action.update();
        return action.isEnabled();
    }

    // Reads the column itself and decompresses it, so content that is held only in the paper
    // object does not show. A refused store is recognised by the earlier text still being here.
    QString storedDocument()
    {
        return QString::fromUtf8(
            DecompressStream(db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                                       {{"I", fileID}, {"A", auditID}})
                                 .toBytes()));
    }

    // Paths relative to userBackupFolder(); put that folder in front to read one.
    QStringList backups() { return userBackups(); }

    /// The lock of the paper, held by another client of the database under that login.
    void lockAs(const QString& login)
    {
        Connection other(db.options(login));
        other.defaultTransaction().execute(Sql{"execute procedure CORE_LOCK_OBJECT(:KEY)"},
                                           {{"KEY", FileItemLockKey(fileID, auditID)}});
        // Committed, so that the lock row outlasts this short connection and other connections see
        // it. A test that needs it gone deletes it from CORE_LOCKED_OBJECTS, and one that needs it
        // abandoned sets LOCK_UPDATED back.
        other.defaultTransaction().commit();
    }

    qint64 fileID = -1;
};

// Covers both sources of the name. With a stored FILE_NAME the cleaned name is used; with null the
// name is built from the identifier, so an ITEM_ID of 12 gives "file_12.txt". The extension there
// can only come from the file's kind, as no name is left to supply it.
TEST_F(FilePapers, TheDefaultNameIsASingleSafeNameWithTheKindsExtension)
{
    services.restart("ANNA");
    b13().CheckLoaded();
    EXPECT_EQ(b13().GetDefaultFileName(), ".._.._Bank letter.txt");
    db.execute("update AS_IT_FILE_DETAILS set FILE_NAME = null where ITEM_ID = :I", {{"I", fileID}});
    // The row was changed behind the paper's back. Without the unload, CheckLoaded could keep the
    // values it already has.
    b13().Unload();
    b13().CheckLoaded();
    EXPECT_EQ(b13().GetDefaultFileName(), QString("file_%1.txt").arg(fileID));
}

// Goes through three states of one paper and tells reading from editing by the counter: 0 after an
// edit, 1 once the document is read-only, then 2 and 3 when the engagement is locked.
TEST_F(FilePapers, AReadOnlyDocumentOpensForReadingWhereOthersOpenForEditing)
{
    services.restart("ANNA");
    b13().DefaultOpenAction();
    EXPECT_EQ(EditingPlugin::views, 0) << "full access on an open paper edits";
    db.execute("update AS_IT_FILE_DETAILS set FILE_READONLY = 1 where ITEM_ID = :I", {{"I", fileID}});
    // The flag was set directly in the table, so the loaded engagement is dropped and the next
    // b13() works from the new row.
    audits().UnloadCurrent();
    b13().DefaultOpenAction();
    EXPECT_EQ(EditingPlugin::views, 1) << "a read-only document is viewed, not refused";
    // A locked engagement keeps its documents: the paper opens to be read, not edited and then refused at its store.
    db.execute("update AS_IT_FILE_DETAILS set FILE_READONLY = 0 where ITEM_ID = :I", {{"I", fileID}});
    // A date in AUDIT_FINISHED is what locks an engagement in these tests.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    audits().UnloadCurrent();
    // The first opening was an edit and may have replaced "As sent", so the comparison starts from
    // what is stored at this point.
    const QString before = storedDocument();
    EditingPlugin::typed = "Written after the lock";
    b13().DefaultOpenAction();
    EXPECT_EQ(EditingPlugin::views, 2);
    choose("miItemEdit");
    EXPECT_EQ(EditingPlugin::views, 3) << "so does its Edit";
    EXPECT_EQ(storedDocument(), before);
}

// A document that the methodology keeps read-only is not replaced from disk either: the menu does not offer it, the
// paper refuses it in the words of Edit, and the server refuses a client that stores it all the same.
TEST_F(FilePapers, ADocumentTheMethodologyKeepsReadOnlyIsNotReplacedFromDisk)
{
    db.execute("update AS_IT_FILE_DETAILS set FILE_READONLY = 1 where ITEM_ID = :I", {{"I", fileID}});
    services.restart("ANNA");
    EXPECT_FALSE(offered("miItemLoadFromFile"));
    EXPECT_TRUE(offered("miItemSaveToFile"));
    const QString replacement = writeFile("reply.txt", "The bank's reply");
    try {
        // Calls the paper directly, past the disabled menu entry, to show that the paper refuses
        // by itself.
        b13().LoadFromFile(replacement);
        ADD_FAILURE() << "a read-only document was taken from disk";
    } catch (const Error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), "The file is read-only.");
    }
    b13().Save();
    EXPECT_EQ(storedDocument(), "As sent") << "neither the load nor a later save of the paper replaced it";
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);

    // A plain connection under Anna's login has none of the client's checks. The same update is
    // refused while FILE_READONLY is 1 and accepted once it is 0, so the flag is what decides and
    // not a right that Anna lacks.
    Connection anna(db.options("ANNA"));
    EXPECT_THROW(anna.defaultTransaction().execute(
                     Sql{"update VIEW_USER_FILE_DETAILS set FILE_DATA = :DATA where ITEM_ID = :I and AUDIT_ID = :A"},
                     {{"DATA", CompressStream(QByteArray("Forged"))}, {"I", fileID}, {"A", auditID}}),
                 DatabaseError);
    // Ends the refused transaction before the administrator changes the same row, so that Anna's
    // second attempt starts in a new one.
    anna.defaultTransaction().rollback();
    EXPECT_EQ(storedDocument(), "As sent");
    db.execute("update AS_IT_FILE_DETAILS set FILE_READONLY = 0 where ITEM_ID = :I", {{"I", fileID}});
    anna.defaultTransaction().execute(
        Sql{"update VIEW_USER_FILE_DETAILS set FILE_DATA = :DATA where ITEM_ID = :I and AUDIT_ID = :A"},
        {{"DATA", CompressStream(QByteArray("Replaced"))}, {"I", fileID}, {"A", auditID}});
    anna.defaultTransaction().commit();
    EXPECT_EQ(storedDocument(), "Replaced") << "a document the methodology leaves open is stored";
}

// A locked engagement takes no document from disk: "Load from file" is off in the paper's menu rather than refused
// once the file is chosen, while "Save to file" only reads the paper.
TEST_F(FilePapers, ALockedEngagementsPaperOffersItsDocumentOnlyToBeWrittenOut)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("ANNA");
    EXPECT_FALSE(offered("miItemLoadFromFile"));
    EXPECT_TRUE(offered("miItemSaveToFile"));
}

// The menu offers "Save to file" to whoever may read the paper, as it offers Preview; one without the right to save
// is told so when he chooses it, and nothing is written.
TEST_F(FilePapers, TheMenuOffersSaveToFileToAReaderAndTellsOneWithoutTheRightToSave)
{
    // The right is set on the engagement's own top step, and the test relies on B13 taking it from
    // there.
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    const QString target = folder.filePath("out.txt");
    // The pass without the right has to run first. The target does not exist yet, so finding no
    // file proves that nothing was written; in the other order the file from the permitted pass
    // would still be there.
    for (const int canSave : {0, 1}) {
        SCOPED_TRACE(canSave);
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, :S, 1)",
                   {{"ID", root}, {"A", auditID}, {"E", anna}, {"S", canSave}});
        // Anna logs in after the change, so that her session works with the rights of this pass.
        services.restart("ANNA");
        EXPECT_TRUE(offered("miItemSaveToFile"));
        EXPECT_FALSE(offered("miItemLoadFromFile"));
        if (canSave) {
            // Announced before the entry is chosen, because the file dialog opens while trigger()
            // is still running.
            ui.expectFile(target);
        } else {
            ui.expectError("You have no permission to perform this action.");
        }
        choose("miItemSaveToFile");
        ui.verify();
        EXPECT_EQ(QFile::exists(target), canSave == 1);
    }
    EXPECT_EQ(readBack(target), "As sent");
}

TEST_F(FilePapers, LoadsAndSavesThroughItsMenuByteForByteUnderASafeName)
{
    services.restart("ANNA");
    const QString source = writeFile("reply.txt", "The bank's reply");
    ui.expectFile(source);
    choose("miItemLoadFromFile");
    EXPECT_EQ(storedDocument(), "The bank's reply");
    // A second file, so the bytes read back have come through the stored document and not straight
    // from the source file.
    const QString target = folder.filePath("out.txt");
    ui.expectFile(target);
    choose("miItemSaveToFile");
    EXPECT_EQ(readBack(target), "The bank's reply");
}

// "Load from file" replaces the paper's document: the toolbar of the engagement window and the paper's menu offer it
// only where the server stores it, not on a paper a colleague completed nor on a locked engagement, where the file
// was chosen and then refused.
TEST_F(FilePapers, LoadFromFileIsOfferedOnlyWhereTheDocumentMayBeReplaced)
{
    RegisterEngagementViews();
    // Answers with two digits, the toolbar first and the paper's menu second: "10" would mean that
    // the toolbar offers the load and the menu does not. It logs the user in anew on each call, so
    // rows changed between calls are taken into account. Inside this test it hides the fixture's
    // function of the same name.
    const auto offered = [&](const QString& login) {
        services.restart(login);
        TAuditDataFrameItems& items = focusPaper(stepsWindow(engagement()), "B.1", "B13");
        // Refreshes the window's actions; the menu entry gets its own update below, before both
        // are read.
        Action::updateAll();
        QMenu& menu = *b13().PopupMenu();
        Action& entry = dynamic_cast<Action&>(UiDriver::action(menu, "miItemLoadFromFile"));
        entry.update();
        return QString("%1%2").arg(items.Commands.acItemLoadFromFile.isEnabled()).arg(entry.isEnabled());
    };
    EXPECT_EQ(offered("ANNA"), "11");
    // Ben logs in himself, because the completion is recorded for the user of the session.
    services.restart("BEN");
    b13().DoComplete(true, QDateTime::currentDateTime());
    EXPECT_EQ(offered("ANNA"), "00") << "completed by Ben: his, or a controller's";
    EXPECT_EQ(offered("BEN"), "11");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_EQ(offered("BEN"), "00") << "a locked engagement keeps its documents";
    EXPECT_EQ(storedDocument(), "As sent");
}

// Gives the report's sections rows to show, checks the data sets one by one, and then prints the
// shipped template. The last part finds the paper by its identifier, as templates and other
// documents refer to it.
TEST_F(FilePapers, TheReportHasThePaperWithItsSignerFilesTextsFindingsRisksAndErrors)
{
    RegisterEngagementCommonData();
    services.restart("ANNA");
    b13().DoComplete(true, QDateTime::currentDateTime());
    b13().GetFileAttachments().New(-1, "reply.txt", "From the bank", false, true);
    const Params keys{{"I", fileID}, {"A", auditID}};
    db.execute("insert into AD_DOCUMENT_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, 'Agreed')",
               keys);
    // The findings, the risks and the informational error are written by their own windows; here they are put in
    // directly.
    const Value finding = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                                    "ASCERTAINMENT_TITLE, ASCERTAINMENT, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE) "
                                    "values (:I, :A, 'F1', 'Unreconciled account', 'Two items open', 3, 6) "
                                    "returning ASCERTAINMENT_ID",
                                    keys);
    for (const char* cause : {"No review", "Staff left"})
        db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_REASON) values (:F, :C)",
                   {{"F", finding}, {"C", cause}});
    // Likelihood 2 and impact 3 give the expected score of 2 x 3 = 6.
    const Value risk = db.scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                                 "values (:A, 'Cash misstated', 2, 3) returning RISK_ID",
                                 keys);
    // Params(keys) is a copy, so the extra value serves this statement only and keys stays the
    // plain pair for the later ones.
    db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :I, :A)",
               Params(keys).set("R", risk));
    // The assertion, and the account item further down, are linked to the risk and not to the
    // paper. The report has to reach both through the risk identified in B13.
    const Value assertion = db.scalar("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_CODE, ASSERTION_NAME) "
                                      "values (:A, 'EX', 'Existence') returning ASSERTION_ID",
                                      keys);
    db.execute("insert into AD_RISK_ASSERTS (RISK_ID, AUDIT_ID, ASSERTION_ID) values (:R, :A, :S)",
               Params(keys).set("R", risk).set("S", assertion));
    db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED) "
               "values (:I, :A, 'Note 4 omits the pledge', 1)",
               keys);
    const Value line = db.scalar("insert into AS_AUDIT_ACCOUNT_ITEMS (AUDIT_ID, ITEM_SHIF, ITEM_NAME) "
                                 "values (:A, '101', 'Cash at bank') returning ITEM_ID",
                                 keys);
    db.execute("insert into AD_RISK_SFPITEMS (RISK_ID, AUDIT_ID, ACCOUNTITEM_ID) values (:R, :A, :L)",
               Params(keys).set("R", risk).set("L", line));
    // The amount is negative, so ERROR_ABS_VALUE can only match if the sign is dropped.
    db.execute("insert into AD_ACCOUNTITEM_ERRORS (ITEM_ID, AUDIT_ID, ACCOUNTITEM_ID, ERROR_VALUE, ERROR_FIXED) "
               "values (:I, :A, :L, -3000001500, 1)",
               Params(keys).set("L", line));
    const Value balance = db.scalar("insert into AS_AUDIT_TB_REPORTS (AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                                    "values (:A, 0, 'Main ledger', 0) returning ITEM_ID",
                                    keys);
    const Value account = db.scalar("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                                    "values (:A, '503', 'Current account') returning ACCOUNT_ID",
                                    keys);
    const Value adjustment =
        db.scalar("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, REPORT_ID, ADJUSTMENT_NOTE, ADJUSTMENT_FIXED) "
                  "values (:A, :I, :R, 'Book the bank charges', 1) returning ADJUSTMENT_ID",
                  Params(keys).set("R", balance));
    // Debits add up to 120 + 0 + 40 = 160 and credits to 0 + 120 + 0 = 120. The sums differ so
    // that the check on ABS_MAX_ADJUSTMENT_VALUE can tell which of them was taken.
    for (const auto& [number, debit, credit] : {std::tuple{0, 120, 0}, std::tuple{1, 0, 120}, std::tuple{2, 40, 0}})
        db.execute("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_CB_DR, "
                   "ENTRY_CB_CR) values (:A, :J, :C, :N, :DR, :CR)",
                   {{"A", auditID}, {"J", adjustment}, {"C", account}, {"N", number}, {"DR", debit}, {"CR", credit}});

    // Built only after the last insert, since the data sets are read right after construction with
    // no further call to open them.
    TAuditDataItemTemplateDM report(b13());
    EXPECT_EQ(report.fbdsDocument["ITEM_SHIF"].toString(), "B13");
    EXPECT_EQ(report.fbdsDocument["COMPLETED_BY_NAME"].toString(), "ANNA");
    EXPECT_EQ(report.fbdsAttachments["FILE_NAME"].toString(), "reply.txt");
    EXPECT_EQ(report.fbdsDocData["DOCUMENT_CONCLUSION"].toString(), "Agreed");
    EXPECT_EQ(report.fbdsAscertainments["RiskLevel"].toString(), "High");
    EXPECT_EQ(report.fbdsAscertainments.text("FINDING_STATE"), "Closed");
    EXPECT_FALSE(report.fbdsAscertainments["CLOSED_DATE"].isNull()) << "dated by the database as it closed";
    EXPECT_EQ(report.fbdsDetails.rowCount(), 2) << "the details of the current finding";
    EXPECT_EQ(report.qryIdentifiedRisks["RISK_SCORE"].toInt(), 6);
    EXPECT_EQ(report.qryAssertions["ASSERTION_NAME"].toString(), "Existence");
    EXPECT_EQ(report.qrySFPItems["ITEM_NAME"].toString(), "Cash at bank");
    EXPECT_EQ(report.qryISItems.rowCount(), 0);
    // The row was inserted through db, so the name is that of db's login and not of Anna, whose
    // session is running.
    EXPECT_EQ(report.mtInfoError["INFOERROR_FIXED_BY_NAME"].toString(), "Administrator") << "who put it in";
    EXPECT_EQ(report.mtSFPErrors["ACCOUNTITEM_NAME"].toString(), "Cash at bank");
    EXPECT_EQ(report.mtSFPErrors["ERROR_ABS_VALUE"].toInt64(), 3000001500) << "an amount beyond a 32-bit whole number";
    EXPECT_FALSE(report.mtSFPErrors["ERROR_FIXED_DATE"].isNull()) << "dated by the database as it was adjusted";
    EXPECT_EQ(report.mtISErrors.rowCount(), 0);
    EXPECT_EQ(report.mtAdjustments["REPORT_NAME"].toString(), "Main ledger");
    EXPECT_EQ(report.mtAdjustments["ADJUSTMENT_FIXED_BY_NAME"].toString(), "Administrator") << "who posted it";
    EXPECT_EQ(report.mtAdjustments["ABS_MAX_ADJUSTMENT_VALUE"].toString(), "160.00") << "the larger of 160 and 120";
    EXPECT_EQ(report.mtAdjustmentEntries.rowCount(), 3);
    EXPECT_EQ(report.mtAdjustmentEntries.aggregate(Aggregate::Sum, "ENTRY_CB_CR").toString(), "120.00");
    EXPECT_EQ(report.ReportType(), "Audit.File");

    // The shipped template prints all of it, beside the engagement and its client.
    std::unique_ptr<TReportTemplate> templates = report.GetReportTemplate();
    const QString pdf = folder.filePath("b13.pdf");
    ASSERT_TRUE(templates->SaveDefaultReport(pdf));
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase that the
    // layout wraps is still found.
    const QString text = pdfText(readFile(pdf)).simplified();
    for (const char* expected :
         {"B13 Bank letter", "Completed by ANNA", "Agreed", "Unreconciled account", "High", "Two items open",
          "Cash misstated", "Note 4 omits the pledge", "reply.txt", "From the bank"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();

    // Templates name the paper by its identifier.
    const auto& registered = ScriptObjects().Items().at("Audit.Documents.File");
    EXPECT_EQ(registered.TemplateType, "Audit.File");
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_UID = 4401 where ITEM_ID = :I and AUDIT_ID = :A", keys);
    // The search starts from B11 and still has to return B13, so the identifier decides and not
    // the paper that asks.
    auto* found = dynamic_cast<IAuditDataItem*>(
        ScriptObjects().GetObject(&paper("B.1", "B11"), "Audit.Documents.File", QString("4401")).get());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Shif(), "B13");
    // and a document embeds its report by a template's name.
    TScriptObjectStr parsed;
    // Splits the reference into the object, its identifier 4401 and the template's name. The owner
    // of the templates is returned, while the name comes back in parsed and is then looked up
    // among that owner's templates.
    const std::shared_ptr<IVelReportTemplateOwner> embedded =
        SplitScriptTemplateObjectStr(paper("B.1", "B11"), "Audit.Documents.File(4401).RTF('Working paper')", &parsed);
    ASSERT_NE(embedded, nullptr);
    EXPECT_NE(embedded->GetReportTemplate()->FindItem(parsed.TemplateName), nullptr);
}

// The XML carries two names. DefaultFileName is the cleaned name for the user, while FileName is
// the link's relative path built from the identifier, so an ITEM_ID of 12 gives
// "files/Item_12.txt".
TEST_F(FilePapers, ItsXmlNamesTheDocumentBySafeNamesThatTheLinkShares)
{
    services.restart("ANNA");
    const QString path = folder.filePath("b13.xml");
    b13().SaveToXML(path);
    const xml::Element item = xml::Document::fromText(QString::fromUtf8(readFile(path))).root();
    EXPECT_EQ(item.attribute("DefaultFileName"), ".._.._Bank letter.txt");
    EXPECT_EQ(item.attribute("FileName"), QString("files/Item_%1.txt").arg(fileID));
    EXPECT_EQ(item.attribute("FileType"), "aftCustom");
    EXPECT_EQ(item.attribute("HasFile"), "true");
    EXPECT_EQ(item.attribute("ReadOnly"), "false");
}

TEST_F(FilePapers, GoesWithAMessageAsItsDocumentUnderItsNameAndKind)
{
    services.restart("ANNA");
    b13().CheckLoaded();
    const TOnDemandAttachment attachment = b13().OnDemand();
    EXPECT_EQ(attachment.Name, ".._.._Bank letter.txt");
    EXPECT_EQ(attachment.ContentType, "application/octet-stream");
    // Counted just before Read(), which works through a temporary copy, so an equal count
    // afterwards means that the copy was removed. Each count uses a new QDir, as an existing one
    // may answer from the listing it has already read.
    const int before = QDir(GetTempFolder()).count();
    EXPECT_EQ(attachment.Read(), "As sent");
    EXPECT_EQ(QDir(GetTempFolder()).count(), before) << "the temporary copy is gone";
}

// The first half is Ben's session against Anna's lock: Edit lets him read instead, while a load
// from disk is only refused. The second half is Anna's own edit, from the lock through the store
// and the backup to the release.
TEST_F(FilePapers, WhileAnnaEditsBenIsOfferedToReadThenAnnaSavesWithABackupAndLeavesNoLock)
{
    lockAs("ANNA");
    services.restart("BEN");
    ui.expectMessage("Document is edited by another user. Do you want to open it as read-only?", "Yes");
    choose("miItemEdit");
    EXPECT_EQ(EditingPlugin::views, 1);
    ui.expectMessage("Document is edited by another user.");
    b13().LoadFromFile(writeFile("ben.txt", "Ben's"));
    EXPECT_EQ(storedDocument(), "As sent");

    // Removes the lock that lockAs() put in, so the count after Anna's edit tells only what that
    // edit left behind.
    db.execute("delete from CORE_LOCKED_OBJECTS");
    services.restart("ANNA");
    AppProperties().FileProperties.CreateBackupFile = true;
    EditingPlugin::typed = "Confirmed by the bank";
    choose("miItemEdit");
    EXPECT_EQ(storedDocument(), "Confirmed by the bank");
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
    const QStringList kept = backups();
    ASSERT_EQ(kept.size(), 1);
    // The expected path is a folder for the engagement, then the paper's identifier, the cleaned
    // name without its extension, and a running number. Engagement 7 and paper 12 give a path that
    // starts with "7_/12_.._.._Bank letter_" and ends with "_0.txt".
    EXPECT_TRUE(kept[0].startsWith(QString("%1_/%2_.._.._Bank letter_").arg(auditID).arg(fileID)))
        << kept[0].toStdString();
    EXPECT_TRUE(kept[0].endsWith("_0.txt"));
    b13().SaveBackupFile(writeFile("again.txt", "Again"));
    b13().SaveBackupFile(writeFile("again.txt", "Again"));
    EXPECT_EQ(backups().size(), 3) << "copies made in the same second are numbered on, not overwritten";
}

TEST_F(FilePapers, AnAbandonedLockIsTakenOverAndAFailedSaveKeepsTheEditedFileAndSaysWhere)
{
    lockAs("BEN");
    // Makes Ben's lock three hours old. At that age the edit has to take it over without asking
    // Anna whether she wants to read instead.
    db.execute("update CORE_LOCKED_OBJECTS set LOCK_UPDATED = dateadd(minute, -180, current_timestamp)");
    services.restart("ANNA");
    // The engagement is completed while Anna edits, so the server refuses to store the document.
    EditingPlugin::meanwhile = [this] {
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    };
    EditingPlugin::typed = "Hours of work";
    // The text stops before the path, which differs from one machine to another; the kept file
    // itself is looked up below.
    ui.expectError("Your edited file is kept as");
    choose("miItemEdit");
    EXPECT_EQ(storedDocument(), "As sent");
    const QStringList kept = backups();
    ASSERT_EQ(kept.size(), 1);
    const QString root = userBackupFolder() + "/";
    EXPECT_EQ(readBack(root + kept[0]), "Hours of work");
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0) << "Ben's old lock was taken, then released";
}

// Anna's edit outlasts her lock. A colleague who took the document over meanwhile and stored his own version keeps
// it, whether he still holds the lock or is done; Anna is told, and her edited file is kept. A lock that only grew old
// is still hers, and her edit is stored.
TEST_F(FilePapers, AnEditThatOutlastsItsLockKeepsTheVersionOfTheColleagueWhoTookItOver)
{
    // One course of events while Anna edits, with its outcome: the text that must be stored,
    // whether her store is refused, and how many lock rows remain.
    struct Case
    {
        const char* name;
        bool benTakesOver;
        // Counts only together with benTakesOver, as the callback returns earlier without it.
        bool benReleases;
        const char* stored;
        bool refused;
        // Ben's own lock is the one that may remain: 1 while he still edits, 0 once he has
        // released it. Anna's edit must neither remove his nor leave one of hers.
        int locks;
    };
    for (const Case& each : {Case{"Ben took it over and is done", true, true, "Ben's newer version", true, 0},
                             Case{"Ben took it over and still edits", true, false, "Ben's newer version", true, 1},
                             Case{"Anna's lock only grew old", false, false, "Anna's edit", false, 0}}) {
        SCOPED_TRACE(each.name);
        // The cases share one paper, so the lock, the document and the backups are put back for
        // each. Otherwise Ben's version and his lock would carry over, and the check for exactly
        // one backup would count those of earlier cases.
        db.execute("delete from CORE_LOCKED_OBJECTS");
        db.execute("update AS_IT_FILE_DETAILS set FILE_DATA = :D where ITEM_ID = :I",
                   {{"D", CompressStream("As sent")}, {"I", fileID}});
        QDir(userBackupFolder()).removeRecursively();
        services.restart("ANNA");
        // Captures the current case by reference. That holds because the callback runs within
        // choose() in the same pass, while the case still exists.
        EditingPlugin::meanwhile = [&] {
            // Ages the lock of the running edit in every case, including the one where Ben stays
            // away. The difference between the outcomes is then his takeover and not the age of
            // the lock.
            db.execute("update CORE_LOCKED_OBJECTS set LOCK_UPDATED = dateadd(minute, -181, current_timestamp)");
            if (!each.benTakesOver)
                return;
            Connection ben(db.options("BEN"));
            const Params key{{"KEY", FileItemLockKey(fileID, auditID)}};
            ben.defaultTransaction().execute(Sql{"execute procedure CORE_UPDATE_LOCK_OBJECT(:KEY)"}, key);
            // Ben stores through the view under his own login, so his version passes the server's
            // checks as a client's would.
            ben.defaultTransaction().execute(
                Sql{"update VIEW_USER_FILE_DETAILS set FILE_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A"},
                {{"D", CompressStream("Ben's newer version")}, {"I", fileID}, {"A", auditID}});
            if (each.benReleases)
                ben.defaultTransaction().execute(Sql{"execute procedure CORE_UNLOCK_OBJECT(:KEY)"}, key);
            // Must be committed before the callback returns, because Anna's store follows at once
            // and has to meet Ben's version and the state of his lock.
            ben.defaultTransaction().commit();
        };
        EditingPlugin::typed = "Anna's edit";
        if (each.refused)
            ui.expectError("The document could not be stored: Another user took the document over while you edited "
                           "it, and his version stays.\nYour edited file is kept as");
        choose("miItemEdit");
        EXPECT_EQ(storedDocument(), QString(each.stored));
        // Kept where it was refused, else the backup of the stored edit.
        const QStringList kept = backups();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readBack(userBackupFolder() + "/" + kept[0]), "Anna's edit");
        EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), each.locks) << "the taker's lock is his";
    }
}

// A colleague deletes the paper while Anna edits its document: she is told that it is gone, not that she lacks a
// right, and her edited file is kept.
TEST_F(FilePapers, ADocumentEditedWhileAColleagueDeletesThePaperIsToldGoneAndKept)
{
    services.restart("ANNA");
    // From here on fileID names no paper, so the checks after the edit read the tables and the
    // backup folder and do not call b13().
    EditingPlugin::meanwhile = [this] {
        db.execute("delete from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"I", fileID}, {"A", auditID}});
    };
    EditingPlugin::typed = "Written after the delete";
    ui.expectError("The document could not be stored: The record has been deleted by another user, or is no longer "
                   "available to you.\nYour edited file is kept as");
    choose("miItemEdit");
    // Only the row in AS_AUDIT_STEP_ITEMS was deleted. Zero here shows that the file's details
    // went with it and that Anna's store did not bring them back.
    EXPECT_EQ(db.scalar("select count(*) from AS_IT_FILE_DETAILS where ITEM_ID = :I", {{"I", fileID}}), 0);
    const QStringList kept = backups();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readBack(userBackupFolder() + "/" + kept[0]), "Written after the delete");
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
}

TEST_F(FilePapers, TheBuiltInFormShowsTheFilesPageUnlessHiddenAndIsReadOnlyOnceCompleted)
{
    // 513 is 512 + 1, two flags in one number: 512 hides the objective and 1 hides the information
    // page. The files page is not among them and has to stay visible.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_HIDE_PARAMS = 513 where ITEM_ID = :I", {{"I", fileID}});
    services.restart("ANNA");
    b13().DoComplete(true, QDateTime::currentDateTime());
    auto* menu = dynamic_cast<TAuditDataItemPopupMenuFile*>(b13().PopupMenu());
    ASSERT_TRUE(menu);
    QStringList entries;
    // Takes the entries at positions 2 to 4, counted from 0, so their place in the menu is checked
    // along with their presence.
    for (int i = 2; i < 5; ++i)
        entries << menu->actions().value(i)->objectName();
    EXPECT_EQ(entries, QStringList({"miItemBuildInForm", "miItemLoadFromFile", "miItemSaveToFile"}))
        << "right after Preview";
    // The handler is only registered here. It runs when choose() at the end of the test opens the
    // form, and it must close the form so that choose() can return.
    ui.expectDialog<TAuditDataItemsFilesForm>([&](TAuditDataItemsFilesForm& form) {
        EXPECT_EQ(form.windowTitle(), "B13 Bank letter") << "the paper, not only its kind";
        EXPECT_TRUE(form.IsReadOnly()) << "completed, even for the one who completed it";
        EXPECT_FALSE(form.Pages().isTabVisible(0)) << "the objective is hidden by 512";
        EXPECT_TRUE(form.PageShown("fraIFiles"));
        // Page() finds a page that exists even if it is hidden, while PageShown() asks whether the
        // user sees it; the pair tells a hidden page from a missing one.
        EXPECT_TRUE(form.Page("fraInfo")) << "the information is there";
        EXPECT_FALSE(form.PageShown("fraInfo")) << "but hidden by 1";
        auto& files = UiDriver::find<TAuditDataFrameFiles>(form, "fraIFiles");
        EXPECT_TRUE(files.GetReadOnly());
        UiDriver::screenshot(form, "file-paper-form");
        // Registered inside the handler, because acPrint opens the report chooser on top of the
        // form. It is closed without a choice, so nothing is printed.
        ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](QWidget& chooser) { chooser.close(); });
        ui.trigger(form, "acPrint");
        ui.trigger(form, "acClose");
    });
    choose("miItemBuildInForm");
}

// Where a question of another paper refers to the file paper, its menu offers the paper's built-in form and its file,
// beside the removal of the reference.
TEST_F(FilePapers, AReferenceToTheFilePaperOffersItsBuiltInFormAndFile)
{
    RegisterEngagementMenus();
    services.restart("ANNA");
    // The reference belongs to A1 in another step, so a form titled "B13 Bank letter" proves that
    // the menu acts on the paper referred to and not on the one that holds the reference.
    ReferenceHolder holder(engagement(), paper("A", "A1"));
    TAuditDataRefItem reference(holder, fileID, sitFile);
    reference.BaseLoad(); // as a question reads its references, with the paper's row
    ASSERT_TRUE(reference.PopupMenu());
    QMenu& menu = *reference.PopupMenu();
    QStringList entries;
    // Entries without an object name, such as plain separators, are left out of the comparison.
    for (QAction* entry : menu.actions())
        if (!entry->objectName().isEmpty())
            entries << entry->objectName();
    // Only presence is asked for: the menu may hold further entries, and their order does not
    // matter here.
    EXPECT_THAT(entries, testing::IsSupersetOf(
                             {"miItemBuildInForm", "miItemLoadFromFile", "miItemSaveToFile", "miItemRemoveRef"}));
    ui.expectDialog<TAuditDataItemsFilesForm>([&](TAuditDataItemsFilesForm& form) {
        EXPECT_EQ(form.windowTitle(), "B13 Bank letter") << "the referenced paper's";
        ui.trigger(form, "acClose");
    });
    // Triggered on the reference's own menu; choose() would go through the menu of B13 itself.
    UiDriver::action(menu, "miItemBuildInForm").trigger();
    // Makes the test fail if the announced form never opened, since the checks inside its handler
    // would then not have run.
    ui.verify();
}

} // namespace
} // namespace quenley::test
