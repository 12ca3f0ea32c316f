#include "engagement/offline/exchange/offline_return.h"

#include "core/database/db_connection.h"
#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/offline/exchange/working_paper_changes.h"
#include "engagement/offline/package/return_list.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"
#include "util/databases/offline/offline_data_list.h"
#include "util/procs/file_procs.h"
#include "util/progress/progress_steps_dialog.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <set>

namespace quenley {
namespace {

const Sql kPrepareLog{"/* owner */ execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"};
const Sql kClearLog{"/* owner */ execute procedure CORE_OFFLINE_CLEAR_PREPARED"};
// How far the copy's returns went into its log, and which of them the server took (CORE_OFFLINE_PREPARED_RETURNS).
const Sql kPreparedUntil{"/* owner */ select coalesce(max(ID), 0) from GTT_OFFLINE_CHANGE_TBL"};
// A receipt's rows that the merge left out, then the receipt itself (CORE_OFFLINE_TAKE_RECEIPT).
const Sql kReceiptLeftRow{"/* owner */ insert into GTT_OFFLINE_MERGE_LEFT (TABLE_NAME, KEY1, VALUE1, KEY2, VALUE2, "
                          "KEY3, VALUE3, COLUMNS) values (:TABLE_NAME, :KEY1, :VALUE1, :KEY2, :VALUE2, :KEY3, :VALUE3, "
                          ":COLUMNS)"};
const Sql kAcceptReturn{"/* owner */ execute procedure CORE_OFFLINE_TAKE_RECEIPT(:AUDIT_ID, :RETURN_ID)"};
const Sql kPrepareAudit{"/* owner */ execute procedure CORE_OFFLINE_PREPARE_AUDIT(:AUDIT_ID)"};
const Sql kRecordPrepared{"/* owner */ update or insert into CORE_OFFLINE_PREPARED_RETURNS (RETURN_ID, AUDIT_ID, "
                          "LOG_ID) values (:RETURN_ID, :AUDIT_ID, :LOG_ID) matching (AUDIT_ID, RETURN_ID)"};
// An engagement that stays listed from the return before, with the files it wrote then, goes with the new return.
const Sql kCarryPrepared{"/* owner */ insert into CORE_OFFLINE_PREPARED_RETURNS (RETURN_ID, AUDIT_ID, LOG_ID) "
                         "select cast(:RETURN_ID as varchar(40)), R.AUDIT_ID, R.LOG_ID "
                         "from CORE_OFFLINE_PREPARED_RETURNS R "
                         "where R.RETURN_ID = :PREVIOUS_ID and R.AUDIT_ID = :AUDIT_ID"};
// The engagement's earlier returns of which the copy has taken no receipt, whose log the return carries again. One that
// reached no further into the log than the newest return taken still carried what that one's merge left out, and
// every row that the copy made, and so is named too.
const Sql kEarlierReturns{"/* owner */ select R.RETURN_ID from CORE_OFFLINE_PREPARED_RETURNS R "
                          "where R.AUDIT_ID = :AUDIT_ID and R.ACCEPTED = 0 and R.RETURN_ID <> :RETURN_ID "
                          "and R.LOG_ID >= (select coalesce(max(T.LOG_ID), 0) from CORE_OFFLINE_PREPARED_RETURNS T "
                          "where T.AUDIT_ID = :AUDIT_ID and T.ACCEPTED = 1) order by R.RETURN_ID"};
const Sql kMergeStart{"select MAY_CHANGE, MERGED_ON, APPLIED_BEFORE "
                      "from OFFLINE_MERGE_START(:AUDIT_ID, :RETURN_ID, :PACKAGE_ID, :EARLIER_RETURNS)"};
const Sql kMergeFinish{"execute procedure OFFLINE_MERGE_FINISH(:AUDIT_ID, :RETURN_ID)"};
// The copy's rows whose changes the merge of a return skipped as the member may not make them then, which its receipt
// names, also where it is written again.
const Sql kLeftRows{"select TABLE_NAME, KEY1, VALUE1, KEY2, VALUE2, KEY3, VALUE3, COLUMNS "
                    "from OFFLINE_MERGE_LEFT_ROWS(:AUDIT_ID, :RETURN_ID, :PACKAGE_ID)"};
// The list of what was skipped, in parts of a context variable's length: "SKIPPED", then "SKIPPED+1" and on.
const Sql kSkippedObjects{"select rdb$get_context('USER_TRANSACTION', cast(:LIST as varchar(20))) from RDB$DATABASE"};
const Sql kSkippedCount{"select cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:' || cast(:OBJECT as varchar(63))) "
                        "as integer) from RDB$DATABASE"};
// Before the object that a merge view counts when it leaves a mark off because what the mark signs changed on the
// server after the package was taken, and before one that the package's return before left out as well.
const QString kChangedOnServer = "CHANGED:";
const QString kStillWaiting = "WAITING:";

const QString kReturnListFile = "return.xml";
const QString kEngagementListFile = "engagements.return.xml";
// The merge's receipts (kMergedListFile): an Item (ID, ReturnID) for each engagement of a return that the server has
// taken and committed, by which the copy learns how far its next return of the engagement need not go again.
// On an Item of the return's list: the engagement's earlier returns that this one carries again (",ID,ID,").
const QString kEarlierReturnsAttribute = "EarlierReturns";
// The longest key of a return (CORE_OFFLINE_PREPARED_RETURNS.RETURN_ID).
constexpr qsizetype kReturnIDLength = 40;
const QString kWorkingPapers = "WorkingPapers";
// The attributes of a receipt's Left element, one for each row of the copy whose change the merge left out.
const char* const kLeftAttributes[] = {"TABLE_NAME", "KEY1", "VALUE1", "KEY2", "VALUE2", "KEY3", "VALUE3", "COLUMNS"};

} // namespace

void RegisterOfflineReturn()
{
    RegisterModule<IAuditDataOfflineReturn, TAuditDataOfflineReturn>();
    // The working papers' own files; the marks go after every family's deletions (Merge).
    RegisterRawFileFamily(
        {.Name = kWorkingPapers,
         .ReturnOrder = rroWorkingPapers,
         .ExportOffline = TRawFileFamily::ByEngagementKey(ExportOfflineWorkingPaperDataToRawFile),
         .ImportNew = TRawFileFamily::ByEngagementKey(ImportOfflineWorkingPaperDataFromRawFileNew),
         .ImportUpdated = TRawFileFamily::ByEngagementKey(ImportOfflineWorkingPaperDataFromRawFileUpdated),
         .ImportDeleted = TRawFileFamily::ByEngagementKey(ImportOfflineWorkingPaperDataFromRawFileDeleted)});
}

namespace {

/// What the summary calls the rows of a part, by the start of its files' names or the object its views count.
QString CaptionOf(const QString& name)
{
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"WorkingPapers", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Working papers")},
        {"AD_AUDIT_STEP_ITEMS_MARKS", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Completion and review marks")},
        {"AD_AUDIT_STEP_ITEMS", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Comments and numbers of working papers")},
        {"AD_DOCUMENT_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Texts of working papers")},
        {"AD_TICKMARKS_ITEMS", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Links of tickmarks")},
        {"AD_TICKMARKS", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Tickmarks")},
        {"AD_ATTACHMENT_FILES", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Attached files")},
        {"ChartOfAccounts", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Chart of accounts")},
        {"VIEW_USER_AS_AUDIT_ACCCHART_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Chart of accounts")},
        {"VIEW_USER_AS_AUDIT_TB_REP_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Chart of accounts")},
        {"Statements_TB_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Trial balance")},
        {"VIEW_USER_AD_TB_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Trial balance")},
        {"VIEW_USER_RD_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Statements")},
        {"VIEW_USER_AD_SFP_MATERIAL_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Statement analysis")},
        {"VIEW_USER_AD_IS_MATERIAL_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Statement analysis")},
        {"Samples", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Samples")},
        {"VIEW_USER_AD_SAMPLES", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Samples")},
        {"RiskRegister", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Risk register")},
        {"RISK_CATEGORIES", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Categories and types of risks")},
        {"CONTROL_COMPONENTS",
         QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Components, principles and focus of control activities")},
        {"VIEW_USER_AD_RISK_CA_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Control activities")},
        {"VIEW_USER_RISK_REGISTER_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Risk register")},
        {"VIEW_USER_AD_RISK_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Risk register")},
        {"VIEW_USER_AD_DOCT_RISK_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Risk register")},
        {"VIEW_USER_AUDIT_CA_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Control activities")},
        {"VIEW_USER_AD_CA_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Control activities")},
        {"VIEW_USER_AD_DOCUMENT_CA_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Control activities")},
        {"VIEW_USER_AD_DOC_ASCERT", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Findings")},
        {"VIEW_USER_AD_ADJUSTMENT", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Adjustments and misstatements")},
        {"VIEW_USER_AD_SFP_ERRORS_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Adjustments and misstatements")},
        {"VIEW_USER_AD_IS_ERRORS_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Adjustments and misstatements")},
        {"VIEW_USER_AD_DOC_INFOERRORS_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Adjustments and misstatements")},
        {"AD_IT_CHECKLIST_ITEMS_MARKS",
         QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Completion and review marks of questions and procedures")},
        {"AD_IT_PROGRAM_ITEMS_MARKS",
         QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Completion and review marks of questions and procedures")},
        {"VIEW_USER_AD_IT_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Contents of working papers")},
        {"AD_IT_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Contents of working papers")},
        {"ControlActivities", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Control activities")},
        {"Adjustments", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Adjustments and misstatements")},
        {"Ascertainments", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Findings")},
        {"VIEW_USER_AD_MATER", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Materiality")},
        {"VIEW_USER_AD_AUDIT_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Project plan")},
        {"VIEW_USER_AUDIT_PM_TASKS_S", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Project plan")},
        {"VIEW_USER_AS_AUDIT_SCH_", QT_TRANSLATE_NOOP("TOfflineMergeSummary", "Project plan")}};
    for (const auto& [start, caption] : kCaptions)
        if (name.startsWith(QLatin1String(start)))
            return TOfflineMergeSummary::tr(caption);
    return name;
}

// The files of the return that the merge does not read.
bool IsMerged(const QString& fileName)
{
    for (const char* end : {"-folders-i", "-files-d", "-tm-wp-u", "-sitm-i", "-sitm-u"})
        if (fileName.endsWith(QLatin1String(end)))
            return false;
    return true;
}

/// The rows of every file in the engagement's folder that a merge would read, by what they are.
std::map<QString, qint64> RowsOfReturn(const QString& folder)
{
    std::map<QString, qint64> rows;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!IsMerged(name))
            continue;
        QFile file(folder + name);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(TAuditDataOfflineReturn::tr("%1 cannot be read: %2").arg(file.fileName(), file.errorString()));
        TableFileReader reader(file);
        qint64 count = 0;
        while (reader.next())
            ++count;
        if (count > 0)
            rows[CaptionOf(name)] += count;
    }
    return rows;
}

