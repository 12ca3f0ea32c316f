#include "core/database/vel_dm.h"
#include "financials/sampling/samples_raw_files.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "support/database/copy_engagement.h"
#include "support/database/every_column.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// An engagement with three journal lines and two purchases, a sample on each ledger, and marks on some rows: the
/// second journal line is reviewed with an error, the first purchase is only in its sample.
class SampleData : public testing::Test
{
protected:
    explicit SampleData(TestServices::Place place = TestServices::Embedded) : services(place)
    {
        for (const char* number : {"J-1", "J-2", "J-3"})
            journal.push_back(db.scalar("insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER, KONT_SUM) "
                                        "values (:A, :N, 10) returning DIARY_ID",
                                        {{"A", audit}, {"N", number}})
                                  .toInt64());
        for (const char* number : {"P-1", "P-2"})
            purchases.push_back(db.scalar("insert into VIEW_USER_AD_RD_DDS_POKUPKI (AUDIT_ID, DOCUMENT_NUMBER) "
                                          "values (:A, :N) returning ROW_ID",
                                          {{"A", audit}, {"N", number}})
                                    .toInt64());
        journalSample = addSample(db, audit, "Journal MUS", "AD_DOC_DIARY");
        purchasesSample = addSample(db, audit, "Purchases", "AD_RD_DDS_POKUPKI");
        mark(db, journalSample, audit, "AD_DOC_DIARY", journal[1], 1, 1, 1, "Amount differs");
        mark(db, journalSample, audit, "AD_DOC_DIARY", journal[2], 1, 0, 0, {});
        mark(db, purchasesSample, audit, "AD_RD_DDS_POKUPKI", purchases[0], 1, 0, 0, {});
    }

    static qint64 addSample(TestDatabase& database, qint64 engagement, const QString& name, const QString& table)
    {
        return database
            .scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, '<Sample/>', :NAME, 'Year end', :T, "
                    "'TMonetarySample')",
                    {{"A", engagement}, {"NAME", name}, {"T", table}})
            .toInt64();
    }

    static void mark(TestDatabase& database, qint64 sample, qint64 engagement, const QString& table, qint64 row,
                     int inSample, int reviewed, int error, const Value& description)
    {
        database.execute("execute procedure UPDATE_SAMPLE_RECORD(:S, :A, :T, :R, :IN, :REV, :ERR, :D)",
                         {{"S", sample},
                          {"A", engagement},
                          {"T", table},
                          {"R", row},
                          {"IN", inSample},
                          {"REV", reviewed},
                          {"ERR", error},
                          {"D", description}});
    }

    /// "sample|ledger|row's document|in sample|reviewed|error|description|reviewer stamped" of an engagement's marks,
    /// each named by its sample and its ledger row rather than by keys.
    static QStringList marks(TestDatabase& database, qint64 engagement)
    {
        return database.rows(
            "select S.SAMPLE_NAME, R.TABLE_NAME, coalesce(D.DOC_NUMBER, P.DOCUMENT_NUMBER, R.RECORD_ID), R.IN_SAMPLE, "
            "R.REVIEWED, R.ERROR_FOUND, coalesce(R.ERROR_DESC, '-'), iif(R.REVIEWED_ON is null, '-', 'stamped') "
            "from AD_SAMPLES_RECORDS R join AD_SAMPLES S on S.SAMPLE_ID = R.SAMPLE_ID "
            "left join AD_DOC_DIARY D on R.TABLE_NAME = 'AD_DOC_DIARY' and D.DIARY_ID = R.RECORD_ID "
            "and D.AUDIT_ID = R.AUDIT_ID "
            "left join AD_RD_DDS_POKUPKI P on R.TABLE_NAME = 'AD_RD_DDS_POKUPKI' and P.ROW_ID = R.RECORD_ID "
            "and P.AUDIT_ID = R.AUDIT_ID "
            "where R.AUDIT_ID = :A order by 1, 3",
            {{"A", engagement}});
    }

    static QStringList samples(TestDatabase& database, qint64 engagement)
    {
        return database.rows("select SAMPLE_NAME, BUILDIN_TABLE, SAMPLE_DESCRIPTION, SAMPLE_TYPE, SAMPLE_DATA "
                             "from AD_SAMPLES where AUDIT_ID = :A order by 1",
                             {{"A", engagement}});
    }

    qint64 copy(const QString& options)
    {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    }

    TestServices services;
    TestDatabase& db = services.database();
    qint64 method = addSampleMethodology();
    qint64 audit = addBareEngagement(db, method);
    std::vector<qint64> journal, purchases;
    qint64 journalSample = -1, purchasesSample = -1;
};

