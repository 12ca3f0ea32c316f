#include "financials/trial_balance/one_col_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

const Sql kRows{
    "select ACCOUNT_ID, ACCOUNT_CODE, ACCOUNT_NAME, ACCOUNTFSITEM_CODE, ACCOUNTFSITEM_NAME, ACCOUNTITEM_CODE, "
    "ACCOUNTITEM_NAME, ACCOUNTISITEM_CODE, ACCOUNTISITEM_NAME, REPORT_ID, INITIAL_NOTES, PREVIOUS_VALUE, "
    "INITIAL_VALUE, ADJUSTMENTS_DR, ADJUSTMENTS_CR, ADJUSTMENTS_COUNT, ADJUSTED_VALUE, RECLASSIFICATIONS_DR, "
    "RECLASSIFICATIONS_CR, RECLASSIFICATIONS_COUNT, RECLASSIFICATIONS_VALUE, FINAL_VALUE, CONTROL_VALUE "
    "from GET_AD_TB_ONECOL(:AUDIT_ID, null) where HAS_VALUE = 1 order by ACCOUNT_CODE, ACCOUNT_NAME"};
const Sql kEntries{
    "select ADJUSTMENT_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_CB_DR as "
    "ADJUSTMENT_DR, ENTRY_CB_CR as ADJUSTMENT_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, FINANCIAL_RESULT, "
    "TAX_RESULT, EXTRAPOLATED_VALUES, ADJUSTMENT_TYPE "
    "from GET_TB_POSTED_ENTRIES(:AUDIT_ID, null, :ACCOUNT_ID, null) where ADJUSTMENT_TYPE in (0, 1)"};
const Sql kSetNotes{"execute procedure UPDATE_AD_TB_NOTES(:ACCOUNT_ID, :AUDIT_ID, null, :NOTES)"};

Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

Decimal Amount(const Row& row, const char* name)
{
    return row[name].isNull() ? Decimal() : row[name].toDecimal();
}

} // namespace

