/*
 * Runs one report template through a kind object and finds the bytes of its template file.
 * Previewing, printing, editing and saving output each make a fresh kind with NewKind and do
 * nothing when that gives null. The bytes come from the unsaved change in FData if there is one,
 * else from the built-in set or the database. Editing and loading from a file both end in
 * SetTemplateData, which fills FData and marks the item changed; nothing here writes to the
 * database.
 */
#include "services/reports/report_template_item.h"

#include "core/database/vel_dm.h"
#include "platform/archive/gzip.h"
#include "platform/data/transaction.h"
#include "platform/report/model/template_xml.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_data_source.h"
#include "services/reports/report_template.h"
#include "services/reports/template_kinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace quenley {
namespace {

const Sql kTemplateFile{"select REPORT_FILE from REPORT_REPORTS where REPORT_ID = :REPORT_ID"};

} // namespace

// Starts unchanged, whereas the constructor for a new template leaves FChanged at its default of
// true.
TReportTemplateItem::TReportTemplateItem(TReportTemplate& AOwner, qint64 AID, QString AName, QString ATemplateType,
                                         bool AHasTemplate, bool AIsSystem, QString ASystemID)
    : FOwner(AOwner),
      FID(AID),
      FName(std::move(AName)),
      FTemplateType(std::move(ATemplateType)),
      FHasTemplate(AHasTemplate),
      FIsSystem(AIsSystem),
      FSystemID(std::move(ASystemID)),
      FChanged(false)
{
}

std::unique_ptr<TBaseReportTemplateItem> TReportTemplateItem::NewKind()
{
    return ReportTemplateTypes().NewTemplete(FTemplateType, *this);
}

void TReportTemplateItem::Preview()
{
    if (const auto Kind = NewKind())
        Kind->ShowReport();
}

void TReportTemplateItem::Print()
{
    if (const auto Kind = NewKind())
        Kind->PrintReport();
}

void TReportTemplateItem::Edit()
{
    // No result covers two cases, an unregistered kind and a user who did not keep the edit; both
    // leave the item untouched.
    const auto Kind = NewKind();
    if (const std::optional<QByteArray> Edited = Kind ? Kind->EditReport() : std::nullopt)
        SetTemplateData(*Edited);
}

void TReportTemplateItem::SaveToFile(const QString& AFileName, const QString& AType)
{
    // The kind is made before replaceFile is called, so an unregistered kind leaves an existing
    // file alone.
    if (const auto Kind = NewKind())
        replaceFile(AFileName, [&](QIODevice& File) { Kind->SaveReport(File, AType); });
}

void TReportTemplateItem::SaveToStream(QIODevice& AStream, const QString& AType)
{
    if (const auto Kind = NewKind())
        Kind->SaveReport(AStream, AType);
}

QByteArray TReportTemplateItem::TemplateData() const
{
    // Only a built-in template without a change is completed from data, so the other cases skip
    // setting up the sources.
    if (FData || !FIsSystem)
        return TemplateDataFrom({});
    const TReportSources Sources(FOwner.DatasetList, TFrReportDBDataset::nmIdentifiers);
    return TemplateDataFrom(Sources.All());
}

QByteArray TReportTemplateItem::TemplateDataFrom(const QList<report::Source*>& Sources) const
{
    if (FData)
        return *FData;
    // This has to come before the test of FID: the first built-in template of a type has the ID
    // -1, the same value as NotStored.
    if (FIsSystem) {
        const report::SourceUse Use(Sources);
        return report::writeTemplate(
            TBuiltInTemplates(FOwner.TemplateType()).Load(FSystemID, report::catalogOf(Sources)));
    }
    const QByteArray Stored =
        FID == NotStored ? QByteArray() : VelDM->fdtVel.scalar(kTemplateFile, {{"REPORT_ID", FID}}).toBytes();
    // Stored templates are gzipped; a new one, or one with no file stored, gives an empty array
    // that must not reach gunzip.
    return Stored.isEmpty() ? Stored : gunzip(Stored);
}

void TReportTemplateItem::SetTemplateData(const QByteArray& Data)
{
    FData = Data;
    FChanged = true;
    FHasTemplate = true;
}

void TReportTemplateItem::LoadTemplateFromFile(const QString& AFileName)
{
    if (!QFile::exists(AFileName))
        throw Error(QCoreApplication::translate("TReportTemplateItem",
                                                "\"%1\" does not exist, so the template \"%2\" stays as it was.")
                        .arg(QDir::toNativeSeparators(AFileName), FName));
    // The file is checked before SetTemplateData, so a refusal leaves name, data and change flag
    // as they were. With an unregistered kind there is no check, and the data is taken as it is.
    const QByteArray Data = readFile(AFileName);
    if (const auto Kind = NewKind()) {
        try {
            Kind->CheckTemplate(Data);
        } catch (const Abort&) {
            // Passed on as it is, so that an Abort is not reworded as a refusal of the file.
            throw;
        } catch (const Error& Fault) {
            // A refusal for the user, with the template's own fault as its reason.
            throw Error(
                QCoreApplication::translate("TReportTemplateItem",
                                            "\"%1\" is not a report template that can be printed, so the template "
                                            "\"%2\" stays as it was.\n\n%3")
                    .arg(QDir::toNativeSeparators(AFileName), FName, Fault.message()));
        }
    }
    SetTemplateData(Data);
}

void TReportTemplateItem::SaveTemplateToFile(const QString& AFileName) const
{
    replaceFile(AFileName, TemplateData());
}

} // namespace quenley
