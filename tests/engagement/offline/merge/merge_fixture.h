#pragma once

#include "engagement/files/files_fixture.h"
#include "engagement/offline/exchange/offline_return.h"
#include "financials/materiality/materiality.h"
#include "risk/assessments/statement_assessment.h"
#include "risk/container/risks.h"
#include "risk/controls/control_actions.h"
#include "risk/register/risk_register.h"
#include "support/services/test_services.h"
#include "util/procs/compression.h"

#include <QProcess>
#include <QThread>

#include <functional>
#include <initializer_list>

namespace quenley::test {

/// The engagement on the server, where Anna and Ben work, and on Anna's offline copy: a second database made from the
/// server's as taking it offline leaves one, without stamps or logged changes, stamping and logging what Anna does
/// there, its keys far above the server's. Before it went offline, B11 had a state row with a folder and a file, B21
/// one without a folder, C1 was completed, and Ben had put a tickmark on B11. The package is Anna's.
class OfflineMergeFixture : public FilesFixture
{
protected:
    static constexpr int kPackage = 7;
    /// The package whose returns the fixture prepares and merges: Anna's, kPackage, unless a test takes another.
    qint64 package = kPackage;
    inline static const QString kDatabaseID = "FIRM-DB";

    OfflineMergeFixture()
    {
        RegisterOfflineReturn();
        RegisterRisks();
        RegisterRiskRegister();
        RegisterControlActions();
        RegisterStatementAssessments();
        RegisterGlobalParameters();
        for (const auto& [symbols, code] : {std::pair{"✓", "Agreed"}, {"◊", "Counted"}})
            db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                       "values (:S, :C, :C)",
                       {{"S", symbols}, {"C", code}});
        b11 = paperID;
        b12 = itemID("B12");
        b21 = itemID("B21");
        c1 = itemID("C1");
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        const Value folder =
            work.scalar(Sql{"select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)"}, {{"I", b11}, {"A", auditID}});
        work.execute(Sql{"insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)"},
                     {{"F", folder}, {"N", "before.txt"}, {"D", CompressStream("before")}});
        work.execute(Sql{"insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_NUMBER) "
                         "values (:I, :A, 'N-21')"},
                     {{"I", b21}, {"A", auditID}});
        work.execute(Sql{"insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) values (:I, :A, 1)"},
                     {{"I", c1}, {"A", auditID}});
        oldTickmark =
            work.scalar(Sql{"select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Old')"},
                        {{"I", b11}, {"A", auditID}})
                .toInt64();
        work.commit();
        makeCopy();
        // Anna took the package that carries the engagement, so she alone merges its returns.
        GivePackage(db, anna, kPackage, auditID);
        services.restart("ANNA");
    }

    /// Ben's tickmark "Ben's" on PAPER, made on the server meanwhile under the key that the server draws next.
    qint64 bensTickmarkOn(qint64 paper)
    {
        Connection ben(db.options("BEN"));
        const qint64 tickmark =
            ben.defaultTransaction()
                .scalar(Sql{"select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Ben''s')"},
                        {{"I", paper}, {"A", auditID}})
                .toInt64();
        ben.defaultTransaction().commit();
        return tickmark;
    }

