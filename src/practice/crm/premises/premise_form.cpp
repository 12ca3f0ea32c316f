/*
 * Holds the data module and the window for one premise of a contractor, on top of the shared
 * address templates. The module adds the premise's name, type and owner to the template's address
 * data, and after a save it keeps the stored key in FOfficeID, where NewContractorOffice picks it
 * up.
 */
#include "practice/crm/premises/premise_form.h"

namespace quenley {
namespace {

// Both keys are compared, so a premise that belongs to another contractor gives no row.
const Sql kPremise{"select OFFICE_ID, CONTRACTOR_ID, OFFICE_NAME, OFFICE_TYPE_ID, ADDRESS_COUNTRY_CODE, "
                   "ADDRESS_REGION_ID, ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY_ID, ADDRESS_MUNICIPALITY, "
                   "ADDRESS_CITY_ID, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, ADDRESS_LINE, "
                   "ADDRESS_HOUSING_ESTATE, ADDRESS_STREET, ADDRESS_STREET_NUMBER, ADDRESS_BLOCK, ADDRESS_ENTRANCE, "
                   "ADDRESS_FLOOR, ADDRESS_APPARTMENT, ADDRESS_GPS_LON, ADDRESS_GPS_LAT, ADDRESS_PHONE, ADDRESS_EMAIL "
                   "from VIEW_CRM_CONTRACTOR_OFFICES where CONTRACTOR_ID = :CONTRACTOR_ID and OFFICE_ID = :OFFICE_ID"};
const Sql kOfficeTypes{"select TYPE_ID, TYPE_NAME from VIEW_CRM_CONTRACTOR_OFFICE_TYPE order by TYPE_NAME"};

constexpr int kHelpContext = 400321;

} // namespace

// A null officeID becomes 0, and this number is then the OFFICE_ID parameter of the query.
TCRMContractorsDMAddressOffice::TCRMContractorsDMAddressOffice(qint64 contractorID, const Value& officeID)
    : FOfficeID(officeID.isNull() ? 0 : officeID.toInt64()), FContractorID(contractorID)
{
    OfficeTypes.define({.select = kOfficeTypes});
    OfficeTypes.setReadOnly(true);
    DefineAddress({.select = kPremise,
                   .writeTo = "VIEW_CRM_CONTRACTOR_OFFICES",
                   .key = {"OFFICE_ID", "GEN_CRM_CONTRACTOR_OFFICES_ID"},
                   .refreshAfterWrite = true},
                  {Field{"OFFICE_ID", tr("Premise ID")}.hidden(), Field{"CONTRACTOR_ID", tr("Contractor ID")}.hidden(),
                   Field{"OFFICE_NAME", tr("Name")}.required(),
                   Field{"OFFICE_TYPE_ID", tr("Type")}.lookup(OfficeTypes, "TYPE_ID", "TYPE_NAME")});
    fbdsAddress.setParams({{"CONTRACTOR_ID", contractorID}, {"OFFICE_ID", FOfficeID}});
    // The form has no input for the contractor, so a new row gets its owner here; without it the
    // row would not match the contractor in kPremise.
    fbdsAddress.newRow.add([this] { fbdsAddress.set("CONTRACTOR_ID", FContractorID); });
}

// The key is read after the base class has saved, since a new premise has its final key only then.
void TCRMContractorsDMAddressOffice::DoSaveData()
{
    TCRMContractorsDMAddressTemplate::DoSaveData();
    FOfficeID = fbdsAddress["OFFICE_ID"].toInt64();
}

// The cast is unchecked and holds because the frame passed to the base just above is of this very
// type. FFrame has to be set after the base, which takes over the frame.
TCRMContractorsFormAddressOffice::TCRMContractorsFormAddressOffice(qint64 contractorID, const Value& officeID)
    : TCRMContractorsFormAddressTemplate(
          std::make_unique<TInstance<TCRMContractorsFrameAddressOffice>>(contractorID, officeID), kHelpContext, {},
          "Contractors"),
      FFrame(static_cast<TCRMContractorsFrameAddressOffice&>(Frame()))
{
}

} // namespace quenley
