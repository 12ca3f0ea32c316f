/*
 * Compares the leading digits in one numeric column of a grid with the shares that Benford's law
 * expects. The constructor lists the columns to choose from in mtFields and keeps one row of
 * parameters in mtParams; Calculate counts with both, fills mtData with a row for each digit group
 * and has the chart drawn from those rows. Report and Print work from the same mtData and from the
 * field remembered at the last Calculate, not from the row now focused. The source data set
 * belongs to the grid and is watched through a QPointer, so it is tested before each use.
 */
#include "financials/benford/benford_form.h"

#include "engagement/reports/audit_report_template.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

#include <QLabel>
#include <QLocale>
#include <QStackedWidget>

namespace quenley {
namespace {

/// Up to so many digit groups each bar has a colour of its own.
constexpr int kColouredBars = 100;

} // namespace

TAuditReportBenford::TAuditReportBenford(DataGrid& grid)
    : TTemplateSDIForm({.Caption = tr("Analysis based on Benford's law"),
                        .Icon = "statistics",
                        .HelpContext = 204010,
                        .Size = {120, 36}}),
      acFirst(this, "acFirst", tr("First"), "first", [this] { SetTest(1, 1); }),
      acSecond(this, "acSecond", tr("Second"), "next", [this] { SetTest(2, 1); }),
      acFirstTwo(this, "acFirstTwo", tr("First two"), "forward", [this] { SetTest(1, 2); }),
      acCalculate(this, "acCalculate", tr("Calculate"), "calculate",
                  {.run = [this] { Calculate(); },
                   .enabled = [this] { return !mtFields.isEmpty() && mtFields.current(); },
                   .primary = true}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.run = [this] { Print(); }, .enabled = [this] { return !mtData.isEmpty(); }}),
      acClose(this, "acClose", tr("Close"), "close", [this] { Close(mrCancel); }),
      FData(grid.dataSet()),
      FChart(new ChartView),
      FChartPane(new QStackedWidget)
{
    mtFields.createTable({Field{"FIELD_NAME", FieldType::String, 63}.hidden(),
                          Field{"FIELD_LABEL", tr("Field"), FieldType::String, 255}});
    mtFields.setReadOnly(true);
    const QString preselected =
        grid.currentColumn() && grid.currentColumn()->field() ? grid.currentColumn()->field()->name() : QString();
    // The numeric columns that the grid shows, by their titles, which tell a debit sum from a credit sum.
    for (const GridColumn* column : grid.columns().all()) {
        const Field* field = column->field();
        // Hidden columns and columns without a field are passed over, and Booleans are ruled out
        // separately from the numeric test.
        if (!column->isVisible() || !field || !isNumeric(field->type()) || field->type() == FieldType::Boolean)
            continue;
        mtFields.load({{"FIELD_NAME", field->name()}, {"FIELD_LABEL", column->caption()}});
    }
    // The grid's current column may be missing from the list, for example when it holds text; the
    // first field is then chosen. An empty list leaves acCalculate disabled.
    if (!mtFields.locate("FIELD_NAME", preselected))
        mtFields.first();

    // The ranges limit each value by itself, while CountBenford also throws when position and
    // digits add up to more than 18: 9 and 9 pass, 9 and 10 do not.
    mtParams.createTable({Field{"DEVIATION", tr("Deviation (%)"), FieldType::Integer}.range(1, 100).initially(10),
                          Field{"POSITION", tr("Position"), FieldType::Integer}.range(1, 17).initially(1),
                          Field{"DIGITS", tr("Digits"), FieldType::Integer}.range(1, 17).initially(1)});
    // This one row is the whole parameter table; the inputs edit it, and Calculate, the cell style
    // and Report read it.
    mtParams.append();
    mtParams.post();

    mtData.createTable({Field{"DIGITS", tr("Digits"), FieldType::BigInt},
                        Field{"MATCHES", tr("Matches"), FieldType::BigInt},
                        Field{"VALUE", tr("Value"), FieldType::Decimal, 2}.format(",##0.00"),
                        Field{"FREQUENCY", tr("Frequency"), FieldType::Double}.format("0.0000"),
                        Field{"BENFORD", tr("Benford"), FieldType::Double}.format("0.0000"),
                        Field{"DEVIATION", tr("Deviation"), FieldType::Double}.format("0.0000")});
    mtData.setReadOnly(true);
    FChart->setObjectName("chBenford");
    FChart->setMinimumHeight(160);
    // Until the first count the chart has nothing to draw: a blank pane there reads as a broken window.
    auto* notice =
        new QLabel(tr("Choose a field and press Calculate to compare its leading digits with Benford's law."));
    notice->setObjectName("lblNoCount");
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setForegroundRole(QPalette::PlaceholderText);
    // A QStackedWidget shows the first page added to it, so the notice has to go in before the
    // chart; ShowChart switches the page.
    FChartPane->addWidget(notice);
    FChartPane->addWidget(FChart);
}

