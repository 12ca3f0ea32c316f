#include "financials/trial_balance/mapped_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

const Sql kLines{"select * from &source(:AUDIT_ID, &subtotals) order by ITEM_NO",
                 {{{"source", "GET_TB_NOTELINE"}, {"subtotals", "1"}},
                  {{"source", "GET_TB_NOTELINE_6C"}, {"subtotals", "1"}},
                  {{"source", "GET_TB_NOTELINE"}, {"subtotals", "0"}},
                  {{"source", "GET_TB_NOTELINE_6C"}, {"subtotals", "0"}}}};
const Sql kEntries{
    "select ADJUSTMENT_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_OB_DR, "
    "ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, "
    "FINANCIAL_RESULT, TAX_RESULT, ADJUSTMENT_TYPE "
    "from GET_TB_POSTED_ENTRIES(:AUDIT_ID, null, :ACCOUNT_ID, :FSITEM_ID) where ADJUSTMENT_TYPE in (0, 1)"};

const char* const kKinds[] = {"INITIAL", "ADJUSTMENTS", "ADJUSTED", "RECLASSIFICATIONS",
                              "FINAL",   "CONTROL",     "PREVIOUS"};
const char* const kParts[] = {"OB_DR", "OB_CR", "TO_DR", "TO_CR", "CB_DR", "CB_CR"};

Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

} // namespace

