#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

// A tickmark outlives the paper it was made on: the paper's deletion takes its link with it, not the tickmark, which
// the tickmarks report still lists without a paper. Such a tickmark belongs to the whole engagement, as its files do:
// it shows to the members who may read the engagement's root and changes for those with full access there. The check
// found no paper to judge it by and asked only that the engagement be open, so a member who may only read it, or one
// denied the whole engagement, rewrote, linked and deleted it.
TEST_F(RightsSweepOnServer, ATickmarkWhosePaperWasDeletedChangesOnlyAtFullAccessToTheEngagement)
{
    letEditTheApproach({"MEMBER"});
    const Value c1 = paper(engagement, "C1");
    const Value b22 = paper(engagement, "B22");
    const Value tickmark = tickmarkAs("NAIR", engagement, c1);
    const Params on{{"T", tickmark}, {"A", engagement}, {"I", b22}, {"C", c1}};
    ASSERT_EQ(runAs("MEMBER", "delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C", on), "no error");
    const auto stored = [&] {
        return db.rows("select T.TICKMARK_TEXT, (select count(*) from AD_AUDIT_STEP_ITEMS_TICKMARKS S "
                       "where S.TICKMARK_ID = T.TICKMARK_ID and S.AUDIT_ID = T.AUDIT_ID), "
                       "(select count(*) from AD_TICKMARKS_ITEMS L "
                       "where L.TICKMARK_ID = T.TICKMARK_ID and L.AUDIT_ID = T.AUDIT_ID) "
                       "from AD_TICKMARKS T where T.TICKMARK_ID = :T and T.AUDIT_ID = :A",
                       on);
    };
    ASSERT_EQ(stored(), QStringList{"Agreed|0|0"}) << "the tickmark went with its paper";

    const char* const read =
        "select TICKMARK_TEXT from VIEW_USER_AUDIT_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A";
    EXPECT_EQ(rowsAs("READER", read, on), QStringList{"Agreed"});
    EXPECT_EQ(rowsAs("DENIED", read, on), QStringList{});

    const struct
    {
        const char* login;
        const char* what;
        const char* sql;
        const char* expected;
    } writes[] = {
        {"DENIED", "rewrites it", "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'forged')", "ERRNOPERMISSIONS"},
        {"READER", "rewrites it", "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'forged')", "ERRNOPERMISSIONS"},
        {"DENIED", "rewrites its text by name",
         "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'forged', ',TICKMARK_TEXT,')", "ERRNOPERMISSIONS"},
        {"READER", "rewrites its text by name",
         "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'forged', ',TICKMARK_TEXT,')", "ERRNOPERMISSIONS"},
        {"READER", "rewrites it through the view",
         "update VIEW_USER_AD_TICKMARKS_S set TICKMARK_TEXT = 'forged' where TICKMARK_ID = :T and AUDIT_ID = :A",
         "ERRNOPERMISSIONS"},
        {"READER", "links it to a paper",
         "insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
         "ERRNOPERMISSIONS"},
        {"OUTSIDER", "deletes it", "execute procedure DELETE_AD_TICKMARKS(:T, :A)", "ERRNOTATEAMMEMBER"},
        {"DENIED", "deletes it", "execute procedure DELETE_AD_TICKMARKS(:T, :A)", "ERRNOPERMISSIONS"},
        {"READER", "deletes it", "execute procedure DELETE_AD_TICKMARKS(:T, :A)", "ERRNOPERMISSIONS"},
    };
    for (const auto& write : writes)
        EXPECT_THAT(runAs(write.login, write.sql, on), HasSubstr(write.expected)) << write.login << " " << write.what;
    EXPECT_EQ(stored(), QStringList{"Agreed|0|0"});

    // NAIR, at full access to the engagement, still changes and deletes it.
    EXPECT_EQ(runAs("NAIR", "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'Agreed again')", on), "no error");
    EXPECT_EQ(stored(), QStringList{"Agreed again|0|0"});
    EXPECT_EQ(runAs("NAIR", "execute procedure DELETE_AD_TICKMARKS(:T, :A)", on), "no error");
    EXPECT_EQ(stored(), QStringList{});
}

