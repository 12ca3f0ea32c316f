#include "app/sample/sample_year.h"

#include "app/sample/sample_fieldwork.h"
#include "app/sample/sample_practice.h"

namespace quenley {

void addSampleYear(Connection& connection, const SampleFirm& firm)
{
    SampleDatabase db(connection);
    addSampleRisks(db, firm);
    addSampleNumbers(db, firm);
    addSamplePractice(db, connection, firm);
}

} // namespace quenley
