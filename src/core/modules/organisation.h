#pragma once

#include "core/modules/audit_app.h"

#include <QtGlobal>

#include <memory>

namespace quenley {

class GridColumn;
class Transaction;
class TTemplateDBDataModule;

/// The firm itself, with its departments and offices. Its windows are modal; true means that one was saved.
class ICRMOrganisation : public IModule
{
public:
    /// The default organisation.
    virtual void Edit() = 0;
    /// Given a transaction, the window works in it and leaves the commit to the caller.
    virtual bool EditOrganisation(qint64 organisationID, Transaction* transaction) = 0;
    virtual bool NewOffice() = 0;
    virtual bool EditOffice(qint64 officeID) = 0;

    /// Makes a column of department types show their captions and pictures.
    virtual void SetDepartmentTypeImageComboBoxProps(GridColumn& column) = 0;

    /// Lists of the caller's own to pick from, not yet open. The MainDataSet of the first has DEPARTMENT_ID,
    /// DEPARTMENT_NAME and, indented for a drop-down, NODE_NAME; that of the second OFFICE_ID and OFFICE_NAME.
    virtual std::unique_ptr<TTemplateDBDataModule> GetNewDepartmentsDM() = 0;
    virtual std::unique_ptr<TTemplateDBDataModule> GetNewOfficesDM() = 0;
};

} // namespace quenley
