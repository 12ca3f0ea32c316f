#include "engagement/offline/package/package_fixture.h"
#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "support/error_text.h"
#include "support/ui/ui_driver.h"

#include <gmock/gmock.h>

#include <QDateTime>
#include <QDir>

namespace quenley::test {
namespace {

using namespace offline_package;

class InstallingOffline : public PackageFixture
{
protected:
    /// Takes both engagements offline and returns the package's folder; the next start opens its copy.
    QString takeBoth()
    {
        EXPECT_TRUE(take({firm.engagement, interim}, "Fieldwork"));
        app.offlineCopy = lastPackage();
        return packageFolder(app.offlineCopy);
    }

    /// A query on the database that the program is logged on to: the server's, or the offline copy's.
    static QStringList onCopy(const QString& sql, const Params& params = {})
    {
        Transaction read(VelDM->cnVel, {.readOnly = true});
        QStringList rows;
        for (const Value& value : read.column(SqlText::dynamic(sql), params))
            rows << value.toString();
        return rows;
    }

    QStringList stepsOf(qint64 audit)
    {
        return db.rows("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A order by STEP_ID", {{"A", audit}});
    }
};

TEST_F(InstallingOffline, TheFirstStartOnTheCopyInstallsThePackageSwitchesTheChangeLogOnAndRestartsOnce)
{
    const QString folder = takeBoth();
    const QStringList serverSteps = stepsOf(firm.engagement);
    const auto serverRows = [&](const QString& sql) { return db.rows(sql, {{"A", firm.engagement}}); };
    app.restart("harlow", [&] { ui.expectMessage("Restart the program."); });

    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    EXPECT_TRUE(QFileInfo(folder + kInboxDone).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + kInbox));
    EXPECT_FALSE(QFileInfo::exists(folder + kDisableMarker));

    // The copy knows the member whose login it was opened with as its current employee.
    EXPECT_EQ(onCopy("select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE"),
              QStringList{QString::number(firm.staff.partner)});
    EXPECT_EQ(onCopy("select DATA_STATUS || '|' || EMPLOYEE_ID || '|' || DATA_NAME from CORE_OFFLINE_DATA"),
              QStringList{"0|" + QString::number(firm.staff.partner) + "|Fieldwork"});
    // Both engagements, their methodology copies under the server's keys.
    EXPECT_THAT(onCopy("select AUDIT_ID from VIEW_USER_AUDITS order by AUDIT_ID"),
                testing::ElementsAre(QString::number(std::min(firm.engagement, interim)),
                                     QString::number(std::max(firm.engagement, interim))));
    EXPECT_EQ(
        onCopy("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A order by STEP_ID", {{"A", firm.engagement}}),
        serverSteps);
    // With the work done on them: the papers' marks, answers and attached files.
    for (const char* rows :
         {"select count(*) from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and COMPLETED = 1",
          "select count(*) from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A",
          "select count(*) from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = F.FOLDER_ID "
          "where D.AUDIT_ID = :A"})
        EXPECT_EQ(onCopy(rows, {{"A", firm.engagement}}), serverRows(rows)) << rows;
    // The risks and control activities keep their classification, from the catalogue that came with them.
    for (const char* rows :
         {"select R.RISK_CODE || '|' || C.CATEGORY_NAME || '|' || T.TYPE_NAME from AUDIT_RISK_REGISTER R "
          "join RISK_CATEGORIES C on C.CATEGORY_ID = R.RISK_CATEGORY "
          "join RISK_CATEGORY_TYPES T on T.TYPE_ID = R.RISK_TYPE where R.AUDIT_ID = :A order by 1",
          "select A.ACTION_CODE || '|' || C.COMPONENT_NAME || '|' || P.PRINCIPLE_NAME || '|' || F.FOCUS_NAME "
          "from AUDIT_CONTROL_ACTIONS A join CONTROL_COMPONENTS C on C.COMPONENT_ID = A.ACTION_COMPONENT "
          "join CONTROL_PRINCIPLES P on P.PRINCIPLE_ID = A.ACTION_PRINCIPLE "
          "join CONTROL_FOCUS F on F.FOCUS_ID = A.ACTION_FOCUS where A.AUDIT_ID = :A order by 1",
          "select count(*) from RISK_CATEGORY_TYPES"}) {
        EXPECT_EQ(onCopy(rows, {{"A", firm.engagement}}), serverRows(rows)) << rows;
        EXPECT_FALSE(serverRows(rows).isEmpty()) << rows;
    }

