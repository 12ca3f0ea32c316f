#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "engagement/files/files_fixture.h"
#include "engagement/offline/exchange/offline_return.h"
#include "engagement/offline/raw/offline_raw_files.h"
#include "engagement/reports/findings/findings_report.h"
#include "engagement/reports/registry/report_items.h"
#include "methodology/item_editors/item_editors.h"
#include "offline_copy.h"
#include "platform/data/table_file.h"
#include "risk/container/risks.h"
#include "risk/register/risk_register.h"
#include "support/database/every_column.h"
#include "support/error_text.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <map>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A feature may give a family the steps of its return after another registered it to be taken offline, and each
/// list keeps to the families that take part in it, in their order.
TEST(RawFileFamilies, ASecondRegistrationAddsItsStepsAndTheListsKeepTheirOrder)
{
    const TRawFileFamily::TStep step = [](IAuditDataMethod&, Transaction&, const QString&) {};
    RegisterRawFileFamily({.Name = "TestLate", .Order = 9002, .Export = step});
    RegisterRawFileFamily({.Name = "TestEarly", .Order = 9001, .ReturnOrder = 9005, .Export = step});
    RegisterRawFileFamily({.Name = "TestEarly", .ExportOffline = step, .ImportNew = step});

    const TRawFileFamily* early = FindRawFileFamily("TestEarly");
    ASSERT_TRUE(early);
    EXPECT_TRUE(early->Export && early->ExportOffline && early->ImportNew && !early->ImportUpdated);
    EXPECT_EQ(early->Order, 9001);
    QStringList out, back;
    for (const TRawFileFamily* family : RawFileFamilies())
        out << family->Name;
    for (const TRawFileFamily* family : RawFileReturnFamilies())
        back << family->Name;
    EXPECT_LT(out.indexOf("TestEarly"), out.indexOf("TestLate"));
    EXPECT_TRUE(back.contains("TestEarly"));
    EXPECT_FALSE(back.contains("TestLate"));
    EXPECT_EQ(early->BaseIn("/package/7/"), "/package/7/TestEarly");
}

/// On the server: the engagement's client with an office, a group, an account manager and two contact persons, its
/// firm, currency and kind, a partner off the team; on B11 a comment, a note, a file of several pieces and a
/// tickmark with a file of its own that refers to B12; a document of its own on A2, answers on A11, a risk; the
/// checklists A1 and C1 with their first lines. Ben may not read section A. On an embedded offline copy the same
/// engagement gets installed.
class OfflineRawFiles : public FilesFixture
{
protected:
    /// The papers' classes, as the program has them, give the checklists their lines. They are the process's: made
    /// here, the methodology is the same whether or not a test before this one started the whole program.
    static void SetUpTestSuite() { RegisterItemEditors(); }

    OfflineRawFiles()
    {
        RegisterRisks();
        RegisterRiskRegister();
        RegisterOfflineRawFiles();
        carl = db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Carl') returning EMPLOYEE_ID").toInt64();
        const Value office =
            db.scalar("insert into ORGANISATION_OFFICES (OFFICE_NAME) values ('Sofia') returning OFFICE_ID");
        const Value group =
            db.scalar("insert into CRM_CONTRACTOR_GROUPS (GROUP_NAME) values ('Retail') returning GROUP_ID");
        client = db.scalar("insert into CRM_CONTRACTORS (CONTRACTOR_NAME, OFFICE_ID, GROUP_ID, ACCOUNT_MANAGER_ID) "
                           "values ('Acme', :O, :G, :M) returning CONTRACTOR_ID",
                           {{"O", office}, {"G", group}, {"M", carl}})
                     .toInt64();
        for (const char* name : {"Dora", "Emil"})
            db.execute("insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME) values (:C, :N)",
                       {{"C", client}, {"N", name}});
        db.execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('BG', 'Bulgaria')");
        db.execute(
            "insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL) values ('EUR', 'Euro', 'E')");
        const Value firm = db.scalar("insert into ORGANISATIONS (ORGANISATION_NAME, ORGANISATION_COUNTRY_CODE) "
                                     "values ('Auditors Ltd', 'BG') returning ORGANISATION_ID");
        db.execute(
            "update AUDIT_AUDITS set CONTRACTOR_ID = :C, ORGANISATION_ID = :F, AUDIT_REPORTING_CURRENCY = 'EUR', "
            "ENGAGEMENT_TYPE = 1, AUDIT_PARTNER = :P, AUDIT_MANAGER = :M where AUDIT_ID = :A",
            {{"C", client}, {"F", firm}, {"P", carl}, {"M", ben}, {"A", auditID}});

        const Params b11{{"I", paperID}, {"A", auditID}};
        const Value folderOfB11 = db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", b11);
        db.execute("update AD_AUDIT_STEP_ITEMS set COMMENT = 'Counted', DOCUMENT_NUMBER = 'B11/1' "
                   "where ITEM_ID = :I and AUDIT_ID = :A",
                   b11);
        db.execute("insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'Two tills')",
                   b11);
        // Larger than a piece of a raw file's blob, so that it is carried in several.
        QByteArray scan(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        for (char& byte : scan)
            byte = char(QRandomGenerator::global()->generate());
        addFile(folderOfB11, "till.pdf", scan);
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS) values ('V')");
        tickmark = db.scalar("insert into AD_TICKMARKS (AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT) "
                             "values (:A, 'V', 'Agreed to bank') returning TICKMARK_ID",
                             {{"A", auditID}})
                       .toInt64();
        const Params mark{{"T", tickmark}, {"A", auditID}, {"I", paperID}, {"L", itemID("B12")}};
        db.execute("insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                   mark);
        db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :L)", mark);
        addFile(db.scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T", mark), "statement.png", "png");
        db.execute("insert into AD_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) values (:I, :A, 'letter')",
                   {{"I", itemID("A2")}, {"A", auditID}});
        db.execute("insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, "
                   "QUESTIONNAIRE_SCORE) values (:I, :A, '<Answers/>', 3)",
                   {{"I", itemID("A11")}, {"A", auditID}});
        db.execute(
            "execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R-7', 'Stock overstated', 'Count', 4, 3, 2, 3, "
            "1, 2, 0, 1, 1, 0, null, null)",
            {{"A", auditID}});
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 1, 0, 1)",
                   {{"S", sectionID("A")}, {"A", auditID}, {"E", ben}});
    }

    void addFile(const Value& folder, const QString& name, const QByteArray& content)
    {
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)",
                   {{"F", folder}, {"N", name}, {"D", content}});
    }

    /// The member's package folder of the engagement, written as he would take it offline.
    QString takeOffline(const QString& login, qint64 audit)
    {
        services.restart(login);
        const QString path = folder.filePath(login + QString::number(audit)) + "/";
        QDir().mkpath(path);
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        AuditApp->Get<IAuditDataOfflineRawFiles>().ExportEngagement(read, audit, path);
        read.commit();
        return path;
    }

    /// As the copy's installation does, before and after the methodology's copy comes; with a `member`, the copy's
    /// administrator stands for him once the engagement's team has come, as the installation of a package makes it.
    void install(qint64 audit, const QString& path, qint64 member = -1)
    {
        auto& files = AuditApp->Get<IAuditDataOfflineRawFiles>();
        {
            Transaction write(copy.admin());
            write.start();
            files.ImportEngagementRows(write, audit, path);
            write.commit();
        }
        if (member >= 0)
            copy.execute("update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) "
                         "values ('SYSDBA', :E, 0) matching (EMPLOYEE_ACCOUNT)",
                         {{"E", member}});
        copyMethodologyCopy(db, copy, audit);
        Transaction write(copy.admin());
        write.start();
        files.ImportEngagementData(write, audit, path);
        write.commit();
    }

    void prepareCopy()
    {
        switchOfflineTriggers(copy, false);
        copy.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS) values ('V')");
    }

    qint64 carl = -1, client = -1, tickmark = -1;
    TestDatabase copy;
};

