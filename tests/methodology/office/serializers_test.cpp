/*
 * Fills office files from a small tree of reflected objects and reads them back, through an open
 * workbook, a closed xlsx package and a Word document in the old binary format. Each object
 * describes its properties by name, and a serializer matches the dotted path of a property with a
 * defined name, a document property, a field or a text box. The workbook tests share the layout
 * from nameCells and, but for the one on a name of several cells, the values from sampleData, so
 * changing either shifts the expected cells.
 */
#include "methodology/office/office_serializers.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "support/office/office_samples.h"
#include "util/office/open_xml_tools.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using enum OfficeFormat;

// As a nested object it adds its property name to the path, as in "Materiality.Value". BasedOn is
// also the beginning of BasedOnName, so a search by prefix would confuse the two.
struct TMateriality : reflect::Object
{
    double BasedOn = 0;
    QString BasedOnName;
    qint64 Value = 0;

    void describe(reflect::Properties& p) override
    {
        p.add("BasedOn", BasedOn);
        p.add("BasedOnName", BasedOnName);
        p.add("Value", Value);
    }
};

struct TRisk : reflect::Object
{
    QString Name;

    void describe(reflect::Properties& p) override { p.add("Name", Name); }
};

struct TEngagementData : reflect::Object
{
    QString Client;
    QString Formula;
    qint64 Year = 0;
    QStringList Lines;
    TMateriality Materiality;
    // List elements are addressed by type and not by index: both risks share the one name
    // "Risks.TRisk.Name".
    std::vector<std::unique_ptr<TRisk>> Risks;

    void describe(reflect::Properties& p) override
    {
        p.add("Client", Client);
        p.add("Formula", Formula);
        p.add("Year", Year);
        p.add("Lines", Lines);
        p.add("Materiality", Materiality);
        p.addList<TRisk>("Risks", Risks);
    }
};

TEngagementData sampleData()
{
    TEngagementData data;
    data.Client = "Acme";
    // Starts with an equals sign, so a writer that passed it on as a formula would leave 2 in the
    // cell instead of this text.
    data.Formula = "=1+1";
    data.Year = 2024;
    data.Lines = {"Cash", "Bank"};
    data.Materiality.BasedOn = 1250.5;
    data.Materiality.BasedOnName = "Revenue";
    data.Materiality.Value = 25000;
    data.Risks.push_back(std::make_unique<TRisk>());
    data.Risks.push_back(std::make_unique<TRisk>());
    data.Risks[0]->Name = "Fraud";
    data.Risks[1]->Name = "Going concern";
    return data;
}

/// A sheet with a cell for each name, and a formula that depends on the year.
void nameCells(Workbook& book)
{
    Worksheet sheet = book.sheet(1);
    // The position in this list decides the cell: index 0 is B1, index 2 (Year) is B3 and index 8
    // (Total) is B9. The string list is named with a trailing dot.
    const QStringList names{"Client",
                            "Formula",
                            "Year",
                            "Lines.",
                            "Materiality.BasedOn",
                            "Materiality.BasedOnName",
                            "Materiality.Value",
                            "Risks.TRisk.Name",
                            "Total"};
    for (int row = 0; row < names.size(); ++row)
        book.defineName(names[row], sheet.cell(row + 1, 2));
    // Reads the Year cell, so a year of 2024 must give 2025. No property is called Total, so the
    // serializers have nothing to write here.
    sheet.cell(9, 2).setFormula("=B3+1");
    // Two rows by two columns, A12 to B13, clear of the single cells above.
    book.defineName("Block", sheet.range({12, 1, 13, 2}));
}

ContentControl tagged(const TextDocument& document, const QString& tag)
{
    // The tag must exist in the document, because the result of the search is dereferenced without
    // a check.
    const QList<ContentControl> controls = document.contentControls();
    return *std::ranges::find(controls, tag, &ContentControl::tag);
}

