/*
 * Shows the groups of a trial balance as a tree, the accounts of the chosen group, and for the
 * chosen account the balances of the group's children with a chart. Control runs down that chain:
 * a new current group reloads the accounts, and a new current account reloads the details and
 * redraws the chart. One rule, Reference, says what a group's amount should equal given its
 * children, and the cell colours, the hints and the hidden error fields all rest on it. The
 * one-column setting is read at construction and decides queries, fields and grid columns
 * together. Commands that change data end in Refresh, which reads everything again in a new
 * transaction.
 */
#include "financials/trial_balance/subsets_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/trial_balance/one_col_dm.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "platform/data/value_format.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

// Groups without a parent come first. The aliases give the names that the tree, the fields and
// GroupID use.
const Sql kGroups{
    "select ITEM_ID as REPORT_ID, PARENT_ID, ITEM_NO as REPORT_NO, ITEM_NAME as REPORT_NAME, CHILD_TYPE "
    "from VIEW_USER_AS_AUDIT_TB_REPORTS where AUDIT_ID = :AUDIT_ID order by PARENT_ID nulls first, ITEM_NO, ITEM_NAME, "
    "ITEM_ID"};
// The prefixes say how the children's amounts were combined: SUM_ over all of them, FIRST_ from
// the first and LAST_ from the last. Reference picks among them by the group's child type.
const Sql kAccounts{
    "select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_NAME, ACCOUNTISITEM_NAME, ACCOUNTFSITEM_NAME, HAS_TB, "
    "NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES, SUM_NS_DT, SUM_NS_KT, SUM_OB_DT, SUM_OB_KT, SUM_KS_DT, "
    "SUM_KS_KT, FIRST_NS_DT, FIRST_NS_KT, LAST_OB_DT, LAST_OB_KT, LAST_KS_DT, LAST_KS_KT, DIFF_SERIALS, "
    "DIFF_ACCUMULATIVE from GET_TB_SUBSETS(:AUDIT_ID, :REPORT_ID)"};
// Reads the stored rows of the group's direct children, so a child without a row for the account
// does not appear in the details or the chart.
const Sql kChildren{"select REPORT_ID, REPORT_NO, REPORT_NAME, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT "
                    "from VIEW_AD_TB_START where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID = :REPORT_ID "
                    "and ACCOUNT_ID = :ACCOUNT_ID order by REPORT_NO, REPORT_NAME, REPORT_ID"};
// One column: the group's balances of every version beside its rows and its children's sums, and each child's
// balances of the account where it has any. The one-column trial balance answers every account of the chart, so an
// inner join loses none of the group's; on the right of an outer join the server computed it again for each account.
const Sql kAccountsOneCol{
    "select S.ACCOUNT_ID, S.ACCOUNT_SHIF, S.ACCOUNT_NAME, S.ACCOUNTITEM_NAME, S.ACCOUNTISITEM_NAME, "
    "S.ACCOUNTFSITEM_NAME, S.HAS_TB, S.NS_DT, S.NS_KT, S.OB_DT, S.OB_KT, S.KS_DT, S.KS_KT, S.NOTES, S.SUM_NS_DT, "
    "S.SUM_NS_KT, S.SUM_OB_DT, S.SUM_OB_KT, S.SUM_KS_DT, S.SUM_KS_KT, S.FIRST_NS_DT, S.FIRST_NS_KT, S.LAST_OB_DT, "
    "S.LAST_OB_KT, S.LAST_KS_DT, S.LAST_KS_KT, S.DIFF_SERIALS, S.DIFF_ACCUMULATIVE, O.PREVIOUS_VALUE, "
    "O.ADJUSTMENTS_DR, O.ADJUSTMENTS_CR, O.ADJUSTED_VALUE, O.RECLASSIFICATIONS_DR, O.RECLASSIFICATIONS_CR, "
    "O.RECLASSIFICATIONS_VALUE, O.FINAL_VALUE "
    "from GET_TB_SUBSETS(:AUDIT_ID, :REPORT_ID) S "
    "join GET_AD_TB_ONECOL(:AUDIT_ID, :REPORT_ID) O on O.ACCOUNT_ID = S.ACCOUNT_ID "
    "order by S.ACCOUNT_SHIF, S.ACCOUNT_NAME, S.ACCOUNT_ID"};
