/*
 * Checks that the assessment weights survive both ways in, typing in the editor and loading an XML
 * document, by reading the table row of the current owner back as text. Two of the tests move on
 * from the methodology to an engagement with switchToEngagement. From then on the engagement's
 * table has to be named, because ownerColumn() and owner() follow the fixture's current owner.
 */
#include "list_fixture.h"
#include "methodology/reference_editors/assessment_weights/assessment_weights.h"
#include "platform/xml/xml.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class AssessmentWeights : public ListFixture
{
protected:
    // Four weights in the order planned Y, planned N, effective Y, effective N. A second row for
    // the owner would show after a semicolon, and a null in one column would blank the whole row,
    // so weights left alone must be stored as 0.
    QString stored(const QString& table = "METHOD_CONTROL_ACTIONS_AS_WEI") const
    {
        return db
            .rows("select IS_APPROPRIATELY_PLANNED_Y || ' ' || IS_APPROPRIATELY_PLANNED_N || ' ' || "
                  "IS_EFFECTIVE_Y || ' ' || IS_EFFECTIVE_N from " +
                      table + " where " + ownerColumn() + " = :OWNER",
                  owner())
            .join(';');
    }
};

TEST_F(AssessmentWeights, TheEditorStoresTheWeightsAndCancelLeavesThem)
{
    edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
        ui.type(editor, "WIS_APPROPRIATELY_PLANNED_Y", "10");
        ui.type(editor, "WIS_EFFECTIVE_Y", "40");
        ui.screenshot(editor, "assessment_weights_editor");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(stored(), "10 0 40 0");
    // Had the cancelled edit been stored, the row would read "10 0 40 5".
    edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
        ui.type(editor, "WIS_EFFECTIVE_N", "5");
        ui.trigger(editor, "acCancel");
    });
    EXPECT_EQ(stored(), "10 0 40 0");
}

// A save writes the weights that the editor changed: the ones a colleague stored meanwhile in the others stay, in the
// methodology and in an engagement's copy.
TEST_F(AssessmentWeights, ASaveKeepsTheWeightsAColleagueChangedMeanwhile)
{
    // The methodology has to come first, since the engagement's copy takes over what that round
    // stored.
    for (const bool engagement : {false, true}) {
        SCOPED_TRACE(engagement ? "engagement" : "methodology");
        if (engagement)
            switchToEngagement();
        const QString table = engagement ? "AUDIT_CONTROL_ACTIONS_AS_WEI" : "METHOD_CONTROL_ACTIONS_AS_WEI";
        // The copy begins with the methodology's weights.
        const QString mine = engagement ? "9" : "7";
        // This save leaves 1 in the column, so the 10 typed later is a real change in both rounds.
        // It also makes sure that the colleague's update finds a row.
        edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
            ui.type(editor, "WIS_APPROPRIATELY_PLANNED_Y", "1");
            ui.trigger(editor, "acSave");
        });
        edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
            // Runs while the editor is open, so the editor still holds the weights from before it.
            db.execute(QString("update %1 set IS_EFFECTIVE_Y = 40, IS_APPROPRIATELY_PLANNED_N = 3 where %2 = :OWNER")
                           .arg(table, ownerColumn()),
                       owner());
            ui.type(editor, "WIS_APPROPRIATELY_PLANNED_Y", "10");
            ui.type(editor, "WIS_APPROPRIATELY_PLANNED_N", mine);
            ui.trigger(editor, "acSave");
        });
        // In the methodology: 10 was typed, 7 was typed over the colleague's 3, 40 is the
        // colleague's alone and 0 was touched by neither.
        EXPECT_EQ(stored(table), "10 " + mine + " 40 0");
    }
}

TEST_F(AssessmentWeights, ADocumentReplacesTheWeightsAndAnEngagementKeepsItsOwn)
{
    auto& weights = list<TAuditStructControlActionsAssessmentWeights>(ControlActionsAssessmentWeights);
    // The order matches the columns of the select further down, so both ways of reading give the
    // same sequence of numbers.
    const QStringList attributes{"IsAppropriatelyPlannedY",
                                 "IsAppropriatelyPlannedN",
                                 "IsPersonSuitableY",
                                 "IsPersonSuitableN",
                                 "IsEmbeddedY",
                                 "IsEmbeddedN",
                                 "IsPerformedInSeriesY",
                                 "IsPerformedInSeriesN",
                                 "IsEffectiveY",
                                 "IsEffectiveN"};
    const auto written = [&](const xml::Document& document) {
        QStringList values;
        for (const QString& attribute : attributes)
            values << document.root().attribute(attribute);
        return values.join(' ');
    };
    const xml::Document empty;
    weights.SaveToXMLDocument(empty);
    EXPECT_EQ(written(empty), "0 0 0 0 0 0 0 0 0 0");

    // Each weight its own number, so that one taken for another shows.
    QString text = "<AssessmentWeights";
    // Counting starts at 1 because 0 is what an unset weight gives: IsAppropriatelyPlannedY gets
    // 1, IsEffectiveN gets 10.
    for (int i = 0; i < attributes.size(); ++i)
        text += QString(" %1=\"%2\"").arg(attributes[i]).arg(i + 1);
    const xml::Document document = xml::Document::fromBytes((text + "/>").toUtf8());
    TImportContext import;
    weights.LoadFromXMLDocument(document, import);
    weights.Save();
    EXPECT_EQ(db.rows("select IS_APPROPRIATELY_PLANNED_Y || ' ' || IS_APPROPRIATELY_PLANNED_N || ' ' || "
                      "IS_PERSON_SUITABLE_Y || ' ' || IS_PERSON_SUITABLE_N || ' ' || IS_EMBEDDED_Y || ' ' || "
                      "IS_EMBEDDED_N || ' ' || IS_PERFORMED_IN_SERIES_Y || ' ' || IS_PERFORMED_IN_SERIES_N || ' ' || "
                      "IS_EFFECTIVE_Y || ' ' || IS_EFFECTIVE_N from METHOD_CONTROL_ACTIONS_AS_WEI"),
              QStringList{"1 2 3 4 5 6 7 8 9 10"});
    // A reopened methodology has to read the weights from the database, so the list that loaded
    // the document cannot answer for them. The list is fetched again for the same reason.
    method = reopened();
    const xml::Document again;
    list<TAuditStructControlActionsAssessmentWeights>(ControlActionsAssessmentWeights).SaveToXMLDocument(again);
    EXPECT_EQ(written(again), "1 2 3 4 5 6 7 8 9 10");

    switchToEngagement();
    edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
        ui.type(editor, "WIS_EFFECTIVE_N", "-5");
        ui.trigger(editor, "acSave");
    });
    // The copy began as 1 2 9 10 in these four columns and -5 replaced the 10, so a negative
    // weight is accepted too.
    EXPECT_EQ(stored("AUDIT_CONTROL_ACTIONS_AS_WEI"), "1 2 9 -5");
    EXPECT_EQ(db.rows("select '' || IS_EFFECTIVE_N from METHOD_CONTROL_ACTIONS_AS_WEI"), QStringList{"10"});
}

} // namespace
} // namespace quenley::test
