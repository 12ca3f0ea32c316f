#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "engagement/offline/package/package_fixture.h"
#include "methodology/model/packages/package_format.h"
#include "platform/archive/archive.h"
#include "platform/system/process.h"
#include "support/error_text.h"
#include "support/sample/sample_rows.h"
#include "util/databases/offline/offline_data_list.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// The portable file was written before the server committed its package: where the commit failed, the member held a
// file of a package that the server never took, which he would install elsewhere and work on, and whose return the
// server would refuse. A commit that the server refuses here leaves no file; the next take writes one.
TEST_F(TakingOffline, APortableFileIsLeftOnlyOfAPackageThatTheServerTook)
{
    db.execute("create exception TEST_COMMIT_REFUSED 'The server refused the commit.'");
    db.execute("create trigger TEST_REFUSE_COMMIT on transaction commit as begin if (exists(select 1 from "
               "CORE_OFFLINE_DATA where DATA_NAME = 'Refused')) then exception TEST_COMMIT_REFUSED; end");
    db.execute("grant select on CORE_OFFLINE_DATA to trigger TEST_REFUSE_COMMIT");
    // A connection reads the database's triggers when it attaches.
    app.restart();
    const QTemporaryDir folder;
    const QString portable = folder.filePath("Data.offline");
    EXPECT_THAT(errorOf([&] { take({firm.engagement}, "Refused", portable); }),
                testing::HasSubstr("The server refused the commit."));
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA").toInt(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << "a file of a package the server lacks";
    EXPECT_TRUE(!QFileInfo::exists(base()) || QDir(base()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

    ASSERT_TRUE(take({firm.engagement}, "Taken", portable));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Data.offline"});
    EXPECT_THAT(entriesOf(portable), testing::Contains(QString(kEngagementsFile)));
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

/// The files of the engagement's methodology copy in the package that `login` takes, as the independent 7-Zip program
/// unpacks them into a folder of that name below `into`: each by its name.
std::map<QString, QByteArray> MethodPackageOf(TestApp& app, const QString& login, qint64 engagement,
                                              const QString& into)
{
    app.restart(login);
    if (!TOfflinePackageWriter::GetOfflineData("Fieldwork", {engagement}, {}))
        return {};
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const QString package =
        read.scalar(SqlText::dynamic("select max(DATA_ID) from VIEW_USER_CORE_OFFLINE_DATA")).toString();
    const QString file = VelServices->GetDBConnection().BaseOfflineFolder() + package + "/Inbox/" +
                         QString::number(engagement) + "/method.brm";
    const QString folder = into + '/' + login;
    const ProcessResult unpacked = runProcess({"7zz", {"x", "-y", "-o" + folder, file}});
    EXPECT_EQ(unpacked.exitCode, 0) << unpacked.output.toStdString();
    std::map<QString, QByteArray> files;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile content(entry.filePath());
        EXPECT_TRUE(content.open(QIODevice::ReadOnly));
        // The rest, made at another moment, differs only in when the manifest was made.
        files[entry.fileName()] =
            QString::fromUtf8(content.readAll()).remove(QRegularExpression(R"( DateCreated="[^"]*")")).toUtf8();
    }
    return files;
}

/// The texts of a paper's document below its own heading: its lines, questions and their notes.
QStringList TextsBelowTheHeading(const QByteArray& document)
{
    static const QRegularExpression texts(R"re(<!\[CDATA\[(.+?)\]\]>|\bName="([^"]+)")re",
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList found;
    for (const QRegularExpressionMatch& match : texts.globalMatch(QString::fromUtf8(document)))
        found << (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    // The paper's name and description are the heading, which the server shows the whole team in the list of papers;
    // a checklist names its first line after the paper.
    const QStringList heading = found.mid(0, 2);
    QStringList below;
    for (const QString& text : found.mid(2))
        if (!heading.contains(text))
            below << text;
    return below;
}

// The package carries the engagement's copy of its methodology as a method package, read on the server under the
// member's own login: of the papers of a section that he may not read it holds only their headings, as the list of
// papers on the server shows them to him, and none of their lines, questions or documents; every other paper goes
// whole, as it goes to a colleague who reads them all.
TEST_F(TakingOffline, TheMethodologyCopyOfAMemberDeniedASectionCarriesNothingOfItsPapersButTheirHeadings)
{
    const qint64 assistant = firm.staff.assistant;
    const Params ofHer{{"A", firm.engagement}, {"R", firm.method}, {"E", assistant}};
    db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 3 where AUDIT_ID = :A and STEP_ID = :R and EMPLOYEE_ID = :E",
               ofHer);
    db.execute("execute procedure SET_ACL_STEP((select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and "
               "STEP_SHIF = 'A'), :A, :E, 1, 0, 1)",
               ofHer);
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E", ofHer);
    for (const qint64 member : {assistant, firm.staff.partner})
        TVelACLDM(db.admin()).SaveLevels(member, {{"OfflineData", aclWrite}});
    const QStringList denied =
        db.rows("select I.ITEM_ID from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID "
                "and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and S.STEP_SHIF starting 'A' order by I.ITEM_SHIF",
                ofHer);
    ASSERT_EQ(denied.size(), 3) << "A1, A2 and A11";

    QTemporaryDir unpacked;
    std::map<QString, QByteArray> hers = MethodPackageOf(app, "NAIR", firm.engagement, unpacked.path());
    std::map<QString, QByteArray> whole = MethodPackageOf(app, "HARLOW", firm.engagement, unpacked.path());
    ASSERT_TRUE(whole.contains("manifest.xml") && hers.contains("manifest.xml"));
    QByteArray everythingOfHers;
    for (const auto& [name, content] : hers)
        everythingOfHers += content;

    QStringList carried;
    int deniedTexts = 0;
    const qint64 letter =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A2'", ofHer).toInt64();
    EXPECT_TRUE(whole.contains(package_format::DataEntry(letter))) << "A2's letter";
    for (const QString& paper : denied) {
        const QString document = package_format::DocumentEntry(paper.toLongLong());
        const QString data = package_format::DataEntry(paper.toLongLong());
        EXPECT_FALSE(hers.contains(data)) << data.toStdString();
        ASSERT_TRUE(whole.contains(document) && hers.contains(document)) << document.toStdString();
        for (const QString& text : TextsBelowTheHeading(whole[document])) {
            ++deniedTexts;
            if (everythingOfHers.contains(text.toUtf8()))
                carried << text;
        }
        whole.erase(document);
        whole.erase(data);
        hers.erase(document);
    }
    EXPECT_EQ(carried, QStringList{});
    EXPECT_GT(deniedTexts, 10) << "A1's lines and A11's questions";
    EXPECT_EQ(hers, whole);
}

} // namespace
} // namespace quenley::test
