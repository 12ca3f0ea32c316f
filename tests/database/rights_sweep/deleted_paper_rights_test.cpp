#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/database/waiting_statement.h"
#include "support/error_text.h"

#include <functional>
#include <thread>

namespace quenley::test {
namespace {

using testing::HasSubstr;

// MEMBER stores `text` as a file paper's document in a transaction of his own, which waits up to a minute on a
// colleague's lock. Answers what he was told.
std::string documentStoredAsMember(TestDatabase& db, const Params& it, const char* text)
{
    return errorOf([&] {
        Connection member(db.options("MEMBER"));
        Transaction write(member, {.lockTimeout = 60});
        Params document = it;
        document.set("T", QString(text));
        write.execute(SqlText::dynamic("update or insert into VIEW_USER_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) "
                                       "values (:I, :A, :T) matching (ITEM_ID, AUDIT_ID)"),
                      document);
        write.commit();
    });
}

// MEMBER stores a paper's later document, "second", and waits at the server while `meanwhile` runs. Answers what he
// was told.
std::string secondDocumentAsMemberWhile(TestDatabase& db, const Params& it, const std::function<void()>& meanwhile)
{
    std::string answer;
    std::thread storing([&] { answer = documentStoredAsMember(db, it, "second"); });
    WaitForStatementOf(db, "MEMBER", "VIEW_USER_FILE_DETAILS");
    meanwhile();
    storing.join();
    return answer;
}

// A paper that a transaction deleted passes the content check for the rest of that transaction, so that its rows can
// follow it. MEMBER, who may edit the approach, deletes B21: nothing can then be written for it in that transaction,
// neither what hangs from the paper nor a lock on its document, which would outlive it and stand in the way once the
// paper came back under its key.
TEST_F(RightsSweepOnServer, APaperDeletedInATransactionLetsNothingBeWrittenForItAfterwards)
{
    letEditTheApproach({"MEMBER"});
    // Its checked procedure, and the other member's completion of the paper and of that procedure, would keep the
    // paper from him: they are taken back.
    db.execute("update AD_IT_PROGRAM_ITEMS set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null, COMPLETED = 0, "
               "COMPLETED_ON = null, COMPLETED_BY = null where AUDIT_ID = :A and ITEM_ID = :P",
               {{"A", engagement}, {"P", checkedProcedure}});
    const Value b21 = paper(engagement, "B21");
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", b21}});
    const Params on{
        {"A", engagement}, {"I", b21}, {"KEY", QString("AD_FILE-%d%1-%2").arg(b21.toInt64()).arg(engagement)}};
    const QStringList writes{"execute procedure ADD_AD_DOCUMENT_INFOERRORS(:I, :A, 'x', 0)",
                             "insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'x')",
                             "execute procedure ADD_AD_STEPITEM_RISK_IDENT(null, :A, 'R9', 'x', null, 2, 5, 0, 0, 0, "
                             "0, null, 0, 0, 0, null, null, :I)",
                             "execute procedure CORE_LOCK_OBJECT(:KEY)"};
    Connection member(db.options("MEMBER"));
    Transaction work(member);
    work.execute(SqlText::dynamic("delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I"), on);
    for (const QString& write : writes)
        EXPECT_NE(errorOf([&] { work.execute(SqlText::dynamic(write), on); }), "no error") << write.toStdString();
    work.commit();
    EXPECT_TRUE(
        db.rows("select INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A and ITEM_ID = :I "
                "union all select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A and ITEM_ID = :I "
                "union all select RISK_ID from AD_DOCUMENT_RISK_IDENTIFIED where AUDIT_ID = :A and ITEM_ID = :I "
                "union all select OBJECT_ID from CORE_LOCKED_OBJECTS where OBJECT_ID = :KEY",
                on)
            .isEmpty());
}

// A file paper's first document is refused as gone only where the paper is: a paper that a colleague added after the
// member's transaction began, which it does not see, and a first document that a colleague stored meanwhile, are
// changes at the same moment, for him to try again, not a paper deleted nor the engine's key violation.
TEST_F(RightsSweepOnServer, AFilePapersFirstDocumentIsRefusedAsGoneOnlyWhereThePaperIs)
{
    const QString store = "update or insert into VIEW_USER_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) "
                          "values (:I, :A, 'counted') matching (ITEM_ID, AUDIT_ID)";
    const auto storedBy = [&](Transaction& work, const Value& item) {
        return errorOf([&] { work.execute(SqlText::dynamic(store), {{"A", engagement}, {"I", item}}); });
    };
    const auto addPaper = [&](const QString& code) {
        return db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                         "ITEM_NAME) select AUDIT_ID, STEP_ID, 90, ITEM_TYPE, :C, 'Count sheets' from "
                         "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I returning ITEM_ID",
                         {{"A", engagement}, {"I", paper(engagement, "B22")}, {"C", code}});
    };
    Connection member(db.options("MEMBER"));
    const Value deleted = addPaper("B91");
    db.execute("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", deleted}});
    const Value taken = addPaper("B92");
    {
        Transaction work(member, {.snapshot = true});
        work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
        const Value added = addPaper("B93");
        db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) values (:I, :A, 'his')",
                   {{"A", engagement}, {"I", taken}});
        EXPECT_THAT(storedBy(work, deleted), HasSubstr("ERRROWGONE"));
        EXPECT_THAT(storedBy(work, added), HasSubstr("ERRCHANGEDBYANOTHERUSER"));
        EXPECT_THAT(storedBy(work, taken), HasSubstr("ERRCHANGEDBYANOTHERUSER"));
    }
    EXPECT_EQ(db.rows("select cast(FILE_DATA as varchar(10)) from AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID "
                      "= :I",
                      {{"A", engagement}, {"I", taken}}),
              QStringList{"his"});
    // Read again, the paper is there for him to store into.
    Transaction again(member);
    EXPECT_EQ(storedBy(again, addPaper("B94")), "no error");
}

