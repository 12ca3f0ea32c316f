#include "platform/system/files.h"
#include "support/error_text.h"
#include "util/databases/backup/backup_tool.h"
#include "util/databases/list_fixture.h"
#include "util/procs/string_cipher.h"

#include <QFileInfo>
#include <QSettings>

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include <dirent.h>
#include <sys/stat.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

using DatabaseList = ListFixture;

TEST_F(DatabaseList, WritesTheAgreedFormatWithoutThePassword)
{
    TDatabaseItem& item = list->Add();
    item.Name = "Firm";
    item.LocalConnection = false;
    item.ServerName = "srv";
    item.Port = "3051";
    item.DatabaseName = "/data/q.fdb";
    item.SetUserName("ana");
    item.SetPassword("a'b");
    list->Save();

    EXPECT_EQ(
        xml::Document::fromFile(list->FileOf(clUser)).root().toXml(),
        R"(<TUserDatabaseList version="2"><TDatabaseItem><DefaultDatabase>True</DefaultDatabase><Name>Firm</Name>)"
        "<ServerName>srv</ServerName><DatabaseName>/data/q.fdb</DatabaseName><LocalConnection>False</LocalConnection>"
        "<Port>3051</Port><UserName>ana</UserName><EncryptedPassword>" +
            EncryptAES256ToBase64("a'b", "Quenley") +
            "</EncryptedPassword><CodePage>UTF8</CodePage><DefaultBackupOptions><BackupFolder/><UseGbak>False</UseGbak>"
            "<UseDBIDAsName>False</UseDBIDAsName></DefaultBackupOptions><DatabaseID/></TDatabaseItem>"
            "<DefaultDatabaseName>Firm</DefaultDatabaseName></TUserDatabaseList>");
    // The cipher's key is no secret, so the file that holds the password is for its owner's eyes only, also when
    // an older program had left it open to all.
    const auto othersMay = [&] {
        return QFileInfo(list->FileOf(clUser)).permissions() &
               (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    };
    EXPECT_EQ(othersMay(), 0);
    QFile::setPermissions(list->FileOf(clUser), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    list->Save();
    EXPECT_EQ(othersMay(), 0);
    restart();
    EXPECT_EQ((*list)[0].Password(), "a'b");
    EXPECT_EQ((*list)[0].DatabaseString(), "srv/3051:/data/q.fdb");

    QSettings().setValue("Databases/PasswordKey", "another");
    restart();
    QSettings().remove("Databases");
    EXPECT_EQ((*list)[0].Password(), "");
}

// Written and then narrowed, the user's file was open to every user of the computer while it was written, the first
// time as the file it replaced did not exist: one who opened it then could read it on, stored passwords and all.
TEST_F(DatabaseList, TheUsersOwnFileIsNeverOpenToOthersNotEvenWhileItIsWritten)
{
    const mode_t former = ::umask(022);
    TDatabaseItem& item = list->Add();
    item.Name = "Firm";
    item.SetPassword("secret");
    const QFileInfo file(list->FileOf(clUser));
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    const QByteArray stem = QFile::encodeName(file.fileName());
    std::atomic<bool> done = false;
    std::atomic<int> open = 0;
    std::thread watcher([&] {
        while (!done) {
            DIR* entries = ::opendir(folder.constData());
            if (!entries)
                continue;
            while (const dirent* entry = ::readdir(entries)) {
                struct stat status = {};
                if (std::string_view(entry->d_name).starts_with(stem.constData()) &&
                    ::fstatat(::dirfd(entries), entry->d_name, &status, 0) == 0 && (status.st_mode & 077) != 0)
                    ++open;
            }
            ::closedir(entries);
        }
    });
    for (int first = 0; first < 200 && open == 0; ++first) {
        QFile::remove(file.filePath());
        list->Save();
    }
    done = true;
    watcher.join();
    ::umask(former);
    EXPECT_EQ(open, 0) << "seen open to others";
}

TEST_F(DatabaseList, MergesTheLevelsAndRemembersADefaultOfAnyOfThem)
{
    add("Mine");
    add("Shared", clAllUsers);
    add("Folder1", clLocal);
    add("Folder2", clLocal);
    list->Save();
    restart();
    EXPECT_EQ(names(), "Folder1 Folder2 Shared Mine*");

    list->SetDefaultDatabase(&(*list)[1]);
    list->DeleteDatabase((*list)[2]);
    list->Save();
    restart();
    EXPECT_EQ(names(), "Folder1 Folder2* Mine");
    EXPECT_FALSE(QFile::exists(list->FileOf(clAllUsers)));

    list->DeleteDatabase((*list)[0]);
    EXPECT_EQ(names(), "Folder2* Mine");
}

// A server named with its port, as its clients take it ("localhost/3051"), was kept as the server's name: the entry
// then counted as another computer's, so a backup or restore took the way for a server elsewhere. The list and the
// entry's window take the port from the name; a service's name after the "/", or a port given as well, stay as written.
TEST_F(DatabaseList, AServerNamedWithItsPortIsTheServerAndThePort)
{
    const struct
    {
        QString server, port, expected;
    } cases[] = {
        {"localhost/3051", "", "localhost|3051"},
        {" srv / 3055 ", "", "srv|3055"},
        {"[::1]/3051", "", "[::1]|3051"},
        {"srv/gds_db", "", "srv/gds_db|"},
        {"srv/3051", "3052", "srv/3051|3052"},
        {"srv", "", "srv|"},
        {"/3051", "", "/3051|"},
        {"srv/70000", "", "srv/70000|"},
    };
    QString xml = "<TUserDatabaseList version=\"2\">";
    for (const auto& [server, port, expected] : cases)
        xml += "<TDatabaseItem><Name>" + expected + "</Name><ServerName>" + server.toHtmlEscaped() +
               "</ServerName><LocalConnection>False</LocalConnection><Port>" + port + "</Port></TDatabaseItem>";
    replaceFile(list->FileOf(clUser), (xml + "</TUserDatabaseList>").toUtf8());
    restart();
    ASSERT_EQ(list->Count(), std::ssize(cases));
    for (const TDatabaseItem* item : list->Items())
        EXPECT_EQ(item->ServerName + '|' + item->Port, item->Name);

    // This computer's server, so that its backups may be written beside the last one.
    TDatabaseItem& here = (*list)[0];
    ASSERT_EQ(here.ServerName, "localhost");
    EXPECT_TRUE(ServerFileIsReachable(here, folder.filePath("firm.fbk")));
    EXPECT_EQ(here.DatabaseString(), "localhost/3051:");
}

TEST_F(DatabaseList, OneFileBesideTheProgramReplacesTheLevels)
{
    add("Mine");
    list->Save();
    replaceFile(
        folder.filePath("dbconfig_local.cfg"),
        "<TDatabaseList><TDatabaseItem><Name>Old</Name><ServerName>srv/3055</ServerName><CodePage>WIN1251</CodePage>"
        "</TDatabaseItem></TDatabaseList>");
    restart();
    const TDatabaseItem& old = (*list)[0];
    EXPECT_EQ(std::tuple(old.ServerName, old.Port, old.CodePage(), old.Location),
              std::tuple("srv", "3055", "UTF8", clLocal));

    add("New");
    list->Save();
    restart();
    EXPECT_EQ(names(), "Old* New");

    list->ReadOnly = true;
    add("Unsaved");
    list->Save();
    restart();
    EXPECT_EQ(list->Count(), 2);
}

// A list that the command line names and that does not exist yet starts empty, and its first save makes it.
TEST_F(DatabaseList, AMissingFileNamedOnTheCommandLineIsMadeByTheFirstSave)
{
    const QString named = folder.filePath("named.cfg");
    const auto load = [&] {
        list = newList();
        list->ConfigFile = named;
        list->Load();
    };
    load();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(QFile::exists(named));
    add("Mine");
    list->Save();
    load();
    EXPECT_EQ(names(), "Mine*");
}

TEST_F(DatabaseList, FilesThatWereNotReadAreLeftAlone)
{
    add("Mine");
    list->Save();
    const std::pair<TConfigLocation, QByteArray> unreadable[] = {{clLocal, "<TDatabaseList><TData"},
                                                                 {clAllUsers, "<Foreign/>"}};
    for (const auto& [level, content] : unreadable)
        replaceFile(list->FileOf(level), content);

    EXPECT_THAT(errorOf([&] { restart(); }), HasSubstr(qPrintable(list->FileOf(clLocal))));
    EXPECT_EQ(names(), "Mine*");
    EXPECT_TRUE(list->CanEdit(clUser));
    list->Save();
    for (const auto& [level, content] : unreadable) {
        EXPECT_EQ(readFile(list->FileOf(level)), content);
        EXPECT_FALSE(list->CanEdit(level));
    }
}

// The first format had no version; the conversion of its entries keeps only the elements it had, and the port was not
// one of them. A list that a later program wrote, of a later version, was taken for one of the first format: read
// without its ports, and written so at the next save.
TEST_F(DatabaseList, AListOfALaterFormatIsReadForWhatItKnowsAndNeverWrittenOver)
{
    for (const QString version : {"3", "2.1", "next"}) {
        SCOPED_TRACE(version.toStdString());
        const QByteArray later = QString(R"(<TUserDatabaseList version="%1"><TDatabaseItem><Name>Firm</Name>)"
                                         "<ServerName>srv</ServerName><DatabaseName>/data/q.fdb</DatabaseName>"
                                         "<LocalConnection>False</LocalConnection><Port>3051</Port>"
                                         "<Colour>Blue</Colour></TDatabaseItem></TUserDatabaseList>")
                                     .arg(version)
                                     .toUtf8();
        replaceFile(list->FileOf(clUser), later);
        restart();
        ASSERT_EQ(names(), "Firm*");
        EXPECT_EQ((*list)[0].DatabaseString(), "srv/3051:/data/q.fdb");
        EXPECT_FALSE(list->CanEdit(clUser));
        add("Mine");
        list->Save();
        EXPECT_EQ(readFile(list->FileOf(clUser)), later);
    }
}

} // namespace
} // namespace quenley::test
