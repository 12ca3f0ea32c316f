#include "core/database/vel_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "financials/statements/statement.h"
#include "financials/statements/statement_kind.h"
#include "platform/data/query.h"
#include "support/database/copy_engagement.h"
#include "support/database/test_database.h"

#include <QTemporaryDir>

#include <functional>

namespace quenley::test {
namespace {

/// The engagement on the server, where Anna and Ben both change its statements, and on Anna's offline copy: a second
/// database that holds the engagement under the same keys, with three lines of each statement (1, 2 and 3), line 3
/// with a stored value that came with the engagement, and that stamps and logs what Anna does there from then on. The
/// package that carries the engagement is Anna's, so she merges its returns under her own login.
class StatementRawFiles : public EngagementFixture
{
protected:
    static constexpr int kPackage = 3;

    StatementRawFiles() : EngagementFixture(TestServices::Server)
    {
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        anna = services.addUser("ANNA", auditor);
        ben = services.addUser("BEN", auditor);
        auditID = addBareEngagement(db, methodID);
        const Params a{{"A", auditID}};
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", a);
        for (const qint64 employee : {anna, ben}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                       {{"ID", root}, {"A", auditID}, {"E", employee}});
        }
        copy.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        addCopysEngagement(copy, auditID);
        for (const TRDStatementKind* kind : {&kStatementFP, &kIncomeStatement}) {
            db.execute("delete from " + lines(*kind) + " where AUDIT_ID = :A", a);
            for (const int line : {1, 2, 3}) {
                const qint64 id =
                    db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
                for (TestDatabase* on : {&db, &copy})
                    on->execute("insert into " + lines(*kind) +
                                    " (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) values (:ID, :A, :N, :N, :N)",
                                {{"ID", id}, {"A", auditID}, {"N", line}});
                lineIDs[kind].push_back(id);
            }
            for (TestDatabase* on : {&db, &copy})
                on->execute("insert into " + QString::fromLatin1(kind->Report) + " (" + kind->LineID +
                                ", AUDIT_ID, RDTYPE, CURRENT_VALUE) values (:L, :A, 0, 30)",
                            {{"L", lineIDs[kind][2]}, {"A", auditID}});
        }
        copy.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
        copy.execute("execute procedure LOG_TABLES_ACTIVE(1)");

        GivePackage(db, anna, kPackage, auditID);
        services.restart("ANNA");
    }

    static QString lines(const TRDStatementKind& kind) { return "AS_" + QString::fromLatin1(kind.Lines).mid(3); }

    /// A line's final value as an editor stores it, on the copy or by Ben on the server under his own login.
    void store(TestDatabase& on, const TRDStatementKind& kind, int line, int value)
    {
        const QString sql = QString("execute procedure UPDATE_RD_%1_ROW(:L, :A, 0, :V, null, null)").arg(kind.Short);
        const Params params{{"L", lineIDs[&kind][line - 1]}, {"A", auditID}, {"V", value}};
        if (&on == &copy) {
            copy.execute(sql, params);
            return;
        }
        Connection login(db.options("BEN"));
        login.defaultTransaction().execute(SqlText::dynamic(sql), params);
        login.defaultTransaction().commit();
    }

    /// A line that Anna deletes on the copy takes its stored values with it.
    void deleteLineOnTheCopy(const TRDStatementKind& kind, int line)
    {
        copy.execute("delete from " + lines(kind) + " where ITEM_ID = :L and AUDIT_ID = :A",
                     {{"L", lineIDs[&kind][line - 1]}, {"A", auditID}});
    }

    /// One return of the package: prepared on the copy, merged by Anna.
    void returnOf(const TRDStatementKind& kind, const QString& returnID)
    {
        TAuditReportDataStatement statement(engagement(), kind);
        const QString base = folder.filePath(kind.RawFile);
        {
            // As a preparation does, the copy's log first, on the connection that writes the return.
            copy.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
            copy.admin().defaultTransaction().commit();
            Transaction read(copy.admin(), Transaction::ReadOnly);
            statement.ExportOfflineDataToRawFile(read, base);
        }
        Transaction back(VelDM->cnVel);
        mergeReturn(back, auditID, returnID, kPackage, [&] {
            statement.ImportOfflineDataFromRawFileNew(back, base);
            statement.ImportOfflineDataFromRawFileUpdated(back, base);
            statement.ImportOfflineDataFromRawFileDeleted(back, base);
        });
    }

    /// "line|value" of the server's final version.
    QStringList onTheServer(const TRDStatementKind& kind)
    {
        return db.rows("select L.ITEM_SHIF, R.CURRENT_VALUE from " + QString::fromLatin1(kind.Report) + " R join " +
                           lines(kind) + " L on L.ITEM_ID = R." + kind.LineID +
                           " and L.AUDIT_ID = R.AUDIT_ID where R.AUDIT_ID = :A and R.RDTYPE = 0 order by 1",
                       {{"A", auditID}});
    }

