/*
 * Checks the exchange of a paper's tickmarks with a named table in a workbook, first through the
 * step item alone and then through the serializer that handles all of a paper's merge fields. A
 * test lays out a table, reads or writes it, and compares the cells with the stored tickmarks. The
 * ID column ties the two sides together: a typed row without an ID becomes a new tickmark and gets
 * its ID written back, while a row with one updates what is stored. A read reports whether it
 * changed the workbook, which then has to be saved, or the next read would add the typed rows
 * again.
 */
#include "core/modules/template_data.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/reports/merge_fields/audit_data_template.h"
#include "methodology/office/office_serializers.h"
#include "platform/office/workbook.h"
#include "tickmarks_fixture.h"

namespace quenley::test {
namespace {

constexpr auto kName = "Document.Tickmarks";

// The workbook is a member and outlives each read and write, so a test can carry its state through
// several of them, as a user's file would.
class TickmarksWorkbook : public TickmarksFixture
{
protected:
    /// A table at B2 with these header cells and rows below them; the name covers it all.
    CellRange table(const QVariantList& headers, const CellValues& rows = {})
    {
        // Ranges are first row, first column, last row, last column. Three headers give {2, 2, 2,
        // 4}, which is B2:D2, and with two rows below them the name covers B2:D4.
        Worksheet sheet = book.sheet(1);
        sheet.range({2, 2, 2, 1 + int(headers.size())}).setValues({headers});
        if (!rows.isEmpty())
            sheet.range({3, 2, 2 + int(rows.size()), 1 + int(headers.size())}).setValues(rows);
        book.defineName(kName, sheet.range({2, 2, 2 + int(rows.size()), 1 + int(headers.size())}));
        return *book.namedRange(kName);
    }

    // True when the read wrote an ID into the workbook. A row that only updates a stored tickmark
    // gives false. The step item is built anew each time, so nothing is remembered between reads
    // except what the cells hold.
    bool read()
    {
        TAuditDataTickmarksStepItem tickmarks(b11());
        tickmarks.SetNamedRangeTarget(&book, kName);
        return tickmarks.DeSerializeFromExcelNamedRange(book.namedRange(kName));
    }

    void write()
    {
        TAuditDataTickmarksStepItem tickmarks(b11());
        tickmarks.SetNamedRangeTarget(&book, kName);
        tickmarks.SerializeToExcelNamedRange(book.namedRange(kName));
    }

    /// The cells of the name, row by row, "|" between cells.
    QStringList named()
    {
        // An empty cell gives an empty text, so a row with nothing in its third column reads like
        // "5|✓||first".
        QStringList rows;
        for (const QVariantList& cells : book.namedRange(kName)->values()) {
            QStringList texts;
            for (const QVariant& cell : cells)
                texts << cell.toString();
            rows << texts.join('|');
        }
        return rows;
    }