/// A return's sections that read their rows whole before they write them (the register, the activities, findings,
/// misstatements, the plan) name a damaged file as the others do, so that the one who merges knows which.
TEST(RawSections, AFileReadWholeThatIsDamagedIsNamed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("RiskRegister-i");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        TableFileWriter writer(file, {{.name = "RISK_ID", .type = FieldType::BigInt}});
        writer.write({Value(qint64(1))});
        writer.finish();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(3));
    file.close();
    EXPECT_THAT(errorOf([&] { ReadRawSection(path); }), testing::HasSubstr("RiskRegister-i is damaged"));
}

/// The engagement's working rows, by what they hold, so that both databases can be compared.
const QStringList kWorkingRows{
    "select ITEM_ID, COMPLETED, COMMENT, DOCUMENT_NUMBER, FOLDER_ID from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
    "order by 1",
    "select ITEM_ID, DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A order by 1",
    "select TICKMARK_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, FOLDER_ID from AD_TICKMARKS where AUDIT_ID = :A",
    "select 'made on', TICKMARK_ID, ITEM_ID from AD_AUDIT_STEP_ITEMS_TICKMARKS where AUDIT_ID = :A union all "
    "select 'refers to', TICKMARK_ID, ITEM_ID from AD_TICKMARKS_ITEMS where AUDIT_ID = :A order by 1, 2, 3",
    "select F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, octet_length(F.FILE_DATA), hash(F.FILE_DATA) from AD_ATTACHMENT_FILES F "
    "where F.FOLDER_ID in (select FOLDER_ID from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A union "
    "select FOLDER_ID from AD_TICKMARKS where AUDIT_ID = :A) order by 1",
    "select ITEM_ID, hash(DOCUMENT_DATA) from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A",
    "select ITEM_ID, QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE from AD_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A",
    "select ITEM_ID, EMPLOYEE_ID, ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS where AUDIT_ID = :A "
    "order by 1, 2",
    "select RISK_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where AUDIT_ID = :A",
    "select AUDIT_NAME, ENGAGEMENT_TYPE, AUDIT_IS_PROJECT, AUDIT_MANAGER, AUDIT_REPORTING_CURRENCY, AUDIT_STEP_ID "
    "from AUDIT_AUDITS where AUDIT_ID = :A",
};

