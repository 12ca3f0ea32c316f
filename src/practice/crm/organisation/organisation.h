#pragma once

#include "ui/templates/data/data_modules.h"

namespace quenley {

void RegisterOrganisation();

/// The departments, each with its level, for a drop-down: NODE_NAME is the name indented by its level.
class TCrmOrganisationDMDepartments : public TTemplateDBDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TCrmOrganisationDMDepartments)

public:
    TCrmOrganisationDMDepartments();

    DataSet& fbqDepartments = AddDataSet();
};

/// The firm's offices by name, with their city.
class TCrmOrganisationDMOffices : public TTemplateDBDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TCrmOrganisationDMOffices)

public:
    TCrmOrganisationDMOffices();

    DataSet& fbqOffices = AddDataSet();
};

} // namespace quenley
