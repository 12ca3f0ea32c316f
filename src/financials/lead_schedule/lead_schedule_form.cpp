#include "financials/lead_schedule/lead_schedule_form.h"

#include "core/services/reports.h"
#include "core/services/vel_services.h"
#include "financials/lead_schedule/lead_schedule_item.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/layout/layout_view.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

const char* const kParts[] = {"OB_DR", "OB_CR", "TO_DR", "TO_CR", "CB_DR", "CB_CR"};
// The six-column versions in the order of their tabs.
const char* const kTabVersions[] = {"INITIAL", "ADJUSTMENTS", "ADJUSTED", "RECLASSIFICATIONS",
                                    "FINAL",   "CONTROL",     "PREVIOUS"};

} // namespace

std::vector<int> LeadScheduleLevelSizes(int maxLevel, int base)
{
    if (maxLevel < 0)
        return {};
    std::vector<int> sizes(maxLevel + 1, base);
    int size = base + 2 * std::min(maxLevel - 1, 3);
    for (int level = 0; level <= maxLevel && size > base; ++level, size -= 2)
        sizes[level] = size;
    size = base + 8 - 2 * maxLevel;
    for (int level = maxLevel; level > 0 && size < base; --level, size += 2)
        sizes[level] = size;
    return sizes;
}

// Wide enough for the names, the six amounts and the notes of a six-column version, and within 1366 pixels.
TAuditDataItemsLeadScheduleForm::TAuditDataItemsLeadScheduleForm(TAuditDataItemLeadSchedule& item, bool readOnly)
    : TTemplateItemEditForm(
          item, readOnly, {.Caption = tr("Lead Schedule"), .Icon = "table", .HelpContext = 201117, .Size = {166, 46}}),
      fraTickmarksLS(FTickmarks),
      acPrint(
          this, "acPrint", tr("Print"), "print",
          {.shortcut = "Ctrl+P", .run = [this] { FDoc.Print(); }, .visible = [] { return HasService<IVelReports>(); }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }}),
      acTreeView(this, "acTreeView", tr("View as tree"), "tree",
                 {.run =
                      [this] {
                          const WaitCursor wait;
                          FDM.SetActiveTreeview(acTreeView.isChecked());
                          UpdateTickmarkFilter();
                      },
                  .toggle = true,
                  .on = true}),
      acChangeFonts(this, "acChangeFonts", tr("Use different fonts"), "font",
                    {.run = [this] { dgLeadSchedule.refilter(); }, .toggle = true, .on = true}),
      acAddTickmark(this, "acAddTickmark", tr("Add tickmark"), "tickmark",
                    {.run =
                         [this] {
                             if (fraTickmarksLS.acAddTickmark.isEnabled())
                                 fraTickmarksLS.acAddTickmark.trigger();
                         },
                     .enabled = [this] { return !IsReadOnly() && FTickmarks.CanAddTickmarks(); }}),
      FDoc(item),
      FDM(item.DM())
{
    fraTickmarksLS.setObjectName("fraTickmarksLS");
    fraTickmarksLS.SetReadOnly(readOnly);
    FTickmarks.OnTickmarksChange = [this](DataSet&) { TickmarksChanged(); };
    const QString tabs[] = {tr("Initial"), tr("Misstatements"), tr("Adjusted"), tr("Reclassifications"),
                            tr("Final"),   tr("Control"),       tr("Previous")};
    for (const QString& tab : tabs)
        tcNoteLines.addTab(tab);
    tcNoteLines.setObjectName("tcNoteLines");
    // The bar spans the window; its tabs keep the width of their words, as every other set of tabs does.
    tcNoteLines.setExpanding(false);
    StoreChecked(acTreeView);
    StoreChecked(acChangeFonts);
}

TAuditDataItemsLeadScheduleForm::~TAuditDataItemsLeadScheduleForm()
{
    // The page tabs belong to the base window, which changes the current one again as it takes its pages down, when
    // this form's members are gone.
    disconnect(FPageChanged);
    if (FPage)
        lgRoot.removeTab(lgRoot.indexOf(FPage));
    FTickmarks.OnTickmarksChange = nullptr;
}

void TAuditDataItemsLeadScheduleForm::Show(TAuditDataItemLeadSchedule& item, bool readOnly)
{
    TInstance<TAuditDataItemsLeadScheduleForm>(item, readOnly).ShowModal();
}