TEST_F(OfflineRawFiles, AnEngagementInstalledOnAFreshCopyHoldsTheSameRowsUnderTheSameKeys)
{
    const QString path = takeOffline("ANNA", auditID);
    const qint64 serverFolders =
        db.scalar("select gen_id(GEN_AD_ATTACHMENT_FOLDERS_ID, 0) from RDB$DATABASE").toInt64();
    prepareCopy();
    install(auditID, path);

    const Params a{{"A", auditID}};
    for (const QString& rows : kWorkingRows) {
        EXPECT_FALSE(db.rows(rows, a).isEmpty()) << rows.toStdString();
        EXPECT_EQ(copy.rows(rows, a), db.rows(rows, a)) << rows.toStdString();
    }

    // What the copy lacks is left out, so that its references hold: the client's office, group and account manager, the
    // partner who is not on the team, the firm's country.
    EXPECT_THAT(copy.rows("select CONTRACTOR_NAME, OFFICE_ID, GROUP_ID, ACCOUNT_MANAGER_ID from CRM_CONTRACTORS"),
                ElementsAre("Acme|<null>|<null>|<null>"));
    EXPECT_THAT(copy.rows("select AUDIT_PARTNER, CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", a),
                ElementsAre(QString("<null>|%1").arg(client)));
    EXPECT_THAT(copy.rows("select ORGANISATION_NAME, ORGANISATION_COUNTRY_CODE from ORGANISATIONS "
                          "where ORGANISATION_NAME = 'Auditors Ltd'"),
                ElementsAre("Auditors Ltd|<null>"));
    EXPECT_THAT(copy.rows("select CURRENCY_NAME from NOM_CURRENCY"), ElementsAre("Euro"));
    EXPECT_THAT(copy.rows("select EMPLOYEE_NAME from CRM_CONTRACTOR_EMPLOYEES order by 1"),
                ElementsAre("Dora", "Emil"));
    // Every member may edit the methodology's copy there; Carl, who is not on the team, did not come.
    EXPECT_THAT(copy.rows("select E.EMPLOYEE_FIRSTNAME, T.EDIT_METHOD from AUDIT_TEAMS T join EMPLOYEE E "
                          "on E.EMPLOYEE_ID = T.EMPLOYEE_ID where T.AUDIT_ID = :A order by 1",
                          a),
                testing::IsSupersetOf({"ANNA|1", "BEN|1"}));
    EXPECT_EQ(copy.scalar("select count(*) from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Carl'").toInt(), 0);
    // The folders that the copy makes itself take keys above all of the server's, the engagement's own among them.
    EXPECT_GT(copy.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A", a).toInt64(), serverFolders);

    // A second engagement of the same client installs beside it: the client and its contact persons are updated.
    const qint64 second = addBareEngagement(db, methodID, {{"CONTRACTOR_ID", client}, {"AUDIT_NAME", "Interim"}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", second}, {"E", anna}});
    install(second, takeOffline("ANNA", second));
    EXPECT_THAT(copy.rows("select AUDIT_NAME, CONTRACTOR_ID from AUDIT_AUDITS order by AUDIT_ID"),
                testing::IsSupersetOf({QString("Annual audit|%1").arg(client), QString("Interim|%1").arg(client)}));
    EXPECT_EQ(copy.scalar("select count(*) from CRM_CONTRACTOR_EMPLOYEES").toInt(), 2);
}

/// A colleague gives B12 its first folder and file while the package is being written, after the engagement's own rows
/// and before the papers: the folders that the copy makes itself still take keys above every one that the package
/// holds, so that none of them ends up shared with B12.
TEST_F(OfflineRawFiles, AFolderMadeOnTheServerWhileThePackageIsWrittenStaysThePapersAlone)
{
    Value colleagues;
    RegisterRawFileFamily({.Name = "TestColleague",
                           .Order = rfoWorkingPapers - 1,
                           .Export = [&](IAuditDataMethod&, Transaction&, const QString&) {
                               colleagues = db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)",
                                                      {{"I", itemID("B12")}, {"A", auditID}});
                               addFile(colleagues, "bank.pdf", "bank");
                           }});
    // The families are the process's: the colleague's step, which reads this test's fixture, goes with the test.
    const auto forget = qScopeGuard([] {
        RegisterRawFileFamily(
            {.Name = "TestColleague", .Export = [](IAuditDataMethod&, Transaction&, const QString&) {}});
    });
    const QString path = takeOffline("ANNA", auditID);
    prepareCopy();
    install(auditID, path);

    const Params b12{{"I", itemID("B12")}, {"A", auditID}};
    ASSERT_THAT(copy.rows("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", b12),
                ElementsAre(colleagues.toString()));
    EXPECT_GT(copy.scalar("select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :A", b12).toInt64(),
              colleagues.toInt64());
    EXPECT_THAT(copy.rows("select O.AUDIT_ID || ':' || coalesce(O.ITEM_ID, 0) from VIEW_AD_FOLDER_OWNERS O "
                          "where O.FOLDER_ID = :F",
                          {{"F", colleagues}}),
                ElementsAre(QString("%1:%2").arg(auditID).arg(itemID("B12"))));
}

TEST_F(OfflineRawFiles, RowsOfASectionTheMemberIsDeniedNeverLeaveTheServer)
{
    const QString path = takeOffline("BEN", auditID);
    const QStringList denied =
        db.rows("select I.ITEM_ID from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID "
                "and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and S.STEP_SHIF starting 'A'",
                {{"A", auditID}});
    ASSERT_FALSE(denied.isEmpty());
    // A checklist's or a program's rows are its lines, under keys of their own: each stands for its paper.
    const std::map<QString, QString> lines{{"WorkingPapers-sitChecklist", "AS_IT_CHECKLIST_ITEMS"},
                                           {"WorkingPapers-sitProgram", "AS_IT_PROGRAM_ITEMS"}};
    int carried = 0, carriedLines = 0;
    for (QDirIterator files(path, QDir::Files); files.hasNext();) {
        // The access rows name every paper, and say that he may not read these.
        if (files.next().contains("-acl-"))
            continue;
        const auto table = lines.find(files.fileName());
        for (const Record& row : ReadRawSection(files.filePath())) {
            const Value* item = row.find(u"ITEM_ID");
            if (!item)
                continue;
            const QString paper =
                table == lines.end()
                    ? item->toString()
                    : db.scalar("select STEPITEM_ID from " + table->second + " where ITEM_ID = :I and AUDIT_ID = :A",
                                {{"I", *item}, {"A", auditID}})
                          .toString();
            EXPECT_FALSE(denied.contains(paper)) << files.fileName().toStdString() << " carries "
                                                 << item->toString().toStdString() << " of " << paper.toStdString();
            ++carried;
            carriedLines += table == lines.end() ? 0 : 1;
        }
    }
    EXPECT_GT(carried, 0) << "what he may read goes";
    EXPECT_GT(carriedLines, 0) << "C1's line goes";

    prepareCopy();
    install(auditID, path);
    const Params a{{"A", auditID}};
    EXPECT_THAT(copy.rows("select count(*) from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A union all "
                          "select count(*) from AD_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A union all "
                          "select count(*) from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
                          a),
                ElementsAre("0", "0", "1"));
}

/// A package that came damaged, or made by hand, is refused with its file named, and the installation's transaction
/// holds nothing of it once rolled back.
TEST_F(OfflineRawFiles, ADamagedFileIsRefusedByNameAndLeavesNothing)
{
    const QString path = takeOffline("ANNA", auditID);
    prepareCopy();
    {
        Transaction write(copy.admin());
        write.start();
        AuditApp->Get<IAuditDataOfflineRawFiles>().ImportEngagementRows(write, auditID, path);
        write.commit();
    }
    copyMethodologyCopy(db, copy, auditID);
    const auto cut = [](const QString& file, qint64 keep) {
        QFile data(file);
        ASSERT_TRUE(data.open(QIODevice::ReadWrite));
        ASSERT_TRUE(data.resize(keep < 0 ? data.size() + keep : keep));
    };
    const auto lackingColumn = [](const QString& file) {
        QFile data(file);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        TableFileWriter writer(data, {{.name = "ITEM_ID", .type = FieldType::BigInt}});
        writer.write({Value(qint64(1))});
        writer.finish();
    };
    struct Case
    {
        const char* File;
        std::function<void(const QString&)> Damage;
        const char* Says;
    };
    const Case cases[] = {
        {"WorkingPapers-files", [&](const QString& file) { cut(file, -1000); }, "WorkingPapers-files is damaged"},
        {"WorkingPapers-tm", [&](const QString& file) { cut(file, 3); }, "WorkingPapers-tm is damaged"},
        {"WorkingPapers-notes", lackingColumn, "DOCUMENT_NOTE is missing"},
        {"WorkingPapers-ref",
         [&](const QString& file) {
             QFile::remove(file);
             ASSERT_TRUE(QFile::link(path + "WorkingPapers-notes", file));
         },
         "WorkingPapers-ref is not a file of the package: it leads out of its folder"},
    };
    for (const Case& damaged : cases) {
        const QString copied = folder.filePath(QString("damaged-") + damaged.File) + "/";
        QDir().mkpath(copied);
        for (const QString& name : QDir(path).entryList(QDir::Files))
            QFile::copy(path + name, copied + name);
        damaged.Damage(copied + damaged.File);

        Transaction write(copy.admin());
        write.start();
        try {
            AuditApp->Get<IAuditDataOfflineRawFiles>().ImportEngagementData(write, auditID, copied);
            ADD_FAILURE() << damaged.File << " was taken";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr(damaged.Says));
        }
        write.rollback();
        EXPECT_EQ(copy.scalar("select count(*) from AD_AUDIT_STEP_ITEMS").toInt(), 0) << damaged.File;
    }

    Transaction write(copy.admin());
    write.start();
    EXPECT_THROW(AuditApp->Get<IAuditDataOfflineRawFiles>().ImportEngagementData(write, auditID, path + "gone/"),
                 Error);
}

