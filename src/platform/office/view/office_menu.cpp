/*
 * Builds pop-up menus whose entries run commands of an office session, either from a given list or
 * from a JSON description with nested menus. Both ways add a command through the same function,
 * and a menu deletes itself once closed.
 */
#include "platform/office/view/office_menu.h"

#include "platform/office/view/office_session.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QRegularExpression>

namespace quenley {

namespace {

/// These would reach for files, programs, macros or panels of the office that are not there.
bool isOutOfReach(const QString& command)
{
    // Matches anywhere in the command, except that "Note" must end it and "Dialog" must be
    // followed by a question mark.
    static const QRegularExpression pattern(
        "Macro|External|SaveGraphic|ChangePicture|Sidebar|Signature|Annotation|Note$|"
        "OpenHyperlink|ExportAs|Dialog\\?");
    return command.contains(pattern);
}

void addCommand(OfficeSession& session, QMenu& menu, const QString& command, const QString& caption, bool enabled)
{
    // The session's own state counts for every command, but a described "false" does not hold back
    // those that begin with "Paste".
    menu.addAction(caption, &session, [&session, command] { session.execute(command); })
        ->setEnabled(session.isEnabled(command) && (enabled || command.startsWith("Paste")));
}

void addDescribed(OfficeSession& session, QMenu& menu, const QJsonArray& entries)
{
    for (const QJsonValue& entry : entries) {
        const QString caption = withMnemonic(entry["text"].toString());
        // Takes all that follows the first colon: ".uno:Bold" gives "Bold". Without a colon the
        // command is empty and its entry is left out.
        const QString command = entry["command"].toString().section(':', 1);
        if (entry["type"] == "separator") {
            menu.addSeparator();
        } else if (entry["type"] == "menu") {
            QMenu* nested = menu.addMenu(caption);
            addDescribed(session, *nested, entry["menu"].toArray());
            // Follows the filling because isEmpty looks for visible actions: a submenu whose
            // entries were all left out is hidden.
            nested->menuAction()->setVisible(!nested->isEmpty() && !session.isReadOnly());
        } else if (!command.isEmpty() && !isOutOfReach(command)) {
            addCommand(session, menu, command, caption, entry["enabled"] != "false");
        }
    }
}

QMenu& newMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // popup returns at once, so the menu must outlive the function that shows it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return *menu;
}

} // namespace

void popUpCommands(OfficeSession& session, QWidget* parent, const QList<std::pair<QString, QString>>& commands)
{
    QMenu& menu = newMenu(parent);
    for (const auto& [command, caption] : commands)
        addCommand(session, menu, command, caption, true);
    menu.popup(QCursor::pos());
}

void popUpDescribedMenu(OfficeSession& session, QWidget* parent, const QJsonArray& entries)
{
    QMenu& menu = newMenu(parent);
    addDescribed(session, menu, entries);
    menu.popup(QCursor::pos());
}

} // namespace quenley
