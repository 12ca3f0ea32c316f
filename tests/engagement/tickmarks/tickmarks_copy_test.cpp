/*
 * Copies an engagement through the COPY_AUDIT procedure, once without options and once with
 * ATTACHMENTS, and checks which rows arrive under the copy's AUDIT_ID. Tickmarks, their links and
 * the papers' own spreadsheet data are expected both times, attached files only on request. The
 * original is counted at the end to show that it lost nothing.
 */
#include "tickmarks_fixture.h"
#include "util/procs/compression.h"

namespace quenley::test {
namespace {

using TickmarksCopy = TickmarksFixture;

TEST_F(TickmarksCopy, ACopyOfTheEngagementTakesItsTickmarksLinksAndOwnDocumentsAndFilesOnlyWhenAsked)
{
    const qint64 id = addAsBen(paperID, "✓", "Agreed");
    const qint64 b21 =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B21' and AUDIT_ID = :A", {{"A", auditID}})
            .toInt64();
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
               {{"T", id}, {"A", auditID}, {"I", b21}});
    // The file hangs on the tickmark only through FOLDER_ID, so the folder is taken from the
    // tickmark's own row.
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
               "select FOLDER_ID, 'letter.txt', :D from AD_TICKMARKS where TICKMARK_ID = :T",
               {{"T", id}, {"D", CompressStream("letter")}});
    const Value b22 = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B22' and AUDIT_ID = :A",
                                {{"A", auditID}});
    db.execute("insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA) values (:I, :A, :D)",
               {{"I", b22}, {"A", auditID}, {"D", CompressStream("workbook")}});

    for (const QString options : {"", "ATTACHMENTS;"}) {
        const Value copy = db.scalar("execute procedure COPY_AUDIT(:OLD, null, null, :OPTIONS)",
                                     {{"OLD", auditID}, {"OPTIONS", options}});
        const Params of{{"A", copy}};
        // A copied tickmark keeps its TICKMARK_ID, so the joins must match AUDIT_ID too, or links
        // of the original and of other copies would mix in. A single row shows that neither link
        // was lost or doubled.
        EXPECT_EQ(db.rows("select T.TICKMARK_ID, T.TICKMARK_SYMBOLS, T.TICKMARK_TEXT, S.ITEM_ID, L.ITEM_ID "
                          "from AD_TICKMARKS T join AD_AUDIT_STEP_ITEMS_TICKMARKS S on S.TICKMARK_ID = T.TICKMARK_ID "
                          "and S.AUDIT_ID = T.AUDIT_ID join AD_TICKMARKS_ITEMS L on L.TICKMARK_ID = T.TICKMARK_ID "
                          "and L.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A",
                          of),
                  QStringList{QString("%1|✓|Agreed|%2|%3").arg(id).arg(paperID).arg(b21)});
        // This also guards the folder: a copy that shared the original's FOLDER_ID would count 1
        // in the pass without attachments, where 0 is expected.
        EXPECT_EQ(
            db.scalar("select count(*) from AD_TICKMARKS T join AD_ATTACHMENT_FILES F on F.FOLDER_ID = T.FOLDER_ID "
                      "where T.AUDIT_ID = :A",
                      of)
                .toInt(),
            options.isEmpty() ? 0 : 1);
        // The workbook belongs to the paper itself, so it is expected whatever the options say.
        EXPECT_EQ(db.rows("select count(*) from AD_IT_SPREADSHEET_DETAILS where AUDIT_ID = :A", of), QStringList{"1"});
    }
    // The original keeps its own folder and file.
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS T join AD_ATTACHMENT_FILES F on F.FOLDER_ID = T.FOLDER_ID "
                        "where T.AUDIT_ID = :A",
                        {{"A", auditID}})
                  .toInt(),
              1);
}

} // namespace
} // namespace quenley::test
