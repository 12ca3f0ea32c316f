#include "platform/data/errors.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

#include <barrier>
#include <mutex>
#include <thread>

// Two users who add the same new thing at the same moment, each on a connection of their own: two imports of one
// trial balance that create its new accounts, two imports of methodologies that bring the same namespace or risk
// type, two windows that print, import or lay out a kind that nobody has used yet. Each looks the name up, misses
// it, as the other has not committed, and adds it: the chart then held the account twice, and each import's amounts
// stood on its own copy, so the account counted twice in the trial balance. Where the name is a key, the second
// add was refused with the server's bare violation of it. Now the one who comes second finds the other's, or is
// told of a change at the same moment.

namespace quenley::test::crowd {
namespace {

constexpr int kRounds = 150;

/// What came of the rounds: how many adds were refused as a change at the same moment, and the other errors.
struct AddedAtOnce
{
    std::atomic<int> refused = 0;
    std::mutex told;
    QStringList unexpected;
};

/// ANNA and BEN with "Audits" at write, both on the team of a new engagement with full access to all of it.
struct TwoAuditors
{
    qint64 anna, ben;
    Value auditID;
};

TwoAuditors twoAuditors(TestApp& app)
{
    TestDatabase& db = app.database();
    const std::map<QString, TACLType> auditor{{"Audits", aclWrite}};
    TwoAuditors two{app.addUser("ANNA", auditor), app.addUser("BEN", auditor), {}};
    two.auditID = addBareEngagement(db, addSampleMethodology());
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", two.auditID}});
    for (const qint64 employee : {two.anna, two.ben}) {
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", two.auditID}, {"E", employee}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                   {{"ID", root}, {"A", two.auditID}, {"E", employee}});
    }
    return two;
}

/// ANNA and BEN, each on a connection of their own, add at once in each of kRounds rounds (`add` is given the round's
/// number and commits).
void addAtOnce(TestDatabase& db, AddedAtOnce& outcome, const std::function<void(Transaction&, int)>& add)
{
    std::barrier together(2);
    const auto user = [&](const QString& login) {
        Connection connection(db.options(login));
        for (int round = 0; round < kRounds; ++round) {
            together.arrive_and_wait();
            Transaction transaction(connection);
            try {
                add(transaction, round);
            } catch (const std::exception& error) {
                const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
                if (refusal && (refusal->kind() == DatabaseError::Kind::LockConflict ||
                                refusal->message().contains("ChangedByAnotherUser"))) {
                    ++outcome.refused;
                } else {
                    const std::lock_guard lock(outcome.told);
                    outcome.unexpected << login + ": " + error.what();
                }
            }
        }
    };
    std::thread anna(user, "ANNA");
    user("BEN");
    anna.join();
}

TEST(AddedAtOnce, TwoImportsOfATrialBalanceCreateEachNewAccountOnce)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    // ANNA leads the engagement and BEN manages it: both may create its accounts.
    const auto [anna, ben, auditID] = twoAuditors(app);
    db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", auditID}});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :L, AUDIT_MANAGER = :M where AUDIT_ID = :A",
               {{"L", anna}, {"M", ben}, {"A", auditID}});
    app.stop();
    db.admin().close();

    // Each round's ledger brings a new account with a closing balance of 100, which the import sets.
    AddedAtOnce outcome;
    addAtOnce(db, outcome, [&](Transaction& import, int round) {
        import.execute(SqlText::dynamic("insert into GTT_AD_TRIALBALANCE (ACCOUNT_SHIF, ACCOUNT_NAME, KS_DT) values "
                                        "(:C, 'Stock', 100)"),
                       {{ "C",
                          "1" + QString::number(round) }});
        import.execute(SqlText::dynamic("execute procedure IMPORT_TB_DATA_START(:A, null, 1, 0, 0, 0, 0, null)"),
                       {{ "A",
                          auditID }});
        import.commit();
    });
    std::cout << outcome.refused << " imports refused as a change at the same moment" << std::endl;
    EXPECT_THAT(outcome.unexpected, testing::IsEmpty());
    Connection check(db.options());
    Transaction& read = check.defaultTransaction();
    EXPECT_EQ(
        read.scalar(Sql{"select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A"}, {{"A", auditID}}).toInt(),
        kRounds)
        << "accounts";
    // The closing balance of each code, as "code×amount", where it is not 100.
    EXPECT_EQ(read.scalar(Sql{"select list(ACCOUNT_SHIF || '×' || AMOUNT, ' ') from (select C.ACCOUNT_SHIF, "
                              "sum(T.KS_DT) as AMOUNT from AS_AUDIT_ACCOUNTCHART C join AD_TB_START T on "
                              "T.ACCOUNT_ID = C.ACCOUNT_ID and T.AUDIT_ID = C.AUDIT_ID where C.AUDIT_ID = :A group "
                              "by 1 having sum(T.KS_DT) <> 100)"},
                          {{"A", auditID}})
                  .toString(),
              QString());
}

