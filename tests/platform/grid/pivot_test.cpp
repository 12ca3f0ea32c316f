#include "platform/grid/model/grid_model.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/pivot/pivot_view.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/chart/chart_view.h"
#include "support/grid/sample_ledger.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QStyle>

namespace quenley::test {
namespace {

class Pivot : public LedgerTest
{
protected:
    std::vector<RowId> all() const { return ledger.rowIds(); }

    static PivotLayout layout(std::initializer_list<PivotField> fields) { return {fields}; }

    /// Each line: its header texts, then the values of the first data field, all joined by "|".
    static QStringList lines(const PivotTable& table, int dataField = 0)
    {
        QStringList result;
        for (int row = 0; row < std::ssize(table.rowHeaders()); ++row) {
            QStringList cells{table.rowHeaders()[row].texts.join('/')};
            for (int column = 0; column < std::ssize(table.columnHeaders()); ++column)
                cells << table.value(row, column, dataField).toString();
            result << cells.join('|');
        }
        return result;
    }

    static QStringList columnTitles(const PivotTable& table)
    {
        QStringList titles;
        for (const PivotHeader& header : table.columnHeaders())
            titles << header.texts.join('/');
        return titles;
    }
};

TEST_F(Pivot, SumsEachPairOfGroupsWithTheTotalsOfEveryRowAndColumn)
{
    const PivotTable table(ledger, all(),
                           layout({{"KIND", PivotArea::Row},
                                   {"POSTED", PivotArea::Column, {}, PivotDateGroup::Year},
                                   {"DEBIT", PivotArea::Data}}));
    // Groups of a lookup go by its text; an empty date comes first; the grand totals last.
    EXPECT_EQ(columnTitles(table), (QStringList{"", "2024", "2025", ""}));
    EXPECT_EQ(lines(table), (QStringList{"Assets||75.00|1500.50|1575.50", "Debts|||20.00|20.00", "Income||||",
                                         "||75.00|1520.50|1595.50"}));
    EXPECT_EQ(table.value(3, 3).toDecimal(), ledger.sum("DEBIT"));
    EXPECT_TRUE(table.rowHeaders().back().isTotal(1));
}

TEST_F(Pivot, AnOuterGroupHasItsTotalAfterItsLinesAndEachSummaryItsType)
{
    const PivotTable table(ledger, all(),
                           layout({{"KIND", PivotArea::Row},
                                   {"CHECKED", PivotArea::Row},
                                   {"CREDIT", PivotArea::Data, PivotSummary::Average},
                                   {"POSTED", PivotArea::Data, PivotSummary::Max},
                                   {"NAME", PivotArea::Data, PivotSummary::Sum}}));
    QStringList headers;
    for (const PivotHeader& header : table.rowHeaders())
        headers << QString("%1:%2").arg(header.texts.join('/')).arg(header.level);
    EXPECT_EQ(headers, (QStringList{"Assets/No:2", "Assets/Yes:2", "Assets:1", "Debts/No:2", "Debts:1", "Income/Yes:2",
                                    "Income:1", ":0"}));
    // Averages keep two decimals more than the amounts; a text can only be counted.
    EXPECT_EQ(lines(table, 0),
              (QStringList{"Assets/No|-7.5000", "Assets/Yes|0.0000", "Assets|-5.0000", "Debts/No|470.0000",
                           "Debts|470.0000", "Income/Yes|5000.2500", "Income|5000.2500", "|987.5417"}));
    EXPECT_EQ(table.value(2, 0, 1), Value(QDate(2025, 3, 1)));
    EXPECT_EQ(table.value(7, 0, 2), Value(6));
    EXPECT_EQ(table.dataCaption(2), "Count of Name");
    EXPECT_EQ(table.dataType(0), FieldType::Decimal);
    EXPECT_EQ(table.dataScale(0), 4);
}

TEST_F(Pivot, HiddenValuesLeaveTheirRecordsOutOfEveryTotalAndTheDrillDownFindsTheRest)
{
    PivotLayout arranged = layout({{"POSTED", PivotArea::Row, {}, PivotDateGroup::YearMonth},
                                   {"KIND", PivotArea::Filter, {}, {}, {"Debts"}},
                                   {"CREDIT", PivotArea::Data}});
    const QString march = PivotTable::dateGroupText({2025, 3, 1}, PivotDateGroup::YearMonth);
    const PivotTable table(ledger, all(), arranged);
    ASSERT_EQ(lines(table), (QStringList{"|5000.25", "December 2024|5.00", march + "|-20.00", "|4985.25"}));

    const std::vector<RowId> march2025 = table.records(2, 0);
    ASSERT_EQ(march2025.size(), 2u);
    Decimal drilled;
    for (RowId id : march2025)
        drilled += ledger.value(id, "CREDIT").toDecimal();
    EXPECT_EQ(drilled, table.value(2, 0).toDecimal());
    EXPECT_EQ(table.records(3, 0).size(), 4u);

    // The filter's list shows every value, also those hidden.
    EXPECT_EQ(PivotTable::groupTexts(ledger, all(), *arranged.find("KIND")),
              (QStringList{"Assets", "Debts", "Income"}));
}

TEST_F(Pivot, WithoutFieldsItCountsTheRecordsGiven)
{
    const std::vector<RowId> some(ledger.rowIds().begin(), ledger.rowIds().begin() + 4);
    const PivotTable table(ledger, some, {});
    EXPECT_EQ(lines(table), QStringList{"|4"});
    EXPECT_EQ(table.dataCaption(0), "Count");
}

TEST_F(Pivot, ALayoutReadsBackAsWrittenAndRefusesWhatIsNoLayout)
{
    PivotLayout arranged = layout({{"NAME", PivotArea::Row},
                                   {"POSTED", PivotArea::Column, {}, PivotDateGroup::Quarter, {"", "Quarter 1"}},
                                   {"DEBIT", PivotArea::Data, PivotSummary::Min}});
    arranged.filterAreaShown = false;
    arranged.move("DEBIT", PivotArea::Row, 0);
    arranged.move("CODE", PivotArea::Filter);
    EXPECT_EQ(arranged.in(PivotArea::Row).front()->name, "DEBIT");
    EXPECT_EQ(arranged.in(PivotArea::Row).front()->summary, PivotSummary::Min);
    // Dropped on another field of its own area, it takes that field's place.
    arranged.move("CREDIT", PivotArea::Row);
    arranged.move("DEBIT", PivotArea::Row, 1);
    QStringList rows;
    for (const PivotField* field : arranged.in(PivotArea::Row))
        rows << field->name;
    EXPECT_EQ(rows, (QStringList{"NAME", "DEBIT", "CREDIT"}));
    EXPECT_EQ(PivotLayout::fromBytes(arranged.toBytes()), arranged);

    for (const char* wrong : {"", "not json", R"({"fields": []})", R"({"pivot": 1, "fields": [{"area": "row"}]})",
                              R"({"pivot": 1, "fields": [{"name": "A", "area": "diagonal"}]})"})
        EXPECT_THROW(PivotLayout::fromBytes(wrong), Error) << wrong;
}

TEST_F(Pivot, TheViewFollowsAFieldDroppedOnAnAreaAndShowsTheRecordsOfTheCellInFocus)
{
    PivotView view;
    view.setSource(ledger, all());
    view.setPivotLayout(layout({{"DEBIT", PivotArea::Data}}));
    view.resize(1200, 700);
    ui.show(view);
    const auto titles = [&] {
        QStringList result;
        for (const GridColumn* column : GridDriver(view, "grPivot")->columns().visible())
            result << column->caption();
        return result;
    };
    EXPECT_EQ(titles(), (QStringList{"", "Turnover / Debit"})) << "no row field: the grand total's column has no title";

    // The user drops "Kind" from the field list on the row area.
    auto& rows = UiDriver::find<QListWidget>(view, "lbRows");
    QMimeData data;
    data.setData("application/x-quenley-pivot-field", "KIND");
    const QPoint point = rows.viewport()->rect().center();
    QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
    QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(rows.viewport(), &enter);
    QApplication::sendEvent(rows.viewport(), &drop);
    UiDriver::settle();
    ASSERT_EQ(view.pivotLayout().in(PivotArea::Row).size(), 1u);
    EXPECT_EQ(rows.item(0)->text(), "Kind");

    GridDriver result(view, "grPivot");
    EXPECT_EQ(result.rows(), (QStringList{"Assets|1,575.50", "Debts|20.00", "Income|", "Grand Total|1,595.50"}));
    // The labels and the figures share the room their columns leave: the pivot ends at its edge, and its figures do
    // not stand a grid's width away from their labels.
    const GridGeometry& places = result->view().places();
    EXPECT_EQ(places.columnsEnd(), places.bodyArea().width());
    EXPECT_GT(places.columnSlots().back().width, places.bodyArea().width() / 3);
    result.click(1, result->columns().visible().back()->name());
    GridDriver detail(view, "tvData");
    EXPECT_EQ(detail.rows({"NAME"}), (QStringList{"Suppliers", "O'Brien and Co"}));

    const Chart& chart = view.chart().chart();
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].kind, Chart::Series::Kind::Bars);
    EXPECT_EQ(chart.series[0].values.size(), 3);

