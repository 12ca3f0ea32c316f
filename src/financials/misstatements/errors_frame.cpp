/*
 * Shows one working paper's adjusting entries, statement errors and informational error, and
 * passes edits on to that paper's data module. Binding leads to Load, which works out the
 * thresholds, opens the tables and only then fills the memo; Save posts and closes the tables
 * again. The adjustment commands go through TAdjustingEntriesForm and then reopen the two
 * adjustment tables, which are only read here. Whether the frame is read-only depends on the
 * host's flag, the binding, the data module and the user's access together; the informational
 * error follows a stricter rule of its own.
 */
#include "financials/misstatements/errors_frame.h"

#include "core/modules/engagement.h"
#include "core/modules/engagement_parts.h"
#include "engagement/model/access_rules.h"
#include "engagement/reports/adjustment_readings.h"
#include "engagement/views/memo_frame.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "ui/settings/vel_properties.h"

#include <QLineEdit>

#include <cmath>

namespace quenley {
namespace {

const TErrorsColors& Colors()
{
    return AppProperties().ColorsProperties.ErrorsColors;
}

// For display only: Load fills the boxes, and nothing is read back from them.
QLineEdit* NumberBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    setPaletteColours(*box, [](QPalette& palette) {
        palette.setColor(QPalette::Base, themedBackground(AppProperties().ColorsProperties.CommonColors.Info));
    });
    return box;
}

} // namespace

// The actions are declared before FBound, FDM and FSettings and so are built first. Their lambdas
// capture only the frame itself and read those members when they run.
TAuditDataFrameErrors::TAuditDataFrameErrors(TAuditDataErrors& errors)
    : acAddAdjustment(this, "acAddAdjustment", tr("Add"), "add",
                      {.shortcut = "Ctrl+N",
                       .run =
                           [this] {
                               // A null id means that there is no new adjustment to show, and the
                               // lists stay as they are. Otherwise both tables are read again and
                               // the cursor goes to the new id.
                               const Value id = TAdjustingEntriesForm::New(FSettings, FDM.Item().ID());
                               if (!id.isNull())
                                   RefreshAdjustments(false, id);
                           },
                       .enabled = [this] { return FErrors && !GetReadOnly(); }}),
      acEditAdjustment(this, "acEditAdjustment", tr("Edit"), "edit",
                       {.shortcut = "Ctrl+E",
                        .run =
                            [this] {
                                bool saved = false;
                                // One that a colleague deleted meanwhile is refused, and the list then shows it gone.
                                try {
                                    saved =
                                        TAdjustingEntriesForm::Edit(FSettings, FDM.Item().ID(), CurrentAdjustment());
                                } catch (...) {
                                    RefreshAdjustments(true);
                                    throw;
                                }
                                if (saved)
                                    RefreshAdjustments(true);
                            },
                        .enabled = [this] { return FErrors && !GetReadOnly() && CurrentAdjustment() > 0; }}),
      acAdjustmentDetails(this, "acAdjustmentDetails", tr("Details"), "details",
                          {.shortcut = "Ctrl+D",
                           .run =
                               [this] {
                                   // Viewing changes no rows, so only a failure reads the list
                                   // again; the exception then goes on to the caller. Unlike Edit
                                   // and Delete, this command stays enabled in a read-only frame.
                                   try {
                                       TAdjustingEntriesForm::Details(FSettings, FDM.Item().ID(), CurrentAdjustment());
                                   } catch (...) {
                                       RefreshAdjustments(true);
                                       throw;
                                   }
                               },
                           .enabled = [this] { return FErrors && CurrentAdjustment() > 0; }}),
      acDeleteAdjustment(this, "acDeleteAdjustment", tr("Delete"), "delete",
                         {.run = [this] { DeleteAdjustments(); },
                          .enabled = [this] { return FErrors && !GetReadOnly() && CurrentAdjustment() > 0; }}),
      acFixInfo(this, "acFixInfo", tr("Adjusted"), "check",
                {.hint = tr("The difference in disclosure is adjusted"),
                 .run =
                     [this] {
                         // The mark is changed first, because the memo's read-only state is worked
                         // out from it: setting the mark locks the text, and clearing it lets the
                         // other conditions decide again.
                         FDM.SetInfoErrorFixed(!FDM.InfoErrorFixed());
                         UpdateInfoErrorReadOnly();
                     },
                 .enabled = [this] { return CanFixInfo(); },
                 .checked = [this] { return FErrors && FDM.IsOpen() && FDM.InfoErrorFixed(); }}),
      FBound(errors),
      FDM(errors.DM()),
      FSettings(ReadTrialBalanceSettings(errors.DataItem().Method())),
      fraInfoError(new TInstance<TAuditDataFrameMemo>()),
      edImplementationMateriality(NumberBox("edImplementationMateriality")),
      edMaterialMisstatements(NumberBox("edMaterialMisstatements"))
{
    setHelpContext(*this, 201103);
    fraInfoError->setObjectName("fraInfoError");
    // Each view or edit starts from the text stored now: one that a colleague wrote since is not typed over unseen.
    fraInfoError->OnUnloadMemo = [this](TAuditDataFrameMemo&) {
        if (FErrors)
            FDM.ReloadInfoError();
    };
    fraInfoError->OnLoadMemo = [this](TAuditDataFrameMemo& memo) {
        memo.SetContents(FErrors ? FDM.InfoErrorText() : QString());
    };
    // Rights are asked again at the moment of saving, not taken from when the memo was opened.
    // Without them the typed text is not handed to the data module.
    fraInfoError->OnSaveMemo = [this](TAuditDataFrameMemo& memo) {
        IAuditDataItem& item = FDM.Item();
        if (FErrors && !item.ReadOnly() && item.AccessPermissions() > aalRead)
            FDM.SetInfoErrorText(memo.Contents());
        UpdateInfoErrorReadOnly();
    };
    // Binding comes last: it runs Load, which needs the settled members and both number boxes, and
    // the memo's handlers must be in place before its text is loaded.
    SetErrors(&errors);
}

