#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"

// Rows that a caller's transaction does not see though they stand: a transaction that reads the database as it was
// when it started does not see what was made since, and a reader of committed rows may miss a row just as a
// colleague's save of it is taken back. The first is held open here at that moment, so that what the server makes of
// a row it does not see is tried every time.

namespace quenley::test {
namespace {

using testing::HasSubstr;

class UnseenRowsOnServer : public RightsSweepOnServer
{
protected:
    /// A transaction of `login` that sees the database as it is now, and nothing made after.
    Transaction& snapshotOf(const QString& login)
    {
        connections.push_back(std::make_unique<Connection>(db.options(login)));
        snapshots.push_back(std::make_unique<Transaction>(*connections.back(), TransactionOptions{.snapshot = true}));
        // Its snapshot begins with its first statement.
        snapshots.back()->scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
        return *snapshots.back();
    }

    /// A save of a row that a colleague deleted, or made unseen to the caller.
    struct GoneRow
    {
        const char* what;
        const char* login;
        /// The colleague's work: done and committed before the caller's save, or, with `unseen`, once the caller's
        /// transaction has begun.
        std::function<Params()> colleague;
        bool unseen;
        QString save;
        QString stored;
        QString expected;
        /// Whether the colleague's row stands, made since or at the same moment: the save is then refused as a
        /// change by another user, to try again. A row that is gone is refused as gone, which no second try mends.
        bool stands = unseen;
    };

    /// The save is refused as the row's fate asks, and `stored` then gives what is `expected`.
    void expectRefused(const GoneRow& test)
    {
        SCOPED_TRACE(test.what);
        const char* const refusal = test.stands ? "ERRCHANGEDBYANOTHERUSER" : "ERRROWGONE";
        if (test.unseen) {
            Transaction& work = snapshotOf(test.login);
            const Params params = test.colleague();
            EXPECT_THAT(errorOf([&] {
                            work.execute(SqlText::dynamic(test.save), params);
                            work.commit();
                        }),
                        HasSubstr(refusal));
            work.rollback();
            EXPECT_EQ(db.scalar(test.stored, params).toString(), test.expected);
        } else {
            const Params params = test.colleague();
            EXPECT_THAT(runAs(test.login, test.save, params), HasSubstr(refusal));
            EXPECT_EQ(db.scalar(test.stored, params).toString(), test.expected);
        }
    }

    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<std::unique_ptr<Transaction>> snapshots;
};

// An engagement made after the caller's transaction began is judged as it stands, not passed as one that is gone:
// passed, one off its team went on to mark an auditee as covered by it, and a member did so in it completed, and
// only the reference of the row to an engagement that the transaction does not see stopped the write.
TEST_F(UnseenRowsOnServer, AnEngagementMadeSinceTheTransactionBeganIsJudgedAsItStands)
{
    const Value structure = db.scalar("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) "
                                      "values ('G', 'Group') returning STRUCTURE_ID");
    const Value auditee = db.scalar("insert into NOM_AUDITEES (AUDITEE_CODE, AUDITEE_NAME, STRUCTURE_ID) "
                                    "values ('MILL', 'The mill', :S) returning AUDITEE_ID",
                                    {{"S", structure}});
    const QString cover = "execute procedure UPDATE_AUDIT_AUDITEE(:A, :U, 1)";
    const auto covered = [&](qint64 audit) {
        return db.scalar("select count(*) from AUDIT_AUDITEES where AUDIT_ID = :A", {{"A", audit}}).toInt();
    };
    const struct
    {
        const char* who;
        bool onTeam;
        bool completed;
        const char* refusal;
    } cases[] = {
        {"OUTSIDER", false, false, "ERRNOTATEAMMEMBER"},
        {"MEMBER", true, true, "ERRAUDITISCOMPLETED"},
        {"MEMBER", true, false, "ERRCHANGEDBYANOTHERUSER"},
    };
    qint64 made = -1;
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.who) + (test.completed ? " completed" : ""));
        Transaction& work = snapshotOf(test.who);
        made = addBareEngagement(db, method);
        if (test.onTeam) {
            const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", made}});
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", made}, {"E", employeeOf(test.who)}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                       {{"ID", root}, {"A", made}, {"E", employeeOf(test.who)}});
        }
        if (test.completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", made}});
        EXPECT_THAT(errorOf([&] {
                        work.execute(SqlText::dynamic("execute procedure CHECK_IS_AUDIT_EDITABLE(:A)"), {{"A", made}});
                    }),
                    HasSubstr(test.refusal));
        EXPECT_THAT(errorOf([&] {
                        work.execute(SqlText::dynamic(cover), {{"A", made}, {"U", auditee}});
                        work.commit();
                    }),
                    HasSubstr(test.refusal));
        EXPECT_EQ(covered(made), 0);
    }
    // Seen, the member marks it. An engagement that stands nowhere passes the check only for the administrator: anybody
    // else is refused as one off its team, as he is for one that stands.
    EXPECT_EQ(runAs("MEMBER", cover, {{"A", made}, {"U", auditee}}), "no error");
    EXPECT_EQ(covered(made), 1);
    EXPECT_THAT(runAs("OUTSIDER", "execute procedure CHECK_IS_AUDIT_EDITABLE(:A)", {{"A", made + 1000}}),
                HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(errorOf([&] {
                  db.execute("execute procedure CHECK_IS_AUDIT_EDITABLE(:A)", {{"A", made + 1000}});
              }),
              "no error");
    // Deleted in one transaction by whatever way, it takes its rows with it.
    EXPECT_EQ(errorOf([&] { db.execute("delete from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", made}}); }), "no error");
    EXPECT_EQ(covered(made), 0);
}

