/*
 * Takes checklists and programs out to Excel workbooks and back, and pins how a sheet written by
 * hand is read. The fixture gives each test a new sample methodology, from which items are taken
 * by code, and a temporary folder for the workbooks. A test then either saves one item with
 * SaveToXLS and loads the file into another, or gives LoadFromXLS a workbook built cell by cell.
 * The outcome is mostly compared as text: one helper flattens a checklist with its settings, the
 * other shows just names and nesting.
 */
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "platform/office/workbook.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_methodology.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Every setting that the sheet carries, line by line, depth first: "level:code=name{settings}".
QString SheetTreeOf(const TAuditStructChecklistItem& line)
{
    // QString::arg fills the lowest numbered marker left, so the order of the calls is the order
    // of the fields. Code and name go in together through one call, so a marker inside either
    // would stay as text. The weights of the question in the first test come out as 5/-3.
    QString text = QString("%1:%2=%3{%4%5%6 %7/%8 d%9 a%10 %11%12%13}|%14")
                       .arg(line.Level())
                       .arg(line.Shif, line.Name)
                       .arg(line.ItemInfoCaption ? "i" : "")
                       .arg(int(line.ItemRefType))
                       .arg(line.Description)
                       .arg(line.ItemWeightOnY)
                       .arg(line.ItemWeightOnN)
                       .arg(int(line.ItemDefaultValue))
                       .arg(int(line.ItemActivationOn))
                       .arg(int(line.ItemOrderType))
                       .arg(int(line.ItemNumbering))
                       .arg(line.ItemBullet);
    // Children follow their parent without a separator; the level at the start of each line is
    // what shows the depth, so a line that lands one level off changes the text.
    for (int index = 0; index < line.Count(); ++index)
        text += SheetTreeOf(line[index]);
    return text;
}

// Gives the names below a line, without the line's own: siblings are parted by a space and
// children stand in parentheses, as in "a(b c)". A line without children gives an empty string.
QString NamesOf(const TAuditStructLine& line)
{
    QStringList parts;
    for (int index = 0; index < line.Count(); ++index) {
        const TAuditStructLine& child = line.LineAt(index);
        parts << child.Name + (child.Count() ? '(' + NamesOf(child) + ')' : QString());
    }
    return parts.join(' ');
}

class Exchange : public testing::Test
{
protected:
    /// A workbook written by hand: a sheet of that name, a header row and the rows.
    QString handWritten(const QString& sheetName, const CellValues& rows, const QString& name = "hand.xlsx")
    {
        Workbook book;
        Worksheet sheet = book.sheet(1);
        sheet.setName(sheetName);
        // Just the first heading is written. The tests still get values from columns further
        // right, so the reader goes by the position of a column and not by its heading.
        CellValues all{QVariantList{"Name"}};
        all.append(rows);
        int columns = 1;
        for (const QVariantList& row : all)
            columns = std::max(columns, int(row.size()));
        // The range below is a rectangle, so short rows are filled up with null values. A heading
        // of one value above a row {"Root", "", 0} makes three columns, and the heading gets two
        // nulls.
        for (QVariantList& row : all)
            while (row.size() < columns)
                row << QVariant();
        sheet.range({1, 1, int(all.size()), columns}).setValues(all);
        const QString path = folder.filePath(name);
        // The format follows from the name and is dereferenced unchecked, so the name must be one
        // that officeFormatOf knows. A second call with the same name replaces the earlier
        // workbook, which must have been read by then.
        replaceFile(path, book.save(*officeFormatOf(name)));
        return path;
    }

    TestApp app;
    qint64 methodID = addSampleMethodology();
    // Members are built in the order of their declaration, and this one reads methodID, so it has
    // to stay below it.
    std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetMethod(methodID);
    QTemporaryDir folder;
    DesktopInterceptor desktop;
};

