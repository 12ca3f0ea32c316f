#pragma once

#include "platform/data/field.h"
#include "platform/grid/grid_column.h"

#include <QCoreApplication>
#include <QStringList>

#include <vector>

namespace quenley {

/// The columns of a finding that every list of findings reads alike, the register of all engagements and an
/// engagement's findings report: the finding with its texts and dates, who answers for it, what it concerns, its
/// folder and thread, and the risk level as text (`RiskLevel`). Each list adds the paper's kind, the client and the
/// engagement as its view gives them.
class TFindingFields
{
    Q_DECLARE_TR_FUNCTIONS(TFindingFields)

public:
    static std::vector<Field> Common();
    /// The finding's own columns in the order that ADD_AD_DOC_ASCERTAINMENT and UPDATE_AD_DOC_ASCERTAINMENT take them,
    /// after its paper or key and engagement.
    static const QStringList& Arguments();
    /// A list's columns in their order; those of the fields that the list keeps hidden start hidden, for the user to
    /// show from the column menu.
    static std::vector<GridColumn> HiddenAsTheirFields(std::vector<GridColumn> columns,
                                                       const std::vector<Field>& fields);

    /// The runs of columns that every list of findings shows in the same order; each list puts its own between them
    /// (the paper's kind, the texts' widths, the client's contacts, the engagement's report number).
    /// The finding itself: its expiration status, code, title, state, risk level, deadline and its paper.
    static std::vector<GridColumn> FindingColumns();
    /// From the recommendations' report mark to the date it was closed: the answers and who gives them.
    static std::vector<GridColumn> AnswerColumns();
    /// What it concerns: the process, the subsidiary, who identified it and when, who answers for it, the auditee and
    /// the client.
    static std::vector<GridColumn> ConcernColumns();
    /// Its engagement and entity, its resolution and type, the area manager's response and the web system's mark.
    static std::vector<GridColumn> EngagementColumns();
    /// The runs joined in their order.
    static std::vector<GridColumn> Joined(std::initializer_list<std::vector<GridColumn>> runs);
};

} // namespace quenley
