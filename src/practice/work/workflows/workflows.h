#pragma once

#include "platform/data/field.h"

#include <QList>

#include <vector>

namespace quenley {

class Transaction;

/// Makes the tasks of the template for each client, in the caller's transaction: the root task of each, in their
/// order. A null title or description keeps the template's.
QList<Value> GenerateForContractors(Transaction& transaction, qint64 workflowID, const QList<qint64>& contractorIDs,
                                    const Value& title, const Value& description);

/// The stored values of a template's lists beside their captions, in the order they are offered.
namespace workflow_values {

std::vector<Choice> Modules();          ///< 'Contractors', 'Engagements', 'Orders'
std::vector<Choice> EventTypes();       ///< 0 manual, 1 on create, 2 on change, 3 on complete
std::vector<Choice> ProcedureTypes();   ///< 'System', 'Tasks'
std::vector<Choice> ParameterTypes();   ///< 'Task', 'Contractor'
std::vector<Choice> TaskStatuses();     ///< 0 planned … 6 cancelled
std::vector<Choice> TaskPriorities();   ///< 0 none … 4 urgent
std::vector<Choice> TaskTypes();        ///< 0 task, 1 issue, 2 request
std::vector<Choice> Relations();        ///< null for none, then 0 finish to start … 3 start to finish
std::vector<Choice> Visibilities();     ///< 0 default, 1 public, 2 private
std::vector<Choice> OffsetTypes();      ///< what a date offset counts from
std::vector<Choice> DateSettingRules(); ///< when a date is set
std::vector<Choice> CharacteristicFilters();

} // namespace workflow_values

void RegisterWorkflows();

} // namespace quenley