// The content check misses a paper that a colleague added after the writer's transaction began, as it misses one
// whose colleague's save is being taken back, and so does the lock on the paper's document that its editing takes
// first. Where the paper stands now and the writer may change it, the write or the lock is a change at the same
// moment, for him to try again, not a paper he may not change; every refusal that his rights give stays as it is: a
// reader's, a denied member's, a checked paper's, a paper deleted, a completed engagement's.
TEST_F(RightsSweepOnServer, AContentWriteOrALockThatMissesAPaperAddedMeanwhileIsAChangeOnlyForWhoMayChangeIt)
{
    int added = 0;
    const auto addPaper = [&] {
        return db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                         "ITEM_NAME) select AUDIT_ID, STEP_ID, 90, ITEM_TYPE, :C, 'Count sheets' from "
                         "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I returning ITEM_ID",
                         {{"A", engagement}, {"I", paper(engagement, "B22")}, {"C", QString("B9%1").arg(++added)}});
    };
    struct Write
    {
        const char* what;
        const char* statement;
    };
    const Write writes[] = {{"a mark of the team's questions", "execute procedure DISCUSS_TEAM_QUESTIONS(:I, :A, 1)"},
                            {"the lock of the paper's document", "execute procedure CORE_LOCK_OBJECT(:K)"}};
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        const auto writtenBy = [&](Transaction& work, const Value& item) {
            return errorOf([&] {
                work.execute(SqlText::dynamic(write.statement),
                             {{"A", engagement},
                              {"I", item},
                              {"K", QString("AD_FILE-%d%1-%2").arg(item.toInt64()).arg(engagement)}});
            });
        };
        struct Case
        {
            const char* what;
            const char* login;
            const char* answer;
        };
        const Case open[] = {{"a member with full access", "MEMBER", "ERRCHANGEDBYANOTHERUSER"},
                             {"a reader", "READER", "ERRNOPERMISSIONS"},
                             {"a denied member", "DENIED", "ERRNOPERMISSIONS"},
                             {"one off the team", "OUTSIDER", "ERRNOTATEAMMEMBER"}};
        for (const Case& each : open) {
            SCOPED_TRACE(each.what);
            Connection login(db.options(each.login));
            Transaction work(login, {.snapshot = true});
            work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
            const Value paperAdded = addPaper();
            EXPECT_THAT(writtenBy(work, paperAdded), HasSubstr(each.answer));
        }
        {
            SCOPED_TRACE("a checked paper, and one deleted");
            const Value deleted = addPaper();
            Connection member(db.options("MEMBER"));
            Transaction work(member, {.snapshot = true});
            work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
            const Value checked = addPaper();
            signPaper(engagement, QString("B9%1").arg(added), "CHECKED", employeeOf("OKAFOR"),
                      QDateTime::currentDateTime());
            db.execute("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                       {{"A", engagement}, {"I", deleted}});
            EXPECT_THAT(writtenBy(work, checked), HasSubstr("ERRNOPERMISSIONS"));
            EXPECT_THAT(writtenBy(work, deleted), HasSubstr("ERRNOPERMISSIONS"));
        }
        // Read again, the paper added is there for him to write into.
        {
            Connection member(db.options("MEMBER"));
            Transaction again(member);
            EXPECT_EQ(writtenBy(again, addPaper()), "no error");
        }
    }
    // The paper added, and then the engagement completed, both since his transaction began.
    Connection member(db.options("MEMBER"));
    Transaction work(member, {.snapshot = true});
    work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
    const Value last = addPaper();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", engagement}});
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        EXPECT_THAT(errorOf([&] {
                        work.execute(SqlText::dynamic(write.statement),
                                     {{"A", engagement},
                                      {"I", last},
                                      {"K", QString("AD_FILE-%d%1-%2").arg(last.toInt64()).arg(engagement)}});
                    }),
                    HasSubstr("ERRAUDITISCOMPLETED"));
    }
}