/// A text of `length` characters of several scripts, four bytes of UTF-8 among them.
QString Scripts(int length)
{
    const QString pieces = QString::fromUtf8("Счёт ελλάδα 監査 \xF0\x9F\x93\x8E ");
    QString text;
    while (text.size() < length)
        text += pieces;
    text.truncate(length);
    if (text.back().isHighSurrogate())
        text.back() = u'x';
    return text;
}

/// The papers' work arrives on the copy column for column as the server holds it: every kind of paper, every review
/// mark with its moment to the millisecond, texts in several scripts up to their columns' sizes, an empty text and an
/// empty blob apart from none, a blob of every byte value. What the package does not carry (a paper's score, who last
/// stored a file) stands as its default leaves it on both sides here.
TEST_F(OfflineRawFiles, EveryColumnOfThePapersWorkComesToTheCopyAsTheServerHoldsIt)
{
    const Params a{{"A", auditID}};
    QByteArray bytes;
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char(i % 256);
    const auto paper = [&](const char* code) { return Params{{"I", itemID(code)}, {"A", auditID}}; };
    const auto with = [](Params params, std::initializer_list<std::pair<QString, Value>> more) {
        for (const auto& [name, value] : more)
            params.set(name, value);
        return params;
    };
    const QString marks = "COMPLETED = 1, COMPLETED_ON = '2026-02-03 04:05:06.789', COMPLETED_BY = :E, CHECKED = 1, "
                          "CHECKED_ON = '2026-02-04 00:00:00.001', CHECKED_BY = :E, CHECKED_BY_MANAGER = 0, "
                          "CHECKED_BY_MANAGER_ON = null, CHECKED_BY_MANAGER_BY = null, CHECKED_BY_PARTNER = 1, "
                          "CHECKED_BY_PARTNER_ON = '2026-02-05 23:59:59.999', CHECKED_BY_PARTNER_BY = :E";
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
               "values (:I, :A, :C, '') matching (ITEM_ID, AUDIT_ID)",
               with(paper("B12"), {{"C", Scripts(70000)}}));
    db.execute("insert into AD_DOCUMENT_CUSTOMER_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
               "values (:I, :A, '', null)",
               paper("B11"));
    db.execute("insert into AD_DOCUMENT_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, :T)",
               with(paper("B12"), {{"T", Scripts(5000)}}));
    db.execute("update AD_TICKMARKS set TICKMARK_TEXT = :T where TICKMARK_ID = :K",
               {{"T", Scripts(4096)}, {"K", tickmark}});
    db.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, STEPITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME) "
               "values (990301, :I, :A, 1, 'Known?')",
               paper("C1"));
    db.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, STEPITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME) "
               "values (990302, :I, :A, 2, 'Left out')",
               paper("C1"));
    const Value answers = db.scalar("select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(990301, :A)", a);
    db.execute(
        "update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = -1, ITEM_NOTE = :T where ITEM_ID = 990301 and AUDIT_ID = :A",
        with(a, {{"T", Scripts(20000)}}));
    db.execute(
        "insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) values (990302, :A, 1, '')", a);
    addFile(answers, Scripts(255), "");
    db.execute("update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = :D, FILE_PINNED = 1 where FOLDER_ID = :F",
               {{"D", Scripts(1024)}, {"F", answers}});
    addFile(answers, "", QByteArray());
    db.execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, STEPITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME) "
               "values (990401, :I, :A, 1, 'Count')",
               paper("B21"));
    db.execute("insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
               "values (990401, :A, :T, 1, '2026-02-03 04:05:06.789', :E)",
               with(a, {{"T", Scripts(3)}, {"E", anna}}));
    db.execute("insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA, SPREADSHEET_SIZE) "
               "values (:I, :A, :D, 2147483647)",
               with(paper("B22"), {{"D", bytes}}));
    db.execute("insert into AD_IT_HTML_DETAILS (ITEM_ID, AUDIT_ID, HTML_DATA) values (:I, :A, :D)",
               with(paper("C1"), {{"D", QByteArray("")}}));
    db.execute("insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL) "
               "values (:I, :A, :D, -32768, null)",
               with(paper("B12"), {{"D", bytes}}));
    db.execute("update AD_IT_QUESTIONNAIRE_DETAILS set QUESTIONNAIRE_ANSWERS = :T, QUESTIONNAIRE_SCORE = null "
               "where AUDIT_ID = :A",
               with(a, {{"T", Scripts(100000)}}));
    // Each of a paper's texts on B21, long and of several scripts.
    for (const char* table :
         {"AD_DOCUMENT_CONCLUSIONS|DOCUMENT_CONCLUSION", "AD_DOCUMENT_CONTROLLER_COMMENTS|CONTROLLER_COMMENT",
          "AD_DOCUMENT_CUSTOMER_QUESTIONS|QUESTIONS", "AD_DOCUMENT_MORE_INFO|DOCUMENT_MORE_INFO",
          "AD_DOCUMENT_NEXTAUDIT_NOTES|NEXTAUDIT_NOTE", "AD_DOCUMENT_NOTES|DOCUMENT_NOTE",
          "AD_DOCUMENT_PREVAUDIT_QUESTIONS|QUESTIONS", "AD_DOCUMENT_PROCEDURES|DOCUMENT_PROCEDURES",
          "AD_DOCUMENT_REFERENCES|DOCUMENT_REFERENCES", "AD_DOCUMENT_TEAM_QUESTIONS|QUESTIONS",
          "AD_DOCUMENT_TYPE_INFO|DOCUMENT_TYPE_INFO"})
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, :T)")
                       .arg(QString(table).section('|', 0, 0), QString(table).section('|', 1, 1)),
                   with(paper("B21"), {{"T", Scripts(3000)}}));
    // The tickmark also marks the final value of an account on the lead schedule B12, whose kind the paper now is.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_TYPE = 'sitLeadSchedule' where ITEM_ID = :I and AUDIT_ID = :A",
               paper("B12"));
    db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
               "values (990501, :A, '503', 'Bank')",
               a);
    db.execute("insert into AD_IT_LEADSCHEDULE_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE) "
               "values (:T, :A, :I, 990501, 35)",
               with(paper("B12"), {{"T", tickmark}}));

    // Signed last, for a signed paper takes no more work.
    db.execute("update AD_IT_CHECKLIST_ITEMS set " + marks + " where ITEM_ID = 990301 and AUDIT_ID = :A",
               with(a, {{"E", ben}}));
    db.execute("update AD_AUDIT_STEP_ITEMS set " + marks +
                   ", DOCUMENT_NUMBER = :N where ITEM_ID = :I and AUDIT_ID = :A",
               with(paper("B11"), {{"E", anna}, {"N", Scripts(60)}}));
    const QString path = takeOffline("ANNA", auditID);
    prepareCopy();
    install(auditID, path);

    const QString folders = "(select FOLDER_ID from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A union select FOLDER_ID "
                            "from AD_TICKMARKS where AUDIT_ID = :A union select FOLDER_ID from AD_IT_CHECKLIST_ITEMS "
                            "where AUDIT_ID = :A union select FOLDER_ID from AD_IT_PROGRAM_ITEMS where AUDIT_ID = :A)";
    std::vector<std::pair<QString, QString>> tables{
        {"AD_AUDIT_STEP_ITEMS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_ATTACHMENT_FOLDERS", "where FOLDER_ID in " + folders + " order by FOLDER_ID"},
        {"AD_ATTACHMENT_FILES", "where FOLDER_ID in " + folders + " order by FILE_ID"},
        {"AD_TICKMARKS", "where AUDIT_ID = :A order by TICKMARK_ID"},
        {"AD_TICKMARKS_ITEMS", "where AUDIT_ID = :A order by TICKMARK_ID, ITEM_ID"},
        {"AD_AUDIT_STEP_ITEMS_TICKMARKS", "where AUDIT_ID = :A order by TICKMARK_ID, ITEM_ID"},
        {"AD_IT_CHECKLIST_ITEMS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_PROGRAM_ITEMS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_DOCUMENT_DETAILS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_SPREADSHEET_DETAILS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_HTML_DETAILS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_QUESTIONNAIRE_DETAILS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_LEADSCHEDULE_DETAILS", "where AUDIT_ID = :A order by ITEM_ID"},
        {"AD_IT_LEADSCHEDULE_TICKMARKS", "where AUDIT_ID = :A order by TICKMARK_ID, ITEM_ID, ACCOUNT_ID"},
        {"AS_ACL_STEPS", "where AUDIT_ID = :A order by STEP_ID, EMPLOYEE_ID"},
        {"AS_ACL_STEP_ITEMS", "where AUDIT_ID = :A order by ITEM_ID, EMPLOYEE_ID"},
    };
    for (const char* text : {"AD_DOCUMENT_CONCLUSIONS", "AD_DOCUMENT_CONTROLLER_COMMENTS",
                             "AD_DOCUMENT_CUSTOMER_QUESTIONS", "AD_DOCUMENT_MORE_INFO", "AD_DOCUMENT_NEXTAUDIT_NOTES",
                             "AD_DOCUMENT_NOTES", "AD_DOCUMENT_PREVAUDIT_QUESTIONS", "AD_DOCUMENT_PROCEDURES",
                             "AD_DOCUMENT_REFERENCES", "AD_DOCUMENT_TEAM_QUESTIONS", "AD_DOCUMENT_TYPE_INFO"})
        tables.emplace_back(text, "where AUDIT_ID = :A order by ITEM_ID");
    for (const auto& [table, rows] : tables) {
        const QString select = EveryColumn(db, table) + rows;
        EXPECT_FALSE(db.rows(select, a).isEmpty()) << table.toStdString();
        EXPECT_EQ(copy.rows(select, a), db.rows(select, a)) << table.toStdString();
    }
}

