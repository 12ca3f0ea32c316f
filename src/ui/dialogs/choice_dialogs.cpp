/*
 * Three modal pickers: a line from a list, a date, and a record of a data set. The first two check
 * the input when the user confirms and stay open on an error, and the caller reads the answer from
 * the closed dialog. The record picker returns nothing itself, since its result is the position of
 * the caller's data set.
 */
#include "ui/dialogs/choice_dialogs.h"

#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"

namespace quenley {

TVelChFromListDlg::TVelChFromListDlg(const QStringList& lines, QString description)
    : TVelTemplateBaseForm({.Caption = tr("Select..."), .HelpContext = 120, .Size = {52, 22}}),
      FDescription(std::move(description))
{
    lbList.setObjectName("lbList");
    // Each item carries its position in the caller's list, because sorting moves the rows. For the
    // lines "b", "a" the first row shown is "a" and holds 1, which is what ItemIndex() returns for
    // it.
    for (int index = 0; index < lines.size(); ++index)
        (new QListWidgetItem(lines[index], &lbList))->setData(Qt::UserRole, index);
    lbList.sortItems();
    // A double click goes through the same action as the button, and so through the check in
    // Choose().
    connect(&lbList, &QListWidget::itemDoubleClicked, &acChoose, &QAction::trigger);
}

int TVelChFromListDlg::ItemIndex() const
{
    const QList<QListWidgetItem*> selected = lbList.selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

Layout TVelChFromListDlg::BuildLayout()
{
    return Column{Group{tr("Select"), Label{FDescription}.hidden(FDescription.isEmpty()), lbList},
                  Buttons{Button{acChoose}.primary(), acCancel}};
}

void TVelChFromListDlg::Choose()
{
    if (ItemIndex() < 0)
        showError(tr("No item selected."));
    else
        Close(mrOk);
}

TVelDialogChooseDate::TVelDialogChooseDate(QDate date, const QString& label)
    : TVelTemplateBaseForm({.Caption = tr("Select date"), .Icon = "calendar", .HelpContext = 119}),
      dpDate("dpDate", label.isEmpty() ? tr("Date") : label)
{
    dpDate.setValue(date);
}

Layout TVelDialogChooseDate::BuildLayout()
{
    return Column{Item{dpDate}.captionAbove(), Buttons{Button{acChoose}.primary(), acCancel}};
}

void TVelDialogChooseDate::Choose()
{
    if (Date().isValid())
        Close(mrOk);
    else
        showError(tr("No date entered."));
}

TVelDialogChooseRecord::TVelDialogChooseRecord(DataSet& records, IVelCoreDialogs::TRecordChoice options)
    : TTemplateSDIForm({.Caption = options.Caption.isEmpty() ? tr("Select record") : options.Caption,
                        .HelpContext = 121,
                        .Size = {90, 28}}),
      FRecords(records),
      FOptions(std::move(options))
{
    // The body reads FOptions because options has been moved from by now. Disabling matters
    // besides hiding: a disabled action does not answer its shortcut either, so the grid stays
    // read-only.
    acEditMode.setEnabled(!FOptions.ReadOnly);
    acEditMode.setVisible(!FOptions.ReadOnly);
}

Layout TVelDialogChooseRecord::BuildLayout()
{
    return Column{Grid{dgRecords, FRecords}
                      .readOnly()
                      .navigator()
                      .searchPanel()
                      .option(&GridOptions::filterRow, FOptions.LocalDS)
                      .option(&GridOptions::sortable, FOptions.LocalDS)
                      .option(&GridOptions::autoWidth, FOptions.AutoFit)
                      .remember({})
                      .onActivate([this] {
                          // In edit mode activating a row belongs to editing and must not close
                          // the dialog.
                          if (!acEditMode.isChecked())
                              acChoose.execute();
                      }),
                  Buttons{acEditMode, Stretch{}, Button{acChoose}.primary(), acCancel}};
}

bool TVelDialogChooseRecord::CloseQuery()
{
    // Edits still pending in the grid are posted before the window goes, also when a record is
    // chosen in the middle of an edit.
    if (!FOptions.ReadOnly)
        dgRecords.post();
    return true;
}

void TVelDialogChooseRecord::EscapePressed()
{
    // In edit mode Escape does not close the window, so the key cannot end the choice while a
    // record is being edited.
    if (!acEditMode.isChecked())
        Cancel();
}

void TVelDialogChooseRecord::Cancel()
{
    // The pending edit is dropped before Close(), because CloseQuery() would otherwise post it.
    dgRecords.cancel();
    Close();
}

} // namespace quenley
