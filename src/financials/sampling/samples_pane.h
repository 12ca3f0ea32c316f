#pragma once

#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_frame.h"

#include <QPointer>

class QSplitter;

namespace quenley {

class TCustomSample;

/// The samples of one ledger of an engagement, beside the ledger's grid: their names, kinds and descriptions, and the
/// commands that set a sample's parameters and open it over the ledger's rows.
class TAuditDataSamplesListFrame : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesListFrame)

public:
    TAuditDataSamplesListFrame(DataSet& source, QString tableName, qint64 auditID, QString keyField, bool readOnly);

    void OpenDataSets();
    void CloseDataSets();
    /// Reads the list again, as the ledger's Refresh does, with what colleagues added, renamed or deleted, and stays
    /// on the sample chosen. A sample being typed is left as it is.
    void ReadAgain();
    /// "Parameters": the kind's dialog; confirmed, the settings are stored with the sample.
    void EditParameters();
    /// "Sample": the sample window over the ledger's rows.
    void ShowSelectedSample();
    /// The width that shows the list's columns whole, beside a vertical scroll bar.
    int ColumnsWidth() const;

    DataSet mtSamples;
    DataGrid dgSamples{"dgSamples"};
    Action acSample, acParameters;

protected:
    Layout BuildLayout() override;

private:
    bool HasSample() const;
    /// The kind of the current row with its stored settings; a document that cannot be read is told, and the kind's
    /// defaults stand.
    std::unique_ptr<TCustomSample> CurrentSample();

    DataSet& FSource;
    QString FTableName;
    qint64 FAuditID;
    QString FKeyField;
    bool FReadOnly;
};

/// The samples pane placed in a host: the frame at the host's edge, beside the ledger's grid. Freed, it closes the
/// frame's data and takes the frame away.
class TSamplesSupportObject
{
public:
    TSamplesSupportObject(QWidget& host, DataSet& source, const QString& tableName, qint64 auditID,
                          const QString& keyField, bool readOnly);
    ~TSamplesSupportObject();
    Q_DISABLE_COPY_MOVE(TSamplesSupportObject)

    TAuditDataSamplesListFrame& Frame() const { return *FFrame; }

private:
    QPointer<TAuditDataSamplesListFrame> FFrame;
};

/// Registers the kinds of sample.
void RegisterSampling();

} // namespace quenley
