#include "engagement/checklists/program_fixture.h"
#include "engagement/common/audit_data_common_dm.h"
#include "services/reports/report_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class ProgramOutput : public ProgramFixture
{
protected:
    ProgramOutput()
    {
        RegisterReports();
        RegisterEngagementCommonData();
        makeEngagement();
    }

    xml::Document writeXML()
    {
        const QString path = folder.filePath("program.xml");
        program().SaveToXML(path);
        return xml::Document::fromFile(path);
    }

    /// The text of the default report, as an independent reader finds it in the PDF.
    std::string printed()
    {
        const QString path = folder.filePath("program.pdf");
        const auto report = program().GetReportTemplate();
        EXPECT_TRUE(report->SaveDefaultReport(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return pdfText(file.readAll()).simplified().toStdString();
    }

    QTemporaryDir folder;
};

TEST_F(ProgramOutput, TheXMLHoldsTheObjectivesAndOnlyTheEffectiveProcedures)
{
    find(till).SetNote("Counted at noon");
    find(till).DoComplete(true, QDateTime::currentDateTime());
    const xml::Document document = writeXML();
    const xml::Element item = document.root();

    EXPECT_EQ(item.evaluate("count(Targets/target)"), "3");
    EXPECT_EQ(item.evaluate("string(Targets/target[1])"), "Existence");
    EXPECT_EQ(item.evaluate("string(Targets/target[1]/@ID)"), QString::number(targets.at("Existence")));

    const QString top = "Item/Items/Item";
    EXPECT_EQ(item.evaluate("count(" + top + ")"), "2") << "the step switched off is left out with its sub-tree";
    EXPECT_EQ(item.evaluate("count(//Item[Name='Below the old step'])"), "0");
    const QString counted = "//Item[@ID='" + QString::number(till) + "']";
    EXPECT_EQ(item.evaluate("string(" + counted + "/Note)"), "Counted at noon");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Completed)"), "1");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Checked)"), "0");
    EXPECT_EQ(item.evaluate("string(" + counted + "/@Shif)"), "T1");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Targets/Target)"), "2");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Items)"), "1") << "Items stands also when empty";

    const QString confirmed = "//Item[@ID='" + QString::number(confirm) + "']";
    EXPECT_EQ(item.evaluate("count(" + confirmed + "/Note)"), "0");
    EXPECT_EQ(item.evaluate("string(" + confirmed + "/RefItems/RefItem/@Shif)"), "B12");
    EXPECT_EQ(item.evaluate("string(" + confirmed + "/@IsActive)"), "true");
}

TEST_F(ProgramOutput, AProgramWithoutObjectivesWritesNone)
{
    db.execute("delete from AS_IT_PROGRAM_TARGETS where AUDIT_ID = :ID", {{"ID", auditID}});
    EXPECT_EQ(writeXML().root().evaluate("count(Targets)"), "0");
}

TEST_F(ProgramOutput, EachPrintShowsTheLatestNotesAndLeavesOutWhatIsNotEffective)
{
    find(till).SetNote("Counted at noon");
    const std::string first = printed();
    EXPECT_THAT(first, HasSubstr("Count the till"));
    EXPECT_THAT(first, HasSubstr("Counted at noon"));
    EXPECT_THAT(first, HasSubstr("1.1."));
    EXPECT_THAT(first, Not(HasSubstr("Old step")));
    EXPECT_THAT(first, Not(HasSubstr("Below the old step")));

    find(till).SetNote("Recounted at two");
    const std::string second = printed();
    EXPECT_THAT(second, HasSubstr("Recounted at two"));
    EXPECT_THAT(second, Not(HasSubstr("Counted at noon")));
}

} // namespace
} // namespace quenley::test
