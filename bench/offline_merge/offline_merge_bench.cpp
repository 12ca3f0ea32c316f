#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/offline/exchange/offline_return.h"
#include "platform/data/table_file.h"
#include "platform/system/error.h"
#include "platform/xml/xml.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <map>

namespace quenley::bench {
namespace {

constexpr int kChanges = 100000;
constexpr int kPackage = 3;
const QString kDatabaseID = "BENCH-DB";

/// The server's tickmarks of the engagement: TICKMARKS of them from FIRST on, on its papers in turn, each made where
/// it is missing and its text "old" again. Keys below FIRST are those that merges drew for the tickmarks that a return
/// made, which go, with the keys and rows that the package's returns recorded and the removals that the merges left;
/// so every merge is the package's first return, and finds the engagement as it was when the package was taken.
const char* const kRestore = R"(execute block (A bigint = :A, FIRST bigint = :FIRST, TICKMARKS integer = :TICKMARKS)
as
declare I integer = 0;
declare PAPER bigint;
declare PAPERS integer;
begin
    delete from AD_TICKMARKS where AUDIT_ID = :A and TICKMARK_ID < :FIRST;
    delete from CORE_OFFLINE_ID_PAIRS where AUDIT_ID = :A;
    delete from CORE_OFFLINE_RETURNED_ROWS where AUDIT_ID = :A;
    delete from AD_PAPER_REMOVALS where AUDIT_ID = :A;
    update AD_TICKMARKS set TICKMARK_TEXT = 'old' where AUDIT_ID = :A and TICKMARK_TEXT is distinct from 'old';
    select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :PAPERS;
    while (I < TICKMARKS) do
    begin
        if (not exists (select 1 from AD_TICKMARKS where TICKMARK_ID = :FIRST + :I and AUDIT_ID = :A)) then
        begin
            select first 1 skip (mod(:I, :PAPERS)) ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A
            order by ITEM_ID into :PAPER;
            insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT)
            values (:FIRST + :I, :A, '✓', 'old');
            insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:FIRST + :I, :A, :PAPER);
        end
        I = I + 1;
    end
end)";

/// On the offline copy, the member's work on the engagement's papers, as its windows write it: ADDED new tickmarks on
/// its papers in turn, the first LINKED of them linked to the next paper as well, and of the server's tickmarks from
/// FIRST on the first CHANGED with a new text and the next DELETED deleted.
const char* const kWorkOffline = R"(execute block (A bigint = :A, FIRST bigint = :FIRST, ADDED integer = :ADDED,
    LINKED integer = :LINKED, CHANGED integer = :CHANGED, DELETED integer = :DELETED)
as
declare I integer = 0;
declare TICKMARK bigint;
declare PAPER bigint;
declare NEXT_PAPER bigint;
declare PAPERS integer;
begin
    select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :PAPERS;
    while (I < ADDED) do
    begin
        select first 1 skip (mod(:I, :PAPERS)) ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A
        order by ITEM_ID into :PAPER;
        TICKMARK = gen_id(GEN_AD_TICKMARKS_ID, 1);
        insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT)
        values (:TICKMARK, :A, '✓', 'new');
        insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:TICKMARK, :A, :PAPER);
        if (I < LINKED) then
        begin
            select first 1 skip (mod(:I + 1, :PAPERS)) ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A
            order by ITEM_ID into :NEXT_PAPER;
            insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:TICKMARK, :A, :NEXT_PAPER);
        end
        I = I + 1;
    end
    update AD_TICKMARKS set TICKMARK_TEXT = 'changed'
    where AUDIT_ID = :A and TICKMARK_ID >= :FIRST and TICKMARK_ID < :FIRST + :CHANGED;
    delete from AD_TICKMARKS
    where AUDIT_ID = :A and TICKMARK_ID >= :FIRST + :CHANGED and TICKMARK_ID < :FIRST + :CHANGED + :DELETED;
end)";

/// The member's work on the copy after the server took its first return: AGAIN of the server's tickmarks from FIRST on
/// that the first return changed get another text, RENAMED of the tickmarks that the copy made get a new text, and MORE
/// new tickmarks go on its papers in turn.
const char* const kWorkOfflineAgain = R"(execute block (A bigint = :A, FIRST bigint = :FIRST, AGAIN integer = :AGAIN,
    RENAMED integer = :RENAMED, MORE integer = :MORE)