    // The chart follows the lines selected, totals too.
    result->selection().selectRecords({result->model().records()[0], result->model().records()[3]});
    UiDriver::settle();
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].values, (QList<double>{1575.5, 1595.5}));
    EXPECT_EQ(chart.categories, (QStringList{"Assets", "Grand Total"}));
    ui.screenshot(view, "pivot_view");
}

// A summary reads as its field: hours kept to eight places sum to the hours and show to the cent, while an average of
// whole days keeps the places that the days' own pattern would round away.
TEST_F(Pivot, ASummaryShowsAsItsFieldDoesButAnAverageOfWholeNumbersKeepsItsPlaces)
{
    DataSet records;
    records.createTable({Field{"HOURS", "Hours", FieldType::Decimal, 8}.format("0.00"),
                         Field{"DAYS", "Days", FieldType::Integer}.format("0 d")});
    for (const int days : {1, 2, 2})
        records.append({{"HOURS", Decimal("0.33333333")}, {"DAYS", days}});
    PivotView view;
    view.setSource(records, records.rowIds());
    view.setPivotLayout(layout({{"HOURS", PivotArea::Data}, {"DAYS", PivotArea::Data, PivotSummary::Average}}));
    ui.show(view);
    EXPECT_EQ(GridDriver(view, "grPivot").rows(), QStringList{"Grand Total|1.00|1.67"});
}