TEST_F(SampleData, ACopyTakesTheSamplesOfTheLedgersItCopiesWithTheMarksOfTheCopiedRows)
{
    const QString reviewer = "select R.REVIEWED_BY || ' ' || R.REVIEWED_ON from AD_SAMPLES_RECORDS R "
                             "join AD_DOC_DIARY D on D.DIARY_ID = R.RECORD_ID and D.AUDIT_ID = R.AUDIT_ID "
                             "where R.AUDIT_ID = :A and D.DOC_NUMBER = 'J-2'";
    const QStringList journalMarks{"Journal MUS|AD_DOC_DIARY|J-2|1|1|1|Amount differs|stamped",
                                   "Journal MUS|AD_DOC_DIARY|J-3|1|0|0|-|-"};
    const QString purchaseMark = "Purchases|AD_RD_DDS_POKUPKI|P-1|1|0|0|-|-";
    struct Case
    {
        QString options;
        int journalRows, purchaseRows;
        QStringList samples, marks;
    };
    for (const Case& each :
         {Case{"SAMPLES;OPLOGS;", 3, 0, {"Journal MUS"}, journalMarks},
          Case{"SAMPLES;OPLOGS;VATLOGS;", 3, 2, {"Journal MUS", "Purchases"}, journalMarks + QStringList{purchaseMark}},
          Case{"SAMPLES;VATLOGS;", 0, 2, {"Purchases"}, {purchaseMark}}, Case{"OPLOGS;VATLOGS;", 3, 2, {}, {}},
          Case{"SAMPLES;", 0, 0, {}, {}}}) {
        SCOPED_TRACE(each.options.toStdString());
        const qint64 copied = copy(each.options);
        EXPECT_EQ(db.scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", copied}}),
                  each.journalRows);
        EXPECT_EQ(db.scalar("select count(*) from AD_RD_DDS_POKUPKI where AUDIT_ID = :A", {{"A", copied}}),
                  each.purchaseRows);
        EXPECT_EQ(db.rows("select SAMPLE_NAME from AD_SAMPLES where AUDIT_ID = :A order by 1", {{"A", copied}}),
                  each.samples);
        EXPECT_EQ(marks(db, copied), each.marks);
        // The copied rows have keys of their own; a mark keeps the reviewer and the time of the original.
        EXPECT_EQ(db.scalar("select count(*) from AD_DOC_DIARY D where D.AUDIT_ID = :A and exists (select 1 "
                            "from AD_DOC_DIARY O where O.DIARY_ID = D.DIARY_ID and O.AUDIT_ID <> D.AUDIT_ID)",
                            {{"A", copied}}),
                  0);
        if (each.marks.contains(journalMarks[0])) {
            EXPECT_EQ(db.scalar(reviewer, {{"A", copied}}), db.scalar(reviewer, {{"A", audit}}));
        }
    }
    EXPECT_EQ(marks(db, audit).size(), 3);

    // The engagement that follows a completed one starts with empty ledgers and no samples.
    const qint64 following = db.scalar("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, "
                                       "'SAMPLES;OPLOGS;VATLOGS;')",
                                       {{"A", audit}})
                                 .toInt64();
    EXPECT_EQ(db.scalar("select count(*) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", following}}), 0);
    EXPECT_THAT(samples(db, following), IsEmpty());
}

