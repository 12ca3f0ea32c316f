/*
 * Checks the risk part of an engagement against a Firebird database: the level, name and colour of
 * a score, and the lists of assertions and statement lines. The fixture writes the sample firm,
 * and each test opens the engagement through the application and takes IAuditDataRisks from it.
 * Because the container keeps what it has read, two tests change rows underneath it and see the
 * change only after an unload or a reopening.
 */
#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/risks.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "ui/settings/vel_properties.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class RiskContainer : public testing::Test
{
protected:
    IAuditDataMethod& engagement()
    {
        OpenEngagement(app, "Calder Mills Ltd");
        return *AuditApp->Audits().CurrentAudit();
    }

    // Members are initialised in this order and it matters: db refers to the database of app, and
    // firm is written through VelDM after app has been constructed.
    TestApp app;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
};

TEST_F(RiskContainer, EveryProductOfTwoRatingsHasALevelAndScoresRankAsTheTableSays)
{
    // A register view joins each risk to its level, so a product without a row would lose the risk.
    EXPECT_EQ(db.scalar("select count(*) from (select L.N * I.N as S from "
                        "(select 0 as N from RDB$DATABASE union select 1 from RDB$DATABASE union select 2 from "
                        "RDB$DATABASE union select 3 from RDB$DATABASE union select 4 from RDB$DATABASE union select 5 "
                        "from RDB$DATABASE) L cross join (select 0 as N from RDB$DATABASE union select 1 from "
                        "RDB$DATABASE union select 2 from RDB$DATABASE union select 3 from RDB$DATABASE union select 4 "
                        "from RDB$DATABASE union select 5 from RDB$DATABASE) I) P "
                        "where not exists (select 1 from AUDIT_RISK_SCORE_TABLE T where T.RISK_SCORE = P.S)"),
              0);

    const IAuditDataRiskScoreMatrix& levels = engagement().Part<IAuditDataRisks>().GetRiskScoreMatrix();
    // 7 is no product of two ratings from 0 to 5, so it is undefined although its neighbours 6 and
    // 8 have levels. Above 25, the greatest product, the level is very high, and below 0 it is
    // undefined.
    const struct
    {
        int score;
        TRiskScore level;
        const char* name;
    } cases[] = {{0, rsUndefined, "Undefined"},
                 {1, rsLow, "Low"},
                 {3, rsLow, "Low"},
                 {4, rsMedium, "Medium"},
                 {6, rsMedium, "Medium"},
                 {7, rsUndefined, "Undefined"},
                 {8, rsHigh, "High"},
                 {12, rsHigh, "High"},
                 {15, rsVeryHigh, "Very high"},
                 {25, rsVeryHigh, "Very high"},
                 {26, rsVeryHigh, "Very high"},
                 {-1, rsUndefined, "Undefined"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(levels.GetRiskLevel(c.score), c.level);
        EXPECT_EQ(levels.GetRiskScoreName(c.score), c.name);
    }

    // The significant flag that nobody set follows the inherent level: 8 and 9 are significant, 6 is not.
    EXPECT_TRUE(IsSignificantByDefault(levels.GetRiskLevel(3 * 3)));
    EXPECT_TRUE(IsSignificantByDefault(levels.GetRiskLevel(2 * 4)));
    EXPECT_FALSE(IsSignificantByDefault(levels.GetRiskLevel(2 * 3)));
    // A missing rating gives no score at all, while a rating of 0 gives the score 0, which the
    // cases above rank as undefined.
    EXPECT_EQ(RiskScore(std::nullopt, 4), std::nullopt);
    EXPECT_EQ(RiskScore(0, 5), 0);

    // Colours are the settings' as they are at the moment of asking; an undefined score has the plain background.
    TRiskScoreColors& colours = AppProperties().ColorsProperties.RiskScoreColors;
    // A copy, because the live settings are changed below and have to be put back afterwards.
    const QColor before = colours.RiskScoreHigh;
    EXPECT_EQ(levels.GetRiskScoreColor(12), before);
    colours.RiskScoreHigh = QColor(1, 2, 3);
    EXPECT_EQ(levels.GetRiskScoreColor(3 * 4), QColor(1, 2, 3));
    colours.RiskScoreHigh = before;
    EXPECT_EQ(levels.GetRiskScoreColor(0), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(levels.GetRiskScoreColor(7), QGuiApplication::palette().color(QPalette::Base));
}

TEST_F(RiskContainer, TheTableIsReadOncePerOpeningOfTheEngagement)
{
    IAuditDataRisks& risks = engagement().Part<IAuditDataRisks>();
    EXPECT_EQ(&risks.GetRiskScoreMatrix(), &risks.GetRiskScoreMatrix());
    // Looking 7 up before the insert makes sure the table has been read by then, so the unchanged
    // answer after the insert comes from what the matrix holds.
    EXPECT_EQ(risks.GetRiskScoreMatrix().GetRiskLevel(7), rsUndefined);

    db.execute("insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL) values (7, 2)");
    EXPECT_EQ(risks.GetRiskScoreMatrix().GetRiskLevel(7), rsUndefined);
    // A row that no two ratings give is ignored rather than written past the table.
    db.execute("insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL) values (40, 1)");

    // After the unload and the close, engagement() opens the audit anew. The container is then
    // fetched again rather than used through risks, which was taken from the earlier opening.
    AuditApp->Audits().CurrentAudit()->Unload();
    app.trigger("acAuditCloseCurrent");
    IAuditDataRisks& again = engagement().Part<IAuditDataRisks>();
    EXPECT_EQ(again.GetRiskScoreMatrix().GetRiskLevel(7), rsMedium);
    // The inserted row gives 40 the level 1, but a score above 25 stays very high whatever the
    // table holds.
    EXPECT_EQ(again.GetRiskScoreMatrix().GetRiskLevel(40), rsVeryHigh);
}

TEST_F(RiskContainer, AssertionsAndStatementLinesAreListedInCodeOrderAndFoundByID)
{
    IAuditDataRisks& risks = engagement().Part<IAuditDataRisks>();
    const QStringList assertions = db.rows("select ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME from "
                                           "AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A order by ASSERTION_CODE",
                                           {{"A", firm.engagement}});
    const QStringList lines = db.rows("select ITEM_ID, ITEM_SHIF, ITEM_NAME from AS_AUDIT_ACCOUNT_ITEMS "
                                      "where AUDIT_ID = :A order by ITEM_SHIF",
                                      {{"A", firm.engagement}});
    // Empty lists would match each other below and prove nothing, and first() at the end needs an
    // element.
    ASSERT_FALSE(assertions.isEmpty());
    ASSERT_FALSE(lines.isEmpty());
    for (auto [list, expected] :
         {std::pair{&risks.GetRiskAssertions(), assertions}, std::pair{&risks.GetRiskItems(), lines}}) {
        // Nothing is read until the first Count(), which loads the list without an explicit call.
        EXPECT_FALSE(list->Loaded());
        QStringList listed;
        for (int i = 0; i < list->Count(); ++i) {
            const TAuditDataRiskListEntry& entry = list->GetItem(i);
            // One arg() call takes both Code and Name and replaces them in a single pass, so a
            // place marker such as %3 inside Code would not be filled in.
            listed << QString("%1|%2|%3").arg(entry.ID).arg(entry.Code, entry.Name);
            EXPECT_EQ(list->GetItemByID(entry.ID), &entry);
        }
        EXPECT_EQ(listed, expected);
        // An unknown ID gives a null pointer, whereas an index outside 0 to Count() - 1 throws.
        EXPECT_EQ(list->GetItemByID(-5), nullptr);
        EXPECT_THROW(list->GetItem(list->Count()), std::exception);
    }

    // Kept until unloaded: an engagement whose assertions are gone lists none after reading again.
    db.execute("delete from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A", {{"A", firm.engagement}});
    IAuditDataRiskList& list = risks.GetRiskAssertions();
    EXPECT_EQ(list.Count(), assertions.size());
    list.Unload();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetItemByID(assertions.first().section('|', 0, 0).toLongLong()), nullptr);
}

} // namespace
} // namespace quenley::test
