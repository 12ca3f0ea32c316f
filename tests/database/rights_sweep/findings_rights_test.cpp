#include "rights_sweep_fixture.h"

#include "support/database/waiting_statement.h"
#include "support/error_text.h"
#include "support/sample/sample_rows.h"

#include <thread>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The findings that members record on papers of Calder Mills under their own logins.
class FindingRightsOnServer : public RightsSweepOnServer
{
protected:
    /// A finding on the paper `code`, as `login`: "no error" or the refusal.
    std::string record(const QString& login, const QString& code, qint64 audit = -1)
    {
        const qint64 on = audit < 0 ? engagement : audit;
        return runAs(login,
                     "select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:ITEM, :A, 'F', :L, null, 0, null, 0, "
                     "null, 0, null, 0, null, 0, null, null, null, 0, null, null, null, null, null, null, null, null, "
                     "1)",
                     {{"ITEM", paper(on, code)}, {"A", on}, {"L", login}});
    }

    QStringList titles(qint64 audit)
    {
        return db.rows("select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A "
                       "and ASCERTAINMENT_TITLE is not null order by ASCERTAINMENT_ID",
                       {{"A", audit}});
    }

    qint64 findingOn(const QString& code)
    {
        return db
            .scalar("select max(ASCERTAINMENT_ID) from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ITEM_ID = :I",
                    {{"A", engagement}, {"I", paper(engagement, code)}})
            .toInt64();
    }
};

TEST_F(FindingRightsOnServer, FindingsChangeAsThePapersContentDoes)
{
    // Her own paper, completed by herself; the server stamps her as the one who identified it.
    EXPECT_EQ(record("NAIR", "B11"), "no error");
    EXPECT_EQ(
        db.rows("select A.EMPLOYEE_ACCOUNT from AD_DOCUMENT_ASCERTAINMENTS F "
                "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = F.IDENTIFIED_BY where F.ASCERTAINMENT_TITLE = 'NAIR'"),
        QStringList{"NAIR"});
    // A paper completed by another, a checked one, one she may only read, and one of an engagement she is not on.
    for (const auto& [login, code, refusal] : {std::tuple{"NAIR", "B21", "ERRNOPERMISSIONS"},
                                               {"NAIR", "A1", "ERRNOPERMISSIONS"},
                                               {"READER", "B11", "ERRNOPERMISSIONS"},
                                               {"DENIED", "B11", "ERRNOPERMISSIONS"},
                                               {"OUTSIDER", "B11", "ERRNOTATEAMMEMBER"}})
        EXPECT_THAT(record(login, code), HasSubstr(refusal)) << login << " " << code;
    EXPECT_THAT(record("NAIR", "A1", other), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(titles(engagement), QStringList{"NAIR"});

    // A member who may read sees it with its details; one denied the engagement sees none.
    const qint64 finding = findingOn("B11");
    EXPECT_EQ(runAs("NAIR",
                    "select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:F, :A, 'Late', 'Monthly', 'Staff', 'Errors')",
                    {{"F", finding}, {"A", engagement}}),
              "no error");
    for (const char* login : {"READER", "NAIR"}) {
        EXPECT_EQ(rowsAs(login, "select ASCERTAINMENT_TITLE from VIEW_ENGAGEMENT_ASCERTAINMENTS where ITEM_ID = :I",
                         {{"I", paper(engagement, "B11")}}),
                  QStringList{"NAIR"})
            << login;
        EXPECT_EQ(rowsAs(login, "select ASCERT_CRITERION from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID = :F",
                         {{"F", finding}}),
                  QStringList{"Monthly"})
            << login;
    }
    for (const char* login : {"DENIED", "OUTSIDER"})
        EXPECT_TRUE(rowsAs(login, "select ASCERTAINMENT_ID from VIEW_ENGAGEMENT_ASCERTAINMENTS").isEmpty()) << login;

    // The reader changes, details and deletes nothing of it; neither does anyone on a completed engagement.
    const Params it{{"F", finding}, {"A", engagement}};
    const char* change = "execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:F, :A, 'F', 'Changed', null, 0, null, 0, "
                         "null, 0, null, 0, null, 0, null, null, null, 0, null, null, null, null, null, null, null, "
                         "null, 1)";
    // The same change naming the one column it makes, as the editor's save does.
    const char* named = "execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:F, :A, 'F', 'Changed', null, 0, null, 0, "
                        "null, 0, null, 0, null, 0, null, null, null, 0, null, null, null, null, null, null, null, "
                        "null, 1, ',ASCERTAINMENT_TITLE,')";
    const char* detail = "select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:F, :A, 'x', 'x', 'x', 'x')";
    // A change of the detail's one text, named as the editor's save names it.
    const char* detailText = "execute procedure UPDATE_AD_DOC_ASCRT_DATA((select max(DATA_ID) from "
                             "VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID = :F), :F, :A, 'x', 'x', 'x', 'x', "
                             "',ASCERT_CRITERION,')";
    const char* remove = "execute procedure DELETE_AD_DOC_ASCERTAINMENT(:F, :A)";
    for (const char* login : {"READER", "DENIED"})
        for (const char* statement : {change, named, detail, detailText, remove})
            EXPECT_THAT(runAs(login, statement, it), HasSubstr("ERRNOPERMISSIONS")) << login << " " << statement;
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const char* statement : {change, named, detail, detailText, remove})
        EXPECT_THAT(runAs("NAIR", statement, it), HasSubstr("ERRAUDITISCOMPLETED")) << statement;
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_EQ(titles(engagement), QStringList{"NAIR"});
    EXPECT_EQ(db.rows("select ASCERT_CRITERION from AD_DOCUMENT_ASCERTAINMENTS_DATA where ASCERTAINMENT_ID = :F", it),
              QStringList{"Monthly"});

    // The tables themselves stay closed to every member.
    EXPECT_THAT(runAs("NAIR", "delete from AD_DOCUMENT_ASCERTAINMENTS"), HasSubstr("no permission"));
    EXPECT_EQ(runAs("NAIR", remove, it), "no error");
    EXPECT_TRUE(titles(engagement).isEmpty());
}

