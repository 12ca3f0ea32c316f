#pragma once

#include <QHash>
#include <QStringList>

#include <map>

namespace quenley {

class TBasicStepItem;

/// From the ID that an object has in the package to the one that it got here.
using TIDMap = QHash<qint64, qint64>;

/// Each importer fills the map of its own objects, and reads those of the objects that it refers to.
struct TImportNomIDs
{
    TIDMap SFPItems;
    TIDMap ISItems;
    TIDMap AuditAccounts;
    TIDMap Assertions;
    TIDMap Sectors;
    TIDMap AuditTypes;
    TIDMap ProjectTasks;
    TIDMap Risks;
    TIDMap Sections;
    TIDMap Items;
};

/// What the readers of one package share.
struct TImportContext
{
    /// A whole method is being read, so an ID that no map holds means nothing here.
    bool MethodLoading = false;
    /// An engagement is being installed in an offline copy: everything keeps the ID that the package gives it.
    bool KeepsIDs = false;
    TImportNomIDs NomIDs = {};
    /// The new items by their IDs in the package. All have their rows before the first one reads its document.
    std::map<qint64, TBasicStepItem*> NewRefs = {};
    /// What had to be left out; the user is told at the end.
    QStringList Problems = {};
};

} // namespace quenley
