// The program's own operations, one after another, on a database that the crash test keeps: the test kills this
// process, or the server under it, at a moment of its choosing and then looks at what was stored.
//
//   crash_worker HOST PORT DATABASE LOGIN JOURNAL SEED RUN FIRST LAST PACKAGE AUDIT_ID SOURCE_ID BACKUPS RETURNS
//
// Operations FIRST to LAST: papers saved from files (a text and a workbook), a checklist's answers saved together,
// copies of the engagement SOURCE_ID, imports of the methodology package, attached files, new engagements, completions
// of AUDIT_ID that make the following engagement without locking it, deletions of the latest copy and backups of the
// database into the folder BACKUPS, each through its dialog as the user gives it, merges of offline returns
// into AUDIT_ID from the folder RETURNS, consolidations of AUDIT_ID's trial-balance group "Consolidated", draws of its
// journal's sample "Crash sample", runs of the mail queue, new workflows for the clients coded "FLOW", and imports of
// closing balances into AUDIT_ID's trial-balance group "Imported" from a client's file through a shipped import
// specification, and imports of a client's ledger file into AUDIT_ID's transaction log through its window.

#include "core/modules/engagement_manager.h"
#include "core/modules/report_data.h"
#include "core/modules/work_management.h"
#include "core/settings/firm_key.h"
#include "core/updates/offline_copy_schema.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/attachments.h"
#include "engagement/files/file_item.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/offline/exchange/offline_return.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/sample_kinds.h"
#include "financials/trial_balance/subsets_form.h"
#include "financials/trial_balance/tb_import_form.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/query.h"
#include "platform/system/files.h"
#include "services/import/import_engine.h"
#include "services/messaging/messaging_service.h"
#include "stress/crash/crash_operations.h"
#include "support/app/stored_import.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/sandbox.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/database_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <utility>

namespace quenley::test::crash {
namespace {

class Worker
{
public:
    Worker(const QStringList& arguments)
        : m_services(ConnectionOptions{.database = arguments[3], .host = arguments[1], .port = arguments[2].toInt()}),
          m_login(arguments[4]),
          m_journal(arguments[5]),
          m_seed(arguments[6].toULongLong()),
          m_run(arguments[7].toInt()),
          m_first(arguments[8].toInt()),
          m_last(arguments[9].toInt()),
          m_package(arguments[10]),
          m_auditID(arguments[11].toLongLong()),
          m_sourceID(arguments[12].toLongLong()),
          m_backups(arguments[13]),
          m_returns(arguments[14]),
          m_server(ConnectionOptions{.database = arguments[3], .host = arguments[1], .port = arguments[2].toInt()})
    {
        m_services.ui.onOtherDialog([](QWidget& dialog) {
            std::cerr << "Unexpected dialog: " << dialog.windowTitle().toStdString() << '\n';
            std::_Exit(3);
        });
    }

    void run()
    {
        // Each step of the start is journaled, so that a start that does not end names the step it stopped in.
        const auto starting = [this](const char* step) {
            m_journal.line("starting " + QByteArray::number(m_run) + ' ' + step);
        };
        starting("the log-on");
        m_services.start(m_login);
        // The mail account's password, under this worker's firm key.
        starting("the mail account's update");
        VelDM->cnVel.defaultTransaction().execute(
            SqlText::dynamic("update MESSAGE_ACCOUNTS set ACCOUNT_PASSWORD = :P where ACCOUNT_NAME = 'Crash mail'"),
            {{"P", EncryptFirmSecret("s3cret")}});
        VelDM->cnVel.defaultTransaction().commit();
        starting("the engagement's load");
        engagement().LoadRootStep();
        m_journal.line("ready " + QByteArray::number(m_run));
        for (int number = m_first; number <= m_last; ++number) {
            const Operation operation = operationOf(m_seed, number);
            m_journal.line("begin " + QByteArray::number(number) + ' ' + kOperationNames[int(operation)]);
            QElapsedTimer took;
            took.start();
            perform(operation, number);
            // The driver reports an error inside a dialog, such as a save that lost the server, and closes the dialog,
            // so the operation returns without having done its work.
            if (testing::UnitTest::GetInstance()->Failed())
                throw Error(QString("Operation %1 failed in a window").arg(number));
            m_journal.line("done " + QByteArray::number(number) + ' ' + QByteArray::number(took.elapsed()));
        }
    }

private:
    TAuditDataMethod& engagement() { return dynamic_cast<TAuditDataMethod&>(AuditApp->Audits().OpenAudit(m_auditID)); }

