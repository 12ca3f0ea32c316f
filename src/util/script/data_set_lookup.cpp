/*
 * Finds a row of a data set by its key and hands one field of it to a script. The data set is held
 * weakly, so a lookup that outlives it answers null.
 */
#include "util/script/data_set_lookup.h"

#include "platform/system/error.h"

namespace quenley {

TSimpleDataSetLookup::TSimpleDataSetLookup(DataSet& ADataSet, QString AKeyField, QString AResultField)
    : FDataSet(&ADataSet), FKeyField(std::move(AKeyField)), FResultField(std::move(AResultField))
{
}

script::Variant TSimpleDataSetLookup::GetValue(const script::Variant& KeyValue) const
{
    if (!FDataSet)
        return {};
    try {
        // Converted to the key field's type, so that text from a script can match a key of another
        // type.
        const Value Key = Value::fromVariant(KeyValue).convertedTo(FDataSet->field(FKeyField).type());
        const Row Found = FDataSet->find(FKeyField, Key);
        if (!Found)
            return {};
        if (!FDataSet->source().select.isEmpty())
            FDataSet->moveTo(Found.id());
        return Found[FResultField].toVariant();
    } catch (const Error&) {
        return {};
    }
}

script::Variant TSimpleDataSetLookup::member(const QString& name) const
{
    if (name.compare(u"Value", Qt::CaseInsensitive) != 0)
        return script::Object::member(name);
    // Returns this same lookup, so the brackets after `Value` reach element(). shared_from_this()
    // needs a shared_ptr as owner, as AddLookup creates.
    return QVariant::fromValue(
        script::ObjectPointer(std::const_pointer_cast<TSimpleDataSetLookup>(shared_from_this())));
}

} // namespace quenley
