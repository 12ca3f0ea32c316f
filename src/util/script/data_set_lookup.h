#pragma once

#include "platform/data/data_set.h"
#include "platform/script/variant.h"

#include <QPointer>

namespace quenley {

/// Lets a script read one column of a data set by key: `SFPCurrent['11200']`.
class TSimpleDataSetLookup : public script::Object, public std::enable_shared_from_this<TSimpleDataSetLookup>
{
public:
    TSimpleDataSetLookup(DataSet& ADataSet, QString AKeyField, QString AResultField);

    /// Null for a key that no row has, and after any error. A table in memory keeps its current row; a query moves to
    /// the row found.
    script::Variant GetValue(const script::Variant& KeyValue) const;

    script::Variant element(const script::Variant& key) const override { return GetValue(key); }
    /// `Value` is the indexed property that the brackets read, and may be named: `SFPCurrent.Value['11200']`.
    script::Variant member(const QString& name) const override;

private:
    QPointer<DataSet> FDataSet;
    QString FKeyField;
    QString FResultField;
};

} // namespace quenley
