/*
 * Tests when a report reads its data, how long it keeps its window and when it frees both. A small
 * window and report count their calls, so the tests can tell one load or release from two. Report
 * and window refer to each other, and whichever goes first must let go of the other, or the data
 * would be freed twice. Shorter tests cover report data without a window, named text values and
 * the recipient of a mailed report.
 */
#include "engagement/model/archive_settings.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/report_holders.h"
#include "engagement_reports_fixture.h"

#include <QPointer>
#include <QWidget>

namespace quenley::test {
namespace {

/// A report window that follows the protocol: it lets go of its holder as it is destroyed.
class ReportWindow : public QWidget, public IReportForm
{
public:
    explicit ReportWindow(IAuditReportBase& holder) : holder(holder)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        ++opened;
    }
    ~ReportWindow() override
    {
        // The holder must forget the window before Unload, which closes a window it still holds;
        // here that would be the one being destroyed.
        holder.ReleaseReportForm();
        holder.Unload();
    }
    void ShowIt() override { ++broughtForward; }
    void Close() override { close(); }

    IAuditReportBase& holder;
    // Shared by all windows of this class and not reset, so a test that expects `opened` to be 1
    // must be the first to open one.
    inline static int opened = 0, broughtForward = 0;
};

/// Counts the life of its data.
class Report : public TAuditReportBase
{
public:
    using TAuditReportBase::TAuditReportBase;

    // The QPointer becomes null when the window is destroyed, so a test can keep it and ask
    // afterwards.
    QPointer<ReportWindow> window() const { return dynamic_cast<ReportWindow*>(FReportForm); }

    int loads = 0, frees = 0;
    std::unique_ptr<int> data;

protected:
    void DoLoad() override
    {
        ++loads;
        data = std::make_unique<int>(1);
    }
    // Counts a release only if there was data. Unload can run twice, from the window's destructor
    // and from outside, and the second run must find nothing.
    void DoUnload() override
    {
        if (data) {
            data.reset();
            ++frees;
        }
    }
    IReportForm* CreateReportForm() override { return new ReportWindow(*this); }
};

class ReportData : public TAuditReportDataBase
{
public:
    using TAuditReportDataBase::TAuditReportDataBase;
    void ShowReport() override {}
    int loads = 0;

protected:
    void DoLoad() override { ++loads; }
};

TEST_F(EngagementReports, AReportLoadsOnFirstUseKeepsOneWindowAndFreesItsDataOnce)
{
    const auto report = std::make_shared<Report>(engagement());
    EXPECT_EQ(report->StepID(), 0);
    EXPECT_EQ(&report->Method(), &engagement());
    EXPECT_FALSE(report->Loaded());

    report->Show();
    report->Show();
    EXPECT_EQ(report->loads, 1);
    EXPECT_EQ(ReportWindow::opened, 1) << "a second Show brings the same window forward";
    EXPECT_EQ(ReportWindow::broughtForward, 1);

    const QPointer<ReportWindow> first = report->window();
    // Once let go of, the window is not closed by Unload. Deleting it later calls Unload again,
    // and `frees` stays at 1.
    report->ReleaseReportForm();
    report->Unload();
    EXPECT_FALSE(first.isNull()) << "a window let go of stays open";
    EXPECT_EQ(report->frees, 1);
    delete first.data();
    EXPECT_EQ(report->frees, 1);

    report->Show();
    EXPECT_EQ(report->loads, 2) << "after Unload the next use loads again";
    const QPointer<ReportWindow> second = report->window();
    report->Unload();
    EXPECT_TRUE(second.isNull()) << "Unload closes the window it holds";
    EXPECT_EQ(report->frees, 2) << "the window's Unload and the outer one free the data once";
    EXPECT_FALSE(report->Loaded());
    EXPECT_EQ(Report(engagement(), 42).StepID(), 42);

    // This Show is the third load, and writing the engagement file right after it is the fourth.
    report->Show();
    report->SaveToAuditArchive(*std::make_unique<TAuditDataArchiveSettings>());
    EXPECT_EQ(report->loads, 4) << "the engagement file reads again what the window read";
}

TEST_F(EngagementReports, ReportDataLoadsOnceForEditingAndWriting)
{
    ReportData data(engagement());
    // Checking, editing and writing share one load; after Unload the next write makes the second.
    data.CheckLoaded();
    data.Edit();
    data.SaveToXML("unused.xml");
    EXPECT_EQ(data.loads, 1);
    data.Unload();
    data.SaveToXML("unused.xml");
    EXPECT_EQ(data.loads, 2);
}

TEST(TextValues, AreFoundByTheirExactName)
{
    TAuditTextValueCollection values;
    EXPECT_EQ(values.GetValue("Notes"), "");
    values.Add("Notes", "First");
    // The same name replaces the text and does not add another entry.
    values.Add("Notes", "Second");
    EXPECT_EQ(values.GetValue("Notes"), "Second");
    EXPECT_EQ(values.GetValue("notes"), "");
}

TEST_F(EngagementReports, AReportIsMailedToTheClientOfTheCurrentEngagement)
{
    EXPECT_EQ(TAuditDataReportTemplate("Audit", "Common").DefaultRecipientEmail, "") << "no engagement is current";
    // Called for its effect: from here on an engagement is current.
    engagement();
    EXPECT_EQ(TAuditDataReportTemplate("Audit", "Common").DefaultRecipientEmail, "office@hollin.example");

    db.execute("update CRM_CONTRACTORS set CONTRACTOR_EMAIL = null where CONTRACTOR_ID = :ID", {{"ID", clientID}});
    // The engagement is opened anew so that the client's changed address is read.
    AuditApp->Audits().UnloadCurrent();
    engagement();
    const TAuditDataReportTemplate report("Audit", "Common");
    EXPECT_EQ(report.DefaultRecipientEmail, "");
    EXPECT_EQ(report.TemplateType(), "Audit.Common");
}

} // namespace
} // namespace quenley::test
