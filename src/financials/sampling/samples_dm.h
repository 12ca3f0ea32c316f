#pragma once

#include "platform/data/data_set.h"

#include <QHash>

namespace quenley {

class Transaction;

/// The sample records of one sample laid over the rows of its ledger: a table with the sample's three marks first,
/// then every field of the ledger's rows, and the error description last. It holds the key and the value field of
/// each row; the other fields show the ledger's row itself. The marks of a row are found by its key, so a ledger of a
/// million rows is joined to its marks in one pass over the marks.
class TAuditDataSamplesDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSamplesDM)

public:
    /// `source` is the ledger window's rows, which stay open and unchanged while the sample is shown; `valueField` is
    /// the sample's value field, or empty.
    TAuditDataSamplesDM(qint64 sampleID, qint64 auditID, QString tableName, QString keyField, DataSet& source,
                        QString valueField = {});

    /// Reads the ledger's rows and the stored marks. IN_SAMPLE is the user's to tick only in a manual sample.
    void OpenDataSets(bool manual);
    /// Stores the marks of the rows changed since they were read, all of them or none, but for the rows that a
    /// colleague deleted meanwhile, whose number the user is told; a row never marked gets no record.
    void SaveChanges();
    void CloseDatasets();

    qint64 SampleID() const { return FSampleID; }
    const QString& TableName() const { return FTableName; }
    const QString& KeyField() const { return FKeyField; }

    DataSet mtRecords;
    bool SampleMode = false;

private:
    /// The ledger's row that a row of the combined table shows; none once the ledger has been read anew.
    RowId SourceRow(RowId own) const;
    bool SampleExists(Transaction& transaction) const;

    qint64 FSampleID;
    qint64 FAuditID;
    QString FTableName;
    QString FKeyField;
    QString FValueField;
    DataSet& FSource;
    std::vector<RowId> FSourceRows;
    int FSourceGeneration = -1;
    /// The ledger keys that have a stored record.
    QSet<qint64> FStored;
};

} // namespace quenley
