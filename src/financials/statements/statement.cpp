#include "financials/statements/statement.h"

#include "core/database/raw_sections.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/statements/statement_editors.h"
#include "financials/statements/statement_form.h"
#include "platform/data/query.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/busy.h"
#include "platform/xml/xml.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSaveFile>

namespace quenley {

namespace {

const Sql kRawRows{"select &line_id, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE from &raw "
                   "where AUDIT_ID = :AUDIT_ID order by RDTYPE, &line_id",
                   kStatementVariants};
const Sql kApplyRawRow{"insert into VIEW_USER_RD_%short%_S (&line_id, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, "
                       "PREPREVIOUS_VALUE) values (:&line_id, :AUDIT_ID, :RDTYPE, :CURRENT_VALUE, :PREVIOUS_VALUE, "
                       ":PREPREVIOUS_VALUE)",
                       kStatementVariants};

// The offline copy's own changes: rows it created and rows it changed that it took along unstamped. What it deleted
// comes from its change log (WriteDeletedKeysSection). A changed row names the columns that the copy changed
// (CHANGED_COLUMNS): the return writes only those; so does a row that it made, which every return brings again, at a
// later one. In the order of kStatementVariants.
const std::vector<Macros> kChangedVariants{
    {{"line_id", "ACCOUNTITEM_ID"},
     {"line_table", "AS_AUDIT_ACCOUNT_ITEMS"},
     {"report", "AD_ACCOUNTITEMS_REPORT"},
     {"changed", RAW_CHANGED_COLUMNS("AD_ACCOUNTITEMS_REPORT", "'ACCOUNTITEM_ID', T.ACCOUNTITEM_ID, "
                                                               "'AUDIT_ID', T.AUDIT_ID, 'RDTYPE', T.RDTYPE")}},
    {{"line_id", "ACCOUNTISITEM_ID"},
     {"line_table", "AS_AUDIT_ACCOUNT_ISITEMS"},
     {"report", "AD_INCOMESTATEMENT_REPORT"},
     {"changed", RAW_CHANGED_COLUMNS("AD_INCOMESTATEMENT_REPORT", "'ACCOUNTISITEM_ID', T.ACCOUNTISITEM_ID, "
                                                                  "'AUDIT_ID', T.AUDIT_ID, 'RDTYPE', T.RDTYPE")}}};
// A row made on a line that the copy made itself says so, for the line stays on the copy and its key is the copy's
// (NAMES_ROW_LEFT_ON_COPY).
const Sql kCreatedRows{
    "/* owner */ select T.&line_id, T.AUDIT_ID, T.RDTYPE, T.CURRENT_VALUE, T.PREVIOUS_VALUE, T.PREPREVIOUS_VALUE, "
    "iif(exists (select 1 from &line_table L where L.AUDIT_ID = T.AUDIT_ID and L.ITEM_ID = T.&line_id "
    "and L.CREATEDON is not null), 1, 0) as NAMES_ROW_LEFT_ON_COPY, &changed "
    "from &report T where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is not null order by T.RDTYPE, T.&line_id",
    kChangedVariants};
const Sql kChangedRows{
    "/* owner */ select &line_id, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE, &changed "
    "from &report T where AUDIT_ID = :AUDIT_ID and CREATEDON is null and MODIFIEDON is not null "
    "order by RDTYPE, &line_id",
    kChangedVariants};
const Sql kRowPresent{"select count(*) from VIEW_USER_RD_%short%_S where &line_id = :&line_id "
                      "and AUDIT_ID = :AUDIT_ID and RDTYPE = :RDTYPE",
                      kStatementVariants};
const Sql kUpdateRawRow{
    "update VIEW_USER_RD_%short%_S set " RAW_SET_CHANGED("CURRENT_VALUE") ", " RAW_SET_CHANGED("PREVIOUS_VALUE") ", " RAW_SET_CHANGED(
        "PREPREVIOUS_VALUE") " "
                             "where &line_id = :&line_id and AUDIT_ID = :AUDIT_ID and RDTYPE = :RDTYPE",
    kStatementVariants};
const Sql kDeleteRawRow{"delete from VIEW_USER_RD_%short%_S where &line_id = :&line_id and AUDIT_ID = :AUDIT_ID "
                        "and RDTYPE = :RDTYPE",
                        kStatementVariants};

QString EditText(const Value& value)
{
    return value.isNull() ? QString() : QString::number(value.toInt64());
}

void WriteVersion(const xml::Element& parent, const DataSet& table)
{
    for (const Row& row : table.rows()) {
        xml::Element element = parent.appendChild("Row");
        element.setAttribute("Shif", row["ITEM_SHIF"].toString());
        element.setAttribute("Name", row["ITEM_NAME"].toString());
        element.setAttribute("Current", EditText(row["CURRENT_VALUE"]));
        element.setAttribute("Previous", EditText(row["PREVIOUS_VALUE"]));
        element.setAttribute("PrePrevious", EditText(row["PREPREVIOUS_VALUE"]));
    }
}

/// The style sheet that the engagement file's template put beside its pages, or else the one shipped.
xml::Document StyleSheet(const QString& folder, const QString& name)
{
    const QString placed = folder + name;
    return xml::Document::fromFile(QFile::exists(placed) ? placed : resourcePath("archive") + "/items/" + name);
}

} // namespace

TAuditReportDataStatement::TAuditReportDataStatement(IAuditDataMethod& engagement, const TRDStatementKind& kind)
    : FEngagement(engagement), FKind(kind)
{
}

TAuditReportDataStatement::~TAuditReportDataStatement()
{
    if (QWidget* form = FForm.data()) {
        FForm = nullptr;
        delete form;
    }
    FDM.reset();
}

void TAuditReportDataStatement::WindowClosed()
{
    FForm = nullptr;
    FStale = true;
}

void TAuditReportDataStatement::Load()
{
    if (FStale && !FForm)
        FDM.reset();
    FStale = false;
    if (!FDM)
        FDM = std::make_unique<TAuditReportDataStatementDM>(FKind, FEngagement.AuditID());
}

void TAuditReportDataStatement::Unload()
{
    FDM.reset();
}

void TAuditReportDataStatement::CheckLoaded()
{
    Load();
}

TAuditReportDataStatementDM& TAuditReportDataStatement::DM()
{
    CheckLoaded();
    return *FDM;
}

void TAuditReportDataStatement::Edit()
{
    // A window on its way out goes first: its data goes with it, and the new one reads afresh.
    TFormUtils::Kept(FForm);
    CheckLoaded();
    if (FForm) {
        static_cast<TAuditReportDataStatementForm*>(FForm.data())->ShowIt();
        return;
    }
    const WaitCursor wait;
    FDM->OpenDatasets();
    auto& form = TFormUtils::CreateForm<TAuditReportDataStatementForm>(*this);
    FForm = &form;
    form.ShowIt();
}

void TAuditReportDataStatement::EditData(TRDType version)
{
    if (version == TRDType::rdtInitial)
        EditInitialStatement(*this);
    else
        EditFinalStatement(*this, version);
}

std::unique_ptr<TAuditDataReportTemplate> TAuditReportDataStatement::GetReportTemplate()
{
    TAuditReportDataStatementDM& dm = DM();
    dm.OpenDatasets();
    auto report = std::make_unique<TAuditDataReportTemplate>("ReportData", FKind.ReportType);
    FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(dm.mtFinal, tr("Final"), "mtFinal");
    report->DatasetList.AddDataSet(dm.mtInitial, tr("Initial"), "mtInitial");
    report->Params.AddParam("Title", FKind.Caption());
    return report;
}

void TAuditReportDataStatement::ShowReport()
{
    GetReportTemplate()->ShowReports();
}

xml::Document TAuditReportDataStatement::Document()
{
    TAuditReportDataStatementDM& dm = DM();
    dm.OpenDatasets();
    xml::Document document;
    document.addProcessingInstruction("xml-stylesheet", QString("type=\"text/xsl\" href=\"%1\"").arg(FKind.StyleSheet));
    const xml::Element root = document.ensureRoot(FKind.Root);
    WriteVersion(root.appendChild("Initial"), dm.mtInitial);
    WriteVersion(root.appendChild("Final"), dm.mtFinal);
    return document;
}

void TAuditReportDataStatement::SaveToXML(const QString& fileName)
{
    Document().save(fileName);
}

QString TAuditReportDataStatement::GetXMLData()
{
    return Document().toText();
}

void TAuditReportDataStatement::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // An open window, or a script that asked before, may have read the statement long before the run: the file shows
    // what is stored now.
    DM().Refresh();
    const QString items = settings.DestFolder() + "items/";
    QDir().mkpath(items + "statements");
    const QString base = FKind.BaseName;
    const QString xmlPath = items + base + ".xml";
    SaveToXML(xmlPath);
    const QString kind = tr("Report data");
    if (settings.CreateHTMLFiles()) {
        const QString html = xml::Document::fromFile(xmlPath).transformToText(StyleSheet(items, FKind.StyleSheet));
        QSaveFile file(items + base + ".html");
        if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !commitToDisk(file))
            throw Error(tr("%1 cannot be written: %2").arg(file.fileName(), file.errorString()));
        QFile::remove(xmlPath);
        settings.AddFile(FKind.ArchiveID, FKind.ArchiveCode, FKind.ArchiveCaption(), kind, base + ".html", "html", {});
    } else {
        settings.AddFile(FKind.ArchiveID, FKind.ArchiveCode, FKind.ArchiveCaption(), kind, base + ".xml", "xml", {});
    }
    if (GetReportTemplate()->SaveDefaultReport(items + "statements/" + base + ".pdf"))
        settings.AddFile(FKind.ArchiveID, FKind.ArchiveCode, FKind.ArchiveCaption(), kind,
                         "statements/" + base + ".pdf", "pdf", {});
    if (!FForm)
        Unload();
}