as
declare I integer = 0;
declare TICKMARK bigint;
declare PAPER bigint;
declare PAPERS integer;
begin
    update AD_TICKMARKS set TICKMARK_TEXT = 'changed again'
    where AUDIT_ID = :A and TICKMARK_ID >= :FIRST and TICKMARK_ID < :FIRST + :AGAIN;
    for select first (:RENAMED) TICKMARK_ID from AD_TICKMARKS where AUDIT_ID = :A and TICKMARK_TEXT = 'new'
        order by TICKMARK_ID into :TICKMARK
    do
        update AD_TICKMARKS set TICKMARK_TEXT = 'renamed' where TICKMARK_ID = :TICKMARK and AUDIT_ID = :A;
    select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :PAPERS;
    while (I < MORE) do
    begin
        select first 1 skip (mod(:I, :PAPERS)) ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A
        order by ITEM_ID into :PAPER;
        TICKMARK = gen_id(GEN_AD_TICKMARKS_ID, 1);
        insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT)
        values (:TICKMARK, :A, '✓', 'more');
        insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:TICKMARK, :A, :PAPER);
        I = I + 1;
    end
end)";

/// An installed copy's rows carry no stamps and its change log is empty: the installation writes them with both
/// switched off. So the copy made from the server's database loses the server's stamps in every table that has them,
/// and its log, before the member's work.
const char* const kAsInstalled = R"(execute block
as
declare TABLE_NAME varchar(63);
begin
    for select trim(R.RDB$RELATION_NAME) from RDB$RELATIONS R
        where R.RDB$VIEW_BLR is null and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$RELATION_TYPE = 0
            and exists (select 1 from RDB$RELATION_FIELDS F where F.RDB$RELATION_NAME = R.RDB$RELATION_NAME
                and F.RDB$FIELD_NAME = 'CREATEDON')
            and exists (select 1 from RDB$RELATION_FIELDS F where F.RDB$RELATION_NAME = R.RDB$RELATION_NAME
                and F.RDB$FIELD_NAME = 'MODIFIEDON')
        into :TABLE_NAME
    do
        execute statement 'update "' || TABLE_NAME || '" set CREATEDON = null, MODIFIEDON = null '
            || 'where CREATEDON is not null or MODIFIEDON is not null';
    delete from IBE$LOG_TABLES;
end)";

/// The rows of each file of a folder by its name, and the changed columns that the rows of one name.
struct Contents
{
    std::map<QString, int> rows;
    std::map<QString, int> changedColumns;
};

Contents contentsOf(const QString& folder)
{
    Contents contents;
    for (QDirIterator file(folder, QDir::Files); file.hasNext();) {
        QFile raw(file.next());
        if (!raw.open(QIODevice::ReadOnly))
            throw Error("Cannot read " + raw.fileName());
        TableFileReader reader(raw);
        const QString name = QFileInfo(raw).fileName();
        int& rows = contents.rows[name];
        while (reader.next()) {
            ++rows;
            const Value* changed = reader.record().find(u"CHANGED_COLUMNS");
            if (changed && !changed->isNull())
                ++contents.changedColumns[name + ":" + changed->toString()];
        }
    }
    return contents;
}

/// Restores `from`, a database of the server, into the file `to` with the backup tool, as the offline copy starts.
void copyDatabase(const ConnectionOptions& from, const QString& backup, const QString& to)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", "SYSDBA");
    environment.insert("ISC_PASSWORD", from.password);
    for (const QStringList& arguments :
         {QStringList{"-b", from.connectionString(), backup}, QStringList{"-c", backup, to}}) {
        QProcess gbak;
        gbak.setProcessEnvironment(environment);
        gbak.setProcessChannelMode(QProcess::MergedChannels);
        gbak.start("gbak", arguments);
        if (!gbak.waitForFinished(600000) || gbak.exitCode() != 0)
            throw Error("gbak " + arguments.join(' ') + ": " + QString::fromLocal8Bit(gbak.readAll()));
    }
    QFile::remove(backup);
}

/// An engagement of the server's with `changes` logged changes of its working papers on the offline copy, and the
/// return that the copy prepared of them, as its member prepares it: four in ten new tickmarks on its papers, one in
/// ten new links of them to a second paper, three in ten changed and two in ten deleted tickmarks of the server's.
struct Return
{
    Return(test::TestDatabase& db, qint64 audit, int changes) : audit(audit), changes(changes)
    {
        first = 1000000 + audit * 1000000;
        existing = changes / 2;
        restore(db);
    }

    void restore(test::TestDatabase& db)
    {
        fillAsAdmin(db, kRestore, {{"A", audit}, {"FIRST", first}, {"TICKMARKS", existing}});
    }

    int added() const { return changes * 4 / 10; }
    int linked() const { return changes / 10; }
    int changed() const { return changes * 3 / 10; }
    int deleted() const { return existing - changed(); }

    int again() const { return changed() / 2; }
    int renamed() const { return added() / 4; }
    int more() const { return added() / 4; }