TEST_F(Exchange, AChecklistGoesToAnExcel97WorkbookAndComesBackIntoAnEmptyOne)
{
    auto& source = loadedItem<TAuditStructChecklist>(*method, "A1");
    TAuditStructChecklistItem& root = source.Checklist();
    root.ItemOrderType = iotNumber;
    root.ItemNumbering = inSub;
    TAuditStructChecklistItem& caption = root.Add();
    caption.Shif = "C";
    caption.Name = "Cash";
    caption.ItemInfoCaption = true;
    caption.ItemRefType = irtNone;
    caption.ItemOrderType = iotBullet;
    caption.ItemBullet = '*';
    TAuditStructChecklistItem& question = caption.Add();
    question.Shif = "C1";
    question.Name = "Was the cash counted?";
    question.Description = "At the year end";
    question.ItemWeightOnY = 5;
    question.ItemWeightOnN = -3;
    question.ItemDefaultValue = itsYes;
    question.ItemActivationOn = ciaNo;
    question.ItemRefType = irtValue;
    question.ItemNumbering = inRoman;
    root.Add().Name = "Second";
    // The text begins with the root itself, so the import must also bring over the root's name,
    // code, order type and numbering, not just the lines below it.
    const QString expected = SheetTreeOf(root);

    const QString file = folder.filePath("checklist.xls");
    source.SaveToXLS(file);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().toLocalFile(), file);
    // An OLE compound file, as Excel 97-2003 writes them.
    EXPECT_TRUE(readFile(file).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    // The file is opened here with the plain workbook classes, so that the layout is checked apart
    // from LoadFromXLS, which could otherwise hide an error that writer and reader share.
    const std::unique_ptr<OfficeDocument> written = OfficeDocument::openFile(file);
    const Worksheet sheet = *dynamic_cast<Workbook&>(*written).findSheet("Checklist");
    EXPECT_EQ(sheet.range({1, 1, 1, 13}).values().front(),
              (QVariantList{"Name", "Code", "Level", "InfoItem", "ValueType", "Description", "DefaultValue",
                            "ParentValue", "OnYes", "OnNo", "OrderType", "NumberType", "Bullet"}));
    // Column 8 is ParentValue. Carriage returns are dropped so that the comparison does not depend
    // on how the note's line breaks are stored.
    EXPECT_EQ(sheet.cell(1, 8).note().remove('\r'), "Parent value\n0 - Any\n1 - When Yes\n2 - When No");
    // Row 1 holds the headings and row 2 the root, so the first line below the root is in row 3.
    // The level comes back as a double, and the flag is the text "true", not a boolean cell.
    EXPECT_EQ(sheet.range({3, 1, 3, 4}).values().front(), (QVariantList{"Cash", "C", 1.0, "true"}));

    auto& target = loadedItem<TAuditStructChecklist>(*method, "C1");
    target.LoadFromXLS(file);
    EXPECT_EQ(SheetTreeOf(target.Checklist()), expected);
    // Read twice, the lines stand twice below the root.
    target.LoadFromXLS(file);
    EXPECT_EQ(NamesOf(target.Checklist()), "Cash(Was the cash counted?) Second Cash(Was the cash counted?) Second");
    target.Save();
    // The method is fetched a second time, so the names come from what Save stored and not from
    // the target in memory. The temporary method lives until the comparison has ended.
    EXPECT_EQ(NamesOf(loadedItem<TAuditStructChecklist>(*TAuditStructMethods::GetMethod(methodID), "C1").Checklist()),
              "Cash(Was the cash counted?) Second Cash(Was the cash counted?) Second");
}

