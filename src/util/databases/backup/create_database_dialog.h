/*
 * Declares a dialog whose locked fields show where the entry's database will be and whose Create
 * action starts the work.
 */
#pragma once

#include "platform/widgets/editors/editors.h"
#include "util/databases/database_item.h"
#include "util/databases/dialogs/tools_dialog.h"

namespace quenley {

/// Shows where an entry's database will be, and creates it there.
class TFDCreateDatabaseDialog : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDCreateDatabaseDialog)

public:
    explicit TFDCreateDatabaseDialog(const TDatabaseItem& database);

private:
    bool MayReplaceFile() const;
    void Create();

    // A reference, not a copy: the entry must outlive the dialog, and Create reads its values as
    // they then stand.
    const TDatabaseItem& FDatabase;
    TextEditor edDatabase{"edDatabase", tr("Database"), {.locked = true}};
    TextEditor edServer{"edServer", tr("Server"), {.locked = true}};
    TextEditor edPort{"edPort", tr("Port"), {.locked = true}};
    Action acCreate{this, "acCreate", tr("&Create"), "add", [this] { Create(); }};
};

} // namespace quenley