/// A finding on B11 and its detail with every column set, each to a value apart from its default: texts of several
/// scripts, every flag on, the risk high, the finding closed on a day of its own and reviewed on another.
void WriteWholeFinding(TestDatabase& side, qint64 auditID, qint64 paper, qint64 employee, const QString& code)
{
    const Value finding = side.scalar(
        "insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
        "ASCERTAINMENT, ASCERTAINMENT_IN_REPORT, CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, "
        "CONCLUSION_IN_REPORT, RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, "
        "CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE, DEADLINE_DATE, "
        "REQUESTED_NEW_DEADLINE, IDENTIFIED_ON, IDENTIFIED_BY, PROCESS_ID, AUDITEE_STRUCTURE_ID, SUBSIDARY_ID, "
        "RESPONSIBLE_PERSON_ID, AREA_MANAGER_ID, SHOW_IN_TRACKING_SYSTEM, FINDING_RESOLUTION, FINDING_TYPE_ID, "
        "RESPONSIBLE_EMPLOYEE_ID) values (:I, :A, :C, :T1, :T2, 1, :T3, 1, :T4, 1, :T5, 1, :T6, 1, :T7, :T8, 3, 6, "
        "'2026-04-30', '2026-05-31', '2026-01-15', :E, 990011, 990012, 990013, 990014, 990015, 0, 2, 990016, :E) "
        "returning ASCERTAINMENT_ID",
        {{"I", paper},
         {"A", auditID},
         {"C", code},
         {"E", employee},
         {"T1", Scripts(255)},
         {"T2", Scripts(9000)},
         {"T3", Scripts(17)},
         {"T4", Scripts(18)},
         {"T5", Scripts(19)},
         {"T6", Scripts(20)},
         {"T7", Scripts(21)},
         {"T8", Scripts(22)}});
    // Closed and reviewed on days of their own, later than the closing itself dated them.
    side.execute("update AD_DOCUMENT_ASCERTAINMENTS set REVIEWED_DATE = '2026-02-10', CLOSED_DATE = '2026-03-01', "
                 "OPENED_ON = '2026-01-16' where ASCERTAINMENT_ID = :F",
                 {{"F", finding}});
    side.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, "
                 "ASCERT_REASON, ASCERT_EFFECT) values (:F, :S, :C, :R, :E)",
                 {{"F", finding}, {"S", Scripts(5000)}, {"C", Scripts(23)}, {"R", Scripts(24)}, {"E", Scripts(25)}});
}

