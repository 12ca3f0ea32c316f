#include "rights_sweep_fixture.h"

#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The risk register of Calder Mills, written by members under their own logins: NAIR has full access at the root,
/// READER may only read, DENIED is denied the whole engagement, OUTSIDER is on no team.
class RiskRegisterRightsOnServer : public RightsSweepOnServer
{
protected:
    RiskRegisterRightsOnServer()
    {
        risk = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R1', 'Stock miscounted', null, "
                         "3, 4, 0, 0, 0, 0, null, 0, 1, 0, null, null)",
                         {{"A", engagement}})
                   .toInt64();
        assertion = db.scalar("select first 1 ASSERTION_ID from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A",
                              {{"A", engagement}})
                        .toInt64();
    }

    /// Every kind of write to the register, as `login`, naming the risk `key` (by default `risk`); the errors in order.
    QStringList writeAll(const QString& login, qint64 key = -1)
    {
        const Params on{{"A", engagement}, {"R", key < 0 ? risk : key}, {"S", assertion}};
        QStringList outcomes;
        for (const QString& sql :
             {QString("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, 'New', null, 2, 2, 0, 0, 0, 0, null, "
                      "0, 0, 0, null, null)"),
              QString("execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, 'R1', 'Renamed', null, 3, 4, 0, 0, 0, 0, "
                      "1, 0, 1, 0, null, null)"),
              // The same naming the one column it changes, as the editor's save does.
              QString("execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, 'R1', 'Renamed', null, 3, 4, 0, 0, 0, 0, "
                      "1, 0, 1, 0, null, null, ',RISK_NAME,')"),
              QString("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)"),
              QString("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)")})
            outcomes << QString::fromStdString(runAs(login, sql, on));
        return outcomes;
    }

    /// The risk of the test and any that a write added; the methodology's own risks stand before it.
    QStringList stored()
    {
        return db.rows("select RISK_NAME, RISK_SCORE, IS_SIGNIFICANT from AUDIT_RISK_REGISTER where AUDIT_ID = :A "
                       "and RISK_ID >= :R order by RISK_ID",
                       {{"A", engagement}, {"R", risk}});
    }

    /// Names the risk in the paper `code`, as the administrator.
    void identify(qint64 id, const QString& code)
    {
        db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :I, :A)",
                   {{"R", id}, {"I", paper(engagement, code)}, {"A", engagement}});
    }

    qint64 risk = -1;
    qint64 assertion = -1;
};