/// A second database that holds the same engagement with its team, as an offline copy or the target of a transfer
/// does; keys drawn there do not meet those of the engagement's database.
class SampleRawFiles : public SampleData
{
protected:
    explicit SampleRawFiles(TestServices::Place place = TestServices::Embedded) : SampleData(place)
    {
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 0)");
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        const Params a{{"A", audit}};
        addCopysEngagement(second, audit);
        // The copy holds the engagement's ledger rows under their keys, as the ledgers' own transfer leaves them.
        for (const qint64 line : journal)
            second.execute("insert into AD_DOC_DIARY (DIARY_ID, AUDIT_ID, DOC_NUMBER) values (:R, :A, 'J')",
                           {{"R", line}, {"A", audit}});
        for (const qint64 purchase : purchases)
            second.execute("insert into AD_RD_DDS_POKUPKI (ROW_ID, AUDIT_ID, DOCUMENT_NUMBER) values (:R, :A, 'P')",
                           {{"R", purchase}, {"A", audit}});
        second.execute("alter sequence GEN_AD_SAMPLES_ID restart with 900000");
        TSamplesRawFiles files(audit);
        {
            Transaction read(db.admin(), Transaction::ReadOnly);
            files.ExportToRawFile(read, base());
        }
        Transaction write(second.admin());
        write.start();
        files.ImportFromRawFile(write, base());
        write.commit();
    }

    QString base() const { return folder.filePath("Samples"); }

    /// The return of the offline copy's changes, as the merge applies them: new, changed, then deleted rows, in one
    /// transaction.
    void merge(TSamplesRawFiles& files)
    {
        {
            // As a preparation does, the copy's log first, on the connection that writes the return.
            second.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
            second.admin().defaultTransaction().commit();
            Transaction read(second.admin(), Transaction::ReadOnly);
            TSamplesRawFiles(audit).ExportOfflineDataToRawFile(read, base());
        }
        Transaction back(db.admin());
        back.start();
        openOfflineMerge(db, back, audit);
        files.ImportOfflineDataFromRawFileNew(back, base());
        files.ImportOfflineDataFromRawFileUpdated(back, base());
        files.ImportOfflineDataFromRawFileDeleted(back, base());
        back.commit();
    }

    TestDatabase second;
    QTemporaryDir folder;
};

TEST_F(SampleRawFiles, ATransferCarriesEverySampleAndMarkWithItsKeysAndReviewer)
{
    EXPECT_EQ(samples(second, audit), samples(db, audit));
    EXPECT_EQ(marks(second, audit).size(), 3);
    const QString keys = "select SAMPLE_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED, REVIEWED_BY, REVIEWED_ON, "
                         "ERROR_FOUND, ERROR_DESC from AD_SAMPLES_RECORDS where AUDIT_ID = :A order by 1, 2, 3";
    EXPECT_EQ(second.rows(keys, {{"A", audit}}), db.rows(keys, {{"A", audit}}));
}