// A login's account made after its transaction began: what it does is stamped with its employee, not with nobody,
// also for the administrator's own login, whose lock of a document stood for nobody.
TEST_F(UnseenRowsOnServer, ALoginsAccountMadeSinceTheTransactionBeganStampsItsEmployee)
{
    for (const QString login : {"NAIR", "SYSDBA"}) {
        SCOPED_TRACE(login.toStdString());
        const QString object = "QUENLEY-UNSEEN-" + login;
        const qint64 employee = employeeOf(login);
        ASSERT_GT(employee, 0);
        db.execute("delete from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", login}});
        Transaction& work = snapshotOf(login);
        db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) values (:L, :E, 0)",
                   {{"L", login}, {"E", employee}});
        work.execute(SqlText::dynamic("execute procedure CORE_LOCK_OBJECT(:O)"), {{"O", object}});
        work.commit();
        EXPECT_EQ(db.scalar("select coalesce(cast(LOCKED_BY as varchar(20)), 'nobody') from CORE_LOCKED_OBJECTS "
                            "where OBJECT_ID = :O",
                            {{"O", object}})
                      .toString(),
                  QString::number(employee));
        // The release, in a transaction that sees the account, takes the lock away.
        EXPECT_EQ(runAs(login, "execute procedure CORE_UNLOCK_OBJECT(:O)", {{"O", object}}), "no error");
        EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS where OBJECT_ID = :O", {{"O", object}}).toInt(),
                  0);
    }
    // An administrator's login without an account stamps nobody, asking again once in its attachment.
    db.execute("delete from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'SYSDBA'");
    Connection alone(db.options("SYSDBA"));
    Transaction& read = alone.defaultTransaction();
    for (int call = 0; call < 2; ++call)
        EXPECT_TRUE(read.scalar(SqlText::dynamic("select CURRENT_EMPLOYEE_ID() from RDB$DATABASE")).isNull());
    EXPECT_EQ(read.scalar(SqlText::dynamic("select rdb$get_context('USER_SESSION', 'QUENLEY_NO_ACCOUNT') from "
                                           "RDB$DATABASE"))
                  .toString(),
              QString("1"));
}