TEST(OfficeSerializers, FillAWorkbooksNamesKeepTheirFormulasAndReadEditedValuesBack)
{
    Workbook book;
    nameCells(book);
    TEngagementData data = sampleData();
    TExcelSerializer().WriteToWorkbook(data, book);
    Worksheet sheet = book.sheet(1);
    // Numbers come back as doubles and the list as one text joined by commas. Both risks go to the
    // same cell in turn, so the last one, "Going concern", remains.
    EXPECT_EQ(sheet.range({1, 2, 9, 2}).values(), (CellValues{{"Acme"},
                                                              {"=1+1"},
                                                              {2024.0},
                                                              {"Cash,Bank"},
                                                              {1250.5},
                                                              {"Revenue"},
                                                              {25000.0},
                                                              {"Going concern"},
                                                              {2025.0}}));
    EXPECT_EQ(sheet.cell(9, 2).formula(), "=B3+1");

    sheet.cell(1, 2).setValue("Beta");
    sheet.cell(6, 2).setValue("Assets");
    sheet.cell(8, 2).setValue("Fraud");
    TEngagementData read;
    // The two risks are in place before the read, and each takes the value of the one shared cell,
    // hence "Fraud" twice below.
    read.Risks.push_back(std::make_unique<TRisk>());
    read.Risks.push_back(std::make_unique<TRisk>());
    // Kept in a variable because NeedsSave is asked after the read.
    TExcelSerializer reader;
    reader.ReadFromWorkbook(read, book);
    EXPECT_TRUE(reader.NeedsSave);
    EXPECT_EQ(read.Client, "Beta");
    EXPECT_EQ(read.Year, 2024);
    EXPECT_EQ(read.Lines, (QStringList{"Cash", "Bank"}));
    EXPECT_EQ(read.Materiality.BasedOn, 1250.5);
    EXPECT_EQ(read.Materiality.BasedOnName, "Assets");
    EXPECT_EQ(read.Risks[0]->Name, "Fraud");
    EXPECT_EQ(read.Risks[1]->Name, "Fraud");

    // What the workbook does not name keeps its value, and a limit writes only what it lists.
    Workbook bare;
    bare.defineName("Year", bare.sheet(1).cell(1, 1));
    // A text that is no number cannot become the integer Year, so the read throws. Client has no
    // name in this workbook and keeps "Acme".
    bare.sheet(1).cell(1, 1).setValue("twenty");
    TEngagementData untouched = sampleData();
    EXPECT_THROW(TExcelSerializer().ReadFromWorkbook(untouched, bare), Error);
    EXPECT_EQ(untouched.Client, "Acme");
    Workbook limited;
    nameCells(limited);
    TExcelSerializer writer;
    writer.LimitParameters = true;
    writer.LimitParametersList = {"Year"};
    writer.WriteToWorkbook(data, limited);
    // Client and Formula are named too, but they are not in the list, so B1 and B2 stay empty and
    // only B3 is filled.
    EXPECT_EQ(limited.sheet(1).range({1, 2, 3, 2}).values(), (CellValues{{QVariant()}, {QVariant()}, {2024.0}}));
}

TEST(OfficeSerializers, FillAClosedWorkbookWithoutTheOffice)
{
    Workbook book;
    nameCells(book);
    TXLSXDocument document;
    // The document works on the bytes of a saved file, so the names and the formula must survive
    // the save before anything can be filled.
    document.OpenBytes(book.save(Xlsx));
    TEngagementData data = sampleData();
    TOpenXMLExcelSerializer().WriteToWorkbook(data, document);
    EXPECT_EQ(document.GetValue("Materiality.BasedOnName"), "Revenue");
    // This class returns values as text, where the open workbook gives the double 2024.0.
    EXPECT_EQ(document.GetValue("Year"), "2024");

    // Opening the filled bytes as a workbook shows what a reader of the file gets: Total follows
    // the new year, 2024 + 1 = 2025, and still has its formula.
    const Workbook opened(document.Bytes(), Xlsx);
    EXPECT_EQ(opened.sheet(1).cell(9, 2).value(), 2025.0);
    EXPECT_EQ(opened.sheet(1).cell(2, 2).value(), "=1+1");
    EXPECT_EQ(opened.sheet(1).cell(9, 2).formula(), "=B3+1");

    document.SetValue("Client", "Beta");
    TEngagementData read;
    TOpenXMLExcelSerializer().ReadFromWorkbook(read, document);
    EXPECT_EQ(read.Client, "Beta");
    // The number made the whole way through the file and back into an integer.
    EXPECT_EQ(read.Materiality.Value, 25000);
}