TTrialBalanceMappedForm::TTrialBalanceMappedForm(IAuditDataMethod& engagement, TKind kind)
    : TVelTemplateFormRibbon({.Caption = kind == NoteLines ? tr("Mapped trial balance") : tr("FS lines"),
                              .Icon = kind == NoteLines ? "link" : "list-numbered",
                              .HelpContext = kind == NoteLines ? 204120 : 204130}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtLines(ReadTransaction),
      mtAdjErrors(ReadTransaction),
      acImport(this, "acImport", tr("Import"), "import", Handler{}),
      acImportInitial(this, "acImportInitial", tr("Initial"), "import",
                      {.run = [this] { Changed(tbrInitial, ImportTrialBalance(FSettings, -1, tbrInitial)); },
                       .enabled = [this] { return FSettings.CanChange(); }}),
      acImportControl(this, "acImportControl", tr("Control"), "import",
                      {.run = [this] { Changed(tbrControl, ImportTrialBalance(FSettings, -1, tbrControl)); },
                       .enabled = [this] { return FSettings.CanChange(); },
                       .visible = [this] { return FSettings.UsesControl; }}),
      acImportPrevious(this, "acImportPrevious", tr("Previous"), "import",
                       {.run = [this] { Changed(tbrPrevious, ImportTrialBalance(FSettings, -1, tbrPrevious)); },
                        .enabled = [this] { return FSettings.CanChange(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit", Handler{}),
      acEditInitial(this, "acEditInitial", tr("Initial"), "edit",
                    {.run = [this] { Changed(tbrInitial, EditTrialBalanceVersion(FSettings, -1, tbrInitial)); },
                     .enabled = [this] { return FSettings.CanChange(); }}),
      acEditControl(this, "acEditControl", tr("Control"), "edit",
                    {.run = [this] { Changed(tbrControl, EditTrialBalanceVersion(FSettings, -1, tbrControl)); },
                     .enabled = [this] { return FSettings.CanChange(); },
                     .visible = [this] { return FSettings.UsesControl; }}),
      acEditPrevious(this, "acEditPrevious", tr("Previous"), "edit",
                     {.run = [this] { Changed(tbrPrevious, EditTrialBalanceVersion(FSettings, -1, tbrPrevious)); },
                      .enabled = [this] { return FSettings.CanChange(); }}),
      acEditChartOfAccounts(this, "acEditChartOfAccounts", tr("Chart of accounts"), "account",
                            {.hint = tr("Edit chart of accounts"),
                             .run =
                                 [this] {
                                     if (EditEngagementList(FSettings, TEngagementReferenceList::AccountChart))
                                         Refresh();
                                 },
                             .visible = [this] { return CanEditEngagementLists(FEngagement); }}),
      acTreeView(this, "acTreeView", tr("View as tree"), "tree",
                 {.run = [this] { Refresh(); }, .toggle = true, .on = true}),
      acChangeFonts(this, "acChangeFonts", tr("Use different fonts"), "font",
                    {.run = [this] { dgLines.update(); }, .toggle = true, .on = true}),
      acPrint(this, "acPrint", tr("Print"), "print",
              [this] {
                  TAuditDataReportTemplate report("ReportData",
                                                  (FKind == NoteLines ? QString("NoteLines") : QString("FSLines")) +
                                                      (FSettings.OneColumn ? "" : "_6C"));
                  FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);
                  report.DatasetList.AddDataSet(
                      mtLines, FKind == NoteLines ? tr("Mapped trial balance") : tr("FS Lines"), "mtLines");
                  report.DatasetList.AddDataSet(mtAdjErrors, tr("Adjustments"), "mtAdjErrors");
                  report.ShowReports();
              }),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Refresh data"), .run = [this] { Refresh(); }}),
      FEngagement(engagement),
      FKind(kind),
      FSettings(ReadTrialBalanceSettings(engagement))
{
    std::vector<Field> fields{
        Field{"ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
        Field{"TREE_ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"TREE_PARENT_ID", FieldType::BigInt}.hidden(),
        Field{"ITEM_NO", tr("№"), FieldType::Integer},
        Field{"ITEM_LEVEL", FieldType::Integer}.hidden(),
        Field{"IS_SUBTOTAL", FieldType::Integer}.hidden(),
        Field{"CHILD_VALUES", FieldType::Integer}.hidden(),
        Field{"ITEM_CODE", tr("Code")},
        Field{"ITEM_NAME", tr("Name"), FieldType::String, 180}.onGetText([](const Row& row, const Value& value) {
            if (row["ITEM_ID"].toInt64() == 0 && row["ACCOUNT_ID"].toInt64() == 0 && !row["IS_SUBTOTAL"].toBool())
                return tr("<not mapped>");
            if (row["IS_SUBTOTAL"].toBool())
                return tr("Total: ") + (row["ITEM_ID"].toInt64() == 0 ? tr("<not mapped>") : value.toString());
            return value.toString();
        })};
    if (FSettings.OneColumn) {
        for (const auto& [name, label] : {std::pair{"PREVIOUS_VALUE", tr("Previous")},
                                          {"INITIAL_VALUE", tr("Initial")},
                                          {"ADJUSTMENTS_DR", tr("Misstatements|Dr")},
                                          {"ADJUSTMENTS_CR", tr("Misstatements|Cr")},
                                          {"ADJUSTED_VALUE", tr("Adjusted")},
                                          {"RECLASSIFICATIONS_DR", tr("Reclassifications|Dr")},
                                          {"RECLASSIFICATIONS_CR", tr("Reclassifications|Cr")},
                                          {"RECLASSIFICATIONS_VALUE", tr("RJE")},
                                          {"FINAL_VALUE", tr("Final")},
                                          {"CONTROL_VALUE", tr("Control")}})
            fields.push_back(Money(name, label));
    } else {
        const QString captions[] = {tr("Initial"), tr("Adjustments"), tr("Adjusted"), tr("Reclassifications"),
                                    tr("Final"),   tr("Control"),     tr("Previous")};
        const QString parts[] = {tr("OB|Dr"), tr("OB|Cr"), tr("TO|Dr"), tr("TO|Cr"), tr("CB|Dr"), tr("CB|Cr")};
        for (int k = 0; k < 7; ++k)
            for (int p = 0; p < 6; ++p)
                fields.push_back(Money(QString(kKinds[k]) + '_' + kParts[p], captions[k] + '|' + parts[p]));
    }
    const auto blankZero = [](const Row&, const Value& value) {
        return value.isNull() || value.toInt() == 0 ? QString() : value.toString();
    };
    fields.push_back(Field{"ADJUSTMENTS_COUNT", tr("Misstatements|Count"), FieldType::Integer}.onGetText(blankZero));
    fields.push_back(
        Field{"RECLASSIFICATIONS_COUNT", tr("Reclassifications|Count"), FieldType::Integer}.onGetText(blankZero));
    mtLines.define({.select = kLines.variant((FSettings.OneColumn ? 0 : 1) + (kind == NoteLines ? 0 : 2))},
                   std::move(fields));
    mtLines.setFilter([kind](const Row& row) {
        return row["CHILD_VALUES"].toInt() > 0 && (kind == NoteLines || row["ACCOUNT_ID"].toInt64() <= 0);
    });

    std::vector<Field> entries{Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
                               Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                               Field{"ITEM_NAME", tr("Working paper")},
                               Field{"ADJUSTED_DATE", tr("Adjusted on"), FieldType::DateTime},
                               Field{"ACCOUNT_SHIF", tr("Account")},
                               Field{"ACCOUNT_NAME", tr("Account name")},
                               Money("ADJUSTMENT_VALUE", tr("Adjustment")),
                               Field{"ADJUSTMENT_NOTE", tr("Note")},
                               Money("FINANCIAL_RESULT", tr("Financial result")),
                               Money("TAX_RESULT", tr("Tax result")),
                               Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}};
    const QString entryLabels[] = {tr("Opening balance|Dr"), tr("Opening balance|Cr"), tr("Turnover|Dr"),
                                   tr("Turnover|Cr"),        tr("Adjustment|Dr"),      tr("Adjustment|Cr")};
    const char* const entryColumns[] = {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR",
                                        "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};
    for (int i = 0; i < 6; ++i)
        entries.push_back(Money(entryColumns[i], entryLabels[i]));
    mtAdjErrors.define({.select = kEntries}, std::move(entries));
}

QStringList TTrialBalanceMappedForm::ValueColumns() const
{
    if (FSettings.OneColumn)
        return {"PREVIOUS_VALUE", "INITIAL_VALUE",           "ADJUSTMENTS_DR", "ADJUSTMENTS_CR", "ADJUSTMENTS_COUNT",
                "ADJUSTED_VALUE", "RECLASSIFICATIONS_VALUE", "FINAL_VALUE",    "CONTROL_VALUE"};
    QStringList columns;
    for (const char* kind : kKinds) {
        if (QString(kind) == "CONTROL" && !FSettings.UsesControl)
            continue;
        for (const char* part : kParts)
            columns << QString(kind) + '_' + part;
    }
    return columns << "ADJUSTMENTS_COUNT"
                   << "RECLASSIFICATIONS_COUNT";
}

int TTrialBalanceMappedForm::LevelFontDelta(int level) const
{
    if (!acChangeFonts.isChecked() || FMaxLevel <= 0)
        return 0;
    int delta = 2 * std::min(FMaxLevel - 1, 3);
    for (int i = 0; i <= FMaxLevel && delta > 0; ++i) {
        if (i == level)
            return delta;
        delta = delta > 2 ? delta - 2 : 0;
    }
    return 0;
}

Layout TTrialBalanceMappedForm::BuildLayout()
{
    const QColor warning = AppProperties().ColorsProperties.CommonColors.Warning;
    std::vector<GridColumn> columns{GridColumn{"ITEM_NAME"}.width(260), GridColumn{"ITEM_CODE"}.width(80),
                                    GridColumn{"ITEM_NO"}.hidden()};
    for (const QString& column : ValueColumns())
        columns.push_back(GridColumn{column}.width(100));
    if (FSettings.OneColumn)
        for (const char* hidden : {"RECLASSIFICATIONS_DR", "RECLASSIFICATIONS_CR", "RECLASSIFICATIONS_COUNT"})
            columns.push_back(GridColumn{hidden}.hidden());
    const auto differs = [this](const Row& row) {
        if (FSettings.OneColumn)
            return row["CONTROL_VALUE"].toDecimal() != row["FINAL_VALUE"].toDecimal();
        for (const char* part : kParts)
            if (row[QString("CONTROL_") + part].toDecimal() != row[QString("ADJUSTED_") + part].toDecimal())
                return true;
        return false;
    };
    return Column{
        Splitter{Grid{dgLines, mtLines}
                     .columns(std::move(columns))
                     .readOnly()
                     .expanded()
                     .unsortable()
                     .searchPanel()
                     .style([this, differs, warning](const GridCell& cell, CellStyle& style) {
                         const bool item = cell.row["ACCOUNT_ID"].toInt64() < 1;
                         if (item) {
                             style.bold = acChangeFonts.isChecked();
                             style.sizeDelta = LevelFontDelta(cell.row["ITEM_LEVEL"].toInt());
                             style.italic = cell.row["IS_SUBTOTAL"].toBool() && acChangeFonts.isChecked();
                         }
                         if (FSettings.UsesControl && differs(cell.row) && cell.column.name() != "ITEM_NAME")
                             style.background = warning;
                     }),
                 Group{tr("Posted adjustments"),
                       Grid{dgAdjErrors, mtAdjErrors}
                           .columns({GridColumn{"ITEM_NAME"}.grouped(1).hidden(),
                                     GridColumn{"ADJUSTMENT_ID"}.grouped(2).hidden().groupText([](const Row& row) {
                                         return tr("Adjustment") + ' ' + row["ADJUSTMENT_ID"].toString();
                                     }),
                                     GridColumn{"ACCOUNT_SHIF"}.width(80), GridColumn{"ACCOUNT_NAME"}.width(160),
                                     GridColumn{"ENTRY_CB_DR"}.width(90), GridColumn{"ENTRY_CB_CR"}.width(90),
                                     GridColumn{"FINANCIAL_RESULT"}.width(90), GridColumn{"TAX_RESULT"}.width(90),
                                     GridColumn{"ADJUSTMENT_NOTE"}.stretch()})
                           .readOnly()}
                     .collapsible()}
            .vertical()
            .named("spLines")}
        .flush();
}

void TTrialBalanceMappedForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcStatements", tr("Statements"), QColor(Qt::darkCyan)});
    ribbon.addTab(
        {"rtMapped",
         windowTitle(),
         {{"dxbData",
           tr("Data"),
           {ribbon::large(RibbonItem(acImport).withSubMenu({&acImportInitial, &acImportControl, &acImportPrevious})),
            ribbon::large(RibbonItem(acEdit).withSubMenu({&acEditInitial, &acEditControl, &acEditPrevious})),
            acEditChartOfAccounts, ribbon::large(acPrint), acTreeView, acChangeFonts, acRefresh}}},
         "rcStatements"});
}

void TTrialBalanceMappedForm::AfterConstruction()
{
    TVelTemplateFormRibbon::AfterConstruction();
    connect(&mtLines, &DataSet::currentChanged, this, [this] { guard([this] { ShowEntries(); }); });
    Refresh();
}

void TTrialBalanceMappedForm::Refresh()
{
    const WaitCursor wait;
    mtAdjErrors.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
    ReadTransaction.start();
    if (acTreeView.isChecked())
        mtLines.setTree("TREE_ITEM_ID", "TREE_PARENT_ID");
    else
        mtLines.setTree(QString(), QString());
    mtLines.open({{"AUDIT_ID", FSettings.AuditID}});
    FMaxLevel = mtLines.aggregate(Aggregate::Max, "ITEM_LEVEL").toInt();
    ShowEntries();
}

void TTrialBalanceMappedForm::ShowEntries()
{
    if (!mtLines.isOpen())
        return;
    const qint64 account = mtLines["ACCOUNT_ID"].isNull() ? 0 : mtLines["ACCOUNT_ID"].toInt64();
    const qint64 item = mtLines["ITEM_ID"].isNull() ? 0 : mtLines["ITEM_ID"].toInt64();
    mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID},
                      {"ACCOUNT_ID", account > 0 ? Value(account) : Value(qint64(-1))},
                      {"FSITEM_ID", FKind == FSLines && account <= 0 && item > 0 ? Value(item) : Value()}});
    if (FKind == FSLines && account <= 0 && item > 0)
        mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID}, {"ACCOUNT_ID", Value()}, {"FSITEM_ID", item}});
}

void TTrialBalanceMappedForm::Changed(TTrialBalanceReport, bool stored)
{
    if (stored)
        Refresh();
}

} // namespace quenley