TAuditReportBenford::~TAuditReportBenford() = default;

Layout TAuditReportBenford::BuildLayout()
{
    const QColor error = AppProperties().ColorsProperties.ErrorsColors.ErrorValue;
    return Column{
        Splitter{
            Group{tr("Fields"), Grid{grFields, mtFields}.list().columns({GridColumn{"FIELD_LABEL"}.stretch()})}.width(
                28),
            Column{Group{tr("Parameters"),
                         Column{Input{mtParams, "DEVIATION", {.spin = true}},
                                Input{mtParams, "POSITION", {.spin = true}}, Input{mtParams, "DIGITS", {.spin = true}},
                                Across{Button{acFirst}, Button{acSecond}, Button{acFirstTwo}, Stretch{}}}},
                   Splitter{Grid{grData, mtData}
                                .readOnly()
                                .remember({})
                                .columns({GridColumn{"DIGITS"}.width(60), GridColumn{"MATCHES"}.width(70).sum(),
                                          GridColumn{"VALUE"}.width(140).sum(), GridColumn{"FREQUENCY"}.width(80),
                                          GridColumn{"BENFORD"}.width(80), GridColumn{"DEVIATION"}.width(80)})
                                .style([this, error](const GridCell& cell, CellStyle& style) {
                                    // The tolerance is looked up whenever a cell is styled, so it
                                    // takes effect without a new count. The comparison is strict:
                                    // with a tolerance of 10, a deviation of exactly 10 keeps the
                                    // normal colour.
                                    if (cell.row["DEVIATION"].toDouble() > mtParams["DEVIATION"].toDouble())
                                        style.color = error;
                                }),
                            Item{FChartPane}}
                       .vertical()}}
            .stretch(1),
        Buttons{acCalculate, acPrint, Stretch{}, acClose}};
}

// Fills in the parameters without counting. The preset for the first two digits, SetTest(1, 2),
// gives a threshold of 10^(1 + 2 - 1) = 100, so 99 is left out and 100 falls into group 10.
void TAuditReportBenford::SetTest(int position, int digits)
{
    mtParams.set("POSITION", position);
    mtParams.set("DIGITS", digits);
    mtParams.post();
}

void TAuditReportBenford::Calculate()
{
    const Row chosen = mtFields.current();
    if (!chosen)
        return;
    // Takes over a parameter that is still being edited before the values are read below.
    mtParams.post();
    const QString field = chosen["FIELD_NAME"].toString();
    // FData turns null when the grid's data set is destroyed; the data set may also have been
    // closed or have lost the field since the list was made.
    if (!FData || !FData->isOpen() || FData->fieldIndex(field) < 0) {
        showError(tr("The selected column is not numeric."));
        return;
    }
    const WaitCursor busy;
    FSelectedField = field;
    FTest = {mtParams["POSITION"].toInt(), mtParams["DIGITS"].toInt()};
    const std::vector<TBenfordGroup> groups = CountBenford(*FData, field, FTest);
    // The base of the percentages is the number of values counted, not of rows, so the frequencies
    // add up to 100. Without groups the total stays 0, but the loop that divides by it does not
    // run either.
    qint64 total = 0;
    for (const TBenfordGroup& group : groups)
        total += group.Matches;

    const DataSet::Batch batch(mtData);
    mtData.clear();
    for (const TBenfordGroup& group : groups) {
        // If 70 of 200 counted values start with 1, the frequency is 35.0, Benford expects 100 ×
        // log10(2) = 30.103, and the deviation is 4.897, in percentage points rather than relative
        // to the expected share.
        const double frequency = 100.0 * double(group.Matches) / double(total);
        const double expected = BenfordExpected(group.Digits, FTest);
        mtData.load({{"DIGITS", group.Digits},
                     {"MATCHES", group.Matches},
                     {"VALUE", group.Value},
                     {"FREQUENCY", frequency},
                     {"BENFORD", expected},
                     {"DEVIATION", std::abs(frequency - expected)}});
    }
    mtData.first();
    ShowChart();
}

