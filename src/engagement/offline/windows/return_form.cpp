/*
 * Finds the offline packages on this computer whose prepared returns can be merged and shows them
 * in a window where the user picks one to return. The package list comes from disk: the return
 * list names the packages, and each package's own folder tells which engagements are ready. The
 * engagements' details come from the database, in one query that is then narrowed in memory.
 * Moving to another package rebuilds the set of shown IDs, and the filter of the engagement list
 * reads that set. The merge itself is left to the offline data object passed to the window.
 */
#include "engagement/offline/windows/return_form.h"

#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/package/return_list.h"
#include "engagement/offline/windows/offline_data.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/sql.h"
#include "platform/grid/grid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/resources/audit_resources.h"
#include "util/databases/offline/offline_data_list.h"

#include <QDir>
#include <QFileInfo>

namespace quenley {
namespace {

using namespace offline_package;

// Completed and planned engagements are left out, so one of these in a package has no row on the
// right although its ID stays in the package's list.
const Sql kOpenAudits{
    "select A.AUDIT_ID, A.CONTRACTOR_ID, A.CONTRACTOR_NAME, A.CONTRACTOR_UIC, A.CONTRACTOR_VATID, A.AUDIT_SHIF, "
    "A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_NOTE, A.STEP_ID, A.STEP_NAME, A.EDIT_METHOD, A.AUDITED_ENTITY as ENTITY, "
    "A.AUDIT_TYPE, A.AUDIT_IS_PROJECT "
    "from VIEW_USER_AUDITS A "
    "where A.AUDIT_COMPLETED = 0 and A.AUDIT_IS_PLANNED = 0 "
    "order by A.AUDIT_SHIF, A.AUDIT_NAME"};

/// The prepared engagements of one package, or none when its return is not whole on the disk.
std::vector<qint64> PreparedEngagements(const QString& packageFolder)
{
    // The folder name must end with a separator, because the names are appended to it directly.
    const QString outbox = packageFolder + kOutbox + u'/';
    // Both the outbox folder and the list of engagements must be there; with either one missing
    // the package counts as having nothing to return.
    if (!QFileInfo(outbox).isDir() || !QFileInfo::exists(packageFolder + kReturnEngagementsFile))
        return {};
    std::vector<qint64> engagements;
    const xml::Document document = xml::Document::fromFile(packageFolder + kReturnEngagementsFile);
    // An engagement counts only if the outbox has a folder named after its ID. With 12, 15 and 18
    // listed and folders for 12 and 18, the result is 12 and 18, in the list's order.
    for (const TXMLOfflineEngagement& item : GetOfflineEngagements(document).All())
        if (QFileInfo(outbox + QString::number(item.ID())).isDir())
            engagements.push_back(item.ID());
    return engagements;
}

} // namespace

std::vector<TPreparedPackage> PreparedPackages(const QString& baseFolder)
{
    std::vector<TPreparedPackage> packages;
    const QString listFile = baseFolder + kReturnListFile;
    // An empty base folder would turn the paths below into ones relative to the working directory,
    // so it ends the search here.
    if (baseFolder.isEmpty() || !QFileInfo::exists(listFile))
        return packages;
    // A list that cannot be read is made again from the packages' folders, which hold all that it named.
    for (const TXMLOfflineDataItem& item : LoadReturnList(baseFolder).Items()) {
        if (item.ID() < 1)
            continue;
        // The base folder too must end with a separator: "D:/offline/" and ID 7 give
        // "D:/offline/7/".
        const QString folder = baseFolder + QString::number(item.ID()) + u'/';
        std::vector<qint64> engagements;
        try {
            engagements = PreparedEngagements(folder);
        } catch (const Error&) {
            continue; // A damaged list of one package leaves the others to be returned.
        }
        // Every package handed on therefore has at least one engagement.
        if (!engagements.empty())
            packages.push_back({item.ID(), item.Name(), item.Date(), std::move(engagements)});
    }
    return packages;
}

// The offline data object is kept by reference and must outlive the window. Both datasets get
// their fields before the packages are filled in, since filling writes to one and filters the
// other.
TAuditDataMethodsOfflineDataImportForm::TAuditDataMethodsOfflineDataImportForm(TAuditDataMethodsOfflineData& offline)
    // As wide as the screen allows: beside the packages, the engagements are a list of eight columns.
    : TTemplateDBForm({.Caption = tr("Return offline data"),
                       .Icon = "offline",
                       .HelpContext = 100304,
                       .Size = {190, 36},
                       .SDIForm = true}),
      acReturn(this, "acReturn", tr("Return"), "upload",
               {.run = [this] { Return(); }, .enabled = [this] { return !mtOfflineData.isEmpty(); }}),
      acClose(this, "acClose", tr("Close"), "close",
              {.run = [this] { Close(); }, .visible = [this] { return !IsMDIChild(); }}),
      FOffline(offline)
{
    AskWhenClose = false;
    SaveChanges = false;
    // The hidden engagements column carries the package's IDs as text, so moving between packages
    // needs no second look at the disk.
    mtOfflineData.createTable({Field{"OFFLINE_ID", FieldType::BigInt}.hidden(),
                               Field{"OFFLINE_NAME", tr("Name"), FieldType::String},
                               Field{"OFFLINE_DATE", tr("Date"), FieldType::DateTime},
                               Field{"OFFLINE_ENGAGEMENTS", FieldType::String}.hidden()});
    fbdsAudits.define({.select = kOpenAudits, .key = {"AUDIT_ID"}},
                      {Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_SHIF", tr("Code")},
                       Field{"AUDIT_NAME", tr("Name")},
                       Field{"AUDIT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TAuditType>()),
                       Field{"CONTRACTOR_UIC", tr("Client UIC")}, Field{"CONTRACTOR_NAME", tr("Client")},
                       Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer}.format("0"),
                       Field{"STEP_NAME", tr("Method")}, Field{"ENTITY", tr("Audited entity")},
                       Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo},
                       Field{"AUDIT_IS_PROJECT", tr("Is project")}.boolean().hidden()});
    fbdsAudits.setReadOnly(true);
    // The filter looks at the set each time it tests a row; the set is still empty here, so no
    // engagement passes yet.
    fbdsAudits.setFilter([this](const Row& row) { return FShown.contains(row["AUDIT_ID"].toInt64()); });
    mtOfflineData.afterScroll.add([this] { ShowPackageAudits(); });
    fbeMain.listen({"AUDIT_CHANGED"});
    FillPackages();
}

