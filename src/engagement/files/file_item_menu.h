#pragma once

#include "engagement/views/popup_menus.h"

namespace quenley {

class TAuditDataItemFile;

/// A menu of a file paper with its built-in form, and the loading and saving of its file, after Preview.
template <class Base>
class TFileItemMenu : public Base
{
public:
    static constexpr int kBuildInFormTag = 316;

    explicit TFileItemMenu(IAuditDataItem& item);
};

/// The menu of a file paper.
class TAuditDataItemPopupMenuFile : public TFileItemMenu<TAuditDataItemPopupMenu>
{
public:
    using TFileItemMenu::TFileItemMenu;
};

/// The menu of a reference to a file paper from a question or a procedure; the form and the file are the referenced
/// paper's.
class TAuditDataRefItemPopupMenuFile : public TFileItemMenu<TAuditDataRefItemPopupMenu>
{
public:
    using TFileItemMenu::TFileItemMenu;
};

extern template class TFileItemMenu<TAuditDataItemPopupMenu>;
extern template class TFileItemMenu<TAuditDataRefItemPopupMenu>;

} // namespace quenley
