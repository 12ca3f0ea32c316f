#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"

#include <QCoreApplication>
#include <QPointer>

namespace quenley {

class LayoutView;
class Ribbon;
class RibbonCustomizer;

/// Whether the user may change what all users share.
bool CanCustomize();

/// Keeps the arrangement of one control among the settings that all users share, and has the commands for that.
class TVelDMCustomize : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TVelDMCustomize)

public:
    const QString& StorageName() const { return FName; }

    /// An arrangement that cannot be loaded is reported, and the built-in one shows instead.
    void LoadLayout();
    void SaveLayout();
    /// Shows the built-in arrangement. The stored one stays until the next save.
    void ResetLayout();

    /// The design command and those below, for a toolbar or a menu. Empty for a user who may not customise.
    MenuItems Commands();

    Action acLoad{this, "acLoad", tr("Load"), "load", [this] { LoadLayout(); }};
    Action acSave{this, "acSave", tr("Save"), "save", [this] { SaveLayout(); }};
    Action acReset{this, "acReset", tr("Reset"), "reset", [this] { AskAndReset(); }};
    Action acImportFromFile{this, "acImportFromFile", tr("Import from file"), "import", [this] { ImportFromFile(); }};
    Action acExportToFile{this, "acExportToFile", tr("Export to file"), "export", [this] { ExportToFile(); }};

protected:
    explicit TVelDMCustomize(QString name) : FName(std::move(name)) {}

    virtual QAction& DesignCommand() = 0;
    virtual QByteArray Arrangement() = 0;
    virtual void Arrange(const QByteArray& arrangement) = 0;
    /// What ResetLayout goes back to.
    virtual void ArrangeAsBuiltIn() = 0;

    MenuItems StorageCommands();

private:
    void AskAndReset();
    void ImportFromFile();
    void ExportToFile();

    QString FName;
};

class TVelDMLayoutControlCustomize : public TVelDMCustomize
{
public:
    /// The storage name is `name` followed by the name of the view's window, from its first "_" on if it has one.
    TVelDMLayoutControlCustomize(const QString& name, LayoutView& view);

    Action acDesignMode{this,
                        "acDesignMode",
                        tr("Layout design"),
                        "layout-design",
                        {.run = [this] { ToggleDesigner(); }, .checked = [this] { return !FDesigner.isNull(); }}};

protected:
    QAction& DesignCommand() override { return acDesignMode; }
    QByteArray Arrangement() override;
    void Arrange(const QByteArray& arrangement) override;
    void ArrangeAsBuiltIn() override;

private:
    void ToggleDesigner();

    LayoutView& FLayoutControl;
    QByteArray FBackupData;
    QPointer<QWidget> FDesigner;
};

class TVelDMBarManagerCustomize : public TVelDMCustomize
{
public:
    TVelDMBarManagerCustomize(const QString& name, Ribbon& ribbon);

    /// True when the window was closed with OK.
    bool ShowCustomizationForm(bool forQuickAccessToolbar);

    Action acCustomization{this, "acCustomization", tr("Customization"), "customize",
                           [this] { ShowCustomizationForm(false); }};

protected:
    QAction& DesignCommand() override { return acCustomization; }
    QByteArray Arrangement() override;
    void Arrange(const QByteArray& arrangement) override;
    void ArrangeAsBuiltIn() override;

private:
    Ribbon& FRibbon;
    QPointer<RibbonCustomizer> FCustomizer; ///< While it is open, its pending changes are the arrangement.
};

} // namespace quenley
