/*
 * Holds the editors of an activity: a common base for the assignee choice, a full frame, and a
 * short frame for the first part of the next activity. The full frame embeds the short one while
 * the record is completed and names a next kind, and rebuilds it as those inputs change. The two
 * frames have separate modules but share transactions. On saving, the full frame passes its result
 * and the link between the records along, then lets its own module write both.
 */
#include "practice/work/activities/activity_frames.h"

#include "platform/system/error.h"

namespace quenley {

TPMTasksActivityFrame::TPMTasksActivityFrame(std::unique_ptr<TPMTasksActivityDM> dm) : FDM(std::move(dm))
{
    cbChangeAssignee.setObjectName("cbChangeAssignee");
    cbChangeAssignee.setText(tr("Change assignee"));
}

void TPMTasksActivityFrame::DoCreate()
{
    // A chosen assignee keeps the box checked: the choice is cleared in its list, not here.
    connect(&cbChangeAssignee, &QCheckBox::toggled, this, [this](bool checked) {
        // Unchecking the box while an assignee is chosen checks it again. The nested signal
        // carries true, so it ends there. The open and empty tests come first because the box can
        // change before a record is loaded.
        if (!checked && Activity().isOpen() && !Activity().isEmpty() && !Activity()["NEW_ASSIGNEE"].isNull())
            cbChangeAssignee.setChecked(true);
    });
    // Choosing an assignee checks the box, but clearing the choice does not uncheck it.
    Activity().onChange("NEW_ASSIGNEE", [this] {
        if (!Activity()["NEW_ASSIGNEE"].isNull())
            cbChangeAssignee.setChecked(true);
    });
    FDM->Kind().FrameCreated(*this);
}

Layout TPMTasksActivityFrame::AssigneeRow()
{
    // The list also shows when the record has an assignee, so a stored handover is never hidden.
    return Across{Item{cbChangeAssignee}, Input{"NEW_ASSIGNEE"}.noCaption().stretch(1).visibleWhen([this] {
                      return cbChangeAssignee.isChecked() ||
                             (Activity().isOpen() && !Activity().isEmpty() && !Activity()["NEW_ASSIGNEE"].isNull());
                  })};
}

void TPMTasksActivityFrame::LoadData()
{
    FDM->LoadData();
    // The record is added after loading because its defaults depend on the task's options.
    if (FDM->IsNew())
        FDM->AppendNew();
    // The box is set from the record at the end, so a reload leaves no earlier state behind.
    cbChangeAssignee.setChecked(!Activity().isEmpty() && !Activity()["NEW_ASSIGNEE"].isNull());
}

void TPMTasksActivityFrame::UnloadData()
{
    FDM->UnloadData();
}

void TPMTasksActivityFrame::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    FDM->SetReadOnly(readOnly);
    cbChangeAssignee.setEnabled(!readOnly);
}

// Makes an unchecked box mean no handover at the time of saving, whatever the record still holds.
void TPMTasksActivityFrame::DropUncheckedHandover()
{
    if (!cbChangeAssignee.isChecked() && !Activity().isEmpty() && !Activity()["NEW_ASSIGNEE"].isNull())
        Activity().set("NEW_ASSIGNEE", Value());
}

// The first part of the next activity.

TPMTasksActivityInitialFrame::TPMTasksActivityInitialFrame(const TTaskActivityType& kind, qint64 taskID,
                                                           Transaction& read, Transaction& update)
    : TPMTasksActivityFrame(std::make_unique<TPMTasksActivityDM>(kind, TActivityPart::Initial, taskID, read, update))
{
    cbUseResult.setObjectName("cbUseResult");
    cbUseResult.setText(tr("Use result from previous activity as instructions"));
}

Layout TPMTasksActivityInitialFrame::BuildLayout()
{
    // When the task's options copy the result anyway, the box has no choice to offer and is
    // hidden. When it is checked, the instructions are hidden too, as saving replaces them.
    return Column{DM().Kind().OwnLayout(*this, TActivityPart::Initial),
                  Item{cbUseResult}.visibleWhen([this] { return !DM().Options().CopyResultToInit; }),
                  Group{tr("Instructions"), Input{"ACTIVITY_NOTE"}.memo().noCaption().lines(3)}
                      .named("lgInitialInstructions")
                      .visibleWhen([this] { return !cbUseResult.isChecked(); }),
                  AssigneeRow()}
        .of(Activity())
        .flush();
}

void TPMTasksActivityInitialFrame::LoadData()
{
    TPMTasksActivityFrame::LoadData();
    // The options are known only once the data is loaded.
    if (DM().Options().CopyResultToInit)
        cbUseResult.setChecked(true);
}

