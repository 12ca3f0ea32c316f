#pragma once

#include "methodology/model/method_store.h"

#include <QMap>

namespace quenley {

/// The namespaces of the database, read on first use. Besides them it holds the empty text under -1, for pick lists.
class TAuditNamespaces : public QObject
{
public:
    explicit TAuditNamespaces(Transaction& transaction) : FTransaction(transaction) {}

    const QMap<qint64, QString>& All() { return Items(); }
    /// Empty for an unknown ID.
    QString GetNamespace(qint64 id) { return Items().value(id); }
    /// The ID of the text, which is stored when it is new; 0 for the empty text.
    qint64 Add(const QString& text);
    void Delete(qint64 id);

private:
    QMap<qint64, QString>& Items();

    Transaction& FTransaction;
    std::optional<QMap<qint64, QString>> FItems;
};

} // namespace quenley
