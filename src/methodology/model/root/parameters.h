#pragma once

#include "methodology/model/struct_item.h"
#include "util/containers/dict_list.h"

namespace quenley {

class TAuditParameters;

/// Stored by name.
enum TAuditParamType : int { ptString, ptInteger, ptBoolean, ptFloat, ptCurrency, ptDate };

/// A named, typed value of a methodology.
class TAuditParameter
{
    Q_DECLARE_TR_FUNCTIONS(TAuditParameter)

public:
    /// Negative until it is saved.
    qint64 ID() const { return FID; }
    const QString& Name() const { return FName; }
    /// Raises "Duplicate name" when another parameter has it.
    void SetName(const QString& name);
    TAuditParamType ParameterType() const { return FParameterType; }
    /// A value that is not of the new type's kind gives way to the type's default.
    void SetParameterType(TAuditParamType type);
    /// The value as the user reads it.
    QString StringValue() const;

    quenley::Value Value;
    bool Variable = false;

private:
    friend class TAuditParameters;

    TAuditParameter(TAuditParameters& owner, QString name, TAuditParamType type);

    TAuditParameters& FOwner;
    QString FName;
    TAuditParamType FParameterType;
    qint64 FID = -1;
    /// Its row was read or written: a save updates it, and refuses one that a colleague deleted meanwhile.
    bool FStored = false;
};

/// The parameters of a methodology, in the order of their creation. Packages do not carry them.
class TAuditParameters
{
    Q_DECLARE_TR_FUNCTIONS(TAuditParameters)

public:
    explicit TAuditParameters(const IAuditStructItem& owner) : FOwner(owner) {}

    int Count() const { return FParameters.Count(); }
    bool NameExists(const QString& name) const { return FParameters.ContainsKey(name); }
    /// Both raise an error when there is no such parameter.
    TAuditParameter& Item(int index) const { return *FParameters.Value(index); }
    TAuditParameter& Parameter(const QString& name) const { return *FParameters[name]; }

    /// A name that is there already is an error.
    TAuditParameter& New(const QString& name, const Value& value, TAuditParamType type, bool variable = false);
    /// An empty text named "Parameter" and the count.
    TAuditParameter& New();
    void Remove(const TAuditParameter& parameter);
    /// Forgets the parameters and the removals.
    void Clear();
    /// Replaces the parameters by new ones that equal the source's.
    void Assign(const TAuditParameters& source);

    void Load();
    void Save();

private:
    friend class TAuditParameter;

    const IAuditStructItem& FOwner;
    TObjectDictList<QString, TAuditParameter> FParameters;
    std::vector<qint64> FDeletedItems;
    /// Goes with the list, and with it what a rolled-back save would undo on it.
    std::unique_ptr<QObject> FLifetime = std::make_unique<QObject>();
};

} // namespace quenley
