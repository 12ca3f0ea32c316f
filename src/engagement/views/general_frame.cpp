/*
 * Shows one paper's number, score and two marks in editors and writes them back on Save. Binding a
 * paper fills the editors through Load; UpdateEnabled then works out which of them may be used
 * from the read-only state, the kind of paper and the ticks. Save writes the number and, where it
 * can be typed, the score, then passes on a mark if it differs from the paper's. The modal form
 * sets the frame's read-only flag, binds the paper and chooses its buttons by the frame's
 * read-only state and the user's access level.
 */
#include "engagement/views/general_frame.h"

#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/data_set.h"
#include "platform/widgets/help_context.h"

namespace quenley {

TAuditDataFrameGeneral::TAuditDataFrameGeneral()
{
    setHelpContext(*this, 201110);
    // Ticking the box with no date fills in today. The editor keeps a day, so the full time goes
    // into FCompletedFilled, where MarkDate finds it again on Save. A date that is already there
    // is left alone.
    chCompleted.changed.add(this, [this] {
        if (chCompleted.value().toBool() && dtpCompletedOn.value().isNull()) {
            FCompletedFilled = QDateTime::currentDateTime();
            dtpCompletedOn.setValue(FCompletedFilled.date());
        }
        UpdateEnabled();
    });
    chChecked.changed.add(this, [this] {
        if (chChecked.value().toBool() && dtpCheckedOn.value().isNull()) {
            FCheckedFilled = QDateTime::currentDateTime();
            dtpCheckedOn.setValue(FCheckedFilled.date());
        }
        UpdateEnabled();
    });
    dtpCompletedOn.changed.add(this, [this] {
        if (MemoChangeEvent)
            MemoChangeEvent(dtpCompletedOn);
    });
    // No paper is bound yet, so ReadOnly is true and the frame starts disabled.
    UpdateEnabled();
}

Layout TAuditDataFrameGeneral::BuildLayout()
{
    return Column{
        edDocNumber, edDocScore,
        Group{tr("Completed"), chCompleted, Column{dtpCompletedOn, edCompletedBy}.named("lgCompletedSub")}.named(
            "lgCompleted"),
        Group{tr("Checked"), chChecked, Column{dtpCheckedOn, edCheckedBy}.named("lgCheckedSub")}.named("lgChecked"),
        Stretch{}};
}

void TAuditDataFrameGeneral::SetDataItem(IAuditDataItem* item)
{
    if (item == FItem)
        return;
    // The order matters: Load reads FItem and settles FScoreEnabled, which UpdateEnabled needs.
    // Binding the same paper again stops above, so rereading it takes a call of Load.
    FItem = item;
    Load();
    UpdateEnabled();
}

bool TAuditDataFrameGeneral::ReadOnly() const
{
    return FReadOnly || !FItem || FItem->ReadOnly();
}

void TAuditDataFrameGeneral::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    FReadOnly = readOnly;
    UpdateEnabled();
}

QString TAuditDataFrameGeneral::EmployeeName(qint64 employeeID) const
{
    if (!FItem || !HasEngagementPart<IAuditDataCommonDatasets>())
        return {};
    auto& common = FItem->Method().Part<IAuditDataCommonDatasets>();
    DataSet& team = common.Team();
    // The team is read when a name is first needed; later names find it open.
    if (!team.isOpen())
        common.LoadTeam();
    const Row member = team.find("EMPLOYEE_ID", employeeID);
    if (!member)
        return {};
    // As the team's views join names: single spaces, empty parts left out.
    QStringList parts;
    for (const char* name : {"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME"}) {
        if (const QString part = member[name].toString().trimmed(); !part.isEmpty())
            parts << part;
    }
    return parts.join(' ');
}

void TAuditDataFrameGeneral::Load()
{
    if (!FItem)
        return;
    // A checklist's and a questionnaire's score follow from their answers.
    const QString kind = FItem->ItemType();
    FScoreEnabled = kind != sitChecklist && kind != sitQuestionnaire;
    edDocNumber.setValue(FItem->Number());
    // A score that cannot be typed shows empty rather than as 0, and Save leaves the stored one
    // untouched.
    edDocScore.setValue(FScoreEnabled ? Value(FItem->DocumentScore()) : Value());
    // A time filled in for the previous paper must not be taken for this one when both fall on the
    // same day.
    FCompletedFilled = FCheckedFilled = {};
    // A mark that is not set shows neither date nor person, whatever the paper holds for them.
    const auto show = [this](CheckEditor& box, DateEditor& date, LineEditor& by, bool set, const QDateTime& on,
                             qint64 employee) {
        box.setValue(set);
        date.setValue(set && on.isValid() ? Value(on.date()) : Value());
        by.setValue(set ? Value::textOrNull(EmployeeName(employee)) : Value());
    };
    show(chCompleted, dtpCompletedOn, edCompletedBy, FItem->Completed(), FItem->CompletedOn(), FItem->CompletedBy());
    show(chChecked, dtpCheckedOn, edCheckedBy, FItem->Checked(), FItem->CheckedOn(), FItem->CheckedBy());
}

