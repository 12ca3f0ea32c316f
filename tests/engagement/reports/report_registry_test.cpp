#include "engagement/model/archive_settings.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/report_holders.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

namespace quenley::test {
namespace {

/// A report window that lets go of its report as it is destroyed, as every report window does.
class Window : public QWidget, public IReportForm
{
public:
    explicit Window(IAuditReportBase& report) : report(report) { setAttribute(Qt::WA_DeleteOnClose); }
    ~Window() override
    {
        report.ReleaseReportForm();
        report.Unload();
    }
    void ShowIt() override {}
    void Close() override { close(); }

    IAuditReportBase& report;
};

/// Records what the registry does with it; the engagement file gets a line of text for its PDF.
class Kind : public TAuditReportBase
{
public:
    Kind(IAuditDataMethod& engagement, qint64 stepID, TAuditReport kind)
        : TAuditReportBase(engagement, stepID), kind(kind)
    {
        ++made;
    }
    ~Kind() override { Unload(); }

    QPointer<Window> window() const { return dynamic_cast<Window*>(FReportForm); }
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override
    {
        TAuditReportBase::SaveToAuditArchive(settings);
        const QString name = QString("R_%1.pdf").arg(int(kind));
        settings.AddFile(name, name, name, "Reports", "reports/" + name, "pdf", {});
        written.push_back(kind);
        Unload();
    }

    TAuditReport kind;
    std::unique_ptr<int> data;
    inline static int made = 0;
    inline static std::vector<TAuditReport> written;

protected:
    void DoLoad() override { data = std::make_unique<int>(1); }
    void DoUnload() override { data.reset(); }
    IReportForm* CreateReportForm() override { return new Window(*this); }
};

class Archive : public TAuditDataArchiveSettings
{
public:
    void AddFile(const QString& fileID, const QString&, const QString&, const QString&, const QString&, const QString&,
                 const QString&) override
    {
        ids << fileID;
    }
    QStringList ids;
};

class ReportRegistry : public EngagementFixture
{
protected:
    // Only the kinds below exist while a test runs, whatever the program's other tests registered before; the
    // registry is given back as it was.
    ReportRegistry() : before(AuditReports())
    {
        RestoreAuditReports({});
        Kind::written.clear();
        RegisterAuditReportItems();
        for (TAuditReport kind : {TAuditReport::CheckedDocuments, TAuditReport::TeamQuestions, TAuditReport::Errors,
                                  TAuditReport::AuditData}) {
            RegisterAuditReport(kind, [kind](IAuditDataMethod& engagement, qint64 stepID) {
                return std::make_shared<Kind>(engagement, stepID, kind);
            });
        }
        RegisterAuditReportScriptObjects({.Report = TAuditReport::CheckedDocuments,
                                          .Name = "Audit.Report.CheckedDocuments",
                                          .TemplateType = "Reports.CheckedDocuments",
                                          .Caption = "Checked documents"});
        auditID = addBareEngagement(db, methodID);
    }

    ~ReportRegistry() override { RestoreAuditReports(std::move(before)); }

    TAuditReportFactories before;
    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }
    Kind& report(TAuditReport kind) { return dynamic_cast<Kind&>(reports().Report(kind)); }
};

// A report is made once and kept; Unload closes its window, and the next request makes a new one. Closing the window
// frees the report's data, and so does Unload, once.
TEST_F(ReportRegistry, AReportIsKeptUntilUnloadWhichClosesItsWindow)
{
    Kind& checked = report(TAuditReport::CheckedDocuments);
    EXPECT_EQ(&report(TAuditReport::CheckedDocuments), &checked);
    EXPECT_EQ(checked.StepID(), 0);
    reports().Show(TAuditReport::CheckedDocuments);
    const QPointer<Window> window = checked.window();
    ASSERT_FALSE(window.isNull());
    EXPECT_NE(checked.data, nullptr);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(checked.data, nullptr) << "closing the window unloads the report";
    EXPECT_FALSE(checked.Loaded());

    reports().Show(TAuditReport::CheckedDocuments);
    const QPointer<Window> again = checked.window();
    const int before = Kind::made;
    reports().Unload();
    EXPECT_TRUE(again.isNull()) << "Unload closes the open window";
    reports().Report(TAuditReport::CheckedDocuments);
    EXPECT_EQ(Kind::made, before + 1) << "after Unload a new report is made";

    EXPECT_THROW(reports().Report(TAuditReport::Tickmarks), Error) << "a kind that no feature registered";
    EXPECT_FALSE(HasAuditReport(TAuditReport::Tickmarks));
}

// The engagement file gets the registered reports that it holds, in its order, each unloaded afterwards, also those
// never opened; the engagement data report is not written, and an open window is closed.
TEST_F(ReportRegistry, TheEngagementFileWritesItsReportsInOrderAndUnloadsThem)
{
    reports().Show(TAuditReport::Errors);
    const QPointer<Window> window = report(TAuditReport::Errors).window();
    Archive archive;
    QTemporaryDir folder;
    archive.SetDestFolder(folder.path());
    reports().SaveToAuditArchive(archive);
    EXPECT_EQ(Kind::written,
              (std::vector{TAuditReport::TeamQuestions, TAuditReport::CheckedDocuments, TAuditReport::Errors}));
    EXPECT_EQ(archive.ids.size(), 3);
    EXPECT_TRUE(window.isNull());
    for (TAuditReport kind : {TAuditReport::TeamQuestions, TAuditReport::CheckedDocuments, TAuditReport::Errors})
        EXPECT_FALSE(report(kind).Loaded());
}

// Scripts reach the engagement's report, that of the asking paper's section, kept by the paper, and that of a section
// named by its identifier; a parameter that names no section gives nothing and keeps nothing.
TEST_F(ReportRegistry, ScriptObjectsGiveTheEngagementsReportAndThoseOfSectionsKeptByThePaper)
{
    IScriptObject* audit = dynamic_cast<IScriptObject*>(&engagement());
    TAuditDataItem& b11 = paper("B.1", "B11");
    const QString name = "Audit.Report.CheckedDocuments";
    EXPECT_EQ(ScriptObjects().GetObject(audit, name).get(),
              dynamic_cast<IScriptObject*>(&reports().Report(TAuditReport::CheckedDocuments)));
    EXPECT_EQ(ScriptObjects().GetObject(audit, name + ".Local"), nullptr) << "only a paper has one";

    const TScriptObjectPtr local = ScriptObjects().GetObject(&b11, name + ".Local");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(ScriptObjects().GetObject(&b11, name + ".Local"), local);
    EXPECT_EQ(dynamic_cast<Kind&>(*local).StepID(), sectionID("B.1"));

    db.execute("update AS_AUDIT_STEPS set STEP_UID = 4242 where STEP_SHIF = 'B' and AUDIT_ID = :A", {{"A", auditID}});
    const TScriptObjectPtr section = ScriptObjects().GetObject(&b11, name + ".Section", "4242");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(dynamic_cast<Kind&>(*section).StepID(), sectionID("B"));
    EXPECT_EQ(ScriptObjects().GetObject(&b11, name + ".Section", "4242"), section);
    const int before = Kind::made;
    for (const QVariant& nothing : {QVariant("B"), QVariant("0"), QVariant("-3"), QVariant("999999"), QVariant()})
        EXPECT_EQ(ScriptObjects().GetObject(&b11, name + ".Section", nothing), nullptr)
            << nothing.toString().toStdString();
    EXPECT_EQ(Kind::made, before);
    EXPECT_EQ(b11.GetCachedItems().FindItem(name + ".Section(999999)"), nullptr);
}

} // namespace
} // namespace quenley::test
