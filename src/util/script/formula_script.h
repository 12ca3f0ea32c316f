#pragma once

#include "platform/script/engine.h"

namespace quenley {

class DataSet;

/// Adds `IIF`, `IFF` and `DIVIDE`. They evaluate only the arguments that they need, and answer 0 after an error.
void AddFormulaFunctions(script::Engine& Engine);

/// The engine for the formulas of materiality benchmarks and financial indicators.
class TFormulaScript : public script::Engine
{
public:
    TFormulaScript();

    /// Makes `Name['code']` answer the result field of the row with that key.
    void AddLookup(const QString& Name, DataSet& Table, const QString& KeyField, const QString& ResultField);
};

} // namespace quenley
