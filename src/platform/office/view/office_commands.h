#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/ribbon/ribbon_item.h"

class QComboBox;

namespace quenley {

class OfficeEditor;
class Ribbon;

/// The commands of an OfficeEditor as ribbon tabs. They belong to the editor; the action of the office's command
/// "Bold" is named "acBold".
class OfficeCommands : public QObject
{
    Q_OBJECT

public:
    /// Adds the tabs for editing a document of the editor's kind, beginning with the tab "rtHome".
    static void addEditingTabs(OfficeEditor& editor, Ribbon& ribbon);
    /// Adds the tab "rtHome" with what a reader of a text document needs.
    static void addReadingTab(OfficeEditor& editor, Ribbon& ribbon);
    /// The groups that exchange the whole document with a file, and that print it.
    static RibbonGroup fileGroup(OfficeEditor& editor);
    static RibbonGroup printGroup(OfficeEditor& editor);

private:
    explicit OfficeCommands(OfficeEditor& editor);
    static OfficeCommands& of(OfficeEditor& editor);

    void addTextTabs(Ribbon& ribbon);
    RibbonTab textHomeTab();
    RibbonTab textInsertTab();
    RibbonTab pageLayoutTab();
    RibbonTab referencesTab();
    RibbonTab reviewTab();
    RibbonTab headerFooterTab();
    RibbonTab tableTab();
    RibbonTab objectTab();
    RibbonGroup textViewGroup();
    void showContextWhile(Ribbon& ribbon, const RibbonContext& context, const QString& command, const QString& state);

    void addSheetTabs(Ribbon& ribbon);
    RibbonTab sheetHomeTab();
    RibbonTab sheetInsertTab();
    RibbonTab formulasTab();
    RibbonTab dataTab();
    RibbonTab sheetReviewTab();

    RibbonGroup clipboardGroup();
    RibbonGroup fontGroup(const RibbonItems& more);
    RibbonGroup editingGroup();
    RibbonGroup illustrationsGroup();
    RibbonGroup zoomGroup();

    Action* command(const QString& name, const QString& caption, const QString& icon,
                    const QVariantMap& arguments = {});
    Action* toggle(const QString& name, const QString& caption, const QString& icon);
    /// Enabled as the office's command of that name is, but run by us.
    Action* prompted(const QString& name, const QString& caption, const QString& icon, Handler run);
    /// Enabled whenever there is a document.
    Action* own(const QString& name, const QString& caption, const QString& icon, Handler run,
                const QString& shortcut = {});
    Action* findAction();
    Action* colorCommand(const QString& name, const QString& caption, const QString& icon);
    RibbonItem menu(const QString& name, const QString& caption, const QString& icon, const QList<QAction*>& entries);
    RibbonItem stateBox(QComboBox* box, const QString& command, const QString& hint, const QString& icon,
                        std::function<QVariantMap(const QString&)> arguments);

    void execute(const QString& command, const QVariantMap& arguments = {});
    void openFile();
    void saveFile();
    void insertPicture();

    OfficeEditor& m_editor;
    QString m_lastSearch;
};

} // namespace quenley