// The procedure takes its report from R, so it is run for each child in turn. It answers for
// accounts without a balance too, and HAS_VALUE = 1 drops those children.
const Sql kChildrenOneCol{
    "select R.ITEM_ID as REPORT_ID, R.ITEM_NO as REPORT_NO, R.ITEM_NAME as REPORT_NAME, O.INITIAL_VALUE, "
    "O.ADJUSTMENTS_DR, O.ADJUSTMENTS_CR, O.ADJUSTED_VALUE, O.RECLASSIFICATIONS_DR, O.RECLASSIFICATIONS_CR, "
    "O.RECLASSIFICATIONS_VALUE, O.FINAL_VALUE, O.PREVIOUS_VALUE "
    "from VIEW_USER_AS_AUDIT_TB_REPORTS R cross join GET_AD_TB_ONECOL(R.AUDIT_ID, R.ITEM_ID) O "
    "where R.AUDIT_ID = :AUDIT_ID and R.PARENT_ID = :REPORT_ID and O.ACCOUNT_ID = :ACCOUNT_ID and O.HAS_VALUE = 1 "
    "order by R.ITEM_NO, R.ITEM_NAME, R.ITEM_ID"};
// The closing columns are renamed to the plain debit and credit of the entry. No kind is filtered
// out here, as the grid groups the entries by ADJUSTMENT_TYPE.
const Sql kEntries{
    "select ADJUSTMENT_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_CB_DR as "
    "ADJUSTMENT_DR, ENTRY_CB_CR as ADJUSTMENT_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, FINANCIAL_RESULT, TAX_RESULT, "
    "EXTRAPOLATED_VALUES, ADJUSTMENT_TYPE from GET_TB_POSTED_ENTRIES(:AUDIT_ID, :REPORT_ID, :ACCOUNT_ID, null)"};
const Sql kConsolidate{"execute procedure REPORTDATA_CONSOLIDATE_TB(:AUDIT_ID, :REPORT_ID, :USE_DATA)"};

// Reads null as zero, so in the checks a missing amount equals a stored 0.00.
Decimal Amount(const Row& row, const QString& name)
{
    return row[name].isNull() ? Decimal() : row[name].toDecimal();
}

Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

/// A balance of one column: closing debit minus credit.
Field Balance(const QString& name, const QString& label, const QString& prefix)
{
    // The prefix chooses whose amounts are netted: with "SUM_", SUM_KS_DT of 500.00 and SUM_KS_KT
    // of 120.00 give 380.00. A credit balance comes out negative. The prefix is captured by value
    // because the calculation runs long after this function has returned.
    return Money(name, label).calculated([prefix](const Row& row) {
        return Value(Amount(row, prefix + "KS_DT") - Amount(row, prefix + "KS_KT"));
    });
}

// The layout makes a column of each of these in both grids, so every name here needs its field in
// OneColValueFields. INITIAL_VALUE is missing because the two tables get it in different ways.
const QStringList kOneColValues{"ADJUSTMENTS_DR",       "ADJUSTMENTS_CR",       "ADJUSTED_VALUE",
                                "RECLASSIFICATIONS_DR", "RECLASSIFICATIONS_CR", "RECLASSIFICATIONS_VALUE",
                                "FINAL_VALUE",          "PREVIOUS_VALUE"};

// Called once for each table, as each call moves the fields out of its own fresh list.
std::vector<Field> OneColValueFields()
{
    return {Money("ADJUSTMENTS_DR", TTrialBalanceSubsetsForm::tr("Misstatements|Dr")),
            Money("ADJUSTMENTS_CR", TTrialBalanceSubsetsForm::tr("Misstatements|Cr")),
            Money("ADJUSTED_VALUE", TTrialBalanceSubsetsForm::tr("Adjusted")),
            Money("RECLASSIFICATIONS_DR", TTrialBalanceSubsetsForm::tr("Reclassifications|Dr")),
            Money("RECLASSIFICATIONS_CR", TTrialBalanceSubsetsForm::tr("Reclassifications|Cr")),
            Money("RECLASSIFICATIONS_VALUE", TTrialBalanceSubsetsForm::tr("RJE")),
            Money("FINAL_VALUE", TTrialBalanceSubsetsForm::tr("Final")),
            Money("PREVIOUS_VALUE", TTrialBalanceSubsetsForm::tr("Previous"))};
}

/// A small dialog: which data of the children the consolidation takes.
class TConsolidateForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceSubsetsConsolidateForm)

public:
    TConsolidateForm()
        : TTemplateSDIForm({.Caption = tr("Consolidate"), .Icon = "merge", .HelpContext = 204110}),
          acOk(this, "acOk", tr("OK"), "ok", {.run = [this] { Close(mrOk); }, .primary = true}),
          acCancelConsolidation(this, "acCancelConsolidation", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
    {
        // The chosen number goes unchanged into USE_DATA of the consolidation procedure, so the
        // order of these captions has to agree with what the server expects.
        mtChoice.createTable({Field{"USE_DATA", tr("Get data from subreports"), FieldType::Integer}.choicesFrom(
            {tr("Initial TB"), tr("Initial TB and Misstatements"), tr("Adjusted TB"),
             tr("Adjusted TB and Reclassifications"), tr("Final TB"), tr("Final TB with Eliminations")})});
        // The single row that the radio buttons edit; confirming without a choice sends 0.
        mtChoice.append({{"USE_DATA", 0}});
    }

    // A choice just made may still be a pending edit of the row, so it is posted before the value
    // is read. Call it while the dialog still exists, after ShowModal has returned.
    int UseData()
    {
        if (mtChoice.isEditing())
            mtChoice.post();
        return mtChoice["USE_DATA"].toInt();
    }

    DataSet mtChoice;
    Action acOk, acCancelConsolidation;

protected:
    Layout BuildLayout() override
    {
        return Column{Input{"USE_DATA", {.kind = EditorKind::Radio, .columns = 1}}.captionAbove(),
                      Buttons{Stretch{}, acOk, acCancelConsolidation}}
            .of(mtChoice);
    }
};

} // namespace

