/*
 * Takes an engagement offline as a package and checks both the installed copy and the package's
 * own files. One test reads the work on the server, restarts the program on the copy and runs the
 * same queries there; the other only writes the package and looks through the engagement's folder
 * in its Inbox. The server is read through the fixture's db, the copy through the program's own
 * connection, which changes its database with the restart.
 */
#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "engagement/offline/package/package_fixture.h"

#include <QDir>

#include <gmock/gmock.h>

#include <algorithm>

namespace quenley::test {
namespace {

/// The sample firm's engagement, with its marks, comment, letter, answers, workbook and trial balance, taken offline
/// in a package and installed by the copy's first start, as the partner works it.
class RawFilesInAPackage : public PackageFixture
{
protected:
    /// Each row as one text, on the database that the program is logged on to.
    static QStringList onProgram(const QString& sql, const Params& params)
    {
        // The connection is looked up at each call, so the same helper reads whichever database
        // the program is on after a restart.
        Transaction read(VelDM->cnVel, {.readOnly = true});
        QStringList rows;
        // Only one column is read, so a query has to join all that it compares into a single text.
        for (const Value& value : read.column(SqlText::dynamic(sql), params))
            rows << value.toString();
        return rows;
    }
};

// The order matters: the expected rows are read from the server first, then the package is taken,
// and only then does the program start on the copy.
TEST_F(RawFilesInAPackage, TheCopyHoldsTheEngagementsWorkAsTheServerDoes)
{
    // In SQL a null makes the whole joined text null, hence the coalesce and iif around columns
    // that may be empty: a missing contractor reads as 0, an unanswered checklist line as -9.
    // Large contents are compared by their hash.
    const QStringList work{
        "select AUDIT_NAME || ':' || ENGAGEMENT_TYPE || ':' || AUDIT_IS_PROJECT || ':' || coalesce(CONTRACTOR_ID, 0) "
        "from AUDIT_AUDITS where AUDIT_ID = :A",
        "select ITEM_ID || ':' || COMPLETED || CHECKED || CHECKED_BY_PARTNER || ':' || coalesce(COMPLETED_BY, 0) || ':' "
        "|| coalesce(COMMENT, '') || ':' || iif(FOLDER_ID is null, 'no folder', FOLDER_ID) from AD_AUDIT_STEP_ITEMS "
        "where AUDIT_ID = :A order by ITEM_ID",
        "select ITEM_ID || ':' || coalesce(ITEM_VALUE, -9) || ':' || coalesce(ITEM_NOTE, '') from AD_IT_CHECKLIST_ITEMS "
        "where AUDIT_ID = :A order by ITEM_ID",
        "select ITEM_ID || ':' || QUESTIONNAIRE_SCORE || ':' || hash(QUESTIONNAIRE_ANSWERS) "
        "from AD_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A",
        "select ITEM_ID || ':' || hash(SPREADSHEET_DATA) from AD_IT_SPREADSHEET_DETAILS where AUDIT_ID = :A",
        "select F.FILE_ID || ':' || F.FILE_NAME || ':' || hash(F.FILE_DATA) from AD_ATTACHMENT_FILES F "
        "join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = F.FOLDER_ID where D.AUDIT_ID = :A order by F.FILE_ID",
        "select ACCOUNT_ID || ':' || KS_DT || ':' || KS_KT from AD_TB_START where AUDIT_ID = :A order by ACCOUNT_ID",
    };
    const Params a{{"A", firm.engagement}};
    std::vector<QStringList> onServer;
    for (const QString& rows : work) {
        onServer.push_back(db.rows(rows, a));
        // Two empty lists would compare equal later, so each query must find something on the
        // server for its comparison to mean anything.
        EXPECT_FALSE(onServer.back().isEmpty()) << rows.toStdString();
    }

    ASSERT_TRUE(take({firm.engagement}));
    // The package has to be named before the restart, for it is this start that installs it.
    app.offlineCopy = lastPackage();
    app.restart("harlow", [&] { ui.expectMessage("Restart the program."); });
    // Were the program still on the server, the loop below would compare the server with itself
    // and pass.
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    // Both lists run in step: the rows at index i came from the query at index i.
    for (qsizetype i = 0; i < work.size(); ++i)
        EXPECT_EQ(onProgram(work[i], a), onServer[i]) << work[i].toStdString();
}

/// Each part of the engagement lies in the package under the name that the package's layout gives it, as the base
/// name alone or followed by suffixes of its own.
TEST_F(RawFilesInAPackage, EachPartOfTheEngagementHasItsNameOfThePackage)
{
    ASSERT_TRUE(take({firm.engagement}));
    // The engagement's key is the folder's name, so engagement 7 is looked for in Inbox/7.
    const QDir inbox(packageFolder(lastPackage()) + "Inbox/" + QString::number(firm.engagement));
    // A folder that does not exist gives an empty list, and then every name below is reported as
    // missing.
    const QStringList files = inbox.entryList(QDir::Files);
    // The hyphen keeps a longer name from standing in for a shorter one: "Samples" and "Samples-x"
    // both count for Samples, "SamplesOld" does not. Each missing name is reported without ending
    // the test, and files beyond these names are not objected to.
    for (const char* name : {"Engagement",
                             "Statements_TB_Initial",
                             "Statements_TB_Previous",
                             "Statements_TB_Control",
                             "Statements_SFP",
                             "Statements_IS",
                             "Statements_Transactions",
                             "Statements_VAT_Documents",
                             "Statements_VAT_Purchases",
                             "Statements_VAT_Sales",
                             "Samples",
                             "RiskRegister",
                             "ControlActivities",
                             "AssessmentSFP",
                             "AssessmentIS",
                             "Adjustments",
                             "Ascertainments",
                             "Materiality",
                             "ProjectPlan",
                             "WorkingPapers"})
        EXPECT_TRUE(std::ranges::any_of(
            files, [&](const QString& file) { return file == name || file.startsWith(QString(name) + "-"); }))
            << name << " is not in " << files.join(", ").toStdString();
}

} // namespace
} // namespace quenley::test
