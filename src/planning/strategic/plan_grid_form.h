#pragma once

#include "planning/strategic/plan_footers.h"
#include "platform/grid/grid.h"
#include "ui/settings/color_settings.h"
#include "ui/templates/data/load_save_form.h"

#include <functional>

namespace quenley {

/// What the windows of a strategic plan and of a year plan share: a grid of the audited entities and the planned
/// activities against the plan's periods, whose cells hold hours and show hours or days, with "Set value" for the
/// selected cells, a legend of the hours types and footers whose captions stand under the name.
class TPlanGridForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TPlanGridForm)

public:
    /// Asks for a value and writes it, as hours, into every selected cell that takes hours.
    void SetValue();
    /// Writes a value typed as the plan shows it into every selected cell that takes hours; refusals are reported.
    void SetSelectionValue(const QString& typed);

    DataSet mtPlan;
    DataGrid grPlan{"grPlan"};
    Action acSetValue;

protected:
    TPlanGridForm(const TWindowInfo& info, qint64 planID);

    /// Writes the hours into the selected cells and gives the refusals; a window may follow the change once after.
    virtual QStringList WriteSelection(const QString& hours) { return grPlan.setSelectionValue(hours); }

    /// The plan grid as both windows have it: rows only changed, several cells selected, the first two columns
    /// frozen, and a value typed posted when the focus moves on.
    Grid PlanGrid(std::function<void(const GridCell&, CellStyle&)> style, std::function<bool(const GridCell&)> canEdit);
    /// The coloured squares that name the hours types, in as many columns as given.
    static Layout Legend(const std::vector<std::pair<QString, QColor>>& types, int columns = 1);
    /// The names of the rows, titled as audited entities, wide enough for the footer captions beneath them.
    GridColumn NameColumn(const QStringList& footerCaptions, const std::function<bool(int row)>& bold) const;
    /// A footer cell of figures that the window keeps up to date.
    static GridTotal FooterOf(std::function<const TFooterCell&()> cell);
    /// "Plan - " with the code and the name.
    static QString PlanCaption(const Value& code, const Value& name);

    /// The five planning risk levels, and the column that shows them with their images.
    static std::vector<Choice> RiskLevels();
    static GridColumn RiskLevelColumn();
    static const TPlanningColors& Colors();

    qint64 FPlanID;
    TPlanUnits FUnits;
};

/// The code and the name joined by a blank, without one where either is missing.
QString JoinedName(const Value& code, const Value& name);

} // namespace quenley
