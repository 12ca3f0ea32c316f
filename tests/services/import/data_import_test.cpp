/*
 * Exercises saved import specifications against a test database: listing them, saving, deleting
 * and running them on a file. Each test gets a fixture with its own services, a trial balance data
 * set and a temporary folder. The usual path is to build a TDataImport list, change its items,
 * call Save and check the outcome through SQL or through a second list of the same type. That
 * second list plays a later session or another user, who meets the first one only through the
 * database.
 */
#include "core/database/vel_dm.h"
#include "platform/archive/gzip.h"
#include "platform/data/data_set.h"
#include "platform/system/files.h"
#include "services/import/data_import.h"
#include "services/import/wizard_import_kind.h"
#include "support/error_text.h"
#include "support/sandbox.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

#include <QMenu>
#include <QTemporaryDir>

namespace quenley {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DataImportStorage : public testing::Test
{
protected:
    // gtest builds a new fixture for each test, so this registration runs again whenever several
    // tests share a process. The members are constructed before this body, which is why target can
    // be given its table here.
    DataImportStorage()
    {
        RegisterDataImport();
        target.createTable({Field{"ACCOUNT_SHIF", FieldType::String, 20}, Field{"ACCOUNT_NAME", FieldType::String, 150},
                            Field{"NS_DT", FieldType::Decimal, 2}, Field{"NS_KT", FieldType::Decimal, 2},
                            Field{"OB_DT", FieldType::Decimal, 2}, Field{"OB_KT", FieldType::Decimal, 2},
                            Field{"KS_DT", FieldType::Decimal, 2}, Field{"KS_KT", FieldType::Decimal, 2}});
    }

    // Every list made by one test is given the same target, so a Run on any of them adds to the
    // same rows.
    std::unique_ptr<TDataImport> trialBalance(const QString& type = "TrialBalance")
    {
        return std::make_unique<TDataImport>("Data", type, target);
    }

    static QStringList names(TDataImport& import) { return import.Names(); }
    // Reads the database directly, so an expectation sees what Save wrote and not what a list
    // still holds in memory.
    Value stored(const QString& sql) { return services.database().scalar(sql); }

    // The list takes ownership of the item, so the returned reference is good only while the item
    // exists there. With empty data SetImportData is skipped, which leaves an item with a name and
    // a kind but no import.
    static TDataImportItem& add(TDataImport& import, const QString& name, const QByteArray& data = {})
    {
        TDataImportItem& item = import.Add(std::make_unique<TDataImportItem>(import));
        item.SetName(name);
        item.SetImportType(TWizardDataImportItem::ImportType);
        if (!data.isEmpty())
            item.SetImportData(data);
        return item;
    }