    qint64 anna = -1, ben = -1;
    TestDatabase copy;
    QTemporaryDir folder;
    std::map<const TRDStatementKind*, std::vector<qint64>> lineIDs;
};

// Anna changes line 3's current value on her copy; meanwhile on the server it got a new current and previous value.
// The return writes only the current value, the last merge winning, and leaves the server's previous one.
TEST_F(StatementRawFiles, AChangedRowComesBackWithOnlyTheColumnsThatTheCopyChanged)
{
    const QString table = QString::fromLatin1(kStatementFP.Report);
    const QString row = QString(" where %1 = :L and AUDIT_ID = :A and RDTYPE = 0").arg(kStatementFP.LineID);
    const Params line{{"L", lineIDs[&kStatementFP][2]}, {"A", auditID}};
    copy.execute("update " + table + " set CURRENT_VALUE = 33" + row, line);
    db.execute("update " + table + " set CURRENT_VALUE = 44, PREVIOUS_VALUE = 55" + row, line);
    returnOf(kStatementFP, "first");
    EXPECT_EQ(db.rows("select CURRENT_VALUE, PREVIOUS_VALUE from " + table + row, line), QStringList{"33|55"});
}

// Anna gives line 1 a current value on her copy, and the first return brings the row whole. Then Ben gives it a
// previous value on the server, and Anna changes its current value: the second return writes only that.
TEST_F(StatementRawFiles, ARowThatTheCopyMadeComesBackAtALaterReturnWithOnlyTheColumnsThatTheCopyChanged)
{
    for (const TRDStatementKind* kind : {&kStatementFP, &kIncomeStatement}) {
        const QString table = QString::fromLatin1(kind->Report);
        const QString row = QString(" where %1 = :L and AUDIT_ID = :A and RDTYPE = 0").arg(kind->LineID);
        const Params line{{"L", lineIDs[kind][0]}, {"A", auditID}};
        copy.execute("insert into " + table + " (" + kind->LineID +
                         ", AUDIT_ID, RDTYPE, CURRENT_VALUE) "
                         "values (:L, :A, 0, 10)",
                     line);
        returnOf(*kind, QString("first ") + kind->Short);
        ASSERT_EQ(db.rows("select CURRENT_VALUE, PREVIOUS_VALUE from " + table + row, line), QStringList{"10|<null>"});
        db.execute("update " + table + " set PREVIOUS_VALUE = 55" + row, line);
        copy.execute("update " + table + " set CURRENT_VALUE = 11" + row, line);
        returnOf(*kind, QString("second ") + kind->Short);
        EXPECT_EQ(db.rows("select CURRENT_VALUE, PREVIOUS_VALUE from " + table + row, line), QStringList{"11|55"})
            << kind->Short;
    }
}

// A statement's row that the copy made and deleted again between two returns never reached the server, which may
// meanwhile hold Ben's row of the same line and version: the return touches nothing for it. One that an earlier
// return brought goes where the copy deleted it, and so does one that came with the engagement.
TEST_F(StatementRawFiles, ARowMadeAndDeletedOfflineBetweenTwoReturnsLeavesTheServersRowAlone)
{
    for (const TRDStatementKind* kind : {&kStatementFP, &kIncomeStatement}) {
        SCOPED_TRACE(kind->Short);
        // Offline: a value on line 1, whose line is then deleted; a value on line 2; line 3 deleted.
        store(copy, *kind, 1, 21);
        deleteLineOnTheCopy(*kind, 1);
        store(copy, *kind, 2, 22);
        deleteLineOnTheCopy(*kind, 3);
        // Meanwhile on the server Ben gives line 1 its value.
        store(db, *kind, 1, 14);

        returnOf(*kind, QString("first ") + kind->Short);
        EXPECT_EQ(onTheServer(*kind), (QStringList{"1|14", "2|22"}));

        // The value that the first return brought goes with the second, once its line is deleted on the copy.
        deleteLineOnTheCopy(*kind, 2);
        returnOf(*kind, QString("second ") + kind->Short);
        EXPECT_EQ(onTheServer(*kind), QStringList{"1|14"});
    }
}

// A line that Anna adds on the copy takes its key from the copy's generator, which the server's, drawing for Ben's
// line meanwhile, gives out too; the line stays on the copy, as the engagement's copy of the methodology does. Her
// value on it is not written onto Ben's line but counted as not applied, and her value on a line that came with the
// engagement comes back as before.
TEST_F(StatementRawFiles, ARowOnALineMadeOfflineLeavesAColleaguesLineOfTheSameKeyAlone)
{
    for (const TRDStatementKind* kind : {&kStatementFP, &kIncomeStatement}) {
        SCOPED_TRACE(kind->Short);
        // The copy's generator stands where the server's does, as when the engagement's lines are the last it drew.
        const qint64 drawn = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 0) from RDB$DATABASE").toInt64();
        copy.scalar(QString("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, %1 - gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 0)) "
                            "from RDB$DATABASE")
                        .arg(drawn));
        const QString addLine =
            "insert into " + lines(*kind) + " (AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) values (:A, 4, :S, :S)";
        const QString lineOf = "select ITEM_ID from " + lines(*kind) + " where AUDIT_ID = :A and ITEM_SHIF = :S";
        copy.execute(addLine, {{"A", auditID}, {"S", "Anna's"}});
        db.execute(addLine, {{"A", auditID}, {"S", "Ben's"}});
        const qint64 annas = copy.scalar(lineOf, {{"A", auditID}, {"S", "Anna's"}}).toInt64();
        ASSERT_EQ(annas, db.scalar(lineOf, {{"A", auditID}, {"S", "Ben's"}}).toInt64());
        lineIDs[kind].push_back(annas);
        store(copy, *kind, 4, 41);
        store(copy, *kind, 2, 22);
        store(db, *kind, 4, 44);

        TAuditReportDataStatement statement(engagement(), *kind);
        const QString base = folder.filePath(kind->RawFile);
        {
            Transaction read(copy.admin(), Transaction::ReadOnly);
            statement.ExportOfflineDataToRawFile(read, base);
        }
        Transaction back(VelDM->cnVel);
        Value notApplied;
        mergeReturn(back, auditID, QString("line made offline ") + kind->Short, kPackage, [&] {
            statement.ImportOfflineDataFromRawFileNew(back, base);
            statement.ImportOfflineDataFromRawFileUpdated(back, base);
            statement.ImportOfflineDataFromRawFileDeleted(back, base);
            notApplied = back.scalar(SqlText::dynamic(QString("select rdb$get_context('USER_TRANSACTION', "
                                                              "'SKIPPED:VIEW_USER_RD_%1_S') from RDB$DATABASE")
                                                          .arg(kind->Short)));
        });
        EXPECT_EQ(onTheServer(*kind), (QStringList{"2|22", "3|30", "Ben's|44"}));
        EXPECT_EQ(notApplied.orElse(0).toInt(), 1);
    }
}

