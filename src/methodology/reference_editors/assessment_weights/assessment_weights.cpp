/*
 * Keeps one record of ten assessment weights, shows it in a form, and carries it to and from XML.
 * The order of WeightFields ties the parts together: the labels, the values given to SetWeights
 * and the indexes used in the export all go by position, so a change to that order or to the
 * number of fields has to be made in all of them. Reading and saving go through the same view,
 * which depends on the mode.
 */
#include "methodology/reference_editors/assessment_weights/assessment_weights.h"

#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/risks.h"

namespace quenley {
namespace {

// The root's ID is returned as OWNER_ID, which serves as the record's key. The pair of view names
// must match the one in kUpdateWeights, or a mode would read from one view and save to another.
const Sql kWeights{
    "select %root% as OWNER_ID, WIS_APPROPRIATELY_PLANNED_Y, WIS_APPROPRIATELY_PLANNED_N, "
    "WIS_PERSON_SUITABLE_Y, WIS_PERSON_SUITABLE_N, WIS_EMBEDDED_Y, WIS_EMBEDDED_N, "
    "WIS_PERFORMED_IN_SERIES_Y, WIS_PERFORMED_IN_SERIES_N, WIS_EFFECTIVE_Y, WIS_EFFECTIVE_N "
    "from %view% where %root% = :ROOT_ID",
    BothModes({{"view", "VIEW_METHOD_CONTROL_ACTION_AS_W"}}, {{"view", "VIEW_AUDIT_CONTROL_ACTION_AS_W"}})};
// A save writes the weights that the editor changed since it read them, and leaves those that a colleague stored
// meanwhile in the others.
const Sql kUpdateWeights{
    "update %view% set "
    "WIS_APPROPRIATELY_PLANNED_Y = iif(cast(:WIS_APPROPRIATELY_PLANNED_Y as integer) is distinct from "
    "cast(:OLD_WIS_APPROPRIATELY_PLANNED_Y as integer), :WIS_APPROPRIATELY_PLANNED_Y, WIS_APPROPRIATELY_PLANNED_Y), "
    "WIS_APPROPRIATELY_PLANNED_N = iif(cast(:WIS_APPROPRIATELY_PLANNED_N as integer) is distinct from "
    "cast(:OLD_WIS_APPROPRIATELY_PLANNED_N as integer), :WIS_APPROPRIATELY_PLANNED_N, WIS_APPROPRIATELY_PLANNED_N), "
    "WIS_PERSON_SUITABLE_Y = iif(cast(:WIS_PERSON_SUITABLE_Y as integer) is distinct from "
    "cast(:OLD_WIS_PERSON_SUITABLE_Y as integer), :WIS_PERSON_SUITABLE_Y, WIS_PERSON_SUITABLE_Y), "
    "WIS_PERSON_SUITABLE_N = iif(cast(:WIS_PERSON_SUITABLE_N as integer) is distinct from "
    "cast(:OLD_WIS_PERSON_SUITABLE_N as integer), :WIS_PERSON_SUITABLE_N, WIS_PERSON_SUITABLE_N), "
    "WIS_EMBEDDED_Y = iif(cast(:WIS_EMBEDDED_Y as integer) is distinct from "
    "cast(:OLD_WIS_EMBEDDED_Y as integer), :WIS_EMBEDDED_Y, WIS_EMBEDDED_Y), "
    "WIS_EMBEDDED_N = iif(cast(:WIS_EMBEDDED_N as integer) is distinct from "
    "cast(:OLD_WIS_EMBEDDED_N as integer), :WIS_EMBEDDED_N, WIS_EMBEDDED_N), "
    "WIS_PERFORMED_IN_SERIES_Y = iif(cast(:WIS_PERFORMED_IN_SERIES_Y as integer) is distinct from "
    "cast(:OLD_WIS_PERFORMED_IN_SERIES_Y as integer), :WIS_PERFORMED_IN_SERIES_Y, WIS_PERFORMED_IN_SERIES_Y), "
    "WIS_PERFORMED_IN_SERIES_N = iif(cast(:WIS_PERFORMED_IN_SERIES_N as integer) is distinct from "
    "cast(:OLD_WIS_PERFORMED_IN_SERIES_N as integer), :WIS_PERFORMED_IN_SERIES_N, WIS_PERFORMED_IN_SERIES_N), "
    "WIS_EFFECTIVE_Y = iif(cast(:WIS_EFFECTIVE_Y as integer) is distinct from "
    "cast(:OLD_WIS_EFFECTIVE_Y as integer), :WIS_EFFECTIVE_Y, WIS_EFFECTIVE_Y), "
    "WIS_EFFECTIVE_N = iif(cast(:WIS_EFFECTIVE_N as integer) is distinct from "
    "cast(:OLD_WIS_EFFECTIVE_N as integer), :WIS_EFFECTIVE_N, WIS_EFFECTIVE_N) "
    "where %root% = :ROOT_ID",
    BothModes({{"view", "VIEW_METHOD_CONTROL_ACTION_AS_W"}}, {{"view", "VIEW_AUDIT_CONTROL_ACTION_AS_W"}})};

class TAuditStructControlActionsAssessmentWeightsEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructControlActionsAssessmentWeightsEdit)

public:
    explicit TAuditStructControlActionsAssessmentWeightsEdit(TAuditStructControlActionsAssessmentWeights& list)
        : TReferenceListEditor(
              list, {.Caption = tr("Control activity assessment weights"), .Icon = "calculate", .HelpContext = 302211}),
          DM(list.Data())
    {
    }

protected:
    Layout Content() override
    {
        Group group(tr("Assessment"));
        // The inputs are made from WeightFields, so the form follows that list in content and
        // order without naming a weight itself.
        for (const QString& field : DM.WeightFields())
            group.add(Input(field));
        return group.of(DM.Assessment);
    }

private:
    // Refers to the list's data, so the list must outlive this window.
    TAuditStructControlActionsAssessmentWeightsDM& DM;
};

} // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays valid
// while the program runs. Counting questions from 0, question k has its yes at 2k and its no at 2k
// + 1: the last one, k = 4, is at 8 and 9.
const QStringList& TAuditStructControlActionsAssessmentWeightsDM::WeightFields()
{
    static const QStringList fields{"WIS_APPROPRIATELY_PLANNED_Y",
                                    "WIS_APPROPRIATELY_PLANNED_N",
                                    "WIS_PERSON_SUITABLE_Y",
                                    "WIS_PERSON_SUITABLE_N",
                                    "WIS_EMBEDDED_Y",
                                    "WIS_EMBEDDED_N",
                                    "WIS_PERFORMED_IN_SERIES_Y",
                                    "WIS_PERFORMED_IN_SERIES_N",
                                    "WIS_EFFECTIVE_Y",
                                    "WIS_EFFECTIVE_N"};
    return fields;
}

