// The files of a client and of an employee's leave follow the rule of their owner at the server, whatever folder a
// login names in the attachment views.

#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

const QString kFiles = "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F and FILE_DATA = 'Signed'";
const QString kFolders = "select count(*) from VIEW_AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F";
const QString kAdd = "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'x.txt', 'x')";
const QString kChange = "update VIEW_AD_ATTACHMENT_FILES set FILE_DATA = 'forged' where FOLDER_ID = :F";
const QString kDelete = "delete from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F";
const QString kDeleteFolder = "delete from VIEW_AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F";

/// On the server: a client and a leave of OWNER's, each with one file ("Signed"); logins that hold nothing
/// (NEWCOMER), clients at read (CLIENT_READER) and at write level (CLIENT_WRITER), and leave at write level (HR).
class OwnerFolderRights : public testing::Test
{
protected:
    OwnerFolderRights()
    {
        services.addUser("NEWCOMER");
        services.addUser("CLIENT_READER", {{"Contractors", aclRead}});
        services.addUser("CLIENT_WRITER", {{"Contractors", aclWrite}});
        services.addUser("HR", {{"HR", aclWrite}});
        owner = services.addUser("OWNER");

        const Value client =
            insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_CODE", "CALDER"}, {"CONTRACTOR_NAME", "Calder Mills Ltd"}},
                      "CONTRACTOR_ID");
        clientFolder = {
            {"F", db.scalar("select FOLDER_ID from CRM_CONTRACTORS where CONTRACTOR_ID = :C", {{"C", client}})}};
        const Value type = insertRow(db, "HR_PLANNED_LEAVE", {{"LEAVE_NAME", "Annual leave"}}, "LEAVE_ID");
        const Value leave =
            insertRow(db, "EMPLOYEE_LEAVE", {{"EMPLOYEE_ID", owner}, {"LEAVE_ID", type}}, "EMPLLEAVE_ID");
        leaveFolder = {
            {"F", db.scalar("select FOLDER_ID from EMPLOYEE_LEAVE where EMPLLEAVE_ID = :L", {{"L", leave}})}};
        for (const Params* folder : {&clientFolder, &leaveFolder})
            db.execute(
                "insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'a.pdf', 'Signed')",
                *folder);
    }

    std::string runAs(const QString& login, const QString& sql, const Params& params)
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        });
    }
    QString scalarAs(const QString& login, const QString& sql, const Params& params)
    {
        Connection connection(db.options(login));
        return connection.defaultTransaction().scalar(SqlText::dynamic(sql), params).toString();
    }
    /// The folder's files as stored, whoever may see them.
    QStringList stored(const Params& folder)
    {
        return db.rows("select FILE_NAME, FILE_DATA from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by 1", folder);
    }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 owner = -1;
    Params clientFolder, leaveFolder;
};

// Who may not read the owner sees neither the folder nor its bytes; who may not change it changes nothing of what is
// stored, whether the view refuses or finds no row to write.
TEST_F(OwnerFolderRights, OnlyThoseTheOwnersRuleAllowsReadOrChangeItsFiles)
{
    struct Reading
    {
        const char* login;
        const Params* folder;
        const char* sees;
    };
    const Reading readings[] = {
        {"NEWCOMER", &clientFolder, "0"},      {"HR", &clientFolder, "0"},      {"CLIENT_READER", &clientFolder, "1"},
        {"CLIENT_WRITER", &clientFolder, "1"}, {"NEWCOMER", &leaveFolder, "0"}, {"CLIENT_WRITER", &leaveFolder, "0"},
        {"OWNER", &leaveFolder, "1"},          {"HR", &leaveFolder, "1"},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.login + std::string(reading.folder == &clientFolder ? " client" : " leave"));
        EXPECT_EQ(scalarAs(reading.login, kFiles, *reading.folder), reading.sees);
        EXPECT_EQ(scalarAs(reading.login, kFolders, *reading.folder), reading.sees);
    }

    struct Attempt
    {
        const char* login;
        const Params* folder;
        const QString* sql;
        const char* error; // nullptr: no error, as the row is not there for the login to write
    };
    const Attempt attempts[] = {
        {"NEWCOMER", &clientFolder, &kAdd, "ERRNOPERMISSIONS"},
        {"NEWCOMER", &clientFolder, &kChange, nullptr},
        {"NEWCOMER", &clientFolder, &kDelete, nullptr},
        {"CLIENT_READER", &clientFolder, &kAdd, "ERRNOPERMISSIONS"},
        {"CLIENT_READER", &clientFolder, &kChange, "ERRNOPERMISSIONS"},
        {"CLIENT_READER", &clientFolder, &kDelete, "ERRNOPERMISSIONS"},
        {"CLIENT_READER", &clientFolder, &kDeleteFolder, "ERRNOPERMISSIONS"},
        {"HR", &clientFolder, &kAdd, "ERRNOPERMISSIONS"},
        {"NEWCOMER", &leaveFolder, &kAdd, "ERRNOPERMISSIONS"},
        {"OWNER", &leaveFolder, &kAdd, "ERRNOPERMISSIONS"},
        {"OWNER", &leaveFolder, &kChange, "ERRNOPERMISSIONS"},
        {"OWNER", &leaveFolder, &kDelete, "ERRNOPERMISSIONS"},
        {"CLIENT_WRITER", &leaveFolder, &kAdd, "ERRNOPERMISSIONS"},
    };
    const QStringList clientFiles = stored(clientFolder), leaveFiles = stored(leaveFolder);
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.login + (" " + attempt.sql->toStdString()));
        if (attempt.error)
            EXPECT_THAT(runAs(attempt.login, *attempt.sql, *attempt.folder), HasSubstr(attempt.error));
        else
            EXPECT_EQ(runAs(attempt.login, *attempt.sql, *attempt.folder), "no error");
    }
    EXPECT_EQ(stored(clientFolder), clientFiles);
    EXPECT_EQ(stored(leaveFolder), leaveFiles);
}

