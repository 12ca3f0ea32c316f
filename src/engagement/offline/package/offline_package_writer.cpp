/*
 * Takes a set of engagements out of the server database into a numbered package folder and, on
 * request, packs that folder into one portable archive. GetOfflineData checks the user's right and
 * the database ID, takes a package entry in a writing transaction, then reads each engagement
 * through a second, read-only one and writes its files under the Inbox. Until the server has
 * committed, guards remove the folder and the packed file if something throws. The local list of
 * copies is saved after the commit.
 */
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/nomenclatures.h"
#include "core/modules/offline_data.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/offline/package/offline_package.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/archive/archive.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/system/files.h"
#include "util/databases/offline/offline_data_list.h"
#include "util/procs/file_procs.h"
#include "util/progress/progress_steps_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <set>

namespace quenley {
namespace {

using namespace offline_package;

// An engagement that is completed, still planned or not visible to the user yields no row, and
// GetOfflineData then leaves it out without an error.
const Sql kVisibleAudit{"select AUDIT_ID, STEP_ID, STEP_NAME from VIEW_USER_AUDITS "
                        "where AUDIT_ID = :AUDIT_ID and AUDIT_COMPLETED = 0 and AUDIT_IS_PLANNED = 0"};
// Run in the writing transaction, so the entry it returns lasts only if the whole package gets
// written. DATA_ID then names the package folder and identifies the package in the lists.
const Sql kTakePackage{"select DATA_ID, DATA_TAKEN from CORE_OFFLINE_DATA_TAKE(:DATA_NAME)"};
const Sql kRecordAudit{"execute procedure CORE_OFFLINE_DATA_ADD_AUDIT(:DATA_ID, :AUDIT_ID)"};
const Sql kTeam{"select EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, EMPLOYEE_CODE, "
                "EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER "
                "from VIEW_USER_AUDIT_TEAM where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_ID"};
// Only the member's own database logins: a Windows or web account cannot open an offline copy.
const Sql kAccounts{"select A.EMPLOYEE_ACCOUNT, A.ACCOUNT_TYPE from VIEW_USER_AUDIT_TEAM_ACCOUNTS A "
                    "where A.AUDIT_ID = :AUDIT_ID and A.EMPLOYEE_ID = :EMPLOYEE_ID and A.ACCOUNT_TYPE = 0 "
                    "order by A.EMPLOYEE_ACCOUNT"};

/// The steps of the progress window, which is shown only where there is a screen to show it on.
class TSteps
{
public:
    TSteps() : FDialog(TOfflinePackageWriter::tr("Fetching data")) { FDialog.show(); }