    test::TestServices services;
    DataSet target;
    QTemporaryDir folder;
};

TEST_F(DataImportStorage, PresetsComeFirstAndStoredSpecificationsKeepTheirIds)
{
    const auto import = trialBalance();
    ASSERT_THAT(names(*import),
                ElementsAre("Code, name and six amounts (Excel workbook)", "Code, name and six amounts (CSV, UTF-8)",
                            "Code, name and closing balance (Excel workbook)",
                            "Code, name and closing balance (CSV, UTF-8)"));
    // The second preset has the id -2, while a stored specification gets a positive id, as checked
    // further down.
    EXPECT_EQ(import->GetItem(1).ID(), -2);
    EXPECT_TRUE(import->GetItem(1).IsSystem());

    // A copy of a preset is a specification of the user's own, with the preset's bytes.
    const QByteArray preset = import->GetItem(3).ImportData();
    // Finding the mapping as plain text shows that ImportData is uncompressed; the database column
    // holds gzip data and has to be unpacked before the comparison below.
    ASSERT_THAT(preset.toStdString(), HasSubstr("<map field=\"KS_KT\" column=\"D\"/>"));
    add(*import, "Mine", preset);
    add(*import, "Empty");
    import->Save();
    EXPECT_EQ(
        gunzip(stored("select SPECIFICATION_FILE from SMI_SPECIFICATIONS where SPECIFICATION_NAME = 'Mine'").toBytes()),
        preset);
    // The two constructor names are joined with a dot, "Data" and "TrialBalance" giving
    // Data.TrialBalance, and both saved items share that one type row.
    EXPECT_EQ(stored("select count(*) from SMI_TYPES where TYPE_NAME = 'Data.TrialBalance'").toInt(), 1);

    const auto again = trialBalance();
    again->Load();
    // Four presets plus Mine and Empty make six.
    ASSERT_EQ(again->Count(), 6);
    const qint64 id = again->FindItem("Mine")->ID();
    EXPECT_GT(id, 0);
    // The lookup is case-sensitive and gives null when nothing matches, so a result must not be
    // dereferenced unless the name is known to exist.
    EXPECT_EQ(again->FindItem("mine"), nullptr);
    EXPECT_FALSE(again->FindItem("Empty")->HasImport());
    EXPECT_EQ(again->FindItem("Mine")->ImportData(), preset);

    // Deleting records the id; saving removes the row, also when nothing else is left to store.
    again->Delete(*again->FindItem("Mine"));
    again->Delete(*again->FindItem("Empty"));
    again->Save();
    // No rows remain although the four presets are still in the list, so Save does not store
    // presets.
    EXPECT_EQ(stored("select count(*) from SMI_SPECIFICATIONS").toInt(), 0);
    // This type has no presets and sees nothing of TrialBalance, so tests that use it can count
    // items and positions from zero.
    EXPECT_THAT(trialBalance("TrialBalanceDraft")->Names(), testing::IsEmpty());
}

// A specification deleted here that a colleague deleted meanwhile is refused as of a record gone, and the save stores
// nothing of the rest; it passed over it as deleted by this user.
TEST_F(DataImportStorage, ASpecificationDeletedHereThatAColleagueDeletedIsRefusedAsGone)
{
    const auto import = trialBalance("TrialBalanceDraft");
    add(*import, "Shared", "<import-specification/>");
    import->Save();
    const auto mine = trialBalance("TrialBalanceDraft");
    // Loading before the colleague deletes is what gives this list the id of a row that is about
    // to vanish.
    mine->Load();
    {
        const auto colleagues = trialBalance("TrialBalanceDraft");
        colleagues->Load();
        colleagues->Delete(*colleagues->FindItem("Shared"));
        colleagues->Save();
    }
    mine->Delete(*mine->FindItem("Shared"));
    add(*mine, "Brief");
    EXPECT_EQ(test::errorOf([&] { mine->Save(); }),
              "The record has been deleted by another user, or is no longer available to you.");
    // Brief has no conflict of its own and is still not stored, because a save takes effect whole
    // or not at all.
    EXPECT_EQ(stored("select count(*) from SMI_SPECIFICATIONS").toInt(), 0);
}

// The first specification of a list is deleted like any other; a new one leaves nothing to delete; the list saved
// empty still removes the rows deleted from it.
TEST_F(DataImportStorage, TheFirstSpecificationIsDeletedLikeAnyOtherAndAnEmptyListStillDeletes)
{
    const auto import = trialBalance("TrialBalanceDraft");
    add(*import, "First", "<import-specification/>");
    add(*import, "Second");
    import->Save();
    // Queries again on each call. Ordering by id lets the result be compared with the list
    // position by position.
    const auto ids = [&] {
        return services.database().rows("select SPECIFICATION_NAME || ' ' || SPECIFICATION_ID from SMI_SPECIFICATIONS "
                                        "order by SPECIFICATION_ID");
    };
    const QStringList before = ids();
    ASSERT_EQ(before.size(), 2);

    const auto again = trialBalance("TrialBalanceDraft");
    again->Load();
    EXPECT_EQ(QStringList({again->GetItem(0).Name() + ' ' + QString::number(again->GetItem(0).ID()),
                           again->GetItem(1).Name() + ' ' + QString::number(again->GetItem(1).ID())}),
              before);
    // Deleting takes the item out of the list, and its row goes only with the Save. Brief never
    // had a row, so the save removes First alone.
    again->Delete(0);
    add(*again, "Brief");
    again->Delete(*again->FindItem("Brief"));
    again->Save();
    EXPECT_EQ(ids(), QStringList{before[1]});

    // Second has moved up to position 0, and the same list goes on working after a save without a
    // new Load.
    again->Delete(0);
    ASSERT_EQ(again->Count(), 0);
    again->Save();
    EXPECT_EQ(ids(), QStringList{});
}

// The open and save dialogs of a specification offer the files of its kind.
TEST_F(DataImportStorage, EachKindNamesItsFilesInTheFileDialogs)
{
    // Labels and patterns alternate between the bars, with the pair for all files last.
    EXPECT_EQ(DataImportTypes().ImportFilter("SMI"), "SMI specifications (*.smi)|*.smi|All files (*.*)|*.*");
    EXPECT_EQ(DataImportTypes().ImportFilter("Excel Macro Import"),
              "Excel Macro Import configuration (*.xml)|*.xml|All files (*.*)|*.*");
}

TEST_F(DataImportStorage, TheMenuOffersTheFirstFifteen)
{
    const auto import = trialBalance("TrialBalanceDraft");
    import->Load();
    for (int number = 1; number <= 20; ++number)
        add(*import, QString("Layout & %1").arg(number));
    QMenu menu;
    // LoadItemsTo replaces what the menu held, so Old must not be among the fifteen actions.
    menu.addAction("Old");
    import->LoadItemsTo(menu);
    ASSERT_EQ(menu.actions().size(), 15);
    // Qt takes a single ampersand in an action's text as the mark of a shortcut key, so the one in
    // the name is doubled to be shown as written.
    EXPECT_EQ(menu.actions().front()->text(), "Layout && 1");
    EXPECT_EQ(menu.actions().back()->text(), "Layout && 15");
}

TEST_F(DataImportStorage, AFailedSaveStoresNothingAndKeepsTheChanges)
{
    const auto import = trialBalance("TrialBalanceDraft");
    add(*import, "Good", "<import-specification/>");
    // 151 characters are one more than a name may have. The item stays in the list after the
    // failed save, so the reference can still be used to mend the name.
    TDataImportItem& bad = add(*import, QString(151, 'x'));
    EXPECT_THAT(test::errorOf([&] { import->Save(); }), HasSubstr("150"));
    EXPECT_EQ(stored("select count(*) from SMI_SPECIFICATIONS").toInt(), 0);
    // Good stands before the bad item and must still look unstored and changed, so that the second
    // Save inserts it.
    EXPECT_EQ(import->GetItem(0).ID(), TDataImportItem::NotStored);
    EXPECT_TRUE(import->GetItem(0).Changed());

    bad.SetName("Fixed");
    import->Save();
    EXPECT_EQ(stored("select count(*) from SMI_SPECIFICATIONS").toInt(), 2);
    EXPECT_EQ(trialBalance("TrialBalanceDraft")->FindItem("Good")->ImportData(), "<import-specification/>");
}

// A specification that a colleague deleted while this list was open does not come back with a change to it: the
// save is refused and stores nothing, not even the rest of the list.
TEST_F(DataImportStorage, ASpecificationAColleagueDeletedIsNotStoredAgain)
{
    {
        const auto import = trialBalance("TrialBalanceDraft");
        add(*import, "Shared", "<import-specification/>");
        import->Save();
    }
    const auto mine = trialBalance("TrialBalanceDraft");
    mine->Load();
    {
        // This list is not loaded explicitly; FindItem has to fill it, or there would be nothing
        // to delete.
        const auto colleagues = trialBalance("TrialBalanceDraft");
        colleagues->Delete(*colleagues->FindItem("Shared"));
        colleagues->Save();
    }
    // The rename calls for an update of a row that is gone. The save must not turn it into an
    // insert, and New is held back with it.
    mine->FindItem("Shared")->SetName("Renamed");
    add(*mine, "New", "<import-specification/>");
    EXPECT_EQ(test::errorOf([&] { mine->Save(); }),
              "The record has been deleted by another user, or is no longer available to you.");
    EXPECT_EQ(stored("select count(*) from SMI_SPECIFICATIONS").toInt(), 0);
}

TEST_F(DataImportStorage, APresetRunsOnAFileAndABadFileIsRefusedWhole)
{
    const auto import = trialBalance();
    const QString csv = folder.filePath("tb.csv");
    replaceFile(csv, "Code,Name,Dr,Cr\n601,Materials,12.50,0\n401,Suppliers,0,7\n");
    // Columns C and D go to KS_DT and KS_KT, so the sums are 12.50 + 0 and 0 + 7; the header line
    // is not imported.
    const TImportResult result = import->Run("Code, name and closing balance (CSV, UTF-8)", csv);
    EXPECT_EQ(result.Appended, 2);
    EXPECT_EQ(target.sum("KS_DT"), Decimal::parse(u"12.50"));
    EXPECT_EQ(target.sum("KS_KT"), Decimal::parse(u"7"));

    // The header is row 1, so "abc" stands in row 3, column C. Row 2 is valid but is not appended
    // either, and the count stays at the 2 of the first run. Bad content comes back in Errors,
    // while an unknown specification name throws.
    replaceFile(csv, "Code,Name,Dr,Cr\n602,Services,1,0\n603,Rent,abc,0\n");
    const QStringList errors = import->Run("Code, name and closing balance (CSV, UTF-8)", csv).Errors;
    ASSERT_EQ(errors.size(), 1);
    EXPECT_THAT(errors[0].toStdString(), HasSubstr("row: 3, error: column C"));
    EXPECT_EQ(target.rowCount(), 2);

    const QString other = folder.filePath("other.smi");
    replaceFile(other, "[Common]\nApp=Someone else\n");
    add(*import, "Loaded");
    EXPECT_THAT(test::errorOf([&] { import->FindItem("Loaded")->LoadImportFromFile(other); }),
                HasSubstr("stays as it was"));
    EXPECT_FALSE(import->FindItem("Loaded")->HasImport());
    EXPECT_THAT(test::errorOf([&] { import->Run("No such", csv); }), HasSubstr("no import specification"));
}

} // namespace
} // namespace quenley
