/*
 * Packs small offline packages, imports them for a database whose ID is "firm", and checks the
 * result on disk, in the list dialog and in the logon dialog. A package carries a list, whose item
 * gives the copy's number, beside the files that are unpacked into a folder of that number under
 * Offline/firm; the database's own list, offline.xml, stays one level above. The last two tests
 * write that folder tree directly, to set up states without an import. Expected files and messages
 * are given to ui before the action that asks for them, as the question comes up while the action
 * runs.
 */
#include "platform/archive/archive.h"
#include "platform/data/value_format.h"
#include "platform/system/files.h"
#include "support/error_text.h"
#include "support/ui/ui_driver.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/databases/list_fixture.h"
#include "util/databases/offline/offline_list_dialog.h"

#include <QDir>
#include <QHeaderView>
#include <QTreeWidget>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// The name is in mixed case on purpose: an import has to find the list whatever its case, and
// another test packs it as "offline.xml".
const ArchiveFile kList{"Offline.XML",
                        R"(<Items><Item ID="7" Date="2024/03/05 14:07:09" Name="Stocktaking"/></Items>)"};

struct OfflineCopies : ListFixture
{
    // The body runs after firm is bound to the added item, so the ID is set before a test starts.
    // It is also the folder name that copyFolder spells out.
    OfflineCopies() { firm.DatabaseID = "firm"; }

    // Each call overwrites the same Data.offline, so a returned path leads to the package made
    // last. Use it before calling again.
    QString package(const QList<ArchiveFile>& files) const
    {
        replaceFile(folder.filePath("Data.offline"), packArchive(files, ArchiveFormat::SevenZip));
        return folder.filePath("Data.offline");
    }

    UiDriver ui;
    TDatabaseItem& firm = add("Firm");
    // The 7 is the ID in kList; a list with another number is unpacked beside this folder.
    const QString copyFolder = folder.filePath("Offline/firm/7/");
};

TEST_F(OfflineCopies, APackageIsImportedOnceAndCanBeDeleted)
{
    TFDOfflineDBListDialog dialog(firm);
    ui.show(dialog);
    ui.expectFile(package({{"Inbox/tickmarks", "marks"}, kList}));
    ui.expectMessage("Import completed.");
    ui.trigger(dialog, "acImport");
    ui.screenshot(dialog, "offline_databases");

    EXPECT_EQ(readFile(copyFolder + "Inbox/tickmarks"), "marks");
    // The list must not stay among the copy's files. Its item moves to the database's offline.xml,
    // and the text comparison below also shows that the import adds no attribute to it.
    EXPECT_FALSE(QFile::exists(copyFolder + kList.name));
    EXPECT_EQ(LoadOfflineDataList(folder.filePath("Offline/firm/offline.xml")).Element().toXml(), kList.content);

    // This package has other contents but the same ID 7, so it is the number that marks it as
    // already imported.
    ui.expectFile(package({kList}));
    ui.expectError("Offline data is already imported.");
    ui.trigger(dialog, "acImport");

    auto& view = ui.find<QTreeWidget>(dialog);
    view.setCurrentItem(view.topLevelItem(0));
    ui.expectMessage("Delete offline data: Stocktaking / ", "Yes");
    ui.trigger(dialog, "acDelete");
    EXPECT_FALSE(QFile::exists(copyFolder));
    EXPECT_EQ(view.topLevelItemCount(), 0);
    // True even though the last copy is gone, so HasOfflineDBs does not tell whether a copy is
    // left; count the items for that.
    EXPECT_TRUE(firm.HasOfflineDBs());
}

// The date takes the room a date needs, and the name the rest: a copy is known by its name.
TEST_F(OfflineCopies, ACopysNameIsShownWholeBesideItsDate)
{
    const QString name = "Calder Mills Ltd (2025), fieldwork at Leeds";
    TFDOfflineDBListDialog dialog(firm);
    ui.show(dialog);
    ui.expectFile(package(
        {{"offline.xml", QString(R"(<Items><Item ID="8" Date="2024/03/05" Name="%1"/></Items>)").arg(name).toUtf8()}}));
    ui.expectMessage("Import completed.");
    ui.trigger(dialog, "acImport");

    auto& view = ui.find<QTreeWidget>(dialog);
    const QTreeWidgetItem& row = *view.topLevelItem(0);
    // An item's rectangle spans the columns of its row. Cutting it to section 0 leaves the part
    // the name is drawn in, already without the tree's indentation, which the bare section width
    // would count as room.
    const QRect nameCell = view.visualItemRect(&row).intersected(
        QRect(view.header()->sectionViewportPosition(0), 0, view.header()->sectionSize(0), view.height()));
    // Text, icon and 12 pixels of allowance: a name 300 pixels wide beside a 16-pixel icon needs
    // 328.
    const int needed = view.fontMetrics().horizontalAdvance(name) + view.iconSize().width() + 12;
    EXPECT_GE(nameCell.width(), needed) << "the name is cut at " << view.header()->sectionSize(0) << " pixels";
    EXPECT_GE(view.header()->sectionSize(1), view.fontMetrics().horizontalAdvance(row.text(1)) + 12);
}

