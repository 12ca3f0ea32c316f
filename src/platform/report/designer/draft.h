#pragma once

#include "platform/report/model/properties.h"
#include "platform/report/model/schema.h"

#include <QObject>

namespace quenley::report {

/// The way from the root to a node: the index of each child passed.
using Path = QList<int>;

const Node& nodeAt(const Node& root, const Path& path);
Node& nodeAt(Node& root, const Path& path);
inline Path parentOf(const Path& path)
{
    return path.mid(0, path.size() - 1);
}

/// A template being designed, with the selection and the steps that can be undone.
class Draft : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        Node report;
        QList<Path> selection; ///< Never empty; several only of objects.
    };

    explicit Draft(const Node& report);

    const Node& report() const { return m_state.report; }
    const Node& at(const Path& path) const { return nodeAt(m_state.report, path); }
    const Kind& kindAt(const Path& path) const { return *findKind(at(path).kind); }
    Properties propertiesAt(const Path& path) const { return {report(), at(path)}; }

    const QList<Path>& selection() const { return m_state.selection; }
    const Path& current() const { return m_state.selection.first(); }
    void select(const QList<Path>& paths);
    /// The current node, or the nearest above it, that has the role.
    std::optional<Path> enclosing(Role role) const;
    /// The page or dialog that the selection is on, or was on last.
    Path sheet() const;

    /// One step to undo; nothing changes when `change` throws. Steps with the same `series` run into one.
    void edit(const std::function<void(State&)>& change, const QString& series = {});
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo() { step(m_undo, m_redo); }
    void redo() { step(m_redo, m_undo); }

signals:
    void changed();
    void selectionChanged();

private:
    void step(QList<State>& from, QList<State>& to);
    void enter(State state);

    State m_state;
    QList<State> m_undo;
    QList<State> m_redo;
    QString m_series;
    QString m_sheetName;
};

} // namespace quenley::report
