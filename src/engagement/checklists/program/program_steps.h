#pragma once

// The procedures of an engagement's audit program. A procedure is an element of the shared tree (tree_element.h):
// numbering, note, marks, folder and references come from there. A procedure has no answer: it is always enabled and
// visible, the activation rules and its own active flag alone decide whether it is effective, and what a member may
// do with it is what he may do with the program paper. It adds the objectives that it serves.

#include "engagement/checklists/tree_element.h"

#include <vector>

namespace quenley {

class TAuditDataItemProgramItems : public TAuditDataTreeElement
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemProgramItems)

public:
    TAuditDataItemProgramItems(qint64 id, TAuditDataItemProgramItems* parent);

    TAuditDataItemProgramItems* ParentItem() const { return static_cast<TAuditDataItemProgramItems*>(Parent()); }
    TAuditDataItemProgramItems& GetItem(int index) const
    {
        return static_cast<TAuditDataItemProgramItems&>(Element(index));
    }
    TAuditDataItemProgramItems& AddChild(qint64 id) { return AppendChild<TAuditDataItemProgramItems>(id); }
    /// The children whose Visible is set: all of them, since a procedure is always visible.
    int VisibleCount() const { return Count(); }

    /// A procedure's own visibility is not kept: it is always shown.
    bool Visible() const { return true; }
    bool CheckedBySomeone() const { return Marks.CheckedBySomeone(); }
    /// The program paper's, lowered by the procedure's own marks as the server keeps its note and files: read once
    /// anyone reviewed it, and read when another member completed it, but for a controller.
    TAuditAccessLevel AccessPermissions() const override;

    bool InfoCaption = false;
    TItemRefType RefType = irtNone;
    /// The program's objectives that the procedure serves, in objective-number order.
    std::vector<qint64> Targets;
};

/// The procedure tree from the rows of the program, parents before children: the first row without a parent is the
/// root, a caption that the activation rules never switch off; a row whose parent came before is its parent's next
/// child; any other row is left out with what is below it. Null when no root row came.
std::unique_ptr<TAuditDataItemProgramItems> BuildProgramTree(const std::vector<Record>& rows, bool disabledActivators);

} // namespace quenley