// Every column of a finding and of its detail reaches the offline copy as the server holds it, under the same keys, who
// identified it too; a copy of the engagement on the server takes every one of them under new keys, opening and closing
// the copied finding on the copy's day; and one that the copy made comes back with every column. Only the keys, the
// folder and the discussion are each side's own.
TEST_F(OfflineRawFiles, EveryColumnOfAFindingAndItsDetailGoesToTheCopyIntoACopiedEngagementAndBack)
{
    RegisterAuditReportItems();
    RegisterAscertainmentsReport();
    WriteWholeFinding(db, auditID, paperID, ben, "F-1");
    const QStringList ownOfEachSide{"ASCERTAINMENT_ID", "AUDIT_ID", "FOLDER_ID", "DISCUSSION_THREAD_ID"};
    const auto findings = [&](TestDatabase& side, qint64 audit, const QStringList& leftOut) {
        const Params a{{"A", audit}};
        return side.rows(EveryColumn(side, "AD_DOCUMENT_ASCERTAINMENTS", leftOut) +
                             "where AUDIT_ID = :A order by ASCERTAINMENT_CODE",
                         a) +
               side.rows(EveryColumn(side, "AD_DOCUMENT_ASCERTAINMENTS_DATA",
                                     leftOut.isEmpty() ? QStringList{} : QStringList{"DATA_ID", "ASCERTAINMENT_ID"}) +
                             "join AD_DOCUMENT_ASCERTAINMENTS F on F.ASCERTAINMENT_ID = T.ASCERTAINMENT_ID "
                             "where F.AUDIT_ID = :A order by F.ASCERTAINMENT_CODE, T.DATA_ID",
                         a);
    };
    // Another on C1, which is signed off: it comes to the copy all the same.
    WriteWholeFinding(db, auditID, itemID("C1"), ben, "F-2");
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_BY, CHECKED_ON) "
               "values (:I, :A, 1, :E, '2026-01-01') matching (ITEM_ID, AUDIT_ID)",
               {{"I", itemID("C1")}, {"A", auditID}, {"E", ben}});
    const QStringList onServer = findings(db, auditID, {"FOLDER_ID", "DISCUSSION_THREAD_ID"});
    ASSERT_EQ(onServer.size(), 4);

    const QString path = takeOffline("ANNA", auditID);
    prepareCopy();
    install(auditID, path, anna);
    EXPECT_EQ(findings(copy, auditID, {"FOLDER_ID", "DISCUSSION_THREAD_ID"}), onServer);

    const qint64 copied =
        db.scalar("execute procedure COPY_AUDIT(:A, null, null, 'DOCASC;')", {{"A", auditID}}).toInt64();
    QStringList dated = findings(db, auditID, ownOfEachSide);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (int finding = 0; finding < 2; ++finding)
        dated[finding]
            .replace("CLOSED_DATE=2026-03-01", "CLOSED_DATE=" + today)
            .replace("OPENED_ON=2026-01-16", "OPENED_ON=" + today);
    EXPECT_EQ(findings(db, copied, ownOfEachSide), dated);

    // Made on the copy by Anna, it comes back whole under the server's keys.
    copy.execute("execute procedure CORE_UPDATE_TABLE_GENERATORS(0)");
    switchOfflineTriggers(copy, true);
    copy.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    // The copy names Ben as who identified it: the server takes the member who returns it.
    WriteWholeFinding(copy, auditID, paperID, ben, "F-3");
    services.restart("ANNA");
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
    const QString outbox = folder.filePath("Outbox") + "/";
    QDir().mkpath(outbox);
    const TRawFileFamily* family = nullptr;
    for (const TRawFileFamily* each : RawFileReturnFamilies())
        if (each->Name == "Ascertainments")
            family = each;
    ASSERT_TRUE(family);
    {
        Transaction read(copy.admin(), Transaction::ReadOnly);
        family->ExportOffline(engagement, read, family->BaseIn(outbox));
    }
    Transaction back(VelDM->cnVel);
    back.start();
    openOfflineMerge(db, back, auditID);
    for (TRawFileFamily::TStep TRawFileFamily::*step :
         {&TRawFileFamily::ImportNew, &TRawFileFamily::ImportUpdated, &TRawFileFamily::ImportDeleted})
        (family->*step)(engagement, back, family->BaseIn(outbox));
    back.commit();
    QStringList returned = findings(copy, auditID, ownOfEachSide);
    returned[2].replace(QString("IDENTIFIED_BY=%1 ").arg(ben), QString("IDENTIFIED_BY=%1 ").arg(anna));
    EXPECT_EQ(findings(db, auditID, ownOfEachSide), returned);
}

