/*
 * Builds the window in which a user sets an engagement's materiality, with the decision above and
 * the benchmarks and risks on tabs below. It holds no figures itself: loading and saving go to the
 * data module, and the inputs and grids are bound to that module's tables. Taking a benchmark
 * changes the decision in memory, where it waits for Save, whereas a percent entered in the
 * benchmark grid is stored at once and outlasts a Cancel.
 */
#include "financials/materiality/materiality_form.h"

#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

// The data module belongs to the materiality object, which destroys it in Unload, so the form must
// be closed before Unload runs. On a read-only module the form neither saves nor asks on closing.
TAuditDataGlobalParametersMaterialityForm::TAuditDataGlobalParametersMaterialityForm(
    TAuditDataGlobalParamMateriality& materiality)
    // Wide enough for a risk's name in a sentence beside its scores and flags on the Risks page, and within 1366
    // pixels.
    : TTemplatePDBSDIForm(
          {.Caption = tr("Determine materiality"), .Icon = "percent", .HelpContext = 201201, .Size = {170, 40}}),
      DM(materiality.DM()),
      acUseSelectedValue(this, "acUseSelectedValue", tr("Use selected value"), "apply",
                         {.hint = tr("Take the selected benchmark's materiality as the overall materiality"),
                          .run =
                              [this] {
                                  // Checked before the question, so the user is not asked to
                                  // confirm a selection that does not exist.
                                  if (DM.mtMaterialityIndicators.isEmpty() ||
                                      !confirm(tr("Use selected value as overall materiality?")))
                                      return;
                                  DM.UseSelectedValue();
                              },
                          .enabled =
                              [this] {
                                  // The tables open only in DoLoadData, after the form is
                                  // constructed, hence the test for an open table. This is also
                                  // where a read-only engagement is kept from UseSelectedValue,
                                  // which does not test for it.
                                  return !DM.IsReadOnly() && DM.mtMaterialityIndicators.isOpen() &&
                                         !DM.mtMaterialityIndicators.isEmpty();
                              }}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { FMateriality.Print(); }),
      FMateriality(materiality)
{
    // A benchmark's percent is stored as it is entered; the decision waits for Save.
    TrackChanges({&DM.mtMateriality});
    if (DM.IsReadOnly()) {
        ReadOnly = true;
        SaveChanges = false;
        AskWhenClose = false;
    }
}

Layout TAuditDataGlobalParametersMaterialityForm::BuildLayout()
{
    // Colours the score by the hidden RISK_LEVEL, so the grid follows the same ranking as the
    // level's caption. A risk without a score, or with one that has no level, keeps the normal
    // background.
    const auto scoreStyle = [](const Row& row, CellStyle& style) {
        const auto level = TRiskScore(row["RISK_LEVEL"].toInt());
        if (!row["RISK_SCORE"].isNull() && level != rsUndefined)
            style.background =
                themedBackground(AppProperties().ColorsProperties.RiskScoreColors.GetRiskScoreColor(level));
    };
    // The inputs here and in the performance group name no table; they get the decision from the
    // of() call on the whole column at the end.
    const Layout overall =
        Group{tr("Overall materiality"), Input{"MATERIALITY_BASE"}.caption(tr("The chosen materiality is based on:")),
              Across{Input{"BASED_ON_PERCENT"}.caption(tr("% of base value")),
                     Input{"USED_MATERIALITY"}.caption(tr("Overall materiality"))},
              Across{Input{"PREVIOUS_MATERIALITY"}.caption(tr("Previous period materiality")),
                     Input{"MATERIAL_MISSTATEMENTS"}
                         .caption(tr("Non-material misstatements"))
                         .hint(tr("Materiality threshold of uncorrected misstatements"))},
              Tabs{Page{tr("Choosing materiality grounds"), Input{"CHOOSING_REASON"}.memo().noCaption().lines(4)},
                   Page{tr("Significant disclosures"), Input{"SIGNIFFICANT_DISCLOSURES"}.memo().noCaption().lines(4)}}}
            .stretch(5);
    const Layout performance =
        Group{tr("Performance materiality"), Input{"IMPLEMENTATION_PERCENT"}.caption(tr("% from overall materiality")),
              Input{"IMPLEMENTATION_MATERIALITY"}.caption(tr("Performance materiality"))}
            .stretch(2);
    // postAtOnce posts a percent as soon as it is entered, which is what makes the data module
    // write and commit it. Rows can be changed but not added or removed, since the benchmarks have
    // an update statement only.
    const Layout indicators =
        Page{tr("Indicators"),
             Grid{dgIndicators, DM.mtMaterialityIndicators}
                 .columns({GridColumn{"FORMULA_CODE"}.width(70), GridColumn{"FORMULA_NAME"}.stretch(),
                           GridColumn{"FORMULA_RANGE"}.width(90), GridColumn{"FORMULA_RESULT"}.width(120),
                           GridColumn{"MATERIALITY_PERCENT"}.width(60).postAtOnce(),
                           GridColumn{"MATERIALITY_VALUE"}.width(110)})
                 .updateOnly()
                 .readOnly(DM.IsReadOnly())
                 .contextMenu({acUseSelectedValue})
                 .caption(tr("Materiality indicators")),
             Input{DM.mtMaterialityIndicators, "FORMULA_DESCRIPTION"}.memo().readOnly().lines(3)};
    // For information only: the risks are maintained elsewhere, and just those that affect
    // materiality are listed.
    const Layout risks =
        Page{tr("Risks"),
             Grid{dgRisks, DM.mtRisks}
                 .columns({GridColumn{"RISK_NAME"}.stretch(), GridColumn{"RISK_LIKELIHOOD"}.width(100),
                           GridColumn{"RISK_IMPACT"}.width(100), GridColumn{"RISK_SCORE"}.width(60).style(scoreStyle),
                           GridColumn{"RISK_SCORE_LEVEL"}.width(90), GridColumn{"IS_SIGNIFICANT"}.checkBox().width(80),
                           GridColumn{"IS_FRAUD_RISK"}.checkBox().width(80),
                           GridColumn{"AFFECT_STATEMENTS"}.checkBox().width(80)})
                 .readOnly()
                 .searchPanel(),
             Input{DM.mtRisks, "RISK_DESCRIPTION"}.memo().readOnly().lines(3)};
    // Binds every input that names no table of its own to the decision; the inputs under the two
    // grids name theirs and so follow the selected row.
    return Column{Across{overall, performance}, Tabs{indicators, risks}.stretch(1), SaveCancelButtons({acPrint})}.of(
        DM.mtMateriality);
}

void TAuditDataGlobalParametersMaterialityForm::DoLoadData()
{
    DM.Load();
}

void TAuditDataGlobalParametersMaterialityForm::DoSaveData()
{
    DM.Save();
}

} // namespace quenley