// The field lists start as wide as their longest field, so that two fields alike but for their ends are told apart.
TEST_F(Pivot, TheFieldListsShowEachFieldWhole)
{
    DataSet items;
    items.createTable({Field{"ITEM_SHIF", "Statement of financial position item #", FieldType::String, 20},
                       Field{"ITEM_NAME", "Statement of financial position item", FieldType::String, 60}});
    items.append({{"ITEM_SHIF", "A1"}, {"ITEM_NAME", "Trade receivables"}});
    PivotView view;
    view.setSource(items, items.rowIds());
    view.resize(1050, 700);
    ui.show(view);
    auto& fields = UiDriver::find<QListWidget>(view, "lbFields");
    ASSERT_EQ(fields.count(), 2);
    EXPECT_GE(fields.viewport()->width(), fields.sizeHintForColumn(0)) << "a field's name is cut";
}

// The windows that hold the view give it their whole room, so the captions and lists of its field areas keep the
// window's margin themselves rather than standing against its edge.
TEST_F(Pivot, TheFieldAreasKeepTheWindowsMarginFromItsEdge)
{
    PivotView view;
    view.setSource(ledger, all());
    view.resize(1200, 700);
    ui.show(view);
    const int left = view.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int top = view.style()->pixelMetric(QStyle::PM_LayoutTopMargin);
    ASSERT_GT(left, 0);
    int areas = 0;
    for (const QLabel* caption : view.findChildren<QLabel*>()) {
        if (!qobject_cast<QListWidget*>(caption->buddy()))
            continue;
        ++areas;
        for (const QWidget* part : std::initializer_list<const QWidget*>{caption, caption->buddy()}) {
            EXPECT_GE(part->mapTo(&view, QPoint(0, 0)).x(), left)
                << qPrintable(caption->text()) << ": " << part->metaObject()->className() << " against the left edge";
        }
    }
    EXPECT_EQ(areas, 5);
    const QWidget* first = UiDriver::find<QListWidget>(view, "lbFields").parentWidget()->findChild<QLabel*>();
    EXPECT_GE(first->mapTo(&view, QPoint(0, 0)).y(), top) << "the first caption against the top edge";
}

