/*
 * Checks how the materiality assessment of statement lines is saved, shown and copied, for both
 * statements. Saves go through one helper that fills in defaults, and results are read back from
 * the two assessment views as one text per line, so stored values, planned work and assertions are
 * compared together. The copy tests then show which of these parts travel to another engagement.
 */
#include "risk/database/engagement_lines.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// An engagement with two lines of each statement and two assertions, the first line planned for both assertions.
class StatementAssessments : public testing::Test
{
protected:
    StatementAssessments()
    {
        addAssertionsAndStatementLines(db, audit);
        for (const char* table : {"AD_AUDIT_RISK_ASSERT_SFP", "AD_AUDIT_RISK_ASSERT_IS"})
            for (const int assertion : {9101, 9102})
                db.execute(QString("insert into %1 (ITEM_ID, ASSERTION_ID, AUDIT_ID, DO_ANALYTICAL_PROCEDURE, "
                                   "DO_CONTROL_TESTING) values (9201, :S, :A, :P, 0)")
                               .arg(table),
                           {{"S", assertion}, {"A", audit}, {"P", assertion == 9101 ? 1 : 0}});
    }

    void save(const char* procedure, int line, const Params& values)
    {
        // D, U and R default to a null value, which leaves the stored value as it is, while the
        // note and the work code are sent with each save. Keys in values must win over these
        // defaults, since one test passes its own A.
        Params all{{"L", line},    {"A", audit},   {"M", 0},  {"D", Value()},
                   {"U", Value()}, {"R", Value()}, {"N", ""}, {"C", 0}};
        all.merge(values);
        db.execute(QString("execute procedure %1(:L, :A, :M, :D, :U, :R, :N, :C)").arg(procedure), all);
    }

    /// "line|material|in distribution|materiality used|reason|note|work|assertions" of each line of the view.
    QStringList shown(const char* view, qint64 engagement)
    {
        // A dash stands for null, which keeps "no value" apart from 0. Sorting by the line code
        // puts L1 at index 0 and L2 at index 1, and the tests rely on that.
        return db.rows(QString("select ITEM_SHIF, IS_MATERIAL, coalesce(IN_DISTRIBUTION, '-'), "
                               "coalesce(USED_MATERIALITY, '-'), coalesce(CHANGING_REASON, '-'), coalesce(NOTE, '-'), "
                               "CONTROL_ACTION, coalesce(ASSERTIONS, '-') from %1 where AUDIT_ID = :A order by 1")
                           .arg(view),
                       {{"A", engagement}});
    }

    // The order of these members matters, as audit is initialised from db and method.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 method = addSampleMethodology();
    qint64 audit = addBareEngagement(db, method);
};