// Each round, two members open the trial balance of an engagement that has none yet, and the administrator then takes
// the group away again. Each is to be given the one group: a second one held the amounts that its member stored
// into it, which every window after them, reading the first, left out.
TEST(AddedAtOnce, TwoMembersWhoOpenATrialBalanceAtOnceAreGivenOneGroup)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const auto [anna, ben, auditID] = twoAuditors(app);
    app.stop();
    db.admin().close();

    std::barrier together(3);
    std::atomic<int> refused = 0;
    std::mutex told;
    QStringList unexpected;
    const auto member = [&](const QString& login) {
        Connection connection(db.options(login));
        for (int round = 0; round < kRounds; ++round) {
            together.arrive_and_wait();
            Transaction open(connection);
            try {
                open.execute(SqlText::dynamic("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')"),
                             {{"A", auditID}});
                open.commit();
            } catch (const std::exception& error) {
                const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
                if (refusal && refusal->message().contains("ChangedByAnotherUser")) {
                    ++refused;
                } else {
                    const std::lock_guard lock(told);
                    unexpected << login + ": " + error.what();
                }
            }
            together.arrive_and_wait();
        }
    };
    std::thread annas(member, "ANNA"), bens(member, "BEN");
    Connection administrator(db.options());
    int twice = 0;
    for (int round = 0; round < kRounds; ++round) {
        together.arrive_and_wait();
        together.arrive_and_wait();
        Transaction count(administrator);
        if (count.scalar(Sql{"select count(*) from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A"}, {{"A", auditID}})
                .toInt() > 1)
            ++twice;
        count.execute(Sql{"delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A"}, {{"A", auditID}});
        count.commit();
    }
    annas.join();
    bens.join();
    std::cout << refused << " opened refused as a change at the same moment" << std::endl;
    EXPECT_THAT(unexpected, testing::IsEmpty());
    EXPECT_EQ(twice, 0) << "rounds that gave the engagement two trial balances";
}

struct Lookup
{
    const char* what;
    const char* add;   ///< takes the round's name as :N
    const char* twice; ///< counts the names stored more than once
};

// The layout types' own add gives nothing back: the name's key is read after it.
constexpr const char* kAddLayoutType =
    "execute block (N varchar(255) = :N) returns (ID bigint) as begin "
    "execute procedure PIVOTGRID_ADD_TYPE(:N); "
    "select TYPE_ID from PIVOTGRID_TYPES where TYPE_NAME = :N into :ID; suspend; end";