    Workbook book;
};

TEST_F(TickmarksWorkbook, ATypedRowGetsItsIDAndShowsOnTheTickmarksPageAndASecondReadUpdatesIt)
{
    // The first header is in small letters on purpose: headers are matched without regard to case.
    table({"tickmark_id", "TICKMARK_SYMBOLS", "TICKMARK_TEXT"}, {{QVariant(), "✓", "Agreed to the ledger"}});
    EXPECT_TRUE(read());
    ASSERT_EQ(storedTickmarks(), QStringList{"✓|Agreed to the ledger"});
    const qint64 id = db.scalar("select max(TICKMARK_ID) from AD_TICKMARKS").toInt64();
    EXPECT_EQ(book.sheet(1).cell(3, 2).value().toLongLong(), id);

    book.sheet(1).cell(3, 4).setValue("Agreed to the ledger and the bank");
    // The row has its ID by now, so its new text goes to the database and the workbook itself
    // stays as it is.
    EXPECT_FALSE(read());
    EXPECT_EQ(storedTickmarks(), QStringList{"✓|Agreed to the ledger and the bank"});

    TInstance<TTemplateItemEditForm> window(b11(), false);
    ui.show(window);
    window.Pages().setCurrentWidget(&tickmarksPage(window));
    const DataSet& shown = tickmarksPage(window).DM().mtTickmarks;
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.rowAt(0)["TICKMARK_ID"].toInt64(), id);
    EXPECT_EQ(shown.rowAt(0)["TICKMARK_TEXT"].toString(), "Agreed to the ledger and the bank");
    window.close();
}

TEST_F(TickmarksWorkbook, RowsThatFailAreReportedWhileTheOthersAreStoredAndATextTypedForNoneIsKept)
{
    const qint64 bare = addAsBen(paperID, "◊", Value());
    // The rows land in sheet rows 3 to 6: one that fails, one that is new, one that updates the
    // bare tickmark, and an empty one that is passed over without a message.
    table({"TICKMARK_ID", "TICKMARK_SYMBOLS", "TICKMARK_TEXT"},
          {{QVariant(), "XX", "not in the catalogue"},
           {QVariant(), "✓", "stored"},
           {double(bare), "◊", "typed for a tickmark without text"},
           {QVariant(), QVariant(), QVariant()}});
    // The message counts by the sheet's rows, so the first row below the header is row 3.
    ui.expectMessage("Row 3: ");
    EXPECT_TRUE(read());
    EXPECT_EQ(storedTickmarks(), (QStringList{"◊|typed for a tickmark without text", "✓|stored"}));
    // The failed row keeps its empty ID and is offered again next time.
    EXPECT_FALSE(book.sheet(1).cell(3, 2).value().isValid());
    // Rows that say what is stored write nothing; an empty text is no change to none.
    const qint64 untouched = addAsBen(paperID, "✓", Value());
    book.sheet(1).range({7, 2, 7, 4}).setValues({{double(untouched), "✓", QVariant()}});
    // The name ended at row 6 and must be stretched to row 7, or the added row would not be read.
    book.defineName(kName, book.sheet(1).range({2, 2, 7, 4}));
    const QStringList stamps = db.rows("select TICKMARK_ID, MODIFIEDON from AD_TICKMARKS order by TICKMARK_ID");
    ui.expectMessage("Row 3: ");
    EXPECT_FALSE(read());
    // The time stamps would give away a write that stored the same values again, which the texts
    // alone would not show.
    EXPECT_EQ(db.rows("select TICKMARK_ID, MODIFIEDON from AD_TICKMARKS order by TICKMARK_ID"), stamps);
    // A table without the three headers is left alone.
    book.sheet(1).cell(2, 4).setValue("NOTE");
    EXPECT_FALSE(read());
}

TEST_F(TickmarksWorkbook, WritingFillsTheTableStrikesOutGoneRowsAndPointsTheNameAtTheRest)
{
    const qint64 first = addAsBen(paperID, "✓", "first");
    const qint64 second = addAsBen(paperID, "◊", "second");
    const qint64 gone = addAsBen(paperID, "✓", "gone");
    db.execute("delete from AD_TICKMARKS where TICKMARK_ID = :T", {{"T", gone}});
    // The rows are out of step with the database: one for the deleted tickmark, an empty one, and
    // "first" last. "second" has no row.
    table({"TICKMARK_ID", "TICKMARK_SYMBOLS", "NOTE", "TICKMARK_TEXT"},
          {{double(gone), "✓", "x", "gone"},
           {QVariant(), QVariant(), QVariant(), QVariant()},
           {double(first), "✓", "x", "first"}});
    // Two tickmarks are stored, so the name shrinks to the header and rows 3 and 4. The two rows
    // left over follow as 5 and 6, marked and struck out, and row 7 stays empty.
    write();
    EXPECT_EQ(named(), (QStringList{"TICKMARK_ID|TICKMARK_SYMBOLS|NOTE|TICKMARK_TEXT",
                                    QString::number(first) + "|✓||first", QString::number(second) + "|◊||second"}));
    // Below the name: the two rows of what is gone, struck out.
    Worksheet sheet = book.sheet(1);
    EXPECT_EQ(sheet.cell(5, 2).value().toString(), "remove");
    EXPECT_EQ(sheet.cell(6, 2).value().toString(), "remove");
    // struckOut is optional, and a cell where it is not set counts as not struck out.
    EXPECT_TRUE(sheet.cell(5, 3).format().struckOut.value_or(false));
    EXPECT_FALSE(sheet.cell(4, 3).format().struckOut.value_or(false));
    EXPECT_FALSE(sheet.cell(7, 2).value().isValid());

    // A table of only its header grows by a row per tickmark.
    book.defineName(kName, sheet.range({10, 2, 10, 3}));
    sheet.range({10, 2, 10, 3}).setValues({{"TICKMARK_ID", "TICKMARK_TEXT"}});
    // Writing fills the columns that are there, so the missing symbol column does not stop it.
    write();
    EXPECT_EQ(named(), (QStringList{"TICKMARK_ID|TICKMARK_TEXT", QString::number(first) + "|first",
                                    QString::number(second) + "|second"}));
}

TEST_F(TickmarksWorkbook, ThePapersMergeFieldsFillTheTableNamedDocumentTickmarksAndReadItBack)
{
    RegisterEngagementCommonData();
    RegisterItemTemplates();
    const qint64 stored = addAsBen(paperID, "✓", "stored before");
    table({"TICKMARK_ID", "TICKMARK_SYMBOLS", "TICKMARK_TEXT"});
    book.defineName("Document.Name", book.sheet(1).range({1, 1, 1, 1}));

    std::unique_ptr<reflect::Object> data = CreateItemTemplateData(b11());
    TExcelSerializer serializer;
    serializer.WriteToWorkbook(*data, book);
    EXPECT_EQ(book.sheet(1).cell(1, 1).value().toString(), "B11 Cash audit program");
    EXPECT_EQ(named(), (QStringList{"TICKMARK_ID|TICKMARK_SYMBOLS|TICKMARK_TEXT",
                                    QString::number(stored) + "|✓|stored before"}));

    // A row typed below the table, the name stretched over it as the user does, comes back with its ID.
    book.sheet(1).range({4, 2, 4, 4}).setValues({{QVariant(), "◊", "typed in the workbook"}});
    // Writing had left the name on B2:D3, so the row typed in row 4 is read only once the name
    // reaches it.
    book.defineName(kName, book.sheet(1).range({2, 2, 4, 4}));
    // Cleared after the write, so that the true expected below can only come from the read.
    serializer.NeedsSave = false;
    serializer.ReadFromWorkbook(*data, book);
    EXPECT_TRUE(serializer.NeedsSave);
    EXPECT_EQ(storedTickmarks(), (QStringList{"✓|stored before", "◊|typed in the workbook"}));
    EXPECT_EQ(book.sheet(1).cell(4, 2).value().toLongLong(),
              db.scalar("select max(TICKMARK_ID) from AD_TICKMARKS").toInt64());
}

TEST_F(TickmarksWorkbook, ACellHoldingAnErrorEndsTheReadBeforeATypedTickmarkIsStoredSoTheMendedWorkbookAddsItOnce)
{
    // A refused read leaves the workbook unsaved: a tickmark stored before the refusal would keep its empty ID in the
    // file and be added again by the next read.
    RegisterEngagementCommonData();
    RegisterItemTemplates();
    table({"TICKMARK_ID", "TICKMARK_SYMBOLS", "TICKMARK_TEXT"}, {{QVariant(), "◊", "typed in the workbook"}});
    book.defineName("Document.Conclusion", book.sheet(1).range({1, 1, 1, 1}));
    // The formula puts an error into the cell of another merge field, outside the tickmarks'
    // table, whose own row is in order.
    book.sheet(1).cell(1, 1).setFormula("=1/0");
    std::unique_ptr<reflect::Object> data = CreateItemTemplateData(b11());

    // Gives the error's message, or an empty text when the read succeeds. Each call uses a new
    // serializer, so only the workbook and the data carry over.
    const auto readBack = [&] {
        TExcelSerializer serializer;
        try {
            serializer.ReadFromWorkbook(*data, book);
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(readBack(), "The cell of \"Document.Conclusion\" holds an error.");
    EXPECT_EQ(storedTickmarks(), QStringList{});
    EXPECT_FALSE(book.sheet(1).cell(3, 2).value().isValid());

    book.sheet(1).cell(1, 1).setValue("Agreed");
    EXPECT_EQ(readBack(), "");
    // The first successful read put the ID into the row, so this one finds a known tickmark and
    // adds nothing.
    EXPECT_EQ(readBack(), "");
    EXPECT_EQ(storedTickmarks(), QStringList{"◊|typed in the workbook"});
}

} // namespace
} // namespace quenley::test
