#pragma once

#include "core/services/core_dialogs.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/editors.h"
#include "ui/templates/base/template_form.h"

#include <QListWidget>

namespace quenley {

/// Picks one of some lines, which it shows sorted.
class TVelChFromListDlg : public TVelTemplateBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelChFromListDlg)

public:
    /// The position that the selected line has in the caller's list, or -1.
    int ItemIndex() const;

protected:
    TVelChFromListDlg(const QStringList& lines, QString description);

    Layout BuildLayout() override;

private:
    void Choose();

    QString FDescription;
    QListWidget lbList;
    Action acChoose{this, "acChoose", tr("Select"), "ok", [this] { Choose(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

class TVelDialogChooseDate : public TVelTemplateBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogChooseDate)

public:
    QDate Date() const { return dpDate.value().toDate(); }

protected:
    /// An empty label keeps the usual one.
    TVelDialogChooseDate(QDate date, const QString& label);

    Layout BuildLayout() override;

private:
    void Choose();

    DateEditor dpDate;
    Action acChoose{this, "acChoose", tr("Select"), "ok", [this] { Choose(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

/// Makes a record of the data set the current one; where that is allowed, the user may edit the records first.
class TVelDialogChooseRecord : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogChooseRecord)

protected:
    TVelDialogChooseRecord(DataSet& records, IVelCoreDialogs::TRecordChoice options);

    Layout BuildLayout() override;
    bool CloseQuery() override;
    void EscapePressed() override;

private:
    void Cancel();

    DataSet& FRecords;
    IVelCoreDialogs::TRecordChoice FOptions;
    DataGrid dgRecords{"dgRecords"};
    Action acEditMode{this,
                      "acEditMode",
                      tr("Edit"),
                      "edit",
                      {.shortcut = "Ctrl+F2",
                       .hint = tr("Edit mode"),
                       .run = [this] { dgRecords.setReadOnly(!acEditMode.isChecked()); },
                       .toggle = true}};
    Action acChoose{this, "acChoose", tr("Select"), "ok", {.shortcut = "F5", .run = [this] { Close(mrOk); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Cancel(); }};
};

} // namespace quenley
