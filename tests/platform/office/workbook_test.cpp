/*
 * Workbooks are filled in memory, saved to bytes, and checked in two ways: by opening the bytes as
 * a new Workbook, or by XPath queries on the parts of the saved package. The first way shows that
 * reading and writing agree, the second what really stands in the file. Edits come before save(),
 * since a saved copy doesn't follow later changes to its book. Ranges are given as first row,
 * first column, last row, last column, counted from 1.
 */
#include "platform/office/workbook.h"

#include "support/office/office_samples.h"

namespace quenley::test {

using enum OfficeFormat;

TEST(Workbook, ValuesKeepTheirTypesAndTextNeverBecomesAFormula)
{
    // setValues() and enter() both keep "=1+1" as text, so a formula comes in through
    // setFormula(). enter() does turn "12.5" into a number.
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.range({1, 1, 2, 3}).setValues({{"=1+1", 2.5, QDate(2024, 3, 1)}, {"007", QVariant(), true}});
    // The formula is written for the range's first cell and shifts for the next: A3 gets =B1*2,
    // which is 5, and B3 gets =C1*2, twice the date's day number 45352, which is 90704.
    sheet.range({3, 1, 3, 2}).setFormula("=B1*2");
    sheet.cell(4, 1).enter("12.5");
    sheet.cell(4, 2).enter("=1+1");
    sheet.cell(4, 3).setFormula("=1/0");

    // The xls format has no types of its own for dates and booleans, so they come back as the
    // numbers 45352 and 1. The date's number format survives, which is why its text still reads as
    // a date.
    const Worksheet saved = Workbook(book.save(Xls), Xls).sheet(1);
    EXPECT_EQ(
        saved.usedRange().values(),
        (CellValues{
            {"=1+1", 2.5, 45352.0}, {"007", QVariant(), 1.0}, {5.0, 90704.0, QVariant()}, {12.5, "=1+1", QVariant()}}));
    EXPECT_TRUE(saved.cell(1, 3).text().startsWith("03/01/"));
    EXPECT_EQ(sheet.cell(2, 3).text(), "TRUE");
    EXPECT_EQ(saved.cell(3, 2).formula(), "=C1*2");
    EXPECT_EQ(saved.cell(1, 1).formula(), "");
    EXPECT_TRUE(saved.cell(4, 3).hasError());
}

TEST(Workbook, FormatsReachTheFile)
{
    Workbook book;
    Worksheet sheet = book.addSheet("Questions");
    sheet.cell(1, 2).setValue("Title");
    sheet.range({1, 2, 1, 5}).merge();
    // Fields that aren't named here stay unset.
    sheet.cell(2, 2).setFormat({.fontSize = 15,
                                .bold = true,
                                .italic = true,
                                .background = QColor(Qt::yellow),
                                .indent = 2,
                                .wrapped = true,
                                .locked = false,
                                .numberFormat = "#,##0.00"});
    sheet.cell(2, 2).drawGrid();
    // The grid and the format must be in place before they are copied. B4 is checked below, and it
    // has them from this copy alone.
    sheet.cell(2, 2).copyFormatsTo(sheet.range({3, 2, 4, 2}));
    sheet.setColumnWidth(3, 50);
    sheet.setColumnHidden(4, true);
    sheet.setRowHidden(3, true);
    // The second sheet becomes the active one before the first is hidden.
    sheet.activate();
    book.sheet(1).setVisible(false);

    const QByteArray file = book.save();
    const auto query = [&](const QString& xpath) { return queryPart(file, "xl/worksheets/sheet2.xml", xpath); };
    EXPECT_EQ(query("//x:mergeCell/@ref"), "B1:E1");
    // The width in the file may differ a little from the one asked for, hence the tolerance.
    EXPECT_NEAR(query("//x:col[@min=3]/@width").toDouble(), 50, 1.5);
    EXPECT_EQ(query("//x:col[@min=4]/@hidden"), "true");
    EXPECT_EQ(query("//x:row[@r=3]/@hidden"), "true");
    EXPECT_EQ(query("//x:c[@r='B4']/@s"), query("//x:c[@r='B2']/@s"));
    EXPECT_EQ(queryPart(file, "xl/workbook.xml", "//x:sheet[1]/@state"), "hidden");
    EXPECT_EQ(queryPart(file, "xl/styles.xml", "count(//x:border[x:top/@style='thin'][x:left/@style='thin'])"), "1");

    // The sheet is found although its name is given in lower case.
    const CellFormat format = Workbook(file).findSheet("questions")->cell(4, 2).format();
    EXPECT_EQ(format.fontSize, 15);
    EXPECT_EQ(format.indent, 2);
    EXPECT_EQ(format.background, QColor(Qt::yellow));
    EXPECT_EQ(format.numberFormat, "#,##0.00");
    EXPECT_TRUE(*format.bold && *format.italic && *format.wrapped && !*format.locked);
    // The printed text starts with the second sheet, so the hidden first one puts nothing before
    // it.
    EXPECT_EQ(pdfText(book.printout()).left(15), "Questions Title");
}

TEST(Workbook, NotesOfCellsReachBothFormats)
{
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.cell(1, 2).setValue("Level");
    sheet.cell(1, 2).setNote("Level of item\r\n(Parent Level + 1)");
    // A second note on a cell replaces the first: three calls leave two comments in the file.
    sheet.cell(1, 2).setNote("Level of item (Parent Level + 1)");
    sheet.cell(3, 1).setNote("Second");

    EXPECT_EQ(queryPart(book.save(), "xl/comments1.xml", "count(//x:comment)"), "2");
    EXPECT_EQ(queryPart(book.save(), "xl/comments1.xml", "//x:comment[@ref='B1']"), "Level of item (Parent Level + 1)");
    const Worksheet saved = Workbook(book.save(Xls), Xls).sheet(1);
    EXPECT_EQ(saved.cell(1, 2).note(), "Level of item (Parent Level + 1)");
    EXPECT_EQ(saved.cell(3, 1).note(), "Second");
    EXPECT_EQ(saved.cell(2, 2).note(), "");
}

TEST(Workbook, ANamedBlockGrowsAndSortsWithItsNeighboursAndFormats)
{
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.setName("Auditor's list");
    // Rows may be shorter than the range; the cells they leave out are empty.
    sheet.range({2, 2, 5, 4}).setValues({{"ID"}, {"remove", "gone"}, {9, "nine", "comment"}, {5, "five"}});
    sheet.cell(4, 3).setFormat({.struckOut = true});
    book.defineName("Document.Tickmarks", sheet.range({2, 2, 5, 3}));

    sheet.insertRows(6, 1);
    sheet.cell(6, 2).setValue(7);
    // Sorting by column 2 puts numbers before text: 5, 7, 9, "remove". The row to be dropped thus
    // ends up last, at row 6, where the next line deletes it.
    sheet.sortRows(3, 6, 2);
    sheet.deleteRows(6, 1);
    // Defining the name again moves it to the new range, now with the comments' column, and adds
    // no second name.
    book.defineName("Document.Tickmarks", sheet.range({2, 2, 5, 4}));

    const Workbook saved(book.save());
    EXPECT_EQ(saved.names(), QStringList{"Document.Tickmarks"});
    EXPECT_FALSE(saved.namedRange("Other"));
    EXPECT_TRUE(Workbook(book.save(Xls), Xls).namedRange("Document.Tickmarks"));
    const CellRange block = saved.namedRange("document.tickmarks").value();
    EXPECT_EQ(block.values().mid(1),
              (CellValues{{5.0, "five", QVariant()}, {7.0, QVariant(), QVariant()}, {9.0, "nine", "comment"}}));
    // Cells count from the block's own corner, so this is C5 of the sheet: "nine", whose
    // strike-out moved with it from row 4.
    EXPECT_EQ(block.cell(4, 2).format().struckOut, true);
    EXPECT_EQ(block.cell(2, 2).format().struckOut, false);
}

TEST(Workbook, AnXmlMapFillsItsCellsAndSurvivesWithTheMacros)
{
    Workbook book(sampleLedger(), Xlsm);
    EXPECT_EQ(book.names(), (QStringList{"Client", "Double"}));
    const XmlMap map = book.xmlMaps().value(0);
    EXPECT_EQ(map.name, "Ledger_Map");
    EXPECT_THROW(book.importXml(map, "<Other/>"), OfficeError);
    // The inserted row moves the mapped cells down, and the import must follow them: the client is
    // now in B2 and the table's first line in row 6.
    book.sheet(1).insertRows(1, 1);
    book.importXml(map, R"(<Ledger><Client>Acme</Client><Line code="01"><Amount>1.5</Amount></Line><Line code="02"/>
                           <Line code="03"><Amount>4</Amount></Line></Ledger>)");
    // A line without an amount leaves its cell empty and doesn't shift the later ones.
    EXPECT_EQ(book.sheet(1).range({6, 1, 8, 2}).values(), (CellValues{{"01", 1.5}, {"02", QVariant()}, {"03", 4.0}}));
    EXPECT_EQ(book.sheet(1).cell(10, 1).text(), "Below");
    EXPECT_EQ(book.namedRange("Double")->value(), 3.0);

    const QByteArray saved = book.save();
    EXPECT_EQ(packagePart(saved, "xl/vbaProject.bin"), sampleMacros());
    EXPECT_EQ(packagePart(saved, "xl/xmlMaps.xml"), packagePart(sampleLedger(), "xl/xmlMaps.xml"));
    EXPECT_EQ(queryPart(saved, "xl/workbook.xml", "concat(//@codeName, count(//x:definedName))"), "ThisWorkbook2");
    EXPECT_EQ(queryPart(saved, "xl/tables/tableSingleCells1.xml", "concat(//@r, //@xpath)"), "B2/Ledger/Client");
    EXPECT_EQ(queryPart(saved, "xl/tables/table1.xml", "concat(/*/@ref, //x:tableColumn[2]/*/@xpath)"),
              "A5:B8/Ledger/Line/Amount");

    Workbook again(saved, Xlsm);
    again.importXml(again.xmlMaps().value(0), R"(<Ledger><Client>Beta</Client><Line code="09"/></Ledger>)");
    EXPECT_EQ(again.namedRange("Client")->text(), "Beta");
    // One line instead of three shrinks the table by two rows, and the cells beneath move up with
    // it: "Below" goes from row 10 to row 8.
    EXPECT_EQ(again.sheet(1).range({6, 1, 8, 1}).values(), (CellValues{{"09"}, {QVariant()}, {"Below"}}));
}

} // namespace quenley::test