QString PackageFolder(const QString& baseOfflineFolder, qint64 packageID)
{
    return IncludeTrailingDelimiter(baseOfflineFolder) + QString::number(packageID) + '/';
}

xml::Document LoadOrNew(const QString& fileName)
{
    return QFile::exists(fileName) ? xml::Document::fromFile(fileName) : xml::Document();
}

void MakeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Error(TAuditDataOfflineReturn::tr("The folder %1 cannot be made.").arg(folder));
}

/// A list of receipts or notes in a package's folder as stored, or begun anew where it cannot be read.
xml::Document LoadReceipts(const QString& fileName)
{
    try {
        const xml::Document stored = LoadOrNew(fileName);
        stored.ensureRoot("Items");
        return stored;
    } catch (const Error&) {
        return xml::Document();
    }
}

/// Notes beside the receipts that the engagement took nothing of the return, as it is completed on the server
/// (`completed`), or that a return was taken after all, so that the logon offers the copy as one whose work is taken
/// no more only while that holds. A note that cannot be read is begun anew.
void NoteCompleted(const QString& packageFolder, qint64 auditID, bool completed)
{
    const QString fileName = packageFolder + kCompletedListFile;
    if (!completed && !QFile::exists(fileName))
        return;
    const xml::Document notes = LoadReceipts(fileName);
    const xml::Element root = notes.ensureRoot("Items");
    bool noted = false;
    for (const xml::Element& item : root.children("Item")) {
        if (item.attribute("ID") != QString::number(auditID))
            continue;
        if (completed)
            return;
        item.remove();
        noted = true;
    }
    if (completed)
        root.appendChild("Item").setAttribute("ID", QString::number(auditID));
    else if (!noted)
        return;
    notes.save(fileName);
}

