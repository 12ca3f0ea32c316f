#include "core/database/vel_dm.h"
#include "platform/system/folders.h"
#include "support/app/test_app.h"

#include <QProcess>

namespace quenley {
namespace {

using test::TestApp;

/// The firm as a few lines that a reader can check at a glance.
QStringList FirmOf(Connection& connection)
{
    const auto rows = [&](const char* sql) {
        QStringList lines;
        for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql))) {
            QStringList values;
            for (int i = 0; i < std::ssize(row.columns()); ++i)
                values << row[i].orElse("<null>").toString();
            lines << values.join('|');
        }
        return lines.join(", ");
    };
    return {rows("select ORGANISATION_NAME from ORGANISATIONS where DEFAULT_RECORD = 1"),
            rows("select EMPLOYEE_FIRSTNAME || ' ' || EMPLOYEE_LASTNAME from EMPLOYEE "
                 "where EMPLOYEE_EMAIL like '%@harlowfinch.example' order by EMPLOYEE_LASTNAME"),
            rows("select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS A join EMPLOYEE E on E.EMPLOYEE_ID = A.EMPLOYEE_ID "
                 "where E.EMPLOYEE_EMAIL like '%@harlowfinch.example' order by 1"),
            rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
            rows("select STEP_SHIF || ' ' || STEP_NAME from AUDIT_STEPS S where not exists "
                 "(select 1 from AUDIT_STEP_LINKS L where L.ID_FROM = S.STEP_ID and L.DISTANCE = 1)"),
            rows("select A.AUDIT_SHIF, C.CONTRACTOR_NAME, "
                 "(select count(*) from AUDIT_TEAMS T where T.AUDIT_ID = A.AUDIT_ID), "
                 "(select count(*) from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = A.AUDIT_ID) "
                 "from AUDIT_AUDITS A join CRM_CONTRACTORS C on C.CONTRACTOR_ID = A.CONTRACTOR_ID"),
            rows("select I.ITEM_SHIF, C.EMPLOYEE_LASTNAME, K.EMPLOYEE_LASTNAME, P.EMPLOYEE_LASTNAME "
                 "from AD_AUDIT_STEP_ITEMS D "
                 "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                 "left join EMPLOYEE C on C.EMPLOYEE_ID = D.COMPLETED_BY "
                 "left join EMPLOYEE K on K.EMPLOYEE_ID = D.CHECKED_BY "
                 "left join EMPLOYEE P on P.EMPLOYEE_ID = D.CHECKED_BY_PARTNER_BY "
                 "where D.COMPLETED = 1 order by I.ITEM_SHIF"),
            rows("select F.FILE_NAME, iif(octet_length(F.FILE_DATA) > 100, 'with content', 'empty') "
                 "from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = F.FOLDER_ID "
                 "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                 "where I.ITEM_SHIF = 'A2'")};
}

const QStringList kFirm{
    "Harlow & Finch",
    "Margaret Harlow, Priya Nair, Daniel Okafor",
    "HARLOW, NAIR, OKAFOR",
    "Brightwater Foods Ltd, Calder Mills Ltd",
    "FA Financial statement audit",
    "CM-2025|Calder Mills Ltd|4|8",
    "A1|Nair|Okafor|Harlow, A2|Okafor|<null>|<null>, B11|Nair|<null>|<null>",
    "Signed engagement letter.txt|with content",
};

/// What a full validation of the file reports; nothing when it is sound.
QString Validation(const QString& file)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", {"-v", "-full", "-user", "SYSDBA", file});
    if (!gfix.waitForFinished(60'000) || gfix.exitCode() != 0)
        return "gfix failed: " + QString::fromLocal8Bit(gfix.readAll());
    return QString::fromLocal8Bit(gfix.readAll()).trimmed();
}

TEST(SampleFile, IsANewDatabaseThatHoldsTheFirmAndPassesAFullValidation)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("firm/Harlow.fdb");

    ASSERT_EQ(QProcess::execute(findProgram("quenley"), {"--samplefile=" + file}), 0);

    Connection connection({.database = file, .user = "SYSDBA"});
    EXPECT_EQ(FirmOf(connection), kFirm);
    connection.close();
    EXPECT_EQ(Validation(file), "");
}

TEST(SampleFile, LeavesAFileThatIsThereAlone)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("Harlow.fdb");
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own");
    existing.close();

    QProcess program;
    program.start(findProgram("quenley"), {"--samplefile=" + file});
    ASSERT_TRUE(program.waitForFinished(60'000));

    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("exists already"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "the user's own");
}

TEST(SampleFile, TheSampleSwitchOpensAFreshCopyEachTime)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startWith({"--sample"}));
    EXPECT_EQ(FirmOf(VelDM->cnVel), kFirm);
    // The administrator who has opened it is on the engagement's team.
    EXPECT_EQ(VelDM->cnVel.defaultTransaction().scalar(
                  SqlText::dynamic("select count(*) from VIEW_CURRENT_EMPLOYEE_TEAMS T join AUDIT_AUDITS A "
                                   "on A.AUDIT_ID = T.AUDIT_ID where A.AUDIT_SHIF = 'CM-2025'")),
              1);
    VelDM->cnVel.defaultTransaction().execute(
        SqlText::dynamic("delete from CRM_CONTRACTORS where CONTRACTOR_CODE = 'BRIGHT'"));
    app.stop();

    ASSERT_TRUE(app.startWith({"--sample"}));
    EXPECT_EQ(FirmOf(VelDM->cnVel), kFirm);
    EXPECT_EQ(app.mainWindow().isVisible(), true);
}

} // namespace
} // namespace quenley