TEST_F(Pivot, ThePrefilterPanelLeavesOutTheRecordsThatFailItsConditionsUntilItIsSwitchedOff)
{
    PivotView view;
    view.setSource(ledger, all());
    view.setPivotLayout(layout({{"KIND", PivotArea::Row}, {"DEBIT", PivotArea::Data}}));
    view.resize(1200, 700);
    ui.show(view);
    GridDriver result(view, "grPivot");
    const QStringList everything{"Assets|1,575.50", "Debts|20.00", "Income|", "Grand Total|1,595.50"};
    auto& check = UiDriver::find<QCheckBox>(view, "cbPrefilter");
    EXPECT_FALSE(check.isEnabled());

    // A condition that makes no sense for the field is refused and keeps the dialog open; a sound one is taken.
    ui.expectDialog<QDialog>([this](QDialog& dialog) {
        ui.type(dialog, "edDEBIT", "> plenty");
        ui.expectMessage("Turnover / Debit");
        ui.click(dialog, "OK");
        ASSERT_TRUE(dialog.isVisible());
        ui.type(dialog, "edDEBIT", "> 50");
        ui.type(dialog, "edNAME", "not like O'%");
        ui.click(dialog, "OK");
    });
    ui.click(view, "btPrefilterEdit");
    ui.verify();
    // Debts keep only O'Brien's 10.00, which is not above 50; Sales have no debit, which is not above 50 either.
    EXPECT_EQ(result.rows(), (QStringList{"Assets|1,575.50", "Grand Total|1,575.50"}));
    EXPECT_EQ(check.text(), "Turnover / Debit > 50 and Name not like O'%");
    EXPECT_TRUE(check.isChecked());
    EXPECT_THAT(view.filterTexts(), testing::Contains("Prefilter: Turnover / Debit > 50 and Name not like O'%"));
    EXPECT_EQ(view.shownRecords().size(), 3u);

    // Switched off, every record counts again, and the layout keeps both the conditions and the switch.
    ui.check(view, "cbPrefilter", false);
    EXPECT_EQ(result.rows(), everything);
    const PivotLayout stored = PivotLayout::fromBytes(view.pivotLayout().toBytes());
    EXPECT_EQ(stored, view.pivotLayout());
    EXPECT_FALSE(stored.prefilterEnabled);
    EXPECT_EQ(stored.find("DEBIT")->condition, "> 50");

    view.setPivotLayout(stored);
    ui.check(view, "cbPrefilter");
    EXPECT_EQ(result.rows().size(), 2);
    EXPECT_THROW(view.setPrefilter("POSTED", "> someday"), Error);
    ui.click(view, "btPrefilterClear");
    EXPECT_EQ(result.rows(), everything);
    EXPECT_FALSE(check.isEnabled());

    // The filter command hides the panel with the filter area.
    view.setFilterAreaShown(false);
    EXPECT_FALSE(UiDriver::find<QWidget>(view, "pnPrefilter").isVisible());
}

} // namespace
} // namespace quenley::test
