/*
 * Tests copying an engagement, either into a new one or into a planned one that already exists.
 * The fixture fills the methodology first and then makes the engagement from it, with a team
 * member, paper files and options, so that there is something of each kind to copy. The
 * parameterized test runs one long comparison of original and copy for several option sets, and
 * the other tests cover a planned target and a locked source. Row counts and keys are taken before
 * the copy, since the original must come out unchanged.
 */
#include "engagement_fixture.h"

namespace quenley::test {
namespace {

class CopyAudit : public EngagementFixture
{
protected:
    CopyAudit()
    {
        // These rows belong to the methodology and have to exist before switchToEngagement(),
        // because the engagement receives its own set from there.
        insertRow(db, "AUDIT_ACCOUNTCHART", {{"STEP_ID", methodID}, {"ACCOUNT_SHIF", "501"}, {"ACCOUNT_NAME", "Cash"}},
                  "ACCOUNT_ID");
        // The parent has the higher key, so only a copy that goes by the tree finds it in place.
        const Value child =
            insertRow(db, "AUDIT_ACCOUNT_ITEMS", {{"STEP_ID", methodID}, {"ITEM_NAME", "Cash"}}, "ITEM_ID");
        const Value parent =
            insertRow(db, "AUDIT_ACCOUNT_ITEMS", {{"STEP_ID", methodID}, {"ITEM_NAME", "Assets"}}, "ITEM_ID");
        // The link is set afterwards because the child was inserted before its parent had a key.
        db.execute("update AUDIT_ACCOUNT_ITEMS set PARENT_ID = :PARENT where ITEM_ID = :CHILD",
                   {{"PARENT", parent}, {"CHILD", child}});
        insertRow(db, "AUDIT_PARAMETERS",
                  {{"STEP_ID", section("B").ID()}, {"PARAMETER_NAME", "Rate"}, {"PARAMETER_TYPE", "ptFloat"}},
                  "PARAMETER_ID");
        const Value task =
            insertRow(db, "AUDIT_SCHEDULE_TASK", {{"STEP_ID", methodID}, {"TASK_TITLE", "Fieldwork"}}, "TASK_ID");
        db.execute("insert into AUDIT_SCHEDULE_TASK_STEP (STEP_ID, TASK_ID) values (:STEP_ID, :TASK_ID)",
                   {{"STEP_ID", section("B").ID()}, {"TASK_ID", task}});
        switchToEngagement({{"ORGANISATION_ID", addSnapshot()},
                            {"CONTRACTOR_ID", client},
                            {"AUDIT_PREVIOUS_ID", previous},
                            {"AUDIT_NOTE", "Year end"}});
        // Level 2 on section B is the access the tests look for again in the copy.
        member = addMember(auditID, "B", 2);
        paperFolder = addPaperFiles(auditID, "B11");
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:AUDIT_ID)", {{"AUDIT_ID", auditID}});
        // A value of 1 is stored so that the tests can see it arrive in the copy's options.
        db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:AUDIT_ID, 1)",
                   {{"AUDIT_ID", auditID}});
    }

    // Copies the fixture's engagement and returns the key of the result. A null contractor keeps
    // the client, and a null target makes a new engagement. The options are names that each end in
    // a semicolon.
    qint64 copy(const Value& contractor, const Value& target, const QString& options)
    {
        return db
            .scalar("execute procedure COPY_AUDIT(:OLD, :CONTRACTOR, :TARGET, :OPTIONS)",
                    {{"OLD", auditID}, {"CONTRACTOR", contractor}, {"TARGET", target}, {"OPTIONS", options}})
            .toInt64();
    }

    QString column(qint64 audit, const QString& name)
    {
        return db.rows("select " + name + " from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", audit}}).value(0);
    }

    // Members are initialised in the order of declaration, before the constructor body runs. The
    // previous engagement needs the client's key, so client must stay above it.
    qint64 client = addClient("Client");
    qint64 previous = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}});
    qint64 member = -1;
    qint64 paperFolder = -1;
};

struct Case
{
    const char* name;
    QString options;
    bool otherClient;

    // GoogleTest finds this friend when it prints a parameter, and shows the case's name instead
    // of its raw bytes.
    friend void PrintTo(const Case& c, std::ostream* stream) { *stream << c.name; }
};

