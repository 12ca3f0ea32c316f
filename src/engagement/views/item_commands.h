#pragma once

#include "core/modules/engagement.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/layout/layout.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QTreeWidgetItem;
class QWidget;

namespace quenley {

class TAuditDataFrameSettings;

/// When the review commands of a working paper are open to the current user. The sections' tree, the papers' list
/// and the pop-up menus all follow these, judging the paper by its stored level. None is offered on a locked
/// engagement, whose marks the server keeps as they are.
struct TItemReviewRules
{
    /// "Completed" and "Uncompleted": at least Full access, and the paper is not signed off for him: nobody has
    /// reviewed it, and one that a colleague completed is that colleague's to take back, or a controller's. The server
    /// refuses the mark otherwise.
    static bool CanComplete(IAuditDataItem& item);
    /// Replacing the paper's content, as "Load from file" does: the server's rule for a paper's content, which is
    /// completion's: at least Full access, not signed off for him, on an engagement not locked.
    static bool CanChangeContent(IAuditDataItem& item);
    /// "Checked": a controller, the manager or the partner with at least Full access to the paper, while it lacks the
    /// mark that this user would set.
    static bool CanCheck(const IAuditDataItem& item, IAuditDataMethod& engagement);
    /// "Not checked": at least Full access and a mark of the user's own review to take back (MarksTakenBack); then the
    /// partner always, the manager until the partner has checked, a controller until the manager or the partner has.
    static bool CanUncheck(const IAuditDataItem& item, IAuditDataMethod& engagement);
    /// "Edit structure": the engagement's methodology may be changed, and it is not completed.
    static bool CanEditStructure(IAuditDataMethod& engagement);
    /// "New task": the right to the practice's tasks, where the engagement has a project plan, and the engagement is
    /// open: the task is linked to its paper or section, which a locked engagement refuses.
    static bool CanCreateTask(IAuditDataMethod& engagement);
};

/// Opens the engagement's copy of the paper in its kind's editor; false when nothing was stored. Refuses a completed
/// engagement, an offline copy and a user who may not change the methodology.
bool MethodEdit(IAuditDataItem& item);

/// Shows the paper's attached files in their window; true when something changed. Without the feature that stores
/// attached files, the paper's default action.
bool EditAttachments(IAuditDataItem& item);

/// The paper can go out by e-mail: its kind offers it and the program has messaging.
bool CanSendByEmail(IAuditDataItem& item);

/// A new task of the engagement's project plan for these papers and sections.
void NewTask(IAuditDataMethod& engagement, const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs);

/// The commands on the focused working paper, shared by the windows that list papers. `focused` finds the paper
/// anew each time, as papers are freed when their section reloads; `changed` redraws its row after a command;
/// `reload` reads the paper's list again after its structure changed.
class TItemCommands
{
    Q_DECLARE_TR_FUNCTIONS(TItemCommands)

public:
    using TFocused = std::function<IAuditDataItem*()>;

    TItemCommands(QObject* owner, IAuditDataMethod& engagement, TFocused focused, std::function<void()> changed,
                  std::function<void()> reload = {});

    /// Where a paper is opened: on its comment mark, on its attachment mark, or anywhere else.
    enum class TOpenPlace { Comment, Attachments, Other };
    /// What a double click or Enter does on the focused paper. A paper that the user may not read opens nothing.
    void Open(TOpenPlace place);

    /// The commands in their toolbar order, with `more` before the view commands at the end.
    void AddTo(QToolBar& toolbar, bool withUncheck, const QList<QAction*>& more);
    /// Leaves out completion and review, as well as errors and findings, for engagements that are no audits; the
    /// single tree does so for projects, contracts and the like.
    void HideReviewOutsideAudits() { FReviewOnlyInAudits = true; }
    /// A paper's identified risks and control activities are offered in projects too; the list of a section's papers
    /// leaves them out there.
    void OfferRisksInProjects() { FRisksInProjects = true; }
    /// Where sections are listed with the papers, "New task" makes a task for the focused section too.
    void SetFocusedSection(std::function<IAuditDataStep*()> focused) { FFocusedSection = std::move(focused); }

    Action acItemEdit;
    Action acItemView;
    Action acItemLoadFromFile;
    Action acItemSaveToFile;
    Action acItemSendByEmail;
    Action acItemNewTask;
    Action acItemErrors;
    Action acItemInfo;
    Action acItemAscertainments;
    Action acItemRisks;
    Action acItemControlActivities;
    Action acItemAttachments;
    Action acItemComment;
    Action acItemTickmarks;
    Action acItemTimesheet;
    Action acItemComplete;
    Action acItemCheck;
    Action acItemUncheck;
    Action acItemGeneralSettings;
    Action acItemStructure;

private:
    TAuditAccessLevel FocusedLevel() const;
    bool CompleteEnabled();
    /// The engagement is an audit, which has errors and findings.
    bool IsAudit() const;
    bool RisksShown() const;
    bool ReviewShown() const { return !FReviewOnlyInAudits || IsAuditKind(FEngagement.EngagementKind()); }
    /// Opens what another feature keeps for the focused paper.
    template <class Companion>
    Companion& FocusedPart()
    {
        return FFocused()->template Part<Companion>();
    }
    /// A file paper that the user may change.
    bool FileEnabled() const;
    /// Whether the focused paper may take its document from a file now.
    bool MayTakeFile() const;

