/*
 * Turns the rows of an audit program into its tree of procedures, with the shared builder making
 * the structure and a callback here filling in each procedure.
 */
#include "engagement/checklists/program/program_steps.h"

#include "engagement/checklists/tree_item.h"

namespace quenley {

TAuditDataItemProgramItems::TAuditDataItemProgramItems(qint64 id, TAuditDataItemProgramItems* parent)
    : TAuditDataTreeElement(id, parent)
{
}

TAuditAccessLevel TAuditDataItemProgramItems::AccessPermissions() const
{
    // Without an owner there is no paper to take rights from, so access is denied.
    return Owner() ? TAuditDataTreeElement::AccessPermissions() : aalDenied;
}

std::unique_ptr<TAuditDataItemProgramItems> BuildProgramTree(const std::vector<Record>& rows, bool disabledActivators)
{
    auto root = BuildElementTree<TAuditDataItemProgramItems>(
        rows, [disabledActivators](TAuditDataItemProgramItems& procedure, const Record& row) {
            procedure.ReadRow(row, disabledActivators);
            procedure.InfoCaption = RowValue(row, "ITEM_INFO_CAPTION").toBool();
            procedure.RefType = RowEnum(row, "ITEM_REF_TYPE", irtNone);
        });
    // The root counts as an information item whatever its row says; it is null when the rows gave
    // no root.
    if (root)
        root->InfoCaption = true;
    return root;
}

} // namespace quenley