TEST_F(FindingRightsOnServer, TheFolderOfAFindingIsKeptAndADetailStaysWithItsFinding)
{
    // The finding on the engagement letter has its folder with a file; asking for a folder answers that one.
    const qint64 finding =
        db.scalar("select first 1 ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A",
                  {{"A", engagement}})
            .toInt64();
    const Params it{{"F", finding}, {"A", engagement}};
    const Value folder = db.scalar("select FOLDER_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :F", it);
    EXPECT_EQ(rowsAs("HARLOW", "select FOLDER_ID from GET_FOLDER_ID_ASCERTAINMENT(:F, :A)", it),
              QStringList{folder.toString()});
    // One without a folder gets a new one, once.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set FOLDER_ID = null where ASCERTAINMENT_ID = :F", it);
    const QStringList made = rowsAs("HARLOW", "select FOLDER_ID from GET_FOLDER_ID_ASCERTAINMENT(:F, :A)", it);
    ASSERT_EQ(made.size(), 1);
    EXPECT_NE(made.first(), folder.toString());
    EXPECT_EQ(rowsAs("HARLOW", "select FOLDER_ID from GET_FOLDER_ID_ASCERTAINMENT(:F, :A)", it), made);
    EXPECT_THAT(runAs("READER", "select FOLDER_ID from GET_FOLDER_ID_ASCERTAINMENT(:F, :A)", it),
                HasSubstr("ERRNOPERMISSIONS"));

    // A detail named with another engagement's key changes nothing there: that engagement has no such finding.
    EXPECT_THAT(runAs("HARLOW", "select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:F, :A, 'x', 'x', 'x', 'x')",
                      {{"F", finding}, {"A", other}}),
                HasSubstr("ERRROWGONE"));
    EXPECT_EQ(db.scalar("select count(*) from AD_DOCUMENT_ASCERTAINMENTS_DATA where ASCERTAINMENT_ID = :F", it).toInt(),
              0);
}