    /// Restores the server's database into a file of its own and makes it the offline copy.
    void makeCopy()
    {
        const ConnectionOptions server = db.options();
        const QString backup = copyFolder.filePath("copy.fbk");
        const QString file = copyFolder.filePath("copy.fdb");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ISC_USER", "SYSDBA");
        environment.insert("ISC_PASSWORD", server.password);
        for (const QStringList& arguments :
             {QStringList{"-b", server.connectionString(), backup}, QStringList{"-c", backup, file}}) {
            QProcess gbak;
            gbak.setProcessEnvironment(environment);
            gbak.setProcessChannelMode(QProcess::MergedChannels);
            gbak.start("gbak", arguments);
            ASSERT_TRUE(gbak.waitForFinished(120000) && gbak.exitCode() == 0) << gbak.readAll().toStdString();
        }
        copy = std::make_unique<TestDatabase>(ConnectionOptions{.database = file, .user = "SYSDBA"});
        // The copy's administrator stands for the member who installed it.
        copy->execute("update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) "
                      "values ('SYSDBA', :E, 0) matching (EMPLOYEE_ACCOUNT)",
                      {{"E", anna}});
        copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        // The engagement's copy of the methodology too, as the installation leaves it: what the copy adds there has
        // its creation stamp.
        for (const char* table : {"AD_AUDIT_STEP_ITEMS", "AD_DOCUMENT_NOTES", "AD_TICKMARKS", "AD_TICKMARKS_ITEMS",
                                  "AD_AUDIT_STEP_ITEMS_TICKMARKS", "AD_ATTACHMENT_FILES", "AD_ATTACHMENT_FOLDERS",
                                  "AS_AUDIT_STEPS", "AS_AUDIT_STEP_ITEMS", "AS_IT_CHECKLIST_ITEMS",
                                  "AS_IT_PROGRAM_ITEMS", "AD_IT_CHECKLIST_ITEMS", "AD_IT_PROGRAM_ITEMS"})
            copy->execute(QString("update %1 set CREATEDON = null, MODIFIEDON = null").arg(table));
        copy->execute("delete from IBE$LOG_TABLES");
        for (const char* generator :
             {"GEN_AD_TICKMARKS_ID", "GEN_AD_ATTACHMENT_FILES_ID", "GEN_AD_ATTACHMENT_FOLDERS_ID"})
            copy->execute(QString("alter sequence %1 restart with 900000").arg(generator));
        copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
        copy->execute("execute procedure LOG_TABLES_ACTIVE(1)");
    }

