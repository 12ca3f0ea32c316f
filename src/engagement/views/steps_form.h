#pragma once

#include "core/modules/engagement.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/section_nodes.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

class TAuditDataFrameItems;
class TAuditDataFrameSettings;

/// The engagement in its tree-and-list layout: the sections on the left, the papers of the focused one on the right.
/// Sections are read level by level as their nodes open, and dropped again when they close. Nodes keep section IDs
/// only, since the engagement frees its objects when it reloads.
class TAuditDataStepsForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepsForm)

public:
    explicit TAuditDataStepsForm(IAuditDataMethod& method);
    ~TAuditDataStepsForm() override;
    const std::type_info& Class() const override { return typeid(TAuditDataStepsForm); }

    qint64 AuditID() const { return FMethod.AuditID(); }
    /// The section of the node, found again from the root; null when it has gone.
    IAuditDataStep* StepOf(QTreeWidgetItem* node) const;
    IAuditDataStep* FocusedStep() const;
    QTreeWidget& Sections() const { return *vtlSections; }
    TAuditDataFrameItems& Items() const { return *fraItems; }
    /// The permission panel, while the window is in properties mode.
    TAuditDataFrameSettings* Permissions() const { return aclf; }
    bool EditProps() const { return FEditProps; }

    /// The team leader's mode in which hidden and inactive sections and papers are listed too, and the panel below
    /// sets permissions and flags of the focused one; leaving it with Save stores them all, with Cancel none.
    void EnterEditPropMode();
    void LeaveEditPropMode(bool save);

protected:
    Layout BuildLayout() override;
    /// In properties mode with changes pending, asks whether to save them.
    bool CloseQuery() override;

private:
    bool HasPropertyChanges() const;
    void LoadEngagement();
    /// Lists the subsections below the node, or the engagement's own node when there is none.
    void FillSectionNode(QTreeWidgetItem* node);
    /// Whether the section has subsections to list: in properties mode hidden and inactive ones count too.
    bool HasSubsections(IAuditDataStep& step) const;
    void FocusChanged(QTreeWidgetItem* node, QTreeWidgetItem* previous);
    void ShowSectionItems(QTreeWidgetItem* node);
    void ShowAccess(TAuditAccessLevel level, bool known);
    void SectionMenu(const QPoint& at);
    void RefreshSettingsTarget();
    void ApplyWordWrap();
    /// The section or paper that the permission panel edits.
    IAuditDataElement* SettingsTarget();
    void SetTargetActive(bool active);

    IAuditDataMethod& FMethod;
    QTreeWidget* vtlSections;
    QLabel* lbAccess;
    TAuditDataFrameItems* fraItems;
    TAuditDataFrameSettings* aclf = nullptr;
    bool FEditProps = false;
    bool FUseItems = false;
    TSectionNodes FNodes;
    /// The application's focus, which moves while the window's widgets are destroyed, after this object is gone.
    QMetaObject::Connection FFocusWatch;

public:
    Action acStepsExpandAll;
    Action acStepsCollapseAll;
    TDescriptionPanel Description;
    Action acStepsWordWrap;
    TPropertiesModeCommands Props;
    TEngagementFileCommand Archive;
    Action acClose;
};

/// Registers the engagement windows with the open engagement.
void RegisterEngagementViews();

} // namespace quenley
