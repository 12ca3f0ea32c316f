/*
 * Declares the list form for methodologies: one data set, its grid and the actions of the tool
 * bar. Each action holds its own enabling rule, and these rest on two things, whether a row is
 * current and whether the form is read-only. Handlers in the source file do the work and finish by
 * reading the list again.
 */
#pragma once

#include "platform/grid/data_grid.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

/// The methodologies of the database: the place where they are made, opened, deleted and imported.
class TAuditStructMethodsForm : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMethodsForm)

public:
    static constexpr bool MultipleInstances = false;

    // Refers to a data set obtained from the base class, which is already constructed when this
    // initializer runs.
    DataSet& fbdsMethods = AddDataSet();
    DataGrid dgMethods{"dgMethods"};

protected:
    // Protected, so outside code cannot construct the form directly; the library module opens it
    // through TFormUtils::ShowForm.
    TAuditStructMethodsForm();
    ~TAuditStructMethodsForm() override;

    Layout BuildLayout() override;
    void DoClose(TCloseAction& action) override;

private:
    bool HasMethod() const;
    qint64 CurrentID() const;
    void acNewMethodExecute();
    void acEditMethodExecute();
    void acDeleteMethodExecute();
    void acImportMethodAccept();
    void ReopenAt(qint64 id);

    Action acNewMethod{this,
                       "acNewMethod",
                       tr("New"),
                       "new",
                       {.run = [this] { acNewMethodExecute(); }, .enabled = [this] { return !ReadOnly; }}};
    Action acCloneMethod{
        this, "acCloneMethod", tr("Copy"), "copy", {.enabled = [] { return false; }, .visible = [] { return false; }}};
    // Needs a current row but not write permission, so a methodology can still be opened from a
    // read-only list.
    Action acEditMethod{this,
                        "acEditMethod",
                        tr("Edit"),
                        "edit",
                        {.run = [this] { acEditMethodExecute(); }, .enabled = [this] { return HasMethod(); }}};
    // Needs both a current row and a form that is not read-only.
    Action acDeleteMethod{
        this,
        "acDeleteMethod",
        tr("Delete"),
        "delete",
        {.run = [this] { acDeleteMethodExecute(); }, .enabled = [this] { return HasMethod() && !ReadOnly; }}};
    Action acImportMethod{this,
                          "acImportMethod",
                          tr("Import"),
                          "import",
                          {.hint = tr("Import method from file"),
                           .run = [this] { acImportMethodAccept(); },
                           .enabled = [this] { return !ReadOnly; }}};
    Action acExit{this,
                  "acExit",
                  tr("Close"),
                  "close",
                  {.run = [this] { Close(); }, .visible = [this] { return !IsMDIChild(); }}};
};

} // namespace quenley