// The actions capture this and ask for the group when they are run or their state is checked, so
// they follow the current row of the tree. Whether the window works with one column or six is
// settled in the body and cannot change afterwards.
TTrialBalanceSubsetsForm::TTrialBalanceSubsetsForm(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings)
    : TTemplateSDIForm(
          {.Caption = tr("Trial balance groups"), .Icon = "group", .HelpContext = 204110, .Size = {186, 38}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtReports(ReadTransaction),
      fbdsTB(ReadTransaction),
      fbdsTBDetails(ReadTransaction),
      mtAdjErrors(ReadTransaction),
      acImportData(this, "acImportData", tr("Import"), "import",
                   {.hint = tr("Import selected TB group and update accounts"),
                    .run =
                        [this] {
                            // Groups are imported and edited in the initial version only. A dialog
                            // that reports no change skips the costly second reading.
                            if (ImportTrialBalance(FSettings, GroupID(), tbrInitial, GroupName()))
                                Refresh();
                        },
                    .enabled = [this] { return FSettings.CanChange() && GroupID() > 0; }}),
      acEditData(this, "acEditData", tr("Edit"), "edit",
                 {.hint = tr("Edit data of selected group"),
                  .run =
                      [this] {
                          if (EditTrialBalanceVersion(FSettings, GroupID(), tbrInitial, GroupName()))
                              Refresh();
                      },
                  .enabled = [this] { return FSettings.CanChange() && GroupID() > 0; }}),
      acTBConsolidate(this, "acTBConsolidate", tr("Consolidate"), "merge",
                      {.hint = tr("Consolidate subsets"),
                       .run =
                           [this] {
                               // The dialog object outlives ShowModal, so its choice can still be
                               // read after OK; Cancel changes nothing. The command is disabled
                               // for a group without a child type, which has nothing to
                               // consolidate.
                               TInstance<TConsolidateForm> dialog;
                               if (dialog.ShowModal() == mrOk)
                                   Consolidate(dialog.UseData());
                           },
                       .enabled = [this] { return FSettings.CanChange() && GroupID() > 0 && ChildType() != sctNone; }}),
      acGroupsEdit(this, "acGroupsEdit", tr("Edit groups"), "group",
                   {.run =
                        [this] {
                            // The list of groups itself may have changed, so the tree is read
                            // again and not just the accounts.
                            if (EditEngagementList(FSettings, TEngagementReferenceList::TrialBalanceGroups))
                                Refresh();
                        },
                    .enabled = [this] { return !FEngagement.Completed() && CanEditEngagementLists(FEngagement); },
                    .visible = [this] { return CanEditEngagementLists(FEngagement); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.hint = tr("Print selected group"),
               .run = [this] { GetReportTemplate()->ShowReports(); },
               .enabled = [this] { return GroupID() > 0; }}),
      acRefreshGroups(this, "acRefreshGroups", tr("Refresh"), "refresh",
                      {.shortcut = "F5", .run = [this] { Refresh(); }}),
      acCloseGroups(this, "acCloseGroups", tr("Close"), "close", [this] { Close(mrOk); }),
      acEditNotes(
          this, "acEditNotes", tr("Edit notes"), "note",
          {.run =
               [this] {
                   // The note belongs to the account within the current group, hence both IDs.
                   if (EditAccountNotes(FSettings, fbdsTB["ACCOUNT_ID"], GroupID(), fbdsTB["NOTES"].toString()))
                       Refresh();
               },
           .enabled = [this] { return FSettings.CanChange() && fbdsTB.isOpen() && !fbdsTB["ACCOUNT_ID"].isNull(); }}),
      FEngagement(engagement),
      FSettings(settings),
      FChart(new ChartView(this))
{
    FChart->setObjectName("chTBDetails");
    FChart->setMinimumHeight(160);
    mtReports.define({.select = kGroups},
                     {Field{"REPORT_ID", FieldType::BigInt}.hidden(), Field{"PARENT_ID", FieldType::BigInt}.hidden(),
                      Field{"REPORT_NO", tr("No"), FieldType::Integer}, Field{"REPORT_NAME", tr("Name")},
                      Field{"CHILD_TYPE", tr("Subreports type"), FieldType::Integer}.choicesFrom(
                          TCaptions::Of(TTBSubitemChildType{}).Captions)});
    // PARENT_ID holds the REPORT_ID of the group above, and a null makes a top-level group.
    mtReports.setTree("REPORT_ID", "PARENT_ID");
    mtReports.setSort("REPORT_NO");

    // Both modes share these fields up to the movements; the branch below adds what its own query
    // or calculations supply and then defines the table.
    std::vector<Field> accounts{Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
                                Field{"ACCOUNT_SHIF", tr("Account|Code")},
                                Field{"ACCOUNT_NAME", tr("Account|Name")},
                                Field{"ACCOUNTITEM_NAME", tr("Statement of financial position item")},
                                Field{"ACCOUNTISITEM_NAME", tr("Income statement item")},
                                Field{"ACCOUNTFSITEM_NAME", tr("FS item")},
                                Field{"NOTES", tr("Notes"), FieldType::Memo}};
    for (Field& field : AmountFields())
        accounts.push_back(std::move(field));
    for (Field& field : MovementFields())
        accounts.push_back(std::move(field));
    // What the checks find, for the column chooser and the report templates.
    accounts.push_back(Field{"DIFF_SERIALS", tr("Differences in series"), FieldType::Integer}.hidden());
    accounts.push_back(Field{"DIFF_ACCUMULATIVE", tr("Differences in accumulation"), FieldType::Integer}.hidden());
    // Makes a hidden field that is 1 where the amount departs from its children and 0 elsewhere,
    // so that reports can use the check that colours the grid. It is worked out from the child
    // type of the current group, so mtReports has to stand on the group whose accounts are loaded.
    const auto flag = [this](const QString& name, const QString& label, const QString& amount) {
        return Field{name, label, FieldType::Integer}.boolean().hidden().calculated(
            [this, amount](const Row& row) { return Value(Differs(row, amount) ? 1 : 0); });
    };
    std::vector<Field> children{Field{"REPORT_ID", FieldType::BigInt}.hidden(),
                                Field{"REPORT_NO", tr("Balance №"), FieldType::Integer},
                                Field{"REPORT_NAME", tr("Trial balance")}};
    // The six-column mode ends in this branch. It never defines mtAdjErrors, which is why
    // ShowChildren opens that table in one-column mode only.
    if (!settings.OneColumn) {
        // The captions follow the order of kAmountColumns. The field name drops the underscore:
        // NS_DT gives ErrorInNSDT with the caption "Error in OB Dr".
        const QString sides[] = {tr("OB Dr"), tr("OB Cr"), tr("TO Dr"), tr("TO Cr"), tr("CB Dr"), tr("CB Cr")};
        for (int i = 0; i < 6; ++i)
            accounts.push_back(flag("ErrorIn" + QString(kAmountColumns[i]).remove('_'), tr("Error in %1").arg(sides[i]),
                                    kAmountColumns[i]));
        fbdsTB.define({.select = kAccounts}, std::move(accounts));
        for (Field& field : AmountFields())
            children.push_back(std::move(field));
        fbdsTBDetails.define({.select = kChildren}, std::move(children));
        return;
    }
    // The account query returns no initial value, so it is calculated here from the closing
    // amounts, as are the two figures from the children that it is compared with.
    accounts.push_back(Balance("INITIAL_VALUE", tr("Initial"), {}));
    accounts.push_back(Balance("SUM_INITIAL_VALUE", tr("Sum of initial values"), "SUM_"));
    accounts.push_back(Balance("LAST_INITIAL_VALUE", tr("Last initial value"), "LAST_"));
    for (Field& field : OneColValueFields())
        accounts.push_back(std::move(field));
    // Compares two calculated fields: an initial value of 380.00 against a sum of 350.00 gives 1
    // in a group of subsets.
    accounts.push_back(flag("ErrorInValue", tr("Error in subreport values"), "INITIAL_VALUE"));
    fbdsTB.define({.select = kAccountsOneCol}, std::move(accounts));
    // For the children the initial value comes from the query, which returns no closing amounts to
    // calculate it from.
    children.push_back(Money("INITIAL_VALUE", tr("Initial")));
    for (Field& field : OneColValueFields())
        children.push_back(std::move(field));
    fbdsTBDetails.define({.select = kChildrenOneCol}, std::move(children));
    // The fields are shared with the one-column trial balance, so a column renamed there has to be
    // renamed in kEntries too.
    mtAdjErrors.define({.select = kEntries}, TTrialBalanceOneColDM::EntryFields());
}

TTrialBalanceSubsetsForm::~TTrialBalanceSubsetsForm() = default;

// A closed table, no current row or a null type all count as sctNone, which turns off the checks,
// the chart's series and the consolidation.
int TTrialBalanceSubsetsForm::ChildType() const
{
    return mtReports.isOpen() && !mtReports["CHILD_TYPE"].isNull() ? mtReports["CHILD_TYPE"].toInt() : sctNone;
}

// Gives -1 when no group is current. The commands test for a value above zero, and the queries
// receive the -1 as their REPORT_ID.
qint64 TTrialBalanceSubsetsForm::GroupID() const
{
    return mtReports.isOpen() && !mtReports["REPORT_ID"].isNull() ? mtReports["REPORT_ID"].toInt64() : -1;
}

QString TTrialBalanceSubsetsForm::GroupName() const
{
    return mtReports.isOpen() ? mtReports["REPORT_NAME"].toString() : QString();
}

// Returns what the group's amount should equal and the words that introduce it in the hint, or
// nothing when the group has no child type. Take a series whose first child opens at 100, whose
// turnovers are 40 and 60 and whose last child closes at 200: the group should open at 100, turn
// over 100 and close at 200. Subsets are summed in every column.
std::optional<std::pair<Decimal, QString>> TTrialBalanceSubsetsForm::Reference(const Row& account,
                                                                               const QString& amount) const
{
    const int type = ChildType();
    if (type == sctNone)
        return std::nullopt;
    // The initial value is a net closing balance, so it follows the same rule as the KS amounts at
    // the end.
    if (amount == "INITIAL_VALUE") {
        if (type == sctSubset)
            return std::pair{Amount(account, "SUM_INITIAL_VALUE"), tr(" Sum of children:")};
        return std::pair{Amount(account, "LAST_INITIAL_VALUE"), tr(" Value from last report:")};
    }
    // The last two letters give the side, so NS_DT leads to SUM_NS_DT or FIRST_NS_DT.
    const QString side = amount.right(2);
    if (amount.startsWith("NS")) {
        // Subsets lie side by side and add up. Periods follow one another, so the group opens
        // where its first child does.
        if (type == sctSubset)
            return std::pair{Amount(account, "SUM_NS_" + side), tr(" Sum of children:")};
        return std::pair{Amount(account, "FIRST_NS_" + side), tr(" Value from first report:")};
    }
    if (amount.startsWith("OB")) {
        // Accumulative children each include the turnover of those before them. With 40 and then
        // 100 the group's turnover is 100, where a sum would give 140.
        if (type == sctAccumulative)
            return std::pair{Amount(account, "LAST_OB_" + side), tr(" Value from last report:")};
        return std::pair{Amount(account, "SUM_OB_" + side), tr(" Sum of children:")};
    }
    // What is left is the closing balance: a sum for subsets, the last child's figure for periods.
    if (type == sctSubset)
        return std::pair{Amount(account, "SUM_KS_" + side), tr(" Sum of children:")};
    return std::pair{Amount(account, "LAST_KS_" + side), tr(" Value from last report:")};
}

// The comparison is exact, so a difference of 0.01 counts. Without a reference nothing differs.
bool TTrialBalanceSubsetsForm::Differs(const Row& account, const QString& amount) const
{
    const auto reference = Reference(account, amount);
    return reference && reference->first != Amount(account, amount);
}

Layout TTrialBalanceSubsetsForm::BuildLayout()
{
    // The colour is copied into the style functions below, so they keep the one that was set when
    // the layout was built.
    const QColor warning = AppProperties().ColorsProperties.ErrorsColors.Warning;
    std::vector<GridColumn> columns;
    for (const char* name : {"ACCOUNT_SHIF", "ACCOUNT_NAME"})
        columns.push_back(GridColumn{name}
                              .width(QString(name) == "ACCOUNT_SHIF" ? 70 : 180)
                              .style([this, warning](const Row& row, CellStyle& style) {
                                  // Code and name are marked when the children do not follow on
                                  // from each other, whatever the group's own amounts say. The
                                  // count looked at depends on the child type, and the hint below
                                  // uses the same conditions.
                                  if ((ChildType() == sctSeries && row["DIFF_SERIALS"].toInt() >= 1) ||
                                      (ChildType() == sctAccumulative && row["DIFF_ACCUMULATIVE"].toInt() >= 1))
                                      style.background = warning;
                              }));
    // The last column at this point is ACCOUNT_NAME, so the record count lands under it. Columns
    // added before this line would move the footer.
    columns.back().footer({.function = Aggregate::Count,
                           .text = [](const Value& count) { return tr("Record count: %1").arg(count.toInt()); }});
    for (const char* hidden : {"ACCOUNTITEM_NAME", "ACCOUNTISITEM_NAME", "ACCOUNTFSITEM_NAME"})
        columns.push_back(GridColumn{hidden}.hidden());
    for (int i = 0; i < 6; ++i) {
        // Each style function holds its own copy of the name, as it is called for painting long
        // after the loop has ended.
        const QString amount = kAmountColumns[i];
        columns.push_back(GridColumn{amount}
                              .width(95)
                              .sum()
                              .internal(FSettings.OneColumn && i < 4)
                              .style([this, amount, warning](const Row& row, CellStyle& style) {
                                  if (Differs(row, amount))
                                      style.background = warning;
                              }));
    }
    std::vector<GridColumn> children{GridColumn{"REPORT_NO"}.width(60), GridColumn{"REPORT_NAME"}.width(160)};
    if (FSettings.OneColumn) {
        // One balance per version; the six amounts stay for the checks and reports.
        for (GridColumn& column : columns)
            if (kAmountColumns.contains(column.name()))
                column.internal();
        // Takes over the warning that the six amounts carry in the other mode, with its reference
        // value in the two columns that follow.
        columns.push_back(
            GridColumn{"INITIAL_VALUE"}.width(100).sum().style([this, warning](const Row& row, CellStyle& style) {
                if (Differs(row, "INITIAL_VALUE"))
                    style.background = warning;
            }));
        for (const char* name : {"SUM_INITIAL_VALUE", "LAST_INITIAL_VALUE"})
            columns.push_back(GridColumn{name}.width(100));
        children.push_back(GridColumn{"INITIAL_VALUE"}.width(100).sum());
        for (const QString& name : kOneColValues) {
            // True for RECLASSIFICATIONS_DR and RECLASSIFICATIONS_CR, which start hidden; the net
            // RECLASSIFICATIONS_VALUE stays in view. The same choice is made in both grids.
            const bool reclassification = name.startsWith("RECLASSIFICATIONS_") && name != "RECLASSIFICATIONS_VALUE";
            columns.push_back(GridColumn{name}.width(100).sum().hidden(reclassification));
            children.push_back(GridColumn{name}.width(100).sum().hidden(reclassification));
        }
        columns.push_back(GridColumn{"NOTES"}.hidden());
    } else {
        columns.push_back(GridColumn{"NOTES"}.hidden());
        const QColor info = AppProperties().ColorsProperties.CommonColors.Info;
        // These columns have their fields from MovementFields, which are defined in both modes but
        // laid out here alone.
        for (const char* name : {"DIFF_DT", "DIFF_CT", "VARIANCE_DT", "VARIANCE_CT"})
            columns.push_back(GridColumn{name}.width(95).color(info));
        for (const char* name : {"DIFF", "VARIANCE"})
            columns.push_back(GridColumn{name}.hidden().color(info));
        // The six amounts with the group's number and name fit beside the list of groups without scrolling sideways.
        for (int i = 0; i < 6; ++i)
            children.push_back(GridColumn{kAmountColumns[i]}.width(102).sum());
    }

    const MenuItems commands{acImportData, acEditData, acGroupsEdit,   acTBConsolidate,
                             acEditNotes,  acPrint,    acRefreshGroups};
    return Column{
        ToolBar{commands},
        Splitter{
            Grid{tlReports, mtReports}
                .columns({GridColumn{"REPORT_NAME"}.stretch().style([](const Row& row, CellStyle& style) {
                              // The group's child type, as a picture before its name.
                              if (!row["CHILD_TYPE"].isNull())
                                  style.icon = IconOf(row["CHILD_TYPE"].toEnum<TTBSubitemChildType>());
                          }),
                          GridColumn{"REPORT_NO"}.width(30), GridColumn{"CHILD_TYPE"}.width(120)})
                .readOnly()
                .expanded()
                .list()
                .contextMenu({acGroupsEdit, acTBConsolidate})
                .width(56),
            Splitter{
                Grid{dgTB, fbdsTB}
                    .columns(std::move(columns))
                    .readOnly()
                    .filterRow()
                    .contextMenu({acEditNotes})
                    .cellHint([this](const GridCell& cell) -> QString {
                        // Explains the colours: the conditions here have to match those of the
                        // style functions above, or a marked cell would have no hint or a plain
                        // one would show it.
                        const QString name = cell.column.name();
                        if (name == "ACCOUNT_SHIF" || name == "ACCOUNT_NAME") {
                            if (ChildType() == sctSeries && cell.row["DIFF_SERIALS"].toInt() > 0)
                                return tr("Differences in Trial balances:") + '\n' +
                                       tr("%1 difference between OB of current and CB of previous")
                                           .arg(cell.row["DIFF_SERIALS"].toInt());
                            if (ChildType() == sctAccumulative && cell.row["DIFF_ACCUMULATIVE"].toInt() > 0)
                                return tr("Differences in Trial balances:") + '\n' +
                                       tr("%1 difference between OB of current and OB of previous")
                                           .arg(cell.row["DIFF_ACCUMULATIVE"].toInt());
                            return {};
                        }
                        // Only the columns that Reference knows go further; for another name it
                        // would fall through to the closing-balance rule and give a false
                        // comparison.
                        if (!kAmountColumns.contains(name) && name != "INITIAL_VALUE")
                            return {};
                        const auto reference = Reference(cell.row, name);
                        // The same test as Differs, written out because the reference itself is
                        // needed for the text.
                        if (!reference || reference->first == Amount(cell.row, name))
                            return {};
                        // With 380.00 in the group and 350.00 in its subsets the lines read
                        // "Current value: 380.00" and "Sum of children: 350.00". The space before
                        // each is part of the translated text.
                        return tr("Error in child reports:") + '\n' + tr(" Current value:") + ' ' +
                               cell.row.text(name) + '\n' + reference->second + ' ' +
                               formatValue(Value(reference->first), "#,##0.00");
                    }),
                Tabs{
                    Page{tr("Details"), Grid{dgTBDetails, fbdsTBDetails}.columns(std::move(children)).readOnly()}
                        .flush()
                        .visibleWhen([this] { return !FSettings.OneColumn || ChildType() != sctNone; }),
                    Page{tr("Chart"), Layout(FChart)}.flush(),
                    Page{tr("Posted adjustments"),
                         Splitter{
                             Grid{dgAdjErrors, mtAdjErrors}
                                 .columns(
                                     {GridColumn{"ADJUSTMENT_TYPE"}.grouped(1).hidden(),
                                      GridColumn{"ITEM_NAME"}.grouped(2).hidden(),
                                      GridColumn{"ADJUSTMENT_ID"}.grouped(3).hidden().groupText([](const Row& row) {
                                          // The ID column is hidden, so the heading of its group
                                          // is where the number can be seen.
                                          return tr("Adjustment") + ' ' + row["ADJUSTMENT_ID"].toString();
                                      }),
                                      GridColumn{"ACCOUNT_SHIF"}.width(80), GridColumn{"ADJUSTMENT_DR"}.width(95),
                                      GridColumn{"ADJUSTMENT_CR"}.width(95), GridColumn{"FINANCIAL_RESULT"}.width(95),
                                      GridColumn{"TAX_RESULT"}.width(95), GridColumn{"ADJUSTMENT_VALUE"}.hidden(),
                                      GridColumn{"ADJUSTED_DATE"}.hidden(), GridColumn{"EXTRAPOLATED_VALUES"}.hidden()})
                                 .readOnly()
                                 .stretch(3),
                             Input{"ADJUSTMENT_NOTE"}.of(mtAdjErrors).memo().readOnly().noCaption()}
                             .named("spAdjustments")}
                        .flush()
                        .visibleWhen([this] { return FSettings.OneColumn; })}
                    .named("lgDetails")
                    .lines(12)}
                .vertical()
                .named("spAccounts")}
            .named("spGroups"),
        Buttons{Stretch{}, acCloseGroups}};
}

// Both tables are connected before the first Refresh, so a move of the current row is followed
// from the first reading on.
void TTrialBalanceSubsetsForm::AfterConstruction()
{
    TTemplateSDIForm::AfterConstruction();
    connect(&mtReports, &DataSet::currentChanged, this, [this] { guard([this] { ShowAccounts(); }); });
    connect(&fbdsTB, &DataSet::currentChanged, this, [this] { guard([this] { ShowChildren(); }); });
    Refresh();
}

void TTrialBalanceSubsetsForm::Refresh()
{
    const WaitCursor wait;
    // The current group and account are taken down before anything is closed, as both are read
    // from the tables themselves.
    const Value group = GroupID() > 0 ? Value(GroupID()) : Value();
    const Value account = fbdsTB.isOpen() ? fbdsTB["ACCOUNT_ID"] : Value();
    // The dependent tables are closed before the transaction that they read through is ended.
    mtAdjErrors.close();
    fbdsTBDetails.close();
    fbdsTB.close();
    // A new transaction is started so that the tables are not held to the state of the data that
    // the old one saw, and what a dialog has just stored can appear.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
    ReadTransaction.start();
    mtReports.open({{"AUDIT_ID", FSettings.AuditID}});
    if (!group.isNull())
        mtReports.locate("REPORT_ID", group);
    // Called outright and not left to the signal, so that the accounts are loaded before the old
    // one is looked up among them.
    ShowAccounts();
    if (!account.isNull())
        fbdsTB.locate("ACCOUNT_ID", account);
}

// Loads the accounts of the current group and then the details, which depend on the account that
// is current after the reopening.
void TTrialBalanceSubsetsForm::ShowAccounts()
{
    fbdsTB.open({{"AUDIT_ID", FSettings.AuditID}, {"REPORT_ID", GroupID()}});
    ShowChildren();
}

void TTrialBalanceSubsetsForm::ShowChildren()
{
    // An empty account list leads to -1, so the details are read for no account and do not keep
    // the rows of the previous one.
    const Value account = fbdsTB.isOpen() && !fbdsTB["ACCOUNT_ID"].isNull() ? fbdsTB["ACCOUNT_ID"] : Value(qint64(-1));
    fbdsTBDetails.open({{"AUDIT_ID", FSettings.AuditID}, {"REPORT_ID", GroupID()}, {"ACCOUNT_ID", account}});
    // This table has a query in one-column mode only; its tab is hidden in the other.
    if (FSettings.OneColumn)
        mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID}, {"REPORT_ID", GroupID()}, {"ACCOUNT_ID", account}});
    DrawChart();
}

