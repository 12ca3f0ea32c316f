#pragma once

#include "methodology/model/root/audit_method.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

#include <QPointer>

namespace quenley {

/// A section or an item of the browser's tree.
struct TBrowserNode
{
    QPointer<TStepNode> Step = {};
    QPointer<TBasicStepItem> Item = {};

    bool operator==(const TBrowserNode& other) const { return Step == other.Step && Item == other.Item; }
};

/// Picks sections and items of a methodology from its tree. Under a section its subsections come first, then its
/// items, each in their order; a filter shows only the items whose code or name holds its text.
class TAuditStructDialogItemsBrowser : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructDialogItemsBrowser)

public:
    /// What the user selected, in the tree's order.
    std::vector<TBrowserNode> Selection() const;
    void ApplyFilter();

    ObjectTree<TBrowserNode> Tree;
    DataGrid vst{"vst"};
    TextEditor bteFilter{"bteFilter", tr("Filter:")};

protected:
    explicit TAuditStructDialogItemsBrowser(TAuditMethod& method);

    Layout BuildLayout() override;
    void DoCreate() override;

private:
    std::vector<TBrowserNode> Children(const TBrowserNode& node) const;
    bool Shows(const TBasicStepItem& item) const;
    void ExpandBelow(TStepNode& step);
    void Collect(TStepNode& step, const std::vector<TBrowserNode>& selected, std::vector<TBrowserNode>& ordered) const;

    TAuditMethod& FMethod;
    QString FFilter;
    Action acChoose{this,
                    "acChoose",
                    tr("Select"),
                    "ok",
                    {.shortcut = "F5",
                     .run = [this] { Close(mrOk); },
                     .enabled = [this] { return !Selection().empty(); },
                     .primary = true}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acApplyFilter{this, "acApplyFilter", tr("Search"), "search", [this] { ApplyFilter(); }};
    Action acClearFilter{this,
                         "acClearFilter",
                         tr("Clear"),
                         "clear",
                         {.run =
                              [this] {
                                  bteFilter.setValue(QString());
                                  ApplyFilter();
                              },
                          .visible = [this] { return !FFilter.isEmpty(); }}};
};

} // namespace quenley