    /// On the copy, through Anna's own views: B11 gets a note, a new tickmark linked to B12 with a file of its own,
    /// loses Ben's tickmark and is completed; a tickmark is made on B12 and deleted again; B12, which had no state row,
    /// gets a comment and a file; B21 its first file; C1's completion is cleared, and B22 is completed and cleared
    /// again.
    void workOffline()
    {
        const auto on = [&](qint64 item) { return Params{{"A", auditID}, {"I", item}}; };
        const auto attach = [&](qint64 item, const QString& name) {
            const Value folder = copy->scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", on(item));
            copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)",
                          {{"F", folder}, {"N", name}, {"D", CompressStream(name.toUtf8())}});
        };
        copy->execute("insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'Counted twice')",
                      on(b11));
        newTickmark =
            copy->scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '◊', 'Seen')", on(b11))
                .toInt64();
        copy->execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                      {{"T", newTickmark}, {"A", auditID}, {"I", b12}});
        copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                      "select FOLDER_ID, 'count.txt', :D from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                      {{"T", newTickmark}, {"A", auditID}, {"D", CompressStream("count")}});
        copy->execute("execute procedure DELETE_AD_TICKMARKS(:T, :A)", {{"T", oldTickmark}, {"A", auditID}});
        // Made and deleted again offline: nothing of it comes back.
        const Value gone =
            copy->scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Gone')", on(b12));
        copy->execute("execute procedure DELETE_AD_TICKMARKS(:T, :A)", {{"T", gone}, {"A", auditID}});
        copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 1, COMPLETED_ON = '2026-12-01 10:00' "
                      "where ITEM_ID = :I and AUDIT_ID = :A",
                      on(b11));
        copy->execute("insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
                      "values (:I, :A, 'Bank letter missing', 'N-12')",
                      on(b12));
        attach(b12, "b12.txt");
        attach(b21, "b21.txt");
        copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where ITEM_ID = :I and AUDIT_ID = :A",
                      on(c1));
        // A risk with a control activity that addresses it: the other parts' return, in the same transaction.
        const Value risk = copy->scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R-9', 'Cash theft', "
                                        "'Till', 3, 3, 0, 0, 0, 0, 0, 1, 0, 0, null, null)",
                                        {{"A", auditID}});
        const Value control =
            copy->scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Count the till')", {{"A", auditID}});
        copy->execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                      {{"R", risk}, {"C", control}, {"A", auditID}});
        const qint64 b22 = itemID("B22");
        for (const int completed : {1, 0})
            copy->execute("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) "
                          "values (:I, :A, :C) matching (ITEM_ID, AUDIT_ID)",
                          {{"A", auditID}, {"I", b22}, {"C", completed}});
    }

    TAuditDataOfflineReturn::TOfflineCopy offlineCopy() const
    {
        return {.BaseOfflineFolder = offline.path(), .PackageID = package, .Name = "Laptop", .DatabaseID = kDatabaseID};
    }

    void prepare() { ASSERT_EQ(TAuditDataOfflineReturn::Prepare(copy->admin(), offlineCopy(), {auditID}), 1); }

    TOfflineMergeSummary merge() { return TAuditDataOfflineReturn::Merge(offline.path(), package, kDatabaseID); }

    /// A return that takes a tickmark's link off while the member may not read its paper (`access(1, 0)`) leaves the
    /// link on the server, told and named; once she may read it again (`access(3, 1)`) her next return takes it off.
    /// `links` counts the link on the server.
    void expectLinkTakenOffOnlyOnceReadable(const std::function<void(int, int)>& access,
                                            const std::function<QStringList()>& links)
    {
        access(1, 0);
        prepare();
        const TOfflineMergeSummary summary = merge();
        ASSERT_EQ(summary.Engagements.size(), 1u);
        EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Links of tickmarks", 1}}))
            << summary.Text().toStdString();
        EXPECT_EQ(links(), QStringList{"1"});

        access(3, 1);
        prepare();
        EXPECT_EQ(merge().Text(), "");
        EXPECT_EQ(links(), QStringList{"0"});
    }

    /// Returns what the copy holds; then Ben changes a column of each case's row on the server, :W being his, and
    /// Anna another on the copy where the case gives one (its field `annas`); a second return must leave each row as
    /// the case expects, and both returns apply everything.
    template <typename Case, std::size_t N>
    void returnTwice(const Case (&cases)[N], const char* Case::*annas, const Params& keys)
    {
        prepare();
        TOfflineMergeSummary summary = merge();
        ASSERT_EQ(summary.Engagements.size(), 1u);
        ASSERT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
        for (const Case& c : cases) {
            db.execute(c.Bens, Params{keys}.set("W", "Ben's"));
            if (c.*annas)
                copy->execute(c.*annas, keys);
        }
        prepare();
        summary = merge();
        for (const Case& c : cases)
            EXPECT_EQ(db.rows(c.Held, keys).join(','), QString(c.Expected)) << c.Name;
        ASSERT_EQ(summary.Engagements.size(), 1u);
        EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    }

    QString listFile() const { return offline.filePath(QString("%1/engagements.return.xml").arg(package)); }

    /// The merges' receipts that the package's folder holds for the copy.
    QString receiptsFile() const { return offline.filePath(QString("%1/engagements.merged.xml").arg(package)); }

    /// Risk R-1 (990741) of the engagement, stored alike on the server and on the copy as if it came with the package:
    /// the copy's log leaves it out, so that a return carries only what is changed after.
    void riskOnBothSides()
    {
        onBothSidesAsIfPackaged([&](TestDatabase& side) {
            side.execute("insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, "
                         "RISK_IMPACT, IS_SIGNIFICANT) values (990741, :A, 'R-1', 'Risk', 1, 1, 0)",
                         {{"A", auditID}});
        });
    }

    /// Each of `rows` made alike on both sides as if it came with the package, by its statement `made`, then changed
    /// on the copy alone by its statement `changed`, with `keys`.
    template <typename Rows, typename Made, typename Changed>
    void madeOnBothSidesChangedOnTheCopy(const Rows& rows, const Params& keys, Made made, Changed changed)
    {
        onBothSidesAsIfPackaged([&](TestDatabase& side) {
            for (const auto& row : rows)
                side.execute(std::invoke(made, row), keys);
        });
        for (const auto& row : rows)
            copy->execute(std::invoke(changed, row), keys);
    }

    /// Runs `store` on the server and on the copy with the copy's log and triggers off, so that what it stores stands
    /// alike on both sides as if it came with the package, and a return carries only what is changed after.
    template <typename Store>
    void onBothSidesAsIfPackaged(Store store)
    {
        copy->execute("execute procedure LOG_TABLES_ACTIVE(0)");
        copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        for (TestDatabase* side : {&db, copy.get()})
            store(*side);
        copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
        copy->execute("execute procedure LOG_TABLES_ACTIVE(1)");
    }

    /// A question of A1 under the key `item`, as the engagement's methodology gives it.
    void addQuestionOfA1(TestDatabase& side, qint64 item)
    {
        side.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                     "values (:I, :A, :A1, 1, 'Counted?')",
                     {{"I", item}, {"A", auditID}, {"A1", itemID("A1")}});
    }
    /// The package is taken now: its time stands apart from what was stored before and what is stored after.
    void takePackageNow()
    {
        QThread::msleep(20);
        db.execute("update CORE_OFFLINE_DATA set DATA_TAKEN = current_timestamp where DATA_ID = :D", {{"D", package}});
        QThread::msleep(20);
    }

    /// Ben completes PAPERS on the server, and the copy holds them completed by him too, as the package brought them.
    void completedByBenOnBothSides(std::initializer_list<qint64> papers)
    {
        Connection server(db.options("BEN"));
        Transaction work(server);
        work.start();
        for (const qint64 paper : papers)
            work.execute(Sql{"update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) "
                             "values (:I, :A, 1) matching (ITEM_ID, AUDIT_ID)"},
                         {{"I", paper}, {"A", auditID}});
        work.commit();
        for (const qint64 paper : papers)
            copy->execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_BY) "
                          "values (:I, :A, 1, :E) matching (ITEM_ID, AUDIT_ID)",
                          {{"I", paper}, {"A", auditID}, {"E", ben}});
    }

    /// Anna's level at the root of the engagement on the server, as the team's leader sets it for her.
    void setAnnasEngagementAccess(int level)
    {
        db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, "
                   ":E, :L, 1, 1)",
                   {{"A", auditID}, {"E", anna}, {"L", level}});
    }

    /// What the server holds of the papers' work: "paper|file" for each file, notes, tickmarks with their links, and
    /// the comments, numbers and completions with who set them.
    QStringList serverWork()
    {
        return db.rows(
            "select I.ITEM_SHIF, F.FILE_NAME, null from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I "
            "on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID "
            "where D.AUDIT_ID = :A "
            "union all select 'note ' || I.ITEM_SHIF, N.DOCUMENT_NOTE, null from AD_DOCUMENT_NOTES N "
            "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = N.ITEM_ID and I.AUDIT_ID = N.AUDIT_ID where N.AUDIT_ID = :A "
            "union all select 'tickmark ' || T.TICKMARK_SYMBOLS || ' ' || T.TICKMARK_TEXT, "
            "(select list(I.ITEM_SHIF) from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID "
            "and I.AUDIT_ID = L.AUDIT_ID where L.TICKMARK_ID = T.TICKMARK_ID and L.AUDIT_ID = T.AUDIT_ID), "
            "(select list(F.FILE_NAME) from AD_ATTACHMENT_FILES F where F.FOLDER_ID = T.FOLDER_ID) "
            "from AD_TICKMARKS T where T.AUDIT_ID = :A "
            "union all select 'state ' || I.ITEM_SHIF, coalesce(D.COMMENT, '') || '/' || coalesce(D.DOCUMENT_NUMBER, ''), "
            "D.COMPLETED || ' ' || coalesce(E.EMPLOYEE_FIRSTNAME, '') || ' ' || coalesce(D.COMPLETED_ON, '') "
            "from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
            "left join EMPLOYEE E on E.EMPLOYEE_ID = D.COMPLETED_BY where D.AUDIT_ID = :A "
            "order by 1, 2",
            {{"A", auditID}});
    }

    QTemporaryDir copyFolder;
    QTemporaryDir offline;
    std::unique_ptr<TestDatabase> copy;
    qint64 b11 = -1, b12 = -1, b21 = -1, c1 = -1;
    qint64 oldTickmark = -1, newTickmark = -1;
};

} // namespace quenley::test