// One holds the new name that he added, not yet committed, while the other adds it too: the other is told of a change
// at the same moment, not the bare violation of the name's key, and finds the name once it is committed.
TEST(AddedAtOnce, ANameAddedAndNotYetCommittedIsRefusedToTheOtherAsAChangeAndFoundOnceCommitted)
{
    const struct
    {
        const char* what;
        const char* add;
    } lookups[] = {
        {"import type", "select TYPE_ID from SMI_GET_TYPE_ID(:N)"},
        {"report type", "select REPTYPE_ID from REPORT_GET_TYPE(:N)"},
        {"layout type", "select TYPE_ID from PIVOTGRID_GET_TYPE(:N)"},
        {"layout type added", kAddLayoutType},
    };
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const std::map<QString, TACLType> rights{{"SMISpecifications", aclWrite}, {"ReportTemplates", aclWrite}};
    app.addUser("ANNA", rights);
    app.addUser("BEN", rights);
    app.stop();
    db.admin().close();
    Connection anna(db.options("ANNA")), ben(db.options("BEN"));
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.what);
        const Params name{{"N", QString("Held ") + lookup.what}};
        Transaction held(anna);
        const Value hers = held.scalar(SqlText::dynamic(lookup.add), name);
        std::string told = "no error";
        try {
            Transaction other(ben);
            other.scalar(SqlText::dynamic(lookup.add), name);
            other.commit();
        } catch (const std::exception& error) {
            told = error.what();
        }
        EXPECT_THAT(told, testing::HasSubstr("ChangedByAnotherUser"));
        held.commit();
        Transaction after(ben);
        EXPECT_EQ(after.scalar(SqlText::dynamic(lookup.add), name), hers);
        after.commit();
    }
}

// Each round a new name, looked up and added by both at once.
TEST(AddedAtOnce, NamesLookedUpByTwoAtOnceAreStoredOnce)
{
    const Lookup lookups[] = {
        {"namespace", "execute procedure ADD_NAMESPACE(:N)",
         "select count(*) from (select NAMESPACE from AUDIT_NAMESPACES group by 1 having count(*) > 1)"},
        {"risk category and type", "execute procedure FIND_OR_ADD_RISK_TYPE('', :N, '', :N)",
         "select (select count(*) from (select CATEGORY_NAME from RISK_CATEGORIES group by 1 having count(*) > 1)) "
         "+ (select count(*) from (select TYPE_NAME from RISK_CATEGORY_TYPES group by 1 having count(*) > 1)) "
         "from RDB$DATABASE"},
        {"control focus", "execute procedure FIND_OR_ADD_CONTROL_FOCUS('', :N, '', :N, '', :N)",
         "select (select count(*) from (select COMPONENT_NAME from CONTROL_COMPONENTS group by 1 having count(*) > "
         "1)) + (select count(*) from (select FOCUS_NAME from CONTROL_FOCUS group by 1 having count(*) > 1)) from "
         "RDB$DATABASE"},
        {"import type", "select TYPE_ID from SMI_GET_TYPE_ID(:N)",
         "select count(*) from (select TYPE_NAME from SMI_TYPES group by 1 having count(*) > 1)"},
        {"report type", "select REPTYPE_ID from REPORT_GET_TYPE(:N)",
         "select count(*) from (select REPTYPE_NAME from REPORT_TYPES group by 1 having count(*) > 1)"},
        {"layout type", "select TYPE_ID from PIVOTGRID_GET_TYPE(:N)",
         "select count(*) from (select TYPE_NAME from PIVOTGRID_TYPES group by 1 having count(*) > 1)"},
        {"layout type added", kAddLayoutType,
         "select count(*) from (select TYPE_NAME from PIVOTGRID_TYPES group by 1 having count(*) > 1)"},
    };
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const std::map<QString, TACLType> rights{
        {"Methods", aclWrite}, {"SMISpecifications", aclWrite}, {"ReportTemplates", aclWrite}};
    app.addUser("ANNA", rights);
    app.addUser("BEN", rights);
    app.stop();
    db.admin().close();
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.what);
        AddedAtOnce outcome;
        addAtOnce(db, outcome, [&](Transaction& add, int round) {
            const Value id =
                add.scalar(SqlText::dynamic(lookup.add), {{"N", QString(lookup.what) + " " + QString::number(round)}});
            if (id.isNull())
                throw Error("no entry given");
            add.commit();
        });
        std::cout << lookup.what << ": " << outcome.refused << " refused as a change at the same moment" << std::endl;
        EXPECT_THAT(outcome.unexpected, testing::IsEmpty());
        Connection check(db.options());
        EXPECT_EQ(check.defaultTransaction().scalar(SqlText::dynamic(lookup.twice)).toInt(), 0) << "names twice";
    }
}

} // namespace
} // namespace quenley::test::crowd
