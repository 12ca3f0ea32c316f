#pragma once

#include "engagement/files/attachments_frame.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "engagement/tickmarks/tickmarks_dm.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The tickmarks of a place with, beside them, the papers the current one refers to and its attached files.
class TAuditDataTickmarksFrameTemplate : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksFrameTemplate)

public:
    /// On the caller's module, which must outlive the frame.
    explicit TAuditDataTickmarksFrameTemplate(TAuditDataTickmarksTemplateDM& dm);
    /// On a module of its own.
    explicit TAuditDataTickmarksFrameTemplate(std::unique_ptr<TAuditDataTickmarksTemplateDM> dm);

    TAuditDataTickmarksTemplateDM& DM() const { return FDM; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    /// Posts a tickmark being edited; the list itself is read-only, so this is for a caller's own variant.
    void Save();
    /// The IDs of the selected tickmarks, else of the focused one.
    std::vector<qint64> SelectedTickmarkIDs() const;
    void DeleteSelected();

    DataGrid dgTickmarks{"dgTickmarks"};
    Action acAddTickmark;
    Action acEditTickmark;
    Action acTickmarkDetails;
    Action acDeleteTickmark;
    Action acAddRef;
    Action acRemoveRef;

protected:
    Layout BuildLayout() override;
    /// A page that is entered again shows what others stored meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    qint64 FocusedID() const;
    /// Whether the tickmark in focus, or every selected one, may be changed or deleted where it is linked.
    bool FocusedLinksChangeable() const;
    bool SelectedLinksChangeable() const;
    void Focus(const Value& tickmarkID);
    /// Whether a tickmark may be added, edited or deleted here.
    bool CanChange();
    /// Whether the papers a tickmark refers to may be linked and unlinked here.
    bool CanChangeLinks() const;

    std::unique_ptr<TAuditDataTickmarksTemplateDM> FOwnDM;
    TAuditDataTickmarksTemplateDM& FDM;
    bool FReadOnly = false;
    TInstance<TAuditDataStepItemsFrameTemplate> fraRefItems;
    TInstance<TAuditDataAttachmentsFrameTemplate> fraAttachments;
};

/// "Tickmarks" of one working paper, on a window of their own.
class TAuditDataTickmarksForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksForm)

public:
    explicit TAuditDataTickmarksForm(IAuditDataItem& item);

    TAuditDataTickmarksStepItemDM DM;
    TInstance<TAuditDataTickmarksFrameTemplate> fraTickmarks;
    Action acCloseTickmarks;

protected:
    Layout BuildLayout() override;
    void DoClose(TCloseAction& action) override;
};

/// Registers the papers' tickmarks and the Tickmarks page of their windows.
void RegisterEngagementTickmarks();

} // namespace quenley
