/*
 * Checks what the database does on its own when findings and errors are written with plain SQL: it
 * turns empty texts to null, stamps dates, creates and removes the folder, and clears the fixed
 * flag. No form or model class takes part; each test inserts rows for one paper, updates them and
 * compares the columns that the statement did not set.
 */
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// What the database keeps by itself of a paper's findings and errors, on the paper B11 of a bare engagement.
class PaperRecords : public testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so the services, the database
    // reference and the methodology are ready before this body adds the engagement.
    PaperRecords()
    {
        auditID = addBareEngagement(db, methodID);
        paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A",
                          {{"A", auditID}})
                    .toInt64();
    }

    /// "fixed|has date" of the row, after writing `change` to it.
    QString adjustedAfter(const QString& table, const QString& change, const QString& key)
    {
        // The trim is needed because iif over two literals gives a fixed-width text, in which
        // 'dated' would be padded to the length of 'undated'.
        db.execute("update " + table + " set " + change + " where " + key, keys);
        return db
            .scalar("select ERROR_FIXED || '|' || trim(iif(ERROR_FIXED_DATE is null, 'undated', 'dated')) from " +
                        table + " where " + key,
                    keys)
            .toString();
    }

    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
    qint64 paper = -1;
    Params keys;
};

TEST_F(PaperRecords, AFindingKeepsNoEmptyTextsAndIsDatedAsItIsReviewedAndClosed)
{
    const Value id = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT, CONCLUSION) "
                               "values (:I, :A, '', 'Open items') returning ASCERTAINMENT_ID",
                               {{"I", paper}, {"A", auditID}});
    // Reads text, review, closing and folder type as one string. A finding without a folder would
    // make the subselect null, and with it the whole string, so the comparison would fail.
    const auto state = [&] {
        return db
            .scalar(
                "select coalesce(ASCERTAINMENT, '<none>') || '|' || trim(iif(REVIEWED_DATE is null, '-', 'reviewed')) "
                "|| '|' || trim(iif(CLOSED_DATE is null, '-', 'closed')) || '|' || "
                "(select OBJECT_TYPE from AD_ATTACHMENT_FOLDERS F where F.FOLDER_ID = A.FOLDER_ID) "
                "from AD_DOCUMENT_ASCERTAINMENTS A where ASCERTAINMENT_ID = :ID",
                {{"ID", id}})
            .toString();
    };
    EXPECT_EQ(state(), "<none>|-|-|Finding");
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 5 where ASCERTAINMENT_ID = :ID", {{"ID", id}});
    EXPECT_EQ(state(), "<none>|reviewed|-|Finding");
    // Moving from 5 to 6 adds the closing date and leaves the review date filled.
    db.execute("update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 6 where ASCERTAINMENT_ID = :ID", {{"ID", id}});
    EXPECT_EQ(state(), "<none>|reviewed|closed|Finding");

    // The folder and the discussion go with the finding.
    const Value folder =
        db.scalar("select FOLDER_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :ID", {{"ID", id}});
    // The folder's key was read beforehand, because the row that names it is gone after this.
    db.execute("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :ID", {{"ID", id}});
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F", {{"F", folder}}).toInt(), 0);
}

TEST_F(PaperRecords, AnAdjustedErrorIsStampedAndANewValueUndoesTheAdjustment)
{
    keys = {{"I", paper}, {"A", auditID}};
    for (const QString table : {"AD_ACCOUNTITEM_ERRORS", "AD_INCOMESTATEMENT_ERRORS"})
        db.execute("insert into " + table + " (ITEM_ID, AUDIT_ID, ERROR_VALUE, ERROR_FIXED) values (:I, :A, 100, 1)",
                   keys);
    db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED) "
               "values (:I, :A, 'Pledge not disclosed', 1)",
               keys);
    const QString key = "ITEM_ID = :I and AUDIT_ID = :A";

    // The financial position's errors count any change of the value, the income statement's only one between values.
    struct Case
    {
        const char* table;
        const char* change;
        const char* after;
    };
    // The order matters, as each case starts from the row the previous one left, first with value
    // 100 and fixed 1. In the income statement's table 100 to null and null to 5 keep the flag,
    // and only 5 to 7 clears it; in the other table 100 to null already does. The date stays
    // filled even where the flag falls to 0.
    for (const Case& each : std::initializer_list<Case>{
             {"AD_ACCOUNTITEM_ERRORS", "ERROR_NOTE = 'seen'", "1|dated"},
             {"AD_ACCOUNTITEM_ERRORS", "ERROR_VALUE = null", "0|dated"},
             {"AD_INCOMESTATEMENT_ERRORS", "ERROR_VALUE = null", "1|dated"},
             {"AD_INCOMESTATEMENT_ERRORS", "ERROR_VALUE = 5", "1|dated"},
             {"AD_INCOMESTATEMENT_ERRORS", "ERROR_VALUE = 7", "0|dated"},
         })
        EXPECT_EQ(adjustedAfter(each.table, each.change, key), each.after) << each.table << ": " << each.change;

    // An information error has no amount here, so it is the changed text that takes its flag from
    // 1 back to 0.
    db.execute("update AD_DOCUMENT_INFOERRORS set INFOERROR = 'Pledge and lease not disclosed' where " + key, keys);
    EXPECT_EQ(db.scalar("select INFOERROR_FIXED from AD_DOCUMENT_INFOERRORS where " + key, keys).toInt(), 0);
}

} // namespace
} // namespace quenley::test
