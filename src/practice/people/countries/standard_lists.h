#pragma once

#include <QString>

#include <functional>

namespace quenley {

class Transaction;

/// Fills one of the lists that a new database names as still to be filled from a standard (database/practice/
/// countries/standard_lists.sql): once, in one transaction with taking its name away, and only for a user who may
/// change the nomenclatures on a database that is not an offline copy. `fill` adds the rows whose keys the list lacks,
/// and gets the interface language's code. Another user who is filling it at the same moment wins.
void FillStandardList(const QString& listName, const std::function<void(Transaction&, const QString&)>& fill);

/// At the end of every start, for the list.
void FillStandardListAtStart(const QString& listName, const std::function<void(Transaction&, const QString&)>& fill);

} // namespace quenley