/// The engagement also on a copy, with two questions on A1 and a procedure on B11 that has its row already; there
/// Q1 gets an answer with a file, the procedure a new note and its first file, A2 a new document. Meanwhile the
/// administrator answers Q1 on the server, with a file of his own.
class OfflineKindsReturn : public OfflineRawFiles
{
protected:
    OfflineKindsReturn()
    {
        const Params a{{"A", auditID}, {"C", itemID("A1")}, {"P", paperID}};
        db.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, STEPITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME) "
                   "values (990101, :C, :A, 1, 'Is the client known?')",
                   a);
        db.execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, STEPITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME) "
                   "values (990201, :P, :A, 1, 'Count the cash')",
                   a);
        db.execute("insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) values (990201, :A, 'Planned')", a);
        // A second procedure whose row has a file already.
        db.execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, STEPITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME) "
                   "values (990202, :P, :A, 2, 'Confirm the bank')",
                   a);
        addFile(db.scalar("select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(990202, :A)", a), "confirmation.pdf",
                "asked");
        confirmation = db.scalar("select max(FILE_ID) from AD_ATTACHMENT_FILES").toInt64();
        const QString path = takeOffline("ANNA", auditID);
        prepareCopy();
        install(auditID, path);

        // From here on the copy's owner is Anna, the copy draws keys above those it brought, and stamps and logs what
        // is done in it.
        copy.execute("update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) "
                     "values ('SYSDBA', :E, 0) matching (EMPLOYEE_ACCOUNT)",
                     {{"E", anna}});
        copy.execute("execute procedure CORE_UPDATE_TABLE_GENERATORS(0)");
        switchOfflineTriggers(copy, true);
        copy.execute("execute procedure LOG_TABLES_ACTIVE(1)");
        const Value answers = copy.scalar(
            "insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('ChecklistQuestion') returning FOLDER_ID");
        copy.execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE, FOLDER_ID) "
                     "values (990101, :A, 1, 'Known for years', :F)",
                     {{"A", auditID}, {"F", answers}});
        copyFolderOfQ1 = answers.toInt64();
        const Value count =
            copy.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('ProgramStep') returning FOLDER_ID");
        copy.execute("update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = 'Counted', FOLDER_ID = :F "
                     "where ITEM_ID = 990201 and AUDIT_ID = :A",
                     {{"A", auditID}, {"F", count}});
        for (const auto& [inFolder, name] : {std::pair{answers, "register.pdf"}, {count, "count-sheet.xlsx"}})
            copy.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, 'offline')",
                         {{"F", inFolder}, {"N", name}});
        copy.execute("update AD_IT_DOCUMENT_DETAILS set DOCUMENT_DATA = 'signed letter' where AUDIT_ID = :A",
                     {{"A", auditID}});

        serverFolderOfQ1 =
            db.scalar("select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(990101, :A)", {{"A", auditID}});
        addFile(serverFolderOfQ1, "minutes.txt", "server");
    }

    /// The kinds' changes, written on the copy and merged on the server by the member in one transaction.
    void returnAs(const QString& login)
    {
        services.restart(login);
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
        const QString path = folder.filePath("Outbox-" + login) + "/";
        QDir().mkpath(path);
        std::vector<const TRawFileFamily*> kinds;
        for (const TRawFileFamily* family : RawFileReturnFamilies())
            if (family->Name.startsWith("WorkingPapers-"))
                kinds.push_back(family);
        {
            Transaction read(copy.admin(), Transaction::ReadOnly);
            for (const TRawFileFamily* family : kinds)
                family->ExportOffline(engagement, read, family->BaseIn(path));
        }
        Transaction back(VelDM->cnVel);
        back.start();
        openOfflineMerge(db, back, auditID);
        for (TRawFileFamily::TStep TRawFileFamily::*step :
             {&TRawFileFamily::ImportNew, &TRawFileFamily::ImportUpdated, &TRawFileFamily::ImportDeleted})
            for (const TRawFileFamily* family : kinds)
                (family->*step)(engagement, back, family->BaseIn(path));
        filesNotApplied = back.scalar(Sql{"select rdb$get_context('USER_TRANSACTION', 'SKIPPED:AD_ATTACHMENT_FILES') "
                                          "from RDB$DATABASE"})
                              .toInt();
        notApplied = SkippedRows(back);
        back.commit();
    }

    QStringList filesOf(const Value& folderID)
    {
        return db.rows("select FILE_NAME, FILE_DATA from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by 1",
                       {{"F", folderID}});
    }

    /// The server's rows of the papers as they were before the return, with the administrator's file of Q1.
    void expectNothingCameBack();

    qint64 copyFolderOfQ1 = -1, confirmation = -1;
    int filesNotApplied = 0;
    std::map<QString, qint64> notApplied;
    Value serverFolderOfQ1;
};

TEST_F(OfflineKindsReturn, TheWorkComesBackIntoTheServersRowsAndTheirFolders)
{
    returnAs("ANNA");
    const Params a{{"A", auditID}};
    // The server's row of Q1 takes the answer, and the file attached offline lands in that row's folder.
    EXPECT_THAT(db.rows("select ITEM_VALUE, ITEM_NOTE, FOLDER_ID from AD_IT_CHECKLIST_ITEMS where ITEM_ID = 990101", a),
                ElementsAre(QString("1|Known for years|%1").arg(serverFolderOfQ1.toString())));
    EXPECT_THAT(filesOf(serverFolderOfQ1), ElementsAre("minutes.txt|server", "register.pdf|offline"));
    // The procedure's first folder came from the copy; on the server it is one of its own, which holds its file alone.
    const Value count =
        db.scalar("select FOLDER_ID from AD_IT_PROGRAM_ITEMS where ITEM_ID = 990201 and AUDIT_ID = :A", a);
    EXPECT_THAT(db.rows("select ITEM_NOTE from AD_IT_PROGRAM_ITEMS where ITEM_ID = 990201"), ElementsAre("Counted"));
    ASSERT_FALSE(count.isNull());
    EXPECT_NE(count.toString(), serverFolderOfQ1.toString());
    EXPECT_THAT(filesOf(count), ElementsAre("count-sheet.xlsx|offline"));
    EXPECT_THAT(db.rows("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A", a),
                ElementsAre("signed letter"));
}

/// A file attached on the copy to a procedure whose row had its folder before lands in that folder on the server,
/// beside what the folder held, under a key of the server's.
TEST_F(OfflineKindsReturn, AFileAttachedOfflineToARowWithItsFolderLandsInThatFolder)
{
    const Params a{{"A", auditID}};
    const Value folderOf =
        db.scalar("select FOLDER_ID from AD_IT_PROGRAM_ITEMS where ITEM_ID = 990202 and AUDIT_ID = :A", a);
    copy.execute(
        "insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'reply.pdf', 'offline')",
        {{"F", folderOf}});
    returnAs("ANNA");
    EXPECT_THAT(filesOf(folderOf), ElementsAre("confirmation.pdf|asked", "reply.pdf|offline"));
    EXPECT_THAT(filesOf(serverFolderOfQ1), ElementsAre("minutes.txt|server", "register.pdf|offline"));
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES where FILE_NAME = 'reply.pdf'").toInt(), 1);
}

/// A file that the copy changed replaces the server's content as any change of a file does: what the server held, a
/// colleague's change of the meantime, is kept as the file's earlier version, and the file names who changed it.
TEST_F(OfflineKindsReturn, AFileChangedOnTheCopyKeepsTheServersContentAsAVersion)
{
    const Params file{{"F", confirmation}};
    copy.execute("update AD_ATTACHMENT_FILES set FILE_DATA = 'answered' where FILE_ID = :F", file);
    db.execute("update AD_ATTACHMENT_FILES set FILE_DATA = 'reminded', LAST_UPDATED_BY = :E where FILE_ID = :F",
               {{"F", confirmation}, {"E", ben}});
    returnAs("ANNA");
    EXPECT_THAT(db.rows("select FILE_DATA, LAST_UPDATED_BY from AD_ATTACHMENT_FILES where FILE_ID = :F", file),
                ElementsAre(QString("answered|%1").arg(anna)));
    EXPECT_THAT(db.rows("select FILE_DATA, UPDATED_BY from AD_ATTACHMENT_FILES_VER where FILE_ID = :F", file),
                ElementsAre(QString("reminded|%1").arg(ben)));
}