int TAuditDataItemsLeadScheduleForm::TabOf(const QString& field)
{
    if (field == "INITIAL_NOTES")
        return 0;
    if (field == "ADJUSTMENTS_COUNT")
        return 1;
    if (field == "RECLASSIFICATIONS_COUNT")
        return 3;
    for (int tab = 0; tab < 7; ++tab)
        if (field.startsWith(QString(kTabVersions[tab]) + '_'))
            return tab;
    return -1;
}

std::vector<GridColumn> TAuditDataItemsLeadScheduleForm::Columns() const
{
    std::vector<GridColumn> columns{GridColumn{"ITEM_NAME"}.width(243), GridColumn{"ITEM_CODE"}.width(60),
                                    GridColumn{"TB_REPORT_NAME"}.width(120)};
    if (FDM.OneColumn()) {
        const std::pair<const char*, bool> values[] = {{"PREVIOUS_VALUE", true},
                                                       {"INITIAL_VALUE", true},
                                                       {"ADJUSTMENTS_DR", true},
                                                       {"ADJUSTMENTS_CR", true},
                                                       {"ADJUSTMENTS_COUNT", true},
                                                       {"ADJUSTED_VALUE", true},
                                                       {"RECLASSIFICATIONS_VALUE", true},
                                                       {"RECLASSIFICATIONS_DR", false},
                                                       {"RECLASSIFICATIONS_CR", false},
                                                       {"RECLASSIFICATIONS_COUNT", false},
                                                       {"FINAL_VALUE", true},
                                                       {"CONTROL_VALUE", true},
                                                       {"DiffPYInitial", true},
                                                       {"DiffPYFinal", false},
                                                       {"DiffPYInitialPerc", true},
                                                       {"DiffPYFinalPerc", false},
                                                       {"INITIAL_NOTES", false}};
        for (const auto& [name, shown] : values) {
            GridColumn column{name};
            column.width(90).hidden(!shown);
            if (QString(name).endsWith("_COUNT") || QString(name).endsWith("Perc"))
                column.width(60);
            else if (QString(name) != "INITIAL_NOTES")
                column.negativeRed();
            columns.push_back(std::move(column));
        }
        return columns;
    }
    for (int tab = 0; tab < 7; ++tab) {
        if (tab == 1)
            columns.push_back(GridColumn{"ADJUSTMENTS_COUNT"}.width(50).align(Qt::AlignRight).hidden(true));
        if (tab == 3)
            columns.push_back(GridColumn{"RECLASSIFICATIONS_COUNT"}.width(50).hidden(true));
        // As wide as the one-column amounts, so that a turnover of six figures shows whole.
        for (const char* part : kParts)
            columns.push_back(
                GridColumn{QString(kTabVersions[tab]) + '_' + part}.width(90).negativeRed().hidden(tab != 0));
    }
    columns.push_back(GridColumn{"INITIAL_NOTES"}.width(120).hidden(true));
    return columns;
}

void TAuditDataItemsLeadScheduleForm::Styled(const GridCell& cell, CellStyle& style) const
{
    const bool item = cell.row["IsItem"].toBool();
    const bool total = cell.row["IS_SUBTOTAL"].toBool();
    if (acChangeFonts.isChecked() && item && !cell.row["ITEM_ID"].isNull() && !FLevelSizes.empty()) {
        const int level = std::min<int>(cell.row["ITEM_LEVEL"].toInt(), int(FLevelSizes.size()) - 1);
        style.bold = true;
        style.sizeDelta = FLevelSizes[std::max(level, 0)] - FBaseSize;
        style.italic = total;
    }
    if (total && cell.is("ITEM_NAME"))
        style.alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (FDM.OneColumn() && cell.is("CONTROL_VALUE") && cell.row["Warning"].toBool())
        style.background = AppProperties().ColorsProperties.ErrorsColors.Warning;
    if (const int code = TAuditDataItemLeadScheduleDM::TickmarkCode(FDM.OneColumn(), cell.column.name()); code > 0) {
        const Value account = cell.row["ACCOUNT_ID"];
        if (!account.isNull() && !FDM.TickmarkSymbols(account.toInt64(), code).isEmpty())
            style.cornerMark = Qt::red;
    }
}