    // From now on the copy records what is changed on it, for the return.
    EXPECT_EQ(onCopy("select count(*) from LOG_TRIGGERS where IS_ACTIVE = 0"), QStringList{"0"});
    {
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("update AUDIT_AUDITS set AUDIT_NOTE = 'On site' where AUDIT_ID = :A"),
                      {{"A", firm.engagement}});
        write.commit();
    }
    EXPECT_EQ(onCopy("select OPERATION from IBE$LOG_TABLES where TABLE_NAME = 'AUDIT_AUDITS'"), QStringList{"U"});
    EXPECT_EQ(UiDriver::action(app.mainWindow(), "acExportOfflineData").text(), "Prepare for return");

    // An installed copy starts as any database does.
    app.restart();
    EXPECT_TRUE(VelServices->GetDBConnection().IsOffline());
}

TEST_F(InstallingOffline, AFailedInstallationIsBegunAgainOnAFreshDatabaseAndMissingPartsAreSkipped)
{
    const QString folder = takeBoth();
    removeFolder(folder + kInbox + "/" + QString::number(interim));

    EXPECT_THAT(errorOf([&] { app.restart("NOBODY"); }), testing::HasSubstr("Unknown user"));
    EXPECT_TRUE(QFileInfo::exists(folder + kDisableMarker));
    EXPECT_TRUE(QFileInfo(folder + kInbox).isDir());

    app.restart("HARLOW", [&] { ui.expectMessage("Restart the program."); });
    EXPECT_EQ(onCopy("select AUDIT_ID from VIEW_USER_AUDITS"), QStringList{QString::number(firm.engagement)});
    EXPECT_EQ(QDir(folder).entryList({"*disabled-*"}).size(), 1) << "The half-filled database is set aside";
    EXPECT_FALSE(QFileInfo::exists(folder + kDisableMarker));
}

TEST_F(InstallingOffline, APackageOfAnotherDatabaseOrWithoutItsListInstallsNothing)
{
    const QString folder = takeBoth();
    const QByteArray list = readFile(folder + kEngagementsFile);
    replaceFile(folder + kEngagementsFile, QByteArray(list).replace("DatabaseID=\"firm\"", "DatabaseID=\"other\""));
    EXPECT_THAT(errorOf([&] { app.restart("HARLOW"); }), testing::HasSubstr("belong to another database"));
    EXPECT_TRUE(QFileInfo::exists(folder + kDisableMarker));

    QFile::remove(folder + kEngagementsFile);
    app.restart("HARLOW");
    EXPECT_TRUE(onCopy("select AUDIT_ID from VIEW_USER_AUDITS").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + kDisableMarker));
    EXPECT_TRUE(QFileInfo(folder + kInbox).isDir());
}

// A file of the engagement's materiality or statements that came damaged stops the first start on the copy with the
// file named; once the package is whole again, the next start installs it, the materiality and the statements as the
// server holds them.
TEST_F(InstallingOffline, ADamagedMaterialityOrStatementsFileIsNamedAndThePackageInstallsOncePutRight)
{
    const Params a{{"A", firm.engagement}};
    db.execute("update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, "
               "SIGNIFFICANT_DISCLOSURES) values (:A, 1200, 'Revenue is stable', '') matching (AUDIT_ID)",
               a);
    for (const auto& [report, line, lines] :
         {std::tuple{"AD_ACCOUNTITEMS_REPORT", "ACCOUNTITEM_ID", "AS_AUDIT_ACCOUNT_ITEMS"},
          std::tuple{"AD_INCOMESTATEMENT_REPORT", "ACCOUNTISITEM_ID", "AS_AUDIT_ACCOUNT_ISITEMS"}})
        db.execute(QString("insert into %1 (%2, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE) "
                           "select first 2 ITEM_ID, AUDIT_ID, 1, 9000000000 + ITEM_NO, -7 from %3 "
                           "where AUDIT_ID = :A order by ITEM_ID")
                       .arg(report, line, lines),
                   a);
    const QString folder = takeBoth();
    const QString engagement = folder + kInbox + "/" + QString::number(firm.engagement) + "/";
    const QStringList held{"select USED_MATERIALITY || '|' || coalesce(CHOOSING_REASON, '<null>') || '|' || "
                           "coalesce(SIGNIFFICANT_DISCLOSURES, '<null>') from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                           "select ACCOUNTITEM_ID || '|' || RDTYPE || '|' || coalesce(CURRENT_VALUE, 0) || '|' || "
                           "coalesce(PREVIOUS_VALUE, 0) from AD_ACCOUNTITEMS_REPORT where AUDIT_ID = :A order by 1",
                           "select ACCOUNTISITEM_ID || '|' || RDTYPE || '|' || coalesce(CURRENT_VALUE, 0) || '|' || "
                           "coalesce(PREVIOUS_VALUE, 0) from AD_INCOMESTATEMENT_REPORT where AUDIT_ID = :A order by 1"};
    // Copies set aside earlier in the very seconds of these starts take their names: each start sets its half-filled
    // database aside under another, and writes over none of them.
    QStringList earlier;
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 30; ++second) {
        earlier << folder + "Quenley.fdbdisabled-" + now.addSecs(second).toString("yyyyMMddHHmmss");
        replaceFile(earlier.last(), "an earlier copy");
    }
    for (const char* name : {"Materiality", "Statements_SFP", "Statements_IS"}) {
        const QString path = engagement + name;
        const QByteArray whole = readFile(path);
        ASSERT_GT(whole.size(), 100) << name;
        replaceFile(path, whole.left(whole.size() - 5));
        EXPECT_THAT(errorOf([&] { app.restart("HARLOW"); }),
                    testing::HasSubstr(std::string(name) + " is damaged or not of this program"));
        EXPECT_TRUE(QFileInfo::exists(folder + kDisableMarker)) << name;
        replaceFile(path, whole);
    }
    app.restart("HARLOW", [&] { ui.expectMessage("Restart the program."); });
    for (const QString& copy : earlier)
        EXPECT_EQ(readFile(copy), "an earlier copy") << copy.toStdString();
    for (const QString& rows : held) {
        EXPECT_FALSE(db.rows(rows, {{"A", firm.engagement}}).isEmpty()) << rows.toStdString();
        EXPECT_EQ(onCopy(rows, {{"A", firm.engagement}}), db.rows(rows, {{"A", firm.engagement}}))
            << rows.toStdString();
    }
}

