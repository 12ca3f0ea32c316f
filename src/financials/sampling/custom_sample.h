#pragma once

#include "platform/data/row.h"
#include "platform/reflect/reflect.h"

#include <functional>
#include <memory>
#include <vector>

namespace quenley {

class DataSet;

/// The namespace of the settings document of a sample.
inline const QString kSampleSettingsNamespace = "urn:morvell:quenley:sample-settings";

/// A kind of audit sample over the rows of a ledger. Its settings are its stored properties, kept as an XML document
/// in the sample's row; `FieldName` names the ledger's value field and comes first.
class TCustomSample : public reflect::Object
{
public:
    explicit TCustomSample(qint64 auditID) : FAuditID(auditID) {}
    ~TCustomSample() override = default;

    /// The name that the kind is stored and registered under.
    virtual QString ClassName() const = 0;
    /// The kind's name for the user.
    virtual QString SampleName() const = 0;
    /// Marks IN_SAMPLE of the rows of the sample window's table, walking them in `order` (the order the window shows).
    virtual void ApplySample(DataSet& rows, const std::vector<RowId>& order) = 0;
    /// The kind's parameter dialog over the ledger's rows; true when confirmed, the settings taken over.
    virtual bool EditProperties(DataSet& source) = 0;
    /// Whether the user ticks the rows himself.
    virtual bool IsManual() const { return false; }

    /// The settings document. Amounts are written with a decimal point whatever the user's locale.
    QString GetAsXML() const;
    /// Reads a settings document into the properties; an amount may have a decimal point or a comma. Throws an Error
    /// that says why a document cannot be read; the properties read before the fault keep their new values.
    void SetAsXML(const QString& text);

    void describe(reflect::Properties& p) override;

    qint64 AuditID() const { return FAuditID; }
    QString FieldName;

private:
    qint64 FAuditID;
};

/// One registered kind.
struct TSampleClass
{
    QString Name;
    std::function<QString()> SampleName;
    std::function<std::unique_ptr<TCustomSample>(qint64 auditID)> Create;
};

/// The kinds of sample, registered by their modules as the program starts.
class TSamples
{
public:
    static TSamples& Instance();

    /// A second registration of a name is ignored.
    void RegisterSample(TSampleClass sampleClass);
    /// Null for an unknown name.
    const TSampleClass* GetSampleClass(const QString& name) const;
    /// Raises the silent Abort for an unknown name, which ends the command without a word.
    std::unique_ptr<TCustomSample> CreateSample(const QString& name, qint64 auditID) const;
    const std::vector<TSampleClass>& RegisteredClasses() const { return FSampleClasses; }

private:
    std::vector<TSampleClass> FSampleClasses;
};

} // namespace quenley
