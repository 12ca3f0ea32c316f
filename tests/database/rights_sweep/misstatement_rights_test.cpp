#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The errors that members record on papers of Calder Mills under their own logins.
class MisstatementRightsOnServer : public RightsSweepOnServer
{
protected:
    MisstatementRightsOnServer()
    {
        line = db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_ID",
                         {{"A", engagement}})
                   .toInt64();
    }

    /// An error in a line and an informational error on the paper `code`, as `login`; the outcomes in order.
    QStringList record(const QString& login, const QString& code)
    {
        const Params on{{"A", engagement}, {"ITEM", paper(engagement, code)}, {"LINE", line}};
        return {QString::fromStdString(runAs(login,
                                             "execute procedure ADD_AD_ACCOUNTITEM_ERRORS(null, :ITEM, :LINE, :A, 1, "
                                             "40, 'Cut-off', null, null, 0)",
                                             on)),
                QString::fromStdString(
                    runAs(login, "execute procedure ADD_AD_DOCUMENT_INFOERRORS(:ITEM, :A, 'Not disclosed', 0)", on))};
    }

    QStringList stored(const QString& code)
    {
        const Params on{{"A", engagement}, {"ITEM", paper(engagement, code)}};
        return db.rows("select E.ERROR_VALUE, A.EMPLOYEE_ACCOUNT from AD_ACCOUNTITEM_ERRORS E "
                       "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = E.ERROR_FIXED_BY "
                       "where E.AUDIT_ID = :A and E.ITEM_ID = :ITEM",
                       on) +
               db.rows("select INFOERROR from AD_DOCUMENT_INFOERRORS where AUDIT_ID = :A and ITEM_ID = :ITEM", on);
    }

    qint64 line = -1;
};

TEST_F(MisstatementRightsOnServer, ErrorsChangeAsThePapersContentDoes)
{
    // Her own paper, completed by herself; the server stamps her as the one who adjusted the error.
    for (const QString& outcome : record("NAIR", "B11"))
        EXPECT_EQ(outcome, "no error");
    EXPECT_EQ(stored("B11"), QStringList({"40|NAIR", "Not disclosed"}));
    // A paper completed by another, a checked one, one she may only read, and one of an engagement she is not on.
    for (const auto& [login, code, refusal] : {std::tuple{"NAIR", "B21", "ERRNOPERMISSIONS"},
                                               {"NAIR", "A1", "ERRNOPERMISSIONS"},
                                               {"READER", "B11", "ERRNOPERMISSIONS"},
                                               {"OUTSIDER", "B11", "ERRNOTATEAMMEMBER"}})
        for (const QString& outcome : record(login, code))
            EXPECT_THAT(outcome.toStdString(), HasSubstr(refusal)) << login << " " << code;
    EXPECT_TRUE(stored("B21").isEmpty());
    EXPECT_TRUE(stored("A1").isEmpty());

    const char* read = "select ERROR_VALUE from VIEW_REP_ALL_AIERRORS where AUDIT_ID = :A";
    EXPECT_EQ(rowsAs("READER", read, {{"A", engagement}}), QStringList{"40"});
    EXPECT_TRUE(rowsAs("DENIED", read, {{"A", engagement}}).isEmpty());

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const QString& outcome : record("NAIR", "B11"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored("B11"), QStringList({"40|NAIR", "Not disclosed"}));
}

