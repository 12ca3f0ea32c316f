#pragma once

#include "engagement/views/popup_menus.h"

namespace quenley {

/// The menu of a questionnaire: the paper's menu with "Save to file" after Preview, which writes the answer
/// workbook for a respondent.
class TAuditDataItemPopupMenuQuestionnaire : public TAuditDataItemPopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemPopupMenuQuestionnaire)

public:
    explicit TAuditDataItemPopupMenuQuestionnaire(IAuditDataItem& item);
};

/// The same for a reference to a questionnaire from another paper; the workbook is the referenced paper's.
class TAuditDataRefItemPopupMenuQuestionnaire : public TAuditDataItemPopupMenuQuestionnaire
{
public:
    using TAuditDataItemPopupMenuQuestionnaire::TAuditDataItemPopupMenuQuestionnaire;
};

} // namespace quenley
