/*
 * Puts the report designer together around one draft: a ribbon, the trees, the workspace with its
 * canvas, and the inspector. The ribbon groups make actions whose rules ask the draft or the
 * window when they are called, so what is enabled or checked follows the selection. Changes go to
 * the draft through shared edit functions, while preview and check work on report(). The workspace
 * must exist before the ribbon, because viewGroup() takes the canvas from it, and editGroup() must
 * run before the context menu is set, because it fills m_contextCommands.
 */
#include "platform/report/designer/designer_window.h"

#include "platform/report/designer/canvas.h"
#include "platform/report/designer/inspector.h"
#include "platform/report/designer/trees.h"
#include "platform/report/designer/workspace.h"
#include "platform/report/preview/preview_window.h"
#include "platform/widgets/framed_place.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace quenley::report {
namespace {

using ribbon::iconOnly;
using ribbon::large;

constexpr int designerHelp = 202;
// Six steps from 1 give about 3.81; the seventh would be 4.77 and stops at 4, the limit in
// Canvas::setZoom().
constexpr double zoomStep = 1.25;

/// What a double click edits: the text, or else the value.
const Property* contentOf(const Draft& draft)
{
    const Kind& kind = draft.kindAt(draft.current());
    // A kind with a text property edits that until the node has a value; from then on, and for
    // kinds without text, it is the value. The result is null if the kind lacks the property,
    // which callers take as nothing to edit.
    return kind.find(kind.find("text") && !draft.at(draft.current()).has("value") ? "text" : "value");
}

} // namespace

DesignerWindow::DesignerWindow(const Node& report, Environment environment, const QString& title)
    : QDialog(dialogParent(), Qt::Window),
      m_environment(std::move(environment)),
      m_title(title),
      m_draft(report),
      m_workspace(new Workspace(m_draft, this)),
      m_inspector(new Inspector(m_draft, m_environment, this))
{
    setWindowTitle(tr("%1 - Report designer").arg(title));
    setWindowIcon(icon("layout-design"));
    setHelpContext(*this, designerHelp);

    auto* ribbon = new Ribbon(this);
    ribbon->addTab({"rtHome", tr("Home"), {reportGroup(), editGroup(), textGroup(), arrangeGroup(), viewGroup()}});
    ribbon->addTab({"rtInsert", tr("Insert"), {bandsGroup(), objectsGroup(), moreGroup()}});

    using Part = quenley::Item;
    auto* data = new DataTree(m_environment, this);
    const Tabs trees{Part{data}.caption(tr("Data")), Part{new StructureTree(m_draft, this)}.caption(tr("Structure"))};
    m_body = new LayoutView(Splitter{Tabs(trees).flush().width(34).stretch(0), Part{m_workspace}.stretch(1),
                                     Part{m_inspector}.width(46).stretch(0)}
                                .flush());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(ribbon);
    layout->addWidget(m_body, 1);

    Canvas& canvas = m_workspace->canvas();
    // These are the same actions as in the ribbon's edit group, so a shortcut, rule or caption
    // changed there holds here too.
    setContextMenu(canvas, MenuItems(m_contextCommands.begin(), m_contextCommands.end()));
    connect(&canvas, &Canvas::activated, this, guarded([this] { editContent(); }));
    connect(&canvas, &Canvas::dropped, this,
            guarded([this](const QString& expression, QPointF place) { insertExpression(expression, place); }));
    // A choice from the tree has no point on the page: the empty braces become an optional without
    // a value, not the point (0, 0).
    connect(data, &DataTree::chosen, this,
            guarded([this](const QString& expression) { insertExpression(expression, {}); }));
    canvas.setFocus();
    // As much of the screen as the windows of the program take at most.
    resize(QSize(1500, 900).boundedTo(screen()->availableSize() * 0.95));
    keepFrameOnScreen(*this);
}

