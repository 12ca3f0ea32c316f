/*
 * Fills a named range of a worksheet with hand-built lead schedule rows and compares the cell
 * texts, formats, formulas and the name's area with what is expected. The fixture lays out a
 * header and one empty row under one name; fill turns the rows into a data set and hands it to
 * WriteLeadScheduleRange, and shown reads the sheet back as lines of text. A refill works on what
 * the sheet holds by then, so the refill tests fill first, edit cells by hand where they need to,
 * and fill again in the same workbook.
 */
#include "financials/lead_schedule/lead_schedule_range.h"
#include "platform/office/workbook.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// A lead schedule's rows as the data module holds them, built by hand: {account, level, total, code, name, final}.
struct TRow
{
    // A heading and its total share one negative number here. The key column shows it for the
    // total but stays blank for the heading: -7 gives "-7|A|Total: Cash|120|" and "|A|Cash||".
    qint64 account;
    // Has no column of its own in the sheet; it comes back as the indent of the name, level 1
    // giving indent 1.
    int level;
    bool total;
    QString code;
    QString name;
    // A heading's 0 is expected as an empty cell, not as "0".
    double final;
};

// The test framework builds this anew for each test, so no rows or notes carry over from one test
// to another.
class LeadScheduleRange : public testing::Test
{
protected:
    /// The sheet "Client's TB": the header in B2 (TRUE, ITEM_CODE, ITEM_NAME, FINAL_VALUE, a note column, a formula),
    /// then one empty row, the name covering B2:G3.
    LeadScheduleRange()
    {
        Worksheet sheet = book.sheet(1);
        // In a spreadsheet reference a name like this has to be quoted with its apostrophe
        // doubled, so the defined name is tried on a sheet that needs it.
        sheet.setName("Client's TB");
        // Areas read top row, left column, bottom row, right column, so {2, 2, 2, 7} is B2:G2.
        // TRUE in B2 marks the range for filling: with a text there, as in the last test, nothing
        // is written.
        sheet.range({2, 2, 2, 7}).setValues({{true, "ITEM_CODE", "ITEM_NAME", "FINAL_VALUE", "Note"}});
        // A pattern for the filled rows: the reference is relative, so row 5 gets "=E5*2".
        sheet.cell(2, 7).setFormula("=E2*2");
        book.defineName("Document.LeadSchedule", sheet.range({2, 2, 3, 7}));
    }

    void fill(const std::vector<TRow>& rows)
    {
        DataSet data;
        // ITEM_CODE, ITEM_NAME and FINAL_VALUE match titles in the header, which is how a column
        // finds its field. ACCOUNT_ID goes to the untitled key column, while the level and the
        // subtotal flag show up as formatting.
        data.createTable({Field{"ACCOUNT_ID", FieldType::BigInt}, Field{"ITEM_LEVEL", FieldType::Integer},
                          Field{"IS_SUBTOTAL", FieldType::Integer}, Field{"ITEM_CODE", FieldType::String, 20},
                          Field{"ITEM_NAME", FieldType::String, 180}, Field{"FINAL_VALUE", FieldType::Decimal, 2}});
        for (const TRow& row : rows)
            data.append({{"ACCOUNT_ID", row.account},
                         {"ITEM_LEVEL", row.level},
                         {"IS_SUBTOTAL", row.total ? 1 : 0},
                         {"ITEM_CODE", row.code},
                         {"ITEM_NAME", row.name},
                         {"FINAL_VALUE", Decimal::fromDouble(row.final)}});
        WriteLeadScheduleRange(book, "Document.LeadSchedule", data);
    }

    /// "key|code|name|final|note" of each row from B3 down to `last`, with "~" before a struck-out one.
    QStringList shown(int last)
    {
        // Column G stays out of these lines; its formula is checked by itself.
        QStringList lines;
        Worksheet sheet = book.sheet(1);
        for (int row = 3; row <= last; ++row) {
            QStringList cells;
            for (int column = 2; column <= 6; ++column)
                cells << sheet.cell(row, column).text();
            // An unset strike-out counts as not struck out. The + binds tighter than the <<, so
            // the "~" joins its own line instead of becoming a separate entry.
            lines << (sheet.cell(row, 3).format().struckOut.value_or(false) ? "~" : "") + cells.join('|');
        }
        return lines;
    }

