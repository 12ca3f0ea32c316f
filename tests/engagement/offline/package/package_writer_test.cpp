#include "engagement/offline/package/package_fixture.h"
#include "platform/archive/archive.h"
#include "platform/system/process.h"
#include "support/error_text.h"
#include "support/sample/sample_rows.h"
#include "util/databases/offline/offline_data_list.h"

#include <gmock/gmock.h>

#include <QDir>

#include <map>

namespace quenley::test {
namespace {

using namespace offline_package;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class TakingOffline : public PackageFixture
{
protected:
    qint64 addEngagement(const QString& name, const QString& change)
    {
        SampleDatabase sample(VelDM->cnVel);
        const qint64 audit = addSampleEngagement(sample, firm.method, {{"AUDIT_NAME", name}});
        db.execute("update AUDIT_AUDITS set " + change + " where AUDIT_ID = :A", {{"A", audit}});
        return audit;
    }

    /// The entries of a 7z file as the independent 7-Zip program lists them.
    static QStringList entriesOf(const QString& file)
    {
        const ProcessResult listed = runProcess({"7zz", {"l", "-ba", "-slt", file}});
        QStringList paths;
        for (const QString& line : listed.output.split('\n'))
            if (line.startsWith("Path = "))
                paths << line.mid(7).trimmed();
        return paths;
    }
};

TEST_F(TakingOffline, WritesTheOpenEngagementsThatTheUserSeesOnceEachWithEveryMemberOnce)
{
    const qint64 closed = addEngagement("Closed", "AUDIT_FINISHED = current_date");
    const qint64 planned = addEngagement("Planned", "AUDIT_IS_PLANNED = 1");
    const QString name = "Fieldwork at Calder Mills, May 2025";
    const QString portable = QDir::temp().filePath("Data.offline");
    ASSERT_TRUE(take({interim, firm.engagement, firm.engagement, closed, planned, 987654321}, name, portable));

    const int id = lastPackage();
    const QString cut = name.left(30);
    EXPECT_EQ(db.rows("select DATA_NAME || '|' || DATA_STATUS || '|' || EMPLOYEE_ID from CORE_OFFLINE_DATA"),
              QStringList{cut + "|1|" +
                          db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS "
                                    "where EMPLOYEE_ACCOUNT = 'SYSDBA'")
                              .toString()});
    EXPECT_THAT(db.rows("select AUDIT_ID from CORE_OFFLINE_DATA_AUDITS"),
                UnorderedElementsAre(QString::number(firm.engagement), QString::number(interim)));