// A client or a leave keeps the folder made for it: its writers cannot give it another record's folder, which would
// take that record's files under their rules or keep them from their readers.
TEST_F(OwnerFolderRights, ARecordCannotTakeAnotherRecordsFolder)
{
    struct Attempt
    {
        const char* login;
        QString sql;
        const Params* folder;
    };
    const Attempt attempts[] = {
        {"CLIENT_WRITER", "update CRM_CONTRACTORS set FOLDER_ID = :F", &leaveFolder},
        {"CLIENT_WRITER",
         "insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME, FOLDER_ID) "
         "values ('PLANT', 'Planted Ltd', :F)",
         &leaveFolder},
        {"HR", "update EMPLOYEE_LEAVE set FOLDER_ID = :F", &clientFolder},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.login + (" " + attempt.sql.toStdString()));
        EXPECT_THAT(runAs(attempt.login, attempt.sql, *attempt.folder), HasSubstr("ERRINCORRECTOPERATION"));
    }
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS where FOLDER_ID = :F", leaveFolder), 0);
    EXPECT_EQ(db.scalar("select count(*) from EMPLOYEE_LEAVE where FOLDER_ID = :F", clientFolder), 0);
    EXPECT_EQ(runAs("CLIENT_WRITER",
                    "insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME) values ('NEW', 'New Ltd')", {}),
              "no error")
        << "a new client gets a folder of its own";
}

// The writers of each owner attach, change and delete its files.
TEST_F(OwnerFolderRights, TheOwnersWritersKeepItsFiles)
{
    for (const auto& [login, folder] : {std::pair{"CLIENT_WRITER", &clientFolder}, std::pair{"HR", &leaveFolder}}) {
        SCOPED_TRACE(login);
        EXPECT_EQ(runAs(login, kAdd, *folder), "no error");
        EXPECT_EQ(runAs(login,
                        "update VIEW_AD_ATTACHMENT_FILES set FILE_DATA = 'y' where FOLDER_ID = :F "
                        "and FILE_NAME = 'x.txt'",
                        *folder),
                  "no error");
        EXPECT_EQ(stored(*folder), (QStringList{"a.pdf|Signed", "x.txt|y"}));
        EXPECT_EQ(runAs(login, kDelete, *folder), "no error");
        EXPECT_TRUE(stored(*folder).isEmpty());
    }
}

// A client's editor makes the folder before the client's first save and fills it in the same transaction; once the
// client names it, the folder is the client's, so it keeps to those who may read clients.
TEST_F(OwnerFolderRights, ANewClientsFolderIsFilledBeforeItsFirstSave)
{
    Connection connection(db.options("CLIENT_WRITER"));
    Transaction& work = connection.defaultTransaction();
    const Value folder = work.scalar(SqlText::dynamic("insert into VIEW_AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) "
                                                      "values ('Contractor') returning FOLDER_ID"));
    const Params inFolder{{"F", folder}};
    work.execute(SqlText::dynamic(kAdd), inFolder);
    work.execute(SqlText::dynamic("insert into VIEW_CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, "
                                  "CONTRACTOR_NAME, FOLDER_ID) values (NEXT_KEY('GEN_CRM_CONTRACTORS_ID', 1), "
                                  "'BRIGHT', 'Brightwater Foods', :F)"),
                 inFolder);
    EXPECT_EQ(
        work.scalar(SqlText::dynamic("select FILE_DATA from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F"), inFolder)
            .toString(),
        "x");
    work.commit();

    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS where FOLDER_ID = :F", inFolder).toInt(), 1);
    EXPECT_EQ(scalarAs("NEWCOMER", "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", inFolder),
              "0");
    EXPECT_EQ(scalarAs("CLIENT_READER", "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", inFolder),
              "1");
}

} // namespace
} // namespace quenley::test