    /// The member's work on `copy`, then the copy's preparation of the return, kept in a folder of its own.
    void workOffline(test::TestDatabase& copy)
    {
        fillAsAdmin(copy, kWorkOffline,
                    {{"A", audit},
                     {"FIRST", first},
                     {"ADDED", added()},
                     {"LINKED", linked()},
                     {"CHANGED", changed()},
                     {"DELETED", deleted()}});
        prepare(copy);
        checkContents(prepared.path(),
                      {{"WorkingPapers-tm-i", added()},
                       {"WorkingPapers-sitm-i", added()},
                       {"WorkingPapers-tm-wp-i", linked()},
                       {"WorkingPapers-tm-u", changed()},
                       {"WorkingPapers-tm-d", deleted()}},
                      // Each changed tickmark names its text alone; a new one names what the copy changed since it
                      // made it: none.
                      {{"WorkingPapers-tm-u:,TICKMARK_TEXT,", changed()}, {"WorkingPapers-tm-i:,", added()}});
    }

    /// Once the server took the first return, as its receipt tells the copy, the member works on: the later return
    /// carries what the copy made, every time, and of the rest only what changed since the first.
    void workOfflineAgain(test::TestDatabase& copy)
    {
        const QString package = QString("%1/%2/").arg(prepared.path()).arg(kPackage);
        copyFolder(package, QString("%1/%2/").arg(firstReturn.path()).arg(kPackage));
        const xml::Document receipts;
        receipts.ensureRoot("Items")
            .appendChild("Item")
            .setAttribute("ID", QString::number(audit))
            .setAttribute("ReturnID",
                          xml::Document::fromFile(package + "engagements.return.xml").root().attribute("ReturnID"));
        receipts.save(package + "engagements.merged.xml");
        fillAsAdmin(copy, kWorkOfflineAgain,
                    {{"A", audit}, {"FIRST", first}, {"AGAIN", again()}, {"RENAMED", renamed()}, {"MORE", more()}});
        prepare(copy);
        checkContents(prepared.path(),
                      {{"WorkingPapers-tm-i", added() + more()},
                       {"WorkingPapers-sitm-i", added() + more()},
                       {"WorkingPapers-tm-wp-i", linked()},
                       {"WorkingPapers-tm-u", again()}},
                      {{"WorkingPapers-tm-u:,TICKMARK_TEXT,", again()},
                       {"WorkingPapers-tm-i:,", added() - renamed() + more()},
                       {"WorkingPapers-tm-i:,TICKMARK_TEXT,", renamed()}});
    }

    void prepare(test::TestDatabase& copy)
    {
        const TAuditDataOfflineReturn::TOfflineCopy offline{
            .BaseOfflineFolder = prepared.path(), .PackageID = kPackage, .Name = "Laptop", .DatabaseID = kDatabaseID};
        if (TAuditDataOfflineReturn::Prepare(copy.admin(), offline, {audit}) != 1)
            throw Error("The copy prepared no return");
    }

    /// What the return holds, counted before anything is timed: each kind of row that the copy's work made, the
    /// columns that its changes name, and nothing else.
    void checkContents(const QString& base, const std::map<QString, int>& expected,
                       const std::map<QString, int>& columns) const
    {
        const Contents held = contentsOf(QString("%1/%2/Outbox/%3/").arg(base).arg(kPackage).arg(audit));
        QStringList wrong;
        for (const auto& [name, rows] : held.rows) {
            const auto want = expected.find(name);
            if (rows != (want == expected.end() ? 0 : want->second))
                wrong << QString("%1 holds %2 rows").arg(name).arg(rows);
        }
        for (const auto& [name, rows] : expected)
            if (!held.rows.contains(name))
                wrong << name + " is missing";
        for (const auto& [column, rows] : columns)
            if (held.changedColumns.contains(column) ? held.changedColumns.at(column) != rows : true)
                wrong << QString("%1 is named by %2 rows")
                             .arg(column)
                             .arg(held.changedColumns.contains(column) ? held.changedColumns.at(column) : 0);
        if (!wrong.isEmpty())
            throw Error("The return of " + QString::number(changes) +
                        " changes is not as its copy made it: " + wrong.join("; "));
    }

