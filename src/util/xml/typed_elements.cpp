/*
 * Reads integer attributes of both widths through one template and raises the index error of the
 * typed collections.
 */
#include "util/xml/typed_elements.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>

namespace quenley {

namespace {

// Number follows from the conversion passed in. Base 10 is spelled out because default arguments
// are lost through a member pointer.
template <typename Number>
Number NumberAttribute(const xml::Element& element, const QString& name, Number (QString::*convert)(bool*, int) const)
{
    const QString text = element.attribute(name);
    bool isNumber = false;
    const Number number = (text.*convert)(&isNumber, 10);
    // Empty text fails to convert too, but yields 0. "12x" throws, and so does 2147483648 for
    // toInt.
    if (!isNumber && !text.isEmpty())
        throw Error(QCoreApplication::translate("Xml", "The attribute %1 is not an integer: \"%2\".").arg(name, text));
    return number;
}

} // namespace

int IntegerAttribute(const xml::Element& element, const QString& name)
{
    return NumberAttribute(element, name, &QString::toInt);
}

qint64 Integer64Attribute(const xml::Element& element, const QString& name)
{
    return NumberAttribute(element, name, &QString::toLongLong);
}

void ThrowListIndexError(int index)
{
    throw InternalError(QCoreApplication::translate("Xml", "List index out of bounds (%1)").arg(index));
}

} // namespace quenley