TEST_F(SampleRawFiles, AReturnBringsNewSamplesAndMarksChangesAndDeletionsOfTheMergedEngagementOnly)
{
    // The offline copy knew a sample under a key that the server has since given to another engagement's sample.
    const qint64 other = addBareEngagement(db, method);
    const qint64 foreign = addSample(db, other, "Foreign", "AD_DOC_DIARY");
    second.execute("insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, BUILDIN_TABLE, SAMPLE_TYPE) "
                   "values (:S, :A, 'Stale', 'AD_DOC_DIARY', 'TManualSample')",
                   {{"S", foreign}, {"A", audit}});

    // Offline, with the change log and the stamps on: a new sample with a mark; a mark added to a sample that was
    // there and another reviewed; a sample redescribed and its mark deleted; the stale sample deleted; and a sample
    // and a mark both made and deleted again.
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    const qint64 offline = addSample(second, audit, "Offline", "AD_DOC_DIARY");
    mark(second, offline, audit, "AD_DOC_DIARY", journal[0], 1, 0, 1, "Found offline");
    mark(second, journalSample, audit, "AD_DOC_DIARY", journal[0], 1, 0, 0, {});
    mark(second, journalSample, audit, "AD_DOC_DIARY", journal[2], 1, 1, 0, "Checked");
    second.execute("execute procedure UPDATE_AD_SAMPLES(:S, :A, null, '<Sample/>', 'Purchases', 'Redrawn', "
                   "'AD_RD_DDS_POKUPKI', 'TRandomSample')",
                   {{"S", purchasesSample}, {"A", audit}});
    second.execute("delete from VIEW_USER_AD_SAMPLES_RECS_S where SAMPLE_ID = :S and AUDIT_ID = :A",
                   {{"S", purchasesSample}, {"A", audit}});
    second.execute("execute procedure DELETE_AD_SAMPLES(:S, :A)", {{"S", foreign}, {"A", audit}});
    const qint64 passing = addSample(second, audit, "Passing", "AD_DOC_DIARY");
    mark(second, passing, audit, "AD_DOC_DIARY", journal[1], 1, 0, 0, {});
    second.execute("execute procedure DELETE_AD_SAMPLES(:S, :A)", {{"S", passing}, {"A", audit}});
    second.execute("insert into AD_DOC_DIARY (DIARY_ID, AUDIT_ID, DOC_NUMBER) values (:R, :A, 'J-9')",
                   {{"R", journal[1] + 1000}, {"A", audit}});
    mark(second, journalSample, audit, "AD_DOC_DIARY", journal[1] + 1000, 1, 0, 0, {});
    second.execute("delete from VIEW_USER_AD_SAMPLES_RECS_S where SAMPLE_ID = :S and RECORD_ID = :R",
                   {{"S", journalSample}, {"R", journal[1] + 1000}});

    TSamplesRawFiles files(audit);
    {
        Transaction read(second.admin(), Transaction::ReadOnly);
        files.ExportOfflineDataToRawFile(read, base());
    }
    // What was made and deleted again offline is named among the deletions as made there, and the server, which no
    // earlier return gave it, finds nothing of it to delete.
    const auto keys = [&](const QString& suffix) {
        QStringList found;
        QFile file(base() + suffix);
        file.open(QIODevice::ReadOnly);
        TableFileReader reader(file);
        while (reader.next()) {
            const Value* record = reader.record().find(u"RECORD_ID");
            found << reader.record()["SAMPLE_ID"].toString() + ":" + (record ? record->toString() : QString());
        }
        return found;
    };
    EXPECT_THAT(keys("-i"), ElementsAre(QString::number(offline) + ":"));
    EXPECT_THAT(keys("-d"), ElementsAre(QString::number(foreign) + ":", QString::number(passing) + ":"));
    EXPECT_THAT(keys("-recs-d"),
                testing::UnorderedElementsAre(QString("%1:%2").arg(purchasesSample).arg(purchases[0]),
                                              QString("%1:%2").arg(journalSample).arg(journal[1] + 1000),
                                              QString("%1:%2").arg(passing).arg(journal[1])));

    merge(files);
    EXPECT_NE(files.SampleID(offline), offline);
    EXPECT_THAT(samples(db, audit), ElementsAre("Journal MUS|AD_DOC_DIARY|Year end|TMonetarySample|<Sample/>",
                                                "Offline|AD_DOC_DIARY|Year end|TMonetarySample|<Sample/>",
                                                "Purchases|AD_RD_DDS_POKUPKI|Redrawn|TRandomSample|<Sample/>"));
    EXPECT_THAT(marks(db, audit), ElementsAre("Journal MUS|AD_DOC_DIARY|J-1|1|0|0|-|-",
                                              "Journal MUS|AD_DOC_DIARY|J-2|1|1|1|Amount differs|stamped",
                                              "Journal MUS|AD_DOC_DIARY|J-3|1|1|0|Checked|stamped",
                                              "Offline|AD_DOC_DIARY|J-1|1|0|1|Found offline|-"));
    // The deletion names the key alone, and deletes only in the engagement merged.
    EXPECT_THAT(samples(db, other), ElementsAre("Foreign|AD_DOC_DIARY|Year end|TMonetarySample|<Sample/>"));
}

