/*
 * Sets up the office's C++ binding and converts strings between it and Qt; both hold UTF-16, so
 * neither direction recodes anything.
 */
#pragma once

// The office's headers ask for the platform and the C++ binding by macro.
#define LINUX
#define UNX
#define CPPU_ENV gcc3

#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

namespace quenley::office {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using Object = Reference<css::uno::XInterface>;
using Context = Reference<css::uno::XComponentContext>;

inline rtl::OUString toUno(const QString& text)
{
    // The length goes along with the pointer, so a null character inside the text does not end it.
    return {reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size())};
}

inline QString toQt(const rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

} // namespace quenley::office