// A value that Anna changed offline on a line that came with the engagement is not applied where the server no longer
// shows her its row: a colleague deleted the line meanwhile, or she may only read, or no longer read, the engagement.
// Each is counted as not applied, once, and the server keeps what it has.
TEST_F(StatementRawFiles, AChangedRowThatTheServerNoLongerShowsTheMemberIsCountedAsNotAppliedOnce)
{
    for (const TRDStatementKind* kind : {&kStatementFP, &kIncomeStatement})
        store(copy, *kind, 3, 33);
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    const auto annasLevel = [&](int level) {
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, :L, 1, 1)",
                   {{"S", root}, {"A", auditID}, {"E", anna}, {"L", level}});
    };
    struct Case
    {
        const char* what;
        const TRDStatementKind* kind;
        std::function<void()> meanwhile;
        QStringList server;
    };
    const Case cases[] = {
        {"a colleague deleted the line",
         &kStatementFP,
         [&] {
             db.execute("delete from " + lines(kStatementFP) + " where ITEM_ID = :L and AUDIT_ID = :A",
                        {{"L", lineIDs[&kStatementFP][2]}, {"A", auditID}});
         },
         {}},
        {"she may only read the engagement", &kIncomeStatement, [&] { annasLevel(2); }, {"3|30"}},
        {"she may no longer read it", &kIncomeStatement, [&] { annasLevel(1); }, {"3|30"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.meanwhile();
        TAuditReportDataStatement statement(engagement(), *each.kind);
        const QString base = folder.filePath(each.kind->RawFile);
        {
            Transaction read(copy.admin(), Transaction::ReadOnly);
            statement.ExportOfflineDataToRawFile(read, base);
        }
        Transaction back(VelDM->cnVel);
        Value notApplied;
        mergeReturn(back, auditID, each.what, kPackage, [&] {
            statement.ImportOfflineDataFromRawFileUpdated(back, base);
            // Once, as new or, where the return before left the same row out, as still waiting.
            notApplied = back.scalar(
                SqlText::dynamic(QString("select coalesce(cast(rdb$get_context('USER_TRANSACTION', "
                                         "'SKIPPED:VIEW_USER_RD_%1_S') as integer), 0) + "
                                         "coalesce(cast(rdb$get_context('USER_TRANSACTION', "
                                         "'SKIPPED:WAITING:VIEW_USER_RD_%1_S') as integer), 0) from RDB$DATABASE")
                                     .arg(each.kind->Short)));
        });
        EXPECT_EQ(notApplied.orElse(0).toInt(), 1);
        EXPECT_EQ(onTheServer(*each.kind), each.server);
    }
}

} // namespace
} // namespace quenley::test