void TAuditReportDataStatement::WriteSection(Transaction& read, const Sql& sql, const QString& fileName)
{
    WriteRawSection(read, sql.variant(FKind.Variant), {{"AUDIT_ID", FEngagement.AuditID()}}, fileName);
}

void TAuditReportDataStatement::ExportToRawFile(Transaction& read, const QString& base)
{
    WriteSection(read, kRawRows, base);
}

void TAuditReportDataStatement::ImportFromRawFile(Transaction& write, const QString& base)
{
    // The rows keep the server's keys; a damaged file is refused by its name.
    ApplyRawSection(write, kApplyRawRow.variant(FKind.Variant), base);
}

void TAuditReportDataStatement::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    WriteSection(read, kCreatedRows, base + "-i");
    WriteSection(read, kChangedRows, base + "-u");
    // A row that the copy made there says so, for the server deletes it only where an earlier return brought it.
    WriteDeletedKeysSection(read, FKind.Report, {FKind.LineID, "AUDIT_ID", "RDTYPE"}, FEngagement.AuditID(),
                            base + "-d");
}

TRowWithoutKey TAuditReportDataStatement::ReturnedRow() const
{
    // A row is named by its line and version in the engagement.
    return {.Object = FKind.Report,
            .Key = {FKind.LineID, "AUDIT_ID", "RDTYPE"},
            .Present = kRowPresent.variant(FKind.Variant),
            .Counted = QString("VIEW_USER_RD_%1_S").arg(FKind.Short),
            .Change = kUpdateRawRow.variant(FKind.Variant)};
}