TAuditStructControlActionsAssessmentWeightsDM::TAuditStructControlActionsAssessmentWeightsDM(TMethodStore& store)
    : TReferenceListDM(store)
{
    // Matched to WeightFields by position. The loop below runs over the labels, so there must not
    // be more labels than fields.
    const QStringList labels{tr("Appropriately planned - Yes"), tr("Appropriately planned - No"),
                             tr("Person is suitable - Yes"),    tr("Person is suitable - No"),
                             tr("Is implemented - Yes"),        tr("Is implemented - No"),
                             tr("Performed in series - Yes"),   tr("Performed in series - No"),
                             tr("Is effective - Yes"),          tr("Is effective - No")};
    std::vector<Field> fields{Field{"OWNER_ID"}.hidden()};
    // Each weight is required and limited to what a signed 16-bit integer can hold.
    for (qsizetype i = 0; i < labels.size(); ++i)
        fields.push_back(Field{WeightFields()[i], labels[i]}.required().range(-32768, 32767));
    // The update compares each weight with its OLD_ value. Suppose 5 was read and a colleague has
    // since stored 8: if the user left the 5 alone, the column keeps 8, and if the user typed 6,
    // it becomes 6. The comparison is "is distinct from" because, unlike "<>", it also sees a
    // change from or to null.
    Assessment.define(
        {.select = store.Text(kWeights), .key = {"OWNER_ID"}, .update = store.Text(kUpdateWeights), .cached = true},
        std::move(fields));
}

void TAuditStructControlActionsAssessmentWeights::SetWeights(const std::vector<int>& weights)
{
    DataSet& assessment = Data().Assessment;
    Record values;
    // Stops at the end of the shorter list: three weights set the first three fields and leave the
    // other seven as they are, and an eleventh would be ignored.
    for (size_t i = 0;
         i < weights.size() && i < size_t(TAuditStructControlActionsAssessmentWeightsDM::WeightFields().size()); ++i)
        values.set(TAuditStructControlActionsAssessmentWeightsDM::WeightFields()[qsizetype(i)], weights[i]);
    // Makes the single record current, so that currentId names it. The call below updates that
    // record and adds none, so the select must have returned one.
    assessment.first();
    assessment.update(assessment.currentId(), values);
}

void TAuditStructControlActionsAssessmentWeights::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    const TXMLBRMPControlActionsAssessmentWeights weights = GetAssessmentWeights(document);
    const Row row = Data().Assessment.rowAt(0);
    const auto weight = [&](int index) {
        // A missing record and an empty weight are both written as 0.
        return row ? row[TAuditStructControlActionsAssessmentWeightsDM::WeightFields()[index]].orElse(0).toInt() : 0;
    };
    // The indexes are positions in WeightFields, so weight(6) reads WIS_PERFORMED_IN_SERIES_Y.
    // Reordering that list without these lines would export weights under the wrong names.
    weights.IsAppropriatelyPlannedY = weight(0);
    weights.IsAppropriatelyPlannedN = weight(1);
    weights.IsPersonSuitableY = weight(2);
    weights.IsPersonSuitableN = weight(3);
    weights.IsEmbeddedY = weight(4);
    weights.IsEmbeddedN = weight(5);
    weights.IsPerformedInSeriesY = weight(6);
    weights.IsPerformedInSeriesN = weight(7);
    weights.IsEffectiveY = weight(8);
    weights.IsEffectiveN = weight(9);
}

// The import context goes unused, because the record has no IDs to translate.
void TAuditStructControlActionsAssessmentWeights::LoadFromXMLDocument(const xml::Document& document, TImportContext&)
{
    Load();
    const TXMLBRMPControlActionsAssessmentWeights weights = GetAssessmentWeights(document);
    // All ten values are read before SetWeights is entered, so an exception from any of them
    // leaves the record untouched. They must stand in the order of WeightFields.
    SetWeights({weights.IsAppropriatelyPlannedY(), weights.IsAppropriatelyPlannedN(), weights.IsPersonSuitableY(),
                weights.IsPersonSuitableN(), weights.IsEmbeddedY(), weights.IsEmbeddedN(),
                weights.IsPerformedInSeriesY(), weights.IsPerformedInSeriesN(), weights.IsEffectiveY(),
                weights.IsEffectiveN()});
    // Announced after every import that gets this far, even if the new weights equal the old ones.
    DoChange();
}

std::unique_ptr<TVelTemplateBaseForm> TAuditStructControlActionsAssessmentWeights::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructControlActionsAssessmentWeightsEdit>>(*this);
}

} // namespace quenley
