#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_frame.h"

#include <functional>

namespace quenley {

/// The kind of element whose permissions the panel edits: a section, a paper, or a paper that a checklist question or
/// a program procedure refers to.
enum TACLItem { aiStep, aiItem, aiChecklistRef, aiProgramRef };

/// The panel on which the team leader sets each member's access and save right on a section or a paper, and the
/// element's active, visible, to-be-completed and to-be-checked flags. Everything is written in one transaction of
/// the panel's, kept until Close: Save commits, Cancel rolls back. One transaction for every kind keeps a recursive
/// change of a section from locking the rows that the next change of a paper writes.
class TAuditDataFrameSettings : public TTemplateFrameLayoutControl
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameSettings)

public:
    TAuditDataFrameSettings();
    ~TAuditDataFrameSettings() override;

    qint64 ID() const { return FID; }
    void SetID(qint64 id) { FID = id; }
    /// The referenced paper, for the reference kinds; ID is then the referring question or procedure.
    qint64 StepitemID() const { return FStepitemID; }
    void SetStepitemID(qint64 id) { FStepitemID = id; }
    qint64 AuditID() const { return FAuditID; }
    void SetAuditID(qint64 auditID) { FAuditID = auditID; }
    TACLItem ACLItem() const { return FACLItem; }
    void SetACLItem(TACLItem kind);

    /// Drops whatever was pending and shows the current element.
    void Open();
    /// Reads the element's members and flags again; what was typed is written first.
    void RefreshItems();
    /// Writes or discards every change since Open. A window that keeps changes of its own writes them in `alsoWrite`,
    /// in the panel's transaction before it commits: both are stored or, when either is refused, neither, and the
    /// panel stays open with its changes.
    void Close(bool save, const std::function<void(Transaction&)>& alsoWrite = {});
    /// Whether Close with Save would store anything: a level or a flag written since Open, or one being typed.
    bool HasChanges() const;

    /// Switches the element on or off as "Active item" does, written with the panel's other changes.
    void SetElementActive(bool active);

    /// Where a window edits the flags itself, the panel shows only the team.
    void SetSettingsShown(bool shown) { FSettingsShown = shown; }
    /// Whether the panel has anything to show: the team's levels on a server, or the element's flags.
    bool ShowsAnything() const { return !FEmbedded || FSettingsShown; }

    DataSet& Team() { return ibdsPTeam; }
    DataSet& Settings() { return ibdsPSettings; }

protected:
    Layout BuildLayout() override;

private:
    void Define();
    void SetLevel(int level);
    void ApplyRecursive();
    Params ElementParams() const;

    qint64 FID = -1;
    qint64 FStepitemID = -1;
    qint64 FAuditID = -1;
    TACLItem FACLItem = aiStep;
    bool FEmbedded;
    bool FSettingsShown = true;
    Transaction FTransaction;
    DataSet ibdsPSettings;
    DataSet ibdsPTeam;

public:
    Action acPACLInherited;
    Action acPACLNone;
    Action acPACLRead;
    Action acPACLFull;
    Action acPACLController;
    Action acPACLApplyRecursive;
    Action acPACLApplyRecursiveAll;
};

/// The permissions panel of an engagement window, made in `panel` the first time the window enters its properties
/// mode and set to the window's engagement.
void PrepareSettingsFrame(TAuditDataFrameSettings*& frame, QWidget& panel, qint64 auditID, bool settingsShown = true);

} // namespace quenley
