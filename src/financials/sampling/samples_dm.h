#pragma once

#include "platform/data/data_set.h"

#include <QHash>

namespace quenley {

/// The sample records of one sample laid over the rows of its ledger: a table with the sample's three marks first,
/// then every field of the ledger's rows, and the error description last. The marks of a row are found by its key,
/// so a ledger of a million rows is joined to its marks in one pass over the marks.
class TAuditDataSamplesDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesDM)

public:
    TAuditDataSamplesDM(qint64 sampleID, qint64 auditID, QString tableName, QString keyField, DataSet& source);

    /// Reads the ledger's rows and the stored marks. IN_SAMPLE is the user's to tick only in a manual sample.
    void OpenDataSets(bool manual);
    /// Stores the marks of the rows changed since they were read, all of them or none; a row never marked gets no
    /// record.
    void SaveChanges();
    void CloseDatasets();

    qint64 SampleID() const { return FSampleID; }
    const QString& TableName() const { return FTableName; }
    const QString& KeyField() const { return FKeyField; }

    DataSet mtRecords;
    bool SampleMode = false;

private:
    qint64 FSampleID;
    qint64 FAuditID;
    QString FTableName;
    QString FKeyField;
    DataSet& FSource;
    /// The ledger keys that have a stored record.
    QSet<qint64> FStored;
};

} // namespace quenley
