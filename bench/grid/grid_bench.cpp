#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/export/xlsx_writer.h"
#include "platform/grid/model/grid_model.h"
#include "platform/grid/pivot/pivot_view.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "support/benchmark.h"
#include "support/wide_table/wide_table.h"

#include <QApplication>

#include <xlsxwriter.h>

#include <limits>
#include <memory>

namespace quenley::bench {
namespace {

constexpr int kRows = 200'000;
constexpr int kRuns = 3;

/// The rows, and the yardstick: fetching them again into a data set of its own.
struct Fetched
{
    Fetched()
    {
        for (DataSet* each : {&rows, &again})
            each->define({.select = SqlText::dynamic("select * from SOURCE")});
        rows.open({});
    }

    Side fetching()
    {
        return {.work = [this] { again.open({}); }, .after = [this] { again.close(); }};
    }

    WideTable table{kRows};
    Connection connection{table.options()};
    Transaction transaction{connection};
    DataSet rows{transaction};
    DataSet again{transaction};
};

void paint(DataGrid& grid)
{
    QApplication::processEvents();
    grid.repaint();
}

/// The offscreen platform says for every window shown that it cannot pass size hints on; that is no result.
void quietenOffscreenPlatform()
{
    static const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.contains("propagateSizeHints"))
                previous(type, context, text);
        });
}

void open(DataGrid& grid, DataSet& rows)
{
    quietenOffscreenPlatform();
    grid.setOptions({.filterRow = true, .navigator = true});
    grid.setDataSet(&rows);
    grid.column("C2").sum();
    grid.column("C12").sum();
    grid.resize(1366, 700);
    grid.show();
    paint(grid);
}

Measurement opening()
{
    Fetched data;
    {
        DataGrid grid;
        open(grid, data.rows);
        expectCount("rows in the opened grid", grid.model().rowCount(), kRows);
    }
    const auto openGrid = [&] {
        DataGrid grid;
        open(grid, data.rows);
    };
    return compare({.work = openGrid}, data.fetching(), kRuns);
}

/// From the user's change to the painted rows, of which there must be `expectedRows`. Before each run the grid is
/// put back as it opened, untimed.
Measurement changing(const std::function<void(DataGrid&)>& change, int expectedRows)
{
    Fetched data;
    DataGrid grid;
    open(grid, data.rows);
    const auto changeAndPaint = [&] {
        change(grid);
        paint(grid);
        if (grid.model().rowCount() != expectedRows)
            throw Error(QString("The grid shows %1 rows").arg(grid.model().rowCount()));
    };
    const auto putBack = [&] {
        grid.columns().clearSort();
        grid.columns().clearFilters();
        for (const char* name : {"C1", "C5"})
            grid.column(name).grouped(0);
        paint(grid);
    };
    return compare({.work = changeAndPaint, .prepare = putBack}, data.fetching(), kRuns);
}

/// The yardstick: the same cells, ready in memory, handed to the library in a loop.
std::function<void()> bareExport(const DataSet& rows, const QString& path)
{
    auto cells = std::make_shared<std::vector<std::variant<std::monostate, double, QByteArray>>>();
    for (RowId id : rows.rowIds()) {
        for (int field = 0; field < rows.fieldCount(); ++field) {
            const Value value = rows.value(id, field);
            if (value.isNull())
                cells->emplace_back();
            else if (isText(value.type()))
                cells->emplace_back(value.toBytes());
            else if (isTemporal(value.type()))
                cells->emplace_back(value.toDateTime().toSecsSinceEpoch() / 86400.0 + 25569);
            else
                cells->emplace_back(value.toDouble());
        }
    }
    return [cells, path, columns = rows.fieldCount()] {
        lxw_workbook_options options{.constant_memory = LXW_TRUE};
        lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (size_t index = 0; index < cells->size(); ++index) {
            if (const auto* number = std::get_if<double>(&(*cells)[index]))
                worksheet_write_number(sheet, index / columns, index % columns, *number, nullptr);
            else if (const auto* text = std::get_if<QByteArray>(&(*cells)[index]))
                worksheet_write_string(sheet, index / columns, index % columns, text->constData(), nullptr);
        }
        workbook_close(book);
    };
}

Measurement exporting()
{
    Fetched data;
    DataGrid grid;
    open(grid, data.rows);
    const QTemporaryDir folder;
    const auto exportGrid = [&] {
        replaceFile(folder.filePath("grid.xlsx"), [&](QIODevice& file) { writeXlsx(GridTable(grid), file); });
    };
    const std::function<void()> bare = bareExport(data.rows, folder.filePath("bare.xlsx"));
    return compare({.work = exportGrid}, {.work = bare}, kRuns);
}

/// Two row fields, of 977 texts and of two numbers, by the years of a date, summing an amount: a pivot of nearly
/// 2,000 lines and 7 columns.
Measurement pivoting()
{
    quietenOffscreenPlatform();
    Fetched data;
    const PivotLayout layout{{{"C5", PivotArea::Row},
                              {"C6", PivotArea::Row},
                              {"C3", PivotArea::Column, {}, PivotDateGroup::Year},
                              {"C2", PivotArea::Data}}};
    const auto openPivot = [&] {
        PivotView view;
        view.setSource(data.rows, data.rows.rowIds());
        view.setPivotLayout(layout);
        view.resize(1366, 700);
        view.show();
        QApplication::processEvents();
        view.repaint();
        if (view.resultGrid().model().rowCount() != 977 * 2 + 977 + 1)
            throw Error(QString("The pivot shows %1 lines").arg(view.resultGrid().model().rowCount()));
    };
    return compare({.work = openPivot}, data.fetching(), kRuns);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // C1 differs in every row; C5 has 977 texts.
    const auto sort = [](DataGrid& grid) { grid.columns().sortBy(grid.column("C1"), Qt::DescendingOrder); };
    const auto filter = [](DataGrid& grid) { grid.column("C1").filter("count 1"); };
    const auto group = [](DataGrid& grid) { grid.columns().groupBy(grid.column("C5")); };
    return {{"grid-open", 0.2, opening},
            {"grid-sort", 1.0, [=] { return changing(sort, kRows); }},
            {"grid-filter", 1.0, [=] { return changing(filter, 111'111); }},
            {"grid-group", 1.0, [=] { return changing(group, kRows + 977); }},
            {"grid-export", 1.5, exporting},
            {"pivot-open", 1.0, pivoting}};
}

} // namespace quenley::bench