// A new tickmark takes the key that its window drew from the generator, on a paper or on a lead schedule's cell; a key
// the generator has not handed out yet, which would be a colleague's next tickmark's, is refused and nothing stored.
TEST_F(RightsSweepOnServer, ANewTickmarkTakesOnlyAKeyTheGeneratorHandedOut)
{
    const Params on{{"A", engagement},
                    {"I", paper(engagement, "B22")},
                    {"L", db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                    "ITEM_TYPE = 'sitLeadSchedule'",
                                    {{"A", engagement}})},
                    {"ACC", db.scalar("select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A",
                                      {{"A", engagement}})},
                    {"S", db.scalar("select first 1 TICKMARK_SYMBOLS from NOM_TICKMARKS")},
                    {"AHEAD", db.scalar("select NEXT_KEY('GEN_AD_TICKMARKS_ID', 0) + 1000 from RDB$DATABASE")},
                    {"DRAWN", db.scalar("select NEXT_KEY('GEN_AD_TICKMARKS_ID', 1) from RDB$DATABASE")}};
    const QString onPaper = "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(:%1, :I, :A, :S, 'Agreed')";
    const QString onCell = "select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(:%1, :L, :A, :ACC, 1, :S, 'Agreed')";
    for (const QString& add : {onPaper, onCell})
        EXPECT_THAT(runAs("NAIR", add.arg("AHEAD"), on), HasSubstr("ERRINCORRECTOPERATION")) << add.toStdString();
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS where TICKMARK_ID = :AHEAD", on).toInt(), 0);
    EXPECT_EQ(scalarAs("NAIR", onPaper.arg("DRAWN"), on), on["DRAWN"].toString());
}

// A tickmark linked to a paper shows among that paper's evidence to the colleagues who read it. MEMBER, denied section
// A, with a tickmark of his own on B12, links it to the open B22, but neither to nor from A2, by a new link or by
// moving one, and the links he may not make stay as they are.
TEST_F(RightsSweepOnServer, ATickmarkIsLinkedToOrUnlinkedFromAPaperOnlyByAMemberWhoMayReadThatPaper)
{
    const Value denied = paper(engagement, "A2");
    const Value readable = paper(engagement, "B22");
    const Value tickmark = tickmarkAs("MEMBER", engagement, paper(engagement, "B12"));
    const Params on{{"T", tickmark}, {"A", engagement}, {"D", denied}, {"B", readable}};
    const auto links = [&] {
        return db.rows("select I.ITEM_SHIF from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = "
                       "L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID where L.TICKMARK_ID = :T and L.AUDIT_ID = :A order by 1",
                       on);
    };
    const char* const link =
        "insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :%1)";
    EXPECT_THAT(runAs("MEMBER", QString(link).arg("D"), on), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(runAs("MEMBER", QString(link).arg("B"), on), "no error");
    EXPECT_THAT(runAs("MEMBER",
                      "update VIEW_USER_AD_TICKMARKS_ITEMS_S set ITEM_ID = :D where TICKMARK_ID = :T and AUDIT_ID = :A "
                      "and ITEM_ID = :B",
                      on),
                HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(links(), QStringList{"B22"});

    // A link to A2 that a colleague who may read it made stays for him.
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :D)", on);
    EXPECT_THAT(runAs("MEMBER",
                      "delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A and "
                      "ITEM_ID = :D",
                      on),
                HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(links(), QStringList({"A2", "B22"}));
    EXPECT_EQ(runAs("MEMBER",
                    "delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A and "
                    "ITEM_ID = :B",
                    on),
              "no error");
    EXPECT_EQ(links(), QStringList{"A2"});
}

// A link adds to the linked paper's evidence, so it follows the sign-off rules of what is written in that paper: a
// paper that bears a review mark takes no link and loses none, for its controllers too; one that a colleague completed
// changes only for its controllers; one that the member only reads, not at all. NAIR, at full access, with a tickmark
// on the open B12, links it to her own completed B11 and to the open B22 only, and neither moves a link onto the
// checked A1 nor takes one off it; HARLOW, the partner who checked A1, takes none off it either.
TEST_F(RightsSweepOnServer, ATickmarksLinkIsMadeOrTakenOffOnlyWhereTheMemberMayChangeThePapersContent)
{
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 0, 1)",
               {{"S", section(engagement, "C")}, {"A", engagement}, {"E", employeeOf("NAIR")}});
    const Value tickmark = tickmarkAs("NAIR", engagement, paper(engagement, "B12"));
    Params on{{"T", tickmark}, {"A", engagement}};
    for (const char* code : {"A1", "B11", "B21", "B22", "C1"})
        on.set(code, paper(engagement, code));
    const auto links = [&] {
        return db.rows("select I.ITEM_SHIF from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = "
                       "L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID where L.TICKMARK_ID = :T and L.AUDIT_ID = :A order by 1",
                       on);
    };
    const QString link = "insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                         "values (:T, :A, :%1)";
    const struct
    {
        const char* paper;
        const char* expected;
    } cases[] = {
        {"A1", "ERRNOPERMISSIONS"},  // checked by OKAFOR and HARLOW
        {"B21", "ERRNOPERMISSIONS"}, // completed by OKAFOR
        {"C1", "ERRNOPERMISSIONS"},  // only read by NAIR
        {"B11", "no error"},         // completed by NAIR herself
        {"B22", "no error"},         // open
    };
    for (const auto& [code, expected] : cases)
        EXPECT_THAT(runAs("NAIR", link.arg(code), on), HasSubstr(expected)) << code;
    EXPECT_EQ(links(), QStringList({"B11", "B22"}));

    EXPECT_THAT(
        runAs("NAIR",
              "update VIEW_USER_AD_TICKMARKS_ITEMS_S set ITEM_ID = :A1 where TICKMARK_ID = :T and AUDIT_ID = :A "
              "and ITEM_ID = :B22",
              on),
        HasSubstr("ERRNOPERMISSIONS"));
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :A1)", on);
    const char* const unlinkA1 =
        "delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :A1";
    for (const char* login : {"NAIR", "HARLOW"})
        EXPECT_THAT(runAs(login, unlinkA1, on), HasSubstr("ERRNOPERMISSIONS")) << login;
    EXPECT_EQ(links(), QStringList({"A1", "B11", "B22"}));
    EXPECT_EQ(runAs("NAIR",
                    "delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A and "
                    "ITEM_ID = :B11",
                    on),
              "no error");
    EXPECT_EQ(links(), QStringList({"A1", "B22"}));
}

