/*
 * Checks how named pivot layouts travel between a list in memory and the PIVOTGRID tables. A
 * layout is built for a list, handed over with Add and written by Save, either alone or with the
 * whole list. The tests then query the tables directly, past the objects under test, to tell what
 * is stored from what is merely pending.
 */
#include "platform/data/errors.h"
#include "support/database/test_database.h"
#include "ui/grid/pivot_layouts.h"
#include "util/procs/compression.h"

namespace quenley::test {
namespace {

class PivotLayouts : public testing::Test
{
protected:
    // The item is made for the given list but belongs to the caller until it is passed to Add.
    // Adding alone writes nothing to the database.
    std::unique_ptr<TPivotGridItem> NewLayout(TPivotGridSettings& list, const QString& name, const QByteArray& data)
    {
        auto item = std::make_unique<TPivotGridItem>(list);
        item->SetName(name);
        item->LoadDataFromStream(data);
        return item;
    }

    QStringList Stored() const
    {
        return database.rows("select T.TYPE_NAME, I.ITEM_NAME from PIVOTGRID_ITEMS I"
                             " join PIVOTGRID_TYPES T on T.TYPE_ID = I.TYPE_ID order by I.ITEM_ID");
    }

    // The data column holds compressed bytes, so they are unpacked before being compared with what
    // a test put in.
    QByteArray StoredData(qint64 id) const
    {
        return DecompressStream(
            database.scalar("select ITEM_DATA from PIVOTGRID_ITEMS where ITEM_ID = :ID", {{"ID", id}}).toBytes());
    }

    mutable TestDatabase database;
    Connection connection{database.options()};
};

TEST_F(PivotLayouts, ALayoutIsStoredOnceWhenChangedAndComesBackToAnotherConnection)
{
    // The two names are joined with a dot to form the type's name, so the one-name list opened
    // later as "Timesheet.ReportAllRecords" reads the same layouts.
    TPivotGridSettings list(connection, "Timesheet", "ReportAllRecords");
    list.Load();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(database.rows("select TYPE_NAME from PIVOTGRID_TYPES"), QStringList{"Timesheet.ReportAllRecords"});

    TPivotGridItem& item = list.Add(NewLayout(list, "By month", "first"));
    EXPECT_TRUE(item.SaveDataToStream().isEmpty()); // a layout never stored gives nothing yet
    item.Save();
    const qint64 id = item.ID();
    EXPECT_GT(id, 0);
    EXPECT_FALSE(item.Changed());
    // Setting the name it already has does not count as a change, so the next Save writes nothing
    // and MODIFIEDON stays null.
    item.SetName("By month");
    EXPECT_FALSE(item.Changed());
    item.Save();
    EXPECT_TRUE(database.scalar("select MODIFIEDON from PIVOTGRID_ITEMS").isNull()) << "saved without a change";

    item.LoadDataFromStream("second");
    EXPECT_EQ(item.SaveDataToStream(), "second"); // taken, not yet stored
    EXPECT_EQ(StoredData(id), "first");
    item.Save();
    EXPECT_EQ(item.ID(), id);
    EXPECT_EQ(StoredData(id), "second");

    Connection later{database.options()};
    TPivotGridSettings again(later, "Timesheet.ReportAllRecords");
    // Added before Load to show that loading appends: the unsaved layout keeps index 0, the stored
    // one arrives at 1, and the database still holds one row.
    again.Add(NewLayout(again, "Unsaved", "x"));
    again.Load();
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Item(1).Name(), "By month");
    EXPECT_EQ(again.Item(1).SaveDataToStream(), "second");
    EXPECT_EQ(Stored(), QStringList{"Timesheet.ReportAllRecords|By month"});
}

TEST_F(PivotLayouts, AFailedSaveIsReportedAndChangesNoLayoutAtAll)
{
    TPivotGridSettings list(connection, "Grid.Clients");
    TPivotGridItem& stored = list.Add(NewLayout(list, "Stored", "kept"));
    stored.Save();
    const qint64 id = stored.ID();

    stored.LoadDataFromStream("changed");
    TPivotGridItem& fresh = list.Add(NewLayout(list, "Fresh", "new"));
    TPivotGridItem& refused = list.Add(NewLayout(list, QString(61, u'x'), "too long a name"));
    // Saving is all or nothing. The first two layouts are valid and stand before the 61-character
    // name, yet neither may be stored. The objects roll back too: all three still count as
    // changed, and the new one keeps the ID -1.
    EXPECT_THROW(list.Save(), TextTooLongError);
    for (const TPivotGridItem* item : {&stored, &fresh, &refused})
        EXPECT_TRUE(item->Changed()) << item->Name().toStdString();
    EXPECT_EQ(stored.ID(), id);
    EXPECT_EQ(fresh.ID(), -1);
    EXPECT_EQ(StoredData(id), "kept");
    EXPECT_EQ(stored.SaveDataToStream(), "changed");
    EXPECT_EQ(Stored(), QStringList{"Grid.Clients|Stored"});

    // Nothing was lost: once the name is mended, all three are stored.
    refused.SetName("Mended");
    list.Save();
    EXPECT_EQ(StoredData(id), "changed");
    EXPECT_EQ(StoredData(refused.ID()), "too long a name");
    EXPECT_EQ(Stored(), (QStringList{"Grid.Clients|Stored", "Grid.Clients|Fresh", "Grid.Clients|Mended"}));
}

TEST_F(PivotLayouts, DeletingRemovesAStoredLayoutFromTheDatabaseAndAnyFromTheList)
{
    TPivotGridSettings list(connection, "Grid.Clients");
    list.Add(NewLayout(list, "Stored", "a")).Save();
    list.Add(NewLayout(list, "Never stored", "b"));
    // Goes from the back so that index 0 still means the stored layout afterwards. The one at 1
    // has no row in the database, and deleting it must work all the same.
    list.Delete(1);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_THROW(list.Delete(0), Error);
}

} // namespace
} // namespace quenley::test
