#pragma once

#include "util/databases/database_list.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quenley::test {

/// A database list whose three configuration files are this test's own.
struct ListFixture : testing::Test
{
    /// As the program has it after a start, before loading.
    std::unique_ptr<TDatabaseList> newList() const
    {
        auto fresh = std::make_unique<TDatabaseList>();
        fresh->AppName = folder.path().section(u'/', -1);
        fresh->ProgramFolder = folder.path() + u'/';
        fresh->BaseOfflineFolder = folder.filePath("Offline");
        fresh->OfflineSupport = true;
        return fresh;
    }

    void restart()
    {
        list = newList();
        list->Load();
    }

    TDatabaseItem& add(const QString& name, TConfigLocation location = clUser) const
    {
        TDatabaseItem& item = list->Add();
        item.Name = name;
        item.DatabaseName = folder.filePath(name + ".fdb");
        item.Location = location;
        return item;
    }

    /// "A B* C": the names in order, the default starred.
    QString names() const
    {
        QStringList result;
        for (const TDatabaseItem* item : list->Items())
            result << item->Name + (item->IsDefault() ? "*" : "");
        return result.join(u' ');
    }

    const QTemporaryDir folder;
    std::unique_ptr<TDatabaseList> list = newList();
};

} // namespace quenley::test
