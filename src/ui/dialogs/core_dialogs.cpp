/*
 * Runs the program's common dialogs modally and turns their results into plain return values.
 * Where a dialog yields data, it is a named local, so that it can still be read after ShowModal().
 * Caller variables are written only after a confirmed dialog.
 */
#include "ui/dialogs/core_dialogs.h"

#include "core/database/logon.h"
#include "core/services/vel_services.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/choice_dialogs.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/dialogs/user_details_form.h"

namespace quenley {

void TVelCoreDialogs::About()
{
    AboutBoxClass().ShowModal();
}

void TVelCoreDialogs::ShowOptions(const QString& group, const QString& item)
{
    VelServices->Get<IVelSettingsWindow>().Show(group, item);
}

void TVelCoreDialogs::Databases()
{
    // The list is stored only when Edit() reports true.
    if (DatabaseList->Edit())
        DatabaseList->Save();
}

void TVelCoreDialogs::ShowUserDetails()
{
    TInstance<TVelACLFormUserDetails>().ShowModal();
}

int TVelCoreDialogs::ChooseFromList(const QStringList& list, const QString& description)
{
    TInstance<TVelChFromListDlg> dialog(list, description);
    // -1 stands for a cancelled dialog; otherwise this is the position in the unsorted list that
    // was passed in.
    return dialog.ShowModal() == mrOk ? dialog.ItemIndex() : -1;
}

bool TVelCoreDialogs::ChooseRecord(DataSet& records, const TRecordChoice& options)
{
    return TInstance<TVelDialogChooseRecord>(records, options).ShowModal() == mrOk;
}

bool TVelCoreDialogs::ChooseDate(QDate& date, const QString& label)
{
    TInstance<TVelDialogChooseDate> dialog(date, label);
    if (dialog.ShowModal() != mrOk)
        return false;
    date = dialog.Date();
    return true;
}

bool TVelCoreDialogs::EditText(QString& text, const TTextEdit& options)
{
    // HTML goes to a separate service, which then decides about the text and the result alone.
    if (options.IsHTML)
        return VelServices->Get<IVelHTMLTextDialog>().Edit(text, options);

    TInstance<TVelDialogEditText> dialog(text, options);
    // A read-only text never counts as edited, whatever way the window was closed.
    if (dialog.ShowModal() != mrOk || options.ReadOnly)
        return false;
    text = dialog.Text();
    return true;
}

bool TVelCoreDialogs::EditStrings(QStringList& lines, const TTextEdit& options)
{
    QString text = lines.join('\n');
    if (!EditText(text, options))
        return false;
    // The split keeps empty parts, so it gives at least one line and back() is valid. "a\nb\n"
    // gives "a", "b" and an empty line, which is removed; an emptied text ends as an empty list.
    lines = text.split('\n');
    if (lines.back().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace quenley