/// The parts refer to the draft, so they must go before it does.
DesignerWindow::~DesignerWindow()
{
    // Left to Qt, child widgets would go in the destructor of a base class, when the members of
    // this one, with the draft among them, are already gone.
    delete m_body;
    // Rules and handlers of the actions read m_draft through this, so they go here too. command()
    // makes them direct children; an action that belongs to another child is left to its owner, so
    // that it isn't deleted twice.
    qDeleteAll(findChildren<Action*>(Qt::FindDirectChildrenOnly));
}

Action* DesignerWindow::command(const QString& name, const QString& caption, const QString& icon, ActionOptions options)
{
    return new Action(this, name, caption, icon, std::move(options));
}

Action* DesignerWindow::toggle(const QString& caption, const QString& icon, const QString& property, const QString& on,
                               const QString& off, const QString& shortcut)
{
    // Looked up at each call, because the current node changes while the action lives. A kind
    // without the property disables the action.
    const Rule applies = [=, this] { return m_draft.kindAt(m_draft.current()).find(property) != nullptr; };
    const Rule isOn = [=, this] { return applies() && m_draft.propertiesAt(m_draft.current()).text(property) == on; };
    // Named after the icon, since the three align actions share one property and would share a
    // name. A press on Right while it is on sets left again; Left has left for both values, so a
    // second press keeps it.
    return command("ac:" + icon, caption, icon,
                   {.shortcut = shortcut,
                    .run = [=, this] { report::setProperty(m_draft, property, isOn() ? off : on); },
                    .enabled = applies,
                    .checked = isOn});
}

RibbonItem DesignerWindow::menu(const QString& name, const QString& caption, const QString& icon,
                                const QList<QAction*>& entries)
{
    return RibbonItem(command(name, caption, icon, {})).withSubMenu(entries);
}

RibbonGroup DesignerWindow::reportGroup()
{
    return {"brReport",
            tr("Report"),
            {large(command("acPreview", tr("Preview"), "print-preview",
                           {.shortcut = "F3; F9", .run = [this] { preview(); }})),
             large(command("acCheck", tr("Check"), "check",
                           {.shortcut = "F7",
                            .hint = tr("Looks for errors in the script and the expressions"),
                            .run = [this] { check(); }})),
             large(command("acClose", tr("Close"), "close", {.run = [this] { accept(); }}))}};
}

RibbonGroup DesignerWindow::editGroup()
{
    // While the script is on show, this turns off Del and Ctrl+X, which would otherwise act on the
    // selected nodes rather than on the script.
    const Rule removable = [this] { return !m_workspace->showsScript() && canRemoveSelection(m_draft); };
    const Handler remove = [this] { removeSelection(m_draft); };
    // Copying comes first, because copy() reads the nodes from the draft by the paths that
    // remove() then takes out.
    const Handler cut = [=, this] {
        copy();
        remove();
    };
    // Kept as a member for the canvas menu as well. Copy and Paste go through m_clipboard, not the
    // system's clipboard, so nodes stay within this window.
    m_contextCommands = {
        command("acCut", tr("Cut"), "cut", {.shortcut = "Ctrl+X", .run = cut, .enabled = removable}),
        command("acCopy", tr("Copy"), "copy",
                {.shortcut = "Ctrl+C",
                 .run = [this] { copy(); },
                 .enabled = [this] { return !m_draft.current().isEmpty(); }}),
        command("acPaste", tr("Paste"), "paste",
                {.shortcut = "Ctrl+V",
                 .run = [this] { pasteNodes(m_draft, m_clipboard); },
                 .enabled = [this] { return !m_clipboard.isEmpty(); }}),
        command("acEdit", tr("Edit content..."), "edit",
                {.run = [this] { editContent(); }, .enabled = [this] { return contentOf(m_draft) != nullptr; }}),
        command("acDelete", tr("Delete"), "delete", {.shortcut = "Del", .run = remove, .enabled = removable})};
    RibbonItems items{large(command("acUndo", tr("Undo"), "undo",
                                    {.shortcut = "Ctrl+Z",
                                     .run = [this] { m_draft.undo(); },
                                     .enabled = [this] { return m_draft.canUndo(); }})),
                      large(command("acRedo", tr("Redo"), "redo",
                                    {.shortcut = "Ctrl+Y; Ctrl+Shift+Z",
                                     .run = [this] { m_draft.redo(); },
                                     .enabled = [this] { return m_draft.canRedo(); }}))};
    items.insert(items.end(), m_contextCommands.begin(), m_contextCommands.end());
    return {"brEdit", tr("Edit"), items};
}

