#include "app/sample/sample_templates.h"

#include "platform/archive/gzip.h"
#include "platform/report/model/template_xml.h"
#include "services/reports/banded_template.h"
#include "services/reports/built_in_templates.h"

namespace quenley {
namespace {

/// Where the templates that the sample stores as the firm's are shipped, below the report templates' own folder.
constexpr const char* kSampleReportsFolder = "sample";

/// Each template of the type's file in the sample's folder, stored as a template of the firm's is, spelled out in
/// the language the file is written in. The first is the type's default for printing and saving, as the firm marked
/// it: with no template of the program's, the type would have none.
void addReportTemplates(SampleDatabase& db, const QString& type)
{
    const TBuiltInTemplates shipped(type, CurrentLanguageCode(), kSampleReportsFolder);
    const Value typeID = db.scalar("select REPTYPE_ID from REPORT_GET_TYPE(:REPORT_NAME)", {{"REPORT_NAME", type}});
    Value first;
    for (const TBuiltInTemplates::TEntry& entry : shipped.Index()) {
        const Value stored =
            db.scalar("insert into REPORT_REPORTS (REPTYPE_ID, REPORT_NAME, TEMPLATE_TYPE, REPORT_FILE) "
                      "values (:REPTYPE_ID, :REPORT_NAME, :TEMPLATE_TYPE, :REPORT_FILE) returning REPORT_ID",
                      {{"REPTYPE_ID", typeID},
                       {"REPORT_NAME", entry.Name},
                       {"TEMPLATE_TYPE", TFrReportTemplate::TemplateType},
                       {"REPORT_FILE", gzip(report::writeTemplate(shipped.Load(entry.Key)))}});
        if (first.isNull())
            first = stored;
    }
    if (!first.isNull())
        db.execute("update REPORT_TYPES set DEFAULT_FOR_PRINT = :KEY, DEFAULT_FOR_SAVE = :KEY where REPTYPE_ID = :ID",
                   {{"KEY", QString::number(first.toInt64())}, {"ID", typeID}});
}

} // namespace

void addSampleTemplates(SampleDatabase& db)
{
    addReportTemplates(db, "Reports.AuditDocumentsExt");
    db.scalar(
        "select NEW_TEMPLATE_ID from ADD_MESSAGE_TEMPLATES(null, :NAME, :BODY, :SUBJECT, 0, 'CRM_CONTRACTORS', 0)",
        {{"NAME", kSampleClientsMessageTemplate},
         {"SUBJECT", "{{Contractors.CONTRACTOR_NAME}}: our year-end visit"},
         {"BODY", "Dear {{Contractors.CONTRACTOR_REPRESENTATIVE}},\n\n"
                  "We look forward to our visit for the audit of {{Contractors.CONTRACTOR_NAME}}. Please have "
                  "the year-end schedules, the bank statements and the fixed asset register ready for us on "
                  "the first day.\n\nKind regards,\nHarlow & Finch"}});
}

} // namespace quenley