    IAuditDataMethod& FEngagement;
    TFocused FFocused;
    std::function<void()> FChanged;
    std::function<void()> FReload;
    bool FReviewOnlyInAudits = false;
    bool FRisksInProjects = false;
    std::function<IAuditDataStep*()> FFocusedSection;
};

/// The team leader's properties mode of an engagement window: its command, Save and Cancel, and the panel below the
/// window that holds the permission frame while the mode lasts.
class TDescriptionPanel;

class TPropertiesModeCommands
{
    Q_DECLARE_TR_FUNCTIONS(TPropertiesModeCommands)

public:
    TPropertiesModeCommands(QObject* owner, IAuditDataMethod& engagement, std::function<void()> enter,
                            std::function<void(bool save)> leave, std::function<bool()> inMode);

    /// "Active step/document" on the bar of Save and Cancel, for the layouts that switch the focused section or paper
    /// on and off: `active` tells its state, `setActive` changes it.
    void OfferActive(std::function<bool()> active, std::function<void(bool)> setActive);

    /// The window's content above the panel, with a handle between them that the user can drag.
    Layout WithPanelBelow(Layout content) const;
    /// Shows the panel with the height it asks for, but no more than half of the room. Where the panel lists the team
    /// beside that, the descriptions give way, so that the sections and papers whose access is set keep several rows.
    void ShowPanel(std::initializer_list<TDescriptionPanel*> descriptions = {});
    /// Hides the panel, and shows the descriptions again as they were.
    void HidePanel();
    /// Before the window closes, or lets its engagement go: while the mode holds changes, asks "Apply updates?" and
    /// leaves the mode with the answer. False when the user cancels, and the window stays in the mode with its changes.
    bool LetGo(QWidget& window, bool hasChanges) const;

    /// The panel with its bar of Save and Cancel; the permission frame is placed in it on entering.
    QWidget* pnlSettings;
    Action acEditPropertiesMode;
    Action acPSave;
    Action acPCancel;
    Action acPActive;

private:
    QToolBar* bdcSettingsTop;
    const IAuditDataMethod& FEngagement;
    std::function<bool()> FInMode;
    std::function<void(bool save)> FLeave;
    std::vector<TDescriptionPanel*> FGivenWay;
};

/// "Create engagement file": the engagement written out for a web browser, there once the feature that writes it has
/// registered. The main window stands aside while it runs.
class TEngagementFileCommand
{
    Q_DECLARE_TR_FUNCTIONS(TEngagementFileCommand)

public:
    /// `auditsOnly` leaves it out for projects, contracts and the like.
    TEngagementFileCommand(QWidget* owner, IAuditDataMethod& engagement, bool auditsOnly);

    Action acCreateAuditArchive;
};

/// The read-only description below a list of sections or papers, and the command that shows and hides it.
class TDescriptionPanel
{
    Q_DECLARE_TR_FUNCTIONS(TDescriptionPanel)

public:
    /// `toggled` runs after the panel was shown or hidden; the command's hint is "Description panel" unless `hint`
    /// gives another.
    TDescriptionPanel(QObject* owner, std::function<void()> toggled, const QString& hint = {});

    /// The panel's height in lines of text, under the sections and under the papers alike.
    static constexpr int kLines = 5;

    bool Shown() const { return acDescription.isChecked(); }
    /// The text while the panel is shown; otherwise it is emptied.
    void Show(const QString& text);
    /// Makes the frame's content: the toolbar, and the list above the panel in a splitter.
    void PlaceBelow(QWidget& frame, QToolBar& toolbar, QWidget& list);
    /// Out of sight for a while, whatever the command says; after that, as the command says.
    void GiveWay(bool on);
    /// The height of the panel placed below a list, as the user dragged it, to be stored: while it is out of sight,
    /// the height it had, or the one restored. A height that the panel cannot take is passed over.
    QString StoredHeight() const;
    void RestoreHeight(const QString& stored);

    QGroupBox* gbDescription;
    QPlainTextEdit* meDescription;
    Action acDescription;

private:
    QSplitter* splBottom = nullptr;
    int FHeight = 0;
};

/// The IDs kept under `role` in the node and its parents, from the top down.
QList<qint64> NodePath(QTreeWidgetItem* node, int role);
/// The section at the end of such a path from the engagement's root; null when one of them has gone.
IAuditDataStep* StepAtPath(IAuditDataMethod& engagement, QList<qint64> path);

} // namespace quenley
