#pragma once

#include "platform/report/designer/draft.h"
#include "platform/report/engine/engine.h"

#include <QTreeWidget>

namespace quenley::report {

/// The fields, variables and functions that a template can use. Each can be dragged as the text of its expression.
class DataTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit DataTree(const Environment& environment, QWidget* parent = nullptr);

signals:
    void chosen(const QString& expression);

protected:
    QStringList mimeTypes() const override { return {"text/plain"}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    void addFields(Source& source);
};

/// All nodes of a draft, including those that have no place on the canvas. It follows and changes the selection.
class StructureTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit StructureTree(Draft& draft, QWidget* parent = nullptr);

private:
    void rebuild();
    void add(QTreeWidgetItem* parent, const Path& path);
    void showSelection();

    Draft& m_draft;
    QHash<Path, QTreeWidgetItem*> m_items;
};

} // namespace quenley::report
