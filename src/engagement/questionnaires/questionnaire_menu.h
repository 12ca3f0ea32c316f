#pragma once

#include "engagement/views/popup_menus.h"

namespace quenley {

/// A menu of a questionnaire with "Save to file" after Preview, which writes the answer workbook for a respondent.
template <class Base>
class TQuestionnaireMenu : public Base
{
public:
    explicit TQuestionnaireMenu(IAuditDataItem& item);
};

/// The menu of a questionnaire.
class TAuditDataItemPopupMenuQuestionnaire : public TQuestionnaireMenu<TAuditDataItemPopupMenu>
{
public:
    using TQuestionnaireMenu::TQuestionnaireMenu;
};

/// The menu of a reference to a questionnaire from a question or a procedure; the workbook is the referenced
/// paper's.
class TAuditDataRefItemPopupMenuQuestionnaire : public TQuestionnaireMenu<TAuditDataRefItemPopupMenu>
{
public:
    using TQuestionnaireMenu::TQuestionnaireMenu;
};

extern template class TQuestionnaireMenu<TAuditDataItemPopupMenu>;
extern template class TQuestionnaireMenu<TAuditDataRefItemPopupMenu>;

} // namespace quenley
