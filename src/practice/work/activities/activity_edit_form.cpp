/*
 * Runs the activity window, whose body is a frame that depends on the chosen kind. For a new
 * activity the type box builds the frame; for a stored one DoLoadData reads the kind, locks the
 * box and builds it. BuildFrame and FreeFrame keep the frame, the hint label and the data sets
 * tracked for closing in step. Saving is left to the frame, after which the form takes over the
 * activity's key.
 */
#include "practice/work/activities/activity_edit_form.h"

#include "core/database/vel_dm.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"

namespace quenley {
namespace {

const Sql kActivityType{"select ACTIVITY_TYPE from VIEW_PM_TASK_ACTIVITY where ACTIVITY_ID = :ACTIVITY_ID"};

constexpr int kActivityHelp = 701004;

} // namespace

TPMTasksActivityEditForm::TPMTasksActivityEditForm(qint64 taskID, const Value& activityID, bool readOnly)
    : TTemplatePDBSDIForm(
          {.Caption = tr("Task activity"), .Icon = "task", .HelpContext = kActivityHelp, .Size = {90, 40}}),
      FTaskID(taskID),
      FActivityID(activityID),
      FHostLayout(&FrameHost)
{
    ReadOnly = readOnly;
    cbActivityType.setObjectName("cbActivityType");
    cbActivityType.setMaxVisibleItems(12);
    // The empty entry at index 0 means that no kind is chosen, and BuildFrame then shows no body.
    cbActivityType.addItem(QString(), QString());
    for (const TTaskActivityType* kind : TTaskActivityFactory::Kinds())
        cbActivityType.addItem(kind->GetActivityCaption(), kind->GetActivityType());
    FrameHost.setObjectName("FrameHost");
    FHostLayout.setContentsMargins(0, 0, 0, 0);
    lbChooseKind.setObjectName("lbChooseKind");
    lbChooseKind.setText(tr("Choose the activity type: its details follow from it."));
    lbChooseKind.setAlignment(Qt::AlignCenter);
    lbChooseKind.setWordWrap(true);
    lbChooseKind.setForegroundRole(QPalette::PlaceholderText);
    FHostLayout.addWidget(&lbChooseKind);
    // The body, and the data that closing asks about, come with the kind.
    TrackLaterData({});
}

Layout TPMTasksActivityEditForm::BuildLayout()
{
    return Column{Across{Label{tr("Activity type:")}, Item{cbActivityType}.noCaption().stretch(1)},
                  Column{Item{FrameHost}.noCaption()}.scrollable().stretch(1), SaveCancelButtons()};
}

void TPMTasksActivityEditForm::DoCreate()
{
    acSave.enabledWhen([this] { return !ReadOnly && fraEditFrame != nullptr; });
    // A stored activity keeps its kind, so the box builds a body only while there is no key.
    connect(&cbActivityType, &QComboBox::currentIndexChanged, this, [this] {
        if (FActivityID.isNull())
            guard([this] { BuildFrame(); });
    });
}

void TPMTasksActivityEditForm::DoLoadData()
{
    if (FActivityID.isNull())
        return;
    const WaitCursor wait;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const QString kind = read.scalar(kActivityType, {{"ACTIVITY_ID", FActivityID}}).toString();
    read.commit();
    // The signal is held back because BuildFrame is called directly below.
    const QSignalBlocker quiet(cbActivityType);
    // findData gives -1 for a kind that is not listed; max turns that into 0, the empty entry.
    cbActivityType.setCurrentIndex(std::max(cbActivityType.findData(kind), 0));
    cbActivityType.setEnabled(false);
    BuildFrame();
}

void TPMTasksActivityEditForm::FreeFrame()
{
    lbChooseKind.setVisible(true);
    if (!fraEditFrame)
        return;
    // Tracking ends first, so the form keeps no pointers to data sets that are deleted with the
    // frame.
    TrackLaterData({});
    fraEditFrame->UnloadData();
    delete fraEditFrame;
    fraEditFrame = nullptr;
}

void TPMTasksActivityEditForm::BuildFrame()
{
    // Choosing another kind discards what was entered in the old body.
    FreeFrame();
    const QString kind = cbActivityType.currentData().toString();
    if (kind.isEmpty())
        return;
    // The local pointer owns the frame until it has loaded. If loading throws, the frame is freed,
    // fraEditFrame stays null and saving stays disabled.
    std::unique_ptr<TPMTasksActivityEditFrame> frame =
        FActivityID.isNull() ? CreateActivityNewFrame(kind, FTaskID)
                             : CreateActivityEditFrame(kind, FTaskID, FActivityID.toInt64());
    frame->SetReadOnly(ReadOnly);
    frame->LoadData();
    fraEditFrame = frame.release();
    lbChooseKind.setVisible(false);
    FHostLayout.addWidget(fraEditFrame);
    const std::vector<DataSet*>& made = fraEditFrame->DM().DatasetList.Items();
    TrackLaterData({made.begin(), made.end()});
}

void TPMTasksActivityEditForm::DoSaveData()
{
    if (!fraEditFrame)
        return;
    fraEditFrame->SaveData();
    // The key is null until the first save; ActivityID() then hands it to whoever opened the
    // window.
    FActivityID = fraEditFrame->DM().ActivityID();
}

void TPMTasksActivityEditForm::UnloadData()
{
    // The base unloads while the tracked data sets still exist; the frame goes after it.
    TTemplatePDBSDIForm::UnloadData();
    FreeFrame();
}

} // namespace quenley
