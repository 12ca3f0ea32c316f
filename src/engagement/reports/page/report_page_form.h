#pragma once

#include "core/modules/engagement_reports.h"
#include "engagement/model/cached_lists.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

#include <QCoreApplication>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

class IVelReportTemplateOwner;

/// One numbered row of a report page: a working paper, with what the report says of it.
struct TReportPageRow
{
    qint64 ItemID = -1;
    QString ItemName;  ///< The paper's code and name.
    QString Note = {}; ///< At the right of the row, when the page has a third column.
    QString Text = {}; ///< A row of its own below, when not empty.
};

/// A report shown as a white page on the workspace: a title row with the window's caption, then the numbered rows, each
/// opening its working paper's menu. It frees itself when it closes and then lets go of its report, which so frees
/// its data; Print opens the report's templates.
class TAuditReportPageForm : public TTemplateForm, public IReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportPageForm)

public:
    /// `report` also owns the templates that Print offers.
    TAuditReportPageForm(IAuditReportBase& report, IVelReportTemplateOwner& templates, const TWindowInfo& info);
    ~TAuditReportPageForm() override;

    void ShowIt() override { TTemplateForm::ShowIt(); }
    void Close() override { TTemplateForm::Close(); }

    /// The rows, numbered from 1 in this order.
    void SetRows(std::vector<TReportPageRow> rows);
    const std::vector<TReportPageRow>& Rows() const { return FRows; }
    /// The tree's item of row n (from 1); 0 is the title.
    QTreeWidgetItem* RowItem(int n) const;

    Action acPrint;

protected:
    Layout BuildLayout() override;
    /// Commands before Print on the tool bar.
    virtual MenuItems ToolCommands() { return {}; }
    /// Re-reads what the report prints before its templates open.
    virtual void BeforePrint() {}
    /// Called for each row as it is made: item is the numbered row.
    virtual void RowMade(QTreeWidgetItem& /*item*/, const TReportPageRow& /*row*/) {}

    IAuditReportBase& Report() { return FReport; }
    QTreeWidget& Tree() { return *FTree; }
    /// The paper's menu of the focused row, or of the row above a text row.
    void ShowFocusedPaperMenu(const QPoint& at);

private:
    IAuditReportBase& FReport;
    IVelReportTemplateOwner& FTemplates;
    TAuditDataCachedItemsList FDataItems;
    std::vector<TReportPageRow> FRows;
    QWidget* FWorkspace;
    QTreeWidget* FTree;
};

} // namespace quenley