TEST_F(RiskRegisterRightsOnServer, OnlyAMemberWithFullAccessChangesItAndTheTeamReadsIt)
{
    // A score of 12 that nobody marked is significant.
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});
    const QString read = "select count(*) from VIEW_USER_RISK_REGISTER where AUDIT_ID = :A and RISK_ID = :R";
    EXPECT_EQ(scalarAs("READER", read, {{"A", engagement}, {"R", risk}}), "1");
    EXPECT_EQ(scalarAs("OUTSIDER", read, {{"A", engagement}, {"R", risk}}), "0");
    for (const QString& outcome : writeAll("READER"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRNOPERMISSIONS"));
    // DENIED reaches no row of the engagement: a risk that he names by its key alone is answered as a key that no risk
    // has, and the rest is refused.
    const QStringList denied = writeAll("DENIED"), none = writeAll("DENIED", 1999999999);
    for (int i = 0; i < std::ssize(denied); ++i)
        EXPECT_THAT(denied[i].toStdString(),
                    testing::AnyOf(HasSubstr("ERRNOPERMISSIONS"), testing::Eq(none[i].toStdString())))
            << i;
    for (const QString& outcome : writeAll("OUTSIDER"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});

    // A forged engagement does not lead the update or the delete past the risk's own.
    EXPECT_EQ(runAs("NAIR",
                    "execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :O, null, 'Moved', null, 1, 1, 0, 0, "
                    "0, 0, 0, 0, 0, 0, null, null)",
                    {{"R", risk}, {"O", other}}),
              "no error");
    EXPECT_EQ(db.scalar("select AUDIT_ID from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}}).toInt64(),
              engagement);

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    const QStringList before = stored();
    for (const QString& outcome : writeAll("NAIR"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored(), before);
}

TEST_F(RiskRegisterRightsOnServer, RatingsOutsideZeroToFiveAreRefusedAndChangeNothing)
{
    for (const auto& [likelihood, impact] : {std::pair{-1, 3}, {6, 3}, {3, -1}, {3, 9}}) {
        const Params on{{"A", engagement}, {"R", risk}, {"L", likelihood}, {"I", impact}};
        EXPECT_THAT(runAs("NAIR",
                          "execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Bad', null, :L, :I, 0, "
                          "0, 0, 0, null, 0, 0, 0, null, null)",
                          on),
                    HasSubstr("ERRRISKRATINGOUTOFRANGE"))
            << likelihood << " " << impact;
        EXPECT_THAT(runAs("NAIR",
                          "execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, null, 'Bad', null, :L, :I, 0, "
                          "0, 0, 0, 0, 0, 0, 0, null, null)",
                          on),
                    HasSubstr("ERRRISKRATINGOUTOFRANGE"));
        // Named as changed, as the editor names them.
        EXPECT_THAT(runAs("NAIR",
                          "execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, null, 'Bad', null, :L, :I, 0, "
                          "0, 0, 0, 0, 0, 0, 0, null, null, ',RISK_LIKELIHOOD,RISK_IMPACT,')",
                          on),
                    HasSubstr("ERRRISKRATINGOUTOFRANGE"));
    }
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});

    // 0 is a rating not given yet, which a risk may keep until it is rated.
    EXPECT_EQ(runAs("NAIR",
                    "execute procedure UPDATE_AUDIT_RISK_REGISTER(:R, :A, null, 'Stock miscounted', null, 0, 4, 0, "
                    "0, 0, 0, 1, 0, 0, 0, null, null)",
                    {{"A", engagement}, {"R", risk}}),
              "no error");
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|0|1"});
}

// The register is the whole engagement's: read access to its root reads it, a member denied the root reads nothing
// of it. A paper's identified risks also need read access to the paper.
TEST_F(RiskRegisterRightsOnServer, AMemberDeniedTheEngagementReadsNoneOfItsRisks)
{
    const qint64 b11 = paper(engagement, "B11").toInt64();
    db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
               {{"R", risk}, {"A", engagement}, {"S", assertion}});
    db.execute("insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :I, :A)",
               {{"R", risk}, {"I", b11}, {"A", engagement}});
    const Params on{{"A", engagement}, {"R", risk}};
    const QStringList reads{"select count(*) from VIEW_USER_RISK_REGISTER where AUDIT_ID = :A and RISK_ID = :R",
                            "select count(*) from VIEW_RISK_REGISTER where AUDIT_ID = :A and RISK_ID = :R",
                            "select count(*) from VIEW_USER_RISK_ASSERTIONS where AUDIT_ID = :A and RISK_ID = :R",
                            "select count(*) from VIEW_USER_AUDIT_STEPITEM_RISKS where AUDIT_ID = :A and RISK_ID = :R",
                            "select count(*) from VIEW_USER_AUDIT_STEP_ITEMS_RI where AUDIT_ID = :A and RISK_ID = :R"};
    for (const QString& read : reads) {
        SCOPED_TRACE(read.toStdString());
        EXPECT_EQ(scalarAs("READER", read, on), "1");
        EXPECT_EQ(scalarAs("DENIED", read, on), "0");
        EXPECT_EQ(scalarAs("OUTSIDER", read, on), "0");
    }

    // Identified in A2, which MEMBER is denied: he reads the register's risk, not that the paper names it.
    const qint64 letterPaper = paper(engagement, "A2").toInt64();
    db.execute("update AD_DOCUMENT_RISK_IDENTIFIED set ITEM_ID = :L where RISK_ID = :R and AUDIT_ID = :A",
               {{"L", letterPaper}, {"R", risk}, {"A", engagement}});
    EXPECT_EQ(scalarAs("MEMBER", reads[0], on), "1");
    EXPECT_EQ(scalarAs("MEMBER", reads[3], on), "0");
    EXPECT_EQ(scalarAs("MEMBER", reads[4], on), "0");
}

