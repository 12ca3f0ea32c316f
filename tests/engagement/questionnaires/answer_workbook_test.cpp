/*
 * Takes a questionnaire through its round trip as an Excel 97 workbook: export, the edits a
 * respondent might make, and import. The constructor leaves A11 loaded with one appraised answer,
 * which the tests follow as "Q1=Old/2/Seen". Answers are matched through the question IDs in
 * column 4, so row order carries no meaning. An import changes the paper's answers in memory, and
 * since no test here saves, the database keeps its text.
 */
#include "engagement/questionnaires/questionnaire_fixture.h"
#include "platform/office/workbook.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The questionnaire A11 with an answer to 1 that the respondent never sees.
class AnswerWorkbook : public QuestionnaireFixture
{
protected:
    // startEngagement() comes first because the stored rows are keyed by the IDs it sets.
    // Questions and answers must be in the tables before the paper loads them.
    AnswerWorkbook()
    {
        startEngagement();
        storeQuestions();
        // The stored score fits the answer: appraisal 2 times the weight 1.5 of Q1 makes 3.
        storeAnswers("<Answers><Answer ID=\"Q1\" Score=\"2\"><AnswerText><![CDATA[Old]]></AnswerText>"
                     "<Comment><![CDATA[Seen]]></Comment></Answer></Answers>",
                     3);
        a11().CheckLoaded();
        a11().LoadQuestions();
        a11().LoadAnswers();
    }

    QStringList answers() { return answersOf(a11().Answers()); }

    // Columns 2 to 5 hold code, question, ID and answer. Four cells are joined by three bars, so
    // an empty row reads "|||".
    static QStringList rows(const Worksheet& sheet, int lastRow)
    {
        QStringList all;
        for (const QVariantList& row : sheet.range({1, 2, lastRow, 5}).values()) {
            QStringList cells;
            for (const QVariant& cell : row)
                cells << cell.toString();
            all << cells.join('|');
        }
        return all;
    }
};

TEST_F(AnswerWorkbook, ExportWritesAnExcel97SheetWithHiddenIDsAndAnEmptyOpenAnswerCellPerAnswerableQuestion)
{
    const QByteArray exported = a11().ExportToXLSStream();
    // A compound document, as Excel 97-2003 writes.
    EXPECT_EQ(exported.left(8).toHex(), "d0cf11e0a1b11ae1");

    Workbook workbook(exported, OfficeFormat::Xls);
    EXPECT_EQ(workbook.sheetNames(), QStringList{"Questions"});
    const Worksheet sheet = workbook.sheet(1);
    // Row 1 is the title, row 3 the heading, and the questions fill rows 4 to 7. Row 8 is read as
    // well to show that nothing follows. The caption 2 has no ID in column 4, and Q1's stored text
    // "Old" is not sent out.
    EXPECT_EQ(rows(sheet, 8),
              (QStringList{"A11 Control environment|||", "|||", "Code|Question||Answer",
                           "1|Does management set the tone?|Q1|", "1.1|Is there a code of conduct?|Q11|",
                           "2|Governance||", "3|Does the board meet monthly?|Q3|", "|||"}));
    EXPECT_TRUE(sheet.isColumnHidden(4));
    EXPECT_FALSE(sheet.isColumnHidden(3));
    // Sub-question 1.1 in row 5 is indented one step, its parent in row 4 not at all.
    EXPECT_EQ(sheet.cell(5, 3).format().indent, 1);
    EXPECT_EQ(sheet.cell(4, 3).format().indent.value_or(0), 0);
    EXPECT_EQ(sheet.cell(4, 5).format().locked, false);
    EXPECT_EQ(sheet.cell(4, 3).format().locked, true);
    EXPECT_EQ(sheet.cell(4, 5).format().wrapped, true);
    const double normal = *sheet.cell(4, 3).format().fontSize;
    EXPECT_EQ(sheet.cell(1, 2).format().bold, true);
    EXPECT_DOUBLE_EQ(*sheet.cell(1, 2).format().fontSize, normal + 5);
    EXPECT_EQ(sheet.cell(6, 3).format().bold, true);
    EXPECT_DOUBLE_EQ(*sheet.cell(6, 3).format().fontSize, normal + 3);
    // Only a question that can be answered has an unlocked answer cell; the caption's stays
    // locked.
    EXPECT_EQ(sheet.cell(6, 5).format().locked, true);
}

