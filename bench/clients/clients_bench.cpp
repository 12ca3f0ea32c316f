/*
 * Measures the client list, from creating its window to its first paint, against a bare fetch of
 * the same columns and rows into a data set. The fixture fills the register with a single
 * server-side block before anything is timed. The window must hold every client by the time it is
 * painted, or the run fails, so a list that loads only part of them cannot pass as a quick one.
 */
#include "core/database/vel_dm.h"
#include "practice/crm/clients/clients.h"
#include "practice/crm/clients/clients_form.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

// Used both to fill the register and to check the list, so the two stay in step when it changes.
constexpr int kClients = 20'000;
constexpr int kSamples = 5;

/// What the list selects, read bare into a data set: the yardstick.
const Sql kListQuery{
    "select CONTRACTOR_ID, CONTRACTOR_STATUS, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, "
    "CONTRACTOR_TEL, CONTRACTOR_EMAIL, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_WEB, OFFICE_NAME, CONTRACTOR_FAX, "
    "DEPARTMENT_NAME, CONTRACTOR_CHIEFACCOUNTANT, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_IS_PARTNER, "
    "CONTRACTOR_IS_SUPPLIER, CONTRACTOR_SHORTNAME, SECTOR_NAME, ACTIVITY_TYPE_NAME, OWNERSHIP_NAME, "
    "FINANCIAL_INFORMATION, CONTRACTOR_ADDRESS_SAME_AS_REG, ADDRESS_COUNTRY_CODE, ADDRESS_COUNTRY_NAME, "
    "ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, ADDRESS_LINE, "
    "REG_ADDRESS_COUNTRY_CODE, REG_ADDRESS_COUNTRY_NAME, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY, "
    "REG_ADDRESS_CITY_NAME, REG_ADDRESS_POSTAL_CODE, REG_ADDRESS_AREA, REG_ADDRESS_LINE, CONTRACTOR_NOTE, "
    "PRICELIST_NAME, DATE_ADDED, ACCOUNT_MANAGER_NAME, GROUP_ID from VIEW_CRM_CONTRACTORS "
    "where GROUP_ID is not distinct from :GROUP_ID order by CONTRACTOR_NAME"};

/// A register of 20,000 clients without a group, each with a registration address in a country of its own list.
struct Register
{
    Register()
    {
        RegisterClients();
        services.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('XB', 'Bench')");
        // One statement that loops in the server spares a round trip per client. For I = 42 it
        // writes client 43 with code C42, name "Client 000042" and status 42 mod 9 = 6; the padded
        // number makes the order by name the same as the order of insertion. GROUP_ID is not set,
        // which is what the yardstick's query selects on.
        services.database().execute(
            QString("execute block as declare I integer = 0; begin "
                    "while (I < %1) do begin "
                    "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, "
                    "CONTRACTOR_BULSTAT, CONTRACTOR_TEL, CONTRACTOR_EMAIL, CONTRACTOR_STATUS) values (:I + 1, "
                    "'C' || :I, 'Client ' || lpad(:I, 6, '0'), 'XB' || (100000000 + :I), 100000000 + :I, "
                    "'+359 2 ' || :I, 'office' || :I || '@example.com', mod(:I, 9)); "
                    "insert into CRM_CONTRACTORS_EXT_ADDRESS (CONTRACTOR_ID, IS_REG_ADDRESS, ADDRESS_COUNTRY_CODE, "
                    "ADDRESS_CITY_NAME, ADDRESS_LINE) values (:I + 1, 1, 'XB', 'Sofia', :I || ' Main Street'); "
                    "I = I + 1; end end")
                .arg(kClients));
    }

    test::TestServices services;
};

Register& clients()
{
    return shared<Register>();
}

/// From the command to the list's first paint.
void openList()
{
    TInstance<TCRMContractorsFormList> form(true);
    // A fixed size gives every run the same area to paint.
    form.resize(1366, 700);
    if (form.ibdsMain.rowCount() != kClients)
        throw Error(QString("The list shows %1 clients").arg(form.ibdsMain.rowCount()));
    form.grab();
}

void fetchBare()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    DataSet rows(read);
    rows.define({.select = kListQuery});
    // The null is meant: "is not distinct from" matches null with null and so finds the clients
    // without a group, where "=" would find no row.
    rows.open({{"GROUP_ID", Value()}});
}

Measurement opening()
{
    // Called for its effect: the register and the connection that both sides use must exist before
    // the first run.
    clients();
    return compare({.work = openList}, {.work = fetchBare}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The window adds its groups, tags and the grid's first page to the fetch of its clients.
    return {{"clients-open", 2, opening}};
}

} // namespace quenley::bench
