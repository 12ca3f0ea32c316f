/*
 * Tests the procedure that completes an engagement: it can lock it, finish its papers, queue
 * notices and create or fill the engagement that follows. The fixture prepares one engagement with
 * known periods, report number, organisation name and paper files. Each test calls complete() with
 * the few parameters it changes and then compares both engagements through columns() and direct
 * queries. A server fixture adds the question of who may lock and unlock.
 */
#include "engagement_fixture.h"

namespace quenley::test {
namespace {

// By the parameter order used in complete(), the three numbers lock the engagement, leave its
// documents alone and create no following one. Both statements take just :ID, so one helper can
// run either.
const Sql kLock{"execute procedure COMPLETE_AUDIT(:ID, 1, 0, 0)"};
const Sql kUnlock{"execute procedure UNCOMPLETE_AUDIT(:ID)"};

class CompleteAudit : public EngagementFixture
{
protected:
    explicit CompleteAudit(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        // The periods 2025 and 2024 give the following year something to count from, the initial
        // type must change in the next engagement, and R-1 is the report number that has to
        // survive.
        switchToEngagement({{"ORGANISATION_ID", addSnapshot()},
                            {"AUDIT_PERIOD", 2025},
                            {"AUDIT_PREVIOUS_PERIOD", 2024},
                            {"AUDIT_TYPE", atInitial},
                            {"FINAL_REPORT_NUMBER", "R-1"}});
        // The name is 150 characters long on purpose: the next engagement takes it as its previous
        // auditor and must cut it to 60 characters instead of failing.
        db.execute("update ORGANISATIONS set ORGANISATION_NAME = :NAME where ORGANISATION_ID = "
                   "(select ORGANISATION_ID from AUDIT_AUDITS where AUDIT_ID = :ID)",
                   {{"NAME", QString(150, 'O')}, {"ID", auditID}});
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:ID)", {{"ID", auditID}});
        addPaperFiles(auditID, "B11");
    }

    // Runs the procedure with a full set of defaults, in which a test replaces only what matters
    // to it; {{"CREATE_NEW", 0}}, for example, locks without a successor. The defaults lock and
    // create a new engagement, whose key is returned. With USE_AUDIT_ID set, that existing
    // engagement is filled instead.
    Value complete(Record parameters)
    {
        Record all{{"AUDIT_ID", auditID},       {"LOCK_AUDIT", 1},         {"COMPLETE_DOCUMENTS", 0},
                   {"CREATE_NEW", 1},           {"NAME_FROM_ORG", 1},      {"COPY_TEAM", 1},
                   {"AUDIT_TYPE", 2},           {"USE_AUDIT_ID", Value()}, {"OPTIONS", "ATTACHMENTS;"},
                   {"FINDING_NOTIFICATION", 0}, {"OPEN_FINDINGS", 0},      {"FINAL_REPORT_NUMBER", Value()}};
        all.merge(parameters);
        return db.scalar("execute procedure COMPLETE_AUDIT(:AUDIT_ID, :LOCK_AUDIT, :COMPLETE_DOCUMENTS, :CREATE_NEW, "
                         ":NAME_FROM_ORG, :COPY_TEAM, :AUDIT_TYPE, :USE_AUDIT_ID, :OPTIONS, :FINDING_NOTIFICATION, "
                         ":OPEN_FINDINGS, :FINAL_REPORT_NUMBER)",
                         all);
    }

    // Gives one row as text, with the values joined by "|" and nulls shown as "<null>". The names
    // go into the statement as they are, so expressions work too. If there is no such engagement
    // the result is an empty string.
    QString columns(qint64 audit, const QString& names)
    {
        return db.rows("select " + names + " from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", audit}}).value(0);
    }
};

TEST_F(CompleteAudit, LocksAndFollowsWithTheNextYearAndOnlyThePinnedFiles)
{
    const qint64 next = complete({{"FINAL_REPORT_NUMBER", ""}}).toInt64();

    // The date is turned into 1 or 0 by the query, so the expected text is the same on whichever
    // day the test runs.
    EXPECT_EQ(columns(auditID, "AUDIT_STAGE, FINAL_REPORT_NUMBER, iif(AUDIT_FINISHED = current_date, 1, 0)"),
              "4|R-1|1");
    EXPECT_THAT(
        errorOf([&] {
            db.execute("update AS_AUDIT_STEPS set STEP_NAME = 'Changed' where AUDIT_ID = :ID", {{"ID", auditID}});
        }),
        testing::HasSubstr("ERRAUDITISCOMPLETED"));

    // An initial engagement is followed by a subsequent one, whatever was chosen.
    EXPECT_EQ(columns(next, "AUDIT_PERIOD, AUDIT_PREVIOUS_PERIOD, AUDIT_TYPE, AUDIT_PREVIOUS_ID, AUDIT_STAGE, "
                            "AUDIT_FINISHED, char_length(AUDIT_PREVIOUS_AUDITOR)"),
              QString("2026|2025|1|%1|0|<null>|60").arg(auditID));
    EXPECT_EQ(paperFiles(next, "B11"), QStringList{"letter.pdf|1"});
    // The papers come along, but not the work done on them: the item starts uncompleted and
    // without a comment.
    EXPECT_EQ(db.rows("select COMPLETED, COMMENT from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", next}}),
              QStringList{"0|<null>"});
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", next}}),
              db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", auditID}}));
    // The same kind of change that was refused above must pass here without an error, since the
    // lock belongs to the old engagement only. Both engagements share the step's key, so AUDIT_ID
    // is needed to pick the right row.
    db.execute("update AS_AUDIT_STEPS set STEP_NAME = 'Changed' where AUDIT_ID = :ID and STEP_ID = :STEP",
               {{"ID", next}, {"STEP", section("B").ID()}});
}