// Draws the rows that ShowChildren has just loaded, so the details have to be opened first. A
// group without a child type gets names but no series.
void TTrialBalanceSubsetsForm::DrawChart()
{
    Chart chart;
    chart.emptyText = tr("A balance made of others charts them here; this one depends on none.");
    const int type = ChildType();
    const QStringList shown = FSettings.OneColumn ? QStringList{"INITIAL_VALUE", "ADJUSTED_VALUE", "FINAL_VALUE"}
                                                  : QStringList(kAmountColumns);
    // Categories and values are taken from the same rows in the same order, which is what ties a
    // figure to its child.
    for (const Row& row : fbdsTBDetails.allRows())
        chart.categories << row["REPORT_NAME"].toString();
    // Subsets are parts of a whole and make a pie with one slice for each child, using the net
    // closing balance.
    if (type == sctSubset) {
        Chart::Series& pie = chart.series.emplace_back(Chart::Series{.kind = Chart::Series::Kind::Pie});
        for (const Row& row : fbdsTBDetails.allRows()) {
            const Decimal value =
                FSettings.OneColumn ? Amount(row, "INITIAL_VALUE") : Amount(row, "KS_DT") - Amount(row, "KS_KT");
            // A slice cannot be negative, so the sign is dropped: balances of 300.00 and -100.00
            // are drawn as 300 and 100.
            pie.values << std::abs(value.toDouble());
        }
    } else if (type != sctNone) {
        // Periods become lines, one for each amount, with a point for each child. A missing amount
        // is drawn as zero.
        for (const QString& amount : shown) {
            Chart::Series& line = chart.series.emplace_back(
                Chart::Series{.kind = Chart::Series::Kind::Line,
                              .name = QString(fbdsTBDetails.field(amount).label()).replace('|', ' ')});
            for (const Row& row : fbdsTBDetails.allRows())
                line.values << Amount(row, amount).toDouble();
        }
    }
    FChart->setChart(std::move(chart));
}