TEST_F(OfflineCopies, BadPackagesAndIdsChangeNothing)
{
    // Without a list there is no number to unpack under, so the import fails even though the
    // archive itself can be read.
    EXPECT_THROW(firm.ImportOfflineData(package({{"engagements.xml", "<a/>"}})), Error);
    // Seen from the folder of copy 7, "../8/" leads to the folder of copy 8. An entry may not
    // climb out of its own copy, or one import could overwrite another copy's database.
    EXPECT_THROW(firm.ImportOfflineData(package({kList, {"../8/Quenley.fdb", "x"}})), ArchiveError);
    EXPECT_FALSE(QFile::exists(folder.filePath("Offline/firm/8")));
    // Nor does what was unpacked before the bad entry stay.
    EXPECT_THROW(firm.ImportOfflineData(package({kList, {"Quenley.fdb", "x"}, {"../8/Quenley.fdb", "x"}})),
                 ArchiveError);
    EXPECT_FALSE(QFile::exists(copyFolder));

    // A package taken from another database, and one cut short or changed on its way: each is refused whole.
    const ArchiveFile otherList{kList.name, QByteArray(kList.content).replace("<Item ", "<Item DatabaseID=\"other\" ")};
    EXPECT_THAT(errorOf([&] {
                    firm.ImportOfflineData(package({otherList, {"engagements.xml", "<Items/>"}}));
                }),
                testing::HasSubstr("another database"));
    // Stored without compression, the 20000 bytes make up most of the package, so its middle falls
    // within them. The changed byte then damages a file's contents and leaves the archive's
    // structure readable, which is harder to notice than a broken header.
    const QByteArray whole =
        packArchive({kList, {"Inbox/1/method.brm", QByteArray(20000, 'm')}, {"engagements.xml", "<Items/>"}},
                    ArchiveFormat::SevenZip, ArchiveWriter::kStore);
    QByteArray tampered = whole;
    // An exclusive or with a mask other than zero always changes the byte: 'm' is 0x6D and becomes
    // 0x38.
    tampered[whole.size() / 2] = char(tampered[whole.size() / 2] ^ 0x55);
    for (const QByteArray& bad : {whole.left(whole.size() / 2), tampered}) {
        replaceFile(folder.filePath("Bad.offline"), bad);
        EXPECT_THROW(firm.ImportOfflineData(folder.filePath("Bad.offline")), Error);
        EXPECT_FALSE(QFile::exists(copyFolder));
    }
    // Nothing refused so far may have left an entry in the list either, as an entry without its
    // folder would still be offered.
    EXPECT_EQ(firm.OfflineItems().Count(), 0);

    // A copy's number tells it from the online database, which a number of 0 or below, or none, would open.
    for (const char* number : {"0", "-1", "-7"}) {
        const ArchiveFile unnumbered{
            kList.name, QByteArray(kList.content).replace("ID=\"7\"", "ID=\"" + QByteArray(number) + "\"")};
        EXPECT_THAT(errorOf([&] {
                        firm.ImportOfflineData(package({unnumbered, {"Quenley.fdb", "x"}}));
                    }),
                    testing::HasSubstr("they would open as the online database, so they are not imported"))
            << number;
        // The whole parent folder is compared, so a folder named after the number or a new
        // offline.xml would both show. The result is empty too if the folder was never made.
        EXPECT_EQ(QDir(folder.filePath("Offline/firm")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
    }
    EXPECT_EQ(firm.OfflineItems().Count(), 0);

    // The ID becomes one folder name below Offline. An empty one would mean Offline itself, ".."
    // the folder above it, and "a/b" two levels, so for these no copies are looked up and none are
    // imported.
    for (const char* id : {"", "..", "a/b"}) {
        TDatabaseItem& other = add("Other");
        other.DatabaseID = id;
        EXPECT_FALSE(other.HasOfflineDBs());
        EXPECT_THROW(other.ImportOfflineData(package({kList})), Error) << id;
    }
}

TEST_F(OfflineCopies, TheLogonOffersTheOfflineCopiesOfADatabaseThatHasThemAndOpensTheOnlineOneAtFirst)
{
    firm.SetUserName("ana");
    // The fields stay where they were once a copy arrives, so that a click meant for them does not land elsewhere.
    const auto userField = [this](TFDLogonDialog& logon) {
        // Mapped to the dialog's own coordinates, so the two positions can be compared wherever
        // the windows open.
        return ui.find<QWidget>(logon, "edUser").mapTo(&logon, QPoint());
    };
    QPoint before;
    {
        TFDLogonDialog logon(*list);
        ui.show(logon);
        EXPECT_TRUE(ui.isShown(logon, "icbOffline"));
        EXPECT_FALSE(ui.find<QWidget>(logon, "icbOffline").isEnabled());
        before = userField(logon);
    }
    firm.ImportOfflineData(package({kList}));
    // Stands for a choice left over from an earlier logon. Logging in without touching the box has
    // to reset it to -1, the value for the online database.
    firm.OfflineID = 7;
    TFDLogonDialog logon(*list);
    ui.show(logon);
    EXPECT_TRUE(ui.find<QWidget>(logon, "icbOffline").isEnabled());
    EXPECT_EQ(userField(logon), before);
    ui.trigger(logon, "acLogin");
    EXPECT_EQ(firm.OfflineID, -1);

    ui.show(logon);
    // Entry 0 is the online database, so the first copy is at 1.
    ui.type(logon, "icbOffline", ui.find<QComboBox>(logon, "icbOffline").itemText(1));
    ui.trigger(logon, "acLogin");
    EXPECT_EQ(firm.OfflineID, 7);
    EXPECT_EQ(firm.OfflineName, "Stocktaking");
}

// A copy that an older import listed without a number of its own opened the online database under the copy's name.
TEST_F(OfflineCopies, ACopyListedWithoutANumberOfItsOwnIsNotOfferedAtTheLogon)
{
    // Written by hand because ImportOfflineData refuses the numbers 0 and -1.
    makeFolder(folder.filePath("Offline/firm"));
    replaceFile(folder.filePath("Offline/firm/offline.xml"),
                R"(<Items><Item ID="0" Date="2024/03/05 14:07:09" Name="Zero"/><Item ID="-1" Name="Minus"/>)"
                R"(<Item ID="7" Date="2024/03/05 14:07:09" Name="Stocktaking"/></Items>)");
    TFDLogonDialog logon(*list);
    ui.show(logon);
    const auto& copies = ui.find<QComboBox>(logon, "icbOffline");
    std::vector<std::string> offered;
    for (int index = 0; index < copies.count(); ++index)
        offered.push_back(copies.itemText(index).toStdString());
    // The match is exact in count and order: the entries numbered 0 and -1 are left out, and the
    // valid one after them is still offered.
    EXPECT_THAT(offered, testing::ElementsAre("Online database", testing::HasSubstr("Stocktaking")));
}

// A copy stays for further work once the server took its return, and is offered as returned; one whose engagements
// the server took nothing of, as they are completed there, is offered as such.
TEST_F(OfflineCopies, TheLogonTellsACopyThatTheServerTookAndOneItTakesNoMoreOf)
{
    makeFolder(folder.filePath("Offline/firm/7"));
    makeFolder(folder.filePath("Offline/firm/8"));
    makeFolder(folder.filePath("Offline/firm/9"));
    replaceFile(folder.filePath("Offline/firm/offline.xml"),
                R"(<Items><Item ID="7" Date="2024/03/05 14:07:09" Name="Stocktaking"/>)"
                R"(<Item ID="8" Date="2024/03/06 09:00:00" Name="Year end"/>)"
                R"(<Item ID="9" Date="2024/03/07 09:00:00" Name="Interim"/></Items>)");
    // The state of a copy is told by files in its folder: 7 has only the merged list, 8 has the
    // completed list as well and 9 has neither, which gives the three endings expected below.
    replaceFile(folder.filePath("Offline/firm/7/engagements.merged.xml"),
                R"(<Items><Item ID="2000001" ReturnID="r1"/></Items>)");
    replaceFile(folder.filePath("Offline/firm/8/engagements.merged.xml"),
                R"(<Items><Item ID="2000002" ReturnID="r1"/></Items>)");
    replaceFile(folder.filePath("Offline/firm/8/engagements.completed.xml"), R"(<Items><Item ID="2000002"/></Items>)");
    TFDLogonDialog logon(*list);
    ui.show(logon);
    const auto& copies = ui.find<QComboBox>(logon, "icbOffline");
    std::vector<std::string> offered;
    for (int index = 1; index < copies.count(); ++index)
        offered.push_back(copies.itemText(index).toStdString());
    // None of the lists holds a date of return. The expected one is today's, the day on which this
    // test writes the files.
    const std::string today = formatValue(QDate::currentDate()).toStdString();
    EXPECT_THAT(offered,
                testing::ElementsAre(testing::EndsWith("Stocktaking (returned on " + today + ")"),
                                     testing::EndsWith("Year end (returned on " + today +
                                                       "; completed on the server, which takes no more of its work)"),
                                     testing::EndsWith("Interim")));
}

} // namespace
} // namespace quenley::test
