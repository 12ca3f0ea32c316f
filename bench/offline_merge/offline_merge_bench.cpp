#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/offline/exchange/offline_return.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/table_file.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "util/databases/offline/offline_data_list.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

namespace quenley::bench {
namespace {

constexpr int kChanges = 100000;
constexpr int kPackage = 3;
const QString kDatabaseID = "BENCH-DB";

/// The engagement's tickmarks that a return changes and deletes: TICKMARKS of them from FIRST on, on its papers in
/// turn, made again where a return deleted them; and none of those that a return made, nor the keys and links that the
/// package's returns recorded, so that each return is a first one.
const char* const kRestore = R"(execute block (A bigint = :A, FIRST bigint = :FIRST, TICKMARKS integer = :TICKMARKS)
as
declare I integer = 0;
declare PAPER bigint;
declare PAPERS integer;
begin
    delete from AD_TICKMARKS where AUDIT_ID = :A and TICKMARK_TEXT = 'new';
    delete from CORE_OFFLINE_ID_PAIRS where AUDIT_ID = :A;
    delete from CORE_OFFLINE_RETURNED_ROWS where AUDIT_ID = :A;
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

void writeFile(const QString& fileName, const std::vector<ColumnInfo>& columns,
               const std::function<void(TableFileWriter&)>& rows)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error("Cannot write " + fileName);
    TableFileWriter writer(file, columns);
    rows(writer);
    writer.finish();
    if (!file.commit())
        throw Error("Cannot write " + fileName);
}

/// A return of `changes` logged changes of the engagement's working papers, as an offline copy writes it: four in ten
/// new tickmarks on its papers, one in ten new links of them to a second paper, three in ten changed and two in ten
/// deleted tickmarks of the server's.
struct Return
{
    Return(test::TestDatabase& db, qint64 audit, int changes) : audit(audit), changes(changes)
    {
        const std::vector<Value> papers =
            db.admin().defaultTransaction().column(Sql{"select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
                                                       "order by ITEM_ID"},
                                                   {{"A", audit}});
        db.admin().defaultTransaction().commit();
        first = 1000000 + qint64(audit) * 1000000;
        existing = changes / 2;
        restore(db);
        const QString base = sourceFolder.filePath("WorkingPapers");
        const int added = changes * 4 / 10, linked = changes / 10, changed = changes * 3 / 10;
        const auto id = [](const char* name) { return ColumnInfo{.name = name, .type = FieldType::BigInt}; };
        const auto text = [](const char* name) { return ColumnInfo{.name = name, .type = FieldType::String}; };
        writeFile(base + "-tm-i", {id("TICKMARK_ID"), id("AUDIT_ID"), text("TICKMARK_SYMBOLS"), text("TICKMARK_TEXT")},
                  [&](TableFileWriter& file) {
                      for (int i = 0; i < added; ++i)
                          file.write({Value(qint64(900000000 + i)), Value(audit), Value("✓"), Value("new")});
                  });
        writeFile(base + "-sitm-i", {id("TICKMARK_ID"), id("ITEM_ID"), id("AUDIT_ID")}, [&](TableFileWriter& file) {
            for (int i = 0; i < added; ++i)
                file.write({Value(qint64(900000000 + i)), papers[i % papers.size()], Value(audit)});
        });
        writeFile(base + "-tm-wp-i", {id("TICKMARK_ID"), id("AUDIT_ID"), id("ITEM_ID")}, [&](TableFileWriter& file) {
            for (int i = 0; i < linked; ++i)
                file.write({Value(qint64(900000000 + i)), Value(audit), papers[(i + 1) % papers.size()]});
        });
        writeFile(base + "-tm-u", {id("TICKMARK_ID"), id("AUDIT_ID"), text("TICKMARK_SYMBOLS"), text("TICKMARK_TEXT")},
                  [&](TableFileWriter& file) {
                      for (int i = 0; i < changed; ++i)
                          file.write({Value(first + i), Value(audit), Value("✓"), Value("changed")});
                  });
        writeFile(base + "-tm-d", {id("TICKMARK_ID"), id("AUDIT_ID")}, [&](TableFileWriter& file) {
            for (int i = changed; i < existing; ++i)
                file.write({Value(first + i), Value(audit)});
        });
    }

    void restore(test::TestDatabase& db)
    {
        fillAsAdmin(db, kRestore, {{"A", audit}, {"FIRST", first}, {"TICKMARKS", existing}});
    }

    /// The package folder as the copy leaves it, a return of its own each time.
    void place(const QString& base)
    {
        const QString package = QString("%1/%2/").arg(base).arg(kPackage);
        QDir(package).removeRecursively();
        const QString outbox = package + QString("Outbox/%1/").arg(audit);
        QDir().mkpath(outbox);
        for (const QString& name : QDir(sourceFolder.path()).entryList(QDir::Files))
            QFile::copy(sourceFolder.filePath(name), outbox + name);
        xml::Document list;
        const TXMLOfflineEngagements engagements = GetOfflineEngagements(list);
        engagements.Element().setAttribute("DatabaseID", kDatabaseID);
        engagements.Element().setAttribute("FormatVersion", "1");
        engagements.Element().setAttribute("ReturnID", QUuid::createUuid().toString(QUuid::WithoutBraces));
        const TXMLOfflineEngagement item = engagements.Add();
        item.ID = audit;
        item.Name = "Bench";
        list.save(package + "engagements.return.xml");
        const TXMLOfflineDataList returns = NewOfflineDataList();
        returns.Add().SetID(kPackage);
        returns.Element().document().save(base + "/return.xml");
    }

    qint64 audit;
    int changes;
    qint64 first = 0;
    int existing = 0;
    QTemporaryDir sourceFolder;
};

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
        // The package is that of the administrator, who merges its returns.
        db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) "
                   "values (:D, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)",
                   {{"D", kPackage}});
        for (const Return* engagement : {large.get(), small.get()})
            db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A)",
                       {{"D", kPackage}, {"A", engagement->audit}});
    }

    test::TestServices services;
    std::unique_ptr<Return> large, small;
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

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"offline-merge", 12, offlineMerge}};
}

} // namespace quenley::bench