    TAuditDataItem& paper(const QString& sectionCode, const QString& code)
    {
        return paperOf(engagement(), sectionCode, code);
    }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder.filePath(name);
        replaceFile(path, content);
        return path;
    }

    void perform(Operation operation, int number)
    {
        switch (operation) {
        case Operation::Text:
            paper("B.1", "B14").LoadFromFile(file("text.txt", contentOf(number)));
            break;
        case Operation::Workbook:
            paper("B.1", "B15").LoadFromFile(file("workbook.xlsx", contentOf(number)));
            break;
        case Operation::Answers: {
            auto& checklist = dynamic_cast<TAuditDataItemChecklist&>(paper("A", "A1"));
            checklist.CheckLoaded();
            checklist.SetCachedUpdates(true);
            // Odd saves answer the first question Yes and the second No, even ones the other way round.
            const bool odd = number % 2 == 1;
            for (const auto& [id, element] : checklist.ElementsByID()) {
                auto* question = dynamic_cast<TAuditDataItemChecklistItems*>(element);
                if (question && question->Name == "Known client?")
                    question->SetValue(odd ? itsYes : itsNo);
                else if (question && question->Name == "Fees agreed?")
                    question->SetValue(odd ? itsNo : itsYes);
            }
            checklist.Save();
            break;
        }
        case Operation::Copy:
            m_services.ui.expectDialog<TAuditDataMethodsCopyAudit>(
                [this](TAuditDataMethodsCopyAudit& dialog) { m_services.ui.trigger(dialog, "acCopy"); });
            if (!TAuditLifecycle().CopyAudit(m_sourceID))
                throw Error("The engagement was not copied");
            break;
        case Operation::New:
            m_services.ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
                m_services.ui.type(dialog, "AUDIT_NAME", QString("New %1").arg(number));
                m_services.ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
                m_services.ui.type(dialog, "AUDIT_TEAM_LEADER", "Administrator");
                m_services.ui.trigger(dialog, "acSave");
            });
            if (!TAuditLifecycle().New(scalar("select first 1 CONTRACTOR_ID from CRM_CONTRACTORS "
                                              "where CONTRACTOR_CODE = 'CRASH'")
                                           .toInt64()))
                throw Error("The engagement was not made");
            break;
        case Operation::Complete:
            // Without the lock, so that the papers can still be saved; the following engagement is made each time.
            m_services.ui.expectDialog<TAuditDataMethodsCompleteAudit>([this](TAuditDataMethodsCompleteAudit& dialog) {
                m_services.ui.check(dialog, "chLockAudit", false);
                m_services.ui.trigger(dialog, "acComplete");
            });
            if (!TAuditLifecycle().CompleteAudit(m_auditID))
                throw Error("The engagement was not completed");
            break;
        case Operation::Delete: {
            const qint64 copy = scalar("select max(AUDIT_ID) from AUDIT_AUDITS where AUDIT_SHIF = 'SOURCE' and "
                                       "AUDIT_ID <> :S",
                                       {{"S", m_sourceID}})
                                    .orElse(qint64(-1))
                                    .toInt64();
            m_journal.line("deletes " + QByteArray::number(number) + ' ' + QByteArray::number(copy));
            if (copy < 0)
                break;
            m_services.ui.expectDialog<TAuditDataMethodsDeleteAudit>([this](TAuditDataMethodsDeleteAudit& dialog) {
                m_services.ui.check(dialog, "chDelete");
                m_services.ui.expectMessage("Delete selected engagement?", "Yes");
                m_services.ui.trigger(dialog, "acDelete");
            });
            if (!TAuditLifecycle().DeleteAudit(copy))
                throw Error("The engagement was not deleted");
            break;
        }
        case Operation::Backup:
            backUp(QDir(m_backups).filePath(QString("backup-%1.fbk").arg(number)));
            break;
        case Operation::Import: {
            // The package is read whole before the question whether to import it, which the window asks.
            std::optional<Applying> applying;
            TAuditStructMethods::ImportMethodFromFile(m_package, [&](const TXMLBRMPManifestType&) {
                applying.emplace(m_journal, number);
                return true;
            });
            break;
        }
        case Operation::Merge:
            mergeReturns(number);
            break;
        case Operation::Consolidate:
            consolidate();
            break;
        case Operation::Draw:
            draw(number);
            break;
        case Operation::Mail: {
            QStringList to;
            for (int index = 0; index < kMailsPerRun; ++index)
                to << mailAddressOf(number, index);
            VelMessaging().SendMessage(QString("Body %1").arg(number), QString("Run %1").arg(number), to, {}, false,
                                       {.AddToQueue = true});
            VelMessaging().SendQueuedMessages();
            break;
        }
        case Operation::Workflow:
            newWorkflows(number);
            break;
        case Operation::TrialBalance:
            importTrialBalance(number);
            break;
        case Operation::Ledger:
            importLedger(number);
            break;
        case Operation::Attach: {
            auto& files = dynamic_cast<TAuditDataAttachments&>(paper("B.1", "B11").GetFileAttachments());
            const QString name = QString("attached-%1.bin").arg(number);
            files.NewFromFile(file(name, contentOf(number)), name);
            break;
        }
        }
    }

    /// Places the return of package `number` beside the others, its list last, and merges every one that waits.
    void mergeReturns(int number)
    {
        const QString template_ = QDir(m_returns).filePath("template");
        const int package = kFirstReturnPackage + number;
        const QString folder = QString("%1/%2/").arg(m_returns).arg(package);
        const QString outbox = folder + QString("Outbox/%1/").arg(m_auditID);
        // The package is this login's, taken offline with the engagement before its return is placed, as the member
        // who merges it took it. A run goes on past any number that the test could have foreseen: the server's
        // restart does not always end it.
        Transaction take(VelDM->cnVel);
        take.execute(SqlText::dynamic("update or insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) "
                                      "values (:D, CURRENT_EMPLOYEE_ID(), 1) matching (DATA_ID)"),
                     {{"D", package}});
        take.execute(
            SqlText::dynamic("update or insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A) "
                             "matching (DATA_ID, AUDIT_ID)"),
            {{"D", package}, {"A", m_auditID}});
        take.commit();
        QDir().mkpath(outbox);
        for (const QString& name : QDir(template_).entryList(QDir::Files))
            if (!QFile::exists(outbox + name) && !QFile::copy(QDir(template_).filePath(name), outbox + name))
                throw Error("Cannot copy " + name);
        xml::Document list;
        const TXMLOfflineEngagements engagements = GetOfflineEngagements(list);
        engagements.Element().setAttribute("DatabaseID", kReturnDatabase);
        engagements.Element().setAttribute("FormatVersion", QString::number(kOfflineReturnFormat));
        engagements.Element().setAttribute("ReturnID", returnIDOf(m_seed, number));
        const TXMLOfflineEngagement item = engagements.Add();
        item.ID = m_auditID;
        item.Name = "Crash";
        list.save(folder + "engagements.return.xml");
        m_journal.line("placed " + QByteArray::number(number));
        std::vector<int> waiting;
        for (const QString& name : QDir(m_returns).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.toInt() >= kFirstReturnPackage &&
                QFile::exists(m_returns + '/' + name + "/engagements.return.xml"))
                waiting.push_back(name.toInt());
        std::ranges::sort(waiting);
        const Applying applying(m_journal, number);
        for (const int waitingPackage : waiting)
            TAuditDataOfflineReturn::Merge(m_returns, waitingPackage, kReturnDatabase);
    }

    /// Tells the journal that operation `number` begins to write what it has read, and at its end, or at its commit
    /// where it says so sooner, how long that took.
    class Applying
    {
    public:
        Applying(const Journal& journal, int number) : m_journal(journal), m_number(number)
        {
            m_journal.line("applies " + QByteArray::number(number));
            m_timer.start();
        }
        ~Applying() { committed(); }
        Applying(const Applying&) = delete;
        Applying& operator=(const Applying&) = delete;

        void committed()
        {
            if (std::exchange(m_told, true) || std::uncaught_exceptions() > 0)
                return;
            m_journal.line("applied " + QByteArray::number(m_number) + ' ' + QByteArray::number(m_timer.elapsed()));
        }

    private:
        const Journal& m_journal;
        int m_number;
        QElapsedTimer m_timer;
        bool m_told = false;
    };

    /// The trial-balance group "Consolidated" consolidated from its months in the window of the groups.
    void consolidate()
    {
        const Value group = scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and "
                                   "ITEM_NAME = 'Consolidated'",
                                   {{"A", m_auditID}});
        m_services.ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& window) {
            if (!window.mtReports.locate("REPORT_ID", group))
                throw Error("The group is not shown");
            m_services.ui.settle();
            window.Consolidate(0);
            m_services.ui.trigger(window, "acCloseGroups");
        });
        EditSubBalances(engagement(), ReadTrialBalanceSettings(engagement()));
    }

    /// A random sample of sampleSizeOf(number) of the journal's kLedgerRows lines, the imported ledgers left out, drawn
    /// anew in the sample's window and saved.
    void draw(int number)
    {
        const qint64 sampleID = scalar("select SAMPLE_ID from AD_SAMPLES where AUDIT_ID = :A and "
                                       "SAMPLE_NAME = 'Crash sample'",
                                       {{"A", m_auditID}})
                                    .toInt64();
        DataSet journal;
        Query lines(VelDM->cnVel.defaultTransaction(),
                    SqlText::dynamic("select DIARY_ID, DOC_NUMBER, KONT_SUM from VIEW_USER_AD_DOC_DIARY "
                                     "where AUDIT_ID = :A and DOC_NUMBER starting with 'J-' order by DIARY_ID"));
        lines.execute({{"A", m_auditID}});
        journal.load(lines);
        TRandomSample sample(m_auditID);
        sample.FieldName = "KONT_SUM";
        sample.PercentOfPopulation = false;
        sample.Population = sampleSizeOf(number);
        m_services.ui.expectDialog<TAuditDataSamplesSample>([](TAuditDataSamplesSample& window) {
            window.DrawSample();
            window.SaveAndClose();
        });
        ShowSample(sample, journal, "DIARY_ID", sampleID, "AD_DOC_DIARY", false);
    }

    /// A client's file of the closing balances of every account, read in the import window through the shipped
    /// specification of codes, names and closing balances and saved.
    void importTrialBalance(int number)
    {
        QByteArray lines = "Code,Name,Closing Dr,Closing Cr\r\n";
        for (int account = 0; account < kChartAccounts; ++account)
            lines += QString("%1,Account %2,%3.00,0\r\n")
                         .arg(chartCodeOf(account))
                         .arg(account)
                         .arg(importedAmountOf(number, account))
                         .toUtf8();
        const QString path = file("balances.csv", lines);
        const QString name = "import0104_en.smi";
        const TImportSpecification specification =
            TImportSpecification::read(readFile(sourcePath("resources/import/" + name)), name);
        const qint64 group = scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and "
                                    "ITEM_NAME = 'Imported'",
                                    {{"A", m_auditID}})
                                 .toInt64();
        m_services.ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& window) {
            const TImportResult result = TImportEngine(specification, window.mtTB).Run(path);
            if (!result.Errors.isEmpty() || window.mtTB.rowCount() != kChartAccounts)
                throw Error("The balances were not read: " + result.Errors.join('\n'));
            const Applying applying(m_journal, number);
            m_services.ui.trigger(window, "acSave");
        });
        if (!ImportTrialBalance(ReadTrialBalanceSettings(engagement()), group, tbrInitial))
            throw Error("The balances were not imported");
    }

    /// A client's ledger file of kLedgerEntries entries, imported in the transaction log's window through the shipped
    /// specification of the window's column order, and applied.
    void importLedger(int number)
    {
        QStringList lines{QStringList(41, "Title").join(';')};
        for (int entry = 0; entry < kLedgerEntries; ++entry) {
            QStringList cells(41);
            cells[0] = QString::number(entry + 1);                           // DATA_ROW
            cells[2] = ledgerDocumentOf(number, entry);                      // DOC_NUMBER
            cells[3] = "31.12.2025";                                         // DOC_DATE
            cells[26] = QString("%1.00").arg(ledgerAmountOf(number, entry)); // KONT_SUM
            lines << cells.join(';');
        }
        const QString path = file("ledger.csv", (lines.join("\r\n") + "\r\n").toUtf8());
        engagement().Part<IAuditReportDataItems>().ShowOperationsLog();
        auto* const window = TFormUtils::FindForm<TAuditReportDataOperationsLogForm>();
        if (!window)
            throw Error("The transaction log did not open");
        window->FetchAll();
        const int before = window->ibdsMain.rowCount();
        ExpectStoredImport(m_services.ui, "Journal in the window's column order (CSV, UTF-8)", path);
        m_services.ui.trigger(*window, "acImportData");
        if (window->ibdsMain.rowCount() != before + kLedgerEntries)
            throw Error(
                QString("The ledger was not read: %1 rows for %2").arg(window->ibdsMain.rowCount()).arg(before));
        {
            // The window closes its rows once their apply has committed, and reads them again.
            Applying applying(m_journal, number);
            const QObject watch;
            window->ibdsMain.beforeClose.add(&watch, [&applying] { applying.committed(); });
            m_services.ui.trigger(*window, "acApply");
            window->ibdsMain.beforeClose.remove(&watch);
        }
        window->close();
    }

    /// The template "Crash flow" for every client coded "FLOW", chosen and titled in the dialogs of new workflows.
    void newWorkflows(int number)
    {
        QList<qint64> clients;
        for (const Query& row : VelDM->cnVel.defaultTransaction().query(
                 SqlText::dynamic("select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_CODE = 'FLOW' "
                                  "order by CONTRACTOR_ID")))
            clients << row["CONTRACTOR_ID"].toInt64();
        m_services.ui.expectDialog<QWidget>([this](QWidget& select) { m_services.ui.trigger(select, "acOK"); });
        m_services.ui.expectDialog<QWidget>([&](QWidget& title) {
            m_services.ui.type(title, "TITLE", workflowTitleOf(number));
            m_services.ui.trigger(title, "acOK");
        });
        const QList<Value> roots = AuditApp->Get<IPMWorkflows>().CreateWorkflows(wfmContractors, clients);
        if (roots.isEmpty() || roots.front().isNull())
            throw Error("No workflow was made");
    }

    Value scalar(const QString& sql, const Params& params = {})
    {
        return VelDM->cnVel.defaultTransaction().scalar(SqlText::dynamic(sql), params);
    }

    /// As the database tools do it: the backup of the database on the server, written on this computer.
    void backUp(const QString& path)
    {
        TDatabaseList list("Default");
        TDatabaseItem& entry = list.Add();
        entry.LocalConnection = false;
        entry.ServerName = m_server.host;
        entry.Port = QString::number(m_server.port);
        entry.DatabaseName = m_server.database;
        entry.SetUserName(m_login);
        entry.SetPassword(TestServer::passwordOf(m_login));
        entry.NoLogonDlg = true;
        QString logged;
        m_services.ui.expectDialog<TFDBackupDialog>([&](QWidget& dialog) {
            m_services.ui.type(dialog, "edFileName", path);
            m_services.ui.click(dialog, "Local computer");
            m_services.ui.expectDialog<TFDLogResult>([&](TFDLogResult& log) {
                logged = log.Text();
                m_services.ui.trigger(log, "acClose");
            });
            m_services.ui.trigger(dialog, "acBackup");
            // A backup that failed leaves its dialog open for another try.
            if (dialog.isVisible())
                m_services.ui.trigger(dialog, "acCancel");
        });
        if (!entry.BackupDatabase())
            throw Error("The backup failed: " + logged);
    }

    TestApp m_services;
    QString m_login;
    Journal m_journal;
    quint64 m_seed;
    int m_run, m_first, m_last;
    QString m_package;
    qint64 m_auditID;
    qint64 m_sourceID;
    QString m_backups;
    QString m_returns;
    ConnectionOptions m_server;
    QTemporaryDir m_folder;
};

} // namespace
} // namespace quenley::test::crash

int main(int argc, char** argv)
{
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // An offline copy opened on the laptop: brought up to this build's schema, as the program does at its open.
    if (arguments.size() == 3 && arguments[1] == "bring-up") {
        try {
            quenley::Connection copy(quenley::ConnectionOptions{.database = arguments[2], .user = "SYSDBA"});
            std::cout << "bringing up" << std::endl;
            quenley::TOfflineCopySchema::BringUp(copy);
        } catch (const std::exception& error) {
            std::cerr << "Stopped: " << error.what() << '\n';
            return 2;
        }
        return 0;
    }
    if (arguments.size() != 15) {
        std::cerr << "usage: crash_worker HOST PORT DATABASE LOGIN JOURNAL SEED RUN FIRST LAST PACKAGE AUDIT_ID "
                     "SOURCE_ID BACKUPS RETURNS\n       crash_worker bring-up COPY\n";
        return 1;
    }
    try {
        quenley::test::crash::Worker(arguments).run();
    } catch (const std::exception& error) {
        std::cerr << "Stopped: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
