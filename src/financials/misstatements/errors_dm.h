#pragma once

#include "core/modules/engagement_elements.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>

namespace quenley {

class TReportDatasetList;

/// What one working paper records of misstatements: its errors in the lines of both statements (in thousands, as the
/// statements are kept), its informational error, and the adjusting entries raised from it, which are read here and
/// written by their own window. Errors are written row by row as they are posted.
class TAuditDataErrorsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataErrorsDM)

public:
    /// Opens the tables.
    explicit TAuditDataErrorsDM(IAuditDataItem& item);
    ~TAuditDataErrorsDM();
    Q_DISABLE_COPY_MOVE(TAuditDataErrorsDM)

    /// Read-only, and so never writing, while the engagement is completed or the paper may not be changed by the
    /// user; both are read again each time the tables open.
    void OpenDatasets();
    /// Posts pending edits, closes the tables and ends the reading.
    void CloseDatasets();
    bool IsOpen() const { return mtSFPErrors.isOpen(); }
    bool IsReadOnly() const { return FReadOnly; }
    bool OneColumn() const { return FOneColumn; }
    IAuditDataItem& Item() const { return FItem; }

    /// Both write at once; a read-only module does nothing. An empty text is stored as none.
    void SetInfoErrorFixed(bool fixed);
    void SetInfoErrorText(const QString& text);
    /// Reads the informational error again as it is stored, unless an edit of it is pending.
    void ReloadInfoError();
    bool InfoErrorFixed() const;
    QString InfoErrorText() const;

    void AddDatasetsToReport(TReportDatasetList& list);
    /// The paper's part of the engagement file, into its "Errors" element; empty sections are left out.
    void WriteXML(const xml::Element& errors);

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet mtSFPItems, mtISItems, mtSFPErrors, mtISErrors, mtInfoError, mtAdjustments, mtAdjustmentEntries;

private:
    void DefineLineErrors(DataSet& errors, DataSet& lines, const QString& lineID, const QString& prefix, int variant);
    void PrepareInfoError();

    IAuditDataItem& FItem;
    qint64 FAuditID;
    bool FReadOnly;
    bool FOneColumn;
};

/// The statement lines, errors and adjustments that each paper reads, read for the whole engagement as its file is
/// written.
void RegisterErrorsArchiveReadings();

} // namespace quenley