void TPMTasksActivityInitialFrame::SaveData()
{
    // This only posts the record into its data set; the module of the full frame writes it during
    // its own save.
    DropUncheckedHandover();
    DM().PostEdits();
}

// The whole activity.

TPMTasksActivityEditFrame::TPMTasksActivityEditFrame(const TTaskActivityType& kind, qint64 taskID,
                                                     const Value& activityID)
    : TPMTasksActivityFrame(std::make_unique<TPMTasksActivityDM>(kind, TActivityPart::Edit, taskID, activityID)),
      FNextLayout(&NextActivityHost)
{
    cbCreateNext.setObjectName("cbCreateNext");
    cbCreateNext.setText(tr("Create new activity"));
    NextActivityHost.setObjectName("NextActivityHost");
    FNextLayout.setContentsMargins(0, 0, 0, 0);
}

TPMTasksActivityEditFrame::~TPMTasksActivityEditFrame()
{
    // The module is left with no pointer to the next frame's module, which goes away with its
    // host.
    FDM->SetSubsequent(nullptr);
}

bool TPMTasksActivityEditFrame::IsCompleted() const
{
    return Activity().isOpen() && !Activity().isEmpty() && Activity()["ACTIVITY_STAGE"].toInt() == 1;
}

// A next activity is made only if none is linked yet, this one is completed, a kind is chosen, and
// either the box is checked or the task's options demand a successor.
bool TPMTasksActivityEditFrame::NextWanted() const
{
    return FCanCreateNextActivity && IsCompleted() && (cbCreateNext.isChecked() || DM().Options().EndWithFinal) &&
           !Activity()["NEXT_ACTIVITY_TYPE"].isNull();
}

Layout TPMTasksActivityEditFrame::BuildLayout()
{
    // Completion is not tested here because the whole result group is hidden until then.
    const auto canChooseNext = [this] {
        return FCanCreateNextActivity && (cbCreateNext.isChecked() || DM().Options().EndWithFinal);
    };
    return Column{
        DM().Kind().OwnLayout(*this, TActivityPart::Edit),
        Group{tr("Activity details"),
              Group{tr("Instructions"), Input{"ACTIVITY_NOTE"}.memo().noCaption().lines(3)}.collapsible().named(
                  "lgInstructions"),
              AssigneeRow()}
            .named("lgActivityDetails"),
        Input{"ACTIVITY_STAGE"},
        Group{tr("Activity result"), Input{"ACTIVITY_RESULT"}.memo().lines(3),
              Across{Item{cbCreateNext}.visibleWhen(
                         [this] { return FCanCreateNextActivity && !DM().Options().EndWithFinal; }),
                     Label{tr("Subsequent activity")}.visibleWhen(
                         [this] { return FCanCreateNextActivity && DM().Options().EndWithFinal; }),
                     Input{"NEXT_ACTIVITY_TYPE"}.noCaption().stretch(1).visibleWhen(canChooseNext)}}
            .named("lgActivityResult")
            .visibleWhen([this] { return IsCompleted(); }),
        Group{tr("New activity"), Item{NextActivityHost}.noCaption()}.named("lgNewActivity").visibleWhen([this] {
            return fraNextActivity != nullptr;
        })}
        .of(Activity())
        .flush();
}

void TPMTasksActivityEditFrame::DoCreate()
{
    TPMTasksActivityFrame::DoCreate();
    // The box, the next kind and the stage all feed NextWanted, so a change to any of them checks
    // again whether the frame is needed.
    connect(&cbCreateNext, &QCheckBox::toggled, this, [this] { UpdateNextActivity(); });
    Activity().onChange("NEXT_ACTIVITY_TYPE", [this] { UpdateNextActivity(); });
    Activity().onChange("ACTIVITY_STAGE", [this] { UpdateNextActivity(); });
}

void TPMTasksActivityEditFrame::LoadData()
{
    TPMTasksActivityFrame::LoadData();
    // A stored link means that the next activity exists already, so no second one is offered.
    FCanCreateNextActivity = Activity().isEmpty() || Activity()["NEXT_ACTIVITY_ID"].isNull();
    if (DM().Options().HideInitialOnEdit)
        LayoutControl().restoreState("lgInstructions=collapsed");
    // Setting the box can fire its signal, but UpdateNextActivity ignores it until FLoaded is set.
    // The frame is therefore decided once, by the call below.
    cbCreateNext.setChecked(DM().Options().EndWithFinal);
    FLoaded = true;
    UpdateNextActivity();
}

void TPMTasksActivityEditFrame::FreeNextActivity()
{
    if (!fraNextActivity)
        return;
    // The module lets go of the next one before it is deleted, so a later save cannot reach it.
    // Clearing FNextKind allows the same kind to be built again.
    FDM->SetSubsequent(nullptr);
    fraNextActivity->UnloadData();
    delete fraNextActivity;
    fraNextActivity = nullptr;
    FNextKind.clear();
}