TAuditDataFrameErrors::~TAuditDataFrameErrors() = default;

// Binding the object that is already bound returns at once and reads nothing again. To unbind with
// edits pending, call Save first, since Save does nothing once FErrors is null.
void TAuditDataFrameErrors::SetErrors(TAuditDataErrors* errors)
{
    if (errors == FErrors)
        return;
    // FDM refers to the tables of the paper given to the constructor, so another paper's object
    // would be shown with the wrong data.
    if (errors && errors != &FBound)
        throw Error(tr("The frame shows the errors of one working paper only."));
    // Set before the memo is loaded or unloaded, because its handlers test FErrors: when
    // unbinding, the unload must not read the informational error again.
    FErrors = errors;
    if (FErrors) {
        // The flag is only ever raised here. Once it is set, binding again does not clear it; only
        // SetReadOnly(false) does.
        FReadOnly = FReadOnly || FDM.Item().AccessPermissions() < aalFull;
        Load();
    } else {
        fraInfoError->UnloadMemo();
    }
    UpdateInfoErrorReadOnly();
}

// Any one condition is enough. The access level is asked on each call, not remembered from the
// binding.
bool TAuditDataFrameErrors::GetReadOnly() const
{
    return FReadOnly || !FErrors || FDM.IsReadOnly() || FDM.Item().AccessLevel() < aalFull;
}

void TAuditDataFrameErrors::SetReadOnly(bool readOnly)
{
    if (readOnly != FReadOnly) {
        FReadOnly = readOnly;
        // The host can tighten the tables but not loosen them: with readOnly false and a read-only
        // data module they stay locked. The adjustment tables are left out, as their grids are
        // read-only anyway.
        for (DataSet* table : {&FDM.mtSFPErrors, &FDM.mtISErrors, &FDM.mtInfoError})
            table->setReadOnly(readOnly || FDM.IsReadOnly());
    }
    // Runs even when the flag has not changed, since the memo also depends on the adjusted mark
    // and on the paper's state.
    UpdateInfoErrorReadOnly();
}

