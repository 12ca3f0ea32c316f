/*
 * Edits one client, checks its VAT number and fills its fields from a company register. The data
 * lives in DM: the constructor settles whether it may be changed, BuildLayout arranges its fields
 * and parts, and loading ends with marking the duplicate values that DM has counted. A company
 * found in the register goes from SearchInRegister through CopyFromRegister to TRegisterCopy,
 * which applies the user's choice about overriding. These writes only change the record being
 * edited, and it is the form's save that stores them.
 */
#include "practice/crm/clients/client_form.h"

#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"
#include "util/vat/check_vat.h"

namespace quenley {
namespace {

// Text made only of spaces counts as blank too, so the register may fill such a field.
bool IsBlank(const Value& value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// Keeps empty texts out of the record, so that a cleared field is null and not ''.
Value TextOrNull(const QString& text)
{
    return text.isEmpty() ? Value() : Value(text);
}

// Needs both the setting and a module that provides the search. The toolbar action and the button
// in the UIC field ask the same function, so they appear together.
bool HasRegisterSearch()
{
    return AuditApp->CRMContractors().EnableClientRegister && HasModule<ICRMContractorRegisterSearch>();
}

/// Writes what the register found as the user's options say: a text only into a blank field unless existing values
/// are overridden, a key only into an empty one.
class TRegisterCopy
{
public:
    // Keeps references only, so the record and the company must outlive the copy; in
    // CopyFromRegister both do.
    TRegisterCopy(DataSet& record, const TRegisterCompany& company) : FRecord(record), FCompany(company) {}

    // A name that the answer lacks gives an empty text, which the methods below treat as "the
    // register has none".
    QString operator[](const QString& name) const { return FCompany.Fields.value(name).trimmed(); }

    // With override, an empty answer also clears the field: a stored "Main St" becomes null if the
    // register has no street. Without override it stays.
    void Text(const QString& field, const QString& value)
    {
        if (FCompany.OverrideExisting || IsBlank(FRecord[field]))
            FRecord.set(field, TextOrNull(value));
    }

    // Tests for null alone, since a key has no blank form. With override, a key that was not found
    // is written as null, so that an old key does not remain beside a new name.
    void Key(const QString& field, const Value& value)
    {
        if (FCompany.OverrideExisting || FRecord[field].isNull())
            FRecord.set(field, value);
    }

    /// A contact of the company: written whenever the register has one, and with override also when it has none.
    void Contact(const QString& field, const QString& value)
    {
        // Unlike Text, this replaces a stored value even without override: "111" becomes "222" if
        // the register has "222". With an empty answer "111" stays, unless override is on.
        if (!value.isEmpty() || FCompany.OverrideExisting)
            FRecord.set(field, TextOrNull(value));
    }

    /// The registered office into one of the client's addresses. Each key chosen reloads the list of the next level.
    void Address(TAddress& address)
    {
        // The register gives the three-letter country code, whereas the record stores
        // COUNTRY_CODE, so the list of countries translates one into the other. A country that is
        // not found gives a null key.
        const Row country = address.Countries.find("COUNTRY_CODE3", (*this)["seat.addressCountryCode"]);
        Key(address.Name("COUNTRY_CODE"), country ? country["COUNTRY_CODE"] : Value());
        // Name and key are written separately, so the name from the register is still there when
        // its code is not in our list. The levels must go from region to municipality to
        // settlement, because KeyOf searches the list that the key before it has loaded.
        Text(address.Name("REGION_NAME"), (*this)["seat.addressDistrict"]);
        Key(address.Name("REGION_ID"),
            KeyOf(address.Regions, "REGION_CODE", "seat.addressDistrictEkatte", "REGION_ID"));
        Text(address.Name("LINE"), (*this)["seat.addressLine"]);
        Text(address.Name("MUNICIPALITY"), (*this)["seat.addressMunicipality"]);
        Key(address.Name("MUNICIPALITY_ID"),
            KeyOf(address.Municipalities, "MUNICIPALITY_CODE", "seat.addressMunicipalityEkatte", "MUNICIPALITY_ID"));
        Text(address.Name("CITY_NAME"), (*this)["seat.addressSettlement"]);
        // Settlements are matched by name, unlike the two levels above, which are matched by code.
        // The municipality must therefore be set first, since the same name can occur in several
        // of them.
        Key(address.Name("CITY_ID"),
            KeyOf(address.Settlements, "SETTLEMENT_NAME", "seat.addressSettlement", "SETTLEMENT_ID"));
        // These parts have no keys and no lists, so their order does not matter. Name adds the
        // prefix of the address: POSTAL_CODE becomes REG_ADDRESS_POSTAL_CODE or
        // ADDRESS_POSTAL_CODE.
        const std::vector<std::pair<const char*, const char*>> parts{{"POSTAL_CODE", "seat.addressPostCode"},
                                                                     {"AREA", "seat.addressArea"},
                                                                     {"HOUSING_ESTATE", "seat.addressHousingEstate"},
                                                                     {"STREET", "seat.addressStreet"},
                                                                     {"STREET_NUMBER", "seat.addressStreetNumber"},
                                                                     {"BLOCK", "seat.addressBlock"},
                                                                     {"ENTRANCE", "seat.addressEntrance"},
                                                                     {"FLOOR", "seat.addressFloor"},
                                                                     {"APPARTMENT", "seat.addressAppartment"}};
        for (const auto& [part, name] : parts)
            Text(address.Name(part), (*this)[name]);
    }

private:
    // Gives null in three cases: the register has no code, the list is not open, or no row has
    // that code.
    Value KeyOf(const DataSet& list, const QString& codeField, const QString& name, const QString& keyField) const
    {
        const QString code = (*this)[name];
        if (code.isEmpty() || !list.isOpen())
            return {};
        const Row row = list.find(codeField, code);
        return row ? row[keyField] : Value();
    }

    DataSet& FRecord;
    const TRegisterCompany& FCompany;
};

} // namespace

// The conditions of the actions are functions and not values, so they see ReadOnly as the body
// below leaves it. The address editors refer to addresses inside DM.
TCRMContractorsFormContractor::TCRMContractorsFormContractor(qint64 contractorID, const QString& name, qint64 groupID)
    : TTemplatePDBSDILayoutControlForm({.Caption = tr("Client data"),
                                        .Icon = "client",
                                        .HelpContext = 400311,
                                        // As wide as the screen allows: the client's premises and contacts are lists of
                                        // many columns.
                                        .Size = {190, 40},
                                        .Permission = "Contractors"}),
      DM(contractorID, name, groupID),
      acSearchInRegister(this, "acSearchInRegister", tr("Searc&h"), "search",
                         {.hint = tr("Search in register"),
                          .run = [this] { SearchInRegister(); },
                          .enabled = [this] { return !ReadOnly; },
                          .visible = HasRegisterSearch}),
      acCheckVat(this, "acCheckVat", tr("VIES"), "check",
                 {.hint = tr("Check the VAT number in VIES"),
                  .run = [this] { CheckVat(); },
                  .enabled = [this] { return !ReadOnly; }}),
      acLayoutDesign(this, "acLayoutDesign", tr("Layout design"), "customize",
                     {.run = [this] { TVelDialogCustomisation::ShowFor(*this); }, .visible = CanCustomize}),
      FRegAddressEditor(*this, DM.RegAddress),
      FAddressEditor(*this, DM.Address)
{
    UseDataModule(DM);
    // A user who may only read the clients sees the client as it is stored; nothing he types could be saved. So does
    // the member on an offline copy: no return carries a client's changes back to the server.
    ReadOnly = ReadOnly || VelServices->GetDBConnection().IsOffline();
    // Comes before loading, because DM begins a new client only if it is not read-only by then.
    DM.SetReadOnly(ReadOnly);
    DM.OnDuplicatesChanged = [this] { ShowDuplicates(); };
}

// An empty stretch takes the place of a missing part, so the page can be composed without asking
// for each one.
Layout TCRMContractorsFormContractor::Part(TContractorEditPart kind)
{
    TCRMContractorsFrameEditPart* part = DM.Part(kind);
    return part ? Layout(Item{*part}) : Layout(Stretch{});
}

Layout TCRMContractorsFormContractor::BuildLayout()
{
    DataSet& client = DM.fbdsContractor;
    // The captions carry the access keys of the editor.
    const auto keyed = [](const char* field, const QString& caption) { return Input{field}.caption(caption); };
    // Held in a variable because its button depends on whether the search is available.
    Input uic = keyed("CONTRACTOR_UIC", tr("&UIC"));
    if (HasRegisterSearch())
        uic.button(
            "search", tr("Search in register"), [this] { SearchInRegister(); }, "Ctrl+F");
    // The lambda outlives this method, but client refers to the data set of DM, so the reference
    // stays valid.
    const auto sameAsRegistration = [&client] { return !client["CONTRACTOR_ADDRESS_SAME_AS_REG"].toBool(); };
    // Read once, while the layout is built. A new client has no parts, so the groups and pages
    // that would show them are left out on the strength of this value.
    const bool stored = !DM.IsNew();

    Tabs pages{
        // The representative heads the page, as in the client's details: below the address it read as a part of
        // the GPS coordinates' group.
        Page{tr("Registration data"),
             Across{keyed("CONTRACTOR_REPRESENTATIVE", tr("&Representative")),
                    keyed("CONTRACTOR_CHIEFACCOUNTANT", tr("Ch&ief accountant"))},
             FRegAddressEditor.Items(TAddressEditor::Kind::Registration), Stretch{}}
            .named("lgRegistration"),
        Page{tr("Contact information"), "CONTRACTOR_ADDRESS_SAME_AS_REG",
             Column{FAddressEditor.Items()}.named("lgContactAddress").enabledWhen(sameAsRegistration), Stretch{}}
            .named("lgContact"),
        Page{tr("Analytic information"),
             Across{Column{"SECTOR_ID", "ACTIVITY_TYPE_ID"}, Column{"OWNERSHIP_ID", "FINANCIAL_INFORMATION"}},
             Across{Group{tr("Potential services"), Part(TContractorEditPart::Products)}.named("lgProducts").stretch(2),
                    Group{tr("Markets"), Part(TContractorEditPart::Markets)}.named("lgMarkets").stretch(1)}
                 .visibleWhen([stored] { return stored; })}
            .named("lgAnalytic"),
        Page{tr("More information"),
             Across{Column{keyed("CONTRACTOR_SHORTNAME", tr("Sh&ort name")),
                           keyed("OFFICE_ID", tr("Supported by &office")), "DEPARTMENT_ID", "ACCOUNT_MANAGER_ID",
                           "PRICELIST_ID", keyed("GROUP_ID", tr("&Group")), keyed("PARENT_ID", tr("Parent &company")),
                           "DATE_ADDED"},
                    Column{keyed("CONTRACTOR_EXT_CODE", tr("&Ext system code")),
                           keyed("CONTRACTOR_EXT_CODE2", tr("Ext system code &2")),
                           Across{keyed("CONTRACTOR_IS_PARTNER", tr("&Partner")),
                                  keyed("CONTRACTOR_IS_SUPPLIER", tr("&Supplier"))},
                           Input{"CONTRACTOR_NOTE"}.memo()}},
             Group{tr("Tags"),
                   Grid{"grTags", DM.fbqContractorTags}.navigator().columns({GridColumn{"TAG_ID"}.stretch()})}
                 .named("lgTags")}
            .named("lgMore")};
    // These pages consist of a single part, so they are added only where a module supplies it. The
    // analytic page holds other fields too and keeps its two groups for a stored client, with an
    // empty space for a missing part.
    if (stored) {
        if (DM.Part(TContractorEditPart::Contacts))
            pages.add(Page{tr("Employees"), Part(TContractorEditPart::Contacts)}.named("lgEmployees"));
        if (DM.Part(TContractorEditPart::Premises))
            pages.add(Page{tr("Premises"), Part(TContractorEditPart::Premises)}.named("lgPremises"));
    }

    // The fields given by name alone belong to the client's data set, set by the closing call; the
    // grid of tags names its own.
    return Column{
        Group{tr("General"),
              Across{Input{"CONTRACTOR_STATUS", ImageCombo<TContractorStatus>()}.caption(tr("&Status")), uic,
                     keyed("CONTRACTOR_VATID", tr("&VAT ID"))
                         .button("check", tr("Check the VAT number in VIES"), [this] { CheckVat(); })},
              Across{keyed("CONTRACTOR_CODE", tr("&Code")), keyed("CONTRACTOR_NAME", tr("&Name")).stretch(3),
                     "CONTRACTOR_LANGUAGE"},
              Across{keyed("CONTRACTOR_TEL", tr("&Phone")).stretch(3), keyed("CONTRACTOR_FAX", tr("&Fax")).stretch(2),
                     keyed("CONTRACTOR_EMAIL", tr("&E-mail")).stretch(5),
                     keyed("CONTRACTOR_WEB", tr("&Website")).stretch(3)}}
            .named("lgGeneral"),
        pages.named("pcClient"), SaveCancelButtons({Button{acSearchInRegister}, Button{acLayoutDesign}})}
        .of(client);
}

void TCRMContractorsFormContractor::DoLoadData()
{
    TTemplatePDBSDILayoutControlForm::DoLoadData();
    // Marks the fields once more when loading is over. DM calls the listener only when a count
    // changes, so a load in which the counts stay at 0 would otherwise not pass through here.
    ShowDuplicates();
}

// The parts hold their changes in data sets of their own, so each is asked in turn until one has a
// change. Without this, closing after an edit in a part alone would look like closing an unchanged
// client.
bool TCRMContractorsFormContractor::HasUnsavedChanges() const
{
    return TTemplatePDBSDILayoutControlForm::HasUnsavedChanges() ||
           std::ranges::any_of(DM.Parts(), [](const auto& part) { return part.second->HasChanges(); });
}

void TCRMContractorsFormContractor::ShowDuplicates()
{
    const QColor warning = AppProperties().ColorsProperties.ErrorsColors.Warning;
    for (const char* field : {"CONTRACTOR_NAME", "CONTRACTOR_UIC", "CONTRACTOR_VATID"}) {
        // A field that has no item in the current layout is passed over.
        LayoutItem* item = LayoutControl().findItem(field);
        if (!item)
            continue;
        const bool duplicate = DM.DuplicateCount(field) > 0;
        // The invalid colour and the empty hint matter as much as the warning: they remove the
        // mark once the value is no longer a duplicate.
        item->setHighlight(duplicate ? warning : QColor());
        item->setHint(duplicate ? tr("There is already record with this value") : QString());
    }
}

void TCRMContractorsFormContractor::CheckVat()
{
    // The button in the VAT field calls this method directly and does not go through acCheckVat,
    // so the action's condition does not cover it.
    if (ReadOnly)
        return;
    DataSet& client = DM.fbdsContractor;
    const QString country = client["REG_ADDRESS_COUNTRY_CODE"].toString().trimmed();
    const QString number = client["CONTRACTOR_UIC"].toString().trimmed();
    // The VAT number is composed anew from the country and the UIC: "DE" and "123456789" give
    // "DE123456789", in place of what the field held. This happens before the question, so the
    // composed number stays if the user declines. If either value is missing, the number is
    // checked as it was typed.
    if (!country.isEmpty() && !number.isEmpty()) {
        client.edit();
        client.set("CONTRACTOR_VATID", country + number);
    }
    const QString vat = client["CONTRACTOR_VATID"].toString().trimmed();
    // The first two characters are the country code, so a text of two or fewer has no number to
    // check. The length is tested first, and the user is not asked in vain.
    if (vat.size() <= 2 || !confirm(tr("Check the VAT number in the VIES register?")))
        return;
    TCheckVatResponse answer;
    {
        // The block ends the wait cursor before a message is shown.
        const WaitCursor waiting;
        // The service takes the country and the number apart: "DE123456789" is sent as "DE" and
        // "123456789".
        answer = GetCheckVatPort().checkVat({vat.left(2), vat.mid(2)});
    }
    if (answer.valid)
        showInformation(tr("The VAT number is valid."));
    else
        showWarning(tr("The VAT number is not valid or could not be verified."));
}

void TCRMContractorsFormContractor::SearchInRegister()
{
    // The button in the UIC field calls this method without the action, whose condition therefore
    // does not apply.
    if (ReadOnly)
        return;
    const std::optional<TRegisterCompany> company =
        AuditApp->Get<ICRMContractorRegisterSearch>().SearchInRegister(DM.fbdsContractor["CONTRACTOR_UIC"].toString());
    // Without a company in the result the record is not touched and is not even put into editing.
    if (company)
        CopyFromRegister(*company);
}

void TCRMContractorsFormContractor::CopyFromRegister(const TRegisterCompany& company)
{
    DataSet& client = DM.fbdsContractor;
    // Editing starts before the first write, and the helper relies on it, as it only sets values.
    client.edit();
    TRegisterCopy copy(client, company);
    copy.Address(DM.RegAddress);
    copy.Contact("CONTRACTOR_TEL", copy["seat.contactsPhone"]);
    copy.Contact("CONTRACTOR_EMAIL", copy["seat.contactsEmail"]);
    copy.Contact("CONTRACTOR_FAX", copy["seat.contactsFax"]);
    copy.Contact("CONTRACTOR_WEB", copy["seat.contactsUrl"]);
    // Name and legal form are joined by a space: "Acme" and "Ltd" give "Acme Ltd". If one of them
    // is missing, trimming removes the space left over. A changed name also starts the duplicate
    // count that DM ties to this field.
    copy.Text("CONTRACTOR_NAME", (copy["companyName"] + ' ' + copy["legalForm"]).trimmed());
    // The contact address receives the same registered office, under the same rule about
    // overriding, but only if the user chose so.
    if (company.CopyToContactInfo)
        copy.Address(DM.Address);
}

} // namespace quenley