// Ben deleted the file on the server while Anna changed it on the copy: it stays deleted, and the merge counts the
// change as not applied.
TEST_F(OfflineKindsReturn, AFileThatAColleagueDeletedMeanwhileIsNotMadeAgain)
{
    const Params file{{"F", confirmation}};
    copy.execute("update AD_ATTACHMENT_FILES set FILE_DATA = 'answered' where FILE_ID = :F", file);
    db.execute("delete from AD_ATTACHMENT_FILES where FILE_ID = :F", file);
    returnAs("ANNA");
    EXPECT_EQ(
        db.scalar("select count(*) from AD_ATTACHMENT_FILES where FILE_ID = :F or FILE_NAME = 'confirmation.pdf'", file)
            .toInt(),
        0);
    EXPECT_EQ(filesNotApplied, 1);
}

/// What the copy holds of every kind of paper comes back as the copy holds it: texts of several scripts up to large
/// sizes, a note cleared to none and one left empty, a blob of every byte value and an empty one, a workbook's size at
/// its largest, a score of none.
TEST_F(OfflineKindsReturn, EveryKindsWorkComesBackAsTheCopyHoldsIt)
{
    const Params a{{"A", auditID}};
    QByteArray bytes;
    for (int i = 0; i < 3 * 256; ++i)
        bytes += char(i % 256);
    const auto on = [&](const char* code, std::initializer_list<std::pair<QString, Value>> more = {}) {
        Params params{{"I", itemID(code)}, {"A", auditID}};
        for (const auto& [name, value] : more)
            params.set(name, value);
        return params;
    };
    copy.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = :T where ITEM_ID = 990101 and AUDIT_ID = :A",
                 Params{a}.set("T", Scripts(20000)));
    copy.execute("update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = null where ITEM_ID = 990201 and AUDIT_ID = :A", a);
    copy.execute("update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = '' where ITEM_ID = 990202 and AUDIT_ID = :A", a);
    copy.execute("update AD_IT_DOCUMENT_DETAILS set DOCUMENT_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A",
                 on("A2", {{"D", bytes}}));
    copy.execute("update AD_IT_QUESTIONNAIRE_DETAILS set QUESTIONNAIRE_ANSWERS = :T, QUESTIONNAIRE_SCORE = null "
                 "where ITEM_ID = :I and AUDIT_ID = :A",
                 on("A11", {{"T", Scripts(100000)}}));
    copy.execute("insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA, SPREADSHEET_SIZE) "
                 "values (:I, :A, :D, 2147483647)",
                 on("B22", {{"D", bytes}}));
    copy.execute("insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL) "
                 "values (:I, :A, :D, -32768, null)",
                 on("B12", {{"D", bytes}}));
    copy.execute("insert into AD_IT_HTML_DETAILS (ITEM_ID, AUDIT_ID, HTML_DATA) values (:I, :A, :D)",
                 on("C1", {{"D", QByteArray("")}}));
    returnAs("ANNA");
    EXPECT_EQ(notApplied, (std::map<QString, qint64>{}));
    for (const char* table : {"AD_IT_DOCUMENT_DETAILS", "AD_IT_SPREADSHEET_DETAILS", "AD_IT_HTML_DETAILS",
                              "AD_IT_QUESTIONNAIRE_DETAILS", "AD_IT_LEADSCHEDULE_DETAILS"}) {
        const QString select = EveryColumn(db, table) + "where AUDIT_ID = :A order by ITEM_ID";
        EXPECT_EQ(db.rows(select, a), copy.rows(select, a)) << table;
    }
    const QString lines = "select ITEM_ID, octet_length(ITEM_NOTE) || '#' || hash(ITEM_NOTE), ITEM_VALUE "
                          "from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A union all select ITEM_ID, "
                          "octet_length(ITEM_NOTE) || '#' || hash(ITEM_NOTE), null from AD_IT_PROGRAM_ITEMS "
                          "where AUDIT_ID = :A order by 1";
    EXPECT_EQ(db.rows(lines, a), copy.rows(lines, a));
}

TEST_F(OfflineKindsReturn, AnEngagementCompletedWhileTheCopyWasAwayTakesNothingBack)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    returnAs("ANNA");
    expectNothingCameBack();
}

/// A reviewer checked the papers on the server while the copy was away: their work is signed off for Anna, and none of
/// what she did to them offline comes back.
TEST_F(OfflineKindsReturn, PapersCheckedWhileTheCopyWasAwayTakeNothingBack)
{
    for (const char* paper : {"A1", "A2", "B11"})
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
                   "values (:I, :A, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID(paper)}, {"A", auditID}, {"E", ben}});
    returnAs("ANNA");
    expectNothingCameBack();
}

void OfflineKindsReturn::expectNothingCameBack()
{
    EXPECT_THAT(db.rows("select coalesce(ITEM_VALUE, -9) from AD_IT_CHECKLIST_ITEMS where ITEM_ID = 990101"),
                ElementsAre("-9"));
    EXPECT_THAT(db.rows("select ITEM_NOTE, coalesce(FOLDER_ID, 0) from AD_IT_PROGRAM_ITEMS where ITEM_ID = 990201"),
                ElementsAre("Planned|0"));
    EXPECT_THAT(filesOf(serverFolderOfQ1), ElementsAre("minutes.txt|server"));
    EXPECT_THAT(db.rows("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A", {{"A", auditID}}),
                ElementsAre("letter"));
}

TEST_F(OfflineKindsReturn, AMemberWhoMayNotChangeAPaperBringsNothingOfItBack)
{
    // Ben may not read section A: the answer on A1 and the letter on A2 stay as the server has them.
    returnAs("BEN");
    const Params a{{"A", auditID}};
    EXPECT_THAT(db.rows("select coalesce(ITEM_VALUE, -9), coalesce(ITEM_NOTE, '-') from AD_IT_CHECKLIST_ITEMS "
                        "where ITEM_ID = 990101"),
                ElementsAre("-9|-"));
    EXPECT_THAT(filesOf(serverFolderOfQ1), ElementsAre("minutes.txt|server"));
    EXPECT_THAT(db.rows("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A", a),
                ElementsAre("letter"));
    EXPECT_THAT(db.rows("select ITEM_NOTE from AD_IT_PROGRAM_ITEMS where ITEM_ID = 990201"), ElementsAre("Counted"));
    // He is told of each: the answer and the letter, and the file of the answer.
    EXPECT_EQ(notApplied, (std::map<QString, qint64>{{"Attached files", 1}, {"Contents of working papers", 2}}));
}

} // namespace
} // namespace quenley::test