// That a paper names a risk or an activity, is a risk's substantive procedure or tests an activity is written in the
// paper, also where a return or an offline copy reads it: MEMBER is denied A2, where each of those links stands beside
// one in C1. A member who may read both papers reads both links.
TEST_F(RiskRegisterRightsOnServer, AReturnsViewsShowTheLinksOfAPaperOnlyToWhoMayReadIt)
{
    const Value control =
        db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", {{"A", engagement}});
    const struct
    {
        const char* view;
        const char* table;
        const char* owner;
        Value key;
    } links[] = {{"VIEW_USER_AD_DOCT_RISK_IDENT_S", "AD_DOCUMENT_RISK_IDENTIFIED", "RISK_ID", risk},
                 {"VIEW_USER_AD_RISK_SP_S", "AD_RISK_SUBSTANTIVE_PROCEDURES", "RISK_ID", risk},
                 {"VIEW_USER_AD_DOCUMENT_CA_IDEN_S", "AD_DOCUMENT_CA_IDENTIFIED", "ACTION_ID", control},
                 {"VIEW_USER_AD_CA_SP_S", "AD_CA_CONTROL_TESTS", "ACTION_ID", control}};
    for (const auto& [view, table, owner, key] : links) {
        SCOPED_TRACE(view);
        for (const char* code : {"A2", "C1"})
            db.execute(QString("insert into %1 (%2, ITEM_ID, AUDIT_ID) values (:K, :I, :A)").arg(table, owner),
                       {{"K", key}, {"I", paper(engagement, code)}, {"A", engagement}});
        const QString read =
            QString("select iif(ITEM_ID = :A2, 'A2', 'C1') from %1 where AUDIT_ID = :A and %2 = :K order by 1")
                .arg(view, owner);
        const Params on{{"A", engagement}, {"K", key}, {"A2", paper(engagement, "A2")}};
        for (const char* login : {"NAIR", "READER"})
            EXPECT_EQ(rowsAs(login, read, on), QStringList({"A2", "C1"})) << login;
        EXPECT_EQ(rowsAs("MEMBER", read, on), QStringList{"C1"});
        EXPECT_EQ(rowsAs("DENIED", read, on), QStringList{});
    }
}

// A risk added in a paper is written in the paper as much as in the register: the paper's sign-off rules stand
// beside the register's.
TEST_F(RiskRegisterRightsOnServer, ARiskIsAddedInAPaperOnlyWhereTheMemberMayWriteBoth)
{
    const QString add = "execute procedure ADD_AD_STEPITEM_RISK_IDENT(null, :A, 'R9', 'Named in a paper', null, 2, "
                        "5, 0, 0, 0, 0, null, 0, 0, 0, null, null, :I)";
    const auto inPaper = [&](const QString& code) {
        return db.rows("select R.RISK_NAME, R.IS_SIGNIFICANT from AD_DOCUMENT_RISK_IDENTIFIED L "
                       "join AUDIT_RISK_REGISTER R on R.RISK_ID = L.RISK_ID where L.AUDIT_ID = :A and L.ITEM_ID = :I",
                       {{"A", engagement}, {"I", paper(engagement, code)}});
    };
    const struct
    {
        const char* login;
        const char* paper;
        const char* refusal;
    } refused[] = {{"READER", "C1", "ERRNOPERMISSIONS"},
                   {"DENIED", "C1", "ERRNOPERMISSIONS"},
                   {"OUTSIDER", "C1", "ERRNOTATEAMMEMBER"},
                   {"NAIR", "A1", "ERRNOPERMISSIONS"},
                   {"MEMBER", "A2", "ERRNOPERMISSIONS"}};
    for (const auto& [login, code, refusal] : refused) {
        EXPECT_THAT(runAs(login, add, {{"A", engagement}, {"I", paper(engagement, code)}}), HasSubstr(refusal))
            << login << " " << code;
        EXPECT_TRUE(inPaper(code).isEmpty()) << login << " " << code;
    }
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});

    EXPECT_EQ(runAs("NAIR", add, {{"A", engagement}, {"I", paper(engagement, "C1")}}), "no error");
    EXPECT_EQ(inPaper("C1"), QStringList{"Named in a paper|1"});

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("NAIR", add, {{"A", engagement}, {"I", paper(engagement, "C1")}}),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(inPaper("C1"), QStringList{"Named in a paper|1"});
}

