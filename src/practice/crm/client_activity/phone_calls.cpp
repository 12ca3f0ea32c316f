/*
 * Supplies the query, fields and grid for a client's phone calls; the base class provides the list
 * and the view that they are attached to.
 */
#include "practice/crm/client_activity/phone_calls.h"

namespace quenley {
namespace {

// CALL_ID settles the order of calls with the same CALLDATE, so they don't change places between
// loads.
const Sql kCalls{"select CALL_ID, CONTRACTOR_ID, SRC, DST, CALLDATE, DURATION from VIEW_CRM_CONTRACTOR_CALLS "
                 "where CONTRACTOR_ID = :CONTRACTOR_ID order by CALLDATE desc, CALL_ID desc"};

} // namespace

TCRMContractorsDMPhonecalls::TCRMContractorsDMPhonecalls() : TCRMContractorsDMClientList("tvPhonecalls")
{
    // The two key columns are defined as hidden and are also left out of the grid below.
    List.define({.select = kCalls},
                {Field{"CALL_ID"}.hidden(), Field{"CONTRACTOR_ID"}.hidden(), Field{"SRC", tr("From")}.width(20),
                 Field{"DST", tr("To")}.width(20), Field{"CALLDATE", tr("Date")}, Field{"DURATION", tr("Duration")}});
    List.setReadOnly(true);
}

Grid TCRMContractorsDMPhonecalls::ViewLayout()
{
    return Grid{View, List}.columns({"SRC", "DST", "CALLDATE", "DURATION"}).readOnly().rowSelect();
}

} // namespace quenley