void TAuditReportBenford::ShowChart()
{
    // The window's own base colour, so that the chart is no bright patch in the dark palette.
    Chart chart{.legend = false,
                .axesVisible = false,
                .background = FChartPane->palette().color(QPalette::Base),
                .margins = QMargins{2, 2, 2, 2}};
    // One set per group, each with its value at its own place only, gives every bar a colour of its own. A set has a
    // value at every place, so that costs the square of the groups: past a hundred of them, which no eye tells apart
    // by colour, the bars stand in one set, or a test of three or four digits over a large journal would not end.
    Chart::Series expected{.kind = Chart::Series::Kind::Line, .color = Qt::red, .lineWidth = 2};
    const std::vector<Row> rows = mtData.rows();
    const int count = int(rows.size());
    const bool coloured = count <= kColouredBars;
    // The single set must be in place before the loop, which appends to chart.series.front().
    if (!coloured)
        chart.series.push_back(Chart::Series{.kind = Chart::Series::Kind::StackedBars,
                                             .name = tr("Frequency"),
                                             .color = QColor::fromHsv(210, 140, 220),
                                             .outlined = false});
    double highest = 0;
    for (int i = 0; i < count; ++i) {
        const double frequency = rows[i]["FREQUENCY"].toDouble();
        if (coloured) {
            // The hues are spread evenly round the colour circle: nine groups lie 40 degrees
            // apart, so the fourth, i = 3, gets 120.
            Chart::Series& set = chart.series.emplace_back(
                Chart::Series{.kind = Chart::Series::Kind::StackedBars,
                              .name = rows[i]["DIGITS"].toString(),
                              .color = QColor::fromHsv((i * 360 / std::max(1, count)) % 360, 140, 220)});
            // The zeros add no height to the stack, so at each place just the group's own bar
            // shows.
            for (int j = 0; j < count; ++j)
                set.values << (i == j ? frequency : 0.0);
        } else {
            chart.series.front().values << frequency;
        }
        expected.values << rows[i]["BENFORD"].toDouble();
        chart.categories << rows[i]["DIGITS"].toString();
        highest = std::max({highest, frequency, rows[i]["BENFORD"].toDouble()});
    }
    // Added after the loop, so that the front of the list is the bar set while the loop fills it.
    chart.series.push_back(std::move(expected));
    // Leaves 5 percent of headroom: a highest value of 30.103 gives an upper end of about 31.618.
    // The added 0.01 keeps the range from collapsing to nothing when there are no rows.
    chart.valueRange = {0, highest * 1.05 + 0.01};
    FChart->setChart(std::move(chart));
    FChartPane->setCurrentWidget(FChart);
}

void TAuditReportBenford::Print()
{
    // Without a report there is nothing to show, and the call ends silently.
    if (const std::unique_ptr<TReportTemplate> report = Report())
        report->ShowReports();
}

std::unique_ptr<TReportTemplate> TAuditReportBenford::Report()
{
    if (!FData || !FData->isOpen() || FData->fieldIndex(FSelectedField) < 0)
        return nullptr;
    auto made = std::make_unique<TAuditDataReportTemplate>("Reports", "Benford");
    TReportTemplate& report = *made;
    report.Params.AddParam("Deviation", QLocale().toString(mtParams["DEVIATION"].toInt()));
    // Looked up by the field of the last Calculate, since the user may have moved to another row
    // since. The caption from the list is preferred to the field's own label, as it is the title
    // the user saw in the grid.
    const Row chosen = mtFields.find("FIELD_NAME", FSelectedField);
    report.Params.AddParam("Field", chosen ? chosen["FIELD_LABEL"].toString() : FData->field(FSelectedField).label());
    report.DatasetList.AddDataSet(mtData, tr("Data"), "mtData");
    return made;
}

void ShowBenford(DataGrid& grid)
{
    TInstance<TAuditReportBenford>(grid).ShowModal();
}

} // namespace quenley