RibbonGroup DesignerWindow::textGroup()
{
    return {"brText",
            tr("Text"),
            {ribbon::row({iconOnly(toggle(tr("Bold"), "bold", "bold", "true", "false", "Ctrl+B")),
                          iconOnly(toggle(tr("Italic"), "italic", "italic", "true", "false", "Ctrl+I")),
                          iconOnly(toggle(tr("Underline"), "underline", "underline", "true", "false", "Ctrl+U")),
                          iconOnly(toggle(tr("Frame"), "borders", "border", "ltrb", "-"))}),
             ribbon::row({iconOnly(toggle(tr("Left"), "align-left", "align", "left", "left")),
                          iconOnly(toggle(tr("Centre"), "align-center", "align", "center", "left")),
                          iconOnly(toggle(tr("Right"), "align-right", "align", "right", "left"))})}};
}

RibbonGroup DesignerWindow::arrangeGroup()
{
    // One selected object has nothing to line up with, so two are needed. property is captured by
    // value, as the action outlives this call.
    const auto align = [this](const QString& caption, const QString& property, const QString& icon) {
        return command("acAlign:" + property, caption, icon,
                       {.run = [=, this] { alignObjects(m_draft, property); },
                        .enabled = [this] { return m_draft.selection().size() > 1; }});
    };
    // The rule and the edit get the same by, so each direction is disabled on its own when there
    // is no way to go.
    const auto shift = [this](const QString& name, const QString& caption, const QString& icon, int by) {
        return command(
            name, caption, icon,
            {.run = [=, this] { shiftNode(m_draft, by); }, .enabled = [=, this] { return canShiftNode(m_draft, by); }});
    };
    return {"brArrange",
            tr("Arrange"),
            {menu("acAlign", tr("Align"), "columns",
                  {align(tr("Left edges"), "x", "align-left"), align(tr("Top edges"), "y", "align-top"),
                   align(tr("Same width"), "w", "column-width"), align(tr("Same height"), "h", "row-height")}),
             shift("acMoveUp", tr("Print earlier"), "up", -1), shift("acMoveDown", tr("Print later"), "down", 1)}};
}

RibbonGroup DesignerWindow::viewGroup()
{
    Canvas* canvas = &m_workspace->canvas();
    // Ctrl+= is listed beside Ctrl++ because on many keyboards they are one key, without and with
    // Shift.
    return {"brView",
            tr("View"),
            {command("acZoomIn", tr("Zoom in"), "zoom-in",
                     {.shortcut = "Ctrl++; Ctrl+=", .run = [=] { canvas->setZoom(canvas->zoom() * zoomStep); }}),
             command("acZoomOut", tr("Zoom out"), "zoom-out",
                     {.shortcut = "Ctrl+-", .run = [=] { canvas->setZoom(canvas->zoom() / zoomStep); }}),
             command("acActualSize", tr("Actual size"), "zoom-original",
                     {.shortcut = "Ctrl+0", .run = [=] { canvas->setZoom(1); }})}};
}

RibbonGroup DesignerWindow::bandsGroup()
{
    QList<QAction*> bands;
    for (const Kind& kind : kinds()) {
        // The handler keeps a reference to the kind, so the list from kinds() must live as long as
        // the action.
        if (kind.role == Role::Band)
            bands << command("acAdd:" + kind.name, kind.caption, kind.icon,
                             {.run = [this, &kind] { addBand(m_draft, kind.name); }});
        // The data kind gets a second entry: the true asks addBand() for a detail band of the same
        // kind.
        if (kind.name == "data")
            bands << command("acAdd:detail", tr("Detail data"), kind.icon,
                             {.run = [this] { addBand(m_draft, "data", true); }});
    }
    QList<QAction*> totals;
    for (const auto& [function, caption] : {std::pair{"SUM", tr("Sum")},
                                            {"COUNT", tr("Count")},
                                            {"AVG", tr("Average")},
                                            {"MINIMUM", tr("Minimum")},
                                            {"MAXIMUM", tr("Maximum")}}) {
        totals << command(QString("acTotal:") + function, caption, "sum",
                          {.run = [this, function = function] { addTotal(m_draft, function); },
                           .enabled = [this] { return canAddTotal(m_draft); }});
    }
    RibbonItem total = menu("acTotal", tr("Total"), "sum", totals);
    total.action->setToolTip(tr("Select a field in a data band, and its total goes into the footer"));
    return {"brBands", tr("Bands"), {large(menu("acAddBand", tr("Band"), "report-band", bands)), large(total)}};
}