    void noteBeside(const QString& code, const QString& note)
    {
        // Matches by the code shown, so rows that share a code would all get the note, and an
        // unknown code writes nothing. The breakdown test therefore addresses its rows by number.
        Worksheet sheet = book.sheet(1);
        for (int row = 3; row < 20; ++row)
            if (sheet.cell(row, 3).text() == code)
                sheet.cell(row, 6).setValue(note);
    }

    TestServices services;
    Workbook book;
};

// The total is given, not added up by the writer: 100 + 20 = 120 here, and it still shows 120 when
// a later test leaves out account 503.
const std::vector<TRow> kFirst{{-7, 0, false, "A", "Cash", 0},
                               {501, 1, false, "501", "Cash in hand", 100},
                               {503, 1, false, "503", "Bank", 20},
                               {-7, 1, true, "A", "Total: Cash", 120}};

TEST_F(LeadScheduleRange, AFirstFillTakesTheEmptyRowAddsTheOthersAndPointsTheNameAtThem)
{
    fill(kFirst);
    EXPECT_THAT(shown(7), ElementsAre("|A|Cash||", "501|501|Cash in hand|100|", "503|503|Bank|20|",
                                      "-7|A|Total: Cash|120|", "||||"));
    // Four rows under the header in row 2 end in row 6; the blank line in shown(7) is the row just
    // below the name.
    EXPECT_EQ(book.namedRange("Document.LeadSchedule")->area(), (CellArea{2, 2, 6, 7}));
    Worksheet sheet = book.sheet(1);
    EXPECT_TRUE(sheet.cell(3, 4).format().bold.value_or(false)) << "a heading is bold";
    EXPECT_FALSE(sheet.cell(4, 4).format().bold.value_or(false));
    EXPECT_TRUE(sheet.cell(6, 4).format().italic.value_or(false)) << "a total is italic";
    EXPECT_EQ(sheet.cell(4, 4).format().indent.value_or(0), 1);
    // The mask keeps the horizontal part of the alignment, so a vertical setting cannot upset the
    // comparison.
    EXPECT_EQ(sheet.cell(6, 4).format().alignment.value_or(Qt::Alignment()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(sheet.cell(5, 7).formula(), "=E5*2") << "the header's formula moves with its row";
    EXPECT_EQ(sheet.cell(5, 7).text(), "40");
}

TEST_F(LeadScheduleRange, ARefillKeepsEachNoteBesideItsAccountAndStrikesOutTheAccountsThatAreGone)
{
    fill(kFirst);
    noteBeside("501", "Counted");
    noteBeside("503", "Confirmed");
    // A new line with an account comes before, 503 is gone, and 501 moves down.
    fill({{-9, 0, false, "P", "Petty cash", 0},
          {502, 1, false, "502", "Till", 5},
          {-9, 1, true, "P", "Total: Petty cash", 5},
          {-7, 0, false, "A", "Cash", 0},
          {501, 1, false, "501", "Cash in hand", 110},
          {-7, 1, true, "A", "Total: Cash", 110}});
    EXPECT_THAT(shown(10), ElementsAre("|P|Petty cash||", "502|502|Till|5|", "-9|P|Total: Petty cash|5|", "|A|Cash||",
                                       "501|501|Cash in hand|110|Counted", "-7|A|Total: Cash|110|",
                                       "~503|503|Bank|20|Confirmed", "||||"));
    // Six current rows fill 3 to 8. The struck-out 503 stands in row 9, outside the name, with its
    // last value and its note.
    EXPECT_EQ(book.namedRange("Document.LeadSchedule")->area(), (CellArea{2, 2, 8, 7}));
}

TEST_F(LeadScheduleRange, BreakdownRowsOfOneAccountKeepTheirOwnNotesUntilTheyAreGone)
{
    // All three rows have the same key and code, so the account alone cannot tell which note
    // belongs to which row.
    const std::vector<TRow> rows{{501, 1, false, "501", "Cash in hand", 100},
                                 {501, 2, false, "501", "Branch", 40},
                                 {501, 2, false, "501", "Head office", 60}};
    fill(rows);
    Worksheet sheet = book.sheet(1);
    sheet.cell(5, 6).setValue("Head office count");
    sheet.cell(4, 6).setValue("Branch count");
    fill({rows[0], rows[1], rows[2]});
    EXPECT_THAT(shown(5), ElementsAre("501|501|Cash in hand|100|", "501|501|Branch|40|Branch count",
                                      "501|501|Head office|60|Head office count"));
    fill({rows[0]});
    EXPECT_EQ(book.namedRange("Document.LeadSchedule")->area(), (CellArea{2, 2, 3, 7}));
    EXPECT_THAT(shown(6), ElementsAre("501|501|Cash in hand|100|", "~501|501|Branch|40|Branch count",
                                      "~501|501|Head office|60|Head office count", "||||"));
}

TEST_F(LeadScheduleRange, ARefillWritesOverWhatDiffersKeepsTheAuditorsFormulasAndFitsTheRowsToTheirFonts)
{
    const std::vector<TRow> deep{{-7, 0, false, "A", "Cash", 0},
                                 {501, 4, false, "501", "Cash in hand", 100},
                                 {-7, 1, true, "A", "Total: Cash", 100}};
    fill(deep);
    Worksheet sheet = book.sheet(1);
    EXPECT_GT(sheet.rowHeight(3), sheet.rowHeight(4) + 3) << "the heading's larger font has room";
    // Column 5 belongs to the schedule and goes back to 100 on the refill, while column 6 is the
    // auditor's. The formula then shows 101; had the 999 stayed, it would show 1000.
    sheet.cell(4, 5).setValue(999);
    sheet.cell(4, 6).setFormula("=E4+1");
    fill(deep);
    EXPECT_THAT(shown(5), ElementsAre("|A|Cash||", "501|501|Cash in hand|100|101", "-7|A|Total: Cash|100|"));
    EXPECT_EQ(sheet.cell(4, 6).formula(), "=E4+1") << "the auditor's own formula stays a formula";
}

TEST_F(LeadScheduleRange, AHeaderRowAndKeyColumnThatTheTemplateHidesStayHiddenWhileTheFilledRowsShow)
{
    Worksheet sheet = book.sheet(1);
    sheet.setRowHidden(2, true);
    sheet.setColumnHidden(2, true);
    fill(kFirst);
    fill({kFirst[0], kFirst[1], kFirst[3]});
    EXPECT_TRUE(sheet.isRowHidden(2));
    EXPECT_TRUE(sheet.isColumnHidden(2));
    // Row 6 is the struck-out 503, which has to stay visible like the current rows above it.
    for (int row = 3; row <= 6; ++row)
        EXPECT_FALSE(sheet.isRowHidden(row)) << row;
    EXPECT_THAT(shown(6),
                ElementsAre("|A|Cash||", "501|501|Cash in hand|100|", "-7|A|Total: Cash|120|", "~503|503|Bank|20|"));
}

// A header names its field whatever the case it is typed in, the name column included.
TEST_F(LeadScheduleRange, AHeaderInAnyCaseNamesItsFieldAndTheNameColumn)
{
    book.sheet(1).range({2, 3, 2, 5}).setValues({{"item_code", "Item_Name", "final_value"}});
    fill(kFirst);
    EXPECT_THAT(shown(6),
                ElementsAre("|A|Cash||", "501|501|Cash in hand|100|", "503|503|Bank|20|", "-7|A|Total: Cash|120|"));
    Worksheet sheet = book.sheet(1);
    // The indent and the alignment show that the name column itself was recognised, which the
    // texts alone would not prove.
    EXPECT_EQ(sheet.cell(4, 4).format().indent.value_or(0), 1);
    EXPECT_EQ(sheet.cell(6, 4).format().alignment.value_or(Qt::Alignment()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(LeadScheduleRange, ARangeThatIsNotMarkedStaysAsItIs)
{
    book.sheet(1).cell(2, 2).setValue("Lead schedule");
    fill(kFirst);
    EXPECT_EQ(book.namedRange("Document.LeadSchedule")->area(), (CellArea{2, 2, 3, 7}));
    EXPECT_THAT(shown(3), ElementsAre("||||"));
}

} // namespace
} // namespace quenley::test
