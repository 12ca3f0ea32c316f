/*
 * Checks, through separate database logins, who may see, add, rename and delete attached files and
 * their folders. The fixture builds one engagement with four folders of one file each; the tests
 * then act on the views as a given login, while db reads the tables beneath to see what was really
 * stored. tryChanges runs a fixed series of changes and returns the error texts, so a test
 * compares a whole outcome. Every attempt commits on its own connection, so a change that succeeds
 * stays for the next steps of the same test.
 */
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Ne;

/// On the server, an engagement whose team has a member with full access and a reader, and an employee outside it,
/// each with an ordinary login. A tickmark and a finding on B11, a question of the checklist A1 and a procedure of the
/// program B21 each hold one file.
class AttachmentRightsOnServer : public testing::Test
{
protected:
    AttachmentRightsOnServer()
    {
        // All three logins get this same map, so a difference in what they may do with a file
        // comes from the team rows and step levels set below.
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        const qint64 member = services.addUser("MEMBER", auditor);
        const qint64 reader = services.addUser("READER", auditor);
        services.addUser("OUTSIDER", auditor);

        const qint64 checklist = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
        const qint64 question =
            insertRow(db, "IT_CHECKLIST_ITEMS", {{"STEPITEM_ID", checklist}, {"ITEM_NAME", "Fees agreed?"}}, "ITEM_ID")
                .toInt64();
        const qint64 program = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B21'").toInt64();
        const qint64 procedure =
            insertRow(db, "IT_PROGRAM_ITEMS", {{"STEPITEM_ID", program}, {"ITEM_NAME", "Confirm balances"}}, "ITEM_ID")
                .toInt64();
        auditID = addBareEngagement(db, methodID);
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        // Level 3 makes SAVE 1, as 3 > 2, and level 2 makes it 0, which parts the member from the
        // reader. The outsider is left out of this list and so gets neither a team row nor a
        // level.
        for (auto [employee, level] : {std::pair{member, 3}, {reader, 2}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, :SAVE, 1)",
                       {{"ID", root}, {"A", auditID}, {"E", employee}, {"LEVEL", level}, {"SAVE", int(level > 2)}});
        }

        const Value paper = db.scalar(
            "select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A", {{"A", auditID}});
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('v', 'AGREED')");
        const Value tickmark =
            db.scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'x')",
                      {{"I", paper}, {"A", auditID}});
        folders["tickmark"] = db.scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                                        {{"T", tickmark}, {"A", auditID}})
                                  .toInt64();
        folders["question"] =
            db.scalar("select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:Q, :A)", {{"Q", question}, {"A", auditID}})
                .toInt64();
        folders["procedure"] =
            db.scalar("select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(:P, :A)", {{"P", procedure}, {"A", auditID}})
                .toInt64();
        folders["finding"] = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT) "
                                       "values (:I, :A, 'Unreconciled') returning FOLDER_ID",
                                       {{"I", paper}, {"A", auditID}})
                                 .toInt64();
        // Needs all four folders first, as it walks their map: files gets the same keys, and each
        // folder starts with one row named evidence.pdf.
        for (const auto& [owner, folder] : folders)
            files[owner] = db.scalar("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                     "values (:F, 'evidence.pdf', 'x') returning FILE_ID",
                                     {{"F", folder}})
                               .toInt64();
    }

    // Works on a new connection under the given login, so the server judges the statement by that
    // user. A refused statement throws before the commit is reached, and errorOf in the callers
    // turns that into text. Without the commit, db would not see a change that went through.
    void runAs(const QString& login, const QString& sql, Params params)
    {
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
        connection.defaultTransaction().commit();
    }

    // Returns the value as text: a count of one arrives as "1", which is why the expected counts
    // are strings.
    QString scalarAs(const QString& login, const QString& sql, Params params)
    {
        Connection connection(db.options(login));
        return connection.defaultTransaction().scalar(SqlText::dynamic(sql), params).toString();
    }

    /// What each kind of change does for a login on an owner's folder: "no error" or the error's text, and for a
    /// change of files, what they left stored before the folder's deletion was tried.
    struct Outcome
    {
        std::string insert, rename, remove, removeFolder;
        QString storedNames;
    };

    // The order matters, as later steps meet what earlier ones did. With full access, added.txt
    // goes in, evidence.pdf becomes renamed.pdf and is then deleted by its ID, which leaves
    // added.txt in storedNames and the folder not empty for the last step. For a login refused
    // throughout, evidence.pdf is still there.
    Outcome tryChanges(const QString& login, const QString& owner)
    {
        const Params folder{{"F", folders[owner]}};
        Outcome outcome;
        outcome.insert = errorOf([&] {
            runAs(login, "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) values (:F, 'added.txt')",
                  folder);
        });
        outcome.rename = errorOf([&] {
            runAs(login, "update VIEW_AD_ATTACHMENT_FILES set FILE_NAME = 'renamed.pdf' where FILE_ID = :ID",
                  {{"ID", files[owner]}});
        });
        outcome.remove = errorOf([&] {
            runAs(login, "delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :ID", {{"ID", files[owner]}});
        });
        // Read through db, so that rows hidden from the login are counted too.
        outcome.storedNames =
            db.rows("select FILE_NAME from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by FILE_NAME", folder)
                .join(',');
        outcome.removeFolder =
            errorOf([&] { runAs(login, "delete from VIEW_AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F", folder); });
        return outcome;
    }

    // The members are built in this order: db refers into services, and methodID is filled before
    // the constructor body makes the engagement from it.
    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
    std::map<QString, qint64> folders;
    std::map<QString, qint64> files;
};