RibbonGroup DesignerWindow::objectsGroup()
{
    RibbonItems items;
    for (const Kind& kind : kinds()) {
        if (kind.role != Role::Object)
            continue;
        // Text and rich objects start with their caption as text instead of empty. The handler
        // takes blank by value, as it ends with this pass of the loop.
        const Node blank{.kind = kind.name,
                         .text = kind.name == "text" || kind.name == "rich" ? kind.caption : QString()};
        const RibbonItem item = command("acAdd:" + kind.name, kind.caption, kind.icon,
                                        {.run = [this, blank] { addObject(m_draft, blank); }});
        items.push_back(kind.name == "text" ? large(item) : item);
    }
    return {"brObjects", tr("Objects"), items};
}

Action* DesignerWindow::nodeCommand(const QString& kind)
{
    // kind must be a name that findKind() knows, because its result is dereferenced at once.
    return command(
        "acAdd:" + kind, findKind(kind)->caption, findKind(kind)->icon,
        {.run = [=, this] { addNode(m_draft, kind); }, .enabled = [=, this] { return canAddNode(m_draft, kind); }});
}

RibbonGroup DesignerWindow::moreGroup()
{
    QList<QAction*> controls;
    for (const Kind& kind : kinds()) {
        if (kind.role == Role::Control)
            controls << nodeCommand(kind.name);
    }
    return {"brMore",
            tr("More"),
            {nodeCommand("when"), nodeCommand("series"), nodeCommand("style"), nodeCommand("page"),
             nodeCommand("dialog"), menu("acAddControl", tr("Dialog control"), "report-control", controls)}};
}

void DesignerWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape. Here it goes up one level instead: from an object with path
    // {0, 2, 1} to its band {0, 2}, then to the page {0}, where further presses do nothing.
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
    else if (m_draft.current().size() > 1)
        m_draft.select({parentOf(m_draft.current())});
}

void DesignerWindow::preview()
{
    Document document = prepare(report(), m_environment);
    document.title = m_title;
    // Problems don't stop the preview: they are shown first, and the window then opens with what
    // was prepared.
    showProblems(document.problems);
    PreviewWindow(document).exec();
}

void DesignerWindow::check()
{
    const QStringList problems = checkTemplate(report(), m_environment);
    showProblems(problems);
    if (problems.isEmpty())
        showInformation(tr("No errors were found."));
}

void DesignerWindow::copy()
{
    // Each copy replaces the last; with nothing selected the clipboard ends up empty and Paste is
    // disabled.
    m_clipboard.clear();
    for (const Path& path : m_draft.selection())
        m_clipboard << m_draft.at(path);
}

void DesignerWindow::editContent()
{
    // The menu entry has this test as its rule, but a double click on the canvas comes here
    // without one.
    if (const Property* content = contentOf(m_draft))
        m_inspector->editInDialog(*content);
}

void DesignerWindow::insertExpression(const QString& expression, std::optional<QPointF> place)
{
    // While the script is on show the expression is handed over unchanged and place is unused.
    // Otherwise it becomes a text object with brackets around it: Total gives [Total].
    if (m_workspace->showsScript())
        m_workspace->insertIntoScript(expression);
    else
        addObject(m_draft, {.kind = "text", .text = '[' + expression + ']'}, place);
}

} // namespace quenley::report
