#pragma once

#include "engagement/files/attachments_dm.h"
#include "engagement/files/attachments_frame.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// The "Attached files" tab of the client windows: the files of the client's folder. A client without a folder can
/// attach files at once; its first attachment gives it one.
class TAuditCRMContractorsFrameDetailsAttachments : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsAttachments)

public:
    TAuditCRMContractorsFrameDetailsAttachments();

    /// The client's folder as last read or given; null while it has none.
    const Value& FolderID() const { return FFolderID; }

    TAuditDataAttachmentsTemplateDM FFiles;
    TInstance<TAuditDataAttachmentsFrameTemplate> FAttachments{FFiles};

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    /// Gives the files about to be attached their folder, and makes it first when the client has none.
    void BeforeAttach();

    bool FClientFound = false;
    Value FFolderID;
};

} // namespace quenley
