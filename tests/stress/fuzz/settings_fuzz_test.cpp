/*
 * Feeds damaged bytes to the readers of the user's preferences, of database lists and of offline
 * packages. Seeds come from the program's own writers and from hand-written text. Each input is
 * read into new objects, which are then asked for their values; preferences and lists are also
 * written out again, so what the reader accepted must get through the writer too. The results are
 * not compared with anything: an input passes by returning or is refused by throwing.
 */
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "ui/settings/vel_properties.h"
#include "util/databases/database_list.h"
#include "util/settings/app_storage.h"

namespace quenley::test {
namespace {

/// The user's stored preferences, read as at the start: the document, then every section from it.
TEST(SettingsFuzz, StoredPreferencesAreReadOrRefused)
{
    QByteArrayList seeds;
    {
        // The block ends the storage once its text is taken, so the test carries on with bytes
        // alone.
        TAppStorage storage;
        TVelProperties properties(storage);
        properties.LoadProperties();
        properties.App.ProgramProperties.RootFontSize = 14;
        properties.SaveProperties();
        storage.WriteString("Grids/Engagements/Columns/Code/Width", "120");
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end: three control bytes and the six letters of layout make 9.
        storage.WriteBinary("Grids/Engagements/State", QByteArray("\0\1\2layout", 9));
        storage.WriteBoolean("MainForm/Maximized", true);
        seeds << storage.SaveToXml();
    }
    // A sparse document written by hand: most of what the first seed saves is absent, and the font
    // size is 900 instead of 14.
    seeds << "<Configuration><VelProperties><App><ProgramProperties><RootFontSize>900</RootFontSize>"
             "<ItemMinFontSize>9</ItemMinFontSize></ProgramProperties></App>"
             "<PrintOptions><DefaultPrintType>dptFax</DefaultPrintType></PrintOptions>"
             "<Later><Value>1</Value></Later></VelProperties></Configuration>";

    Fuzzer fuzzer("preferences", seeds);
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        TAppStorage storage;
        // The storage is filled before the properties are loaded, since they read from it.
        storage.LoadFromXml(input);
        TVelProperties properties(storage);
        properties.LoadProperties();
        // The same keys that the first seed writes, so that a damaged number or binary value is
        // really converted. What comes back is of no interest.
        storage.ReadInteger("Grids/Engagements/Columns/Code/Width");
        storage.ReadBinary("Grids/Engagements/State");
        storage.ChildNames("Grids");
        // Saving puts the properties back into the storage, next to entries that came from the
        // input, and the last call turns all of it into XML.
        properties.SaveProperties();
        storage.SaveToXml();
    });
    expectReadAndRefused(summary);
}

/// A list of databases as an administrator hands it out, in the present format and in the first one.
TEST(SettingsFuzz, DatabaseListsAreReadOrRefused)
{
    QByteArrayList seeds;
    {
        // Two kinds of entry: a local file, and a server with port, user, password, an extra
        // parameter and an offline copy. The second is made the default before the list is
        // written, so the seed names one.
        TDatabaseList list;
        TDatabaseItem& local = list.Add();
        local.Name = "Firm";
        local.DatabaseName = "/data/firm.fdb";
        local.DatabaseID = "firm";
        local.DefaultBackupOptions.BackupFolder = "/backups";
        TDatabaseItem& server = list.Add();
        server.Name = "Server";
        server.LocalConnection = false;
        server.ServerName = "audit.example";
        server.Port = "3051";
        server.DatabaseName = "/srv/quenley/firm.fdb";
        server.SetUserName("ANNA");
        server.SetPassword("secret");
        server.SetParameter("sql_role_name", "AUDITOR");
        server.OfflineID = 7;
        server.OfflineName = "Stocktaking";
        list.SetDefaultDatabase(&server);
        seeds << list.SaveToStream();
    }
    // The first format has the port inside the server name, audit.example/3051, where the present
    // one has a field for it.
    seeds << "<TDatabaseList><DefaultDatabase>Old</DefaultDatabase><TDatabaseItem><Name>Old</Name>"
             "<ServerName>audit.example/3051</ServerName><DatabaseName>/srv/old.fdb</DatabaseName>"
             "<LocalConnection>False</LocalConnection><UserName>ANNA</UserName><Gone>1</Gone></TDatabaseItem>"
             "</TDatabaseList>";

    Fuzzer fuzzer("database lists", seeds);
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        TDatabaseList list;
        // The offline folder is set before the list is loaded and lies within the fuzzer's own
        // folder.
        list.BaseOfflineFolder = Fuzzer::folder().filePath("Offline");
        list.OfflineSupport = true;
        list.LoadFromStream(input, "dbconfig.xml");
        // These calls derive something from the fields that were read, so a damaged value that
        // loading let pass is put to use here.
        for (TDatabaseItem* item : list.Items()) {
            item->DatabaseString();
            item->GetConnectionOptions();
            item->EncryptedPassword();
            item->HasOfflineDBs();
        }
        // A list need not have a default, so the pointer is tested first.
        if (list.DefaultDatabase())
            list.DefaultDatabase()->IsDefault();
        // A second list reads what the first one writes, so accepted text has to survive the way
        // out and back in.
        TDatabaseList copy;
        copy.LoadFromStream(list.SaveToStream());
    });
    expectReadAndRefused(summary);
}

/// A received offline copy: its list and its files, unpacked beside the database list, never elsewhere.
TEST(SettingsFuzz, OfflinePackagesAreUnpackedInTheirFolderOrRefused)
{
    const ArchiveFile list{"offline.xml",
                           R"(<Items><Item ID="7" Date="2024/03/05 14:07:09" Name="Stocktaking"/></Items>)"};
    // The list stands last in one archive and first in the other, so unpacking meets it both after
    // and before the files that belong to it.
    const QByteArrayList seeds{
        packArchive({{"Inbox/tickmarks", "marks"}, {"Quenley.fdb", QByteArray(3000, 'd')}, list},
                    ArchiveFormat::SevenZip),
        packArchive({list, {"Inbox/letters/one.docx", "letter"}}, ArchiveFormat::Zip),
    };
    Fuzzer fuzzer("offline packages", seeds);
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        // The seed's first bytes tell its format: a 7z archive starts with 7z, and the other seed
        // is a ZIP. The mutator needs the right one to work inside the archive.
        return mutator.mutateArchive(seed, seed.startsWith("7z") ? ArchiveFormat::SevenZip : ArchiveFormat::Zip);
    };
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const QString package = Fuzzer::folder().filePath("Data.offline");
        replaceFile(package, input);
        TDatabaseList databases;
        databases.BaseOfflineFolder = Fuzzer::folder().filePath("Offline");
        databases.OfflineSupport = true;
        TDatabaseItem& firm = databases.Add();
        firm.Name = "Firm";
        firm.DatabaseID = "firm";
        // The folder, the offline switch and the database's ID are set before the import. Asking
        // for the offline items afterwards uses what was unpacked.
        firm.ImportOfflineData(package);
        firm.OfflineItems();
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