/// Notes in the package's folder that the server took and committed the engagement's part of the return, naming the
/// copy's rows whose changes it left out (a Left element each), which the copy sends again. Receipts that cannot be
/// read are begun anew, for this runs after the commit, and an error would hold back the package's later engagements
/// and every later return: the copy sends again what they named, and the merge of that answers with the receipt of the
/// return that applied it, which loses nothing.
void NoteMerged(const QString& packageFolder, qint64 auditID, const QString& returnID,
                const std::vector<Record>& left = {})
{
    const QString fileName = packageFolder + kMergedListFile;
    const xml::Document receipts = LoadReceipts(fileName);
    const xml::Element root = receipts.ensureRoot("Items");
    NoteCompleted(packageFolder, auditID, false);
    for (const xml::Element& item : root.children("Item"))
        if (item.attribute("ID") == QString::number(auditID) && item.attribute("ReturnID") == returnID)
            return;
    const xml::Element item =
        root.appendChild("Item").setAttribute("ID", QString::number(auditID)).setAttribute("ReturnID", returnID);
    for (const Record& row : left) {
        const xml::Element element = item.appendChild("Left");
        for (const char* name : kLeftAttributes)
            if (const Value value = row[name]; !value.isNull())
                element.setAttribute(name, value.toString());
    }
    receipts.save(fileName);
}