// A row goes below the nearest earlier line of a lower level. In "0 1 3 2", b (3) goes below a
// (1); c (2) is not higher than b, so it goes back to a and becomes b's sibling. A row whose level
// is not above the root's ends the reading, which is why "1 1 2" gives nothing.
TEST_F(Exchange, RowsNestByTheirLevelsAndEndAtTheFirstThatHasNone)
{
    const struct
    {
        const char* levels;
        QString tree;
    } cases[] = {
        {"0 1 3 2", "a(b c)"}, // a jump of two levels nests one deeper; a step back goes below the last lower one
        {"0 1 2 3 1 2", "a(b(c)) d(e)"},
        {"0 1 1 2 1", "a b(c) d"}, //
        {"0 1 0 1", "a"},          // a row of level 0 ends the sheet
        {"0 1 x 1", "a"},          // and so does one without a number
        {"0 0 1", ""},             // the first row below the root needs a higher level
        {"1 1 2", ""},             //
    };
    for (const auto& c : cases) {
        CellValues rows;
        const QStringList levels = QString(c.levels).split(' ');
        for (int index = 0; index < levels.size(); ++index) {
            bool number = false;
            const int level = levels[index].toInt(&number);
            // The first level is the root's; the rows after it are named a, b, c in turn, so index
            // 1 gives 'a'. A level that is no number, such as "x", goes into the cell as text.
            rows.append({index == 0 ? QString("Root") : QString(QChar('a' + index - 1)), QString(),
                         number ? QVariant(level) : QVariant(levels[index])});
        }
        auto& checklist = loadedItem<TAuditStructChecklist>(*method, "C1");
        // LoadFromXLS adds to the lines that are there, so those of the previous case must go
        // first. They were never saved, and the reload brings back the empty checklist.
        checklist.Unload();
        checklist.Load();
        checklist.LoadFromXLS(handWritten("Checklist", rows));
        EXPECT_EQ(NamesOf(checklist.Checklist()), c.tree) << c.levels;
        EXPECT_EQ(checklist.Checklist().Name, "Root") << c.levels;
    }
}

TEST_F(Exchange, CellsThatHoldNoValueOfTheirColumnGiveItsDefault)
{
    // Name, Code, Level, InfoItem, ValueType, Description, DefaultValue, ParentValue, OnYes, OnNo, OrderType,
    // NumberType, Bullet
    const CellValues rows{
        {"Root", "", 0},
        {"Odd", "O", 1, "maybe", 7.0, "", -1.0, 3.0, "many", 2.5, 4.0, 9.0, ""},
        {"Text numbers", "T", 1, "TRUE", "2", "", "1", "2", "4", "-4", "3", "4", "+-"},
        {"Too large", "L", 1, "", "", "", "", "", 3e9, "-3000000000", "", "", ""},
    };
    auto& checklist = loadedItem<TAuditStructChecklist>(*method, "C1");
    checklist.LoadFromXLS(handWritten("Checklist", rows));
    const TAuditStructChecklistItem& odd = checklist.Checklist()[0];
    EXPECT_FALSE(odd.ItemInfoCaption);
    // The value types are numbered, and 7 is beyond the last, so the default applies. The same
    // goes for -1 as default value, 3 as parent value, 4 as order type and 9 as numbering.
    EXPECT_EQ(odd.ItemRefType, irtValue);
    EXPECT_EQ(odd.ItemDefaultValue, itsNone);
    EXPECT_EQ(odd.ItemActivationOn, ciaBoth);
    EXPECT_EQ(odd.ItemWeightOnY, 0);
    // The fraction of 2.5 is dropped, whereas the text "many" above gives 0.
    EXPECT_EQ(odd.ItemWeightOnN, 2);
    EXPECT_EQ(odd.ItemOrderType, iotNone);
    EXPECT_EQ(odd.ItemNumbering, inArabic);
    EXPECT_EQ(odd.ItemBullet, QChar(0x2022)); // an empty cell leaves the bullet as it was
    const TAuditStructChecklistItem& typed = checklist.Checklist()[1];
    // The flag is read without regard to case, and numbers typed as text count like numeric cells:
    // "2" is a value type and "-4" a weight.
    EXPECT_TRUE(typed.ItemInfoCaption);
    EXPECT_EQ(typed.ItemRefType, irtElements);
    EXPECT_EQ(typed.ItemDefaultValue, itsNo);
    EXPECT_EQ(typed.ItemActivationOn, ciaNo);
    EXPECT_EQ(typed.ItemWeightOnY, 4);
    EXPECT_EQ(typed.ItemWeightOnN, -4);
    EXPECT_EQ(typed.ItemOrderType, iotShif);
    EXPECT_EQ(typed.ItemNumbering, inSub);
    // A bullet is one character, so "+-" gives its first.
    EXPECT_EQ(typed.ItemBullet, '+');
    // A weight that no integer holds is no weight, not what is left of it.
    const TAuditStructChecklistItem& large = checklist.Checklist()[2];
    // 3e9 is above 2147483647, the largest 32-bit integer. One weight is a numeric cell and the
    // other is text, so both ways of reading are covered.
    EXPECT_EQ(large.ItemWeightOnY, 0);
    EXPECT_EQ(large.ItemWeightOnN, 0);
}