    void Root(const QString& caption) { FDialog.NewRootStep(caption); }
    void Step(const QString& caption) { FDialog.NewStep(caption); }
    void EndRoot() { FDialog.CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage); }
    /// The parts of the engagement's data as its families write them.
    TOfflineDataProgress Parts() { return TOfflineDataProgress(&FDialog); }

private:
    TProgressStepsDialog FDialog;
};

// Adds one employee with the accounts found through this engagement. The caller adds an employee
// once per package, so the accounts are looked up under the first engagement that names him.
void AddEmployee(const TXMLOfflineEngagements& list, const Record& member, Transaction& read, qint64 auditID)
{
    const TXMLEmployee employee = list.Employees().Add();
    employee.ID = member["EMPLOYEE_ID"].toInt64();
    employee.FirstName = member["EMPLOYEE_FIRSTNAME"].toString();
    employee.MiddleName = member["EMPLOYEE_MIDDLENAME"].toString();
    employee.LastName = member["EMPLOYEE_LASTNAME"].toString();
    employee.Code = member["EMPLOYEE_CODE"].toString();
    employee.Email = member["EMPLOYEE_EMAIL"].toString();
    employee.Phone = member["EMPLOYEE_PHONE"].toString();
    employee.Mobile = member["EMPLOYEE_MOBILE"].toString();
    employee.Messenger = member["EMPLOYEE_MESSENGER"].toString();
    for (const Query& account :
         read.query(kAccounts, {{"EMPLOYEE_ID", member["EMPLOYEE_ID"]}, {"AUDIT_ID", auditID}})) {
        const TXMLEmployeeAccount added = employee.Accounts().Add();
        added.Account = account["EMPLOYEE_ACCOUNT"].toString();
        added.Type = static_cast<quint8>(account["ACCOUNT_TYPE"].toInt());
    }
}

/// One engagement's folder of the Inbox: its methodology copy, its common data and its raw files.
void WriteEngagement(TSteps& steps, Transaction& read, const Record& audit, const QString& folder)
{
    const qint64 auditID = audit["AUDIT_ID"].toInt64();
    IAuditDataMethods& audits = AuditApp->Audits();
    audits.CloseCurrent();
    IAuditDataMethod& engagement = audits.OpenAudit(auditID);

    steps.Root(engagement.Caption());
    steps.Step(TOfflinePackageWriter::tr("Exporting method"));
    {
        // The inner block frees the method copy before the data export starts. An engagement
        // without a method stops the whole package, since the exception leaves GetOfflineData
        // before Keep().
        const std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetEngagementMethod(auditID);
        if (!method)
            throw Error(TOfflinePackageWriter::tr("The engagement \"%1\" has no method.").arg(engagement.Caption()));
        method->LoadMethod(true);
        method->ExportMethod(folder + kMethodFile, true);
    }
    steps.Root(TOfflinePackageWriter::tr("Exporting data"));
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        engagement.Part<IAuditDataCommonDatasets>().SaveToXML(folder + kCommonFile);
    if (HasModule<IAuditDataOfflineRawFiles>())
        AuditApp->Get<IAuditDataOfflineRawFiles>().ExportEngagement(read, auditID, folder, steps.Parts());
    // "Exporting data", then the engagement's own step.
    steps.EndRoot();
    steps.EndRoot();
}

/// The package's folder with its list of engagements, and its entry in the list of offline copies. Until Keep() a
/// failure takes both away again.
class TPackageFolder
{
public:
    // base has to end in a separator: with "D:/offline/" and id 42 the folder is "D:/offline/42/".
    TPackageFolder(const QString& base, qint64 id) : FBase(base), FFolder(base + QString::number(id) + u'/')
    {
        // Throwing inside the constructor means that the destructor does not run, so a folder that
        // was already there is left untouched.
        if (QFileInfo::exists(FFolder))
            throw Error(TOfflinePackageWriter::tr("The folder of offline data %1 exists already.").arg(FFolder));
        makeFolder(FFolder + kInbox);
    }
    ~TPackageFolder()
    {
        if (!FKept)
            removeFolder(FFolder);
    }
    Q_DISABLE_COPY_MOVE(TPackageFolder)

    const QString& Path() const { return FFolder; }
    QString Inbox() const { return FFolder + kInbox + u'/'; }
    void Keep() { FKept = true; }

private:
    QString FBase;
    QString FFolder;
    bool FKept = false;
};

void AddListItem(const TXMLOfflineDataList& list, qint64 id, const QDateTime& taken, const QString& name)
{
    const TXMLOfflineDataItem item = list.Add();
    item.SetID(id);
    item.SetDate(taken);
    item.SetName(name);
}

// Packs the whole package folder into fileName. A list holding just this package is saved into the
// folder before the folder is added, so that the archive carries the package's ID, date, name and
// database ID with it.
void PackPortableFile(const QString& folder, const QString& fileName, qint64 id, const QDateTime& taken,
                      const QString& name, const QString& databaseID)
{
    const TXMLOfflineDataList own = NewOfflineDataList();
    AddListItem(own, id, taken, name);
    own[0].Element.setAttribute(kDatabaseIDAttribute, databaseID);
    own.Element().document().save(folder + kOfflineListFile);
    ArchiveWriter archive(fileName, ArchiveFormat::SevenZip, ArchiveWriter::kNormal);
    archive.addFolder(folder);
    archive.finish();
}

} // namespace