/// A receipt's row that the merge left out, as its Left element names it; none for one that names no row, or with a
/// name or a value longer than the log keeps, as a damaged file has it: the preparation would fail on it every time.
std::optional<Params> LeftRowOf(const xml::Element& left)
{
    Params row;
    for (const char* name : kLeftAttributes) {
        const QString field = QString::fromLatin1(name);
        const qsizetype longest = field == "COLUMNS" ? 4000 : field.startsWith("VALUE") ? 255 : 63;
        if (!left.hasAttribute(field)) {
            row.set(field, Value());
            continue;
        }
        const QString value = left.attribute(field);
        if (value.size() > longest)
            return std::nullopt;
        row.set(field, value);
    }
    for (const char* required : {"TABLE_NAME", "KEY1", "VALUE1"})
        if (row[required].isNull())
            return std::nullopt;
    return row;
}

/// Marks the copy's returns of which the merge left a receipt as taken by the server, keeping for the next return the
/// changes of the rows that it names as left out. A receipt of a return that this copy did not prepare, such as one of
/// the copy installed here before, marks nothing; nor does a list that cannot be read, and the next return then brings
/// the changes again, which loses nothing.
void TakeReceipts(Transaction& write, const QString& packageFolder)
{
    const QString fileName = packageFolder + kMergedListFile;
    if (!QFile::exists(fileName))
        return;
    struct TReceipt
    {
        qint64 AuditID;
        QString ReturnID;
        std::vector<Params> Left;
    };
    std::vector<TReceipt> receipts;
    try {
        for (const xml::Element& item : xml::Document::fromFile(fileName).ensureRoot("Items").children("Item")) {
            TReceipt& receipt =
                receipts.emplace_back(TReceipt{item.attribute("ID").toLongLong(), item.attribute("ReturnID"), {}});
            for (const xml::Element& left : item.children("Left"))
                if (const std::optional<Params> row = LeftRowOf(left))
                    receipt.Left.push_back(*row);
        }
    } catch (const Error&) {
        return;
    }
    // A receipt whose return is longer than any key the copy gives names none of its returns.
    std::erase_if(receipts, [](const TReceipt& receipt) { return receipt.ReturnID.size() > kReturnIDLength; });
    for (const TReceipt& receipt : receipts) {
        for (const Params& row : receipt.Left)
            write.execute(kReceiptLeftRow, row);
        write.execute(kAcceptReturn, {{"RETURN_ID", receipt.ReturnID}, {"AUDIT_ID", receipt.AuditID}});
    }
}

/// Names on the engagement's item the earlier returns whose log this one carries again: the copy has no receipt of
/// them, though the server may have applied one and only the receipt was lost.
void NoteEarlierReturns(Transaction& read, const TXMLOfflineEngagement& item, const QString& returnID)
{
    QStringList earlier;
    for (const Value& id : read.column(kEarlierReturns, {{"AUDIT_ID", item.ID()}, {"RETURN_ID", returnID}}))
        earlier << id.toString();
    if (earlier.isEmpty())
        item.Element().removeAttribute(kEarlierReturnsAttribute);
    else
        item.Element().setAttribute(kEarlierReturnsAttribute, ',' + earlier.join(',') + ',');
}

/// The copy's rows that the merge of its return `returnID` left out, for the receipt.
std::vector<Record> LeftRows(Transaction& write, qint64 auditID, const QString& returnID, qint64 packageID)
{
    std::vector<Record> left;
    Query rows = write.query(kLeftRows, {{"AUDIT_ID", auditID}, {"RETURN_ID", returnID}, {"PACKAGE_ID", packageID}});
    while (rows.next())
        left.push_back(rows.record());
    return left;
}

/// The package's list of the return before, which the preparation carries into the new one. One that cannot be read is
/// begun anew, and the member told, for it would stop every preparation until it was removed by hand: that loses
/// nothing, since the copy marks no return as taken without the server's receipt, so the next preparation of each
/// engagement that it listed sends all that return held again.
xml::Document ListOfReturnBefore(const QString& fileName)
{
    try {
        const xml::Document list = LoadOrNew(fileName);
        const TXMLOfflineEngagements engagements = GetOfflineEngagements(list);
        // The copy writes neither a key longer than its own nor an engagement twice, which it would carry twice.
        if (engagements.Element().attribute("ReturnID").size() > kReturnIDLength)
            throw Error(TAuditDataOfflineReturn::tr("it names its return by a key longer than the copy gives"));
        std::set<qint64> listed;
        for (const TXMLOfflineEngagement& item : engagements.All())
            if (!listed.insert(item.ID()).second)
                throw Error(TAuditDataOfflineReturn::tr("it names an engagement twice"));
        return list;
    } catch (const Error& error) {
        showWarning(TAuditDataOfflineReturn::tr("The list of the engagements prepared before for their return could "
                                                "not be read, so it is begun anew (%1). Their work is still on this "
                                                "copy: prepare again each of them that you have not returned yet, "
                                                "and it brings all of it.")
                        .arg(error.message()));
        return xml::Document();
    }
}

} // namespace

