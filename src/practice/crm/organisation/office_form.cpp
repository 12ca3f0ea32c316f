/*
 * Edits one office of the firm on top of the shared address template. The data module adds the
 * office's own fields to the address and loads the row by its id, the frame places those fields,
 * and the form wraps the frame. After a save the data module holds the key of the stored row.
 */
#include "practice/crm/organisation/office_form.h"

namespace quenley {
namespace {

const Sql kOffice{"select OFFICE_ID, OFFICE_NAME, HEAD_OFFICE, OFFICE_CONTACT_PERSON, OFFICE_PHONE2, OFFICE_FAX, "
                  "OFFICE_WEB, ADDRESS_COUNTRY_CODE, ADDRESS_REGION_ID, ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY_ID, "
                  "ADDRESS_MUNICIPALITY, ADDRESS_CITY_ID, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, "
                  "ADDRESS_LINE, ADDRESS_HOUSING_ESTATE, ADDRESS_STREET, ADDRESS_STREET_NUMBER, ADDRESS_BLOCK, "
                  "ADDRESS_ENTRANCE, ADDRESS_FLOOR, ADDRESS_APPARTMENT, ADDRESS_GPS_LON, ADDRESS_GPS_LAT, "
                  "ADDRESS_PHONE, ADDRESS_EMAIL from VIEW_ORGANISATION_OFFICES where OFFICE_ID = :OFFICE_ID"};

} // namespace

TCRMOrganisationDMAddressOffice::TCRMOrganisationDMAddressOffice(qint64 officeID) : FOfficeID(officeID)
{
    // The list holds just the fields that belong to an office; the ADDRESS_ columns of the query
    // are not defined here.
    DefineAddress({.select = kOffice,
                   .writeTo = "VIEW_ORGANISATION_OFFICES",
                   .key = {"OFFICE_ID", "GEN_ORGANISATION_OFFICES_ID"},
                   .refreshAfterWrite = true},
                  {Field{"OFFICE_ID"}.hidden(), Field{"OFFICE_NAME", tr("Name")}.required(),
                   Field{"HEAD_OFFICE", tr("Head office")}.boolean().initially(false),
                   Field{"OFFICE_CONTACT_PERSON", tr("Contact person")}, Field{"OFFICE_PHONE2", tr("Phone 2")},
                   Field{"OFFICE_WEB", tr("Website")}, Field{"OFFICE_FAX", tr("Fax")}});
    // The parameter narrows the query to the one office being edited.
    fbdsAddress.setParam("OFFICE_ID", officeID);
}

void TCRMOrganisationDMAddressOffice::DoSaveData()
{
    // The base class saves first, and only then is the key read back. In the other order FOfficeID
    // would miss the key given to a new office and stay 0.
    TCRMContractorsDMAddressTemplate::DoSaveData();
    FOfficeID = fbdsAddress["OFFICE_ID"].toInt64();
}

Layout TCRMOrganisationFrameAddressOffice::OwnFields()
{
    return Column{Across{"OFFICE_NAME", "HEAD_OFFICE"}, "OFFICE_CONTACT_PERSON"};
}

// The phones in their order, then the addresses to write to.
Layout TCRMOrganisationFrameAddressOffice::ContactFields()
{
    return Column{Across{"ADDRESS_PHONE", "OFFICE_PHONE2", "OFFICE_FAX"}, Across{"ADDRESS_EMAIL", "OFFICE_WEB"}};
}

// The frame is created here and passed on as a unique_ptr, so the base form takes ownership of it.
// The caption is translated in the data module's context.
TCRMOrganisationFormAddressOffice::TCRMOrganisationFormAddressOffice(qint64 officeID)
    : TCRMContractorsFormAddressTemplate(std::make_unique<TInstance<TCRMOrganisationFrameAddressOffice>>(officeID),
                                         400101, TCRMOrganisationDMAddressOffice::tr("Show frame customisation form"))
{
}

} // namespace quenley