// The coverage of the assertions answers the members who may read the engagement's root; a paper becomes a risk's
// substantive procedure only for a member who may change the register and read the paper, while the engagement is
// open.
TEST_F(RiskRegisterRightsOnServer, TheMatrixReadsForReadersAndItsProceduresChangeOnlyWithFullAccess)
{
    db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
               {{"R", risk}, {"A", engagement}, {"S", assertion}});
    const QString coverage = "select count(*) from GET_RISK_MATRIX_ASSERTS(:A, null) where RISK_ID = :R";
    const Params on{{"A", engagement}, {"R", risk}};
    EXPECT_EQ(scalarAs("READER", coverage, on), "1");
    EXPECT_THAT(errorOf([&] { scalarAs("DENIED", coverage, on); }), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(errorOf([&] { scalarAs("OUTSIDER", coverage, on); }), HasSubstr("ERRNOTATEAMMEMBER"));
    for (const QString read :
         {"select count(*) from VIEW_USER_RISK_REGISTER_MATRIX where AUDIT_ID = :A and RISK_ID = :R",
          "select count(*) from VIEW_USER_RISKS_MATRIX where AUDIT_ID = :A and :R > 0"}) {
        EXPECT_NE(scalarAs("READER", read, on), "0") << read.toStdString();
        EXPECT_EQ(scalarAs("DENIED", read, on), "0") << read.toStdString();
    }

    const QString add = "execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, :I, :A)";
    const QString procedures = "select count(*) from AD_RISK_SUBSTANTIVE_PROCEDURES where RISK_ID = :R";
    const auto at = [&](const char* code) {
        return Params{{"A", engagement}, {"R", risk}, {"I", paper(engagement, code)}};
    };
    EXPECT_THAT(runAs("READER", add, at("C1")), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("MEMBER", add, at("A2")), HasSubstr("ERRNOPERMISSIONS")) << "a paper he may not read";
    EXPECT_EQ(db.scalar(procedures, {{"R", risk}}).toInt(), 0);
    EXPECT_EQ(runAs("MEMBER", add, at("C1")), "no error");
    EXPECT_EQ(db.scalar(procedures, {{"R", risk}}).toInt(), 1);
    EXPECT_EQ(scalarAs("READER", "select SP_COUNT from VIEW_USER_RISK_REGISTER_MATRIX where RISK_ID = :R", on), "1");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("NAIR", "execute procedure DELETE_AD_CA_RISK_SUBSTANTPROC(:R, :I, :A)", at("C1")),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(db.scalar(procedures, {{"R", risk}}).toInt(), 1);
}