// Every column of the samples and their marks, read from the schema, reaches the second database as the server holds
// it, under the same keys; a copy of the engagement takes every one of them under its own keys; and a sample that the
// copy made comes back with every column, but for its mark's moment of review, which is the server's, as the reviewer
// is: the one who merges, when he merges.
TEST_F(SampleRawFiles, EveryColumnOfTheSamplesAndTheirMarksTravelsWithATransferACopyAndAReturn)
{
    const QStringList tables{"AD_SAMPLES", "AD_SAMPLES_RECORDS"};
    const auto rows = [&](TestDatabase& side, qint64 engagement, const QString& table, const QStringList& leftOut) {
        const QString joins =
            table == "AD_SAMPLES"
                ? QString("where T.AUDIT_ID = :A order by T.SAMPLE_NAME")
                : QString("join AD_SAMPLES S on S.SAMPLE_ID = T.SAMPLE_ID "
                          "left join AD_DOC_DIARY D on D.DIARY_ID = T.RECORD_ID and D.AUDIT_ID = T.AUDIT_ID "
                          "left join AD_RD_DDS_POKUPKI P on P.ROW_ID = T.RECORD_ID "
                          "and P.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A "
                          "order by S.SAMPLE_NAME, coalesce(D.DOC_NUMBER, P.DOCUMENT_NUMBER)");
        return side.rows(EveryColumn(side, table, leftOut) + joins, {{"A", engagement}});
    };
    for (const QString& table : tables)
        EXPECT_EQ(rows(second, audit, table, {}), rows(db, audit, table, {})) << table.toStdString();

    const qint64 copied = copy("SAMPLES;OPLOGS;VATLOGS;");
    const QStringList keys{"SAMPLE_ID", "AUDIT_ID", "RECORD_ID"};
    for (const QString& table : tables) {
        EXPECT_EQ(rows(db, copied, table, keys).size(), rows(db, audit, table, keys).size());
        EXPECT_EQ(rows(db, copied, table, keys), rows(db, audit, table, keys)) << table.toStdString();
    }

    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    QString settings = "<Sample>";
    while (settings.size() < 20000)
        settings += QString::fromUtf8("<Note>Счёт ελλάδα 監査 \xF0\x9F\x93\x8E</Note>");
    settings += "</Sample>";
    const qint64 made = second
                            .scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, :D, 'Offline', "
                                    "'Drawn offline', 'AD_DOC_DIARY', 'TRandomSample')",
                                    {{"A", audit}, {"D", settings}})
                            .toInt64();
    mark(second, made, audit, "AD_DOC_DIARY", journal[0], 1, 1, 1, QString(300, QChar(0x0436)));
    TSamplesRawFiles files(audit);
    merge(files);
    const auto offline = [&](TestDatabase& side, const QString& table, const QStringList& leftOut) {
        QStringList found = rows(side, audit, table, leftOut);
        return found.filter(table == "AD_SAMPLES" ? "SAMPLE_NAME=7#"
                                                  : "IN_SAMPLE=1 REVIEWED=1 ERROR_FOUND=1 REVIEWED_BY");
    };
    for (const QString& table : tables) {
        const QStringList leftOut{"SAMPLE_ID", "REVIEWED_ON"};
        ASSERT_FALSE(offline(second, table, leftOut).isEmpty()) << table.toStdString();
        EXPECT_EQ(offline(db, table, leftOut), offline(second, table, leftOut)) << table.toStdString();
    }
}

// Offline Anna redescribes the journal's sample and rewrites the error found on one of its rows; meanwhile on the
// server a colleague renamed the sample, redescribed it too, and took the row out of the sample with an error text of
// his own. The return writes only what the copy changed, the last merge winning where both changed a column.
TEST_F(SampleRawFiles, AChangedSampleOrMarkComesBackWithOnlyTheColumnsThatTheCopyChanged)
{
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    const Params keys{{"S", journalSample}, {"R", journal[1]}};
    second.execute("update AD_SAMPLES set SAMPLE_DESCRIPTION = 'Anna''s' where SAMPLE_ID = :S", keys);
    second.execute("update AD_SAMPLES_RECORDS set ERROR_DESC = 'Anna''s' where SAMPLE_ID = :S and RECORD_ID = :R",
                   keys);
    db.execute("update AD_SAMPLES set SAMPLE_DESCRIPTION = 'Ben''s', SAMPLE_NAME = 'Journal' where SAMPLE_ID = :S",
               keys);
    db.execute("update AD_SAMPLES_RECORDS set ERROR_DESC = 'Ben''s', IN_SAMPLE = 0 "
               "where SAMPLE_ID = :S and RECORD_ID = :R",
               keys);
    TSamplesRawFiles files(audit);
    merge(files);
    EXPECT_THAT(samples(db, audit), testing::Contains("Journal|AD_DOC_DIARY|Anna's|TMonetarySample|<Sample/>"));
    EXPECT_THAT(marks(db, audit), testing::Contains("Journal|AD_DOC_DIARY|J-2|0|1|1|Anna's|stamped"));
}

