#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Calder Mills with a risk, a journal row and a sample over the journal, which NAIR, who has full access at its root,
/// goes on writing in a transaction that sees the database as it was when it started, while the partner completes the
/// engagement.
class ConcurrentCompletionOnServer : public RightsSweepOnServer
{
protected:
    ConcurrentCompletionOnServer()
    {
        risk = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R1', 'Stock miscounted', null, "
                         "3, 4, 0, 0, 0, 0, null, 0, 1, 0, null, null)",
                         on())
                   .toInt64();
        db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J1')", on());
        row = db.scalar("select DIARY_ID from AD_DOC_DIARY where AUDIT_ID = :A", on()).toInt64();
        sample = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, 'Cut-off', null, "
                           "'AD_DOC_DIARY', 'Random')",
                           on())
                     .toInt64();
    }

    Params on()
    {
        return {{"A", engagement},
                {"R", risk},
                {"ROW", row},
                {"S", sample},
                {"C1", paper(engagement, "C1")},
                {"Q", questionsOf(engagement, "C1").front()}};
    }

    /// What the writes below could have changed.
    QStringList stored()
    {
        return db.rows("select 'R', RISK_NAME from AUDIT_RISK_REGISTER where RISK_ID = :R "
                       "union all select 'J', DOC_NUMBER || ' ' || coalesce(DOC_DESC, '') from AD_DOC_DIARY "
                       "where AUDIT_ID = :A "
                       "union all select 'S', ERROR_DESC from AD_SAMPLES_RECORDS where AUDIT_ID = :A "
                       "union all select 'E', INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A "
                       "union all select 'Q', coalesce(ITEM_NOTE, '') from AD_IT_CHECKLIST_ITEMS "
                       "where AUDIT_ID = :A and ITEM_ID = :Q "
                       "order by 1, 2",
                       on());
    }

    qint64 risk = -1, row = -1, sample = -1;
};

TEST_F(ConcurrentCompletionOnServer, ASnapshotThatStartedWhileTheEngagementWasOpenWritesNothingOnceItIsCompleted)
{
    Connection nair(db.options("NAIR"));
    Transaction work(nair, {.snapshot = true});
    EXPECT_EQ(
        work.scalar(SqlText::dynamic("select count(*) from VIEW_USER_RISK_REGISTER where RISK_ID = :R"), on()).toInt(),
        1);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on());
    // Each goes through another of the guards: the register's, a paper's content, the ledgers' and a sample's.
    for (const char* sql : {
             "execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, 'R1', 'After', null, 3, 4, 0, 0, 0, 0, 1, 0, 1, 0, "
             "null, null)",
             "execute procedure DELETE_AUDIT_RISK_REGISTER(:R)",
             "execute procedure ADD_AD_DOCUMENT_INFOERRORS(:C1, :A, 'After', 0)",
             "insert into VIEW_USER_AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J2')",
             "update VIEW_USER_AD_DOC_DIARY set DOC_DESC = 'after' where AUDIT_ID = :A",
             "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, 'after')",
         })
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(sql), on()); }), HasSubstr("ERRAUDITISCOMPLETED"))
            << sql;
    // A checklist's answers and the views of an offline return change nothing, without an error, where the engagement
    // may no longer be changed.
    for (const char* sql : {
             "insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
             "values (:Q, :A, 1, 'after')",
             "insert into VIEW_USER_AD_SAMPLES_RECS_S (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, "
             "REVIEWED, ERROR_FOUND, ERROR_DESC) values (:S, :A, 'AD_DOC_DIARY', :ROW, 1, 0, 0, 'returned')",
         })
        work.execute(SqlText::dynamic(sql), on());
    work.commit();
    EXPECT_EQ(stored(), QStringList({"J|J1 ", "Q|", "R|Stock miscounted"}));
}

TEST_F(ConcurrentCompletionOnServer, ASnapshotThatStartedBeforeAPaperWasCheckedWritesNothingInIt)
{
    Connection nair(db.options("NAIR"));
    Transaction work(nair, {.snapshot = true});
    work.execute(SqlText::dynamic("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:C1, :A, 'Open', 0)"), on());
    signPaper(engagement, "C1", "CHECKED", employeeOf("OKAFOR"), QDateTime::currentDateTime());
    EXPECT_THAT(errorOf([&] {
                    work.execute(SqlText::dynamic("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:C1, :A, 'After', 0)"),
                                 on());
                }),
                HasSubstr("ERRNOPERMISSIONS"));
    work.commit();
    EXPECT_EQ(stored(), QStringList({"E|Open", "J|J1 ", "Q|", "R|Stock miscounted"}));
}