class CopyAuditCases : public CopyAudit, public testing::WithParamInterface<Case>
{
};

TEST_P(CopyAuditCases, CopiesTheMethodologyTeamAndLevelsAndLeavesTheOriginalAsItWas)
{
    const Case& c = GetParam();
    const QStringList originalRows = rowsOf(auditID);
    // Makes sure that the engagement has these rows at all; otherwise equal lists would prove
    // nothing about them. The two account items are the parent and child of the fixture.
    for (const char* rows : {"AS_AUDIT_ACCOUNT_ITEMS=2", "AS_AUDIT_PARAMETERS=1", "AS_AUDIT_SCHEDULE_TASK_STEP=1"})
        ASSERT_TRUE(originalRows.contains(rows)) << originalRows.join(' ').toStdString();
    const QString originalOwn = ownRowsOf(auditID);
    // The -1 is not passed on: without another client, copy() gets a null contractor.
    const qint64 other = c.otherClient ? addClient("Other") : -1;

    const qint64 copied = copy(c.otherClient ? Value(other) : Value(), Value(), c.options);

    ASSERT_NE(copied, auditID);
    EXPECT_EQ(rowsOf(auditID), originalRows);
    EXPECT_EQ(ownRowsOf(auditID), originalOwn);
    EXPECT_EQ(column(auditID, "AUDIT_NOTE"), "Year end");

    // The copy should have as many rows in each table as the original, except for the account
    // chart, which goes along only with ACCCHART. In the NoOption case its entry is therefore
    // taken out of the expected list.
    QStringList expected = originalRows;
    if (!c.options.contains("ACCCHART;"))
        expected.removeAll("AS_AUDIT_ACCOUNTCHART=1");
    EXPECT_EQ(rowsOf(copied), expected);
    EXPECT_EQ(levelOn(copied, member, "B"), 2);
    EXPECT_EQ(levelOn(copied, member, "A"), levelOn(auditID, member, "A"));
    EXPECT_EQ(db.scalar("select DISABLE_DEPENDENCIES from AUDIT_AUDITS_OPTIONS where AUDIT_ID = :ID", {{"ID", copied}}),
              1);

    // The three keys must all be set, and together they must differ from the original's, so the
    // copy doesn't simply point to the rows of its source.
    const QStringList own = ownRowsOf(copied).split('|');
    ASSERT_EQ(own.size(), 3);
    EXPECT_FALSE(own.contains("<null>"));
    EXPECT_NE(ownRowsOf(copied), originalOwn);
    // Only the two ends of the note are compared, as the text between them is not fixed here.
    EXPECT_TRUE(column(copied, "AUDIT_NOTE").startsWith("<--- Copy "));
    EXPECT_TRUE(column(copied, "AUDIT_NOTE").endsWith(" ---> Year end"));
    EXPECT_EQ(column(copied, "CONTRACTOR_ID"), QString::number(c.otherClient ? other : client));
    // The link to the previous engagement is kept for the same client and dropped for another,
    // because that engagement belongs to the first client.
    EXPECT_EQ(column(copied, "AUDIT_PREVIOUS_ID"), c.otherClient ? "<null>" : QString::number(previous));

    // The team's work travels along; the files in a folder of the copy's own, when they are chosen.
    EXPECT_EQ(db.rows("select COMPLETED, COMMENT from AD_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM and AUDIT_ID = :ID",
                      {{"ITEM", item("B11").ID()}, {"ID", copied}}),
              QStringList{"1|Done"});
    EXPECT_EQ(paperFiles(copied, "B11"),
              c.options.contains("ATTACHMENTS;") ? QStringList({"notes.txt|0", "letter.pdf|1"}) : QStringList());
    // The folder must differ even when no files were chosen; with a shared folder, a change to the
    // copy's files would reach the original.
    EXPECT_NE(db.scalar("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM and AUDIT_ID = :ID",
                        {{"ITEM", item("B11").ID()}, {"ID", copied}}),
              paperFolder);
    EXPECT_EQ(paperFiles(auditID, "B11"), QStringList({"notes.txt|0", "letter.pdf|1"}));
}