void TPMTasksActivityEditFrame::UpdateNextActivity()
{
    if (!FLoaded)
        return;
    const QString kind = NextWanted() ? Activity()["NEXT_ACTIVITY_TYPE"].toString() : QString();
    // Nothing is rebuilt while the kind is the same and the frame's presence agrees with it, so
    // text typed there survives. With no kind and no frame both sides are false and the call ends
    // here.
    if (kind == FNextKind && (fraNextActivity != nullptr) == !kind.isEmpty())
        return;
    // Changing the kind or clearing the completed mark discards what was entered for the next
    // activity.
    FreeNextActivity();
    if (kind.isEmpty())
        return;
    // The new frame gets this module's transactions, so both records are stored or lost together.
    auto frame = std::make_unique<TInstance<TPMTasksActivityInitialFrame>>(
        TTaskActivityFactory::GetActivityType(kind), DM().TaskID(), DM().ReadTransaction, DM().UpdateTransaction);
    // Only a loaded frame is put in place. If loading throws, the pointer frees it, and FNextKind
    // stays empty so that the next change tries again.
    frame->LoadData();
    fraNextActivity = frame.release();
    FNextLayout.addWidget(fraNextActivity);
    FNextKind = kind;
    FDM->SetSubsequent(&fraNextActivity->DM());
    LayoutControl().item("lgNewActivity").setCaption(TTaskActivityFactory::Caption(kind));
}

void TPMTasksActivityEditFrame::SaveData()
{
    // This comes first because the checks below read the record.
    Activity().collectEdits();
    // The check precedes every change to the two records. A final kind is exempt, since it may end
    // the chain without a successor.
    if (IsCompleted() && DM().Options().EndWithFinal && !fraNextActivity && !DM().Kind().IsFinalActivity())
        throw Error(tr("You must choose a subsequent activity."));
    DropUncheckedHandover();
    if (fraNextActivity) {
        DataSet& next = fraNextActivity->Activity();
        // The result replaces any instructions typed for the next activity, and has to be set
        // before that record is posted.
        if (fraNextActivity->cbUseResult.isChecked() || DM().Options().CopyResultToInit)
            next.set("ACTIVITY_NOTE", Activity()["ACTIVITY_RESULT"]);
        fraNextActivity->SaveData();
        // The next record has its key since it was appended, so the link can be set before either
        // is written. A repeated save finds the same key and leaves the field alone.
        if (Activity()["NEXT_ACTIVITY_ID"] != next["ACTIVITY_ID"])
            Activity().set("NEXT_ACTIVITY_ID", next["ACTIVITY_ID"]);
    } else if (Activity()["NEXT_ACTIVITY_ID"].isNull() && !Activity()["NEXT_ACTIVITY_TYPE"].isNull()) {
        // A kind chosen for a next activity that is not made names nothing.
        Activity().set("NEXT_ACTIVITY_TYPE", Value());
    }
    // If this throws, the code below is skipped and the next frame stays with its entries for
    // another attempt.
    DM().SaveData();
    if (fraNextActivity) {
        // The next activity is stored: from now on this one has its link, and the next one is edited in its own right.
        FCanCreateNextActivity = false;
        // The flag is cleared first, so no later change of kind or stage builds another next
        // activity.
        FreeNextActivity();
    }
}

void TPMTasksActivityEditFrame::UnloadData()
{
    // The next frame goes first because its module works in this one's transactions.
    FreeNextActivity();
    FLoaded = false;
    TPMTasksActivityFrame::UnloadData();
}

void TPMTasksActivityEditFrame::SetReadOnly(bool readOnly)
{
    TPMTasksActivityFrame::SetReadOnly(readOnly);
    cbCreateNext.setEnabled(!readOnly);
}

std::unique_ptr<TPMTasksActivityEditFrame> CreateActivityEditFrame(const QString& kind, qint64 taskID,
                                                                   qint64 activityID)
{
    // The task may be given as -1 here; the module finds it from the activity when it loads.
    return std::make_unique<TInstance<TPMTasksActivityEditFrame>>(TTaskActivityFactory::GetActivityType(kind), taskID,
                                                                  Value(activityID));
}

std::unique_ptr<TPMTasksActivityEditFrame> CreateActivityNewFrame(const QString& kind, qint64 taskID)
{
    // The null key marks the activity as new, so loading appends a record.
    return std::make_unique<TInstance<TPMTasksActivityEditFrame>>(TTaskActivityFactory::GetActivityType(kind), taskID,
                                                                  Value());
}

} // namespace quenley