// That a paper names a risk is written in the paper: a section's register, its matrix, its heat map and its coverage
// count a risk only through the papers that the member may read.
TEST_F(RiskRegisterRightsOnServer, ASectionShowsARiskOnlyThroughPapersTheMemberMayRead)
{
    db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
               {{"R", risk}, {"A", engagement}, {"S", assertion}});
    // MEMBER is denied section A, in which the letter A2 stands.
    identify(risk, "A2");
    const QStringList reads{"select count(*) from GET_USER_STEP_RISK_REGISTER(:S, :A) where RISK_ID = :R",
                            "select count(*) from GET_USER_STEP_RISK_REGISTER_MX(:S, :A) where RISK_ID = :R",
                            "select coalesce(sum(RISK_COUNT), 0) from GET_USER_STEP_RISKS_MATRIX(:S, :A) where :R > 0 "
                            "and RISK_LIKELIHOOD = 3 and RISK_IMPACT = 4",
                            "select count(*) from GET_RISK_MATRIX_ASSERTS(:A, :S) where RISK_ID = :R"};
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    const auto at = [&](const Value& step) { return Params{{"A", engagement}, {"R", risk}, {"S", step}}; };
    for (const Value& step : {root, section(engagement, "A")})
        for (const QString& read : reads) {
            SCOPED_TRACE(read.toStdString());
            EXPECT_EQ(scalarAs("READER", read, at(step)), "1");
            EXPECT_EQ(scalarAs("MEMBER", read, at(step)), "0");
        }

    // Nor does he learn that a paper of the section is one of its substantive procedures.
    db.execute("insert into AD_RISK_SUBSTANTIVE_PROCEDURES (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :I, :A)",
               {{"R", risk}, {"I", paper(engagement, "A2")}, {"A", engagement}});
    const QString procedures = "select coalesce(SP_COUNT, 0) from VIEW_USER_RISK_REGISTER_MATRIX where RISK_ID = :R";
    EXPECT_EQ(scalarAs("READER", procedures, at(root)), "1");
    EXPECT_EQ(scalarAs("MEMBER", procedures, at(root)), "0");

    // Named in C1 too, which he may read, the risk is in his register of the engagement's root, once.
    identify(risk, "C1");
    for (const QString& read : reads)
        EXPECT_EQ(scalarAs("MEMBER", read, at(root)), "1") << read.toStdString();
    EXPECT_EQ(scalarAs("MEMBER", reads[0], at(section(engagement, "A"))), "0");
}

// Deleting a risk takes it out of every paper that names it, as the paper's own rules allow writing in it: NAIR may
// not change the checked A1 nor B21, which another member completed, and MEMBER may not change A2 of his denied
// section. A refused delete keeps the risk with all its links.
TEST_F(RiskRegisterRightsOnServer, ARiskIsDeletedOnlyWhenTheMemberMayChangeEveryPaperThatNamesIt)
{
    const QString remove = "execute procedure DELETE_AUDIT_RISK_REGISTER(:R)";
    const QString namedIn = "select I.ITEM_SHIF from AD_DOCUMENT_RISK_IDENTIFIED L "
                            "join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID "
                            "where L.RISK_ID = :R order by I.ITEM_SHIF";
    identify(risk, "C1");
    for (const auto& [login, code] : {std::pair{"NAIR", "A1"}, {"NAIR", "B21"}, {"MEMBER", "A2"}}) {
        SCOPED_TRACE(std::string(login) + " " + code);
        identify(risk, code);
        EXPECT_THAT(runAs(login, remove, {{"R", risk}}), HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(namedIn, {{"R", risk}}), QStringList({code, "C1"}));
        db.execute("delete from AD_DOCUMENT_RISK_IDENTIFIED where RISK_ID = :R and ITEM_ID = :I",
                   {{"R", risk}, {"I", paper(engagement, code)}});
    }
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});

    // Her own completed paper and an open one she may change.
    identify(risk, "B11");
    EXPECT_EQ(runAs("NAIR", remove, {{"R", risk}}), "no error");
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(db.rows(namedIn, {{"R", risk}}).isEmpty());
}