// The empty prefix keeps test names short, and the function at the end names each case by its own
// word. GoogleTest needs these names to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(, CopyAuditCases,
                         testing::Values(Case{"AllOptions", "ACCCHART;PARMAT;ATTACHMENTS;", false},
                                         Case{"NoOption", "", false}, Case{"ToAnotherClient", "ACCCHART;", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyAudit, FillsAPlannedEngagementThatAlreadyHasItsOptionsAndContractTerms)
{
    const qint64 planned = insertRow(db, "AUDIT_AUDITS",
                                     {{"AUDIT_NAME", "Next year"},
                                      {"CONTRACTOR_ID", client},
                                      {"AUDIT_IS_PLANNED", 1},
                                      {"AUDIT_TEAM_LEADER", column(auditID, "AUDIT_TEAM_LEADER").toLongLong()}},
                                     "AUDIT_ID")
                               .toInt64();
    // The target already has rows for its options and contract parameters, so the copy has to fill
    // these in and not insert second ones.
    db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID) values (:ID)", {{"ID", planned}});
    // Every engagement saved in its dialog has its contract parameters.
    db.execute("insert into AUDIT_CONTRACT_PARAMS (AUDIT_ID) values (:ID)", {{"ID", planned}});
    // The source gets values that can be recognised, 2 and 40, which must replace the target's
    // empty ones.
    db.execute("insert into AUDIT_CONTRACT_PARAMS (AUDIT_ID, CONTRACT_PAYMENT_TYPE, LIMIT_HOURS) values (:ID, 2, 40)",
               {{"ID", auditID}});
    insertRow(db, "AUDIT_CONTRACT_STAGES", {{"AUDIT_ID", auditID}, {"STAGE_NAME", "Interim"}}, "STAGE_ID");

    EXPECT_EQ(copy(Value(), planned, ""), planned);
    EXPECT_EQ(db.rows("select CONTRACT_PAYMENT_TYPE, LIMIT_HOURS from AUDIT_CONTRACT_PARAMS where AUDIT_ID = :ID",
                      {{"ID", planned}}),
              QStringList{"2|40"});
    EXPECT_EQ(db.rows("select STAGE_NAME from AUDIT_CONTRACT_STAGES where AUDIT_ID = :ID", {{"ID", planned}}),
              QStringList{"Interim"});

    // The target keeps its own name, but it is no longer planned and now has the methodology's
    // root step.
    EXPECT_EQ(column(planned, "AUDIT_NAME"), "Next year");
    EXPECT_EQ(column(planned, "AUDIT_IS_PLANNED"), "0");
    EXPECT_EQ(column(planned, "AUDIT_STEP_ID"), QString::number(methodID));
    EXPECT_EQ(
        db.scalar("select DISABLE_DEPENDENCIES from AUDIT_AUDITS_OPTIONS where AUDIT_ID = :ID", {{"ID", planned}}), 1);
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", planned}}),
              db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", auditID}}));
    EXPECT_EQ(levelOn(planned, member, "B"), 2);

    // It has its methodology now, so it takes no second copy.
    EXPECT_THROW(copy(Value(), planned, ""), Error);
}

TEST_F(CopyAudit, CopiesALockedEngagementLockedAndGivesTheLeaderControl)
{
    const qint64 leader = column(auditID, "AUDIT_TEAM_LEADER").toLongLong();
    // Locked directly in the table, after the fixture has finished its own changes to the
    // engagement.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :ID", {{"ID", auditID}});

    const qint64 copied = copy(Value(), Value(), "");

    EXPECT_NE(column(copied, "AUDIT_FINISHED"), "<null>");
    EXPECT_EQ(levelOn(copied, leader, "B"), 4);
    // The minimum over all the leader's items being 4 means that none of them has a lower level,
    // which a check of section B alone would not show.
    EXPECT_EQ(db.scalar("select min(ACTUAL_ACCESS_LEVEL) from AS_ACL_STEP_ITEMS where AUDIT_ID = :ID and "
                        "EMPLOYEE_ID = :LEADER",
                        {{"ID", copied}, {"LEADER", leader}}),
              4);
    // The copied lock has to work and not just show a date, so a change to the copy's steps must
    // be refused as well.
    EXPECT_THAT(
        errorOf([&] {
            db.execute("update AS_AUDIT_STEPS set STEP_NAME = 'Changed' where AUDIT_ID = :ID", {{"ID", copied}});
        }),
        testing::HasSubstr("ERRAUDITISCOMPLETED"));
}

} // namespace
} // namespace quenley::test