// A save of a row that a colleague deleted meanwhile stores nothing and is refused as gone; one of a row that the
// caller's transaction does not see though it stands, as one that reads what is committed misses a row just as a
// colleague's save of it ends, as a change at the same moment: the engagement's materiality, a tickmark, a paper's
// informational error, a message template. Their updates found no row and said nothing, so that the window closed as
// saved with the figures and text typed into it lost; materiality decided by two at once gave the second the bare key
// violation. A row gone was told as a change at the same moment, to try again, which could never succeed.
TEST_F(UnseenRowsOnServer, ASaveOfARowThatIsGoneOrUnseenStoresNothingAndIsRefusedAsGoneOrAsAChange)
{
    services.addUser("MAILER", {{"Messaging", aclWrite}});
    const Value c1 = paper(engagement, "C1");
    const Params at{{"A", engagement}, {"I", c1}};
    const QString decide = "execute procedure %1_AD_AUDIT_MATERIALITY(:A, %2, 'Turnover', null, null, 75, 1.5, "
                           "'Turnover', null, 0)";
    const QString materiality = "select list(USED_MATERIALITY) from AD_AUDIT_MATERIALITY where AUDIT_ID = :A";
    const QString infoError = "select list(INFOERROR) from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A and ITEM_ID = :I";
    const auto madeTickmark = [&] {
        return db.scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'Theirs')", at);
    };
    const GoneRow cases[] = {
        {"materiality deleted", "NAIR",
         [&] {
             db.execute(decide.arg("ADD").arg(6), at);
             db.execute("execute procedure DELETE_AD_AUDIT_MATERIALITY(:A)", at);
             return at;
         },
         false, decide.arg("UPDATE").arg(9), materiality, ""},
        {"materiality decided since", "NAIR",
         [&] {
             db.execute(decide.arg("ADD").arg(6), at);
             return at;
         },
         true, decide.arg("UPDATE").arg(9), materiality, "6"},
        {"materiality decided by a colleague too", "NAIR",
         [&] {
             db.execute(decide.arg("ADD").arg(6), at);
             return at;
         },
         false, decide.arg("ADD").arg(9), materiality, "6", true},
        {"tickmark deleted", "NAIR",
         [&] {
             const Value tickmark = madeTickmark();
             db.execute("execute procedure DELETE_AD_TICKMARKS(:T, :A)", {{"T", tickmark}, {"A", engagement}});
             return Params{{"A", engagement}, {"T", tickmark}};
         },
         false, "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'Mine')",
         "select list(TICKMARK_TEXT) from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A", ""},
        {"informational error written since", "NAIR",
         [&] {
             db.execute("execute procedure ADD_AD_DOCUMENT_INFOERRORS(:I, :A, 'Theirs', 0)", at);
             return at;
         },
         true, "execute procedure UPDATE_AD_DOCUMENT_INFOERRORS(:I, :A, 'Mine', 0)", infoError, "Theirs"},
        {"a line error deleted, saved by the fields it changed", "NAIR",
         [&] {
             const Value error =
                 db.scalar("select NEW_ERROR_ID from ADD_AD_ACCOUNTITEM_ERRORS(null, :I, null, :A, 0, 5, "
                           "'Theirs', null, null, 0)",
                           at);
             db.execute("execute procedure DELETE_AD_ACCOUNTITEM_ERRORS(:E, :A)", {{"E", error}, {"A", engagement}});
             return Params{{"A", engagement}, {"I", c1}, {"E", error}};
         },
         false,
         "execute procedure UPDATE_AD_ACCOUNTITEM_ERRORS(:E, :I, null, :A, 0, 5, 'Mine', null, null, 0, ',ERROR_NOTE,')",
         "select list(ERROR_NOTE) from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :E", ""},
        {"a sample deleted, saved by the fields it changed", "NAIR",
         [&] {
             const Value sample = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, "
                                            "'Theirs', null, 'AD_DOC_DIARY', 'Random')",
                                            at);
             db.execute("execute procedure DELETE_AD_SAMPLES(:S, :A)", {{"S", sample}, {"A", engagement}});
             return Params{{"A", engagement}, {"S", sample}};
         },
         false,
         "execute procedure UPDATE_AD_SAMPLES(:S, :A, null, null, 'Mine', null, 'AD_DOC_DIARY', 'Random', "
         "',SAMPLE_NAME,')",
         "select list(SAMPLE_NAME) from AD_SAMPLES where SAMPLE_ID = :S", ""},
        {"template deleted", "MAILER",
         [&] {
             const Value made = db.scalar("select NEW_TEMPLATE_ID from ADD_MESSAGE_TEMPLATES(null, 'Reminder', "
                                          "'Theirs', 'Reminder', 0, 'CRM_CONTRACTORS', 0)");
             db.execute("execute procedure DELETE_MESSAGE_TEMPLATES(:T)", {{"T", made}});
             return Params{{"T", made}};
         },
         false,
         "execute procedure UPDATE_MESSAGE_TEMPLATES(:T, 'Reminder', 'Mine', 'Reminder', 0, 'CRM_CONTRACTORS', 0)",
         "select list(TEMPLATE_BODY) from MESSAGE_TEMPLATES where TEMPLATE_ID = :T", ""},
    };
    for (const auto& test : cases) {
        expectRefused(test);
        db.execute("delete from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", at);
        db.execute("delete from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A and ITEM_ID = :I", at);
    }
}

