#pragma once

#include "platform/data/data_set.h"
#include "platform/script/variant.h"

#include <QPointer>

namespace quenley {

/// Lets a script read one column of a data set by key: `SFPCurrent['11200']`.
class TSimpleDataSetLookup : public script::Object
{
public:
    TSimpleDataSetLookup(DataSet& ADataSet, QString AKeyField, QString AResultField);

    /// Null for a key that no row has, and after any error. A table in memory keeps its current row; a query moves to
    /// the row found.
    script::Variant GetValue(const script::Variant& KeyValue) const;

    script::Variant element(const script::Variant& key) const override { return GetValue(key); }

private:
    QPointer<DataSet> FDataSet;
    QString FKeyField;
    QString FResultField;
};

} // namespace quenley
