#include "core/database/db_connection.h"
#include "core/settings/grid_captions.h"
#include "platform/archive/gzip.h"
#include "platform/grid/data_grid.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "support/services/test_services.h"

namespace quenley {
namespace {

using test::TestServices;

class SettingsDocuments : public testing::Test
{
protected:
    /// As another workstation would.
    void StoreShared(const QString& name, const Value& data, const QString& application = "Quenley")
    {
        services.database().scalar("select LAST_UPDATE from CORE_UPDATE_COMMON_PROPERTIES(:APPLICATION, :NAME, :DATA)",
                                   {{"APPLICATION", application}, {"NAME", name}, {"DATA", data}});
    }

    static void SaveOwn(const QString& name, const QString& text)
    {
        TAppStorage storage;
        storage.WriteString("Text", text);
        VelDM->SaveXMLAppStorage(storage, name);
    }

    static QString LoadOwn(const QString& name)
    {
        TAppStorage storage;
        VelDM->LoadXMLAppStorage(storage, name);
        return storage.ReadString("Text", "none");
    }

    static SqliteDatabase CacheFile() { return SqliteDatabase(VelDM->CacheFileName()); }

    TestServices services;
};

TEST_F(SettingsDocuments, AreStoredCompressedOnTheServerAndReadFromTheLocalFile)
{
    VelDM->SaveAppStorage("Map", "layout");
    const Value stored = services.database().scalar("select PROPERTIES_DATA from CORE_COMMON_PROPERTIES");
    EXPECT_EQ(gunzip(stored.toBytes()), "layout");
    EXPECT_EQ(CacheFile().scalar("select PROPERTIES_DATA from CORE_COMMON_PROPERTIES"), stored);

    services.database().execute("delete from CORE_COMMON_PROPERTIES");
    EXPECT_EQ(VelDM->LoadAppSettings("Map"), "layout");
    EXPECT_EQ(VelDM->LoadAppSettings("map"), "");
}

TEST_F(SettingsDocuments, AChangeByOthersIsFetchedEvenWhenOurOwnSaveCameLater)
{
    VelDM->SaveAppStorage("Theirs", "old");
    QTest::qSleep(5);
    StoreShared("Theirs", gzip("new"));
    StoreShared("Foreign", gzip("not ours"), "Other program");
    QTest::qSleep(5);
    VelDM->SaveAppStorage("Ours", "later");

    services.restart();

    EXPECT_EQ(VelDM->LoadAppSettings("Theirs"), "new");
    EXPECT_EQ(VelDM->LoadAppSettings("Foreign"), "");
}

// What a colleague cleared, an administrator's Clear on another computer, and what the user cleared there himself are
// gone from this computer's file at its next logon too: served from it, the old documents came back as current, and
// the user's own, stored again as this run ended, undid his Clear.
TEST_F(SettingsDocuments, OnesClearedOrDeletedElsewhereAreGoneAtTheNextLogon)
{
    const struct
    {
        const char* how;
        const char* statement;
        QString map, captions, own;
    } cases[] = {
        {"a shared one stored empty by a colleague",
         "update CORE_COMMON_PROPERTIES set PROPERTIES_DATA = null where PROPERTIES_CLASSNAME = 'Map'", "", "kept",
         "mine"},
        {"the shared ones cleared elsewhere", "delete from CORE_COMMON_PROPERTIES", "", "", "mine"},
        {"his own cleared on another computer", "delete from CORE_PROPERTIES", "layout", "kept", "none"},
    };
    for (const auto& [how, statement, map, captions, own] : cases) {
        SCOPED_TRACE(how);
        VelDM->SaveAppStorage("Map", "layout");
        VelDM->SaveAppStorage("Captions", "kept");
        SaveOwn("TForm", "mine");
        VelDM->AppStorage.WriteString("Text", "mine");
        services.stop();
        services.database().execute(statement);

        services.start();

        EXPECT_EQ(QString(VelDM->LoadAppSettings("Map")), map);
        EXPECT_EQ(QString(VelDM->LoadAppSettings("Captions")), captions);
        EXPECT_EQ(LoadOwn("TForm"), own);
        EXPECT_EQ(VelDM->AppStorage.ReadString("Text", "none"), own);
        services.restart();
        EXPECT_EQ(VelDM->AppStorage.ReadString("Text", "none"), own) << "his Clear stays done";
    }
}

TEST_F(SettingsDocuments, UnchangedOnesAreNotFetchedAgain)
{
    VelDM->SaveAppStorage("Map", "server");
    CacheFile().execute("update CORE_COMMON_PROPERTIES set PROPERTIES_DATA = :DATA", {{"DATA", gzip("cached")}});

    services.restart();

    EXPECT_EQ(VelDM->LoadAppSettings("Map"), "cached");
}

// Two logins that take turns on one computer each read their own documents, never what the other left in the local
// file: the second found the first one's palette and layouts there, and saved them as its own.
TEST_F(SettingsDocuments, EachLoginOnThisComputerReadsItsOwnAndNotWhatAnotherLeft)
{
    services.addUser("ANNA");
    services.addUser("BEN");
    services.restart("ANNA");
    SaveOwn("TForm", "Anna's");
    services.restart("BEN");
    EXPECT_EQ(LoadOwn("TForm"), "none");
    SaveOwn("TForm", "Ben's");
    services.restart("ANNA");
    EXPECT_EQ(LoadOwn("TForm"), "Anna's");
    services.restart("BEN");
    EXPECT_EQ(LoadOwn("TForm"), "Ben's");
}

// The file of the connection alone, which every login shared before, is removed at the next logon with its journal,
// and the documents come from the server into the login's own.
TEST_F(SettingsDocuments, TheFileThatEveryLoginSharedIsRemovedAtTheNextLogon)
{
    services.addUser("ANNA");
    services.restart("ANNA");
    SaveOwn("TForm", "Anna's");
    const QString former =
        productFolder(StandardFolder::UserConfig) + '/' + VelServices->GetDBConnection().Hash() + ".db";
    ASSERT_TRUE(QFile::copy(VelDM->CacheFileName(), former));
    ASSERT_TRUE(QFile::copy(VelDM->CacheFileName(), former + "-wal"));
    QFile::remove(VelDM->CacheFileName());

    services.restart("ANNA");
    EXPECT_FALSE(QFile::exists(former));
    EXPECT_FALSE(QFile::exists(former + "-wal"));
    EXPECT_EQ(LoadOwn("TForm"), "Anna's");
    EXPECT_TRUE(QFile::exists(VelDM->CacheFileName()));
}

TEST_F(SettingsDocuments, ClearingRemovesThemFromBothPlaces)
{
    const auto count = [&](const QString& table) {
        return services.database().scalar("select count(*) from " + table);
    };
    SaveOwn("TForm", "mine");
    services.database().scalar("select LAST_UPDATE from CORE_UPDATE_PROPERTIES_DATA('Other program', 'TForm', 'x')");
    VelDM->SaveAppStorage("Map", "layout");
    StoreShared("Map", gzip("not ours"), "Other program");

    VelDM->SaveAppStorage("Map", std::nullopt);
    EXPECT_EQ(VelDM->LoadAppSettings("Map"), "");
    EXPECT_EQ(count("CORE_COMMON_PROPERTIES where PROPERTIES_DATA is null"), 1);
    VelDM->ClearCommonProperties();
    EXPECT_EQ(count("CORE_COMMON_PROPERTIES"), 1);

    VelDM->ClearXMLAppStorage("TForm");
    EXPECT_EQ(LoadOwn("TForm"), "none");
    EXPECT_EQ(count("CORE_PROPERTIES"), 1);
    VelDM->ClearXMLAppStorage({});
    EXPECT_EQ(count("CORE_PROPERTIES"), 0);
}

TEST_F(SettingsDocuments, ADamagedOneGivesTheDefaults)
{
    SaveOwn("TForm", "mine");
    services.stop();
    services.database().execute("update CORE_PROPERTIES set PROPERTIES_DATA = 'garbage'");

    services.start();

    EXPECT_EQ(LoadOwn("TForm"), "none");
}

/// A document damaged in the local file alone, the user's own or one that all share, is read from the server, whose
/// copy is sound, and mended in the file: the user's defaults would be written over the server's copy at the next save,
/// and a shared layout would be refused at every opening of its window.
TEST_F(SettingsDocuments, ADocumentDamagedOnlyInTheLocalFileIsReadFromTheServer)
{
    SaveOwn("TForm", "mine");
    VelDM->SaveAppStorage("Map", "layout");
    VelDM->AppStorage.WriteString("Text", "preferences");
    const QString file = VelDM->CacheFileName();
    services.stop();
    for (const char* table : {"CORE_PROPERTIES", "CORE_COMMON_PROPERTIES"})
        SqliteDatabase(file).execute(QString("update %1 set PROPERTIES_DATA = x'1f8b0800'").arg(table));

    services.start();

    EXPECT_EQ(VelDM->AppStorage.ReadString("Text"), "preferences");
    EXPECT_EQ(LoadOwn("TForm"), "mine");
    EXPECT_EQ(VelDM->LoadAppSettings("Map"), "layout");
    services.database().execute("delete from CORE_PROPERTIES");
    services.database().execute("delete from CORE_COMMON_PROPERTIES");
    EXPECT_EQ(LoadOwn("TForm"), "mine") << "the file was mended";
    EXPECT_EQ(VelDM->LoadAppSettings("Map"), "layout") << "the file was mended";
}

/// The local file only mirrors the server: one that is damaged, from its first byte or inside, is set aside and made
/// again from the server, and the logon goes on with every document.
TEST_F(SettingsDocuments, ADamagedLocalFileIsSetAsideAndMadeAgainFromTheServer)
{
    for (const qint64 from : {0, 100}) {
        SCOPED_TRACE(from);
        const QString mine = QString("mine from %1").arg(from), layout = QString("layout from %1").arg(from);
        SaveOwn("TForm", mine);
        VelDM->SaveAppStorage("Map", layout.toUtf8());
        const QString file = VelDM->CacheFileName();
        services.stop();
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.seek(from);
        damaged.write(QByteArray(4000, 'x'));
        damaged.close();
        const QByteArray content = readFile(file);

        services.start();

        EXPECT_EQ(LoadOwn("TForm"), mine);
        EXPECT_EQ(VelDM->LoadAppSettings("Map"), layout);
        EXPECT_EQ(readFile(file + ".damaged"), content);
        services.database().execute("delete from CORE_PROPERTIES");
        services.database().execute("delete from CORE_COMMON_PROPERTIES");
        EXPECT_EQ(LoadOwn("TForm"), mine) << "read from the file made again";
    }
}

TEST_F(SettingsDocuments, AfterAFailedReadTheStoredSettingsAreLeftAlone)
{
    VelDM->AppStorage.WriteString("Text", "stored");
    VelDM->RestartDatabase();
    CacheFile().execute("alter table CORE_PROPERTIES rename column PROPERTIES_DATA to HIDDEN");
    services.ui.expectError("PROPERTIES_DATA");
    EXPECT_EQ(LoadOwn("TForm"), "none");
    VelDM->AppStorage.WriteString("Text", "defaults");

    services.stop();
    services.useFreshProfile();
    services.start();

    EXPECT_EQ(VelDM->AppStorage.ReadString("Text"), "stored");
}

// A document that the server could not take waits in the file without the server's time stamp, and is stored there at
// the next logon rather than taken for one deleted on the server; one that the server refuses, here for a name longer
// than its column, is dropped and the logon goes on.
TEST_F(SettingsDocuments, OnesWaitingInTheFileAreStoredAtTheNextLogon)
{
    const QString tooLong(120, 'L');
    SaveOwn("TForm", "waiting");
    const QString fileName = VelDM->CacheFileName();
    services.stop();
    services.database().execute("delete from CORE_PROPERTIES where PROPERTIES_CLASSNAME = 'TForm'");
    {
        SqliteDatabase file(fileName);
        file.execute("update CORE_PROPERTIES set LAST_UPDATE = null where PROPERTIES_CLASSNAME = 'TForm'");
        file.execute("insert into CORE_PROPERTIES select :NAME, PROPERTIES_DATA, DATA_HASH, null from CORE_PROPERTIES "
                     "where PROPERTIES_CLASSNAME = 'TForm'",
                     {{"NAME", tooLong}});
    }

    services.start();

    EXPECT_EQ(LoadOwn("TForm"), "waiting");
    EXPECT_EQ(services.database().rows("select PROPERTIES_CLASSNAME from CORE_PROPERTIES where PROPERTIES_CLASSNAME "
                                       "<> '' order by 1"),
              QStringList{"TForm"});
    const std::vector<Record> cached = CacheFile().execute(
        "select PROPERTIES_CLASSNAME, LAST_UPDATE from CORE_PROPERTIES where PROPERTIES_CLASSNAME <> ''");
    ASSERT_EQ(cached.size(), 1U);
    EXPECT_EQ(cached.front()["PROPERTIES_CLASSNAME"].toString(), "TForm");
    EXPECT_FALSE(cached.front()["LAST_UPDATE"].isNull()) << "the server's time stamp";
}

// A document waiting in the file holds the time of its save (negated, by the server's clock): it is stored over the
// server's only where that is older, else the server's, stored from another computer since, stands. One that an
// earlier version left waiting, with no time, is stored whatever the server holds.
TEST_F(SettingsDocuments, OneWaitingInTheFileIsStoredOnlyOverAnOlderOne)
{
    const struct
    {
        const char* how;
        std::optional<qint64> savedAfterServers;
        QString stands;
    } cases[] = {
        {"saved after the server's", 1000, "waiting"},
        {"saved before the server's", -1000, "server"},
        {"saved in the same millisecond", 0, "server"},
        {"of an earlier version, with no time", std::nullopt, "waiting"},
    };
    for (const auto& [how, savedAfterServers, stands] : cases) {
        SCOPED_TRACE(how);
        SaveOwn("TForm", "waiting");
        const QByteArray waiting = CacheFile()
                                       .scalar("select PROPERTIES_DATA from CORE_PROPERTIES "
                                               "where PROPERTIES_CLASSNAME = 'TForm'")
                                       .toBytes();
        SaveOwn("TForm", "server");
        const QString fileName = VelDM->CacheFileName();
        services.stop();
        {
            SqliteDatabase file(fileName);
            const qint64 servers = file.scalar("select LAST_UPDATE from CORE_PROPERTIES "
                                               "where PROPERTIES_CLASSNAME = 'TForm'")
                                       .toInt64();
            file.execute(
                "update CORE_PROPERTIES set PROPERTIES_DATA = :DATA, DATA_HASH = 0, LAST_UPDATE = :SAVED "
                "where PROPERTIES_CLASSNAME = 'TForm'",
                {{"DATA", waiting}, {"SAVED", savedAfterServers ? Value(-(servers + *savedAfterServers)) : Value()}});
        }

        services.start();

        EXPECT_EQ(LoadOwn("TForm"), stands);
        EXPECT_EQ(CacheFile()
                      .scalar("select count(*) from CORE_PROPERTIES where LAST_UPDATE is null or LAST_UPDATE < 0")
                      .toInt(),
                  0);
        services.useFreshProfile();
        services.restart();
        EXPECT_EQ(LoadOwn("TForm"), stands) << "on the server";
    }
}

TEST_F(SettingsDocuments, GridCaptionsComeBackForTheColumnsThatStillExist)
{
    DataGrid renamed;
    renamed.setColumns(
        {GridColumn{"A"}.title("Сметка"), GridColumn{"GONE"}.title("x"), GridColumn{"B"}.title("Hidden").hidden()});
    SaveGridsLayoutToJSON(TGridList{{"main", "Main", &renamed}}, "TFormGridCaptions");
    EXPECT_TRUE(
        VelDM->LoadAppSettings("TFormGridCaptions").contains(R"([{"A":"Сметка"},{"GONE":"x"},{"B":"Hidden"}])"));

    const auto loadedTitles = [](const QString& key) {
        DataGrid grid;
        grid.setColumns({GridColumn{"A"}.title("a"), GridColumn{"B"}.title("b"), GridColumn{"C"}.title("c")});
        LoadGridsLayoutFromJSON({{key, {}, &grid}}, "TFormGridCaptions");
        return grid.column("A").title() + grid.column("B").title() + grid.column("C").title();
    };
    EXPECT_EQ(loadedTitles("main"), "СметкаHiddenc");
    EXPECT_EQ(loadedTitles("other"), "abc");

    VelDM->SaveAppStorage("TFormGridCaptions", R"({"grids":[7,{"name":"main","columns":[1,{},{"A":3},{"B":"ok"}]}]})");
    EXPECT_EQ(loadedTitles("main"), "aokc");
    SaveGridsLayoutToJSON(std::nullopt, "TFormGridCaptions");
    EXPECT_EQ(loadedTitles("main"), "abc");
}

} // namespace
} // namespace quenley
