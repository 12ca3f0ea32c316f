#pragma once

#include "stress/worker_support.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <map>

// What the crash worker does and how it tells the test: both sides derive every operation and every content from the
// seed and the operation's number, so the test knows what each one wrote.

namespace quenley::test::crash {

enum class Operation {
    Text,
    Workbook,
    Answers,
    Copy,
    Import,
    Attach,
    New,
    Complete,
    Delete,
    Backup,
    Merge,
    Consolidate,
    Draw,
    Mail,
    Workflow,
    TrialBalance,
    Ledger
};

inline constexpr const char* kOperationNames[] = {"text", "workbook", "answers",  "copy",     "import", "attach",
                                                  "new",  "complete", "delete",   "backup",   "merge",  "consolidate",
                                                  "draw", "mail",     "workflow", "tbimport", "ledger"};

inline Operation operationOf(quint64 seed, int number)
{
    QRandomGenerator random(quint32(seed * 1000003u + quint64(number)));
    // Copies, imports, completions and backups are the long ones; a run of nothing else would reach the two hundred
    // too soon.
    static constexpr Operation kWeighted[] = {
        Operation::Text,     Operation::Workbook, Operation::Answers,     Operation::Attach,   Operation::Text,
        Operation::Answers,  Operation::Attach,   Operation::Copy,        Operation::Import,   Operation::New,
        Operation::Complete, Operation::Copy,     Operation::Delete,      Operation::Backup,   Operation::Merge,
        Operation::Draw,     Operation::Mail,     Operation::Consolidate, Operation::Workflow, Operation::TrialBalance,
        Operation::Ledger};
    return kWeighted[random.bounded(int(std::size(kWeighted)))];
}

// The journal: the worker appends "begin N kind" before it starts operation N and "done N MS" once it is stored, MS
// milliseconds later; a
// deletion also names the engagement it deletes, "deletes N ID", before it begins, and a merge says "placed N" once
// its return waits beside the others, before it merges them. An operation that first reads a file and then writes
// what it read (an import of a methodology, a trial balance or a ledger, a merge of the returns) says "applies N" as it
// begins to write, and "applied N MS" when it has, MS milliseconds later: a kill aimed at its writing is drawn from
// there.

struct Entry
{
    Operation operation;
    bool done = false;
    qint64 target = -1;    ///< of a deletion: the engagement, or -1 when there was none to delete
    bool placed = false;   ///< of a merge: its return was in place, for this merge or the next to bring
    bool applying = false; ///< it had begun to write what it read
    int appliedMs = -1;    ///< how long its writing took, once it was over
    int tookMs = -1;       ///< how long it took from its beginning to being stored, once it was
};

/// The operations that write what they have read, whose kills are aimed at the writing.
inline bool appliesWhatItRead(Operation operation)
{
    return operation == Operation::Import || operation == Operation::TrialBalance || operation == Operation::Ledger ||
           operation == Operation::Merge;
}

/// The operations that have begun, by number.
inline std::map<int, Entry> readJournal(const QString& path)
{
    std::map<int, Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "begin") {
            const auto kind = std::find(std::begin(kOperationNames), std::end(kOperationNames), words[2]);
            entries[words[1].toInt()] = {Operation(kind - std::begin(kOperationNames))};
        } else if (words.size() == 3 && words[0] == "done") {
            entries[words[1].toInt()].done = true;
            entries[words[1].toInt()].tookMs = words[2].toInt();
        } else if (words.size() == 3 && words[0] == "deletes") {
            entries[words[1].toInt()].target = words[2].toLongLong();
        } else if (words.size() == 2 && words[0] == "placed") {
            entries[words[1].toInt()].placed = true;
        } else if (words.size() == 2 && words[0] == "applies") {
            entries[words[1].toInt()].applying = true;
        } else if (words.size() == 3 && words[0] == "applied") {
            entries[words[1].toInt()].appliedMs = words[2].toInt();
        }
    }
    return entries;
}

// A merge takes the return that the test wrote into RETURNS/template as the return of package N (from
// kFirstReturnPackage on), named "<seed>-N", and merges every package of RETURNS whose list is still there, oldest
// first: a return whose merge was cut is merged again by the next one.
inline constexpr int kFirstReturnPackage = 1000;
inline constexpr auto kReturnDatabase = "CRASH-DB";

inline QString returnIDOf(quint64 seed, int number)
{
    return QString("%1-%2").arg(seed).arg(number);
}

// The journal's ledger has kLedgerRows lines; draw N marks sampleSizeOf(N) of them as its sample.
inline constexpr int kLedgerRows = 400;

inline int sampleSizeOf(int number)
{
    return 10 + number % 90;
}

// Mail run N queues kMailsPerRun messages, to mailAddressOf(N, 0) and on, and then sends the queue.
inline constexpr int kMailsPerRun = 3;

inline QString mailAddressOf(int number, int index)
{
    return QString("run%1-%2@example.com").arg(number).arg(index);
}

// The engagement's chart has kChartAccounts accounts, coded chartCodeOf(0) and on. Trial-balance import N reads a file
// of their closing balances, importedAmountOf(N, account) on the debit side, and stores them into the group "Imported".
inline constexpr int kChartAccounts = 300;

inline QString chartCodeOf(int account)
{
    return QString("C%1").arg(account, 4, 10, QChar('0'));
}

inline qint64 importedAmountOf(int number, int account)
{
    // Never zero: the import leaves alone a row whose amounts are all zero.
    return qint64(number) * 1000 + account + 1;
}

// Ledger import N reads a client's ledger file of kLedgerEntries entries, each of the document ledgerDocumentOf(N,
// entry) for ledgerAmountOf(N, entry), in the window of the engagement's transaction log, which appends them to its
// kLedgerRows lines.
inline constexpr int kLedgerEntries = 300;

inline QString ledgerDocumentOf(int number, int entry)
{
    return QString("L%1-%2").arg(number).arg(entry);
}

inline qint64 ledgerAmountOf(int number, int entry)
{
    return qint64(number) * 1000 + entry + 1;
}

// Workflow run N makes the template's tasks for each of the clients coded "FLOW", the root task titled
// workflowTitleOf(N).
inline constexpr int kWorkflowClients = 6;

inline QString workflowTitleOf(int number)
{
    return QString("Workflow %1").arg(number);
}

inline bool hasLine(const QString& path, const QByteArray& start)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ('\n' + file.readAll()).contains('\n' + start);
}

/// Whether the worker of that run has logged on and opened the engagement.
inline bool isReady(const QString& path, int run)
{
    return hasLine(path, "ready " + QByteArray::number(run) + '\n');
}

/// The step of its start that the worker of that run began last, as it journals them ("starting RUN STEP"), or an
/// empty string before the first.
inline QString startingStep(const QString& path, int run)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = "starting " + QByteArray::number(run) + ' ';
    QString step;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(head))
            step = QString::fromUtf8(line.mid(head.size()));
    return step;
}

/// Whether operation `number` has begun.
inline bool hasBegun(const QString& path, int number)
{
    return hasLine(path, "begin " + QByteArray::number(number) + ' ');
}

/// Whether operation `number` has begun to write what it read.
inline bool isApplying(const QString& path, int number)
{
    return hasLine(path, "applies " + QByteArray::number(number) + '\n');
}

} // namespace quenley::test::crash