// The server does the consolidating; the window sends the group and the chosen data and then reads
// the result.
void TTrialBalanceSubsetsForm::Consolidate(int useData)
{
    const qint64 group = GroupID();
    // Repeats the condition of the command, so that the -1 for no current group never reaches the
    // procedure.
    if (group < 1)
        return;
    // Comes before the transaction, so an exception raised here leaves nothing begun.
    FEngagement.CheckEditCompleted();
    {
        const WaitCursor wait;
        Transaction write(VelDM->cnVel);
        // Declared after the transaction and therefore destroyed before it. The inner block ends
        // both before Refresh starts a new read transaction, and an exception from the procedure
        // skips Refresh.
        SaveScope save(write);
        write.execute(kConsolidate, {{"AUDIT_ID", FSettings.AuditID}, {"REPORT_ID", group}, {"USE_DATA", useData}});
    }
    Refresh();
}

// The caller owns the template; for acPrint it lives until ShowReports returns. It refers to the
// window's own tables, so what is printed is the group and account now loaded.
std::unique_ptr<TReportTemplate> TTrialBalanceSubsetsForm::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("ReportData", FSettings.OneColumn ? "SubTB_1C" : "SubTB");
    FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The last argument is the name under which a template finds the data. The two modes use
    // different names, so changing one here would break the existing templates of that mode.
    if (FSettings.OneColumn) {
        report->DatasetList.AddDataSet(fbdsTB, tr("Trial balance"), "TrialBalance");
        report->DatasetList.AddDataSet(fbdsTBDetails, tr("Details"), "Details");
        report->DatasetList.AddDataSet(mtAdjErrors, tr("Adjustments"), "Adjustments");
    } else {
        report->DatasetList.AddDataSet(fbdsTB, tr("Trial balance"), "fbdsTB");
        report->DatasetList.AddDataSet(fbdsTBDetails, tr("Details"), "fbdsTBDetails");
    }
    report->Params.AddParam("Group", mtReports["REPORT_NAME"].toString());
    // The child type serves as the index into the captions, so the list has to follow the order of
    // the enumeration.
    report->Params.AddParam("SubType", TCaptions::Of(TTBSubitemChildType{}).Captions.value(ChildType()));
    return report;
}

} // namespace quenley
