#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/export/xlsx_writer.h"
#include "platform/grid/model/grid_model.h"
#include "platform/grid/pivot/pivot_view.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "support/benchmark.h"
#include "support/wide_table/wide_table.h"

#include <QApplication>

#include <xlsxwriter.h>

#include <algorithm>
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

/// The rows of a written workbook that hold a cell, and their cells that hold a value, read back by the import's
/// reader of workbooks, from row `first` on.
std::pair<qint64, qint64> readBack(const QString& path, int first)
{
    const std::unique_ptr<sheet::Reader> reader = sheet::openWorkbook(path, sheet::Format::Xlsx);
    reader->select({}, 0);
    std::pair<qint64, qint64> found{0, 0};
    for (sheet::Row row; reader->next(row);) {
        if (row.number < first)
            continue;
        ++found.first;
        found.second += std::ranges::count_if(row.cells, [](const sheet::Cell& cell) { return !cell.isEmpty(); });
    }
    return found;
}

/// The values of the records: what both workbooks must hold.
qint64 valuesOf(const DataSet& rows)
{
    qint64 values = 0;
    for (RowId id : rows.rowIds())
        for (int field = 0; field < rows.fieldCount(); ++field)
            values += !rows.value(id, field).isNull();
    return values;
}

/// Each side's workbook is written once untimed and read back: the grid's holds a row of titles, every record with
/// each of its values, and the footer's row of the two sums; the yardstick's the same records alone.
Measurement exporting()
{
    Fetched data;
    DataGrid grid;
    open(grid, data.rows);
    const QTemporaryDir folder;
    const QString ours = folder.filePath("grid.xlsx");
    const QString theirs = folder.filePath("bare.xlsx");
    const auto exportGrid = [&] { replaceFile(ours, [&](QIODevice& file) { writeXlsx(GridTable(grid), file); }); };
    const std::function<void()> bare = bareExport(data.rows, theirs);
    expectCount("rows in the grid to export", grid.model().rowCount(), kRows);
    const qint64 values = valuesOf(data.rows);
    // Of the twenty columns, C4 and C14 are null in every tenth row.
    expectCount("values of the rows", values, qint64(kRows) * 20 - 2 * kRows / 10);
    exportGrid();
    bare();
    const auto [gridRows, gridValues] = readBack(ours, 2);
    expectCount("rows below the titles in the grid's workbook", gridRows, kRows + 1);
    expectCount("values below the titles in the grid's workbook", gridValues, values + 2);
    const auto [bareRows, bareValues] = readBack(theirs, 1);
    expectCount("rows in the yardstick's workbook", bareRows, kRows);
    expectCount("values in the yardstick's workbook", bareValues, values);
    // Each run writes its workbook anew, so that a run that writes none is told.
    const auto removeWritten = [](const QString& path) {
        return [path] {
            if (!QFile::remove(path))
                throw Error("Nothing was written to " + path);
        };
    };
    return compare({.work = exportGrid, .after = removeWritten(ours)}, {.work = bare, .after = removeWritten(theirs)},
                   kRuns);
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
