#pragma once

#include "engagement/files/attachments_dm.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>

namespace quenley {

class IAuditDataItem;
class TReportDatasetList;

/// The findings of one working paper, with the details and the attached files of the current one, read through one
/// read-only transaction. The list itself is never written: findings change in their own window.
class TAuditDataAscertainmentsDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAscertainmentsDM)

public:
    explicit TAuditDataAscertainmentsDM(IAuditDataItem& item);
    ~TAuditDataAscertainmentsDM();

    void OpenDataSets();
    void CloseDataSets();
    bool IsOpen() const { return fbdsAscertainments.isOpen(); }
    /// The list is read a screen at a time: these read the rest, or the next part; false once all is read.
    void FetchAll();
    bool FetchMore();
    IAuditDataItem& Item() const { return FItem; }

    /// Before a file is attached to a finding that has no folder yet: the server makes one, or answers the folder that
    /// the finding has meanwhile; an existing folder is never replaced.
    void BeforeAttach();
    /// The "Ascertainments" element with one "Ascertainment" per finding, in the list's order.
    void WriteXML(const xml::Element& parent);
    void AddDatasetsToReport(TReportDatasetList& list, bool withAttachments = true);

    Transaction ReadTransaction;
    DataSet fbdsAscertainments, fbdsDetails;
    TAuditDataAttachmentsTemplateDM DMAttachments;

private:
    void FollowFolder();

    IAuditDataItem& FItem;
};

/// The fields of a finding as its list, its window and its report show them.
std::vector<Field> FindingFields();
std::vector<Field> FindingDetailFields();

/// The findings and their details that each paper reads, read for the whole engagement as its file is written.
void RegisterFindingsArchiveReadings();

} // namespace quenley
