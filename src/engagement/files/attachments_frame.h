#pragma once

#include "engagement/files/attachments_dm.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_frame.h"

#include <memory>

namespace quenley {

/// The grid of one folder's attached files with their commands, over a data module that the owner hands in or that
/// the frame makes for itself.
class TAuditDataAttachmentsFrameTemplate : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAttachmentsFrameTemplate)

public:
    /// On the caller's module, which must outlive the frame.
    explicit TAuditDataAttachmentsFrameTemplate(TAuditDataAttachmentsTemplateDM& dm);
    /// On a module of its own.
    TAuditDataAttachmentsFrameTemplate();

    TAuditDataAttachmentsTemplateDM& DM() const { return FDM; }

    /// These take the files as the dialogs would hand them over.
    void Attach(const QStringList& fileNames);
    void AttachAsShortcuts(const QStringList& fileNames);
    void Paste();

    DataGrid dgAttachments;

    Action acFView;
    Action acEdit;
    Action acFAddFile;
    Action acFAddAsShortcut;
    Action acFRemove;
    Action acFSaveToFile;
    Action acFRename;
    Action acDescription;
    Action acPinned;
    /// The same as acPinned, as the grid's menu names it.
    Action miPinned;
    Action acPaste;
    Action acEditInternal;
    Action acEditExternal;
    Action acViewInternal;
    Action acViewExternal;

protected:
    Layout BuildLayout() override;

private:
    qint64 CurrentID() const;
    void EditText(bool name);
    void Remove();
    void SaveCurrent();

    std::unique_ptr<TAuditDataAttachmentsTemplateDM> FOwnDM;
    TAuditDataAttachmentsTemplateDM& FDM;
};

} // namespace quenley
