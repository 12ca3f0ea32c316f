#pragma once

#include "platform/data/data_set.h"
#include "ui/templates/base/template_form.h"

class QLabel;

namespace quenley {

class TRandomSample;
class TMonetarySample;
class TManualSample;

/// The numeric fields that the ledger shows, as choices of a value field: the name stands for the label.
std::vector<Choice> ValueFieldChoices(const DataSet& source, bool byLabel);

/// The parameters of a kind of sample in one row of `mtParams`; OK takes them over into the sample.
class TSampleParamsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TSampleParamsForm)

public:
    DataSet mtParams;
    Action acOK, acCancel;

protected:
    TSampleParamsForm(const TWindowInfo& info);
    /// Copies the row into the sample.
    virtual void Accept() = 0;
};

class TAuditDataSamplesRandomParams : public TSampleParamsForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesRandomParams)

public:
    TAuditDataSamplesRandomParams(TRandomSample& sample, DataSet& source);

protected:
    Layout BuildLayout() override;
    void Accept() override;

private:
    TRandomSample& FSample;
};

class TAuditDataSamplesMonetaryParams : public TSampleParamsForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesMonetaryParams)

public:
    TAuditDataSamplesMonetaryParams(TMonetarySample& sample, DataSet& source);

    /// The interval of what the dialog shows now.
    Decimal Interval() const;
    void RandomStartValue();

    Action acRandomStart;

protected:
    Layout BuildLayout() override;
    void Accept() override;

private:
    void Recompute();

    TMonetarySample& FSample;
    Decimal FTypedPrecision;
    qint64 FImplementationMateriality;
    QLabel* FInterval;
};

class TAuditDataSamplesManualParams : public TSampleParamsForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesManualParams)

public:
    TAuditDataSamplesManualParams(TManualSample& sample, DataSet& source);

protected:
    Layout BuildLayout() override;
    void Accept() override;

private:
    TManualSample& FSample;
};

bool EditRandomSample(TRandomSample& sample, DataSet& source);
bool EditMonetarySample(TMonetarySample& sample, DataSet& source);
bool EditManualSample(TManualSample& sample, DataSet& source);

} // namespace quenley
