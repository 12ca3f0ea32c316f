#include "util/xml/typed_elements.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>

namespace quenley {

int IntegerAttribute(const xml::Element& element, const QString& name)
{
    const QString text = element.attribute(name);
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber && !text.isEmpty())
        throw Error(QCoreApplication::translate("Xml", "The attribute %1 is not an integer: \"%2\".").arg(name, text));
    return number;
}

qint64 Integer64Attribute(const xml::Element& element, const QString& name)
{
    const QString text = element.attribute(name);
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    if (!isNumber && !text.isEmpty())
        throw Error(QCoreApplication::translate("Xml", "The attribute %1 is not an integer: \"%2\".").arg(name, text));
    return number;
}

void ThrowListIndexError(int index)
{
    throw InternalError(QCoreApplication::translate("Xml", "List index out of bounds (%1)").arg(index));
}

} // namespace quenley