// A deletion takes a tickmark's links with it, and a change of its symbols or text changes what the linked papers show
// as their evidence: both follow the rule of the links themselves. NAIR, at full access, with a tickmark on the open
// B12, neither rewrites nor deletes it while it is linked to the checked A1, to B21 that OKAFOR completed or to C1 that
// she only reads; HARLOW, a controller, may where B21 is linked but not where A1 is. Linked to her own completed B11
// or to the open B22 it changes, and a save that changes neither symbols nor text passes wherever it is linked. The
// tickmark lists tell the window which tickmarks the member may change so.
TEST_F(RightsSweepOnServer, ATickmarkLinkedToAPaperIsDeletedOrRewrittenOnlyWhereTheMemberMayChangeThatPaper)
{
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 0, 1)",
               {{"S", section(engagement, "C")}, {"A", engagement}, {"E", employeeOf("NAIR")}});
    db.execute("update or insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('x', 'SEEN')");
    const Value b12 = paper(engagement, "B12");
    const struct
    {
        const char* linked;
        const char* login;
        bool may;
    } cases[] = {
        {"A1", "NAIR", false}, {"A1", "HARLOW", false}, {"B21", "NAIR", false}, {"B21", "HARLOW", true},
        {"C1", "NAIR", false}, {"B11", "NAIR", true},   {"B22", "NAIR", true},
    };
    for (const auto& [linked, login, may] : cases) {
        const QString label = QString("%1 linked to %2").arg(login, linked);
        const Value tickmark = tickmarkAs("NAIR", engagement, b12);
        const Params on{{"T", tickmark}, {"A", engagement}, {"I", b12}, {"L", paper(engagement, linked)}};
        db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :L)", on);
        const auto stored = [&] {
            return db.rows("select TICKMARK_SYMBOLS || '|' || TICKMARK_TEXT from AD_TICKMARKS "
                           "where TICKMARK_ID = :T and AUDIT_ID = :A",
                           on);
        };
        EXPECT_EQ(rowsAs(login,
                         "select LINKS_CHANGEABLE from VIEW_USER_AUDIT_STEP_ITEM_TM "
                         "where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :I",
                         on),
                  QStringList{may ? "1" : "0"})
            << label.toStdString();
        EXPECT_EQ(runAs(login, "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'Agreed')", on), "no error")
            << label.toStdString() << " saving it unchanged";
        const char* const rewrites[] = {
            "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'Rewritten')",
            "update VIEW_USER_AD_TICKMARKS_S set TICKMARK_TEXT = 'Rewritten' where TICKMARK_ID = :T and AUDIT_ID = :A",
            "update VIEW_USER_AD_TICKMARKS_S set TICKMARK_SYMBOLS = 'x' where TICKMARK_ID = :T and AUDIT_ID = :A",
            "execute procedure DELETE_AD_TICKMARKS(:T, :A)",
            "delete from VIEW_USER_AD_TICKMARKS_S where TICKMARK_ID = :T and AUDIT_ID = :A",
        };
        if (!may) {
            for (const char* sql : rewrites)
                EXPECT_THAT(runAs(login, sql, on), HasSubstr("ERRNOPERMISSIONS")) << label.toStdString() << ": " << sql;
            EXPECT_EQ(stored(), QStringList{"v|Agreed"}) << label.toStdString();
            continue;
        }
        EXPECT_EQ(runAs(login, rewrites[0], on), "no error") << label.toStdString();
        EXPECT_EQ(stored(), QStringList{"v|Rewritten"}) << label.toStdString();
        EXPECT_EQ(runAs(login, rewrites[3], on), "no error") << label.toStdString();
        EXPECT_EQ(stored(), QStringList{}) << label.toStdString();
    }
}

