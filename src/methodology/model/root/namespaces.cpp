/*
 * Caches the namespace table in a map that the first call fills and later calls reuse. Add and
 * Delete change the table and the map together, and a rollback drops the map so that the next use
 * reads the table again.
 */
#include "methodology/model/root/namespaces.h"

namespace quenley {
namespace {

const Sql kNamespaces{"select NAMESPACE_ID, NAMESPACE from AUDIT_NAMESPACES"};
const Sql kAddNamespace{"execute procedure ADD_NAMESPACE(:NAMESPACE)"};
const Sql kDeleteNamespace{"delete from AUDIT_NAMESPACES where NAMESPACE_ID = :ID"};

} // namespace

QMap<qint64, QString>& TAuditNamespaces::Items()
{
    if (!FItems) {
        QMap<qint64, QString> items{{-1, QString()}};
        for (const Query& row : FTransaction.query(kNamespaces))
            items.insert(row["NAMESPACE_ID"].toInt64(), row["NAMESPACE"].toString());
        FItems = items;
    }
    return *FItems;
}

qint64 TAuditNamespaces::Add(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // Here 0 means that the text is unknown. The empty text under -1 cannot match, because an
    // empty argument has already been answered above.
    if (const qint64 known = Items().key(text, 0))
        return known;
    SaveScope save(FTransaction);
    const qint64 id = FTransaction.scalar(kAddNamespace, {{"NAMESPACE", text}}).toInt64();
    FTransaction.onRollback(this, [this] { FItems.reset(); });
    Items().insert(id, text);
    return id;
}

void TAuditNamespaces::Delete(qint64 id)
{
    if (id >= 0 && Items().contains(id))
        FTransaction.execute(kDeleteNamespace, {{"ID", id}});
    FTransaction.onRollback(this, [this] { FItems.reset(); });
    Items().remove(id);
}

} // namespace quenley
