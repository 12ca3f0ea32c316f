#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/base/template_frame.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>

namespace quenley {

class IAuditDataItem;

/// A working paper's document number and score and its completed and reviewer's marks with date and person.
/// The controls are filled when a paper is bound; nothing is written before Save.
class TAuditDataFrameGeneral : public TTemplateFrameLayoutControl
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameGeneral)

public:
    TAuditDataFrameGeneral();

    IAuditDataItem* DataItem() const { return FItem; }
    void SetDataItem(IAuditDataItem* item);
    void Load();
    /// Writes what changed into the paper, which stores each part at once; a refusal stops the rest.
    void Save();

    /// Set by the flag, for want of a paper, or by the paper's read-only state.
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    /// Told whenever the completed date changes.
    std::function<void(QWidget&)> MemoChangeEvent;

    LineEditor edDocNumber{Field{"edDocNumber", tr("Document number"), FieldType::String, 20}};
    NumberEditor edDocScore{"edDocScore", tr("Document score"), 0, {.spin = true}};
    CheckEditor chCompleted{"chCompleted", tr("Completed document")};
    DateEditor dtpCompletedOn{"dtpCompletedOn", tr("Completed on")};
    LineEditor edCompletedBy{Field{"edCompletedBy", tr("Complete by"), FieldType::String, 92}, {.locked = true}};
    CheckEditor chChecked{"chChecked", tr("Checked document")};
    DateEditor dtpCheckedOn{"dtpCheckedOn", tr("Checked on")};
    LineEditor edCheckedBy{Field{"edCheckedBy", tr("Checked by"), FieldType::String, 92}, {.locked = true}};

protected:
    Layout BuildLayout() override;

private:
    void UpdateEnabled();
    QString EmployeeName(qint64 employeeID) const;
    /// The editor's date at the time that the paper has for it, or that was filled in; null for none.
    static QDateTime MarkDate(const DateEditor& editor, const QDateTime& stored, const QDateTime& filled);

    IAuditDataItem* FItem = nullptr;
    bool FReadOnly = false;
    bool FScoreEnabled = true;
    QDateTime FCompletedFilled, FCheckedFilled;
    QWidget* lgRoot = nullptr;
};

/// The general settings of one working paper: its general frame, with Save and Cancel for those with at least Full
/// access on a paper they may still change, and Close for anyone else, who can change nothing there.
class TAuditDataItemsGeneralSettingsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsGeneralSettingsForm)

public:
    explicit TAuditDataItemsGeneralSettingsForm(IAuditDataItem& item);

    TAuditDataFrameGeneral& Frame() const { return *fr; }

protected:
    Layout BuildLayout() override;

private:
    bool Editable() const;

    IAuditDataItem& FItem;
    TAuditDataFrameGeneral* fr;

public:
    Action acSave;
    Action acCancel;
    Action acClose;
};

/// Shows the general settings of the paper modally.
void EditGeneralSettings(IAuditDataItem& item);

} // namespace quenley
