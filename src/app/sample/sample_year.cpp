/*
 * Fills in the rest of the firm's year by running one writer after another on the same database,
 * two of which also write through the logins of three employees.
 */
#include "app/sample/sample_year.h"

#include "app/sample/sample_fieldwork.h"
#include "app/sample/sample_imports.h"
#include "app/sample/sample_journal.h"
#include "app/sample/sample_practice.h"
#include "app/sample/sample_templates.h"

#include <memory>

namespace quenley {

void addSampleYear(Connection& connection, const SampleFirm& firm, const SamplePasswords& passwords)
{
    SampleDatabase db(connection);
    // Without a password function the login is given a null string as its password.
    const auto login = [&](const QString& account) {
        return std::make_unique<SampleLogin>(connection, account, passwords ? passwords(account) : QString());
    };
    // The logins stay open until the function returns, since the journal and the practice data are
    // written through the databases they hand out.
    const std::unique_ptr<SampleLogin> partner = login("HARLOW");
    const std::unique_ptr<SampleLogin> manager = login("OKAFOR");
    const std::unique_ptr<SampleLogin> assistant = login("NAIR");
    addSampleRisks(db, firm);
    addSampleNumbers(db, firm);
    addSampleJournal(db, assistant->db(), firm);
    addSamplePractice(db, {partner->db(), manager->db(), assistant->db()}, firm);
    addSampleTickmarks(db, firm);
    addSampleImports(db);
    addSampleTemplates(db);
}

} // namespace quenley