// A delete of a row that a colleague deleted meanwhile is refused as gone, as its save is: a sample, an adjusting entry
// and a line of one, a line's misstatement of either statement, a finding and a message template. Each passed over the
// row without a word, and the window took it off as deleted by this user; the entry was refused as one the member had
// no permission for. One that stands though the caller's transaction does not see it is refused as a change.
TEST_F(UnseenRowsOnServer, ADeleteOfARowThatIsGoneIsRefusedAsGoneOrAsAChange)
{
    services.addUser("MAILER", {{"Messaging", aclWrite}});
    const Params at{{"A", engagement}, {"I", paper(engagement, "C1")}};
    const auto made = [&](const QString& insert, const QString& key, const QString& remove = {}) {
        return [&, insert, key, remove] {
            const Value row = db.scalar(insert, at);
            if (!remove.isEmpty())
                db.execute(remove, Params{{"K", row}});
            return Params(at).set(key, row);
        };
    };
    const QString entry = "insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) values (:A, :I, 'Theirs') "
                          "returning ADJUSTMENT_ID";
    // A line of the entry made first.
    const QString line = "insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_CB_DR) values "
                         "(:A, (select min(ADJUSTMENT_ID) from AD_ADJUSTMENTS where AUDIT_ID = :A and ITEM_ID = :I), "
                         "(select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by "
                         "ACCOUNT_ID), 10) returning ENTRY_ID";
    const QString lineError = "insert into %1 (ITEM_ID, AUDIT_ID, ERROR_VALUE) values (:I, :A, 5) returning ERROR_ID";
    const QString sample = "insert into AD_SAMPLES (AUDIT_ID, SAMPLE_NAME, SAMPLE_TYPE, BUILDIN_TABLE) "
                           "values (:A, 'Theirs', 'Random', 'AD_DOC_DIARY') returning SAMPLE_ID";
    db.execute(entry, at);
    const GoneRow cases[] = {
        {"a sample", "NAIR", made(sample, "K", "delete from AD_SAMPLES where SAMPLE_ID = :K"), false,
         "execute procedure DELETE_AD_SAMPLES(:K, :A)", "select count(*) from AD_SAMPLES where SAMPLE_ID = :K", "0"},
        {"an adjusting entry", "NAIR", made(entry, "K", "delete from AD_ADJUSTMENTS where ADJUSTMENT_ID = :K"), false,
         "execute procedure DELETE_AD_ADJUSTMENTS(:K, :A)",
         "select count(*) from AD_ADJUSTMENTS where ADJUSTMENT_ID = :K", "0"},
        {"a line of an entry", "NAIR", made(line, "K", "delete from AD_ADJUSTMENT_ENTRIES where ENTRY_ID = :K"), false,
         "execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:K, :A)",
         "select count(*) from AD_ADJUSTMENT_ENTRIES where ENTRY_ID = :K", "0"},
        {"a misstatement of the statement of financial position", "NAIR",
         made(lineError.arg("AD_ACCOUNTITEM_ERRORS"), "K", "delete from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :K"),
         false, "execute procedure DELETE_AD_ACCOUNTITEM_ERRORS(:K, :A)",
         "select count(*) from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :K", "0"},
        {"a misstatement of the income statement", "NAIR",
         made(lineError.arg("AD_INCOMESTATEMENT_ERRORS"), "K",
              "delete from AD_INCOMESTATEMENT_ERRORS where ERROR_ID = :K"),
         false, "execute procedure DELETE_AD_INCOMESTATEMENT_ERR(:K, :A)",
         "select count(*) from AD_INCOMESTATEMENT_ERRORS where ERROR_ID = :K", "0"},
        {"a finding", "NAIR",
         made("insert into AD_DOCUMENT_ASCERTAINMENTS (AUDIT_ID, ITEM_ID, ASCERTAINMENT_TITLE) values (:A, :I, "
              "'Theirs') returning ASCERTAINMENT_ID",
              "K", "delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :K"),
         false, "execute procedure DELETE_AD_DOC_ASCERTAINMENT(:K, :A)",
         "select count(*) from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :K", "0"},
        {"a message template", "MAILER",
         made("select NEW_TEMPLATE_ID from ADD_MESSAGE_TEMPLATES(null, 'Reminder', 'Theirs', 'Reminder', 0, "
              "'CRM_CONTRACTORS', 0)",
              "K", "delete from MESSAGE_TEMPLATES where TEMPLATE_ID = :K"),
         false, "execute procedure DELETE_MESSAGE_TEMPLATES(:K)",
         "select count(*) from MESSAGE_TEMPLATES where TEMPLATE_ID = :K", "0"},
        {"a misstatement made since", "NAIR", made(lineError.arg("AD_ACCOUNTITEM_ERRORS"), "K"), true,
         "execute procedure DELETE_AD_ACCOUNTITEM_ERRORS(:K, :A)",
         "select count(*) from AD_ACCOUNTITEM_ERRORS where ERROR_ID = :K", "1"},
        {"a message template made since", "MAILER",
         made("select NEW_TEMPLATE_ID from ADD_MESSAGE_TEMPLATES(null, 'Reminder', 'Theirs', 'Reminder', 0, "
              "'CRM_CONTRACTORS', 0)",
              "K"),
         true, "execute procedure DELETE_MESSAGE_TEMPLATES(:K)",
         "select count(*) from MESSAGE_TEMPLATES where TEMPLATE_ID = :K", "1"},
    };
    for (const auto& test : cases)
        expectRefused(test);
}

