#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "services/reports/report_template.h"

#include <memory>

namespace quenley {

class IAuditDataMethod;

/// The rows of one lead schedule, as the server computes them from the trial balance and the posted entries: per
/// statement line a heading, its sub-lines, its accounts (with their breakdown over the groups of the trial balance
/// to the paper's depth) and a total. One column per version for a one-column engagement, the opening balance,
/// turnover and closing balance on each side for a six-column one. Beside them the posted entries that touch the
/// account in focus, and the symbols of the tickmarks on each cell.
class TAuditDataItemLeadScheduleDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemLeadScheduleDM)

public:
    TAuditDataItemLeadScheduleDM(IAuditDataMethod& engagement, qint64 itemID, bool oneColumn, int tbLevels);
    ~TAuditDataItemLeadScheduleDM();

    bool OneColumn() const { return FOneColumn; }
    qint64 ItemID() const { return FItemID; }

    /// Reads everything again on a fresh snapshot.
    void OpenDatasets();
    void CloseDatasets();
    /// As a tree by line, or in running order.
    bool ActiveTreeview() const { return FActiveTreeview; }
    void SetActiveTreeview(bool tree);
    /// The deepest level of the rows; -1 without rows.
    int MaxLevel() const;
    /// The posted entries of the account in focus: every line of each entry that has a line on it.
    void OpenEntries();
    /// Reads the symbols of the cells' tickmarks again, after they changed.
    void RefreshTickmarkSymbols();
    /// The symbols on the cell of that account and value column, empty for none.
    QString TickmarkSymbols(qint64 accountID, int accountValue) const;

    /// "LeadSchedule" or "LeadSchedule_6C" of the group "Audit", with the engagement's common data, the rows as
    /// "Lead Schedule" and the entries of the account in focus as "Adjustments".
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    /// The value columns of the layout that carry a tickmark code, with it.
    static const std::vector<std::pair<QString, int>>& TickmarkCodes(bool oneColumn);
    static int TickmarkCode(bool oneColumn, const QString& field);

    Transaction ReadTransaction;
    DataSet mtLeadSchedule;
    DataSet mtAdjErrors;
    DataSet mtTickmarkSymbols;

private:
    IAuditDataMethod& FEngagement;
    qint64 FItemID;
    bool FOneColumn;
    int FTBLevels;
    bool FActiveTreeview = false;
    std::map<std::pair<qint64, int>, QString> FSymbols;
};

} // namespace quenley