std::map<QString, qint64> SkippedRows(Transaction& write, TSkipped which)
{
    const auto kindOf = [](const QString& object) {
        return object.startsWith(kChangedOnServer) ? TSkipped::ChangedOnServer
               : object.startsWith(kStillWaiting)  ? TSkipped::StillWaiting
                                                   : TSkipped::NotApplied;
    };
    std::map<QString, qint64> rows;
    QStringList objects;
    for (int part = 0;; ++part) {
        const Value list =
            write.scalar(kSkippedObjects, {{"LIST", part == 0 ? QString("SKIPPED") : QString("SKIPPED+%1").arg(part)}});
        if (list.isNull())
            break;
        objects << list.toString().split(';', Qt::SkipEmptyParts);
    }
    for (const QString& object : objects) {
        if (kindOf(object) != which)
            continue;
        if (const qint64 count = write.scalar(kSkippedCount, {{"OBJECT", object}}).toInt64(); count > 0)
            rows[CaptionOf(object.mid(object.indexOf(':') + 1))] += count;
    }
    return rows;
}

QString TOfflineMergeSummary::Text() const
{
    QStringList lines;
    for (const TEngagement& engagement : Engagements) {
        if (engagement.MergedBefore.isValid()) {
            lines << tr("%1: this return was merged on %2 already; nothing of it was merged again.")
                         .arg(engagement.Name, QLocale().toString(engagement.MergedBefore, QLocale::ShortFormat));
            continue;
        }
        if (engagement.RepeatsMerged) {
            lines << tr("%1: this return brings again what an earlier one, merged already, brought: nothing of it was "
                        "merged. Prepare it again on the offline copy, which then sends only what is newer.")
                         .arg(engagement.Name);
            continue;
        }
        if (engagement.Refused) {
            lines << tr("%1 is not in this database, or you are not on its team: nothing of it was merged. The offline "
                        "copy keeps its changes.")
                         .arg(engagement.Name);
            continue;
        }
        if (!engagement.NotApplied.empty()) {
            lines << (engagement.Locked
                          ? tr("%1 takes no changes any more: nothing of its return was applied. The offline copy "
                               "keeps them; prepare them again once it is reopened.")
                                .arg(engagement.Name)
                          : tr("%1: not applied, as you may no longer change them:").arg(engagement.Name));
            for (const auto& [what, count] : engagement.NotApplied)
                lines << tr("    %1: %n row(s)", nullptr, int(count)).arg(what);
        }
        if (!engagement.StillWaiting.empty()) {
            lines << tr("%1: still not applied, as you may not change them yet; the offline copy keeps them, as it did "
                        "at the return before, and sends them again with its next return:")
                         .arg(engagement.Name);
            for (const auto& [what, count] : engagement.StillWaiting)
                lines << tr("    %1: %n row(s)", nullptr, int(count)).arg(what);
        }
        if (!engagement.ChangedOnServer.empty()) {
            lines << tr("%1: not applied, as a colleague changed on the server what they sign after you took it "
                        "offline; sign them there once you have seen the changes:")
                         .arg(engagement.Name);
            for (const auto& [what, count] : engagement.ChangedOnServer)
                lines << tr("    %1: %n row(s)", nullptr, int(count)).arg(what);
        }
    }
    return lines.join('\n');
}

bool TAuditDataOfflineReturn::PrepareDataForReturn(const std::vector<qint64>& auditIDs)
{
    if (auditIDs.empty() || VelServices->GetUser().GetACL("OfflineData") != aclWrite)
        return false;
    IVelDBConnection& connection = VelServices->GetDBConnection();
    if (connection.ID().isEmpty())
        throw Error(tr("The database doesn't have an ID. Give its entry one in File ▸ Databases ▸ Edit, the same on "
                       "every computer that works on this database."));
    return Prepare(VelDM->cnVel,
                   {.BaseOfflineFolder = connection.BaseOfflineFolder(),
                    .PackageID = connection.OfflineID(),
                    .Name = connection.OfflineName(),
                    .DatabaseID = connection.ID()},
                   auditIDs) > 0;
}