TEST_F(AnswerWorkbook, AnswersLandByIDWhateverTheRespondentDidToTheRows)
{
    Workbook workbook(a11().ExportToXLSStream(), OfficeFormat::Xls);
    Worksheet sheet = workbook.sheet(1);
    sheet.cell(7, 5).setValue("Monthly");
    // A numeric cell must arrive as the text "42".
    sheet.cell(5, 5).setValue(42);
    // Sorted by the question's text, 1 deleted, and 3 written twice: the upper row counts.
    sheet.sortRows(4, 7, 3);
    // Sorting gives Q1, Q3, the caption, Q11 in rows 4 to 7. The deletion below relies on Q1 being
    // in row 4, hence the assertion. Afterwards Q3 stands in row 4 with "Each quarter" and in row
    // 5 with "Monthly".
    ASSERT_EQ(sheet.cell(4, 4).value(), "Q1");
    sheet.deleteRows(4, 1);
    sheet.insertRows(4, 1);
    sheet.range({4, 2, 4, 5}).setValues({{"3", "Does the board meet monthly?", "Q3", "Each quarter"}});
    a11().ImportFromXLSStream(workbook.save(OfficeFormat::Xls));

    // 1 lost its text and kept its appraisal; the caption took no answer.
    EXPECT_EQ(answers(), (QStringList{"Q1=/2/Seen", "Q11=42/0/", "Q3=Each quarter/0/"}));
    EXPECT_EQ(stored(), "<Answers><Answer ID=\"Q1\" Score=\"2\"><AnswerText><![CDATA[Old]]></AnswerText>"
                        "<Comment><![CDATA[Seen]]></Comment></Answer></Answers>|3");

    // A workbook sent and returned as it was leaves no text, but every appraisal and comment.
    a11().ImportFromXLSStream(a11().ExportToXLSStream());
    EXPECT_EQ(answers(), (QStringList{"Q1=/2/Seen", "Q11=/0/", "Q3=/0/"}));
}

TEST_F(AnswerWorkbook, AFileThatIsNoWorkbookOrLacksTheSheetIsReportedAndChangesNothing)
{
    EXPECT_THAT(errorOf([&] { a11().ImportFromXLSStream("not a workbook at all"); }), HasSubstr("cannot be read"));
    Workbook other;
    // ID and answer are in the right columns, so the missing sheet name alone causes the refusal.
    other.sheet(1).cell(1, 4).setValue("Q3");
    other.sheet(1).cell(1, 5).setValue("Monthly");
    EXPECT_THAT(errorOf([&] { a11().ImportFromXLSStream(other.save(OfficeFormat::Xls)); }),
                HasSubstr("has no sheet \"Questions\""));
    EXPECT_THAT(errorOf([&] { a11().ImportFromXLSFile(folder.filePath("missing.xls")); }), HasSubstr("cannot be read"));
    // Another questionnaire's workbook, or one whose question rows were all deleted, would empty every answer.
    Workbook foreign(a11().ExportToXLSStream(), OfficeFormat::Xls);
    for (int row = 4; row <= 7; ++row)
        foreign.sheet(1).cell(row, 4).setValue(QString("X%1").arg(row));
    // With a text in an answer cell the file is not merely blank: it is refused because none of
    // its IDs, X4 to X7, is known.
    foreign.sheet(1).cell(4, 5).setValue("Elsewhere");
    EXPECT_THAT(errorOf([&] { a11().ImportFromXLSStream(foreign.save(OfficeFormat::Xls)); }),
                HasSubstr("answers none of the questions"));
    // After four refused imports the answer still has its text, appraisal and comment.
    EXPECT_EQ(answers(), QStringList{"Q1=Old/2/Seen"});
}

} // namespace
} // namespace quenley::test
