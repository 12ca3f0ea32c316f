/*
 * Keeps the template as whole snapshots of report and selection. An edit works on a copy that
 * replaces the current state only after the change has returned. Edits, undo, redo and plain
 * selection all end in enter(), which swaps the state in and emits the signals.
 */
#include "platform/report/designer/draft.h"

namespace quenley::report {

const Node& nodeAt(const Node& root, const Path& path)
{
    return path.isEmpty() ? root : nodeAt(root.children.at(path.first()), path.mid(1));
}

Node& nodeAt(Node& root, const Path& path)
{
    return path.isEmpty() ? root : nodeAt(root.children[path.first()], path.mid(1));
}

Draft::Draft(const Node& report) : m_state{report, {Path()}}
{
    // enter() compares with the old selection, so the state must already hold one path, here the
    // root.
    select({sheet()});
}

void Draft::select(const QList<Path>& paths)
{
    // Ends the series: the next edit gets its own undo step even under the same series name.
    m_series.clear();
    enter({m_state.report, paths.isEmpty() ? QList<Path>{sheet()} : paths});
}

std::optional<Path> Draft::enclosing(Role role) const
{
    for (Path path = current(); !path.isEmpty(); path.removeLast()) {
        if (kindAt(path).role == role)
            return path;
    }
    return std::nullopt;
}

Path Draft::sheet() const
{
    const QList<Node>& children = report().children;
    auto found = std::ranges::find_if(children, [this](const Node& child) {
        return (child.kind == "page" || child.kind == "dialog") && child.name() == m_sheetName;
    });
    if (found == children.end())
        found = std::ranges::find(children, "page", &Node::kind);
    return {int(found - children.begin())};
}

void Draft::edit(const std::function<void(State&)>& change, const QString& series)
{
    State next = m_state;
    change(next);
    assignNames(next.report);
    if (next.report != m_state.report) {
        // Later steps of a series push nothing, so the snapshot from before its first step stays
        // on top.
        if (series.isEmpty() || series != m_series)
            m_undo << m_state;
        m_series = series;
        m_redo.clear();
    }
    enter(next);
}

void Draft::step(QList<State>& from, QList<State>& to)
{
    if (from.isEmpty())
        return;
    m_series.clear();
    to << m_state;
    enter(from.takeLast());
}

void Draft::enter(State state)
{
    const bool edited = state.report != m_state.report;
    // The old path is looked up in the new report only when both selections are equal, since
    // otherwise it may not exist there.
    const bool moved = state.selection != m_state.selection ||
                       nodeAt(std::as_const(state.report), current()).kind != at(current()).kind;
    m_state = std::move(state);
    if (const std::optional<Path> shown = enclosing(Role::Page) ? enclosing(Role::Page) : enclosing(Role::Dialog))
        m_sheetName = at(*shown).name();
    if (edited)
        emit changed();
    if (moved)
        emit selectionChanged();
}

} // namespace quenley::report
