#pragma once

#include "methodology/model/root/audit_method.h"
#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "util/procs/compression.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {

/// The sample methodology with the program running, for the items that keep a stored document.
class ContentItems : public testing::Test
{
protected:
    std::unique_ptr<TAuditMethod> reread() const
    {
        return auditID < 0 ? TAuditStructMethods::GetMethod(methodID)
                           : TAuditStructMethods::GetEngagementMethod(auditID);
    }

    template <class Item>
    Item& item(TAuditMethod& method, const QString& code) const
    {
        auto* found = dynamic_cast<Item*>(&itemWithCode(method, code));
        if (!found)
            throw Error(code + " is not of the expected kind");
        found->Load();
        return *found;
    }

    template <class Item>
    Item& addItem(TAuditMethod& method, const QString& section, const QString& kind, const QString& code) const
    {
        auto& added = dynamic_cast<Item&>(addSampleItem(sectionWithCode(method, section), kind, code, "Item " + code));
        added.Load();
        return added;
    }

    /// Opens the item's editor and hands it to `work`; the answer is what Edit returned.
    template <class Form>
    bool edit(TBasicStepItem& item, const std::function<void(Form&)>& work)
    {
        app.ui.expectDialog<Form>(work);
        const bool saved = item.Edit();
        app.ui.verify();
        return saved;
    }

    qint64 itemID(const QString& code) const
    {
        const QString table = auditID < 0 ? "AUDIT_STEP_ITEMS" : "AS_AUDIT_STEP_ITEMS";
        return db.scalar("select min(ITEM_ID) from " + table + " where ITEM_SHIF = :CODE", {{"CODE", code}}).toInt64();
    }

    QString write(const QString& name, const QByteArray& content) const
    {
        const QString path = folder.filePath(name);
        replaceFile(path, content);
        return path;
    }

    /// The entries of a package, by name.
    static QMap<QString, QByteArray> entriesOf(const QString& package)
    {
        QMap<QString, QByteArray> entries;
        for (const ArchiveFile& file : ArchiveReader(package).readAll())
            entries.insert(file.name, file.content);
        return entries;
    }

    /// A stored, compressed document as it was before compression; "<null>" for none.
    QString stored(const QString& sql, const QString& code) const
    {
        const Value data = db.scalar(sql, {{"ID", itemID(code)}});
        return data.isNull() ? "<null>" : QString::fromUtf8(DecompressStream(data.toBytes()));
    }

    TestApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
    QTemporaryDir folder;
};

} // namespace quenley::test