// An empty selection or a right other than write gives false, while a missing database ID, an
// unusable folder name or a failed write throws. fileName may be empty, in which case no portable
// file is made.
bool TOfflinePackageWriter::GetOfflineData(const QString& givenName, std::vector<qint64> auditIDs,
                                           const QString& fileName)
{
    // The shortened name is used everywhere below, so the server and the lists agree on it.
    const QString name = givenName.left(kNameLength);
    if (auditIDs.empty() || VelServices->GetUser().GetACL("OfflineData") != aclWrite)
        return false;
    IVelDBConnection& connection = VelServices->GetDBConnection();
    connection.PreventOfflineFunctionality();
    if (connection.ID().isEmpty())
        throw Error(tr("The database doesn't have an ID. Give its entry one in File ▸ Databases ▸ Edit, the same on "
                       "every computer that works on this database."));
    const QString base = connection.BaseOfflineFolder();
    if (base.isEmpty())
        throw Error(tr("The database ID \"%1\" cannot name a folder.").arg(connection.ID()));
    // std::ranges::unique drops only adjacent equals, hence the sort: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7. A repeated ID would otherwise be exported and recorded twice.
    std::ranges::sort(auditIDs);
    const auto [first, last] = std::ranges::unique(auditIDs);
    auditIDs.erase(first, last);

    // Both stay open over the whole export. The package entry in write is uncommitted until the
    // files exist, so a failure on the way does not leave the server with a package that has no
    // files.
    Transaction read(VelDM->cnVel, {.readOnly = true});
    Transaction write(VelDM->cnVel);
    const std::optional<Record> taken = write.row(kTakePackage, {{"DATA_NAME", name}});
    if (!taken || (*taken)["DATA_ID"].isNull())
        return false;
    const qint64 id = (*taken)["DATA_ID"].toInt64();
    const QDateTime takenOn = (*taken)["DATA_TAKEN"].toDateTime();

    TSteps steps;
    steps.Root(tr("Fetching data"));
    steps.Step(tr("Prepare folders"));
    TPackageFolder package(base, id);
    xml::Document engagementsDocument;
    const TXMLOfflineEngagements engagements = GetOfflineEngagements(engagementsDocument);
    engagements.Element().setAttribute(kDatabaseIDAttribute, connection.ID());

    steps.Step(tr("Nomenclatures"));
    if (HasModule<INomTickmarks>())
        AuditApp->Get<INomTickmarks>().ExportToRawFile(package.Inbox() + kTickmarksFile);
    steps.EndRoot();

    // Employees already listed. Someone in the teams of engagements 3 and 7 is added while 3 is
    // handled; at 7 insert() reports false and he is skipped.
    std::set<qint64> written;
    int exported = 0;
    for (const qint64 auditID : auditIDs) {
        const std::optional<Record> audit = read.row(kVisibleAudit, {{"AUDIT_ID", auditID}});
        if (!audit)
            continue;
        const QString folder = makeFolder(package.Inbox() + QString::number(auditID)) + u'/';
        for (const Query& member : read.query(kTeam, {{"AUDIT_ID", auditID}}))
            if (written.insert(member["EMPLOYEE_ID"].toInt64()).second)
                AddEmployee(engagements, member.record(), read, auditID);
        WriteEngagement(steps, read, *audit, folder);
        const TXMLOfflineEngagement item = engagements.Add();
        item.ID = auditID;
        item.MethodID = (*audit)["STEP_ID"].toInt64();
        item.Name = (*audit)["STEP_NAME"].toString();
        write.execute(kRecordAudit, {{"DATA_ID", id}, {"AUDIT_ID", auditID}});
        ++exported;
    }
    // Saved after the loop, when the employees and engagements are complete, and before packing,
    // which archives the folder as it stands.
    engagementsDocument.save(package.Path() + kEngagementsFile);

    // The portable file is written beside its name, and takes it only once the server has committed the package: a
    // file of a package that the server never took would be installed elsewhere and worked on, and its return refused.
    const QString portable = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    const QString packed = portable.isEmpty() ? QString() : partialNameBeside(portable);
    // Runs on success too. QFile::remove just returns false for a name that no longer exists, so
    // the guard needs no dismissing after the move.
    const auto removePacked = qScopeGuard([&] {
        if (!packed.isEmpty())
            QFile::remove(packed);
    });
    if (!portable.isEmpty()) {
        steps.Root(tr("Compressing data"));
        PackPortableFile(package.Path(), packed, id, takenOn, name, connection.ID());
        steps.EndRoot();
    }

    // Read and extended before the commit: a damaged list throws while the package can still be
    // dropped. Saving waits for the commit, so the list does not name a package that the server
    // lacks.
    const QString listFile = base + kOfflineListFile;
    const TXMLOfflineDataList list = QFile::exists(listFile) ? LoadOfflineDataList(listFile) : NewOfflineDataList();
    AddListItem(list, id, takenOn, name);
    write.commit();
    read.commit();
    // The server has the package now, so its folder stays whatever follows.
    package.Keep();
    list.Element().document().save(listFile);
    if (!portable.isEmpty()) {
        // A failed move throws after the commit: the package, its folder and the list entry
        // remain, and just the portable file is missing.
        if (const QString failure = moveIntoPlace(packed, portable); !failure.isEmpty())
            throw writeFailure(portable, failure);
    }
    // False here means that none of the requested engagements was visible; the commit has already
    // happened by then.
    return exported > 0;
}

} // namespace quenley
