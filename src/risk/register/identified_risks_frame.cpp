/*
 * Shows the risks of one working paper and passes the user's commands on to the engagement's
 * register, which stores each change itself. After a change the frame calls Refresh, which reads
 * the paper's tables again in place, returns to the risk that was current and marks its cell on
 * the matrix. FBound and FDM are fixed at construction, while FIdentifiedRisks may be set to null
 * to unbind the frame, so the methods test it before they use it. The dialog at the end hosts the
 * frame and adds printing and closing.
 */
#include "risk/register/identified_risks_frame.h"

#include "core/modules/engagement.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "risk/register/risk_fields.h"
#include "risk/register/risk_register.h"

#include <QPlainTextEdit>

namespace quenley {

// Calling risks.DM() opens the paper's tables before the body runs. SetIdentifiedRisks comes last,
// because the Load it starts fills edObjective and marks the matrix.
TAuditDataFrameIdentifiedRisks::TAuditDataFrameIdentifiedRisks(TAuditDataItemIdentifiedRisks& risks)
    : fraRiskScoreMatrix(risks.DataItem().Method().Part<IAuditDataRisks>().GetRiskScoreMatrix()),
      acAddRisk(this, "acAddRisk", tr("Add risk"), "add",
                {.shortcut = "Ctrl+N",
                 .run =
                     [this] {
                         const Value risk = Register().NewRiskInItem(FBound.DataItem().ID());
                         // A null key means that there is no new risk to show, and the list stays
                         // as it is.
                         if (!risk.isNull())
                             Refresh(risk);
                     },
                 .enabled = [this] { return !GetReadOnly(); },
                 .visible = [this] { return Changeable(); }}),
      acEditRisk(this, "acEditRisk", tr("Edit risk"), "edit",
                 {.shortcut = "Ctrl+E",
                  .run =
                      [this] {
                          // The key is kept before the editor opens, so that Refresh returns to
                          // the risk that was edited.
                          const qint64 risk = CurrentRisk();
                          if (risk > 0 && Register().EditRisk(risk))
                              Refresh(risk);
                      },
                  .enabled = [this] { return !GetReadOnly() && CurrentRisk() > 0; },
                  .visible = [this] { return Changeable(); }}),
      acDeleteRisk(this, "acDeleteRisk", tr("Delete risk"), "delete",
                   {.shortcut = "Ctrl+Del",
                    .run = [this] { DeleteRisks(); },
                    .enabled = [this] { return !GetReadOnly() && CurrentRisk() > 0; },
                    .visible = [this] { return Changeable(); }}),
      acRiskDetails(this, "acRiskDetails", tr("Risk details"), "details",
                    {.shortcut = "Ctrl+D",
                     .run =
                         [this] {
                             // Details ask only for a bound paper and a current risk: they stay
                             // available where the frame is read-only or the engagement is
                             // completed.
                             if (CurrentRisk() > 0)
                                 Register().RiskDetails(CurrentRisk());
                         },
                     .enabled = [this] { return FIdentifiedRisks && CurrentRisk() > 0; }}),
      FBound(risks),
      FDM(risks.DM()),
      edObjective(new QPlainTextEdit)
{
    setHelpContext(*this, 201107);
    fraRiskScoreMatrix.setFixedWidth(180);
    edObjective->setObjectName("edObjective");
    edObjective->setReadOnly(true);
    edObjective->setProperty(kLockedProperty, true);
    // The matrix follows a move to another row as well as a reset of the table. The table belongs
    // to the paper and can outlive the frame; with the frame as context, Qt drops both connections
    // when the frame is destroyed.
    connect(&FDM.qryIdentifiedRisks, &DataSet::currentChanged, this, [this] { ShowCurrentOnMatrix(); });
    connect(&FDM.qryIdentifiedRisks, &DataSet::reset, this, [this] { ShowCurrentOnMatrix(); });
    SetIdentifiedRisks(&risks);
}

TAuditDataFrameIdentifiedRisks::~TAuditDataFrameIdentifiedRisks() = default;

// FIdentifiedRisks starts as null, so the constructor's call passes the first test and loads.
// Another paper's object is refused because FDM, the grids and the connections are tied to FBound.
void TAuditDataFrameIdentifiedRisks::SetIdentifiedRisks(TAuditDataItemIdentifiedRisks* risks)
{
    if (risks == FIdentifiedRisks)
        return;
    if (risks && risks != &FBound)
        throw Error(tr("The frame shows the risks of one working paper only."));
    FIdentifiedRisks = risks;
    Load();
}

// The tests run from left to right, so the paper is asked for its permissions only once it is
// known to be bound.
bool TAuditDataFrameIdentifiedRisks::GetReadOnly() const
{
    return FReadOnly || !FIdentifiedRisks || !FMayChange || FIdentifiedRisks->DataItem().AccessPermissions() < aalFull;
}

// Decides whether the add, edit and delete commands are seen at all, while GetReadOnly decides
// whether they can be used: a completed engagement hides them, too low an access level only greys
// them.
bool TAuditDataFrameIdentifiedRisks::Changeable() const
{
    return FIdentifiedRisks && !FIdentifiedRisks->DataItem().Method().Completed();
}

// The right to change the register is read here and kept in FMayChange; Refresh does not ask for
// it again. An unbound frame ends with an empty objective, no right to change and no marked cell.
// DM() opens the tables again if the paper was unloaded meanwhile.
void TAuditDataFrameIdentifiedRisks::Load()
{
    edObjective->setPlainText(FIdentifiedRisks ? FIdentifiedRisks->DataItem().Description() : QString());
    FMayChange = FIdentifiedRisks && FIdentifiedRisks->DataItem().Method().Part<IAuditDataRisks>().MayChange();
    if (FIdentifiedRisks)
        FIdentifiedRisks->DM();
    ShowCurrentOnMatrix();
}

// The cast is not checked at run time: it relies on the engagement's IAuditDataRiskRegister part
// being a TAuditDataRiskRegister.
TAuditDataRiskRegister& TAuditDataFrameIdentifiedRisks::Register() const
{
    return static_cast<TAuditDataRiskRegister&>(FBound.DataItem().Method().Part<IAuditDataRiskRegister>());
}

// Returns -1 when unbound, closed, empty or without a key. Callers test for a key above 0.
qint64 TAuditDataFrameIdentifiedRisks::CurrentRisk() const
{
    const DataSet& risks = FDM.qryIdentifiedRisks;
    if (!FIdentifiedRisks || !risks.isOpen() || risks.isEmpty() || risks["RISK_ID"].isNull())
        return -1;
    return risks["RISK_ID"].toInt64();
}

// The cell is given as impact first, then likelihood: a risk of likelihood 2 and impact 4 marks
// {4, 2}. An empty cell clears the mark.
void TAuditDataFrameIdentifiedRisks::ShowCurrentOnMatrix()
{
    const DataSet& risks = FDM.qryIdentifiedRisks;
    if (!FIdentifiedRisks || !risks.isOpen() || risks.isEmpty())
        fraRiskScoreMatrix.SetSelectedCell({});
    else
        fraRiskScoreMatrix.SetSelectedCell({risks["RISK_IMPACT"].toInt(), risks["RISK_LIKELIHOOD"].toInt()});
}

// A key given by the caller wins over the current risk, so a new risk becomes the current one.
void TAuditDataFrameIdentifiedRisks::Refresh(const Value& locate)
{
    if (!FIdentifiedRisks)
        return;
    // Has to be read before Reload, which closes the list.
    const Value remembered = locate.isNull() && CurrentRisk() > 0 ? Value(CurrentRisk()) : locate;
    FIdentifiedRisks->Reload();
    if (!remembered.isNull())
        FDM.qryIdentifiedRisks.locate("RISK_ID", remembered);
    ShowCurrentOnMatrix();
}

// Two or more selected rows are deleted together; with one or none the current risk is taken
// instead, so the command works without a selection.
void TAuditDataFrameIdentifiedRisks::DeleteRisks()
{
    std::vector<qint64> ids;
    for (const Row& row : dgRisks.selectedRows())
        ids.push_back(row["RISK_ID"].toInt64());
    if (ids.size() <= 1) {
        if (CurrentRisk() < 1)
            return;
        ids = {CurrentRisk()};
    }
    const QString question =
        ids.size() > 1 ? tr("Delete %1 selected risks?").arg(ids.size()) : tr("Delete selected risk?");
    if (!confirm(question))
        return;
    // The list is read again after a failure too, so that it shows what is stored, and the error
    // then goes on to the caller.
    try {
        Register().DeleteRisks(ids);
    } catch (...) {
        Refresh();
        throw;
    }
    Refresh();
}

Layout TAuditDataFrameIdentifiedRisks::BuildLayout()
{
    IAuditDataRisks& risks = FBound.DataItem().Method().Part<IAuditDataRisks>();
    const MenuItems commands{acAddRisk, acEditRisk, acDeleteRisk, acRiskDetails};
    // Both statement pages share these two columns, so the fields from TRiskFields::StatementLines
    // have to include them.
    const auto lines = [](const QString& name, DataSet& rows) {
        return Grid{name, rows}
            .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
            .readOnly();
    };
    return Column{
        ToolBar{commands},
        Splitter{
            Group{tr("Identified risks"), Grid{dgRisks, FDM.qryIdentifiedRisks}
                                              .columns(TRiskFields::RegisterColumns(risks))
                                              // In a paper's window the name has less room beside the ten columns: it
                                              // takes the lines it needs rather than ending short.
                                              .wrapText()
                                              .readOnly()
                                              .multiSelect()
                                              .onActivate(acRiskDetails)
                                              .contextMenu(commands)},
            // The details of the current risk beside the paper's objective, the matrix and the paper's scores.
            Splitter{
                Tabs{Page{tr("Description"),
                          Input{"RISK_DESCRIPTION"}.memo().readOnly().noCaption().of(FDM.qryIdentifiedRisks)},
                     Page{tr("Assertions"),
                          Grid{"dgAssertions", FDM.qryAssertions}
                              .columns({GridColumn{"ASSERTION_CODE"}.width(90), GridColumn{"ASSERTION_NAME"}.stretch()})
                              .readOnly()},
                     Page{tr("Statement of financial position"), lines("dgSFPItems", FDM.qrySFPItems)},
                     Page{tr("Income statement"), lines("dgISItems", FDM.qryISItems)}}
                    .named("lgDetails")
                    .stretch(3),
                Across{Group{tr("Working paper objective"), Item{edObjective}.noCaption()}.stretch(1),
                       Column{Item{&fraRiskScoreMatrix}.caption(tr("Risk matrix")).captionAbove(),
                              Across{Input{"RISK_SCORE"}.caption(tr("Risk score")).captionAbove().readOnly(),
                                     Input{"MAX_RISK_SCORE"}.caption(tr("Max risk score")).captionAbove().readOnly()}
                                  .of(FDM.qryRiskScores)}
                           .stretch(0)}
                    .named("lgDescription")
                    .stretch(2)}
                .named("spDetails")}
            .vertical()
            .revised(2)}
        .flush();
}

// Printing goes through GetReportTemplate, which reads again the very tables that the frame shows
// and returns to the current risk, so the list behind the report is renewed as well. Closing has
// nothing to save.
TAuditDataRiskItemIdentifiedEdit::TAuditDataRiskItemIdentifiedEdit(TAuditDataItemIdentifiedRisks& risks)
    : TTemplateSDIForm({.Caption = tr("Identified risks") + " - " + risks.DataItem().ShifName(),
                        .Icon = "risk",
                        .HelpContext = 201107,
                        // Wide enough for a risk's name in a sentence beside its ten score and flag columns, and
                        // within 1366 pixels.
                        .Size = {180, 40}}),
      fraIdentifiedRisks(risks),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { FRisks.GetReportTemplate()->ShowReports(); }}),
      acCloseRisks(this, "acCloseRisks", tr("Close"), "close", [this] { Close(mrOk); }),
      FRisks(risks)
{
    fraIdentifiedRisks.setObjectName("fraIdentifiedRisks");
}

Layout TAuditDataRiskItemIdentifiedEdit::BuildLayout()
{
    return Column{Item{fraIdentifiedRisks}.noCaption().stretch(1), Buttons{acPrint, Stretch{}, acCloseRisks}}.flush();
}

} // namespace quenley