TEST_F(CompleteAudit, WithoutAFollowingEngagementCompletesThePapersAndAsksForTheNotices)
{
    const qint64 before = db.scalar("select count(*) from AUDIT_AUDITS").toInt64();

    complete({{"CREATE_NEW", 0},
              {"LOCK_AUDIT", 0},
              {"COMPLETE_DOCUMENTS", 1},
              {"FINDING_NOTIFICATION", 1},
              {"OPEN_FINDINGS", 1},
              {"FINAL_REPORT_NUMBER", "R-2"}});

    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS"), before);
    // Stage 4 comes without a finishing date, so completing and locking are separate results.
    EXPECT_EQ(columns(auditID, "AUDIT_STAGE, FINAL_REPORT_NUMBER, AUDIT_FINISHED"), "4|R-2|<null>");
    // Comparing the completed papers with the count of all items shows that none was left out.
    EXPECT_EQ(
        db.scalar("select count(*) from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :ID and COMPLETED = 1", {{"ID", auditID}}),
        db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", auditID}}));
    // The two notification flags give one event each, in this order, and both carry the
    // engagement's key.
    EXPECT_EQ(db.rows("select EVENT_TYPE, EVENT_OBJECT_ID from CORE_EVENT_BUS order by EVENT_ID"),
              QStringList({QString("CompletedEngagementFindingsNotify|%1").arg(auditID),
                           QString("CompletedEngagementFindingsOpenNotify|%1").arg(auditID)}));
}

TEST_F(CompleteAudit, FillsAPlannedEngagementWithTheChosenTypeAndTheLeadersName)
{
    const qint64 planned =
        insertRow(db, "AUDIT_AUDITS",
                  {{"AUDIT_NAME", "Planned"},
                   {"AUDIT_IS_PLANNED", 1},
                   {"AUDIT_TYPE", atInitial},
                   {"AUDIT_TEAM_LEADER",
                    db.scalar("select AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}})}},
                  "AUDIT_ID")
            .toInt64();
    // The planned engagement already has its options row, as an existing target may, and the
    // procedure has to cope with it.
    db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID) values (:ID)", {{"ID", planned}});

    // The key returned is that of the target itself, so nothing new was created for it.
    EXPECT_EQ(complete({{"USE_AUDIT_ID", planned}, {"NAME_FROM_ORG", 0}, {"AUDIT_TYPE", 3}}), planned);

    // Rebuilds the name from its two parts. The coalesce keeps a missing part from making the
    // whole name null, and the trim removes the blank it would leave.
    const QString leader =
        db.rows("select trim(coalesce(EMPLOYEE_FIRSTNAME, '') || ' ' || coalesce(EMPLOYEE_LASTNAME, '')) from EMPLOYEE "
                "where EMPLOYEE_ID = (select AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = :ID)",
                {{"ID", auditID}})
            .value(0);
    // The planned engagement keeps its own name and loses its planned mark. With NAME_FROM_ORG at
    // 0 the previous auditor is the leader, not the organisation.
    EXPECT_EQ(columns(planned, "AUDIT_NAME, AUDIT_IS_PLANNED, AUDIT_TYPE, AUDIT_PREVIOUS_AUDITOR"),
              "Planned|0|3|" + leader);
    EXPECT_EQ(paperFiles(planned, "B11"), QStringList{"letter.pdf|1"});
}

/// On the server, where the lock is for those who run the engagement.
class CompleteAuditOnServer : public CompleteAudit
{
protected:
    CompleteAuditOnServer() : CompleteAudit(TestServices::Server) {}
};

TEST_F(CompleteAuditOnServer, APlainMemberCanNeitherLockNorUnlock)
{
    const qint64 maria = services.addUser("MARIA", {{"Audits", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :MARIA, 0)",
               {{"ID", auditID}, {"MARIA", maria}});
    Connection member(db.options("MARIA"));
    // The commit is inside errorOf(), so an error raised at either the statement or the commit is
    // returned as text.
    const auto asMember = [&](const Sql& sql) {
        return errorOf([&] {
            Transaction& transaction = member.defaultTransaction();
            transaction.execute(sql, {{"ID", auditID}});
            transaction.commit();
        });
    };

    EXPECT_THAT(asMember(kLock), testing::HasSubstr("ERRNOPERMISSIONS"));
    // The engagement is locked through the fixture's own connection, so that the refused unlock
    // has a real lock to leave in place.
    complete({{"CREATE_NEW", 0}});
    EXPECT_THAT(asMember(kUnlock), testing::HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_NE(columns(auditID, "AUDIT_FINISHED"), "<null>");

    db.execute("execute procedure UNCOMPLETE_AUDIT(:ID)", {{"ID", auditID}});
    // Unlocking clears the date but keeps stage 4.
    EXPECT_EQ(columns(auditID, "AUDIT_STAGE, AUDIT_FINISHED"), "4|<null>");
}

} // namespace
} // namespace quenley::test
