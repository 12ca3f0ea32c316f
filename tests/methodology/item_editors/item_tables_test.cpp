/*
 * Tests the database's own rules for these items with plain SQL, without going through the item
 * classes. It chooses statement lines for the lead schedule B12 by procedure, follows them and the
 * templates into an engagement and into a copy of that engagement, and checks that a completed
 * engagement refuses changes. The last test covers the type names that the file and link tables
 * accept. The fixture's helpers find items by code and list the chosen lines.
 */
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The tables of lead schedules, file-like and link items, as the database keeps and copies them.
class ItemTables : public testing::Test
{
protected:
    // Looks the code up across all methodologies, which gives one item because the fixture has
    // only one. The ID also fits the AS_ tables, as an engagement's copy keeps the item IDs.
    qint64 itemID(const QString& code)
    {
        return db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = :CODE", {{"CODE", code}}).toInt64();
    }

    qint64 addLine(const QString& table, const QString& code)
    {
        return insertRow(db, table, {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", "Line " + code}},
                         "ITEM_ID")
            .toInt64();
    }

    // Lists the codes of the lines chosen for B12. The extra condition is appended to an existing
    // where clause, so it has to begin with "and"; S is the table passed in and F the view of the
    // lines.
    QStringList chosenCodes(const QString& table, const QString& where = {})
    {
        return db.rows("select F.ITEM_CODE from " + table +
                           " S join VIEW_AUDIT_ACCOUNT_FSITEMS F"
                           " on F.ITEM_ID = S.FSITEM_ID where S.ITEM_ID = :ID " +
                           where + " order by F.ITEM_CODE",
                       {{"ID", itemID("B12")}});
    }

    TestApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
};

TEST_F(ItemTables, ChooseStatementLinesByCodeOrIDAndLoseThemWithTheLine)
{
    const qint64 cash = addLine("AUDIT_ACCOUNT_ITEMS", "10");
    addLine("AUDIT_ACCOUNT_ITEMS", "20");
    const qint64 sales = addLine("AUDIT_ACCOUNT_ISITEMS", "70");
    const Params schedule{{"ITEM", itemID("B12")}, {"METHOD", methodID}};
    db.execute("execute procedure ADD_IT_LS_FSITEMS_BY_CODE(:ITEM, :METHOD, '10')", schedule);
    // Adding the same code again must leave a single row, and the unknown code in the next call
    // must neither fail nor add anything.
    db.execute("execute procedure ADD_IT_LS_FSITEMS_BY_CODE(:ITEM, :METHOD, '10')", schedule);
    db.execute("execute procedure ADD_IT_LS_FSITEMS_BY_CODE(:ITEM, :METHOD, 'none')", schedule);
    // The last argument chooses: 1 adds the line, 0 takes it away. Asking twice for 1 still gives
    // 70 only once.
    db.execute("execute procedure UPDATE_IT_LS_FSITEMS(:ITEM, :LINE, 1)", {{"ITEM", itemID("B12")}, {"LINE", sales}});
    db.execute("execute procedure UPDATE_IT_LS_FSITEMS(:ITEM, :LINE, 1)", {{"ITEM", itemID("B12")}, {"LINE", sales}});
    EXPECT_EQ(chosenCodes("VIEW_IT_LS_FSITEMS"), QStringList({"10", "70"}));

    db.execute("execute procedure UPDATE_IT_LS_FSITEMS(:ITEM, :LINE, 0)", {{"ITEM", itemID("B12")}, {"LINE", sales}});
    EXPECT_EQ(chosenCodes("VIEW_IT_LS_FSITEMS"), QStringList({"10"}));

    db.execute("delete from AUDIT_ACCOUNT_ITEMS where ITEM_ID = :ID", {{"ID", cash}});
    EXPECT_EQ(db.scalar("select count(*) from VIEW_AUDIT_ACCOUNT_FSITEMS where ITEM_ID = :ID", {{"ID", cash}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from IT_LEADSCHEDULE_FSITEMS"), 0);
}

TEST_F(ItemTables, TravelIntoAnEngagementsCopyThatOnlyItsTeamChangesUntilCompletion)
{
    addLine("AUDIT_ACCOUNT_ITEMS", "10");
    addLine("AUDIT_ACCOUNT_ITEMS", "20");
    // Only 20 is chosen in the methodology, so that 10 can later be added to the engagement alone.
    db.execute("execute procedure ADD_IT_LS_FSITEMS_BY_CODE(:ITEM, :METHOD, '20')",
               {{"ITEM", itemID("B12")}, {"METHOD", methodID}});
    // Works whether or not the sample already has a details row for this item. The same holds for
    // the two statements after it.
    db.execute("update or insert into IT_LEADSCHEDULE_DETAILS (ITEM_ID, LS_TYPE, LS_TEMPLATE_DATA)"
               " values (:ID, 3, 'workbook')",
               {{"ID", itemID("B12")}});
    db.execute("update or insert into IT_SPREADSHEET_DETAILS (ITEM_ID, SPREADSHEET_DATA) values (:ID, 'sheet')",
               {{"ID", itemID("B22")}});
    db.execute("update or insert into IT_DOCUMENT_DETAILS (ITEM_ID, DOCUMENT_READONLY) values (:ID, 1)",
               {{"ID", itemID("A2")}});
    // The engagement has to be added after these rows are written, since they are copied at this
    // point.
    const qint64 auditID = addBareEngagement(db, methodID);
    const Params audit{{"AUDIT_ID", auditID}};
    // The item's ID is the same in every engagement's copy, so the choice has to be narrowed by
    // AUDIT_ID.
    EXPECT_EQ(chosenCodes("AS_IT_LEADSCHEDULE_FSITEMS", "and S.AUDIT_ID = " + QString::number(auditID)),
              QStringList({"20"}));
    EXPECT_EQ(
        db.rows("select LS_TYPE, LS_TEMPLATE_DATA from AS_IT_LEADSCHEDULE_DETAILS where AUDIT_ID = :AUDIT_ID", audit),
        QStringList({"3|workbook"}));
    EXPECT_EQ(db.rows("select SPREADSHEET_DATA, SPREADSHEET_ISTEMPLATE from AS_IT_SPREADSHEET_DETAILS", audit),
              QStringList({"sheet|1"}));
    EXPECT_EQ(db.rows("select DOCUMENT_READONLY from AS_IT_DOCUMENT_DETAILS", audit), QStringList({"1"}));

    db.execute("execute procedure ADD_AS_IT_LS_FSITEMS_BY_CODE(:ITEM, :AUDIT_ID, '10')",
               {{"ITEM", itemID("B12")}, {"AUDIT_ID", auditID}});
    // Counts the whole table, which is right only while there is one engagement; COPY_AUDIT below
    // adds rows of its own.
    EXPECT_EQ(db.scalar("select count(*) from AS_IT_LEADSCHEDULE_FSITEMS"), 2);
    EXPECT_EQ(db.scalar("select count(*) from IT_LEADSCHEDULE_FSITEMS"), 1) << "the methodology keeps its own";

    const Value copyID = db.scalar("execute procedure COPY_AUDIT(:AUDIT_ID, null, null, '')", audit);
    // The copy has 10 as well as 20, so it was taken from the engagement and not anew from the
    // methodology, which has only 20.
    EXPECT_EQ(chosenCodes("AS_IT_LEADSCHEDULE_FSITEMS", "and S.AUDIT_ID = " + copyID.toString()),
              QStringList({"10", "20"}));
    EXPECT_EQ(db.rows("select D.SPREADSHEET_DATA from AS_IT_SPREADSHEET_DETAILS D where D.AUDIT_ID = :ID"
                      " union all select D.LS_TEMPLATE_DATA from AS_IT_LEADSCHEDULE_DETAILS D where D.AUDIT_ID = :ID",
                      {{"ID", copyID}}),
              QStringList({"sheet", "workbook"}))
        << "a copied engagement starts from the same documents";

    // Completes only the first engagement, and only after it was copied. From here on its rows
    // must refuse changes.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :AUDIT_ID", audit);
    // The subselect picks a line that is really chosen, so the call has something to remove and
    // the refusal can't be put down to a missing line.
    EXPECT_THAT(errorOf([&] {
                    db.execute("execute procedure UPDATE_AS_IT_LS_FSITEMS(:ITEM, :AUDIT_ID, (select min(FSITEM_ID)"
                               " from AS_IT_LEADSCHEDULE_FSITEMS), 0)",
                               {{"ITEM", itemID("B12")}, {"AUDIT_ID", auditID}});
                }),
                HasSubstr("ERRAUDITISCOMPLETED"));
    // The engagement's own workbook lies in a separate AD_ table, which must refuse the write as
    // well.
    EXPECT_THAT(errorOf([&] {
                    db.execute("update or insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA)"
                               " values (:ITEM, :AUDIT_ID, 'mine')",
                               {{"ITEM", itemID("B12")}, {"AUDIT_ID", auditID}});
                }),
                HasSubstr("ERRAUDITISCOMPLETED"));
}

TEST_F(ItemTables, AcceptOnlyTheKnownTypeNames)
{
    // The expected text names both the column and the value, so that a failure for some other
    // reason doesn't pass for this check.
    EXPECT_THAT(errorOf([&] {
                    db.execute("insert into IT_FILE_DETAILS (ITEM_ID, FILE_TYPE) values (:ID, 'aftMovie')",
                               {{"ID", itemID("A2")}});
                }),
                HasSubstr("\"FILE_TYPE\", value \"aftMovie\""));
    EXPECT_THAT(errorOf([&] {
                    db.execute("insert into IT_LINK_DETAILS (ITEM_ID, LINK_TYPE) values (:ID, 'iltWeb')",
                               {{"ID", itemID("A2")}});
                }),
                HasSubstr("\"LINK_TYPE\", value \"iltWeb\""));
    // The same item is accepted once the type is left out, so it was the name that was refused.
    // The single row holds the defaults, aftCustom and 1.
    db.execute("insert into IT_FILE_DETAILS (ITEM_ID) values (:ID)", {{"ID", itemID("A2")}});
    EXPECT_EQ(db.rows("select FILE_TYPE, FILE_ISTEMPLATE from IT_FILE_DETAILS"), QStringList({"aftCustom|1"}));
}

} // namespace
} // namespace quenley::test
