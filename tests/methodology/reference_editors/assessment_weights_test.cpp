#include "list_fixture.h"
#include "methodology/reference_editors/assessment_weights/assessment_weights.h"
#include "platform/xml/xml.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class AssessmentWeights : public ListFixture
{
protected:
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
    edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
        ui.type(editor, "WIS_EFFECTIVE_N", "5");
        ui.trigger(editor, "acCancel");
    });
    EXPECT_EQ(stored(), "10 0 40 0");
}

TEST_F(AssessmentWeights, ADocumentReplacesTheWeightsAndAnEngagementKeepsItsOwn)
{
    auto& weights = list<TAuditStructControlActionsAssessmentWeights>(ControlActionsAssessmentWeights);
    const xml::Document empty;
    weights.SaveToXMLDocument(empty);
    EXPECT_EQ(empty.root().attribute("IsEffectiveN"), "0");

    const xml::Document document = xml::Document::fromBytes(
        R"(<AssessmentWeights IsAppropriatelyPlannedY="10" IsAppropriatelyPlannedN="0" IsPersonSuitableY="10"
           IsPersonSuitableN="0" IsEmbeddedY="20" IsEmbeddedN="0" IsPerformedInSeriesY="20"
           IsPerformedInSeriesN="0" IsEffectiveY="40" IsEffectiveN="0"/>)");
    TImportContext import;
    weights.LoadFromXMLDocument(document, import);
    weights.Save();
    EXPECT_EQ(stored(), "10 0 40 0");

    switchToEngagement();
    edit(ControlActionsAssessmentWeights, [&](TReferenceListEditor& editor) {
        ui.type(editor, "WIS_EFFECTIVE_N", "-5");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(stored("AUDIT_CONTROL_ACTIONS_AS_WEI"), "10 0 40 -5");
    EXPECT_EQ(db.rows("select IS_EFFECTIVE_N from METHOD_CONTROL_ACTIONS_AS_WEI"), QStringList{"0"});
}

} // namespace
} // namespace quenley::test