// A tickmark's files are a part of it, and so of the evidence of each paper it is linked to: they are attached,
// replaced, renamed, pinned and deleted only where its symbols and text may change, by the same cases as above. They
// followed the rule of the tickmark's own paper alone, so that NAIR replaced the file of a tickmark linked to the
// checked A1.
TEST_F(RightsSweepOnServer, ATickmarksFilesChangeOnlyWhereTheTickmarkItselfMay)
{
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 0, 1)",
               {{"S", section(engagement, "C")}, {"A", engagement}, {"E", employeeOf("NAIR")}});
    const Value b12 = paper(engagement, "B12");
    const struct
    {
        const char* linked;
        const char* login;
        bool may;
    } cases[] = {
        {"A1", "NAIR", false}, {"A1", "HARLOW", false}, {"B21", "NAIR", false}, {"B21", "HARLOW", true},
        {"C1", "NAIR", false}, {"B11", "NAIR", true},   {"B22", "NAIR", true},  {nullptr, "NAIR", true},
    };
    for (const auto& [linked, login, may] : cases) {
        const QString label = QString("%1 linked to %2").arg(login, linked ? linked : "nothing");
        const Value tickmark = tickmarkAs("NAIR", engagement, b12);
        Params on{{"T", tickmark}, {"A", engagement}};
        on.set("F", db.scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A", on));
        on.set("FI", db.scalar("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                               "values (:F, 'count.pdf', 'counted') returning FILE_ID",
                               on));
        if (linked)
            db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :L)",
                       {{"T", tickmark}, {"A", engagement}, {"L", paper(engagement, linked)}});
        const auto stored = [&] {
            return db.rows("select FILE_NAME || '|' || cast(FILE_DATA as varchar(20)) || '|' || "
                           "coalesce(FILE_PINNED, 0) from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by FILE_ID",
                           on);
        };
        const char* const changes[] = {
            "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'more.pdf', 'more')",
            "update VIEW_AD_ATTACHMENT_FILES set FILE_DATA = 'replaced' where FILE_ID = :FI",
            "update VIEW_AD_ATTACHMENT_FILES set FILE_NAME = 'renamed.pdf', FILE_PINNED = 1 where FILE_ID = :FI",
            "delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :FI",
        };
        for (const char* sql : changes)
            EXPECT_THAT(runAs(login, sql, on), HasSubstr(may ? "no error" : "ERRNOPERMISSIONS"))
                << label.toStdString() << ": " << sql;
        EXPECT_EQ(stored(), may ? QStringList{"more.pdf|more|0"} : QStringList{"count.pdf|counted|0"})
            << label.toStdString();
    }
}

} // namespace
} // namespace quenley::test
