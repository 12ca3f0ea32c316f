#include "app/sample/sample_workbook.h"

#include "app/sample/sample_package.h"

#include <QStringList>

namespace quenley {
namespace {

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

struct Customer
{
    const char* name;
    int notDue, upTo30, upTo60, upTo90, over90;
};

// Calder Mills' sales ledger at the year end, in pounds: the customers of the sales journal, with what each still
// owes of its invoices, aged from their 30 days' terms. The December invoices are not due yet, 20417 of Aire Valley
// Mills among them; the whole agrees to the trade debtors of the trial balance, 48,200.
const Customer kCustomers[] = {
    {"Aire Valley Mills", 1'850, 2'810, 0, 0, 0},       {"Moorside Textiles", 0, 4'415, 0, 0, 4'680},
    {"Northgate Retail", 10'870, 0, 0, 0, 0},           {"Pennine Outfitters", 13'505, 0, 0, 0, 0},
    {"Ribble Home Furnishings", 7'830, 0, 0, 2'240, 0},
};

QString escaped(QString text)
{
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

QString textCell(const QString& address, const QString& text)
{
    return QString(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)").arg(address, escaped(text));
}

QString numberCell(const QString& address, qint64 value)
{
    return QString(R"(<c r="%1"><v>%2</v></c>)").arg(address).arg(value);
}

/// With the value that it comes to, so that a reader that does not calculate shows it too.
QString formulaCell(const QString& address, const QString& formula, double value)
{
    return QString(R"(<c r="%1"><f>%2</f><v>%3</v></c>)").arg(address, formula).arg(value);
}

QString row(int number, const QStringList& cells)
{
    return QString(R"(<row r="%1">%2</row>)").arg(number).arg(cells.join(QString()));
}

QString column(int index)
{
    return QString(QChar('A' + index));
}

QString sheet(bool filled, const SampleYears& years)
{
    const QStringList headings{"Customer", "Not due", "1-30 days", "31-60 days", "61-90 days", "Over 90 days", "Total"};
    // The blank sheet is the methodology's, which every client's engagement starts from, so it names none.
    const QString title = filled ? years.text("Calder Mills Ltd: trade receivables at 31 December 2025")
                                 : "Trade receivables at the year end";
    QStringList rows{row(1, {textCell("A1", title)}),
                     row(2, {textCell("A2", "Prepared from the sales ledger; agreed to the trial balance.")})};
    QStringList heading;
    for (int i = 0; i < headings.size(); ++i)
        heading << textCell(column(i) + "4", headings[i]);
    rows << row(4, heading);

    const int first = 5;
    const int count = filled ? int(std::size(kCustomers)) : 6;
    qint64 totals[6] = {};
    for (int i = 0; i < count; ++i) {
        const int line = first + i;
        QStringList cells;
        qint64 sum = 0;
        if (filled) {
            const Customer& customer = kCustomers[i];
            const qint64 amounts[] = {customer.notDue, customer.upTo30, customer.upTo60, customer.upTo90,
                                      customer.over90};
            cells << textCell(QString("A%1").arg(line), customer.name);
            for (int a = 0; a < 5; ++a) {
                cells << numberCell(column(a + 1) + QString::number(line), amounts[a]);
                sum += amounts[a];
                totals[a] += amounts[a];
            }
            totals[5] += sum;
        }
        cells << formulaCell(QString("G%1").arg(line), QString("SUM(B%1:F%1)").arg(line), double(sum));
        rows << row(line, cells);
    }

    const int last = first + count - 1;
    const int total = last + 1;
    QStringList totalCells{textCell(QString("A%1").arg(total), "Total")};
    for (int a = 0; a < 6; ++a) {
        const QString letter = column(a + 1);
        totalCells << formulaCell(letter + QString::number(total),
                                  QString("SUM(%1%2:%1%3)").arg(letter).arg(first).arg(last), double(totals[a]));
    }
    rows << row(total, totalCells);
    const int provision = total + 2;
    rows << row(provision,
                {textCell(QString("A%1").arg(provision), "Provision: half of what is over 90 days"),
                 formulaCell(QString("G%1").arg(provision), QString("F%1/2").arg(total), double(totals[4]) / 2)});
    return QString(kXmlDeclaration) +
           QString(R"(<worksheet xmlns="%1"><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>)"
                   R"(<cols><col min="1" max="1" width="38" customWidth="1"/>)"
                   R"(<col min="2" max="7" width="13" customWidth="1"/></cols><sheetData>)")
               .arg(kMain) +
           rows.join(QString()) +
           // The seven columns are wider than a portrait page: the sheet prints across one landscape page.
           R"(</sheetData><pageSetup orientation="landscape" fitToWidth="1" fitToHeight="1"/></worksheet>)";
}

} // namespace

QByteArray sampleAgeingWorkbook(bool filled, const SampleYears& years)
{
    const QString workbook = QString(kXmlDeclaration) + QString(R"(<workbook xmlns="%1" xmlns:r="%2"><sheets>)"
                                                                R"(<sheet name="Ageing" sheetId="1" r:id="rId1"/>)"
                                                                R"(</sheets></workbook>)")
                                                            .arg(kMain, kDocumentRelationships);
    return officePackage(
        {{"xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
          workbook.toUtf8()},
         {"xl/_rels/workbook.xml.rels", {}, singleRelationship("worksheet", "worksheets/sheet1.xml").toUtf8()},
         {"xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml",
          sheet(filled, years).toUtf8()}});
}

} // namespace quenley