void TAuditDataFrameErrors::Load()
{
    if (!FErrors) {
        UpdateInfoErrorReadOnly();
        return;
    }
    // Both thresholds start from zero, so an engagement without the global parameters part keeps
    // none from an earlier load.
    FImplementationMateriality = 0;
    Decimal misstatements; // in thousands
    if (HasEngagementPart<IAuditDataGlobalParameters>()) {
        IAuditDataGlobalParamMateriality& materiality =
            FDM.Item().Method().Part<IAuditDataGlobalParameters>().Materiality();
        FImplementationMateriality = materiality.ImplementationMateriality();
        misstatements = materiality.MaterialMisstatements();
    }
    // Adjusting entries are in currency units while the thresholds are decided in thousands, so
    // 300 becomes 300000 here. The number boxes below still get the unscaled figures.
    FMaterialMisstatements = misstatements * Decimal(1000);
    FWarningMateriality = Decimal(FImplementationMateriality) * Decimal(1000);
    // The lower of the two thresholds warns, but a zero one does not count. With 500 and 300
    // thousand the result is 300000; with 0 and 300 it is 300000 as well; with 500 and 0 it stays
    // 500000.
    if (FMaterialMisstatements > Decimal())
        FWarningMateriality = FWarningMateriality <= Decimal() ? FMaterialMisstatements
                                                               : std::min(FWarningMateriality, FMaterialMisstatements);
    edImplementationMateriality->setText(MaterialityText(FImplementationMateriality));
    edMaterialMisstatements->setText(ThresholdText(misstatements));
    // The informational error is read from its table, so the table opens first.
    FDM.OpenDatasets();
    // Done after opening, because the data module decides anew whether it is read-only each time
    // its tables open.
    for (DataSet* table : {&FDM.mtSFPErrors, &FDM.mtISErrors, &FDM.mtInfoError})
        table->setReadOnly(FReadOnly || FDM.IsReadOnly());
    fraInfoError->LoadMemo();
    UpdateInfoErrorReadOnly();
}

// Leaves the tables closed, so Load must run before the frame can show or edit rows again.
void TAuditDataFrameErrors::Save()
{
    if (FErrors)
        FDM.CloseDatasets();
}

bool TAuditDataFrameErrors::CanFixInfo() const
{
    // This also covers an unbound frame, which counts as read-only.
    if (GetReadOnly())
        return false;
    IAuditDataItem& item = FDM.Item();
    const TAuditAccessLevel level = item.AccessLevel();
    // Nobody may change the mark of a checked paper. On a completed one, a user below
    // aalController may do so only if he completed it himself; on a paper not yet completed, full
    // access is enough.
    return level >= aalFull && !item.Checked() &&
           (level >= aalController || !item.Completed() || item.CompletedBy() == CurrentEmployeeID());
}

void TAuditDataFrameErrors::UpdateInfoErrorReadOnly()
{
    // Locked unless proved otherwise: the mark can be asked only while the tables are open, so an
    // unbound frame or a closed table leaves the memo read-only.
    bool readOnly = true;
    if (FErrors && FDM.IsOpen()) {
        IAuditDataItem& item = FDM.Item();
        // Once adjusted, the text stays as it was adjusted.
        readOnly = FDM.InfoErrorFixed() || !(CanFixInfo() && !item.ReadOnly() && item.AccessLevel() >= aalFull);
    }
    fraInfoError->SetReadOnly(readOnly);
}

// Gives -1 for a closed table, an empty one and a row without an id alike, so that the callers'
// single test for an id above 0 covers all three.
qint64 TAuditDataFrameErrors::CurrentAdjustment() const
{
    const DataSet& adjustments = FDM.mtAdjustments;
    if (!adjustments.isOpen() || adjustments.isEmpty() || adjustments["ADJUSTMENT_ID"].isNull())
        return -1;
    return adjustments["ADJUSTMENT_ID"].toInt64();
}