TEST_F(StatementAssessments, ALineIsStoredWithItsWorkAsTwoFlagsAndKeepsWhatTheWindowDoesNotSend)
{
    // A line without a row is not material and has no work planned.
    EXPECT_THAT(shown("VIEW_USER_RD_SFP_ASSESSMENT", audit), ElementsAre("L1|0|-|-|-|-|0|E", "L2|0|-|-|-|-|0|-"));
    for (const auto& [procedure, view] : {std::pair{"UPDATE_AD_ACCOUNTITEMS_MAT", "VIEW_USER_RD_SFP_ASSESSMENT"},
                                          {"UPDATE_AD_INCOMESTATEMENT_MAT", "VIEW_USER_RD_IS_ASSESSMENT"}}) {
        // The second save leaves out D, U and R, so 1, 250 and "Revised" must survive while the
        // note and the work change. L2 ends in a dash because the fixture plans no assertion for
        // it.
        save(procedure, 9202, {{"M", 1}, {"D", 1}, {"U", 250}, {"R", "Revised"}, {"N", "Look at it"}, {"C", 3}});
        EXPECT_EQ(shown(view, audit)[1], "L2|1|1|250|Revised|Look at it|3|-") << procedure;
        // What the window does not show stays; the work is stored as its two flags.
        save(procedure, 9202, {{"M", 1}, {"N", "Done"}, {"C", 2}});
        EXPECT_EQ(shown(view, audit)[1], "L2|1|1|250|Revised|Done|2|-") << procedure;
    }
    // Work code 2 is stored as no analytical procedure and control testing, hence "01".
    EXPECT_EQ(db.scalar("select DO_ANALYTICAL_PROCEDURE || DO_CONTROL_TESTING from AD_ACCOUNTITEMS_MATERIALITY "
                        "where AUDIT_ID = :A and ACCOUNTITEM_ID = 9202",
                        {{"A", audit}})
                  .toString(),
              "01");

    // A work code outside 0 to 3 is refused, and a line that the engagement lacks, as one gone; neither changes
    // anything.
    const qint64 other = addBareEngagement(db, method);
    // M falls back to 0 here, so a save that got through would also show L2 as no longer material.
    EXPECT_THAT(errorOf([&] {
                    save("UPDATE_AD_ACCOUNTITEMS_MAT", 9202, {{"C", 4}});
                }),
                HasSubstr("ERRINCORRECTOPERATION"));
    // The other engagement was created without statement lines, so 9202 does not exist in it.
    EXPECT_THAT(errorOf([&] {
                    save("UPDATE_AD_ACCOUNTITEMS_MAT", 9202, {{"A", other}, {"C", 1}});
                }),
                HasSubstr("ERRROWGONE"));
    EXPECT_EQ(shown("VIEW_USER_RD_SFP_ASSESSMENT", audit)[1], "L2|1|1|250|Revised|Done|2|-");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", audit}});
    EXPECT_THAT(errorOf([&] {
                    save("UPDATE_AD_INCOMESTATEMENT_MAT", 9201, {{"M", 1}});
                }),
                HasSubstr("ERRAUDITISCOMPLETED"));
}

TEST_F(StatementAssessments, ACopyWithItsOptionTakesTheMaterialityAndTheAssertionsWorkButNotTheCommentOrTheLinesWork)
{
    // Both a note and a work code are saved on purpose, so that their absence from the copy means
    // something.
    save("UPDATE_AD_ACCOUNTITEMS_MAT", 9201, {{"M", 1}, {"D", 1}, {"U", 400}, {"R", "Why"}, {"N", "Mine"}, {"C", 3}});
    save("UPDATE_AD_INCOMESTATEMENT_MAT", 9202, {{"M", 1}, {"C", 1}});
    const auto copy = [&](const QString& options) {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :O)", {{"A", audit}, {"O", options}}).toInt64();
    };
    EXPECT_THAT(shown("VIEW_USER_RD_SFP_ASSESSMENT", copy("")), ElementsAre("L1|0|-|-|-|-|0|-", "L2|0|-|-|-|-|0|-"));
    const qint64 copied = copy("RISKAN;");
    // L1 keeps its materiality, the 400 and the reason, and the assertion E comes along, but
    // "Mine" has become a dash and work 3 has become 0.
    EXPECT_THAT(shown("VIEW_USER_RD_SFP_ASSESSMENT", copied), ElementsAre("L1|1|1|400|Why|-|0|E", "L2|0|-|-|-|-|0|-"));
    // L2 was saved without D and reads 0 in that column, while L1, which has no row, shows a dash.
    EXPECT_THAT(shown("VIEW_USER_RD_IS_ASSESSMENT", copied), ElementsAre("L1|0|-|-|-|-|0|E", "L2|1|0|-|-|-|0|-"));

    // The engagement that follows a completed one starts its analysis afresh.
    const qint64 following = copy("");
    // The target already has its lines from a plain copy. The fourth argument is 1 this time, and
    // nothing is taken over even though the option is given.
    db.execute("execute procedure COPY_AUDIT_RD_SFP(:O, :N, null, 1, 'RISKAN;')", {{"O", audit}, {"N", following}});
    EXPECT_THAT(shown("VIEW_USER_RD_SFP_ASSESSMENT", following), ElementsAre("L1|0|-|-|-|-|0|-", "L2|0|-|-|-|-|0|-"));
}

} // namespace
} // namespace quenley::test
