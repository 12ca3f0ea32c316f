/*
 * Builds groups of the ribbon for an office editor and runs what the user picks in them. Most
 * entries are actions named after an office command: the session runs the command, and its reports
 * for the same name decide whether the action is enabled or checked. Each editor has one
 * OfficeCommands, found through of(), and that has one action for each name, made in own(), on
 * which the other action helpers build. Commands for files, printing and zoom go to the editor,
 * its document or its canvas instead, and do not ask the office whether they are enabled.
 */
#include "platform/office/view/office_commands.h"

#include "platform/office/view/office_canvas.h"
#include "platform/office/view/office_editor.h"
#include "platform/office/view/office_session.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"

#include <QColorDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QUrl>

namespace quenley {

using namespace ribbon;

namespace {

// In percent points. OfficeCanvas::setZoom() keeps the sum within its limits, so a step beyond
// them stops at the limit.
constexpr int kZoomStep = 25;

// Saving offers formats that opening does not: PDF for both kinds, and CSV for a workbook.
FileRequest fileRequest(DocumentKind kind, bool saving)
{
    if (kind == DocumentKind::Workbook) {
        const QString filter = OfficeCommands::tr(
            "Excel workbook (*.xlsx)|*.xlsx|Excel macro-enabled workbook (*.xlsm)|*.xlsm|Excel 97-2003 workbook "
            "(*.xls)|*.xls|OpenDocument spreadsheet (*.ods)|*.ods");
        return {.filter = saving ? filter + "|CSV (*.csv)|*.csv|PDF (*.pdf)|*.pdf" : filter, .extension = "xlsx"};
    }
    const QString filter = OfficeCommands::tr(
        "Word document (*.docx)|*.docx|Rich text (*.rtf)|*.rtf|Word 97-2003 document (*.doc)|*.doc|OpenDocument text "
        "(*.odt)|*.odt|Web page (*.html)|*.html");
    return {.filter = saving ? filter + "|PDF (*.pdf)|*.pdf" : filter, .extension = "docx"};
}

} // namespace

// The editor is the parent, which lets of() find this object again and deletes it along with the
// editor.
OfficeCommands::OfficeCommands(OfficeEditor& editor) : QObject(&editor), m_editor(editor) {}

OfficeCommands& OfficeCommands::of(OfficeEditor& editor)
{
    // Only direct children are searched, so the commands of an editor nested deeper in this one
    // are not taken for its own.
    auto* existing = editor.findChild<OfficeCommands*>(QString(), Qt::FindDirectChildrenOnly);
    return existing ? *existing : *new OfficeCommands(editor);
}

void OfficeCommands::addEditingTabs(OfficeEditor& editor, Ribbon& ribbon)
{
    if (editor.kind() == DocumentKind::Workbook)
        of(editor).addSheetTabs(ribbon);
    else
        of(editor).addTextTabs(ribbon);
}

RibbonGroup OfficeCommands::fileGroup(OfficeEditor& editor)
{
    OfficeCommands& self = of(editor);
    // New and Open replace the content, so they need an editor that may be written to. Saving
    // under another name has no such condition and stays possible when the editor is read-only.
    const auto editable = [&editor] { return editor.isActive() && !editor.isReadOnly(); };
    const auto startAnew = [&editor] {
        // Loads empty data in the format that the document has now, so starting anew does not
        // change its format.
        if (confirm(tr("Discard the whole content and start anew?")))
            editor.load({}, editor.document().format());
    };
    return {"brFiles",
            tr("Files"),
            {self.own("New", tr("New"), "new", startAnew)->enabledWhen(editable),
             self.own("Open", tr("Open..."), "open", [&self] { self.openFile(); })->enabledWhen(editable),
             self.own("SaveAs", tr("Save as..."), "save-as", [&self] { self.saveFile(); })}};
}

RibbonGroup OfficeCommands::printGroup(OfficeEditor& editor)
{
    OfficeCommands& self = of(editor);
    // The dialog for the page has another command name in a workbook than in a text.
    const QString pageSetup = editor.kind() == DocumentKind::Workbook ? "PageFormatDialog" : "PageDialog";
    return {"brPrint",
            tr("Print"),
            {self.own(
                 "Print", tr("Print..."), "print", [&editor] { editor.print(); }, "Ctrl+P"),
             self.own("PrintPreview", tr("Print preview"), "print-preview", [&editor] { editor.printPreview(); }),
             self.command(pageSetup, tr("Page setup..."), "page-setup")}};
}

RibbonGroup OfficeCommands::clipboardGroup()
{
    return {"brClipboard",
            tr("Clipboard"),
            {large(RibbonItem(command("Paste", tr("Paste"), "paste"))
                       .withDropDown({command("PasteUnformatted", tr("Paste text only"), "paste"),
                                      command("PasteSpecial", tr("Paste special..."), "paste")})),
             iconOnly(command("Cut", tr("Cut"), "cut")), iconOnly(command("Copy", tr("Copy"), "copy")),
             iconOnly(toggle("FormatPaintbrush", tr("Copy format"), "format-brush")),
             iconOnly(command("Undo", tr("Undo"), "undo")), iconOnly(command("Redo", tr("Redo"), "redo"))}};
}

RibbonGroup OfficeCommands::fontGroup(const RibbonItems& more)
{
    auto* family = new QFontComboBox;
    // Measured in average characters, so the box keeps its proportion to the font of the
    // interface.
    family->setFixedWidth(family->fontMetrics().averageCharWidth() * 22);
    auto* size = new QComboBox;
    // Lets the user type a size that is not in the list, and lets stateBox() show one without
    // adding it.
    size->setEditable(true);
    size->setFixedWidth(size->fontMetrics().averageCharWidth() * 9);
    for (const int points : QFontDatabase::standardSizes())
        size->addItem(QString::number(points));
    const RibbonItem boxes =
        row({stateBox(family, "CharFontName", tr("Font"), "font",
                      [](const QString& name) {
                          return QVariantMap{{"CharFontName.FamilyName", name}};
                      }),
             stateBox(size, "FontHeight", tr("Font size"), "font-size", [](QString points) {
                 return QVariantMap{{"FontHeight.Height", std::clamp(points.replace(',', '.').toDouble(), 2.0, 400.0)}};
             })});
    RibbonItems effects{toggle("Bold", tr("Bold"), "bold"),
                        toggle("Italic", tr("Italic"), "italic"),
                        toggle("Underline", tr("Underline"), "underline"),
                        toggle("Strikeout", tr("Strikethrough"), "strikethrough"),
                        command("Grow", tr("Larger"), "font-larger"),
                        command("Shrink", tr("Smaller"), "font-smaller")};
    const bool isWorkbook = m_editor.kind() == DocumentKind::Workbook;
    return {"brFont",
            tr("Font"),
            {boxes, row(effects), row(more)},
            isWorkbook ? command("FormatCellDialog", tr("Format cells..."), "cells-format")
                       : command("FontDialog", tr("Font..."), "font")};
}

RibbonGroup OfficeCommands::editingGroup()
{
    Action* replace = command("SearchDialog", tr("Replace..."), "find-replace");
    // Set afterwards because command() takes no shortcut. If the action exists already, it merely
    // gets the same shortcut again.
    replace->setShortcut(QKeySequence("Ctrl+H"));
    return {"brEditing", tr("Editing"), {findAction(), replace, command("SelectAll", tr("Select all"), "select-all")}};
}

RibbonGroup OfficeCommands::illustrationsGroup()
{
    // Goes through prompted() because a file has to be chosen before the command can run, while
    // the button still follows the office's state for InsertGraphic.
    return {"brIllustrations",
            tr("Illustrations"),
            {large(prompted("InsertGraphic", tr("Picture"), "image", [this] { insertPicture(); })),
             command("BasicShapes.rectangle", tr("Rectangle"), "rectangle"),
             command("BasicShapes.ellipse", tr("Ellipse"), "ellipse"),
             command("DrawText", tr("Text box"), "text-field", {{"CreateDirectly", true}})}};
}

RibbonGroup OfficeCommands::zoomGroup()
{
    // Makes the handler for a step. The canvas and its zoom are looked up at each press, not when
    // the group is built: from 100 percent two presses on the larger zoom give 125 and then 150.
    const auto zoomBy = [this](int step) {
        return [this, step] { m_editor.canvas()->setZoom(m_editor.canvas()->zoom() + step); };
    };
    RibbonGroup group{
        "brZoom",
        tr("Zoom"),
        {large(own("ZoomOut", tr("Zoom out"), "zoom-out", zoomBy(-kZoomStep))),
         large(own("ZoomIn", tr("Zoom in"), "zoom-in", zoomBy(kZoomStep))),
         large(own("ZoomActual", tr("100%"), "zoom-original", [this] { m_editor.canvas()->setZoom(100); }))}};
    // Fitting to the width is offered for a text alone.
    if (m_editor.kind() == DocumentKind::Text)
        group.items.push_back(
            large(own("ZoomWidth", tr("Page width"), "zoom-width", [this] { m_editor.canvas()->zoomToWidth(); })));
    return group;
}

Action* OfficeCommands::command(const QString& name, const QString& caption, const QString& icon,
                                const QVariantMap& arguments)
{
    // Name and arguments are captured by value, since the action lives on after this call has
    // returned.
    return prompted(name, caption, icon, [this, name, arguments] { execute(name, arguments); });
}

Action* OfficeCommands::toggle(const QString& name, const QString& caption, const QString& icon)
{
    return &command(name, caption, icon)->checkedWhen([this, name] {
        // Only "true" shows the button as pressed. Any other state, or no session, leaves it
        // released.
        return m_editor.session() && m_editor.session()->state(name) == "true";
    });
}

// Makes an action whose handler the caller supplies, for commands that first ask the user
// something or only open a menu, and enables it by the office's state for that name.
Action* OfficeCommands::prompted(const QString& name, const QString& caption, const QString& icon, Handler run)
{
    return &own(name, caption, icon, std::move(run))->enabledWhen([this, name] {
        // The order matters: the session is not touched while the editor is inactive.
        return m_editor.isActive() && m_editor.session()->isEnabled(name);
    });
}

/// A command that stands in several places is one action.
Action* OfficeCommands::own(const QString& name, const QString& caption, const QString& icon, Handler run,
                            const QString& shortcut)
{
    // The name alone decides. A later call with the same name gets the first action, and its own
    // caption, icon, handler and shortcut are ignored, so two commands that differ only in their
    // arguments cannot share a name here.
    if (auto* known = findChild<Action*>("ac" + name))
        return known;
    return new Action(this, "ac" + name, caption, icon,
                      {.shortcut = shortcut, .run = std::move(run), .enabled = [this] { return m_editor.isActive(); }});
}

Action* OfficeCommands::colorCommand(const QString& name, const QString& caption, const QString& icon)
{
    return prompted(name, caption, icon, [this, name, caption] {
        // The dialog returns an invalid colour when it is cancelled, and then nothing runs.
        if (const QColor color = QColorDialog::getColor(Qt::yellow, &m_editor, caption); color.isValid())
            execute(name, {{name, int(color.rgb() & RGB_MASK)}});
    });
}

RibbonItem OfficeCommands::menu(const QString& name, const QString& caption, const QString& icon,
                                const QList<QAction*>& entries)
{
    // The action has no handler: it gives the entry its caption, its icon and its enabled state,
    // and the work is done by the entries below it.
    return RibbonItem(prompted(name, caption, icon, {})).withSubMenu(entries);
}

/// A box that shows the state of a command, and runs the command with what the user chooses.
RibbonItem OfficeCommands::stateBox(QComboBox* box, const QString& command, const QString& hint, const QString& icon,
                                    std::function<QVariantMap(const QString&)> arguments)
{
    box->setObjectName("cb" + command);
    box->setToolTip(hint);
    // The Tab key passes the box by; it takes the focus only from a click.
    box->setFocusPolicy(Qt::ClickFocus);
    // textActivated comes only from a choice of the user. What show() sets below does not trigger
    // it, so a state reported by the office is not sent back as a command.
    connect(box, &QComboBox::textActivated, this,
            [this, command, arguments](const QString& text) { execute(command, arguments(text)); });
    const auto show = [this, box, command] {
        // A font comes with the names that stand in for it: "Liberation Serif;Times New Roman".
        const QString state = m_editor.session() ? m_editor.session()->state(command).section(';', 0, 0) : QString();
        // Without a usable state the box keeps what it showed last.
        if (state.isEmpty() || state == "disabled")
            return;
        // A list of choices learns those that the document has besides.
        if (box->findText(state) < 0 && !box->isEditable())
            box->addItem(state);
        // The index is set first because it also changes the text of an editable box. A size of
        // 10.5 that is not in the list gives index -1, which clears the text, and the next line
        // writes it. On a box that is not editable that line has no effect.
        box->setCurrentIndex(box->findText(state));
        box->setEditText(state);
    };
    // The box is the context of the connection, so the connection ends with the box, which the
    // handler uses.
    connect(&m_editor, &OfficeEditor::stateChanged, box, [show, command](const QString& changed) {
        if (changed == command)
            show();
    });
    // Until the office tells the state at the caret the box shows nothing rather than the first of its choices.
    box->setCurrentIndex(-1);
    box->setEditText({});
    // The office may have told the state before the ribbon was there.
    show();
    // The action without a handler lends the box its caption and its enabled state.
    return editor(box, {}, prompted(command, hint, icon, {}));
}

void OfficeCommands::execute(const QString& command, const QVariantMap& arguments)
{
    // The focus goes back to the document, so that after a choice in a box the next key is typed
    // there. The session must exist at this point.
    m_editor.setFocus();
    m_editor.session()->execute(command, arguments);
}

Action* OfficeCommands::findAction()
{
    const auto find = [this] {
        const auto text = askText(tr("Find"), tr("Find the next occurrence of:"), m_lastSearch);
        // No text means that the user cancelled. Neither that nor an empty text replaces the last
        // search.
        if (!text || text->isEmpty())
            return;
        // Offered again the next time, so confirming the question unchanged searches for the same
        // text once more.
        m_lastSearch = *text;
        execute("ExecuteSearch",
                {{"SearchItem.SearchString", *text}, {"SearchItem.Backward", false}, {"SearchItem.Command", 0}});
    };
    return own("Find", tr("Find..."), "find", find, "Ctrl+F");
}

void OfficeCommands::openFile()
{
    if (const QString path = askOpenFile(fileRequest(m_editor.kind(), false)); !path.isEmpty())
        m_editor.load(readFile(path), OfficeDocument::formatOfFile(path));
}

void OfficeCommands::saveFile()
{
    if (const QString path = askSaveFile(fileRequest(m_editor.kind(), true)); !path.isEmpty()) {
        // Made only once a path is chosen, so the wait cursor covers the saving and not the file
        // dialog.
        const WaitCursor wait;
        m_editor.document().saveAs(path);
    }
}

void OfficeCommands::insertPicture()
{
    const QString path = askOpenFile({.filter = tr("Pictures|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.svg;*.wmf;*.emf")});
    // The path is passed as an encoded file URL, in which "a b.png" becomes "a%20b.png".
    if (!path.isEmpty())
        execute("InsertGraphic", {{"FileName", QString(QUrl::fromLocalFile(path).toEncoded())}});
}

} // namespace quenley