TEST_F(RiskRegisterRightsOnServer, TheServerDrawsTheKeysOfRisksSoThatNoMemberTakesOneDueToAnother)
{
    // NAIR names the key that the generator hands out next; were it taken, HARLOW's next risk would fail.
    const auto next = [&] {
        return Params{{"A", engagement},
                      {"I", paper(engagement, "C1")},
                      {"NEXT", db.scalar("select NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 0) + 1 from RDB$DATABASE")}};
    };
    const QString arguments = ":A, null, '%1', null, 2, 3, 0, 0, 0, 0, null, 0, 0, 0, null, null";
    for (const QString& procedure :
         {QString("ADD_AUDIT_RISK_REGISTER(%1, %2)"), QString("ADD_AD_STEPITEM_RISK_IDENT(%1, %2, :I)")}) {
        SCOPED_TRACE(procedure.toStdString());
        const Params on = next();
        EXPECT_THAT(runAs("NAIR", "execute procedure " + procedure.arg(":NEXT", arguments.arg("taken")), on),
                    HasSubstr("ERRINCORRECTOPERATION"));
        for (const char* login : {"HARLOW", "NAIR"})
            EXPECT_EQ(runAs(login, "execute procedure " + procedure.arg("null", arguments.arg(login)), on), "no error")
                << login;
        EXPECT_EQ(db.rows("select RISK_NAME, RISK_ID - cast(:NEXT as bigint) from AUDIT_RISK_REGISTER "
                          "where AUDIT_ID = :A and RISK_ID >= cast(:NEXT as bigint) order by RISK_ID",
                          on),
                  QStringList({"HARLOW|0", "NAIR|1"}))
            << "the keys are the generator's next ones, in turn";
        // The key comes back to the caller.
        EXPECT_EQ(
            rowsAs("NAIR",
                   "select NEW_RISK_ID - cast(:NEXT as bigint) from " + procedure.arg("null", arguments.arg("Back")),
                   on),
            QStringList{"2"});
    }
}

// The views through which a return writes the register back skip what the member may not write, without an error, as
// the procedures refuse it: an identification in a paper whose sign-off or access keeps it from him, a risk that such a
// paper names, and a paper he may not read as a substantive procedure. A key that the generator has not handed out yet
// is refused.
TEST_F(RiskRegisterRightsOnServer, AReturnWritesTheRegisterBackOnlyAsTheMemberMayWriteItsPapers)
{
    const auto link = [&](const char* view, const char* login, const char* code, bool deleting = false) {
        const Params on{{"R", risk}, {"I", paper(engagement, code)}, {"A", engagement}};
        return runAs(login,
                     deleting
                         ? QString("delete from %1 where RISK_ID = :R and ITEM_ID = :I and AUDIT_ID = :A").arg(view)
                         : QString("insert into %1 (RISK_ID, ITEM_ID, AUDIT_ID) values (:R, :I, :A)").arg(view),
                     on);
    };
    const auto links = [&](const char* table) {
        return db.rows(QString("select I.ITEM_SHIF from %1 L join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = L.AUDIT_ID "
                               "and I.ITEM_ID = L.ITEM_ID where L.RISK_ID = :R order by 1")
                           .arg(table),
                       {{"R", risk}});
    };
    for (const auto& [login, code] : {std::pair{"NAIR", "A1"}, {"NAIR", "B21"}, {"MEMBER", "A2"}, {"NAIR", "C1"}})
        EXPECT_EQ(link("VIEW_USER_AD_DOCT_RISK_IDENT_S", login, code), "no error") << login << " " << code;
    EXPECT_EQ(links("AD_DOCUMENT_RISK_IDENTIFIED"), QStringList{"C1"});
    EXPECT_EQ(link("VIEW_USER_AD_RISK_SP_S", "MEMBER", "A2"), "no error");
    EXPECT_EQ(link("VIEW_USER_AD_RISK_SP_S", "MEMBER", "C1"), "no error");
    EXPECT_EQ(links("AD_RISK_SUBSTANTIVE_PROCEDURES"), QStringList{"C1"});

    identify(risk, "A1");
    EXPECT_EQ(link("VIEW_USER_AD_DOCT_RISK_IDENT_S", "NAIR", "A1", true), "no error");
    const QString remove = "delete from VIEW_USER_RISK_REGISTER_S where RISK_ID = :R and AUDIT_ID = :A";
    EXPECT_EQ(runAs("NAIR", remove, {{"R", risk}, {"A", engagement}}), "no error");
    EXPECT_EQ(links("AD_DOCUMENT_RISK_IDENTIFIED"), QStringList({"A1", "C1"})) << "the checked paper keeps it";
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});
    db.execute("delete from AD_DOCUMENT_RISK_IDENTIFIED where RISK_ID = :R and ITEM_ID = :I",
               {{"R", risk}, {"I", paper(engagement, "A1")}});
    EXPECT_EQ(runAs("NAIR", remove, {{"R", risk}, {"A", engagement}}), "no error");
    EXPECT_TRUE(stored().isEmpty());

    const QString add = "insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, "
                        "RISK_IMPACT) values (%1, :A, 'Returned', 2, 2)";
    EXPECT_THAT(runAs("NAIR", add.arg("NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 0) + 1"), {{"A", engagement}}),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(runAs("NAIR", add.arg("NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 1)"), {{"A", engagement}}), "no error");
    EXPECT_EQ(db.rows("select RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_ID > :R",
                      {{"A", engagement}, {"R", risk}}),
              QStringList{"Returned"});
    // Nor is a key changed: it would write a risk under a key not handed out yet, or over another risk.
    for (const char* key : {"NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 0) + 1000", ":R"})
        EXPECT_EQ(runAs("NAIR",
                        QString("update VIEW_USER_RISK_REGISTER_S set RISK_ID = %1, RISK_NAME = 'Moved' "
                                "where AUDIT_ID = :A and RISK_NAME = 'Returned'")
                            .arg(key),
                        {{"A", engagement}, {"R", risk}}),
                  "no error")
            << key;
    EXPECT_EQ(
        db.rows("select RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_ID >= :R order by RISK_ID",
                {{"A", engagement}, {"R", risk}}),
        QStringList{"Returned"});
}