// The views through which a return writes findings back judge the finding that a row changes: a change under another
// key lands nothing of itself on a finding of the checked A1, whose detail stays as signed, while NAIR's own finding
// on B11 still changes.
TEST_F(FindingRightsOnServer, AReturnChangesAFindingAndItsDetailOnlyUnderTheirOwnKeys)
{
    EXPECT_EQ(record("NAIR", "B11"), "no error");
    const qint64 own = findingOn("B11");
    const qint64 signed_ =
        insertRow(db, "AD_DOCUMENT_ASCERTAINMENTS",
                  {{"ITEM_ID", paper(engagement, "A1")}, {"AUDIT_ID", engagement}, {"ASCERTAINMENT_TITLE", "Signed"}},
                  "ASCERTAINMENT_ID")
            .toInt64();
    const Value detail = insertRow(db, "AD_DOCUMENT_ASCERTAINMENTS_DATA",
                                   {{"ASCERTAINMENT_ID", signed_}, {"ASCERT_STATE", "As signed"}}, "DATA_ID");
    const Params p{{"OWN", own}, {"SIGNED", signed_}, {"D", detail}};
    const auto findings = [&] {
        return db.rows("select F.ASCERTAINMENT_TITLE || '|' || coalesce(F.REVIEWED_DATE, '-') || '|' || "
                       "coalesce((select list(D.ASCERT_STATE) from AD_DOCUMENT_ASCERTAINMENTS_DATA D "
                       "where D.ASCERTAINMENT_ID = F.ASCERTAINMENT_ID), '-') from AD_DOCUMENT_ASCERTAINMENTS F "
                       "where F.ASCERTAINMENT_ID in (:OWN, :SIGNED) order by F.ASCERTAINMENT_ID",
                       p);
    };
    const QStringList before{"NAIR|-|-", "Signed|-|As signed"};
    ASSERT_EQ(findings(), before);
    for (const char* write : {"update VIEW_USER_AD_DOC_ASCERTAINMEN_S set ASCERTAINMENT_ID = :SIGNED, "
                              "REVIEWED_DATE = '2026-03-01' where ASCERTAINMENT_ID = :OWN",
                              "update VIEW_USER_AD_DOC_ASCERTS_DAT_S set ASCERTAINMENT_ID = :OWN, "
                              "ASCERT_STATE = 'Rewritten' where DATA_ID = :D"}) {
        EXPECT_EQ(runAs("NAIR", write, p), "no error") << write;
        EXPECT_EQ(findings(), before) << write;
    }
    EXPECT_EQ(runAs("NAIR",
                    "update VIEW_USER_AD_DOC_ASCERTAINMEN_S set REVIEWED_DATE = '2026-03-01' "
                    "where ASCERTAINMENT_ID = :OWN",
                    p),
              "no error");
    EXPECT_EQ(findings(), QStringList({"NAIR|2026-03-01|-", "Signed|-|As signed"}));
}

// A colleague deletes the finding while NAIR's save, naming the columns it changes as the editor's does, waits on his
// uncommitted delete, and then commits: her save stores nothing and says the finding is gone, not that it was saved.
// The save waits on a colleague's delete of the finding, which commits once the save is waiting: the save is
// refused as gone, whether it names the columns it changed, as the editor does, or sends every column.
TEST_F(FindingRightsOnServer, ASaveThatWaitedOnAColleaguesDeleteOfTheFindingIsAnsweredAsGone)
{
    for (const char* columns : {"',ASCERTAINMENT_TITLE,'", "null"}) {
        SCOPED_TRACE(columns);
        const QString save = QString("execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:F, :A, 'F', 'Changed', null, 0, "
                                     "null, 0, null, 0, null, 0, null, 0, null, null, null, 0, null, null, null, null, "
                                     "null, null, null, null, 1, %1)")
                                 .arg(columns);
        ASSERT_EQ(record("NAIR", "B11"), "no error");
        const Params it{{"F", findingOn("B11")}, {"A", engagement}};
        Connection colleague(db.options("NAIR"));
        Transaction remove(colleague);
        remove.execute(Sql{"execute procedure DELETE_AD_DOC_ASCERTAINMENT(:F, :A)"}, it);

        std::string answer;
        std::thread saving([&] {
            answer = errorOf([&] {
                Connection hers(db.options("NAIR"));
                Transaction write(hers, {.lockTimeout = 60});
                write.execute(SqlText::dynamic(save), it);
                write.commit();
            });
        });
        // The delete commits once her save is waiting on its row.
        WaitForStatementOf(db, "NAIR", "UPDATE_AD_DOC_ASCERTAINMENT");
        remove.commit();
        saving.join();
        EXPECT_THAT(answer, HasSubstr("ERRROWGONE"));
        EXPECT_TRUE(titles(engagement).isEmpty());
    }
}

} // namespace
} // namespace quenley::test