// A package made by a later program may name a kind of paper or a kind of file that this one does not know: the paper
// is installed as a paper of the unknown kind, keeping its kind and its row, the file keeps its name and document, and
// files of a kind of paper that nobody here reads are left where they lie; the rest of the engagement installs.
TEST_F(InstallingOffline, APaperOrFileOfAKindThisProgramDoesNotKnowIsKeptAsItCame)
{
    const QString folder = takeBoth();
    const QString engagement = folder + kInbox + "/" + QString::number(firm.engagement) + "/";
    QList<ArchiveFile> entries = ArchiveReader(engagement + kMethodFile).readAll();
    const QString letter = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C2'",
                                     {{"A", firm.engagement}})
                               .toString();
    for (ArchiveFile& entry : entries) {
        if (entry.name == "manifest.xml")
            entry.content.insert(entry.content.indexOf("<Documents>") + 11,
                                 "<Document LastID=\"4999000111\" DocType=\"sitFuture\"/>");
        else if (entry.name == letter + ".xml")
            entry.content.replace("FileType=\"", "FileType=\"aftFuture\" Was=\"");
    }
    entries << ArchiveFile{"4999000111.xml", R"(<Document Code="Z9" Name="From a later program"/>)"}
            << ArchiveFile{"4999000111.dat", "what a later program keeps"};
    replaceFile(engagement + kMethodFile, packArchive(entries, ArchiveFormat::SevenZip));
    replaceFile(engagement + "WorkingPapers-sitFuture", "rows of a kind nobody here reads");
    const QString serverLetter = db.scalar("select FILE_NAME || '|' || octet_length(FILE_DATA) from "
                                           "AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I",
                                           {{"A", firm.engagement}, {"I", letter}})
                                     .toString();

    app.restart("harlow", [&] { ui.expectMessage("Restart the program."); });

    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    EXPECT_EQ(onCopy("select ITEM_TYPE || '|' || ITEM_NAME from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                     "ITEM_SHIF = 'Z9'",
                     {{"A", firm.engagement}}),
              QStringList{"sitFuture|From a later program"});
    EXPECT_EQ(onCopy("select FILE_NAME || '|' || octet_length(FILE_DATA) from AS_IT_FILE_DETAILS where AUDIT_ID = :A "
                     "and ITEM_ID = :I",
                     {{"A", firm.engagement}, {"I", letter}}),
              QStringList{serverLetter});
    EXPECT_EQ(
        onCopy("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A order by STEP_ID", {{"A", firm.engagement}}),
        stepsOf(firm.engagement));
    EXPECT_EQ(onCopy("select FILE_TYPE from AS_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I",
                     {{"A", firm.engagement}, {"I", letter}}),
              QStringList{"aftCustom"})
        << "a file of a kind unknown here opens in the program that the system gives it";
    EXPECT_TRUE(
        QFileInfo::exists(folder + kInboxDone + "/" + QString::number(firm.engagement) + "/WorkingPapers-sitFuture"));
}

} // namespace
} // namespace quenley::test
