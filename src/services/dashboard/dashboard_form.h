#pragma once

#include "ui/templates/base/template_form.h"

class QLabel;

namespace quenley {

class LayoutDesigner;
class TVelDashboardCustomItem;

/// The dashboard's tab in the main window: a group for each tile, which the user arranges in the layout designer.
/// While the layout is edited the tiles have no frames, so that the user moves empty groups; a tile that is left out
/// has none either.
class TVelDashboardForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDashboardForm)

public:
    static constexpr bool MultipleInstances = false;

    /// The tiles belong to the caller and outlive the window.
    explicit TVelDashboardForm(const std::vector<TVelDashboardCustomItem*>& items);
    ~TVelDashboardForm() override;

    /// The dashboard's own layout, apart from the window's, which an administrator may rearrange for all users.
    LayoutView& DashboardLayout() const { return *FDashboardLayout; }

    void Edit();
    bool IsCustomizing() const;
    /// Closes the designer; the tiles come back.
    void EndEdit();

    /// Gives each placed tile its frame and takes it from the others; the tiles' captions follow the language. While
    /// the layout is edited it does nothing.
    void ShowDashboardItems();
    void HideDashboardItems();

    /// Runs as the window closes; an error keeps it open.
    std::function<void()> OnClosed;

protected:
    Layout BuildLayout() override;
    bool CloseQuery() override;
    void DoClose(TCloseAction& action) override;

private:
    struct TTile
    {
        TVelDashboardCustomItem* Item;
        QWidget* Host;
        QLabel* Placeholder;
    };

    Layout TileGroup(TTile& tile);
    bool IsOnShow(const QString& itemName) const;

    LayoutView* FDashboardLayout;
    std::vector<TTile> FTiles;
    QPointer<LayoutDesigner> FDesigner;
};

} // namespace quenley
