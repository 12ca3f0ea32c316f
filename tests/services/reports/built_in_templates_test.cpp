#include "platform/report/model/properties.h"
#include "platform/system/folders.h"
#include "services/reports/report_environment.h"
#include "services/reports/report_fixture.h"

namespace quenley {
namespace {

using BuiltInTemplates = test::ReportFixture;

TEST_F(BuiltInTemplates, EveryShippedOneIsValidInEveryLanguage)
{
    const QFileInfoList files = QDir(resourcePath("reports")).entryInfoList({"*.xml"});
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        for (const char* language : {"EN", "BG", "ES"}) {
            SCOPED_TRACE(file.fileName().toStdString() + ' ' + language);
            const TBuiltInTemplates templates(file.completeBaseName(), language);
            EXPECT_THAT(templates.Untranslated(), testing::IsEmpty());
            for (const TBuiltInTemplates::TEntry& entry : templates.Index()) {
                EXPECT_TRUE(entry.Key.contains(QRegularExpression("^report\\d{4}$"))) << entry.Key.toStdString();
                // Without data every field is a problem, but a fault of syntax throws and an unknown style shows.
                EXPECT_THAT(report::checkTemplate(templates.Load(entry.Key), {.extendScript = AddReportFunctions})
                                .filter("style \""),
                            testing::IsEmpty());
            }
        }
    }
}

// A column that a table sums holds numbers, and numbers stand right: the plan's hours stood left in their column,
// their total under them too.
TEST_F(BuiltInTemplates, ASummedColumnStandsRight)
{
    QStringList left;
    for (const QFileInfo& file : QDir(resourcePath("reports")).entryInfoList({"*.xml"})) {
        const TBuiltInTemplates templates(file.completeBaseName(), "EN");
        for (const TBuiltInTemplates::TEntry& entry : templates.Index()) {
            const report::Node layout = templates.Load(entry.Key);
            // A table's total takes the style and alignment of its column.
            layout.forEach([&](const report::Node& node) {
                if (node.kind == "text" && node.text.startsWith("[SUM(") &&
                    report::Properties(layout, node).text("align") != "right")
                    left << file.completeBaseName() + ' ' + node.text;
            });
        }
    }
    EXPECT_THAT(left, testing::IsEmpty());
}

// A captioned value has room for a date or a code: four captions in one row of the findings report left their
// values 3 mm, and the report printed "A", "1", "1" and "3", "1", "M", "a", "r" one under the other.
TEST_F(BuiltInTemplates, ACaptionedValueHasRoomForItsText)
{
    constexpr double leastWidth = 20; // millimetres: "31 Mar 2026" and "Identified" in the house style
    QStringList narrow;
    for (const QFileInfo& file : QDir(resourcePath("reports")).entryInfoList({"*.xml"})) {
        for (const char* language : {"EN", "BG", "ES"}) {
            const TBuiltInTemplates templates(file.completeBaseName(), language);
            for (const TBuiltInTemplates::TEntry& entry : templates.Index()) {
                const report::Node layout = templates.Load(entry.Key);
                layout.forEach([&](const report::Node& node) {
                    const QStringList styles = node.get("style").split(' ', Qt::SkipEmptyParts);
                    if (styles.contains("value") && node.has("w") && node.get("w").toDouble() < leastWidth)
                        narrow << QString("%1 %2 %3 %4: %5 mm")
                                      .arg(file.completeBaseName(), language, entry.Key, node.text, node.get("w"));
                });
            }
        }
    }
    EXPECT_THAT(narrow, testing::IsEmpty());
}

// A table's name or text column has room for a few words a line: beside the fixed columns of the risk register a
// risk took three lines, and an account's name in the embedded summary of errors stood 14 mm wide.
TEST_F(BuiltInTemplates, ATablesNameOrTextColumnHasRoomForItsWords)
{
    // Millimetres in the house style: "Calder Mills Ltd" on one line, and five words of a sentence.
    constexpr double leastForAName = 28;
    constexpr double leastForAText = 40;
    static const QRegularExpression texts("^\\[([A-Z_]+_(TITLE|NOTE|DESCRIPTION|REASON|TEXT|COMMENT)|RISK_NAME)\\]$");
    // A level's name is a word ("High"); the other names are of people, clients, accounts and papers.
    static const QRegularExpression names("^\\[(?![A-Z_]*LEVEL_NAME\\])[A-Z_]+_NAME\\]$");
    QStringList narrow;
    for (const QFileInfo& file : QDir(resourcePath("reports")).entryInfoList({"*.xml"})) {
        for (const char* language : {"EN", "BG", "ES"}) {
            const TBuiltInTemplates templates(file.completeBaseName(), language);
            for (const TBuiltInTemplates::TEntry& entry : templates.Index()) {
                templates.Load(entry.Key).forEach([&](const report::Node& band) {
                    if (band.kind != "data")
                        return;
                    for (const report::Node& cell : band.children) {
                        const double least = texts.match(cell.text).hasMatch()   ? leastForAText
                                             : names.match(cell.text).hasMatch() ? leastForAName
                                                                                 : 0;
                        if (cell.get("w").toDouble() < least)
                            narrow << QString("%1 %2 %3 %4: %5 mm")
                                          .arg(file.completeBaseName(), language, entry.Key, cell.text, cell.get("w"));
                    }
                });
            }
        }
    }
    EXPECT_THAT(narrow, testing::IsEmpty());
}

// A statement's total counts each amount once. The lines of a section follow the section's own line, which already
// sums them: the statement of financial position printed "Total 288" for assets of 72 held as 48 and 24, adding the
// sections to their lines and assets to liabilities, and an income statement with a section counted it twice. A
// heading that adds nothing leaves its lines to be counted: a total of the top level alone printed 0.
TEST_F(BuiltInTemplates, AStatementsTotalCountsEachAmountOnce)
{
    struct Line
    {
        const char* code;
        int level;
        qint64 current;
        bool counted = true; // no parent adds it to its own value
    };
    const auto printed = [](const QString& type, const QList<Line>& lines) {
        DataSet initial;
        DataSet final;
        for (DataSet* version : {&initial, &final}) {
            version->createTable({Field{"ITEM_SHIF", FieldType::String, 10}, Field{"ITEM_NAME", FieldType::String, 40},
                                  Field{"CURRENT_VALUE", FieldType::BigInt}, Field{"PREVIOUS_VALUE", FieldType::BigInt},
                                  Field{"PREPREVIOUS_VALUE", FieldType::BigInt},
                                  Field{"ITEM_LEVEL", FieldType::Integer}, Field{"ITEM_COUNTED", FieldType::Integer}});
            for (const Line& line : lines)
                version->load({{"ITEM_SHIF", line.code},
                               {"ITEM_NAME", QString("Line %1").arg(line.code)},
                               {"CURRENT_VALUE", line.current},
                               {"PREVIOUS_VALUE", line.current - 1},
                               {"PREPREVIOUS_VALUE", 0},
                               {"ITEM_LEVEL", line.level},
                               {"ITEM_COUNTED", line.counted ? 1 : 0}});
            version->first();
        }
        report::Source initialSource{"mtInitial", initial};
        report::Source finalSource{"mtFinal", final};
        const report::Document document =
            report::prepare(TBuiltInTemplates(type, "EN").Load("report0401"), {{&initialSource, &finalSource}});
        QStringList totals;
        for (const QString& text : test::textsOf(document.pages.at(0)))
            if (text.startsWith("Total"))
                totals << text;
        return totals;
    };
    // A section of two lines, then two single lines: the profit is 413 - 236 - 170.
    EXPECT_THAT(printed("ReportData.IncomeStatementReport",
                        {{"R", 0, 413}, {"R1", 1, 400, false}, {"R2", 1, 13, false}, {"K", 0, -236}, {"O", 0, -170}}),
                testing::ElementsAre("Total|7|4|0", "Total|7|4|0"));
    // A heading that adds none of the lines under it: they are the statement's.
    EXPECT_THAT(
        printed("ReportData.IncomeStatementReport", {{"H", 0, 0}, {"R", 1, 413}, {"K", 1, -236}, {"O", 1, -170}}),
        testing::ElementsAre("Total|7|3|0", "Total|7|3|0"));
    // Assets and liabilities balance; no one sum of the statement's lines means anything.
    EXPECT_THAT(printed("ReportData.StatementFPReport",
                        {{"A", 0, 72}, {"A1", 1, 48}, {"A2", 1, 24}, {"L", 0, 72}, {"L1", 1, 62}, {"L2", 1, 10}}),
                testing::IsEmpty());
}

TEST_F(BuiltInTemplates, OneLayoutServesThreeLanguages)
{
    const auto names = [](const QString& type, const QString& language) {
        QStringList result;
        for (const TBuiltInTemplates::TEntry& entry : TBuiltInTemplates(type, language).Index())
            result << entry.Name;
        return result.join('|');
    };
    EXPECT_EQ(names("Test.Invoice-List", "ES"),
              "Lista de facturas|Lista de facturas (para insertar)|Lista de facturas 2");
    EXPECT_EQ(names("TEST.Invoice-List.Any table", "BG"), "Списък на фактурите|Списък на фактурите 2");
    EXPECT_EQ(names("Test.Invoice-List", "DE"), "");
    EXPECT_EQ(names("Test.Other", "EN"), "");

    const auto firstPage = [&](const QString& key) {
        return test::textsOf(
            report::prepare(TBuiltInTemplates("Test.Invoice-List", "ES").Load(key), ledger.environment()).pages.at(0));
    };
    EXPECT_EQ(firstPage("report9002").first(), "Factura|Valor");
    EXPECT_THAT(firstPage("report9001"), testing::Contains("Factura|Importe"));
    EXPECT_THAT(firstPage("report0000"), testing::IsEmpty());
}

} // namespace
} // namespace quenley
