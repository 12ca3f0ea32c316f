/*
 * Loads the list of prepared returns, falling back to one rebuilt from the package folders when
 * the stored list throws. In the fallback the folders decide which packages are listed, and the
 * lists of copies supply just the names.
 */
#include "engagement/offline/package/return_list.h"

#include "engagement/offline/package/offline_package.h"
#include "platform/system/error.h"
#include "util/procs/file_procs.h"

#include <QDir>
#include <QFile>

#include <map>

namespace quenley {
namespace {

/// The names of the packages that a list of copies gives, none where it cannot be read.
void NamesFrom(const QString& fileName, std::map<qint64, QString>& names)
{
    if (!QFile::exists(fileName))
        return;
    // An unreadable list costs names, not packages: what was read before the error stays in the
    // map.
    try {
        for (const TXMLOfflineDataItem& item : LoadOfflineDataList(fileName).Items())
            names.try_emplace(item.ID(), item.Name());
    } catch (const Error&) {
    }
}

TXMLOfflineDataList ReturnListFromFolders(const QString& base)
{
    std::map<qint64, QString> names;
    NamesFrom(base + kOfflineListFile, names);
    std::map<qint64, QString> waiting;
    for (const QString& name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = name.toLongLong(&number);
        const QString folder = base + name + '/';
        // The round trip through QString::number accepts one spelling of a number: "7" passes,
        // while "007" does not.
        if (!number || id < 1 || QString::number(id) != name || !QDir(folder + offline_package::kOutbox).exists() ||
            !QFile::exists(folder + offline_package::kReturnEngagementsFile))
            continue;
        // try_emplace keeps the first name, so the base folder's list wins over the package's own.
        NamesFrom(folder + kOfflineListFile, names);
        waiting[id] = names.contains(id) ? names[id] : QString();
    }
    const TXMLOfflineDataList list = NewOfflineDataList();
    for (const auto& [id, name] : waiting) {
        const TXMLOfflineDataItem item = list.Add();
        item.SetID(id);
        item.SetName(name);
    }
    return list;
}

} // namespace

TXMLOfflineDataList LoadReturnList(const QString& baseOfflineFolder, QString* damaged)
{
    const QString base = IncludeTrailingDelimiter(baseOfflineFolder);
    const QString fileName = base + offline_package::kReturnListFile;
    if (!QFile::exists(fileName))
        return NewOfflineDataList();
    try {
        const TXMLOfflineDataList list = LoadOfflineDataList(fileName);
        // The IDs are read and dropped, so that one that throws does so inside this try and leads
        // to the rebuild, not to an error in the caller.
        for (const TXMLOfflineDataItem& item : list.Items())
            item.ID();
        return list;
    } catch (const Error& error) {
        if (damaged)
            *damaged = error.message();
        return ReturnListFromFolders(base);
    }
}

} // namespace quenley