TEST_F(Exchange, AWorkbookWithoutTheSheetIsRefusedAndChangesNothing)
{
    auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
    checklist.Checklist().Add().Name = "Kept";
    // The rows would make a valid checklist; the name of the sheet is what gets the workbook
    // refused.
    const QString wrong = handWritten("Program", {{"Root", "", 0}, {"Intruder", "", 1}});
    EXPECT_THAT(errorOf([&] { checklist.LoadFromXLS(wrong); }), HasSubstr("no sheet \"Checklist\""));
    // "Kept" was never saved, so it would be gone if the refused load had cleared or reloaded the
    // checklist before looking for the sheet.
    EXPECT_EQ(NamesOf(checklist.Checklist()), "Kept");
    EXPECT_EQ(checklist.Checklist().Name, "Client acceptance");

    auto& program = loadedItem<TAuditStructProgram>(*method, "B11");
    EXPECT_THAT(errorOf([&] {
                    program.LoadFromXLS(handWritten("Checklist", {{"Root", "", 0}, {"Intruder", "", 1}}));
                }),
                HasSubstr("no sheet \"Program\""));
    EXPECT_EQ(program.Program().Count(), 0);
    // A missing file must give some error; its wording is left open.
    EXPECT_THAT(errorOf([&] { program.LoadFromXLS(folder.filePath("missing.xls")); }),
                testing::Not(testing::IsEmpty()));
}

TEST_F(Exchange, AProgramGoesToItsSheetWithoutTheAnswerColumns)
{
    auto& source = loadedItem<TAuditStructProgram>(*method, "B11");
    TAuditStructProgramItem& first = source.Program().Add();
    first.Shif = "P1";
    first.Name = "Count the cash";
    first.ItemOrderType = iotNumber;
    first.ItemNumbering = inLCase;
    first.ItemRefType = irtElements;
    first.Description = "In the presence of the cashier";
    // The objective is set so that the check after the import means something: the sheet does not
    // carry it, and the copy has none.
    first.ItemObjectives = {source.Objectives().New("Existence")};
    TAuditStructProgramItem& second = first.Add();
    second.Name = "Agree to the ledger";
    second.ItemInfoCaption = true;
    second.ItemBullet = '#';
    const QString file = folder.filePath("program.xlsx");
    source.SaveToXLS(file);
    EXPECT_EQ(queryPart(readFile(file), "xl/workbook.xml", "//x:sheet/@name"), "Program");

    auto& target = loadedItem<TAuditStructProgram>(*method, "B21");
    target.LoadFromXLS(file);
    ASSERT_EQ(NamesOf(target.Program()), "Count the cash(Agree to the ledger)");
    const TAuditStructProgramItem& copy = target.Program()[0];
    EXPECT_EQ(copy.Shif, "P1");
    EXPECT_EQ(copy.Description, "In the presence of the cashier");
    EXPECT_EQ(copy.ItemOrderType, iotNumber);
    EXPECT_EQ(copy.ItemNumbering, inLCase);
    EXPECT_EQ(copy.ItemRefType, irtElements);
    EXPECT_TRUE(copy.ItemObjectives.empty());
    EXPECT_TRUE(copy[0].ItemInfoCaption);
    EXPECT_EQ(copy[0].ItemBullet, '#');
    // The child is numbered by its parent's settings: iotNumber with inLCase makes the first child
    // "a)". So this also shows that both settings work after the import, not just that they were
    // read.
    EXPECT_EQ(copy[0].Numbering(), "a)");
    EXPECT_TRUE(target.Program().ItemInfoCaption);
}

} // namespace
} // namespace quenley::test
