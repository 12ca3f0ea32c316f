#pragma once

#include "methodology/xml/binding.h"

namespace quenley {

/// An item that a task covers. Its UID and namespace find it in another methodology.
struct TXMLBRMPProjectPlanItem : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLInt64 UID{this, "UID"};
    TXMLText Namespace{this, "Namespace"};
};

struct TXMLBRMPProjectPlanSection : TXMLBRMPProjectPlanItem
{
    using TXMLBRMPProjectPlanItem::TXMLBRMPProjectPlanItem;

    TXMLInt16 Impact{this, "Impact"}; ///< A TImpactOnChildren.
};

/// The tasks stand side by side; ParentID gives their tree.
struct TXMLBRMPProjectPlanTask : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLTextChild Description{this, "Description"};
    TXMLText Code{this, "Code"};
    TXMLInteger DueDateOffset{this, "DueDateOffset"};
    TXMLNullableInt64 Duration{this, "Duration"}; ///< In hours.
    TXMLInt64 ID{this, "ID"};
    TXMLInteger No{this, "No"};
    TXMLParentID ParentID{this, "ParentID"};
    TXMLInt8 SetStartDateAsMilestone{this, "SetStartDateAsMilestone"}; ///< A TAuditPlanMilestone.
    TXMLInt8 SetDueDateAsMilestone{this, "SetDueDateAsMilestone"};
    TXMLLenientInt16 SetAssignee{this, "SetAssignee"}; ///< 0 nobody, 1 the team leader, 2 the manager, 3 the partner.
    TXMLLenientInt16 SetReviewer{this, "SetReviewer"};
    TXMLInteger StartDateOffset{this, "StartDateOffset"};
    TXMLText Title{this, "Title"};
    TXMLStrictBoolean VisibleForClient{this, "VisibleForClient"};
    TXMLStrictBoolean CompleteIfWPsCompleted{this, "CompleteIfWPsCompleted"};
    TXMLInt8 TaskPriority{this, "TaskPriority"};
    TXMLChildren<TXMLBRMPProjectPlanSection> Sections{this, "Sections", "Section"};
    TXMLChildren<TXMLBRMPProjectPlanItem> Items{this, "Items", "Item"};
};

using TXMLBRMPProjectPlan = TXMLCollection<TXMLBRMPProjectPlanTask>;

inline TXMLBRMPProjectPlan GetProjectPlan(const xml::Document& document)
{
    return {document.ensureRoot("ProjectPlan"), "Task"};
}

} // namespace quenley