struct TBlock : reflect::Object
{
    // Bears the name of the range of four cells from nameCells.
    QString Block;

    void describe(reflect::Properties& p) override { p.add("Block", Block); }
};

TEST(OfficeSerializers, ANameOfSeveralCellsReadsItsFirstCellOpenOrClosed)
{
    Workbook book;
    nameCells(book);
    Worksheet sheet = book.sheet(1);
    // Opposite corners get different texts, so the result tells which cell was read: A12 holds
    // "first", B13 holds "last".
    sheet.cell(12, 1).setValue("first");
    sheet.cell(13, 2).setValue("last");

    TBlock read;
    TExcelSerializer().ReadFromWorkbook(read, book);
    EXPECT_EQ(read.Block, "first");
    TXLSXDocument closed;
    closed.OpenBytes(book.save(Xlsx));
    TBlock readClosed;
    TOpenXMLExcelSerializer().ReadFromWorkbook(readClosed, closed);
    EXPECT_EQ(readClosed.Block, "first");

    TBlock written;
    written.Block = "filled";
    TExcelSerializer().WriteToWorkbook(written, book);
    EXPECT_EQ(sheet.cell(12, 1).value(), "filled");
    TExcelSerializer().ReadFromWorkbook(read, book);
    EXPECT_EQ(read.Block, "filled");
    // The closed copy was saved before "filled" was written to the open workbook, so this value
    // can only come from the write on this line.
    TOpenXMLExcelSerializer().WriteToWorkbook(written, closed);
    EXPECT_EQ(closed.GetValue("Block"), "filled");
}

TEST(OfficeSerializers, FillADocumentsPropertiesFieldsAndTextBoxes)
{
    TextDocument letter(sampleLetter());
    // After these two replacements the letter shows BasedOnName through a property field, and
    // Client through a text box that stands where the Conclusion control was.
    letter.replaceByPropertyField(tagged(letter, "Client"), "Materiality.BasedOnName");
    letter.replaceByTextBox(tagged(letter, "Conclusion"), "Client");
    // Saving as Doc and loading again gives the serializer a document that has been through the
    // old format.
    TextDocument old(letter.save(Doc), Doc);

    TEngagementData data = sampleData();
    TWord2003Serializer().WriteToWord2003(data, old);
    TextDocument reopened(old.save(), Doc);
    // Year and BasedOn have neither a field nor a text box in the letter, yet they are stored as
    // document properties.
    EXPECT_EQ(reopened.property("Year"), 2024);
    EXPECT_EQ(reopened.property("Materiality.BasedOn"), 1250.5);
    EXPECT_EQ(reopened.propertyFieldText("Materiality.BasedOnName"), "Revenue");
    EXPECT_EQ(reopened.textBoxText("Client"), "Acme");
    // A value that has a text box goes there and is not stored as a property as well.
    EXPECT_FALSE(reopened.propertyNames().contains("Client"));

    // A field is found by its whole name: that of BasedOnName does not answer for BasedOn.
    reopened.setTextBoxText("Client", "Beta");
    TEngagementData read;
    TWord2003Serializer().ReadFromWord2003(read, reopened);
    EXPECT_EQ(read.Client, "Beta");
    EXPECT_EQ(read.Materiality.BasedOnName, "Revenue");
    EXPECT_EQ(read.Materiality.BasedOn, 0);
    // The property Year holds 2024, but no field shows it. Reading goes by fields and text boxes,
    // so the year keeps its initial 0.
    EXPECT_EQ(read.Year, 0);
}

} // namespace
} // namespace quenley::test
