#pragma once

#include "ui/templates/grid/grid_form.h"

#include <optional>

namespace quenley {

/// The audit universes. Every posted change is written at once; Edit opens a universe's entities.
class TAuditNomAuditUniversesForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomAuditUniversesForm)

public:
    TAuditNomAuditUniversesForm();

    Action acEdit, acCopy;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    /// A row still being edited is dropped: only what was posted stays.
    void DoClose(TCloseAction& action) override;

private:
    void CopyUniverse();
};

/// The audited entities of one universe as a tree of groups and entities, saved together or not at all.
class TAuditNomAuditedEntitiesForm : public TTemplateDBSDIGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomAuditedEntitiesForm)

public:
    explicit TAuditNomAuditedEntitiesForm(qint64 universeID);

    Action acAddChild;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
};

/// What tells the auditee structures from the process lists, which are otherwise alike.
struct TOwnedListKind
{
    const char* Caption;
    const char* Icon;
    const char* Prefix; ///< of the columns: STRUCTURE_CODE, PROCESSES_CODE
    const char* Table;
    const char* Generator;
    const Sql& Select;
    const Sql& Copy;
    bool (*EditItems)(qint64 key);
};

/// The auditee structures or process lists of the organisation (no client) or of one client; each copies with its
/// items and keeps its client.
class TAuditNomOwnedListForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomOwnedListForm)

public:
    TAuditNomOwnedListForm(const TOwnedListKind& kind, std::optional<qint64> contractorID);

    Action acEdit, acCopy;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    QString Column(const char* suffix) const;
    void CopyList();

    const TOwnedListKind& FKind;
};

class TAuditNomAuditeeStructuresForm : public TAuditNomOwnedListForm
{
public:
    explicit TAuditNomAuditeeStructuresForm(std::optional<qint64> contractorID = {});
};

class TAuditNomAuditeeProcessesForm : public TAuditNomOwnedListForm
{
public:
    explicit TAuditNomAuditeeProcessesForm(std::optional<qint64> contractorID = {});
};

/// The items of one structure or process list, saved together or not at all.
class TAuditNomListItemsForm : public TTemplateDBSDIGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomListItemsForm)

protected:
    TAuditNomListItemsForm(const char* caption, const char* prefix, const char* parent, const char* table,
                           const char* generator, const Sql& select, qint64 parentID);

    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override { return {}; }

private:
    QString FPrefix;
};

class TAuditNomAuditeesForm : public TAuditNomListItemsForm
{
public:
    explicit TAuditNomAuditeesForm(qint64 structureID);
};

class TAuditNomAuditeeProcessItemsForm : public TAuditNomListItemsForm
{
public:
    explicit TAuditNomAuditeeProcessItemsForm(qint64 processesID);
};

/// A master list beside its details, each written at once: risk categories with their types, control components
/// with their principles and each principle's points of focus.
class TAuditNomMasterDetailForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomMasterDetailForm)

public:
    Action acAutoEdit;

protected:
    TAuditNomMasterDetailForm(const QString& caption, const QString& icon);

    /// A detail row needs its master's key: a master being entered is stored first, and without a master the detail
    /// gets no row.
    void NeedsMaster(DataSet& detail, DataSet& master, const QString& key);
    std::vector<RibbonGroup> RibbonGroups() override;
    /// The master and the details alike take new rows in a row of their own, and typing in them starts no edit until
    /// Auto edit is pressed.
    Grid MainGrid() override;
    static Grid DetailGrid(DataGrid& grid, DataSet& rows);
};

class TAuditNomRiskCategoriesForm : public TAuditNomMasterDetailForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomRiskCategoriesForm)

public:
    TAuditNomRiskCategoriesForm();

    DataSet& Types = AddDataSet();
    DataGrid grTypes{"grTypes"};

protected:
    Layout BuildLayout() override;
};

class TAuditNomControlComponentsForm : public TAuditNomMasterDetailForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditNomControlComponentsForm)

public:
    TAuditNomControlComponentsForm();

    DataSet& Principles = AddDataSet();
    DataSet& Focus = AddDataSet();
    DataGrid grPrinciples{"grPrinciples"}, grFocus{"grFocus"};

protected:
    Layout BuildLayout() override;
};

/// Registers the lists of the audit universe.
void RegisterPlanningDialogs();

} // namespace quenley
