#pragma once

#include "core/settings/grid_captions.h"
#include "platform/widgets/layout/layout_view.h"
#include "util/settings/app_storage.h"

#include <QCoreApplication>
#include <QTreeView>

#include <typeinfo>

namespace quenley {

class Ribbon;
class TVelDMBarManagerCustomize;
class TVelDMLayoutControlCustomize;

class IVelStoredControl
{
public:
    virtual ~IVelStoredControl() = default;

    virtual void LoadSettings() = 0;
    /// Back to the state before the first load. It reaches the database with the next save.
    virtual void ResetSettings() = 0;
    virtual void SaveSettings() = 0;
};

/// What all windows and frames share: construction in two phases, a layout, and one settings document for each user
/// and class.
///
/// A class derived from it stays abstract; TInstance makes the objects. Once all constructors have run, these follow:
/// BuildLayout, BuildRibbon, DoCreate, AfterConstruction (which loads the settings).
class TTemplateControl : public QWidget, public IVelStoredControl
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateControl)

public:
    ~TTemplateControl() override;

    /// The name of the class as written in the code. Renaming a class loses the settings stored for it.
    QString ClassName() const;
    virtual const std::type_info& Class() const = 0;

    /// The built layout, from DoCreate on.
    LayoutView& LayoutControl() const { return *FLayoutControl; }

    /// These do nothing in the templates that keep no settings.
    void LoadSettings() override;
    void ResetSettings() override;
    void SaveSettings() override;

    /// The grids whose column captions an administrator may change for all users. They are loaded with the settings.
    virtual TGridList GetGridList() { return {}; }
    void SaveGridListCaptions();
    /// The built-in captions are back when the window is next opened.
    void ResetGridListCaptions();

    /// The first part of the keys of the arrangements that all users share.
    QString StoreName() const { return StoreUseClassName ? ClassName() : objectName(); }
    /// Null in the templates that keep no settings; the second also in those without a ribbon.
    TVelDMLayoutControlCustomize* LayoutCustomization() const { return FLayoutControlCustomize.get(); }
    TVelDMBarManagerCustomize* BarManagerCustomization() const { return FBarManagerCustomization.get(); }

protected:
    /// What a template brings along.
    struct TEquipment
    {
        bool Stored = false;
        bool HasRibbon = false;
        QString CustomisationShortcut = {};
    };

    explicit TTemplateControl(const TEquipment& equipment);

    virtual Layout BuildLayout() { return Column{}; }
    /// Called only in the ribbon templates.
    virtual void BuildRibbon(Ribbon&) {}
    /// The controls exist; the settings are not loaded yet.
    virtual void DoCreate() {}
    /// Overrides call the inherited one first.
    virtual void AfterConstruction();
    /// The object is still whole. Errors are reported, not passed on.
    virtual void BeforeDestruction() {}

    virtual QString GetStorageName() const { return ClassName(); }
    /// Where this control's values stand in its document, ending in "/".
    virtual QString StoragePath() const { return ClassName() + '/'; }
    /// For what StoreValue cannot keep: use AppStorage under StoragePath. Overrides call the inherited one first.
    /// The state of splitters, groups and grids is kept without being asked for.
    virtual void DoLoadFormSettings();
    virtual void DoSaveFormSettings();

    /// Keeps a value with the settings. Call these before AfterConstruction.
    void StoreValue(const QString& name, std::function<QString()> read, std::function<void(const QString&)> write);
    void StoreChecked(QAction& toggle);
    /// Keeps the widths and the order of a tree's columns as the user left them. A state stored while the tree had
    /// another number of columns is not restored, nor one that is damaged or hides a column.
    void StoreColumns(QTreeView& tree);

    /// Null in the templates without one.
    Ribbon* OwnRibbon() const { return FRibbon; }

    TAppStorage AppStorage;
    /// Off: the shared arrangements are kept by object name rather than by class.
    bool StoreUseClassName = true;
    /// The stored document is read but not applied.
    bool DoNotRestorePlacement = false;

private:
    template <class>
    friend class TInstance;

    struct TStoredValue
    {
        QString Name;
        std::function<QString()> Read;
        std::function<void(const QString&)> Write;
    };

    void Construct();
    void Destruct() noexcept;
    /// The grids inside it, but for those of a frame that keeps settings of its own.
    QList<DataGrid*> OwnGrids() const;
    void CollectSettings();
    void ApplySettings();
    void ShowCustomisationForm();
    QString GridCaptionsName() const { return ClassName() + "GridCaptions"; }

    bool FStored;
    Ribbon* FRibbon = nullptr;
    LayoutView* FLayoutControl = nullptr;
    std::unique_ptr<Action> acShowCustomisationForm;
    std::unique_ptr<TVelDMLayoutControlCustomize> FLayoutControlCustomize;
    std::unique_ptr<TVelDMBarManagerCustomize> FBarManagerCustomization;
    std::vector<TStoredValue> FStoredValues;
    std::optional<TAppStorage> FOriginalSettings;
};

/// A finished window or frame of class T, owned like any object:
///
///     TInstance<TUnitForm> form(unitId);            // a modal window
///     if (form.ShowModal() == mrOk) ...
///
///     TInstance<TNotesFrame> frNotes{DM.Notes};     // a frame, as a member of its window
///
/// For windows that stay open, see TFormUtils.
template <class T>
class TInstance final : public T
{
public:
    template <class... Arguments>
    explicit TInstance(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...)
    {
        static_cast<TTemplateControl*>(this)->Construct();
    }

    ~TInstance() override { static_cast<TTemplateControl*>(this)->Destruct(); }

    const std::type_info& Class() const override { return typeid(T); }
};

} // namespace quenley