TEST_F(RiskRegisterRightsOnServer, AReturnSkipsTheRatingsTheRegisterRefusesButForAWholeCopy)
{
    // Each pair is rated 0 (not yet) to 5, and the inherent pair is always given: an empty or outlying rating is
    // skipped, whole, and the rest of the return goes on.
    const QString add =
        "insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, "
        "RISK_IMPACT, RISK_IMPACT_CAI) values (NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 1), :A, 'Returned', "
        "%1)";
    for (const char* ratings : {"null, null, 0", "3, null, 0", "9, 2, 0", "3, 2, 6", "-1, 2, 0"})
        EXPECT_EQ(runAs("NAIR", add.arg(ratings), {{"A", engagement}}), "no error") << ratings;
    for (const char* change : {"RISK_IMPACT = null", "RISK_LIKELIHOOD = 6", "RESIDUAL_RISK_IMPACT = 7"})
        EXPECT_EQ(runAs("NAIR",
                        QString("update VIEW_USER_RISK_REGISTER_S set RISK_NAME = 'Unrated', %1 where RISK_ID = :R")
                            .arg(change),
                        {{"R", risk}}),
                  "no error")
            << change;
    EXPECT_EQ(stored(), QStringList{"Stock miscounted|12|1"});
    EXPECT_EQ(runAs("NAIR", add.arg("3, 2, 5"), {{"A", engagement}}), "no error");
    EXPECT_EQ(runAs("NAIR", add.arg("0, 2, 0"), {{"A", engagement}}), "no error");
    EXPECT_EQ(
        runAs("NAIR", "update VIEW_USER_RISK_REGISTER_S set RISK_LIKELIHOOD = 0 where RISK_ID = :R", {{"R", risk}}),
        "no error");
    EXPECT_EQ(stored(), QStringList({"Stock miscounted|0|1", "Returned|6|0", "Returned|0|0"}));

    // A copy of the whole engagement brings its register as it stands.
    db.execute("execute block (A bigint = :A) as begin "
               "insert into GTT_WHOLE_AUDITS (AUDIT_ID) values (:A); "
               "insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME) "
               "values (NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 1), :A, 'Copied'); end",
               {{"A", engagement}});
    EXPECT_EQ(stored().size(), 4);
}

} // namespace
} // namespace quenley::test