TEST_F(MisstatementRightsOnServer, TheServerDrawsTheKeysOfErrorsSoThatNoMemberTakesOneDueToAnother)
{
    // NAIR names the keys that the generators hand out next, on the open paper C1; were they taken, HARLOW's errors
    // would fail.
    const qint64 income =
        db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A order by ITEM_ID",
                  {{"A", engagement}})
            .toInt64();
    struct Kind
    {
        const char* procedure;
        const char* generator;
        const char* table;
        qint64 line;
    };
    for (const Kind& kind :
         {Kind{"ADD_AD_ACCOUNTITEM_ERRORS", "GEN_AD_ACCOUNTITEM_ERRORS_ID", "AD_ACCOUNTITEM_ERRORS", line},
          Kind{"ADD_AD_INCOMESTATEMENT_ERRORS", "GEN_AD_INCOMESTATEMENT_ERRS_ID", "AD_INCOMESTATEMENT_ERRORS",
               income}}) {
        SCOPED_TRACE(kind.procedure);
        const Params next{
            {"A", engagement},
            {"ITEM", paper(engagement, "C1")},
            {"LINE", kind.line},
            {"NEXT", db.scalar(QString("select gen_id(%1, 0) + 1 from RDB$DATABASE").arg(kind.generator))}};
        const QString add = QString("execute procedure %1(%2, :ITEM, :LINE, :A, 0, 5, '%3', null, null, 0)");
        EXPECT_THAT(runAs("NAIR", add.arg(kind.procedure, ":NEXT", "taken"), next), HasSubstr("ERRINCORRECTOPERATION"));
        for (const char* login : {"HARLOW", "NAIR"})
            EXPECT_EQ(runAs(login, add.arg(kind.procedure, "null", login), next), "no error") << login;
        EXPECT_EQ(db.rows(QString("select ERROR_NOTE, ERROR_ID - cast(:NEXT as bigint) from %1 "
                                  "where AUDIT_ID = :A and ERROR_ID >= cast(:NEXT as bigint) order by ERROR_ID")
                              .arg(kind.table),
                          next),
                  QStringList({"HARLOW|0", "NAIR|1"}))
            << "the keys are the generator's next ones, in turn";
        // The key comes back to the caller.
        EXPECT_EQ(rowsAs("NAIR",
                         QString("select NEW_ERROR_ID - cast(:NEXT as bigint) from %1(null, :ITEM, :LINE, :A, 0, 5, "
                                 "'Back', null, null, 0)")
                             .arg(kind.procedure),
                         next),
                  QStringList{"2"});
    }
}

// An error that MEMBER names with a paper of his own is answered, when it is one of the letter A2 that he is denied, as
// a key that no row has: the answer told him which keys the denied paper's errors have. NAIR, who may read A2, is still
// told that an error stays with its paper.
TEST_F(MisstatementRightsOnServer, AnErrorOfAPaperThatTheMemberIsDeniedIsAnsweredAsNone)
{
    const qint64 income =
        db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A order by ITEM_ID",
                  {{"A", engagement}})
            .toInt64();
    struct Kind
    {
        const char* table;
        const char* column;
        const char* update;
        qint64 line;
    };
    for (const Kind& kind :
         {Kind{"AD_ACCOUNTITEM_ERRORS", "ACCOUNTITEM_ID", "UPDATE_AD_ACCOUNTITEM_ERRORS", line},
          Kind{"AD_INCOMESTATEMENT_ERRORS", "ACCOUNTISITEM_ID", "UPDATE_AD_INCOMESTATEMENT_ERR", income}}) {
        SCOPED_TRACE(kind.table);
        const Value hidden = db.scalar(QString("insert into %1 (ITEM_ID, %2, AUDIT_ID, ERROR_VALUE, ERROR_NOTE) "
                                               "values (:I, :L, :A, 77, 'Fee accrued') returning ERROR_ID")
                                           .arg(kind.table, kind.column),
                                       {{"I", letter}, {"L", kind.line}, {"A", engagement}});
        const Value none = db.scalar("select max(ERROR_ID) + 1000 from " + QString(kind.table));
        for (const char* changed : {"null", "',ERROR_NOTE,'"}) {
            SCOPED_TRACE(changed);
            const QString update = QString("execute procedure %1(:E, :I, :L, :A, 0, 5, 'Mine', null, null, 0, %2)")
                                       .arg(kind.update, changed);
            const auto answer = [&](const char* login, const Value& error) {
                return runAs(login, update,
                             {{"E", error}, {"I", paper(engagement, "C1")}, {"L", kind.line}, {"A", engagement}});
            };
            EXPECT_THAT(answer("MEMBER", none), HasSubstr("ERRROWGONE"));
            EXPECT_EQ(answer("MEMBER", hidden), answer("MEMBER", none));
            EXPECT_THAT(answer("NAIR", hidden), HasSubstr("ERRINCORRECTOPERATION"));
        }
        EXPECT_EQ(db.rows(QString("select ERROR_NOTE from %1 where ERROR_ID = :E").arg(kind.table), {{"E", hidden}}),
                  QStringList{"Fee accrued"});
    }
}

} // namespace
} // namespace quenley::test
