#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"
#include "ui/editors/html/html_edit.h"

class QComboBox;

namespace quenley {

/// The editing commands of a THtmlEdit, in groups for toolbars. Each group can be asked for once.
class THtmlCommands
{
    Q_DECLARE_TR_FUNCTIONS(THtmlCommands)

public:
    explicit THtmlCommands(THtmlEdit& editor) : FEditor(editor) {}

    MenuItems History();
    MenuItems Clipboard();
    MenuItems Emphasis();
    MenuItems Fonts();
    MenuItems Paragraphs();
    MenuItems Styles();
    MenuItems Inserts();
    MenuItems Tables();

private:
    /// Enabled while the editor is not read-only and the rule, if there is one, holds.
    Action* Command(const QString& name, const QString& caption, const QString& icon, Handler run, Rule enabled = {});
    Action* WithKey(Action* action, const char* shortcut);
    /// With no selection, the run of letters and digits that touches the caret, the one it ends as well as the one it
    /// starts; else the selection.
    QTextCursor WordAtCaret() const;
    /// What an effect's button shows: the word's letter after the caret where the caret starts the word, else the
    /// format that typing takes.
    QTextCharFormat FormatAtCaret() const;
    Action* Effect(const QString& name, const QString& caption, const QString& icon,
                   std::function<bool(const QTextCharFormat&)> has, std::function<void(QTextCharFormat&, bool)> set);
    Action* Position(const QString& name, const QString& caption, const QString& icon,
                     QTextCharFormat::VerticalAlignment position);
    Action* Alignment(const QString& name, const QString& caption, const QString& icon, Qt::Alignment alignment);
    Action* Snippet(const QString& caption, const QString& html, const QString& icon);
    Action* PageBreak(const QString& caption, const QString& orientation);
    Action* OnCell(const QString& name, const QString& caption, const QString& icon,
                   std::function<void(QTextTable&, const QTextTableCell&)> run);
    QComboBox* ColorList(const QString& name, const QString& hint, const QString& icon, int property);
    void FollowCaret(QComboBox& box, Handler show);

    void InsertLink();
    void InsertImageFile();
    void InsertTable();

    THtmlEdit& FEditor;
};

} // namespace quenley