// The same for the member's access and her place on the team: taken away after her snapshot began, she writes nothing
// more into a paper, though the snapshot still shows them as they were. Her writes into the engagement hold only her
// team row and her access at the root, so she is refused a section denied to her also after she has written.
TEST_F(ConcurrentCompletionOnServer, ASnapshotThatStartedBeforeItsMemberLostAPaperWritesNothingInIt)
{
    const Value nair = employeeOf("NAIR");
    const struct
    {
        const char* what;
        const char* sql;
        const char* refusal;
        bool wroteBefore;
    } changes[] = {
        {"C denied to NAIR", "execute procedure SET_ACL_STEP(:C, :A, :E, 1, 0, 1)", "ERRNOPERMISSIONS", false},
        {"C denied to NAIR after she wrote", "execute procedure SET_ACL_STEP(:C, :A, :E, 1, 0, 1)", "ERRNOPERMISSIONS",
         true},
        {"NAIR off the team", "delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", "ERRNOTATEAMMEMBER",
         false},
    };
    Params params = on();
    params.set("E", nair);
    params.set("C", section(engagement, "C"));
    const auto paperC1 = [&] {
        return db.rows("select COMPLETED, COMMENT from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1",
                       params);
    };
    const QStringList before = paperC1();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        Connection connection(db.options("NAIR"));
        Transaction work(connection, {.snapshot = true});
        if (change.wroteBefore)
            work.execute(SqlText::dynamic("update VIEW_USER_AD_DOC_DIARY set DOC_DESC = null where AUDIT_ID = :A"),
                         params);
        else
            work.scalar(SqlText::dynamic("select count(*) from VIEW_USER_AD_DOC_DIARY where AUDIT_ID = :A"), params);
        db.execute(change.sql, params);
        // A checklist's answer asks only whether she may change the paper.
        for (const auto& [sql, refusal] :
             {std::pair{"execute procedure ADD_AD_DOCUMENT_INFOERRORS(:C1, :A, 'After', 0)", change.refusal},
              {"insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
               "values (:Q, :A, 1, 'after')",
               "ERRNOPERMISSIONS"},
              {"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'After' where AUDIT_ID = :A and ITEM_ID = :C1",
               change.refusal},
              {"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 1 where AUDIT_ID = :A and ITEM_ID = :C1",
               change.refusal}})
            EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(sql), params); }), HasSubstr(refusal)) << sql;
        work.commit();
        EXPECT_EQ(stored(), QStringList({"J|J1 ", "Q|", "R|Stock miscounted"}));
        EXPECT_EQ(paperC1(), before);
        db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E) matching "
                   "(AUDIT_ID, EMPLOYEE_ID)",
                   params);
        db.execute("execute procedure SET_ACL_STEP(:C, :A, :E, 0, 1, 1)", params);
    }
}

// A member with less than full access at the engagement's root, who never writes its ledgers or its trial balance,
// holds nothing in a transaction that reads as of its start: she could call the engagement's check and so keep the
// partner from completing it, denying her or taking her off the team for as long as she kept the transaction open.
// READER, who has full access to section C only, and DENIED do so; each change goes through, and what READER writes
// into C1 afterwards is judged by what stands now.
TEST_F(ConcurrentCompletionOnServer, AMemberWithLessThanFullAccessAtTheRootHoldsNothingOfTheEngagement)
{
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", on());
    const Value c = section(engagement, "C");
    const struct
    {
        const char* what;
        const char* sql;
        const char* refusal;
    } changes[] = {
        {"the engagement completed", "update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A",
         "ERRAUDITISCOMPLETED"},
        {"denied the engagement", "execute procedure SET_ACL_STEP(:ROOT, :A, :E, 1, 0, 1)", "ERRNOPERMISSIONS"},
        {"off the team", "delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", "ERRNOTATEAMMEMBER"},
    };
    const auto paperC1 = [&] {
        return db.rows("select COMPLETED, COMMENT from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1",
                       on());
    };
    for (const char* login : {"READER", "DENIED"}) {
        const bool reader = QString(login) == "READER";
        const Value employee = employeeOf(login);
        Params params = on();
        params.set("E", employee).set("ROOT", root).set("C", c);
        const auto putBack = [&] {
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", params);
            db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E) matching "
                       "(AUDIT_ID, EMPLOYEE_ID)",
                       params);
            db.execute("execute procedure UPDATE_AUDIT_TEAM(:A)", params);
            db.execute(QString("execute procedure SET_ACL_STEP(:ROOT, :A, :E, %1, 0, 1)").arg(reader ? 2 : 1), params);
            if (reader)
                db.execute("execute procedure SET_ACL_STEP(:C, :A, :E, 3, 1, 1)", params);
        };
        putBack();
        const QStringList before = paperC1();
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(login) + ", " + change.what);
            Connection connection(db.options(login));
            Transaction work(connection, {.snapshot = true});
            EXPECT_EQ(errorOf([&] {
                          work.execute(SqlText::dynamic("execute procedure CHECK_IS_AUDIT_EDITABLE(:A)"), params);
                      }),
                      "no error");
            const auto comment = [&](const char* text) {
                return errorOf([&] {
                    work.execute(SqlText::dynamic("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = :T "
                                                  "where AUDIT_ID = :A and ITEM_ID = :C1"),
                                 Params(params).set("T", text));
                });
            };
            if (reader) {
                EXPECT_EQ(comment("Before"), "no error");
            }
            EXPECT_EQ(errorOf([&] { db.execute(change.sql, params); }), "no error");
            if (reader) {
                EXPECT_THAT(comment("After"), HasSubstr(change.refusal));
            }
            work.rollback();
            EXPECT_EQ(paperC1(), before);
            putBack();
        }
    }
}

} // namespace
} // namespace quenley::test