int TAuditDataOfflineReturn::Prepare(Connection& connection, const TOfflineCopy& copy,
                                     const std::vector<qint64>& auditIDs)
{
    std::vector<qint64> ids = auditIDs;
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    TProgressStepsDialog progress(tr("Preparing"));
    progress.show();
    progress.NewRootStep(tr("Preparing"));
    const QString folder = PackageFolder(copy.BaseOfflineFolder, copy.PackageID);
    qint64 preparedUntil = 0;
    {
        Transaction prepare(connection);
        prepare.execute(kPrepareLog);
        TakeReceipts(prepare, folder);
        preparedUntil = prepare.scalar(kPreparedUntil).toInt64();
        prepare.commit();
    }

    progress.NewStep(tr("Prepare folders"));
    MakeFolder(folder + "Outbox/");
    const QString returnListFile = IncludeTrailingDelimiter(copy.BaseOfflineFolder) + kReturnListFile;
    // A list that cannot be read would stop every preparation until it was removed by hand; the packages' folders
    // hold all that it named.
    QString damaged;
    const TXMLOfflineDataList returns = LoadReturnList(copy.BaseOfflineFolder, &damaged);
    if (!damaged.isEmpty())
        showWarning(tr("The list of the packages prepared on this computer for their return could not be read (%1), "
                       "so it is made again from their folders: every package whose return waits there is offered "
                       "again, and nothing of them is lost.")
                        .arg(damaged));
    const QList<TXMLOfflineDataItem> listed = returns.Items();
    if (std::ranges::none_of(listed, [&](const auto& item) { return item.ID() == copy.PackageID; })) {
        const TXMLOfflineDataItem item = returns.Add();
        item.SetID(copy.PackageID);
        item.SetName(copy.Name);
    }
    const xml::Document engagementList = ListOfReturnBefore(folder + kEngagementListFile);
    const TXMLOfflineEngagements engagements = GetOfflineEngagements(engagementList);
    // Each preparation is a return of its own, which the server merges once.
    const QString previousID = engagements.Element().attribute("ReturnID");
    const QString returnID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    engagements.Element().setAttribute("DatabaseID", copy.DatabaseID);
    engagements.Element().setAttribute("FormatVersion", QString::number(kOfflineReturnFormat));
    engagements.Element().setAttribute("ReturnID", returnID);
    // The engagements that the list holds already go with this return, with their files as they are, until they are
    // prepared again.
    if (!previousID.isEmpty()) {
        Transaction carry(connection);
        for (const TXMLOfflineEngagement& item : engagements.All()) {
            carry.execute(kCarryPrepared,
                          {{"RETURN_ID", returnID}, {"PREVIOUS_ID", previousID}, {"AUDIT_ID", item.ID()}});
            NoteEarlierReturns(carry, item, returnID);
        }
        carry.commit();
    }

    int prepared = 0;
    // The folders of the engagements that this preparation wrote whole, and the error that cut it, if one did.
    std::vector<QString> written;
    std::exception_ptr cut;
    try {
        IAuditDataMethods& audits = AuditApp->Audits();
        for (const qint64 id : ids) {
            const QString engagementFolder = folder + "Outbox/" + QString::number(id) + '/';
            MakeFolder(engagementFolder);
            audits.CloseCurrent();
            IAuditDataMethod& method = audits.OpenAudit(id);
            progress.NewRootStep(method.Caption());
            progress.NewRootStep(tr("Exporting data"));
            const std::vector<TXMLOfflineEngagement> items = engagements.All();
            if (std::ranges::none_of(items, [&](const auto& item) { return item.ID() == id; })) {
                const TXMLOfflineEngagement item = engagements.Add();
                item.ID = id;
                item.Name = method.Caption();
            }
            try {
                // Only what no return that the server took carried goes back.
                Transaction mark(connection);
                mark.execute(kPrepareAudit, {{"AUDIT_ID", id}});
                mark.commit();
                Transaction read(connection, Transaction::ReadOnly);
                ForEachFamilyByPart(RawFilePreparedFamilies(), TOfflineDataProgress(&progress),
                                    [&](const TRawFileFamily& family) {
                                        if (family.ExportOffline)
                                            family.ExportOffline(method, read, family.BaseIn(engagementFolder));
                                    });
                read.commit();
                Transaction record(connection);
                record.execute(kRecordPrepared, {{"RETURN_ID", returnID}, {"AUDIT_ID", id}, {"LOG_ID", preparedUntil}});
                for (const TXMLOfflineEngagement& item : engagements.All())
                    if (item.ID() == id)
                        NoteEarlierReturns(record, item, returnID);
                record.commit();
            } catch (...) {
                // Half a return would be merged on the server as if it were whole: the engagement is listed again
                // once a preparation of it runs to its end, which brings all its changes again.
                for (const TXMLOfflineEngagement& item : engagements.All())
                    if (item.ID() == id)
                        item.Element().remove();
                QDir(engagementFolder).removeRecursively();
                throw;
            }
            // "Exporting data", then the engagement's own step.
            progress.CompleteStepLeaf();
            progress.CompleteStepLeaf();
            written.push_back(engagementFolder);
            ++prepared;
        }
    } catch (...) {
        cut = std::current_exception();
    }
    // The lists are saved however the preparation ended, so that they no longer name an engagement that it cut. Lists
    // that cannot be saved, as on a full disk, keep what they held, which may name the engagements of an earlier
    // return: what this preparation wrote into their folders goes as well, so that nothing waits to be merged under
    // another return's name, and the copy keeps the work for the next preparation. The error that cut the preparation
    // is the one told.
    try {
        engagementList.save(folder + kEngagementListFile);
        returns.Element().document().save(returnListFile);
    } catch (const Error&) {
        for (const QString& engagementFolder : written)
            QDir(engagementFolder).removeRecursively();
        if (!cut)
            throw;
    }
    if (cut)
        std::rethrow_exception(cut);
    Transaction clear(connection);
    clear.execute(kClearLog);
    clear.commit();
    return prepared;
}

