#pragma once

#include "engagement/views/popup_menus.h"

namespace quenley {

class TAuditDataItemFile;

/// The menu of a file paper, or of a reference to one: the paper's menu with its built-in form after Preview.
class TAuditDataItemPopupMenuFile : public TAuditDataItemPopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemPopupMenuFile)

public:
    static constexpr int kBuildInFormTag = 316;

    explicit TAuditDataItemPopupMenuFile(IAuditDataItem& item);
};

} // namespace quenley
