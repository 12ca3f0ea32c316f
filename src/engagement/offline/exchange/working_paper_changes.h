#pragma once

#include <QString>

namespace quenley {

class Transaction;

/// What an offline copy changed of an engagement's working papers, as raw files named `base` followed by a suffix:
/// the papers' state rows and texts made ("-i") or changed ("-u") there, the marks set there ("-completed",
/// "-checked", "-checked_m", "-checked_p"), the tickmarks with their links made, changed and deleted there ("-tm-…",
/// "-sitm-…"), and the files attached to papers ("-files-…") and to tickmarks ("-tm-files-…").
///
/// On the copy, read as its owner once its change log has been prepared on the same connection
/// (CORE_OFFLINE_PREPARE_DEL_DATA). A row counts as made there when it has its creation stamp, as changed when it has
/// only its change stamp; deletions and marks come from the log.
void ExportOfflineWorkingPaperDataToRawFile(Transaction& read, qint64 auditID, const QString& base);

/// On the server, each in the merge's transaction, which the caller ends; always into the engagement given, whatever a
/// file names. What the merging member may not change is skipped and counted (OFFLINE_MERGE_SKIPPED), and a missing
/// file is nothing to do. A tickmark or a file made offline gets a key of the server's, paired with the copy's; a file
/// goes into the server's folder of its paper or tickmark, made when the paper has none.
void ImportOfflineWorkingPaperDataFromRawFileNew(Transaction& write, qint64 auditID, const QString& base);
void ImportOfflineWorkingPaperDataFromRawFileUpdated(Transaction& write, qint64 auditID, const QString& base);
void ImportOfflineWorkingPaperDataFromRawFileDeleted(Transaction& write, qint64 auditID, const QString& base);
/// The marks, after every part's deletions: a mark set offline is set in the merging member's name with the date it
/// was set; one cleared offline leaves the server's as it is.
void ImportOfflineWorkingPaperDataFromRawFileState(Transaction& write, qint64 auditID, const QString& base);

} // namespace quenley
