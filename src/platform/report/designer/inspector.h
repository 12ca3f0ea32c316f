#pragma once

#include "platform/grid/vertical/vertical_grid.h"
#include "platform/report/designer/draft.h"
#include "platform/report/engine/engine.h"

namespace quenley::report {

/// The properties of the draft's selection. A change goes to all selected nodes.
class Inspector : public VerticalGrid
{
    Q_DECLARE_TR_FUNCTIONS(report::Inspector)

public:
    Inspector(Draft& draft, const Environment& environment, QWidget* parent = nullptr);

    /// Opens the dialog for a text, an expression or a picture of the selection.
    void editInDialog(const Property& property);

private:
    void rebuild();
    Line lineFor(const Property& property);
    QString valueOf(const Property& property) const;
    QString shownText(const Property& property) const;
    CellInput inputFor(const Property& property);
    QStringList suggestionsFor(const Property& property) const;
    void choosePicture();

    Draft& m_draft;
    const Environment& m_environment;
};

} // namespace quenley::report
