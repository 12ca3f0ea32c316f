#pragma once

#include "practice/crm/addresses/address_editor.h"
#include "ui/templates/base/template_frame.h"
#include "ui/templates/data/data_modules.h"
#include "ui/templates/data/load_save_form.h"

// The editor of a record that is a named address: a client's premise, or an office of the firm.

namespace quenley {

/// One record with the columns ADDRESS_…, ADDRESS_PHONE and ADDRESS_EMAIL. When the select finds none, a new one.
class TCRMContractorsDMAddressTemplate : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMAddressTemplate)

public:
    DataSet& fbdsAddress = AddDataSet();
    TAddress Address{fbdsAddress, "ADDRESS_", DatasetList, ReadTransaction};

protected:
    /// For the constructor, which also sets the parameters. The changes are cached until the save.
    void DefineAddress(DataSource source, std::vector<Field> ownFields);

    void DoLoadData() override;
};

/// A descendant owns the data module, and names the editors that come before the address.
class TCRMContractorsFrameAddressTemplate : public TTemplateFrameLayoutControl
{
protected:
    virtual TCRMContractorsDMAddressTemplate& DataModule() = 0;
    /// Their fields are those of fbdsAddress.
    virtual Layout OwnFields() = 0;
    /// The e-mail address and the phone, between the own fields and the address; a descendant with more ways of
    /// reaching it puts them here, beside these.
    virtual Layout ContactFields();

    Layout BuildLayout() override;

private:
    friend class TCRMContractorsFormAddressTemplate;

    std::optional<TAddressEditor> FEditor;
};

/// The dialog around such a frame.
class TCRMContractorsFormAddressTemplate : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormAddressTemplate)

protected:
    /// `customisation` captions the button that opens the frame's layout, when the window words it otherwise. Below
    /// write level on `permission` the address is only shown.
    TCRMContractorsFormAddressTemplate(std::unique_ptr<TCRMContractorsFrameAddressTemplate> frame, int helpContext,
                                       const QString& customisation = {}, const QString& permission = {});

    Layout BuildLayout() override;
    TCRMContractorsFrameAddressTemplate& Frame() const { return *FFrame; }

private:
    std::unique_ptr<TCRMContractorsFrameAddressTemplate> FFrame;
    Action acShowFrameCustomization;
};

} // namespace quenley