TTrialBalanceOneColForm::TTrialBalanceOneColForm(IAuditDataMethod& engagement)
    : TVelTemplateFormRibbon({.Caption = tr("Trial Balance"), .Icon = "account", .HelpContext = 204100}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtTB(ReadTransaction),
      mtAdjErrors(ReadTransaction),
      acImport(this, "acImport", tr("Import"), "import", Handler{}),
      acImportInitial(this, "acImportInitial", tr("Initial"), "import",
                      {.run = [this] { Changed(ImportTrialBalance(FSettings, -1, tbrInitial)); },
                       .enabled = [this] { return FSettings.CanChange(); }}),
      acImportControl(this, "acImportControl", tr("Control"), "import",
                      {.run = [this] { Changed(ImportTrialBalance(FSettings, -1, tbrControl)); },
                       .enabled = [this] { return FSettings.CanChange(); },
                       .visible = [this] { return FSettings.UsesControl; }}),
      acImportPrevious(this, "acImportPrevious", tr("Previous"), "import",
                       {.run = [this] { Changed(ImportTrialBalance(FSettings, -1, tbrPrevious)); },
                        .enabled = [this] { return FSettings.CanChange(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit", Handler{}),
      acEditInitial(this, "acEditInitial", tr("Initial"), "edit",
                    {.run = [this] { Changed(EditTrialBalanceVersion(FSettings, -1, tbrInitial)); },
                     .enabled = [this] { return FSettings.CanChange(); }}),
      acEditControl(this, "acEditControl", tr("Control"), "edit",
                    {.run = [this] { Changed(EditTrialBalanceVersion(FSettings, -1, tbrControl)); },
                     .enabled = [this] { return FSettings.CanChange(); },
                     .visible = [this] { return FSettings.UsesControl; }}),
      acEditPrevious(this, "acEditPrevious", tr("Previous"), "edit",
                     {.run = [this] { Changed(EditTrialBalanceVersion(FSettings, -1, tbrPrevious)); },
                      .enabled = [this] { return FSettings.CanChange(); }}),
      acEditChartOfAccounts(
          this, "acEditChartOfAccounts", tr("Chart of accounts"), "account",
          {.hint = tr("Edit chart of accounts"),
           .run = [this] { Changed(EditEngagementList(FSettings, TEngagementReferenceList::AccountChart)); },
           .enabled = [this] { return !FEngagement.Completed(); },
           .visible = [this] { return CanEditEngagementLists(FEngagement); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              [this] {
                  TAuditDataReportTemplate report("ReportData", "TrialBalance_1C");
                  FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);
                  report.DatasetList.AddDataSet(mtTB, tr("Trial balance"), "mtTB");
                  report.DatasetList.AddDataSet(mtAdjErrors, tr("Adjustments"), "mtAdjErrors");
                  report.ShowReports();
              }),
      acTBSubStart(this, "acTBSubStart", tr("Groups TB"), "group",
                   {.hint = tr("Trial balance groups"),
                    .run =
                        [this] {
                            EditSubBalances(FEngagement, FSettings);
                            Refresh();
                        }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Refresh data"), .run = [this] { Refresh(); }}),
      acEditNotes(
          this, "acEditNotes", tr("Edit notes"), "note",
          {.run =
               [this] {
                   const Value account = mtTB["ACCOUNT_ID"];
                   QString text = mtTB["INITIAL_NOTES"].toString();
                   if (!VelServices->GetDialogs().EditText(text, {.Caption = tr("Notes")}))
                       return;
                   Transaction write(VelDM->cnVel);
                   {
                       SaveScope save(write);
                       write.execute(kSetNotes, {{"ACCOUNT_ID", account},
                                                 {"AUDIT_ID", FSettings.AuditID},
                                                 {"NOTES", Value::textOrNull(text)}});
                   }
                   Refresh();
                   mtTB.locate("ACCOUNT_ID", account);
               },
           .enabled = [this] { return FSettings.CanChange() && mtTB.isOpen() && !mtTB["ACCOUNT_ID"].isNull(); }}),
      acAdjustingEntries(this, "acAdjustingEntries", tr("Adjusting entries"), "adjustment",
                         [this] {
                             ShowAdjustingEntries(FEngagement, FSettings);
                             Refresh();
                         }),
      FEngagement(engagement),
      FSettings(ReadTrialBalanceSettings(engagement))
{
    const auto difference = [](const char* a, const char* b) {
        return [a, b](const Row& row) { return Value(Amount(row, a) - Amount(row, b)); };
    };
    mtTB.define(
        {.select = kRows},
        {Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
         Field{"REPORT_ID", FieldType::BigInt}.hidden(),
         Field{"ACCOUNT_CODE", tr("Code")},
         Field{"ACCOUNT_NAME", tr("Name")},
         Field{"ACCOUNTFSITEM_CODE", tr("FS item #")},
         Field{"ACCOUNTFSITEM_NAME", tr("FS Item")}.onGetText([](const Row&, const Value& value) {
             return value.toString().isEmpty() ? tr("<without mapping>") : value.toString();
         }),
         Field{"ACCOUNTITEM_CODE", tr("Statement of financial position item #")},
         Field{"ACCOUNTITEM_NAME", tr("Statement of financial position item")},
         Field{"ACCOUNTISITEM_CODE", tr("Income statement item #")},
         Field{"ACCOUNTISITEM_NAME", tr("Income statement item")},
         Field{"INITIAL_NOTES", tr("Notes"), FieldType::Memo},
         Money("PREVIOUS_VALUE", tr("Previous")),
         Money("INITIAL_VALUE", tr("Initial")),
         Money("ADJUSTMENTS_DR", tr("Misstatements|Dr")),
         Money("ADJUSTMENTS_CR", tr("Misstatements|Cr")),
         Field{"ADJUSTMENTS_COUNT", tr("Misstatements|Count"), FieldType::Integer},
         Money("ADJUSTED_VALUE", tr("Adjusted")),
         Money("RECLASSIFICATIONS_DR", tr("Reclassifications|Dr")),
         Money("RECLASSIFICATIONS_CR", tr("Reclassifications|Cr")),
         Field{"RECLASSIFICATIONS_COUNT", tr("Reclassifications|Count"), FieldType::Integer},
         Money("RECLASSIFICATIONS_VALUE", tr("RJE")),
         Money("FINAL_VALUE", tr("Final")),
         Money("CONTROL_VALUE", tr("Control")),
         Money("DIFF_IP", tr("Diff Initial-Prev")).calculated(difference("INITIAL_VALUE", "PREVIOUS_VALUE")),
         Money("DIFF_FP", tr("Diff Final-Prev")).calculated(difference("FINAL_VALUE", "PREVIOUS_VALUE")),
         Field{"VARIANCE_IP", tr("Var Init/Prev %"), FieldType::Decimal, 2}.format("0.00 %").calculated(
             [](const Row& row) { return Variance(row["PREVIOUS_VALUE"], row["INITIAL_VALUE"]); }),
         Field{"VARIANCE_FP", tr("Var Final/Prev %"), FieldType::Decimal, 2}.format("0.00 %").calculated(
             [](const Row& row) { return Variance(row["PREVIOUS_VALUE"], row["FINAL_VALUE"]); }),
         Money("DIFF_CONTROL", tr("Diff Final-Control")).calculated(difference("FINAL_VALUE", "CONTROL_VALUE"))});
    mtAdjErrors.define({.select = kEntries},
                       {Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
                        Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_NAME", tr("Working paper")},
                        Field{"ADJUSTED_DATE", tr("Adjusted on"), FieldType::DateTime},
                        Field{"ACCOUNT_SHIF", tr("Account")}, Field{"ACCOUNT_NAME", tr("Account name")},
                        Money("ADJUSTMENT_DR", tr("Adjustment|Dr")), Money("ADJUSTMENT_CR", tr("Adjustment|Cr")),
                        Money("ADJUSTMENT_VALUE", tr("Adjustment")), Field{"ADJUSTMENT_NOTE", tr("Note")},
                        Money("FINANCIAL_RESULT", tr("Financial result")), Money("TAX_RESULT", tr("Tax result")),
                        Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean(),
                        Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}});
}

Layout TTrialBalanceOneColForm::BuildLayout()
{
    const QColor controlDiffers = AppProperties().ColorsProperties.CommonColors.Error;
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_CODE"}.width(80).sorted(Qt::AscendingOrder, 1),
                                    GridColumn{"ACCOUNT_NAME"}.width(220).count().sorted(Qt::AscendingOrder, 2)};
    for (const char* hidden : {"ACCOUNTFSITEM_CODE", "ACCOUNTFSITEM_NAME", "ACCOUNTITEM_CODE", "ACCOUNTITEM_NAME",
                               "ACCOUNTISITEM_CODE", "ACCOUNTISITEM_NAME"})
        columns.push_back(GridColumn{hidden}.hidden());
    for (const char* amount : {"PREVIOUS_VALUE", "INITIAL_VALUE", "ADJUSTMENTS_DR", "ADJUSTMENTS_CR"})
        columns.push_back(GridColumn{amount}.width(100).sum());
    columns.push_back(GridColumn{"ADJUSTMENTS_COUNT"}.width(60).sum());
    columns.push_back(GridColumn{"ADJUSTED_VALUE"}.width(100).sum());
    for (const char* hidden : {"RECLASSIFICATIONS_DR", "RECLASSIFICATIONS_CR", "RECLASSIFICATIONS_COUNT"})
        columns.push_back(GridColumn{hidden}.hidden().sum());
    for (const char* amount : {"RECLASSIFICATIONS_VALUE", "FINAL_VALUE"})
        columns.push_back(GridColumn{amount}.width(100).sum());
    columns.push_back(GridColumn{"CONTROL_VALUE"}
                          .width(100)
                          .sum()
                          .internal(!FSettings.UsesControl)
                          .style([controlDiffers](const Row& row, CellStyle& style) {
                              if (Amount(row, "DIFF_CONTROL") != Decimal())
                                  style.background = controlDiffers;
                          }));
    for (const char* amount : {"DIFF_IP", "DIFF_FP", "VARIANCE_IP", "VARIANCE_FP"})
        columns.push_back(GridColumn{amount}.width(100));
    columns.push_back(GridColumn{"INITIAL_NOTES"}.hidden());

    return Column{
        Splitter{
            Grid{dgTB, mtTB}
                .columns(std::move(columns))
                .readOnly()
                .groupPanel()
                .groupFooters()
                .searchPanel()
                .filterRow()
                .stretch(4),
            Tabs{Page{tr("Notes"), Input{"INITIAL_NOTES"}.of(mtTB).memo().readOnly().noCaption(), ToolBar{acEditNotes}}
                     .flush(),
                 Page{tr("Posted adjustments"),
                      Grid{dgAdjErrors, mtAdjErrors}
                          .columns({GridColumn{"ADJUSTMENT_TYPE"}.hidden(), GridColumn{"ITEM_NAME"}.grouped(1).hidden(),
                                    GridColumn{"ADJUSTMENT_ID"}.grouped(2).hidden().groupText([](const Row& row) {
                                        return tr("Adjustment") + ' ' + row["ADJUSTMENT_ID"].toString();
                                    }),
                                    GridColumn{"ACCOUNT_SHIF"}.width(80), GridColumn{"ADJUSTMENT_DR"}.width(90),
                                    GridColumn{"ADJUSTMENT_CR"}.width(90), GridColumn{"FINANCIAL_RESULT"}.width(90),
                                    GridColumn{"TAX_RESULT"}.width(90), GridColumn{"ADJUSTMENT_NOTE"}.stretch()})
                          .readOnly()}
                     .flush()}
                .named("lgDetails")}
            .vertical()
            .named("spDetails")}
        .flush();
}

void TTrialBalanceOneColForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcStatements", tr("Statements"), QColor(Qt::darkCyan)});
    ribbon.addTab(
        {"rtTrialBalance",
         tr("Trial Balance"),
         {{"dxbData",
           tr("Data"),
           {ribbon::large(RibbonItem(acImport).withSubMenu({&acImportInitial, &acImportControl, &acImportPrevious})),
            ribbon::large(RibbonItem(acEdit).withSubMenu({&acEditInitial, &acEditControl, &acEditPrevious})),
            ribbon::large(acAdjustingEntries), acEditChartOfAccounts, ribbon::large(acPrint), acTBSubStart, acEditNotes,
            acRefresh}}},
         "rcStatements"});
}

void TTrialBalanceOneColForm::AfterConstruction()
{
    TVelTemplateFormRibbon::AfterConstruction();
    connect(&mtTB, &DataSet::currentChanged, this, [this] { guard([this] { ShowEntries(); }); });
    Refresh();
}

void TTrialBalanceOneColForm::Refresh()
{
    const WaitCursor wait;
    mtAdjErrors.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
    ReadTransaction.start();
    mtTB.open({{"AUDIT_ID", FSettings.AuditID}});
    ShowEntries();
}

void TTrialBalanceOneColForm::ShowEntries()
{
    if (mtTB.isOpen())
        mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID},
                          {"ACCOUNT_ID", mtTB["ACCOUNT_ID"].isNull() ? Value(qint64(-1)) : mtTB["ACCOUNT_ID"]}});
}

void TTrialBalanceOneColForm::Changed(bool stored)
{
    if (stored)
        Refresh();
}

} // namespace quenley