    const QString folder = packageFolder(id);
    const xml::Document document = xml::Document::fromFile(folder + kEngagementsFile);
    const TXMLOfflineEngagements list = GetOfflineEngagements(document);
    EXPECT_EQ(list.Element().attribute(kDatabaseIDAttribute), "firm");
    std::vector<qint64> exported;
    for (const TXMLOfflineEngagement& item : list.All()) {
        exported.push_back(item.ID());
        EXPECT_EQ(
            item.MethodID(),
            db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", item.ID()}}).toInt64());
        EXPECT_EQ(item.Name(), "Financial statement audit");
        EXPECT_TRUE(item.Code().isEmpty());
        EXPECT_TRUE(QFile::exists(folder + "Inbox/" + QString::number(item.ID()) + "/method.brm"));
        EXPECT_TRUE(QFile::exists(folder + "Inbox/" + QString::number(item.ID()) + "/common.xml"));
    }
    EXPECT_THAT(exported, ElementsAre(std::min(firm.engagement, interim), std::max(firm.engagement, interim)));
    for (const qint64 skipped : {closed, planned})
        EXPECT_FALSE(QFile::exists(folder + "Inbox/" + QString::number(skipped)));

    // Each member once, with his database logins only.
    QStringList members;
    for (const TXMLEmployee& member : list.Employees().All()) {
        QStringList accounts;
        for (const TXMLEmployeeAccount& account : member.Accounts().All())
            accounts << account.Account() + ":" + QString::number(account.Type());
        members << member.LastName() + "=" + accounts.join(',');
    }
    EXPECT_THAT(members, UnorderedElementsAre("=SYSDBA:0", "Harlow=HARLOW:0", "Okafor=OKAFOR:0", "Nair=NAIR:0"));

    const TXMLOfflineDataList copies = LoadOfflineDataList(base() + kOfflineListFile);
    ASSERT_EQ(copies.Count(), 1);
    EXPECT_EQ(copies[0].ID(), id);
    EXPECT_EQ(copies[0].Name(), cut);

    // The portable file holds the folder under relative paths, and its own list of this one package.
    const QString first = QString::number(std::min(firm.engagement, interim));
    EXPECT_THAT(entriesOf(portable),
                testing::IsSupersetOf({QString("engagements.xml"), QString("offline.xml"), QString("Inbox/tickmarks"),
                                       "Inbox/" + first + "/method.brm"}));
    ArchiveReader reader(portable);
    ASSERT_TRUE(reader.find("offline.xml"));
    const TXMLOfflineDataList own = OfflineDataListOf(xml::Document::fromBytes(reader.read(), {}));
    ASSERT_EQ(own.Count(), 1);
    EXPECT_EQ(own[0].ID(), id);
    EXPECT_EQ(own[0].Element.attribute(kDatabaseIDAttribute), "firm");
    QFile::remove(portable);
}

TEST_F(TakingOffline, TakesNothingWithoutEngagementsOrTheRightAndFailingLeavesNoPackage)
{
    EXPECT_FALSE(take({}));
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA").toInt(), 0);

    // A portable file that cannot be written ends the run, and the package it was to hold is gone with it.
    EXPECT_THROW(take({firm.engagement}, "Lost", "/nonexistent/folder/Data.offline"), Error);
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA").toInt(), 0);
    EXPECT_TRUE(!QFileInfo::exists(base()) || QDir(base()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

    // Only completed engagements: a package without any, which the window takes for nothing done.
    const qint64 closed = addEngagement("Closed", "AUDIT_FINISHED = current_date");
    EXPECT_FALSE(take({closed}, "Empty"));
    EXPECT_TRUE(QFile::exists(packageFolder(lastPackage()) + kEngagementsFile));

    app.restart("NAIR");
    EXPECT_FALSE(take({firm.engagement}, "Hers"));
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA where DATA_NAME = 'Hers'").toInt(), 0);
}

TEST(TakingOfflineFromAnEntryWithoutID, SaysWhereTheEntryGetsOne)
{
    TestApp app{TestApp::Server, TestApp::NotStarted};
    app.start();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    EXPECT_THAT(errorOf([&] { TOfflinePackageWriter::GetOfflineData("Fieldwork", {firm.engagement}, {}); }),
                testing::AllOf(testing::StartsWith("The database doesn't have an ID."),
                               testing::HasSubstr("in File ▸ Databases ▸ Edit")));
}

/// What the windows leave to the program, the server refuses to every login by itself.
TEST_F(TakingOffline, TheServerGivesPackagesOnlyToWhoMayTakeThemAndOnlyOfHisOwnTeams)
{
    const qint64 stranger = app.addUser("STRANGER", {{"Audits", aclWrite}, {"OfflineData", aclWrite}});
    const qint64 theirs =
        insertRow(db, "CORE_OFFLINE_DATA", {{"EMPLOYEE_ID", firm.staff.manager}, {"DATA_STATUS", 1}}, "DATA_ID")
            .toInt64();
    const auto run = [&](const QString& login, const QString& sql, const Params& params = {}) {
        return errorOf([&] {
            Connection as(db.options(login));
            Transaction write(as);
            write.execute(SqlText::dynamic(sql), params);
            write.commit();
        });
    };
    const QString take = "select DATA_ID from CORE_OFFLINE_DATA_TAKE('Mine')";
    EXPECT_THAT(run("NAIR", take), testing::HasSubstr("no permission"));
    EXPECT_EQ(run("STRANGER", take), "no error");
    const Value own = db.scalar("select DATA_ID from CORE_OFFLINE_DATA where EMPLOYEE_ID = :E", {{"E", stranger}});
    const QString add = "execute procedure CORE_OFFLINE_DATA_ADD_AUDIT(:D, :A)";
    EXPECT_THAT(run("STRANGER", add, {{"D", own}, {"A", firm.engagement}}), testing::HasSubstr("NotATeamMember"));
    EXPECT_THAT(run("STRANGER", add, {{"D", theirs}, {"A", firm.engagement}}), testing::HasSubstr("NoData"));
    EXPECT_THAT(run("STRANGER", "execute procedure CORE_OFFLINE_DATA_CANCEL(:D)", {{"D", theirs}}),
                testing::HasSubstr("NoData"));
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA_AUDITS").toInt(), 0);
    EXPECT_EQ(db.scalar("select DATA_STATUS from CORE_OFFLINE_DATA where DATA_ID = :D", {{"D", theirs}}).toInt(), 1);

    Connection asStranger(db.options("STRANGER"));
    Transaction read(asStranger);
    EXPECT_EQ(read.column(SqlText::dynamic("select DATA_ID from VIEW_USER_CORE_OFFLINE_DATA")),
              std::vector<Value>{own});

    // Of his own teams, a package takes only the open engagements with their copy of the methodology, as the run that
    // takes them offline skips the others.
    SampleDatabase sample(VelDM->cnVel);
    std::map<QString, qint64> his;
    for (const QString name : {"Open", "Completed", "Planned"}) {
        his[name] = addSampleEngagement(sample, firm.method, {{"AUDIT_NAME", name}});
        addTeamMember(sample, his[name], stranger);
    }
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", his["Completed"]}});
    db.execute("update AUDIT_AUDITS set AUDIT_IS_PLANNED = 1 where AUDIT_ID = :A", {{"A", his["Planned"]}});
    EXPECT_THAT(run("STRANGER", add, {{"D", own}, {"A", his["Completed"]}}), testing::HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(run("STRANGER", add, {{"D", own}, {"A", his["Planned"]}}), testing::HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(run("STRANGER", add, {{"D", own}, {"A", his["Open"]}}), "no error");
    EXPECT_EQ(db.rows("select AUDIT_ID from CORE_OFFLINE_DATA_AUDITS"), QStringList{QString::number(his["Open"])});
}

} // namespace
} // namespace quenley::test
