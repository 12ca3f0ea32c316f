#pragma once

#include "ui/templates/data/data_modules.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// One country, read in one transaction and written in another.
class TNomCountriesDMCountry : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TNomCountriesDMCountry)

public:
    TNomCountriesDMCountry(QString code, QString defaultName);

    DataSet& fbdsCountry = AddDataSet();
    /// After a save, the code that was stored.
    QString Code;

protected:
    void DoLoadData() override;
    void DoSaveData() override;

private:
    QString FDefaultName;
};

class TNomCountriesFormCountry : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TNomCountriesFormCountry)

public:
    /// An empty code asks for a new country named `defaultName`.
    explicit TNomCountriesFormCountry(const QString& code, const QString& defaultName = {});

    TNomCountriesDMCountry DM;

protected:
    Layout BuildLayout() override;
};

} // namespace quenley
