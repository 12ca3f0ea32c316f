#include "platform/office/host/page_shadow.h"

#include "platform/office/host/kit.h"
#include "platform/office/host/uno.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>

namespace quenley::office {
namespace {

Object configuration(const Context& context, const QString& path, bool forUpdate)
{
    const Reference<css::lang::XMultiServiceFactory> provider(
        context->getServiceManager()->createInstanceWithContext(
            toUno("com.sun.star.configuration.ConfigurationProvider"), context),
        UNO_QUERY_THROW);
    css::beans::PropertyValue node;
    node.Name = toUno("nodepath");
    node.Value <<= toUno(path);
    const Any argument(node);
    return provider->createInstanceWithArguments(toUno(forUpdate
                                                           ? "com.sun.star.configuration.ConfigurationUpdateAccess"
                                                           : "com.sun.star.configuration.ConfigurationAccess"),
                                                 Sequence<Any>(&argument, 1));
}

} // namespace

void showPageShadow(bool shown)
{
    static const auto processContext =
        optionalOfficeFunction<Context()>("_ZN10comphelper26getProcessComponentContextEv");
    if (!processContext)
        return;
    try {
        const Context context = processContext();
        const QString root = "/org.openoffice.Office.UI/ColorScheme";
        const Reference<css::container::XNameAccess> schemes(configuration(context, root, false), UNO_QUERY_THROW);
        rtl::OUString current;
        schemes->getByName(toUno("CurrentColorScheme")) >>= current;
        // The office's own scheme while the user has chosen none.
        const QString scheme = current.isEmpty() ? QString("LibreOffice") : toQt(current);
        const Reference<css::beans::XPropertySet> shadow(
            configuration(
                context, QString("%1/ColorSchemes/org.openoffice.Office.UI:ColorScheme['%2']/Shadow").arg(root, scheme),
                true),
            UNO_QUERY_THROW);
        bool visible = true;
        shadow->getPropertyValue(toUno("IsVisible")) >>= visible;
        if (visible == shown)
            return;
        shadow->setPropertyValue(toUno("IsVisible"), Any(shown));
        Reference<css::util::XChangesBatch>(shadow, UNO_QUERY_THROW)->commitChanges();
    } catch (const css::uno::Exception&) {
        // An office without the scheme keeps the shadow as the kit was told at the view's set-up.
    }
}

} // namespace quenley::office