// Offline Anna draws a sample and marks a journal line in it; the first return brings both whole. Then on the server a
// colleague redescribes the sample and records an error on the line, while Anna renames the sample and reviews the
// line on her copy: the second return writes only what the copy changed since it made them.
TEST_F(SampleRawFiles, ASampleOrMarkThatTheCopyMadeComesBackAtALaterReturnWithOnlyTheColumnsThatTheCopyChanged)
{
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    const qint64 made = addSample(second, audit, "Offline", "AD_DOC_DIARY");
    mark(second, made, audit, "AD_DOC_DIARY", journal[0], 1, 0, 0, {});
    const Value package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA");
    db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) "
               "values (:D, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)",
               {{"D", package}});
    db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A)",
               {{"D", package}, {"A", audit}});
    db.execute("update or insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE) values ('OfflineData', "
               "(select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 'W') matching (ACL_SHIF, EMPLOYEE_ID)");
    const auto returnOfPackage = [&](const QString& returnID) {
        {
            second.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
            second.admin().defaultTransaction().commit();
            Transaction read(second.admin(), Transaction::ReadOnly);
            TSamplesRawFiles(audit).ExportOfflineDataToRawFile(read, base());
        }
        TSamplesRawFiles files(audit);
        Transaction back(db.admin());
        mergeReturn(back, audit, returnID, package, [&] {
            files.ImportOfflineDataFromRawFileNew(back, base());
            files.ImportOfflineDataFromRawFileUpdated(back, base());
            files.ImportOfflineDataFromRawFileDeleted(back, base());
        });
    };
    const QString held = "select S.SAMPLE_NAME, S.SAMPLE_DESCRIPTION, R.REVIEWED, R.ERROR_FOUND, "
                         "coalesce(R.ERROR_DESC, '-') from AD_SAMPLES S join AD_SAMPLES_RECORDS R "
                         "on R.SAMPLE_ID = S.SAMPLE_ID and R.AUDIT_ID = S.AUDIT_ID "
                         "where S.AUDIT_ID = :A and S.SAMPLE_NAME starting with 'Offline'";
    returnOfPackage("first");
    ASSERT_EQ(db.rows(held, {{"A", audit}}), QStringList{"Offline|Year end|0|0|-"});

    db.execute("update AD_SAMPLES set SAMPLE_DESCRIPTION = 'Ben''s' where AUDIT_ID = :A and SAMPLE_NAME = 'Offline'",
               {{"A", audit}});
    db.execute("update AD_SAMPLES_RECORDS set ERROR_FOUND = 1, ERROR_DESC = 'Ben''s' where AUDIT_ID = :A "
               "and SAMPLE_ID = (select SAMPLE_ID from AD_SAMPLES where AUDIT_ID = :A and SAMPLE_NAME = 'Offline')",
               {{"A", audit}});
    second.execute("update AD_SAMPLES set SAMPLE_NAME = 'Offline cut-off' where SAMPLE_ID = :S", {{"S", made}});
    mark(second, made, audit, "AD_DOC_DIARY", journal[0], 1, 1, 0, {});
    returnOfPackage("second");
    EXPECT_EQ(db.rows(held, {{"A", audit}}), QStringList{"Offline cut-off|Ben's|1|1|Ben's"});
}