void TAuditReportDataStatement::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    // The server may hold a row of the same line and version by now: the view writes it over. One that an earlier
    // return brought and that is gone from the server now stays deleted. Whatever a file names, the rows go into the
    // engagement being returned. A row on a line that the copy made does not come back, as the line does not: under
    // the copy's key the server may have a colleague's line.
    const TRowWithoutKey kind = ReturnedRow();
    Query apply(write, kApplyRawRow.variant(FKind.Variant));
    ForEachRawRow(base + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
        if (!NamesRowLeftOnCopy(write, read, kind.Counted))
            ApplyReturnedRow(write, kind, apply, Record{read}.set("AUDIT_ID", FEngagement.AuditID()), blobs);
    });
}

void TAuditReportDataStatement::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    // A row that the server no longer shows the member, because a colleague deleted it or its line meanwhile or he may
    // no longer read the engagement, is not made again but counted, as one that his view skips is.
    const SqlText update = kUpdateRawRow.variant(FKind.Variant);
    const TRowWithoutKey kind = ReturnedRow();
    ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        UpdateReturnedRow(write, update, Record{read}.set("AUDIT_ID", FEngagement.AuditID()), kind.Counted,
                          {QString::fromLatin1(kind.Object), kind.Key}, blobs);
    });
}

void TAuditReportDataStatement::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    // A row that the copy made and deleted again between two returns never reached the server, whose row of the same
    // line and version is a colleague's.
    // One that the server no longer shows the member is counted.
    Query remove(write, kDeleteRawRow.variant(FKind.Variant));
    const TRowWithoutKey kind = ReturnedRow();
    NamingDamageOf(base + "-d", [&] {
        for (const Record& row : ReadDeletedRowsSection(write, base + "-d", {}, kind, FEngagement.AuditID()))
            DeleteReturnedRow(remove, row, kind);
    });
}

} // namespace quenley