bool TAuditDataOfflineReturn::HasReturningData(const QString& baseOfflineFolder)
{
    const QString returnListFile = IncludeTrailingDelimiter(baseOfflineFolder) + kReturnListFile;
    if (baseOfflineFolder.isEmpty() || !QFile::exists(returnListFile))
        return false;
    // Asked at every start: a list that cannot be read offers nothing, and the return window tells why.
    try {
        for (const TXMLOfflineDataItem& package : LoadReturnList(baseOfflineFolder).Items()) {
            const QString folder = PackageFolder(baseOfflineFolder, package.ID());
            if (!QDir(folder + "Outbox").exists() || !QFile::exists(folder + kEngagementListFile))
                continue;
            for (const TXMLOfflineEngagement& item : LoadOfflineEngagements(folder + kEngagementListFile).All())
                if (QDir(folder + "Outbox/" + QString::number(item.ID())).exists())
                    return true;
        }
    } catch (const Error&) {
        return false;
    }
    return false;
}

bool TAuditDataOfflineReturn::CheckForReturningData()
{
    IVelDBConnection& connection = VelServices->GetDBConnection();
    return !connection.IsOffline() && HasReturningData(connection.BaseOfflineFolder());
}

TOfflineMergeSummary TAuditDataOfflineReturn::Merge(const QString& baseOfflineFolder, qint64 packageID,
                                                    const QString& databaseID, TOfflineMergeSummary* merged)
{
    const QString folder = PackageFolder(baseOfflineFolder, packageID);
    const QString listFile = folder + kEngagementListFile;
    if (!QFile::exists(listFile))
        throw Error(tr("Can't find prepared offline data."));
    const xml::Document list = xml::Document::fromFile(listFile);
    const TXMLOfflineEngagements engagements = GetOfflineEngagements(list);
    const xml::Element root = engagements.Element();
    if (root.attribute("FormatVersion").toInt() > kOfflineReturnFormat)
        throw Error(tr("The offline data were prepared by a newer version of the program. Update the program to "
                       "merge them."));
    if (root.attribute("DatabaseID") != databaseID)
        throw Error(tr("The offline data were prepared for another database."));
    const QString returnID = root.attribute("ReturnID");
    if (returnID.isEmpty())
        throw Error(tr("The prepared offline data are incomplete."));

    TOfflineMergeSummary own;
    TOfflineMergeSummary& summary = merged ? *merged : own;
    IAuditDataMethods& audits = AuditApp->Audits();
    const qint64 current = audits.CurrentAuditID();
    {
        TProgressStepsDialog progress(tr("Preparing"));
        progress.show();
        progress.NewRootStep(tr("Preparing"));
        const std::vector<TXMLOfflineEngagement> items = engagements.All();
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            const qint64 id = item->ID();
            const QString engagementFolder = folder + "Outbox/" + QString::number(id) + '/';
            if (!QDir(engagementFolder).exists())
                continue;
            TOfflineMergeSummary::TEngagement engagement{.AuditID = id, .Name = item->Name()};

            Transaction write(VelDM->cnVel);
            write.start();
            const Params merging{{"AUDIT_ID", id}, {"RETURN_ID", returnID}, {"PACKAGE_ID", packageID}};
            std::optional<Record> start;
            try {
                Params starting = merging;
                starting.set("EARLIER_RETURNS", item->Element().attribute(kEarlierReturnsAttribute));
                start = write.row(kMergeStart, starting);
            } catch (const DatabaseError& error) {
                if (error.exceptionName() != "ERRNOPERMISSIONS")
                    throw;
                throw Error(tr("Only the member who took the package offline, with the right to work offline, merges "
                               "its return: nothing of %1 was merged.")
                                .arg(item->Name()));
            }
            // Deleted on the server meanwhile, or its member taken off the team: nothing of it can be merged, now or
            // at a later run, and it must not keep the package's other engagements out. It stays in the list, as
            // one whose folder is missing, and the copy keeps its work.
            if (!start) {
                engagement.Refused = true;
                summary.Engagements.push_back(std::move(engagement));
                continue;
            }
            // Prepared again before the copy had the receipt of an earlier return that the server applied: it would
            // write those changes again over a colleague's later ones. The copy takes the receipt now, and the next
            // preparation sends only what is newer.
            if (const Value earlier = (*start)["APPLIED_BEFORE"]; !earlier.isNull()) {
                const std::vector<Record> left = LeftRows(write, id, earlier.toString(), packageID);
                write.rollback();
                NoteMerged(folder, id, earlier.toString(), left);
                engagement.RepeatsMerged = true;
                item->Element().remove();
                list.save(listFile);
                summary.Engagements.push_back(std::move(engagement));
                continue;
            }
            audits.CloseCurrent();
            progress.NewRootStep(item->Name());
            IAuditDataMethod& method = audits.OpenAudit(id);
            const bool applied = (*start)["MAY_CHANGE"].toInt64() == 1;
            std::vector<Record> left;
            if (!(*start)["MERGED_ON"].isNull()) {
                engagement.MergedBefore = (*start)["MERGED_ON"].toDateTime();
                left = LeftRows(write, id, returnID, packageID);
            } else if ((*start)["MAY_CHANGE"].toInt64() == 0) {
                engagement.Locked = true;
                engagement.NotApplied = RowsOfReturn(engagementFolder);
            } else {
                const std::vector<const TRawFileFamily*> families = RawFileReturnFamilies();
                const auto step = [&](const QString& caption, TRawFileFamily::TStep TRawFileFamily::*operation) {
                    progress.NewStep(caption, false, true, 0, int(families.size()));
                    for (const TRawFileFamily* family : families) {
                        if (family->*operation)
                            (family->*operation)(method, write, family->BaseIn(engagementFolder));
                        progress.DoStep();
                    }
                };
                step(tr("Adding new data"), &TRawFileFamily::ImportNew);
                step(tr("Updating existing data"), &TRawFileFamily::ImportUpdated);
                step(tr("Removing deleted data"), &TRawFileFamily::ImportDeleted);
                ImportOfflineWorkingPaperDataFromRawFileState(write, id, engagementFolder + kWorkingPapers);
                // The package's next return brings the same rows to the keys they got now.
                write.execute(kMergeFinish, merging);
                engagement.NotApplied = SkippedRows(write);
                engagement.StillWaiting = SkippedRows(write, TSkipped::StillWaiting);
                engagement.ChangedOnServer = SkippedRows(write, TSkipped::ChangedOnServer);
                left = LeftRows(write, id, returnID, packageID);
            }
            write.commit();
            // Only a return that the server took and committed tells the copy to send its changes no more, but for
            // those it left out; one merged before gets its receipt again, which a stop after that merge's commit may
            // have kept from being written.
            if (applied)
                NoteMerged(folder, id, returnID, left);
            else if (engagement.Locked)
                NoteCompleted(folder, id, true);
            item->Element().remove();
            list.save(listFile);
            progress.CompleteStepLeaf();
            summary.Engagements.push_back(std::move(engagement));
        }
    }
    if (current > 0)
        audits.SetCurrentAuditID(current);

    if (engagements.Count() == 0)
        QFile::remove(listFile);
    const QString returnListFile = IncludeTrailingDelimiter(baseOfflineFolder) + kReturnListFile;
    if (QFile::exists(returnListFile)) {
        // Read after the engagements' commits: a list that cannot be read is made again from the packages' folders
        // rather than told as a failed merge.
        const TXMLOfflineDataList returns = LoadReturnList(baseOfflineFolder);
        for (int i = returns.Count() - 1; i >= 0; --i)
            if (returns[i].ID() == packageID)
                returns.Delete(i);
        if (returns.Count() == 0)
            QFile::remove(returnListFile);
        else
            returns.Element().document().save(returnListFile);
    }
    return summary;
}

void TAuditDataOfflineReturn::ImportPreparedOfflineData(qint64 packageID)
{
    const IVelDBConnection& connection = VelServices->GetDBConnection();
    TOfflineMergeSummary summary;
    try {
        Merge(connection.BaseOfflineFolder(), packageID, connection.ID(), &summary);
    } catch (...) {
        // The engagements merged before the error stay merged and have left the list: what they left out is told now
        // or never.
        if (const QString text = summary.Text(); !text.isEmpty())
            showInformation(text);
        throw;
    }
    if (const QString text = summary.Text(); !text.isEmpty())
        showInformation(text);
}

} // namespace quenley