TEST_F(AttachmentRightsOnServer, OnlyTheTeamSeesTheFilesOfTickmarksAndQuestions)
{
    for (const QString owner : {"tickmark", "question", "procedure", "finding"}) {
        SCOPED_TRACE(owner.toStdString());
        const Params folder{{"F", folders[owner]}};
        // A hidden folder shows as a count of 0 and not as an error.
        for (const auto& [login, seen] : {std::pair{"MEMBER", "1"}, {"READER", "1"}, {"OUTSIDER", "0"}}) {
            SCOPED_TRACE(login);
            EXPECT_EQ(scalarAs(login, "select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", folder),
                      seen);
            EXPECT_EQ(scalarAs(login, "select count(*) from VIEW_AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F", folder),
                      seen);
        }
    }
}

TEST_F(AttachmentRightsOnServer, AReaderAndAnOutsiderChangeNothingInThem)
{
    for (const QString owner : {"tickmark", "question", "procedure", "finding"}) {
        SCOPED_TRACE(owner.toStdString());
        // The outsider tries the same folder after the reader, so his expected evidence.pdf also
        // relies on the reader having changed nothing.
        const Outcome reader = tryChanges("READER", owner);
        EXPECT_THAT(reader.insert, HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_THAT(reader.rename, HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_THAT(reader.remove, HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_THAT(reader.removeFolder, HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(reader.storedNames, "evidence.pdf");

        // Rows the outsider cannot see are not his to change; a new file in such a folder is refused outright.
        const Outcome outsider = tryChanges("OUTSIDER", owner);
        EXPECT_THAT(outsider.insert, HasSubstr("ERRNOTATEAMMEMBER"));
        EXPECT_EQ(outsider.storedNames, "evidence.pdf");
        // The outsider's rename and deletions are judged by what is left and not by their error
        // texts, since a statement that matches no visible row may end without an error.
        EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F", {{"F", folders[owner]}})
                      .toInt(),
                  1);
    }
}

TEST_F(AttachmentRightsOnServer, AMemberWithFullAccessChangesThemUntilTheEngagementIsCompleted)
{
    const Outcome member = tryChanges("MEMBER", "tickmark");
    EXPECT_EQ(member.insert, "no error");
    EXPECT_EQ(member.rename, "no error");
    EXPECT_EQ(member.remove, "no error");
    EXPECT_EQ(member.storedNames, "added.txt");
    // A folder that still holds a file is not deleted with it.
    EXPECT_THAT(member.removeFolder, HasSubstr("ThereAreFilesAttached"));
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", folders["tickmark"]}})
                  .toInt(),
              1);

    // Completion comes after the successful changes above. The next attempt takes the question's
    // folder, as the tickmark's no longer holds evidence.pdf.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    const Outcome completed = tryChanges("MEMBER", "question");
    // Any refusal will do, whatever its text; the stored name below shows that none of the
    // attempts on the file took effect.
    for (const std::string& error : {completed.insert, completed.rename, completed.remove, completed.removeFolder})
        EXPECT_THAT(error, Ne("no error"));
    EXPECT_EQ(completed.storedNames, "evidence.pdf");
}

} // namespace
} // namespace quenley::test
