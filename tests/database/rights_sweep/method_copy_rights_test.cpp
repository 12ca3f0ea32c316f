/*
 * Creates an engagement under one login, copies the sample methodology into it, and then compares
 * the two through db in three rounds: weights, answers and control tests. Each round reads the
 * methodology's rows first, requires that there are some, and expects the engagement's rows to
 * equal them in the same order.
 */
#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

using MethodCopyOnServer = RightsSweepOnServer;

// A manager of engagements on no team creates an engagement on the sample methodology under his own login: the copy
// takes the methodology's assessment weights, each control activity's assessment as both its answers and its design
// answers, and its control tests, as the methodology holds them.
TEST_F(MethodCopyOnServer, AnEngagementTakesTheMethodologysControlAssessmentsTestsAndWeights)
{
    const Params on{{"M", method}, {"L", employeeOf("OUTSIDER")}};
    // One block does it all, since the key that the insert returns in NEW_ID feeds both
    // procedures. A failure stops the test here, as there would be no copy to compare.
    ASSERT_EQ(runAs("OUTSIDER",
                    "execute block (M bigint = :M, L bigint = :L) as declare NEW_ID bigint; begin "
                    "insert into AUDIT_AUDITS (AUDIT_NAME, AUDIT_SHIF, AUDIT_STEP_ID, AUDIT_TEAM_LEADER) "
                    "values ('Copy', 'CP-2025', :M, :L) returning AUDIT_ID into :NEW_ID; "
                    "execute procedure COPY_METHOD(:M, :NEW_ID); execute procedure UPDATE_AUDIT_TEAM(:NEW_ID); end",
                    on),
              "no error");
    // The block hands no key back, so the copy is found by its code; each query below uses
    // whichever of the two keys it names.
    const Params copy{{"M", method},
                      {"A", db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CP-2025'")}};

    // The spaces keep neighbouring weights apart: 1 and 12 give "1 12", while 11 and 2 give "11
    // 2".
    const QString weights = "IS_APPROPRIATELY_PLANNED_Y || ' ' || IS_APPROPRIATELY_PLANNED_N || ' ' || "
                            "IS_PERSON_SUITABLE_Y || ' ' || IS_PERSON_SUITABLE_N || ' ' || IS_EMBEDDED_Y || ' ' || "
                            "IS_EMBEDDED_N || ' ' || IS_PERFORMED_IN_SERIES_Y || ' ' || IS_PERFORMED_IN_SERIES_N || "
                            "' ' || IS_EFFECTIVE_Y || ' ' || IS_EFFECTIVE_N";
    const QStringList methodWeights =
        db.rows("select " + weights + " from METHOD_CONTROL_ACTIONS_AS_WEI where STEP_ID = :M", copy);
    // Without this, a methodology with no weights would equal an empty copy and the comparison
    // would prove nothing.
    ASSERT_THAT(methodWeights, Not(IsEmpty()));
    EXPECT_THAT(db.rows("select " + weights + " from AUDIT_CONTROL_ACTIONS_AS_WEI where AUDIT_ID = :A", copy),
                ElementsAreArray(methodWeights));

    // The one arg call fills every %1, so an empty suffix names the answers and "_BD" the design
    // answers.
    const auto answers = [](const char* suffix) {
        return QString("S.IS_APPROPRIATELY_PLANNED%1 || S.IS_PERSON_SUITABLE%1 || S.IS_EMBEDDED%1 || "
                       "S.IS_PERFORMED_IN_SERIES%1 || S.IS_EFFECTIVE%1")
            .arg(suffix);
    };
    // The methodology has a single set of answers, selected twice to match the engagement's two:
    // K1 answered 1, 0, 1, 1, 0 would read "K1 10110 10110" on both sides.
    const QStringList methodAnswers =
        db.rows("select A.ACTION_CODE || ' ' || " + answers("") + " || ' ' || " + answers("") +
                    " from METHOD_CONTROL_ACTIONS A join METHOD_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = A.ACTION_ID "
                    "where A.STEP_ID = :M order by A.ACTION_CODE",
                copy);
    ASSERT_THAT(methodAnswers, Not(IsEmpty()));
    EXPECT_THAT(db.rows("select A.ACTION_CODE || ' ' || " + answers("") + " || ' ' || " + answers("_BD") +
                            " from AUDIT_CONTROL_ACTIONS A join AUDIT_CONTROL_ACTIONS_ASSESS S "
                            "on S.ACTION_ID = A.ACTION_ID and S.AUDIT_ID = A.AUDIT_ID where A.AUDIT_ID = :A "
                            "order by A.ACTION_CODE",
                        copy),
                ElementsAreArray(methodAnswers));

    // Activity and item codes stand in for keys, so the comparison does not depend on the copy
    // keeping the methodology's ids.
    const QStringList methodTests =
        db.rows("select A.ACTION_CODE || ' ' || I.ITEM_SHIF from METHOD_CA_CONTROL_TESTS T "
                "join METHOD_CONTROL_ACTIONS A on A.ACTION_ID = T.ACTION_ID "
                "join AUDIT_STEP_ITEMS I on I.ITEM_ID = T.ITEM_ID where A.STEP_ID = :M order by 1",
                copy);
    ASSERT_THAT(methodTests, Not(IsEmpty()));
    // Items are joined from the engagement's own papers, so a test whose paper was not copied
    // drops out and the lists differ.
    EXPECT_THAT(db.rows("select A.ACTION_CODE || ' ' || I.ITEM_SHIF from AD_CA_CONTROL_TESTS T "
                        "join AUDIT_CONTROL_ACTIONS A on A.ACTION_ID = T.ACTION_ID and A.AUDIT_ID = T.AUDIT_ID "
                        "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = T.ITEM_ID and I.AUDIT_ID = T.AUDIT_ID "
                        "where T.AUDIT_ID = :A order by 1",
                        copy),
                ElementsAreArray(methodTests));
}

} // namespace
} // namespace quenley::test
