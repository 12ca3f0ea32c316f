#include "practice/crm/client_work/attachments_tab.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

const Sql kContractor{"select CONTRACTOR_ID, FOLDER_ID from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID"};
const Sql kFolder{"select AFOLDER_ID from CRM_CONTRACTOR_FOLDER(:CONTRACTOR_ID)"};

} // namespace

TAuditCRMContractorsFrameDetailsAttachments::TAuditCRMContractorsFrameDetailsAttachments()
{
    FFiles.OnBeforeAttach = [this](TAuditDataAttachmentsTemplateDM&) { BeforeAttach(); };
    // Pinning is for the files that an engagement hands on to the next one.
    FAttachments.dgAttachments.column("FILE_PINNED").hidden().internal();
    FAttachments.setObjectName("FAttachments");
}

Layout TAuditCRMContractorsFrameDetailsAttachments::BuildLayout()
{
    return Column{Item{FAttachments}.noCaption().stretch(1)}.flush();
}

void TAuditCRMContractorsFrameDetailsAttachments::OpenDataSets()
{
    FClientFound = false;
    FFolderID = {};
    if (!ContractorID().isNull()) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::optional<Record> client = read.row(kContractor, {{"CONTRACTOR_ID", ContractorID()}});
        read.commit();
        FClientFound = client.has_value();
        if (client)
            FFolderID = (*client)["FOLDER_ID"];
    }
    if (FFolderID == FFiles.FolderID())
        FFiles.RefreshData();
    else
        FFiles.SetFolderID(FFolderID);
    // Files go into a folder that the client's rights govern, which only a client that exists can have.
    FFiles.EnabledWithoutFolder = FClientFound;
    // An offline copy's return carries no client's files back.
    FFiles.SetReadOnly(VelServices->GetUser().GetACL("Contractors") != aclWrite ||
                       VelServices->GetDBConnection().IsOffline());
}

void TAuditCRMContractorsFrameDetailsAttachments::CloseDataSets()
{
    FFiles.CloseDataSets();
    FFiles.EnabledWithoutFolder = false;
}

void TAuditCRMContractorsFrameDetailsAttachments::BeforeAttach()
{
    if (FFolderID.isNull() && FClientFound) {
        // Committed at once: the folder stands whether or not the files that follow are stored.
        Transaction write(VelDM->cnVel);
        write.start();
        FFolderID = write.scalar(kFolder, {{"CONTRACTOR_ID", ContractorID()}});
        write.commit();
    }
    FFiles.SetFolderID(FFolderID);
}

} // namespace quenley