// A mark that the copy made and deleted again between two returns never reached the server, which may meanwhile hold a
// colleague's mark of the same sample and record: the return touches nothing for it. One that an earlier return
// brought, and one that came with the engagement, go where the copy deleted them.
TEST_F(SampleRawFiles, AMarkMadeAndDeletedOfflineBetweenTwoReturnsLeavesTheServersMarkAlone)
{
    // A colleague's sample on the server under the key that the copy draws next, with a mark on the second line.
    const qint64 clash = 900001;
    db.execute("insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, BUILDIN_TABLE, SAMPLE_TYPE) "
               "values (:S, :A, 'Colleague''s', 'AD_DOC_DIARY', 'TManualSample')",
               {{"S", clash}, {"A", audit}});
    mark(db, clash, audit, "AD_DOC_DIARY", journal[1], 1, 0, 0, {});

    // Offline: a sample drawn with a mark on the second line and deleted again; the first line marked in the journal
    // sample and unmarked again; the third line's mark, which came with the engagement, deleted, made and deleted
    // again; the second purchase marked, which the first return brings.
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    const qint64 passing = addSample(second, audit, "Passing", "AD_DOC_DIARY");
    ASSERT_EQ(passing, clash);
    mark(second, passing, audit, "AD_DOC_DIARY", journal[1], 1, 0, 0, {});
    second.execute("execute procedure DELETE_AD_SAMPLES(:S, :A)", {{"S", passing}, {"A", audit}});
    const auto unmark = [&](qint64 sample, qint64 record) {
        second.execute("delete from VIEW_USER_AD_SAMPLES_RECS_S where SAMPLE_ID = :S and AUDIT_ID = :A "
                       "and RECORD_ID = :R",
                       {{"S", sample}, {"A", audit}, {"R", record}});
    };
    mark(second, journalSample, audit, "AD_DOC_DIARY", journal[0], 1, 0, 0, {});
    unmark(journalSample, journal[0]);
    unmark(journalSample, journal[2]);
    mark(second, journalSample, audit, "AD_DOC_DIARY", journal[2], 1, 0, 0, {});
    unmark(journalSample, journal[2]);
    mark(second, purchasesSample, audit, "AD_RD_DDS_POKUPKI", purchases[1], 1, 0, 0, {});
    // Meanwhile on the server a colleague marks the first line in the journal sample.
    mark(db, journalSample, audit, "AD_DOC_DIARY", journal[0], 1, 1, 0, "Colleague's");

    // Each return of the one package that took the engagement, merged as the merge does.
    const Value package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA");
    db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) "
               "values (:D, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)",
               {{"D", package}});
    db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:D, :A)",
               {{"D", package}, {"A", audit}});
    db.execute("update or insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE) values ('OfflineData', "
               "(select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 'W') matching (ACL_SHIF, EMPLOYEE_ID)");
    const auto returnOfPackage = [&](const QString& returnID) {
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            TSamplesRawFiles(audit).ExportOfflineDataToRawFile(read, base());
        }
        TSamplesRawFiles files(audit);
        Transaction back(db.admin());
        mergeReturn(back, audit, returnID, package, [&] {
            files.ImportOfflineDataFromRawFileNew(back, base());
            files.ImportOfflineDataFromRawFileUpdated(back, base());
            files.ImportOfflineDataFromRawFileDeleted(back, base());
        });
    };
    returnOfPackage("first");
    EXPECT_THAT(marks(db, audit),
                ElementsAre("Colleague's|AD_DOC_DIARY|J-2|1|0|0|-|-",
                            "Journal MUS|AD_DOC_DIARY|J-1|1|1|0|Colleague's|stamped",
                            "Journal MUS|AD_DOC_DIARY|J-2|1|1|1|Amount differs|stamped",
                            "Purchases|AD_RD_DDS_POKUPKI|P-1|1|0|0|-|-", "Purchases|AD_RD_DDS_POKUPKI|P-2|1|0|0|-|-"));

    // The purchase's mark that the first return brought, deleted offline, goes with the second; the colleague's stay.
    unmark(purchasesSample, purchases[1]);
    returnOfPackage("second");
    EXPECT_THAT(marks(db, audit), ElementsAre("Colleague's|AD_DOC_DIARY|J-2|1|0|0|-|-",
                                              "Journal MUS|AD_DOC_DIARY|J-1|1|1|0|Colleague's|stamped",
                                              "Journal MUS|AD_DOC_DIARY|J-2|1|1|1|Amount differs|stamped",
                                              "Purchases|AD_RD_DDS_POKUPKI|P-1|1|0|0|-|-"));
}

