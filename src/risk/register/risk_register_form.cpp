/*
 * Shows a risk register in a window: a grid of risks, tabs with the current risk's details and a
 * matrix that marks its score. The form owns its data module, DM, which keeps the details in step
 * with the current risk, and asks it for a detail once the tab concerned is in front. Adding,
 * editing and deleting go through the register object and end in RefreshTo, which reads again and
 * restores the position. The risks are read in parts, so code that needs the whole register
 * fetches the rest first.
 */
#include "risk/register/risk_register_form.h"

#include "engagement/reports/audit_report_template.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "risk/register/risk_fields.h"
#include "ui/resources/audit_resources.h"
#include "util/grid/grid_selection.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace quenley {
namespace {

/// About a screen's worth and more of risks: what the window reads before it paints, and then at a time.
constexpr int kFirstRows = 100;

} // namespace

// The initialisers use the parameter owner, as FOwner is declared after DM, frMatrix and the
// actions and is not yet bound here. The actions' lambdas do use FOwner and FMayChange, so they
// may run only after those members are set.
TAuditDataRiskRegisterForm::TAuditDataRiskRegisterForm(TAuditDataRiskRegister& owner)
    : TTemplateForm({.Caption = tr("Risk register"), .Icon = "risk", .HelpContext = 202100}),
      DM(owner.Method(), owner.StepID()),
      frMatrix(owner.Method().Part<IAuditDataRisks>().GetRiskScoreMatrix()),
      acAdd(this, "acAdd", tr("Add"), "add",
            {.shortcut = "Ctrl+N",
             .run = [this] { RefreshTo(FOwner.NewRisk()); },
             .enabled = [this] { return FMayChange; },
             .visible = [this] { return !FOwner.Method().Completed(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .run =
                  [this] {
                      // Taken before the editor opens, so the refresh returns to the risk that was
                      // edited, whatever row is current by then.
                      const qint64 risk = CurrentRisk();
                      if (FOwner.EditRisk(risk))
                          RefreshTo(risk);
                  },
              .enabled = [this] { return FMayChange && CurrentRisk() > 0; },
              .visible = [this] { return !FOwner.Method().Completed(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.shortcut = "Ctrl+Del",
                .run =
                    [this] {
                        const std::vector<qint64> ids = ConfirmedKeysToDelete(
                            dgRiskRegister, "RISK_ID", tr("Delete selected risk?"), tr("Delete %1 selected risks?"));
                        if (ids.empty())
                            return;
                        // Each risk is deleted in a transaction of its own, so a failure can come
                        // after some are gone: if the second of three is refused, the first is
                        // deleted and the other two remain. The grid is read again before the
                        // error goes on, so that it shows this state.
                        try {
                            FOwner.DeleteRisks(ids);
                        } catch (...) {
                            RefreshTo({});
                            throw;
                        }
                        RefreshTo({});
                    },
                .enabled = [this] { return FMayChange && CurrentRisk() > 0; },
                .visible = [this] { return !FOwner.Method().Completed(); }}),
      acDetails(this, "acDetails", tr("Details"), "details",
                {.shortcut = "Ctrl+D",
                 .run = [this] { FOwner.RiskDetails(CurrentRisk()); },
                 .enabled = [this] { return CurrentRisk() > 0; }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run =
                   [this] {
                       // The report runs over the window's own data set, which may hold only the
                       // first rows so far; the rest is read before printing so that no risk is
                       // left out.
                       DM.qryRiskRegister.fetchMore(0);
                       FOwner.GetReportTemplate(DM)->ShowReports();
                   }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { RefreshTo({}); }}),
      FOwner(owner),
      FPapers(owner.Method()),
      FMayChange(owner.Method().Part<IAuditDataRisks>().MayChange())
{
    frMatrix.setFixedWidth(180);
    FDocumentsPage.setObjectName("fraDocuments");
    (new QVBoxLayout(&FDocumentsPage))->setContentsMargins({});
    // The first screen of risks paints at once; the rest is read while the user looks.
    DM.qryRiskRegister.setFirstRows(kFirstRows);
    connect(&DM.qryRiskRegister, &DataSet::currentChanged, this, [this] { ShowCurrentOnMatrix(); });
    // Opened only now because the row limit has to be set before the first read.
    DM.OpenDatasets();
    // Called outright as well, so that the matrix does not depend on opening to signal a current
    // row, as with an empty register.
    ShowCurrentOnMatrix();
    FetchRestLater();
}

TAuditDataRiskRegisterForm::~TAuditDataRiskRegisterForm()
{
    // Closed while the matrix and the grids still exist: the connection to currentChanged lasts
    // until the QObject base is destroyed, so a signal sent later, as DM goes, would reach a
    // matrix already gone.
    DM.CloseDatasets();
}

Layout TAuditDataRiskRegisterForm::BuildLayout()
{
    IAuditDataRisks& risks = FOwner.Method().Part<IAuditDataRisks>();
    const MenuItems commands{acAdd, acEdit, acDelete, acDetails, acPrint, acRefresh};
    const auto lines = [](const QString& name, DataSet& rows) {
        return Grid{name, rows}
            .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
            .readOnly();
    };
    // WantShownDetails finds the detail grids by the names given here, so a grid renamed in one
    // place only would not have its rows read when its page is shown.
    return Column{
        ToolBar{commands},
        Splitter{Grid{dgRiskRegister, DM.qryRiskRegister}
                     .columns(TRiskFields::RegisterColumns(risks))
                     .readOnly()
                     .multiSelect()
                     .groupPanel()
                     .onActivate(acDetails)
                     .contextMenu(commands),
                 Tabs{Page{tr("Assertions"), Across{Grid{"dgAssertions", DM.qryAssertions}
                                                        .columns({GridColumn{"ASSERTION_CODE"}.width(90),
                                                                  GridColumn{"ASSERTION_NAME"}.stretch()})
                                                        .readOnly(),
                                                    Item{&frMatrix}.caption(tr("Risk matrix")).captionAbove()}},
                      Page{tr("Statement of financial position"), lines("dgSFPItems", DM.qrySFPItems)},
                      Page{tr("Income statement"), lines("dgISItems", DM.qryISItems)},
                      Page{tr("Description"), Input{"RISK_DESCRIPTION"}.memo().readOnly().of(DM.qryRiskRegister)},
                      Page{tr("Identified in"),
                           TRiskFields::IdentifiedIn(DM.qryIdentifiedIn, false, FOwner.Method(), FPapers)},
                      Page{tr("Documents"), Item{FDocumentsPage}.noCaption()},
                      Page{tr("Control activities"),
                           Across{Grid{"dgControlActions", DM.qryControlActions}
                                      .columns({GridColumn{"ACTION_NAME"}.stretch(),
                                                GridColumn{"ACTION_CONTROL_COMPONENT"}.width(140),
                                                GridColumn{"ACTION_TYPE"}.width(120),
                                                GridColumn{"AFFECT_STATEMENTS"}.checkBox().width(80)})
                                      .readOnly()
                                      .stretch(2),
                                  Input{"ACTION_DESCRIPTION"}.memo().readOnly().captionAbove().stretch(1).of(
                                      DM.qryControlActions)}}}}
            .vertical()}
        .flush();
}

void TAuditDataRiskRegisterForm::AfterConstruction()
{
    TTemplateForm::AfterConstruction();
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        connect(tabs, &QTabWidget::currentChanged, this, [this] { WantShownDetails(); });
    // The page in front from the start sends no change of tab, so its details are asked for here.
    WantShownDetails();
}

void TAuditDataRiskRegisterForm::WantShownDetails()
{
    for (const auto& [name, detail] : {std::pair{"dgAssertions", &DM.qryAssertions},
                                       {"dgSFPItems", &DM.qrySFPItems},
                                       {"dgISItems", &DM.qryISItems},
                                       {"dgIdentifiedIn", &DM.qryIdentifiedIn},
                                       {"dgControlActions", &DM.qryControlActions}}) {
        const QWidget* grid = findChild<QWidget*>(name);
        // True if the grid would show once the window does, so it also works before the window is
        // on the screen. With Assertions in front only qryAssertions is wanted; going to Control
        // activities adds qryControlActions, and qryAssertions goes on following.
        if (grid && grid->isVisibleTo(this))
            DM.WantDetail(*detail);
    }
    if (!FDocumentsPage.isVisibleTo(this))
        return;
    if (!FDocuments) {
        FDocuments = std::make_unique<TInstance<TAuditDataStepItemsFrameTemplate>>(DM.DMAffectedDocuments);
        FDocuments->setObjectName("fraDocuments");
        // The layout makes the page the list's parent, yet FDocuments owns the list. It is
        // declared after FDocumentsPage and so is destroyed first; in the other order both would
        // delete the list.
        FDocumentsPage.layout()->addWidget(FDocuments.get());
        // On a page already on the screen, a widget added to it would show only on the next turn of the event loop.
        FDocuments->show();
    }
    DM.WantAffectedDocuments();
}

// Gives -1 when the register is closed or empty or the ID is null, which the actions' tests for
// more than 0 turn into a disabled command.
qint64 TAuditDataRiskRegisterForm::CurrentRisk() const
{
    return DM.qryRiskRegister.isOpen() && !DM.qryRiskRegister.isEmpty() && !DM.qryRiskRegister["RISK_ID"].isNull()
               ? DM.qryRiskRegister["RISK_ID"].toInt64()
               : -1;
}

// The cell is given as impact, then likelihood: impact 4 with likelihood 2 selects {4, 2}.
void TAuditDataRiskRegisterForm::ShowCurrentOnMatrix()
{
    const DataSet& risks = DM.qryRiskRegister;
    if (!risks.isOpen() || risks.isEmpty())
        frMatrix.SetSelectedCell({});
    else
        frMatrix.SetSelectedCell({risks["RISK_IMPACT"].toInt(), risks["RISK_LIKELIHOOD"].toInt()});
}

void TAuditDataRiskRegisterForm::FetchRestLater()
{
    // Each turn of the event loop reads one part and queues the next, so input is handled in
    // between: 250 risks are read as 100, 200, then 250. With this as context, a pending turn is
    // dropped when the window is destroyed.
    if (!DM.qryRiskRegister.isFetchedWhole())
        QTimer::singleShot(0, this, [this] {
            guard([this] {
                // The register may have been closed since this turn was queued.
                if (DM.qryRiskRegister.isOpen() && DM.qryRiskRegister.fetchMore(kFirstRows))
                    FetchRestLater();
            });
        });
}

void TAuditDataRiskRegisterForm::RefreshTo(const Value& risk)
{
    DM.Refresh();
    // A null risk, as after a deletion or a cancelled Add, leaves the position to DM.Refresh.
    // Otherwise the whole register is read first, since the risk may lie beyond the first rows.
    if (!risk.isNull()) {
        DM.qryRiskRegister.fetchMore(0);
        DM.qryRiskRegister.locate("RISK_ID", risk);
    }
    // An edit can change the scores while the same risk stays current, so the matrix is not left
    // to currentChanged.
    ShowCurrentOnMatrix();
    FetchRestLater();
}

} // namespace quenley