Layout TAuditDataItemsLeadScheduleForm::BuildLayout()
{
    Grid rows = Grid{dgLeadSchedule, FDM.mtLeadSchedule}
                    .columns(Columns())
                    .readOnly()
                    .expanded()
                    // Only the columns are the user's to keep: a filter left from the last time would open the
                    // schedule without some of its accounts and totals, an order with totals away from their lines.
                    .remember({})
                    .searchPanel()
                    .filterRow()
                    .multiSelect()
                    // A heading's total ("Total: Cash at bank and in hand") may be longer than its name's column.
                    .wrapText()
                    .style([this](const GridCell& cell, CellStyle& style) { Styled(cell, style); })
                    .cellHint([this](const GridCell& cell) {
                        const int code =
                            TAuditDataItemLeadScheduleDM::TickmarkCode(FDM.OneColumn(), cell.column.name());
                        const Value account = cell.row["ACCOUNT_ID"];
                        return code > 0 && !account.isNull() ? FDM.TickmarkSymbols(account.toInt64(), code) : QString();
                    })
                    .onCurrentChanged([this] {
                        FDM.OpenEntries();
                        UpdateTickmarkFilter();
                    })
                    .onColumnChanged([this] { UpdateTickmarkFilter(); })
                    .contextMenu({acAddTickmark});
    std::vector<GridColumn> entryColumns{GridColumn{"ADJUSTMENT_TYPE"}.grouped(1).hidden(),
                                         GridColumn{"ITEM_NAME"}.grouped(2).hidden(),
                                         GridColumn{"ADJUSTMENT_ID"}.grouped(3).hidden().groupText([](const Row& row) {
                                             return tr("Adjustment") + ' ' + row["ADJUSTMENT_ID"].toString();
                                         }),
                                         GridColumn{"ACCOUNT_SHIF"}.width(80)};
    if (FDM.OneColumn())
        for (const char* name : {"ADJUSTMENT_DR", "ADJUSTMENT_CR"})
            entryColumns.push_back(GridColumn{name}.width(90).negativeRed());
    else
        for (const char* name :
             {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"})
            entryColumns.push_back(GridColumn{name}.width(80).fitContent().negativeRed());
    for (const char* name : {"FINANCIAL_RESULT", "TAX_RESULT"})
        entryColumns.push_back(GridColumn{name}.width(90).negativeRed());
    entryColumns.push_back(GridColumn{"ADJUSTED_DATE"}.width(90));

    Layout top = FDM.OneColumn() ? Layout(std::move(rows).stretch(1))
                                 : Layout(Column{Item{tcNoteLines}.noCaption(), std::move(rows).stretch(1)}
                                              .flush()
                                              .named("lgVersions")
                                              .stretch(1));
    FPage = new LayoutView(Column{
        Splitter{std::move(top),
                 Tabs{quenley::Page{tr("Posted adjustments"),
                                    // The entries share their grid's width, which leaves the note a quarter of the row:
                                    // six amounts, the two results and the date read without a scroll beside it.
                                    Splitter{Grid{dgTBFixedDetails, FDM.mtAdjErrors}
                                                 .columns(std::move(entryColumns))
                                                 .readOnly()
                                                 .autoWidth()
                                                 .stretch(3),
                                             Column{"ADJUSTMENT_NOTE"}.of(FDM.mtAdjErrors).stretch(1)}
                                        .revised(1)
                                        .named("spAdjustments")}
                          .flush()
                          .named("tsPostedAdjustments"),
                      quenley::Page{tr("Tickmarks"), Layout(fraTickmarksLS)}.flush().named("tsTickmarks")}
                     // The schedule is what the window is for: the details start at the height of the tickmark list,
                     // and the schedule's rows take the rest of the room.
                     .lines(12)
                     .named("lgDetails")}
            .vertical()
            .named("spLeadSchedule")
            .stretch(1),
        // The command marks the cell in focus, so it stands with the schedule, out of sight on the paper's other pages.
        Buttons{acAddTickmark, acTreeView, acChangeFonts, Stretch{}}.named("lgLeadScheduleBar")}
                               .flush());
    FPage->setObjectName("lgLeadSchedule");
    lgRoot.insertTab(0, FPage, tr("Lead Schedule"));
    lgRoot.setTabVisible(lgRoot.indexOf(lgRoot.findChild<QWidget*>("meOObjective")), false);
    lgRoot.setCurrentIndex(0);
    return Column{Buttons{acPrint, Stretch{}, acClose}, Item{lgRoot}.noCaption().stretch(1)};
}

void TAuditDataItemsLeadScheduleForm::AfterConstruction()
{
    TTemplateItemEditForm::AfterConstruction();
    connect(&tcNoteLines, &QTabBar::currentChanged, this,
            [this](int tab) { guard([this, tab] { ShowVersion(tab); }); });
    // An entry posted, changed or deleted on the paper's Adjustments page moves the schedule's figures: coming back
    // to the schedule reads it again, on the row it was on.
    FPageChanged = connect(&lgRoot, &QTabWidget::currentChanged, this, [this](int page) {
        guard([this, page] {
            const bool schedule = FPage && page == lgRoot.indexOf(FPage);
            if (schedule && FLeftSchedule)
                ReadScheduleAgain();
            FLeftSchedule = !schedule;
        });
    });
}

void TAuditDataItemsLeadScheduleForm::ReadScheduleAgain()
{
    DataSet& rows = FDM.mtLeadSchedule;
    if (!rows.isOpen())
        return;
    // The row's number, and with it the tree key of an account or a total, moves when an account above it gains or
    // loses its figures; the account (a heading's or total's is its line's, negated), the kind of row and the group of
    // a breakdown row do not.
    const bool any = !rows.isEmpty();
    const Record row{{"ACCOUNT_ID", any ? rows["ACCOUNT_ID"] : Value()},
                     {"IS_SUBTOTAL", any ? rows["IS_SUBTOTAL"] : Value()},
                     {"TB_REPORT_NAME", any ? rows["TB_REPORT_NAME"] : Value()}};
    FDM.OpenDatasets();
    if (any && !row["ACCOUNT_ID"].isNull())
        rows.locate(row);
    FDM.OpenEntries();
    // The paper's own Tickmarks page changes and deletes the cells' tickmarks too.
    FTickmarks.RefreshData();
    UpdateTickmarkFilter();
}

void TAuditDataItemsLeadScheduleForm::ShowVersion(int tab)
{
    if (FDM.OneColumn())
        return;
    if (tcNoteLines.currentIndex() != tab)
        tcNoteLines.setCurrentIndex(tab);
    for (GridColumn* column : dgLeadSchedule.columns().all())
        if (const int of = TabOf(column->name()); of >= 0)
            column->hidden(of != tab);
    // The cell in focus went with its tab: the list below shows the tickmarks of the cell that has it now.
    UpdateTickmarkFilter();
}

void TAuditDataItemsLeadScheduleForm::DoLoadData()
{
    TTemplateItemEditForm::DoLoadData();
    FDoc.CheckLoaded();
    FDM.SetActiveTreeview(acTreeView.isChecked());
    FDM.OpenDatasets();
    FBaseSize = dgLeadSchedule.font().pointSize() > 0 ? dgLeadSchedule.font().pointSize() : 9;
    FLevelSizes = LeadScheduleLevelSizes(FDM.MaxLevel(), FBaseSize);
    FTickmarks.SetItem(&FDoc);
    UpdateTickmarkFilter();
    ShowVersion(tcNoteLines.currentIndex());
}

void TAuditDataItemsLeadScheduleForm::DoSaveData()
{
    TTemplateItemEditForm::DoSaveData();
    if (!IsReadOnly())
        fraTickmarksLS.Save();
}

void TAuditDataItemsLeadScheduleForm::UnloadData()
{
    TTemplateItemEditForm::UnloadData();
    FDM.CloseDatasets();
}

void TAuditDataItemsLeadScheduleForm::UpdateTickmarkFilter()
{
    const DataSet& rows = FDM.mtLeadSchedule;
    const qint64 account = rows.isOpen() && !rows["ACCOUNT_ID"].isNull() ? rows["ACCOUNT_ID"].toInt64() : 0;
    const GridColumn* column = dgLeadSchedule.currentColumn();
    FTickmarks.SetFilter(account,
                         column ? TAuditDataItemLeadScheduleDM::TickmarkCode(FDM.OneColumn(), column->name()) : 0);
}

void TAuditDataItemsLeadScheduleForm::TickmarksChanged()
{
    try {
        FDM.RefreshTickmarkSymbols();
        dgLeadSchedule.refilter();
    } catch (const std::exception&) {
        // The marks catch up when the window is opened again.
    }
}

} // namespace quenley