TEST_F(SampleRawFiles, AReturnIntoACompletedEngagementChangesNothingAndStopsNothing)
{
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    const qint64 offline = addSample(second, audit, "Offline", "AD_DOC_DIARY");
    mark(second, offline, audit, "AD_DOC_DIARY", journal[0], 1, 0, 0, {});
    mark(second, journalSample, audit, "AD_DOC_DIARY", journal[2], 0, 1, 0, "Checked");
    second.execute("execute procedure DELETE_AD_SAMPLES(:S, :A)", {{"S", purchasesSample}, {"A", audit}});

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", audit}});
    const QStringList before = marks(db, audit);
    const QStringList kept = samples(db, audit);
    TSamplesRawFiles files(audit);
    EXPECT_EQ(errorOf([&] { merge(files); }), "no error");
    EXPECT_EQ(marks(db, audit), before);
    EXPECT_EQ(samples(db, audit), kept);
}

/// The engagement on the firm's server, where Anna, a member with full access and an ordinary login, merges her copy's
/// return.
class SampleReturnOnServer : public SampleRawFiles
{
protected:
    SampleReturnOnServer() : SampleRawFiles(TestServices::Server)
    {
        const qint64 anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        const Params on{{"A", audit}, {"E", anna}};
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", on);
        db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, "
                   ":E, 3, 1, 1)",
                   on);
        services.restart("ANNA");
    }
};

// Anna adds a line to the journal and one to the purchases on her copy while a colleague adds one to each on the
// server; the ledgers stay on the copy, and each pair of lines has one key. Her marks of her lines are counted as not
// applied rather than written onto the colleague's; a mark of a line that came with the engagement comes back.
TEST_F(SampleReturnOnServer, AMarkOfALedgerLineThatTheCopyAddedLeavesAColleaguesLineOfTheSameKeyAlone)
{
    for (const char* generator : {"GEN_AD_DOC_DIARY_ID", "GEN_AD_RD_DDS_POKUPKI_ID"})
        second.execute(QString("alter sequence %1 restart with %2")
                           .arg(generator)
                           .arg(db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64()));
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    const Params a{{"A", audit}};
    const qint64 line =
        second.scalar("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J-9') returning DIARY_ID", a)
            .toInt64();
    const qint64 purchase = second
                                .scalar("insert into AD_RD_DDS_POKUPKI (AUDIT_ID, DOCUMENT_NUMBER) values (:A, 'P-9') "
                                        "returning ROW_ID",
                                        a)
                                .toInt64();
    ASSERT_EQ(
        db.scalar("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J-4') returning DIARY_ID", a).toInt64(),
        line);
    ASSERT_EQ(db.scalar("insert into AD_RD_DDS_POKUPKI (AUDIT_ID, DOCUMENT_NUMBER) values (:A, 'P-4') "
                        "returning ROW_ID",
                        a)
                  .toInt64(),
              purchase);
    const qint64 offline = addSample(second, audit, "Offline", "AD_DOC_DIARY");
    mark(second, offline, audit, "AD_DOC_DIARY", line, 1, 1, 1, "Found offline");
    mark(second, offline, audit, "AD_DOC_DIARY", journal[0], 1, 0, 0, {});
    mark(second, journalSample, audit, "AD_DOC_DIARY", line, 1, 0, 0, {});
    mark(second, purchasesSample, audit, "AD_RD_DDS_POKUPKI", purchase, 1, 0, 0, {});
    const QStringList before = marks(db, audit);

    {
        Transaction read(second.admin(), Transaction::ReadOnly);
        TSamplesRawFiles(audit).ExportOfflineDataToRawFile(read, base());
    }
    TSamplesRawFiles files(audit);
    Transaction back(VelDM->cnVel);
    back.start();
    openOfflineMerge(db, back, audit);
    files.ImportOfflineDataFromRawFileNew(back, base());
    files.ImportOfflineDataFromRawFileUpdated(back, base());
    files.ImportOfflineDataFromRawFileDeleted(back, base());
    EXPECT_EQ(back.scalar(SqlText::dynamic("select rdb$get_context('USER_TRANSACTION', "
                                           "'SKIPPED:VIEW_USER_AD_SAMPLES_RECS_S') from RDB$DATABASE"))
                  .orElse(0)
                  .toInt(),
              3);
    back.commit();
    QStringList after = before;
    after << "Offline|AD_DOC_DIARY|J-1|1|0|0|-|-";
    after.sort();
    EXPECT_EQ(marks(db, audit), after);
}

} // namespace
} // namespace quenley::test