    static void copyFolder(const QString& from, const QString& to)
    {
        QDir(to).removeRecursively();
        for (QDirIterator file(from, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
            const QString source = file.next();
            QDir().mkpath(QFileInfo(to + source.mid(from.size())).path());
            if (!QFile::copy(source, to + source.mid(from.size())))
                throw Error("Cannot copy " + source);
        }
    }

    /// The package folder as the copy left it, a return of its own each time: the first, or the later one.
    void place(const QString& base, bool later = false)
    {
        const QString from = QString("%1/%2/").arg(later ? prepared.path() : firstReturn.path()).arg(kPackage);
        const QString package = QString("%1/%2/").arg(base).arg(kPackage);
        copyFolder(from, package);
        QFile::remove(package + "engagements.merged.xml");
        const xml::Document list = xml::Document::fromFile(package + "engagements.return.xml");
        list.root().setAttribute("ReturnID", QUuid::createUuid().toString(QUuid::WithoutBraces));
        list.save(package + "engagements.return.xml");
        QFile::remove(base + "/return.xml");
        if (!QFile::copy(prepared.path() + "/return.xml", base + "/return.xml"))
            throw Error("Cannot copy the return list");
    }

    qint64 audit;
    int changes;
    qint64 first = 0;
    int existing = 0;
    QTemporaryDir prepared;
    /// The first return, kept once the copy prepared a later one.
    QTemporaryDir firstReturn;
};

/// The firm's server, where the administrator took two engagements offline in one package; its offline copy, made from
/// the server's database as the installation leaves one, where he worked on both; and each engagement's return, as the
/// copy prepared it.
struct Data
{
    Data()
    {
        RegisterEngagementModel();
        RegisterOfflineReturn();
        test::TestDatabase& db = services.database();
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                   "values ('✓', 'Agreed', 'Agreed')");
        const qint64 method = test::addSampleMethodology();
        large = std::make_unique<Return>(db, test::addBareEngagement(db, method), kChanges);
        small = std::make_unique<Return>(db, test::addBareEngagement(db, method), kChanges / 10);
        // The package is that of the administrator, who merges its returns; it was taken before the work on the copy.
        db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS, DATA_TAKEN) "
                   "values (:D, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1, current_timestamp)",
                   {{"D", kPackage}});
        for (const Return* engagement : {large.get(), small.get()})
            db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A)",
                       {{"D", kPackage}, {"A", engagement->audit}});

        const QString file = copyFolder.filePath("copy.fdb");
        copyDatabase(db.options(), copyFolder.filePath("copy.fbk"), file);
        test::TestDatabase copy(ConnectionOptions{.database = file, .user = "SYSDBA"});
        copy.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        copy.execute("execute procedure LOG_TABLES_ACTIVE(0)");
        fillAsAdmin(copy, kAsInstalled, {});
        // The installation lifts the generators above the package's keys; far above, so that no key drawn on the copy
        // is one that the server draws during the run.
        copy.execute("alter sequence GEN_AD_TICKMARKS_ID restart with 900000000");
        copy.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
        copy.execute("execute procedure LOG_TABLES_ACTIVE(1)");
        for (Return* engagement : {large.get(), small.get()})
            engagement->workOffline(copy);
        for (Return* engagement : {large.get(), small.get()})
            engagement->workOfflineAgain(copy);
        AuditApp->Audits().CloseCurrent();
    }

    test::TestServices services{test::TestServices::Server};
    std::unique_ptr<Return> large, small;
    QTemporaryDir copyFolder;
    QTemporaryDir offline;
};

/// Merging a return of 100,000 logged changes against one of 10,000: each row is one statement of the merge's
/// transaction, judged by the server, so ten times the rows may cost a little over ten times as much.
Measurement offlineMerge()
{
    Data& data = shared<Data>();
    const auto side = [&data](Return& merged) {
        return Side{.work =
                        [&data] {
                            const TOfflineMergeSummary summary =
                                TAuditDataOfflineReturn::Merge(data.offline.path(), kPackage, kDatabaseID);
                            if (!summary.Text().isEmpty())
                                throw Error(summary.Text());
                        },
                    .prepare = [&data, &merged] { merged.place(data.offline.path()); },
                    .after = [&data, &merged] { merged.restore(data.services.database()); }};
    };
    const Measurement measured = compare(side(*data.large), side(*data.small), 3);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// The same for a later return of the copy, the common case once a copy has come back once: the server holds what the
/// first return brought, untimed before each run, and the later one writes again the rows that the copy made, column
/// by column by the keys that the first gave them, and what changed since.
Measurement laterOfflineMerge()
{
    Data& data = shared<Data>();
    const auto merge = [&data] {
        const TOfflineMergeSummary summary = TAuditDataOfflineReturn::Merge(data.offline.path(), kPackage, kDatabaseID);
        if (!summary.Text().isEmpty())
            throw Error(summary.Text());
    };
    const auto side = [&data, merge](Return& merged) {
        return Side{.work = merge,
                    .prepare =
                        [&data, &merged, merge] {
                            merged.place(data.offline.path());
                            merge();
                            merged.place(data.offline.path(), true);
                        },
                    .after = [&data, &merged] { merged.restore(data.services.database()); }};
    };
    const Measurement measured = compare(side(*data.large), side(*data.small), 3);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"offline-merge", 12, offlineMerge}, {"offline-merge-later", 12, laterOfflineMerge}};
}

} // namespace quenley::bench
