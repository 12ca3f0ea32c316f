/*
 * Measures printing the report on an engagement's documents to PDF, for 2,000 papers against 200.
 * The fixture puts both engagements into one database, marks their papers and checks their sizes.
 * A timed run then goes the whole way: it opens the engagement, builds the report and its
 * template, and renders the PDF into memory. The page counts leave the timed work through
 * references and are compared at the end, so a report that drops the additional papers is not
 * taken for a fast one.
 */
#include "core/database/vel_dm.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/reports/documents/documents_report.h"
#include "engagement/reports/registry/report_items.h"
#include "platform/report/model/template_xml.h"
#include "platform/system/error.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/large_methodology/large_methodology.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

#include <QBuffer>

namespace quenley::bench {
namespace {

// Of ten papers each: 2,000 papers, and a tenth of them.
constexpr int kLargeSections = 200;
constexpr int kSmallSections = 20;

/// Every paper completed and half of them checked, each with a comment.
const char* const kMarks = R"(execute block (A bigint = :A)
returns (PAPERS integer)
as
declare ITEM bigint;
begin
    PAPERS = 0;
    for select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :ITEM do
    begin
        update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, CHECKED, CHECKED_ON,
            COMMENT)
        values (:ITEM, :A, 1, current_timestamp, mod(:PAPERS, 2), current_timestamp, 'Reviewed ' || :PAPERS)
        matching (ITEM_ID, AUDIT_ID);
        PAPERS = PAPERS + 1;
    end
    suspend;
end)";

// Counts active papers only, whereas the marks above are set on every paper of the engagement.
const Sql kPapers{"select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ACTIVE = 1"};

struct Engagements
{
    Engagements()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterAuditDocumentsReports();
        test::TestDatabase& db = services.database();
        large = test::addBareEngagement(db, buildMethodology(kLargeSections, "L", "Documents report benchmark"));
        small = test::addBareEngagement(db, buildMethodology(kSmallSections, "S", "Documents report yardstick"));
        // The block numbers the papers from 0 and takes the remainder by two as the checked mark,
        // so the first is unchecked, the second checked, and so on. A paper that already has a row
        // of marks is updated, not added twice.
        for (const qint64 audit : {large, small})
            fillAsAdmin(db, kMarks, {{"A", audit}});
        // What the benchmark stands on, counted before anything is timed.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const int papers = read.scalar(kPapers, {{"A", large}}).toInt();
        const int tenth = read.scalar(kPapers, {{"A", small}}).toInt();
        read.commit();
        // With ten papers to a section the counts must be 200 * 10 = 2,000 and 20 * 10 = 200. The
        // second condition guards the ratio on which the limit of the benchmark rests.
        if (papers != kLargeSections * kItemsPerSection || tenth * 10 != papers)
            throw Error(QString("The engagements hold %1 and %2 papers").arg(papers).arg(tenth));
    }

    test::TestServices services;
    qint64 large = -1, small = -1;
};

/// The report read afresh and printed to a PDF with the layout that lists every paper with its marks.
Side Printed(const qint64& audit, int& pages)
{
    // Both arguments are captured by reference and read when compare runs the work, so they must
    // outlive it; a temporary must not be passed as the audit. Each run overwrites pages, which
    // leaves the count of the last one.
    return {.work = [&audit, &pages] {
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(audit);
        TAuditReportAuditDocuments report(kAuditDocuments, engagement);
        // Declared before the item that is built on it, so it is destroyed after the item.
        const std::unique_ptr<TReportTemplate> templates = report.GetReportTemplate();
        TReportTemplateItem item(*templates, -1, "Completed and checked dates of documents", "FastReport", true);
        // The built-in template is loaded and written out again in every run, a cost that is the
        // same for both engagements.
        item.SetTemplateData(
            report::writeTemplate(TBuiltInTemplates("Reports.AuditDocuments", "EN").Load("report0043")));
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        item.SaveToStream(pdf, "pdf");
        pages = int(pdf.data().count("/Type /Page\n") + pdf.data().count("/Type/Page"));
        if (pdf.data().isEmpty())
            throw Error("No PDF was written");
    }};
}

Measurement documentsReport()
{
    Engagements& data = shared<Engagements>();
    int largePages = 0, smallPages = 0;
    const Measurement measured = compare(Printed(data.large, largePages), Printed(data.small, smallPages), 3);
    // The layout lists every paper, so ten times the papers must fill more pages; an equal number
    // means that the larger report is incomplete.
    if (largePages <= smallPages)
        throw Error(QString("The report printed %1 pages against %2").arg(largePages).arg(smallPages));
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the papers may cost at most twelve times as long: no paper is read on its own.
    return {{"documents-report", 12, documentsReport}};
}

} // namespace quenley::bench