void TAuditDataFrameGeneral::UpdateEnabled()
{
    const bool readOnly = ReadOnly();
    setEnabled(!readOnly);
    edDocScore.setEnabled(!readOnly && FScoreEnabled);
    const bool checked = chChecked.value().toBool();
    // A ticked review closes the completed mark: the box and its date stay disabled until
    // chChecked is cleared. The ticks come from the editors, not from the paper, so this follows
    // the user before anything is saved.
    const bool completedOpen = !readOnly && !checked;
    chCompleted.setEnabled(completedOpen);
    const bool completedDate = completedOpen && chCompleted.value().toBool();
    dtpCompletedOn.setEnabled(completedDate);
    edCompletedBy.setEnabled(completedDate);
    const bool checkedDate = !readOnly && checked;
    dtpCheckedOn.setEnabled(checkedDate);
    edCheckedBy.setEnabled(checkedDate);
}

// With 5 March 14:30 stored, 5 March in the editor gives 14:30 back, so Save sees no change.
// Moving it to 6 March gives 6 March 00:00, unless the filled time is on that day and is used
// instead. The stored time is tried before the filled one.
QDateTime TAuditDataFrameGeneral::MarkDate(const DateEditor& editor, const QDateTime& stored, const QDateTime& filled)
{
    const QDate date = editor.value().toDate();
    if (!date.isValid())
        return {};
    // The editor shows days; a day that is unchanged keeps the time that it had.
    if (stored.isValid() && stored.date() == date)
        return stored;
    if (filled.isValid() && filled.date() == date)
        return filled;
    return QDateTime(date, QTime(0, 0));
}

void TAuditDataFrameGeneral::Save()
{
    // A date still being typed is confirmed before the values are read below.
    for (DateEditor* editor : {&dtpCompletedOn, &dtpCheckedOn})
        if (editor->hasFocus())
            editor->confirm();
    if (!FItem)
        return;
    FItem->SetNumber(edDocNumber.text());
    if (FScoreEnabled)
        FItem->SetDocumentScore(edDocScore.value().isNull() ? 0 : edDocScore.value().toInt());

    const bool completed = chCompleted.value().toBool();
    const QDateTime completedOn = MarkDate(dtpCompletedOn, FItem->CompletedOn(), FCompletedFilled);
    // The date counts only while the box is ticked: an unticked box on a paper that is not
    // completed is no change, whatever the date editor holds.
    const bool completedChanged = completed != FItem->Completed() || (completed && completedOn != FItem->CompletedOn());
    if (completedChanged && (!FItem->Checked() || FItem->AccessPermissions() == aalController))
        FItem->DoComplete(completed, completedOn);

    // Only a controller changes the review mark here.
    if (FItem->AccessLevel() != aalController)
        return;
    const bool checked = chChecked.value().toBool();
    const QDateTime checkedOn = MarkDate(dtpCheckedOn, FItem->CheckedOn(), FCheckedFilled);
    // This comes after DoComplete, so a paper ticked for both is completed before it is checked.
    if (checked != FItem->Checked() || (checked && checkedOn != FItem->CheckedOn()))
        FItem->DoCheck(checked, checkedOn);
}

TAuditDataItemsGeneralSettingsForm::TAuditDataItemsGeneralSettingsForm(IAuditDataItem& item)
    : TTemplateSDIForm({.Caption = tr("General settings"), .Icon = "settings", .HelpContext = 201110}),
      FItem(item),
      fr(new TInstance<TAuditDataFrameGeneral>()),
      acSave(this, "acSave", tr("Save"), "save",
             {.run =
                  [this] {
                      // If Save throws, Close is not reached and the form stays open with what was
                      // typed.
                      fr->Save();
                      Close(mrOk);
                  },
              .enabled = [this] { return Editable(); },
              .visible = [this] { return Editable(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel",
               {.run = [this] { Close(); }, .visible = [this] { return Editable(); }}),
      acClose(this, "acClose", tr("Close"), "close",
              {.run = [this] { Close(); }, .visible = [this] { return !Editable(); }})
{
    fr->setObjectName("fr");
    // A locked engagement takes no number, score or mark: they are shown to be read, not typed and then refused.
    fr->SetReadOnly(item.Method().Completed());
    fr->SetDataItem(&item);
}

// A paper that is checked, or that another has completed, leaves the whole frame read-only, and a level below Full
// changes nothing: there is nothing for Save to store nor for Cancel to take back.
bool TAuditDataItemsGeneralSettingsForm::Editable() const
{
    return CanEditAt(FItem.AccessLevel()) && !fr->ReadOnly();
}

Layout TAuditDataItemsGeneralSettingsForm::BuildLayout()
{
    // All three buttons are laid out; their visible conditions leave either Save and Cancel, or
    // Close alone.
    return Column{Item{fr}.noCaption().stretch(1), Buttons{Button{acSave}.primary(), acCancel, acClose}};
}

void EditGeneralSettings(IAuditDataItem& item)
{
    // The form's constructor reads the paper's values, so the paper has to be loaded first. The
    // temporary form lives until ShowModal has returned.
    item.CheckLoaded();
    TInstance<TAuditDataItemsGeneralSettingsForm>(item).ShowModal();
}

} // namespace quenley