// The same of the flags and the in-place edit of the engagement's grid, and of a finding's place in the tracking
// system: the paper or section that a colleague deleted and the finding that a colleague deleted or archived take
// nothing and are refused as gone, and a paper made after the caller's transaction began as a change; each update found
// no row and the grid or the register went on as though it had stored.
TEST_F(UnseenRowsOnServer, AGridRowOrAFindingThatIsGoneOrUnseenTakesNothingAndIsRefusedAsGoneOrAsAChange)
{
    const Params at{{"A", engagement}, {"I", paper(engagement, "C1")}, {"S", section(engagement, "C")}};
    const QString paperRows = "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I";
    const auto deleted = [&](const QString& sql) {
        return [&, sql] {
            db.execute(sql, at);
            return at;
        };
    };
    const auto finding = [&] {
        return db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (AUDIT_ID, ITEM_ID, ASCERTAINMENT_TITLE) "
                         "values (:A, :I, 'Theirs') returning ASCERTAINMENT_ID",
                         {{"A", engagement}, {"I", paper(engagement, "A2")}});
    };
    const QString tracking = "execute procedure UPDATE_FINDING_TRACKING(:F, 0)";
    const GoneRow cases[] = {
        {"a paper's flags, the paper deleted", "MEMBER",
         deleted("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I"), false,
         "execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:A, :I, 1, 0, 1, 0, 0)", paperRows, "0"},
        {"a paper's name, the paper deleted", "MEMBER",
         deleted("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I"), false,
         "execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :I, 1, 'C1', 'Mine', null, null)", paperRows, "0"},
        {"a paper's flags, the paper made since", "MEMBER",
         [&] {
             const Value made =
                 db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, "
                           "ITEM_TYPE, ITEM_NAME) values (:A, NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID', 1), :S, 9, "
                           "'sitLink', 'Theirs') returning ITEM_ID",
                           at);
             return Params{{"A", engagement}, {"I", made}};
         },
         true, "execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:A, :I, 1, 0, 1, 0, 0)",
         "select ITEM_VISIBLE from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I", "1"},
        {"a section's flags, the section deleted", "MEMBER",
         deleted("delete from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :S"), false,
         "execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:A, :S, 0, 0, 1, 0, 0)",
         "select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :S", "0"},
        {"a finding's tracking, the finding deleted", "SYSDBA",
         [&] {
             const Value made = finding();
             db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :F", {{"F", made}});
             return Params{{"F", made}};
         },
         false, tracking, "select count(*) from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :F", "0"},
        {"a finding's tracking, the finding archived", "SYSDBA",
         [&] {
             const Value made = finding();
             db.execute("execute procedure AUDIT_ARCHIVE_FINDING :F", {{"F", made}});
             return Params{{"F", made}};
         },
         false, tracking,
         "select SHOW_IN_TRACKING_SYSTEM from AD_DOCUMENT_ASCERTAINMENTS_OLD where ASCERTAINMENT_ID = :F", "1"},
    };
    for (const auto& test : cases)
        expectRefused(test);
    // Off the team the answer stays the team's refusal.
    EXPECT_THAT(runAs("OUTSIDER", "execute procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS(:A, :I, 1, 0, 1, 0, 0)", at),
                HasSubstr("ERRNOTATEAMMEMBER"));
}

} // namespace
} // namespace quenley::test