void TAuditDataFrameErrors::RefreshAdjustments(bool keepPosition, const Value& locate)
{
    if (!FErrors)
        return;
    // Taken before the tables close, as the current row is gone afterwards. With keepPosition set,
    // locate is ignored.
    const Value remembered = keepPosition ? FDM.mtAdjustments["ADJUSTMENT_ID"] : locate;
    // The entries close first and open last, so they are not open here while their adjustments are
    // closed.
    FDM.mtAdjustmentEntries.close();
    FDM.mtAdjustments.close();
    FDM.mtAdjustments.open();
    FDM.mtAdjustmentEntries.open();
    if (!remembered.isNull())
        FDM.mtAdjustments.locate("ADJUSTMENT_ID", remembered);
}

void TAuditDataFrameErrors::DeleteAdjustments()
{
    std::vector<qint64> ids;
    for (const Row& row : dgAdjustments.selectedRows())
        ids.push_back(row["ADJUSTMENT_ID"].toInt64());
    // With several rows selected, exactly those are deleted. With one or none, the current row is
    // taken instead, so the command also works without a selection.
    if (ids.size() <= 1) {
        if (CurrentAdjustment() < 1)
            return;
        ids = {CurrentAdjustment()};
    }
    const QString question =
        ids.size() > 1 ? tr("Delete %1 selected adjustments?").arg(ids.size()) : tr("Delete selected adjustment?");
    if (!confirm(question))
        return;
    // A failure reads the list again too, so that it shows what is stored now, and the exception
    // still reaches the caller.
    try {
        TAdjustingEntriesForm::Delete(FSettings, ids);
    } catch (...) {
        RefreshAdjustments(true);
        throw;
    }
    // The position is not kept, since the row that was current may be among those deleted.
    RefreshAdjustments(false);
}

// Errors are kept in thousands, so the materiality is passed unscaled, unlike the threshold for
// adjustments. The absolute value is compared, so -700 weighs as much as 700. An invalid colour
// leaves the row's background alone.
QColor TAuditDataFrameErrors::ErrorColor(const Row& error) const
{
    return FErrors ? Colors().ErrorColor(error, error["ERROR_ABS_VALUE"], Decimal(FImplementationMateriality))
                   : QColor();
}

QColor TAuditDataFrameErrors::AdjustmentColor(const Row& adjustment) const
{
    return FErrors ? Colors().AdjustmentColor(adjustment, FWarningMateriality) : QColor();
}

// Serves both statements, which differ only in their table and their code and name fields. The
// results and the note are hidden in the grid and edited in the inputs below it, for the current
// row.
Layout TAuditDataFrameErrors::ErrorsPage(DataGrid& grid, DataSet& errors, const QString& codeField,
                                         const QString& nameField)
{
    return Column{Grid{grid, errors}
                      .columns({GridColumn{"ERROR_FIXED"}.checkBox().width(20).verticalTitle().title(tr("Posted")),
                                GridColumn{"EXTRAPOLATED_VALUE"}
                                    .checkBox()
                                    .width(20)
                                    .verticalTitle()
                                    .title(tr("Extr."))
                                    .titleHint(tr("Extrapolated error value")),
                                GridColumn{codeField}.width(100), GridColumn{nameField}.stretch(),
                                GridColumn{"ERROR_VALUE"}.width(110).footer({.function = Aggregate::Sum}),
                                GridColumn{"ERROR_FIN_RESULT"}.hidden(), GridColumn{"ERROR_TAX_RESULT"}.hidden(),
                                GridColumn{"ERROR_NOTE"}.hidden()})
                      .style([this](const GridCell& cell, CellStyle& style) {
                          if (const QColor color = ErrorColor(cell.row); color.isValid())
                              style.background = themedBackground(color);
                      })
                      .navigator({}, NavigatorButton::Moves | NavigatorButton::Insert | NavigatorButton::Delete |
                                         NavigatorButton::Edit)
                      .stretch(1),
                  Across{Input{errors, "ERROR_FIN_RESULT"}.caption(tr("Financial result adjustments")),
                         Input{errors, "ERROR_TAX_RESULT"}.caption(tr("Tax effect"))},
                  Input{errors, "ERROR_NOTE"}.caption(tr("Comment")).memo().lines(3)};
}

