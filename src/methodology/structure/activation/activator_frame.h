#pragma once

#include "methodology/model/activator.h"
#include "ui/templates/base/template_frame.h"

#include <memory>

namespace quenley {

class TActivatorDM;

/// The "Dependencies" page, on which the user edits the activation rules of a section, an item, or the lines of an
/// item. Make it as a TInstance.
///
/// For one object: Load, and Save after the object itself was saved. For lines: Load whenever another line gets the
/// focus, or Unload when none has it, and Save once after all lines were saved. Edits are kept for each object and
/// written under the ID that it has by then, so an object may be new when it is loaded.
class TAuditMethodFrameActivator : public TTemplateFrameLayoutControl
{
    Q_DECLARE_TR_FUNCTIONS(TAuditMethodFrameActivator)

public:
    /// `store` is that of the section or the item, and must outlive the frame. It is disabled until the first Load.
    explicit TAuditMethodFrameActivator(TMethodStore& store);
    ~TAuditMethodFrameActivator() override;

    /// Shows the object's rule, and keeps the edits of the one shown before.
    void Load(const TAuditStructActivator& activator);
    /// Shows no rule and disables the page. The edits are kept.
    void Unload();
    /// Drops the edits of an object. Call it before a line that was loaded is freed.
    void Forget(const IAuditStructItem& owner);
    /// Whether Save has a user's edit to write.
    bool Modified();
    /// Writes the rules of all objects that were loaded, as a part of the store's running save; in an engagement the
    /// database then evaluates them. After a rollback the edits are pending again.
    void Save();

protected:
    Layout BuildLayout() override;

private:
    std::unique_ptr<TActivatorDM> FDM;
};

} // namespace quenley