// A paper that a colleague deleted is told as gone only while its engagement is open: once the engagement is completed,
// a write into any of its papers is refused as completed first, the file paper's first document and the lock on its
// document as the content check answers.
TEST_F(RightsSweepOnServer, AWriteIntoAPaperGoneFromACompletedEngagementIsRefusedAsCompleted)
{
    const Value gone = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                                 "ITEM_NAME) select AUDIT_ID, STEP_ID, 90, ITEM_TYPE, 'B99', 'Count sheets' from "
                                 "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I returning ITEM_ID",
                                 {{"A", engagement}, {"I", paper(engagement, "B22")}});
    const Params on{
        {"A", engagement}, {"I", gone}, {"KEY", QString("AD_FILE-%d%1-%2").arg(gone.toInt64()).arg(engagement)}};
    db.execute("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I", on);
    // Each with its answer while the engagement is open.
    const std::pair<const char*, const char*> writes[] = {
        {"insert into VIEW_USER_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) values (:I, :A, 'x')", "ERRROWGONE"},
        {"execute procedure DISCUSS_TEAM_QUESTIONS(:I, :A, 1)", "ERRNOPERMISSIONS"},
        {"execute procedure CORE_LOCK_OBJECT(:KEY)", "ERRNOPERMISSIONS"}};
    for (const auto& [write, open] : writes)
        EXPECT_THAT(runAs("MEMBER", write, on), HasSubstr(open)) << write;
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
    for (const auto& [write, open] : writes)
        EXPECT_THAT(runAs("MEMBER", write, on), HasSubstr("ERRAUDITISCOMPLETED")) << write;
    EXPECT_TRUE(db.rows("select ITEM_ID from AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I "
                        "union all select OBJECT_ID from CORE_LOCKED_OBJECTS where OBJECT_ID = :KEY",
                        on)
                    .isEmpty());
}

// A later document of a file paper, stored while a colleague's delete of the paper is not yet committed, waits on
// it; the delete takes the document with it and commits once the store is waiting: the store is refused as gone, and
// neither the paper nor its document comes back.
TEST_F(RightsSweepOnServer, AFilePapersLaterDocumentStoredAsAColleagueDeletesThePaperIsAnsweredAsGone)
{
    const Params it{{"A", engagement}, {"I", paper(engagement, "C2")}};
    ASSERT_EQ(documentStoredAsMember(db, it, "first"), "no error");
    Connection colleague(db.options());
    Transaction remove(colleague);
    remove.execute(SqlText::dynamic("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I"), it);

    const std::string answer = secondDocumentAsMemberWhile(db, it, [&] { remove.commit(); });
    EXPECT_THAT(answer, HasSubstr("ERRROWGONE"));
    EXPECT_TRUE(db.rows("select ITEM_ID from AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I union all "
                        "select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                        it)
                    .isEmpty());
}

// The same document's row deleted by a colleague after the store read it through the view and before the view's
// trigger wrote it, as one who edits the paper's approach deletes the row: the update then finds nothing to change.
// A gate planted before the view's own trigger holds the store there until the deletion is committed. The store is
// refused as gone, not told as stored with nothing written.
TEST_F(RightsSweepOnServer, AFilePapersLaterDocumentWhoseRowIsDeletedAfterTheStoreReadItIsAnsweredAsGone)
{
    const Params it{{"A", engagement}, {"I", paper(engagement, "C2")}};
    ASSERT_EQ(documentStoredAsMember(db, it, "first"), "no error");
    db.execute("create table TEST_GATE (PASSES integer)");
    db.execute("insert into TEST_GATE (PASSES) values (0)");
    db.execute("grant select, update on TEST_GATE to public");
    db.execute("create trigger TEST_GATE_BEFORE_WRITE for VIEW_USER_FILE_DETAILS before update position 50 as "
               "begin update TEST_GATE set PASSES = PASSES + 1; end");
    Connection gatekeeper(db.options());
    Transaction gate(gatekeeper);
    gate.execute(SqlText::dynamic("update TEST_GATE set PASSES = -1"));

    const std::string answer = secondDocumentAsMemberWhile(db, it, [&] {
        db.execute("delete from AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I", it);
        gate.rollback();
    });
    EXPECT_THAT(answer, HasSubstr("ERRROWGONE"));
    EXPECT_TRUE(db.rows("select ITEM_ID from AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I", it).isEmpty());
    EXPECT_EQ(db.rows("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I", it).size(), 1);
}

} // namespace
} // namespace quenley::test