Layout TAuditDataFrameErrors::BuildLayout()
{
    const MenuItems commands{acAddAdjustment, acEditAdjustment, acAdjustmentDetails, acDeleteAdjustment};
    std::vector<GridColumn> entries{GridColumn{"ACCOUNT_SHIF"}.width(80).footer({.field = "COUNT_ENTRIES"}),
                                    // The name gives way, so that both sides of every balance are in sight.
                                    GridColumn{"ACCOUNT_NAME"}.width(170).stretch()};
    for (const char* hidden : {"ACCOUNTITEM_SHIF", "ACCOUNTITEM_NAME", "ACCOUNTISITEM_SHIF", "ACCOUNTISITEM_NAME",
                               "ACCOUNTFSITEM_CODE", "ACCOUNTFSITEM_NAME"})
        entries.push_back(GridColumn{hidden}.hidden());
    // Counts the amount columns in the order of the list. With one column, counts 0 to 3 make the
    // opening balances and turnovers internal, and 4 and 5 leave the closing pair visible.
    // Reordering the list would hide the wrong ones.
    int column = 0;
    for (const char* amount :
         {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"})
        // A trial balance in one column has no opening balance nor turnover, and no stored layout brings them back.
        entries.push_back(GridColumn{amount}.width(100).sum().internal(FDM.OneColumn() && column++ < 4));
    // Toolbar and context menu share the same commands. Activating a row opens its details rather
    // than the edit, so it works in a read-only frame too.
    const Layout adjustments = Page{
        tr("Adjustments"), ToolBar{commands},
        Splitter{
            Splitter{
                Grid{dgAdjustments, FDM.mtAdjustments}
                    .columns(WithAdjustmentMarks(
                        {GridColumn{"ADJUSTMENT_TYPE"}.width(140).align(Qt::AlignLeft),
                         GridColumn{"ADJUSTMENT_FIXED_BY_NAME"}.hidden(), GridColumn{"ADJUSTMENT_FIXED_DATE"}.hidden(),
                         GridColumn{"ADJUSTMENT_NOTE"}.hidden(), GridColumn{"REPORT_NAME"}.width(202).stretch(),
                         GridColumn{"ADJUSTMENT_FIN_RESULT"}.width(90), GridColumn{"ADJUSTMENT_TAX_RESULT"}.width(90)}))
                    .readOnly()
                    .multiSelect()
                    .groupPanel()
                    .filterRow()
                    .style([this](const GridCell& cell, CellStyle& style) {
                        if (const QColor color = AdjustmentColor(cell.row); color.isValid())
                            style.background = themedBackground(color);
                    })
                    .onActivate(acAdjustmentDetails)
                    .contextMenu(commands)
                    .stretch(3),
                Input{FDM.mtAdjustments, "ADJUSTMENT_NOTE"}.memo().readOnly().captionAbove().stretch(1)},
            Grid{dgEntries, FDM.mtAdjustmentEntries}.columns(std::move(entries)).readOnly().caption(tr("Entries"))}
            .vertical()
            .stretch(1)};
    const Layout differences = Page{tr("Differences in disclosure"), Item{*fraInfoError}.noCaption().stretch(1),
                                    Across{CheckBox{acFixInfo}, Stretch{}}};
    // The thresholds stand below the tabs, not on a page, so they stay in sight whichever page is
    // open.
    return Column{Tabs{adjustments,
                       Page{tr("Statement of financial position"),
                            ErrorsPage(dgAIErrors, FDM.mtSFPErrors, "ACCOUNTITEM_ID", "ACCOUNTITEM_NAME")},
                       Page{tr("Income statement"),
                            ErrorsPage(dgISErrors, FDM.mtISErrors, "ACCOUNTISITEM_ID", "ACCOUNTISITEM_NAME")},
                       differences}
                      .stretch(1),
                  Across{Item{edImplementationMateriality}.caption(tr("Performance materiality")),
                         Item{edMaterialMisstatements}.caption(tr("Non-material misstatements")), Stretch{}}}
        .flush();
}

} // namespace quenley
