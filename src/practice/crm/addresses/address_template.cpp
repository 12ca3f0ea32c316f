/*
 * Provides the shared data module, frame and dialog for editing a record that is mainly an
 * address. A descendant's module calls DefineAddress, loading then makes sure that an editable
 * record exists, and the frame puts the descendant's own fields above the address editors. The
 * dialog owns the frame, works on the frame's data module and adds the save and cancel buttons.
 */
#include "practice/crm/addresses/address_template.h"

#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"

namespace quenley {

void TCRMContractorsDMAddressTemplate::DefineAddress(DataSource source, std::vector<Field> ownFields)
{
    // The descendant's fields stay first, followed by the address, then phone and e-mail.
    // Everything goes into one define call.
    std::ranges::move(Address.Fields(), std::back_inserter(ownFields));
    ownFields.insert(ownFields.end(), {Field{"ADDRESS_PHONE", tr("Phone")}, Field{"ADDRESS_EMAIL", tr("Email")}});
    // Set here whatever the caller passed, so every descendant caches its changes.
    source.cached = true;
    fbdsAddress.define(std::move(source), std::move(ownFields));
}

void TCRMContractorsDMAddressTemplate::DoLoadData()
{
    // The base must load first, for only then does isEmpty() tell whether the select found a
    // record. A read-only data set gets no new row and may stay empty.
    TTemplateDBDataModuleUT::DoLoadData();
    if (fbdsAddress.isEmpty() && !fbdsAddress.isReadOnly())
        fbdsAddress.append();
}

Layout TCRMContractorsFrameAddressTemplate::BuildLayout()
{
    // The editor is made here and not in a constructor because DataModule() is pure virtual and
    // the module belongs to the descendant. It has to exist before Items() is called on it.
    FEditor.emplace(*this, DataModule().Address);
    return Column{OwnFields(), ContactFields(), FEditor->Items(), Stretch{}}.of(DataModule().fbdsAddress);
}

Layout TCRMContractorsFrameAddressTemplate::ContactFields()
{
    return Across{"ADDRESS_EMAIL", "ADDRESS_PHONE"};
}

TCRMContractorsFormAddressTemplate::TCRMContractorsFormAddressTemplate(
    std::unique_ptr<TCRMContractorsFrameAddressTemplate> frame, int helpContext, const QString& customisation,
    const QString& permission)
    : TTemplatePDBSDIForm({.Caption = tr("Premise details"),
                           .Icon = "home",
                           .HelpContext = helpContext,
                           .Size = {100, 0},
                           .Permission = permission}),
      FFrame(std::move(frame)),
      acShowFrameCustomization(this, "acShowFrameCustomization",
                               customisation.isEmpty() ? tr("Show frame customization form") : customisation,
                               "customize",
                               {.shortcut = "Ctrl+Shift+Alt+F",
                                .run = [this] { TVelDialogCustomisation::ShowFor(*FFrame); },
                                .visible = CanCustomize})
{
    UseDataModule(FFrame->DataModule());
    // This has to come before the data is loaded, since DoLoadData decides by it whether to append
    // a record.
    FFrame->DataModule().fbdsAddress.setReadOnly(ReadOnly);
}

Layout TCRMContractorsFormAddressTemplate::BuildLayout()
{
    return Column{*FFrame, SaveCancelButtons({Button{acShowFrameCustomization}.iconOnly()})};
}

} // namespace quenley
