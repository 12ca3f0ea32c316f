/*
 * Takes an uploaded installer through the CORE_UPDATES table: one logon stores it, a later one
 * fetches it back and runs it, and altered bytes are refused. The installer is a signed shell
 * script that leaves a proof file, so a test can tell that it ran.
 */
#include "core/services/app_update.h"
#include "journeys/database_update/update_fixture.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "util/downloads/publisher.h"

namespace quenley::test {
namespace {

const QString kFromDatabase = "Download the update from the database server?";

class StoredInstaller : public UpdateFixture
{
protected:
    StoredInstaller() : UpdateFixture(TestServices::Server)
    {
        // The script writes its first argument to the proof file, which shows both that it ran and
        // how it was called.
        replaceFile(installer, "#!/bin/sh\necho \"$1\" > " + QFile::encodeName(proof) + '\n');
        const QString key = folder.filePath("key.pem");
        const QString publicKey = folder.filePath("public.pem");
        openssl({"ecparam", "-genkey", "-name", "prime256v1", "-out", key});
        openssl({"pkey", "-in", key, "-pubout", "-out", publicKey});
        // The signature covers the script's bytes, so it has to be made after the script is
        // written.
        openssl({"dgst", "-sha256", "-sign", key, "-out", installer + ".sig", installer});
        QSettings().setValue(TPublisher::PublicKeyFileKey, publicKey);
        db.execute("insert into CORE_UPDATES (FILE_NAME, FILE_VERSION) values ('Quenley', '2.5.3')");
    }

    // ASSERT_TRUE needs a void function, and a constructor cannot use it; a failure leaves this
    // helper, not the constructor that called it.
    static void openssl(const QStringList& arguments) { ASSERT_TRUE(runProcess({"openssl", arguments}).succeeded()); }

    void makeNewer(const QString& version)
    {
        setSystemParam("DB_VERSION", version);
        db.execute("update CORE_UPDATES set FILE_VERSION = :VERSION", {{"VERSION", version}});
    }

    const QString installer = folder.filePath("QuenleyUpdate-2.5.4.exe");
    const QString proof = folder.filePath("started");
};

TEST_F(StoredInstaller, WhatTheAdministratorUploadsRunsOnAWorkstationUnlessItWasAltered)
{
    services.addUser("ANNA");
    answer("Update file on the database server is old.", "Yes");
    then([this] { ui.expectFile(installer); });
    ASSERT_TRUE(logOn());
    EXPECT_EQ(db.scalar("select FILE_VERSION from CORE_UPDATES"), "2.5.4");

    makeNewer("2.5.5.1");
    answer(kFromDatabase, "Yes");
    answer("Close the application to proceed with the update.", "OK");
    EXPECT_FALSE(logOn("ANNA"));
    // The installer is a process of its own, so its file may exist before its line is written;
    // hence both conditions.
    EXPECT_TRUE(ui.waitUntil([&] { return QFile::exists(proof) && readFile(proof) == "--UPDATE-CURRENT\n"; }));

    // Changes the stored bytes after they were signed.
    db.execute("update CORE_UPDATES set FILE_DATA = FILE_DATA || 'echo more'");
    answer(kFromDatabase, "Yes");
    expectRefusal("Unable to open the update file.", "ANNA");
    EXPECT_TRUE(QDir(TPublisher::InstallerFolder()).isEmpty());
}

TEST_F(StoredInstaller, AVersionThatIsNoNumberNeverBecomesAFileName)
{
    struct Publisher : IVelUpdate
    {
        MOCK_METHOD(void, CheckForUpdate, (), (override));
        MOCK_METHOD(void, UpdateVersion, (const QString&), (override));
    };
    TServiceRegistry::Register<IVelUpdate>([] {
        auto publisher = std::make_shared<Publisher>();
        // The version has to arrive unchanged, path characters included.
        EXPECT_CALL(*publisher, UpdateVersion(QString("3./../../x")));
        return publisher;
    });

    makeNewer("3./../../x");
    answer("Search for appropriate update?", "Yes");
    EXPECT_FALSE(logOn());
}

} // namespace
} // namespace quenley::test