void TAuditDataMethodsOfflineDataImportForm::FillPackages()
{
    mtOfflineData.clear();
    for (const TPreparedPackage& package : PreparedPackages(VelServices->GetDBConnection().BaseOfflineFolder())) {
        QStringList engagements;
        for (const qint64 engagement : package.Engagements)
            engagements << QString::number(engagement);
        // Engagements 12 and 18 are stored as "12,18", which ShowPackageAudits splits again.
        mtOfflineData.load(Record{{"OFFLINE_ID", package.ID},
                                  {"OFFLINE_NAME", package.Name},
                                  {"OFFLINE_DATE", package.Date},
                                  {"OFFLINE_ENGAGEMENTS", engagements.join(',')}});
    }
    mtOfflineData.first();
    // Called directly so that the engagement list is also brought up to date when there is no
    // package to move to.
    ShowPackageAudits();
}

void TAuditDataMethodsOfflineDataImportForm::ShowPackageAudits()
{
    FShown.clear();
    // With no package the set stays empty and no engagement is shown. Skipping empty parts keeps
    // an empty text from adding ID 0.
    if (!mtOfflineData.isEmpty())
        for (const QString& id : mtOfflineData["OFFLINE_ENGAGEMENTS"].toString().split(',', Qt::SkipEmptyParts))
            FShown.insert(id.toLongLong());
    // The condition is the same as before, but a change inside the set tells the dataset nothing,
    // so the filter is set again.
    fbdsAudits.setFilter([this](const Row& row) { return FShown.contains(row["AUDIT_ID"].toInt64()); });
}

Layout TAuditDataMethodsOfflineDataImportForm::BuildLayout()
{
    const auto rowColour = [](const GridCell& cell, CellStyle& style) {
        if (cell.row["AUDIT_IS_PROJECT"].toBool())
            style = TDMResources::cxsEngagementColorProject();
    };
    return Column{
        ToolBar{acReturn}.named("tbMain"),
        Splitter{Group{tr("Offline data"),
                       Grid{tlOfflineData, mtOfflineData}
                           .columns({GridColumn{"OFFLINE_NAME"}.stretch(), GridColumn{"OFFLINE_DATE"}.hidden()})
                           .readOnly()
                           .rowSelect()
                           .stretch(1)}
                     .width(26),
                 Group{tr("Engagements"),
                       Grid{tlAudits, fbdsAudits}
                           .columns({GridColumn{"AUDIT_SHIF"}.width(80), GridColumn{"AUDIT_NAME"}.stretch(),
                                     GridColumn{"AUDIT_TYPE"}.choices(ImagePickList<TAuditType>()).width(110),
                                     GridColumn{"CONTRACTOR_UIC"}.hidden(), GridColumn{"CONTRACTOR_NAME"}.width(180),
                                     GridColumn{"AUDIT_PERIOD"}.width(70), GridColumn{"STEP_NAME"}.width(140),
                                     GridColumn{"ENTITY"}.width(140), GridColumn{"AUDIT_NOTE"}.width(140)})
                           .readOnly()
                           .rowSelect()
                           .remember({})
                           .style(rowColour)
                           .stretch(1)}}
            .stretch(1),
        Buttons{Stretch{}, acClose}.visibleWhen([this] { return !IsMDIChild(); })};
}

void TAuditDataMethodsOfflineDataImportForm::Return()
{
    // The check for an empty list protects the read of the current row below, however this method
    // is reached.
    if (mtOfflineData.isEmpty() || !confirm(tr("Return selected offline data?")))
        return;
    // Only the current package is merged. If the merge throws, the window is not closed by the
    // next line; after a merge it closes, and another package needs the window opened again.
    FOffline.ImportPreparedOfflineData(mtOfflineData["OFFLINE_ID"].toInt64());
    Close(mrOk);
}

} // namespace quenley
