#pragma once

#include "core/modules/engagement.h"
#include "platform/widgets/actions/action.h"

#include <QCoreApplication>

#include <functional>

namespace quenley {

/// When the review commands of a working paper are open to the current user. The sections' tree, the papers' list
/// and the pop-up menus all follow these, judging the paper by its stored level.
struct TItemReviewRules
{
    /// "Completed" and "Uncompleted": at least Full access, and nobody has checked it yet.
    static bool CanComplete(const IAuditDataItem& item);
    /// "Checked": a controller, the manager or the partner, while the paper lacks the mark that this user would set.
    static bool CanCheck(const IAuditDataItem& item, IAuditDataMethod& engagement);
    /// "Not checked": the partner always, the manager until the partner has checked, a controller until the manager
    /// or the partner has.
    static bool CanUncheck(const IAuditDataItem& item, IAuditDataMethod& engagement);
};

/// The commands on the focused working paper, shared by the windows that list papers. `focused` finds the paper
/// anew each time, as papers are freed when their section reloads; `changed` redraws its row after a command.
class TItemCommands
{
    Q_DECLARE_TR_FUNCTIONS(TItemCommands)

public:
    using TFocused = std::function<IAuditDataItem*()>;

    TItemCommands(QObject* owner, IAuditDataMethod& engagement, TFocused focused, std::function<void()> changed);

    Action acItemEdit;
    Action acItemView;
    Action acItemLoadFromFile;
    Action acItemSaveToFile;
    Action acItemComment;
    Action acItemComplete;
    Action acItemCheck;
    Action acItemUncheck;

private:
    TAuditAccessLevel FocusedLevel() const;
    bool CompleteEnabled();
    /// A file paper that the user may change.
    bool FileEnabled() const;

    IAuditDataMethod& FEngagement;
    TFocused FFocused;
    std::function<void()> FChanged;
};

} // namespace quenley
