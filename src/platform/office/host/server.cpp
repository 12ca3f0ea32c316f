#include "platform/office/host/server.h"

#include "platform/office/bridge/protocol.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/reflection/InvocationTargetException.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderSupplier.hpp>
#include <com/sun/star/script/vba/XVBACompatibility.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QRegularExpression>
#include <QScopedValueRollback>

namespace quenley::office {

namespace {

Context processContext()
{
    static const auto function = officeFunction<Context()>("_ZN10comphelper26getProcessComponentContextEv");
    return function();
}

/// While the program waits for a reply nobody could answer a dialog, so the office must cancel its own.
void setDialogsCancelled(bool cancelled)
{
    // The office's own names are Off, Silent and LOKSilent: "Silent" spares a dialog that the kit can show.
    enum DialogCancelMode { Off, UnlessShownByKit, Always };
    static const auto function =
        officeFunction<void(DialogCancelMode)>("_ZN11Application19SetDialogCancelModeE16DialogCancelMode");
    function(cancelled ? Always : UnlessShownByKit);
}

std::vector<Object> openModels()
{
    std::vector<Object> models;
    const auto components = css::frame::Desktop::create(processContext())->getComponents()->createEnumeration();
    while (components->hasMoreElements())
        models.emplace_back(components->nextElement(), UNO_QUERY);
    return models;
}

css::beans::PropertyValue propertyValue(const char* name, const Any& value)
{
    css::beans::PropertyValue property;
    property.Name = rtl::OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

QString describe(const css::uno::Exception& error, const rtl::OUString& type)
{
    return toQt(error.Message.isEmpty() ? type : error.Message);
}

} // namespace

Server::Server(lok::Office& office, Channel& channel) : m_office(office), m_channel(channel) {}

void Server::run()
{
    m_office.runLoop([](void* self, int timeout) { return static_cast<Server*>(self)->poll(timeout); },
                     [](void* self) { static_cast<Server*>(self)->m_channel.wake(); }, this);
}

/// The office calls this whenever it has nothing to do, also from the nested loop of a modal dialog, which needs
/// the user's input to go on, and in the middle of long work, which must not be interrupted.
int Server::poll(int timeoutMicroseconds)
{
    if (m_replyPending) {
        m_channel.pause(timeoutMicroseconds);
        return 0;
    }
    const auto request = m_channel.receive(timeoutMicroseconds);
    if (request)
        serve(*request);
    return request ? 1 : 0;
}

void Server::serve(const QVariantList& request)
{
    const bool wantsReply = request[0].toBool();
    const QScopedValueRollback pending(m_replyPending, wantsReply);
    QVariantList answer;
    try {
        setDialogsCancelled(wantsReply);
        answer = {int(Message::Reply), perform(request[1].toString(), request[2].toInt(), request.mid(3))};
    } catch (const css::reflection::InvocationTargetException& error) {
        const Any& cause = error.TargetException;
        answer = {int(Message::Failure), describe(cause.get<css::uno::Exception>(), cause.getValueTypeName())};
    } catch (const css::uno::Exception& error) {
        answer = {int(Message::Failure), describe(error, toUno(request.value(4).toString()))};
    } catch (const std::exception& error) {
        answer = {int(Message::Failure), QString::fromUtf8(error.what())};
    }
    setDialogsCancelled(false);
    if (wantsReply)
        m_channel.send(answer);
}

QVariant Server::perform(const QString& operation, int document, const QVariantList& arguments)
{
    if (operation == "open")
        open(document, arguments[0].toString(), arguments[1].toString());
    else if (operation == "version")
        return takeText(m_office.getVersionInfo());
    else if (operation == "convert")
        return convert(arguments[0].toString(), arguments[1].toString(), arguments[2].toList(),
                       arguments[3].toString());
    else if (operation == "runMacro")
        runMacro(arguments[0].toString(), arguments[1].toString(), arguments[2].toString(), arguments[3].toString());
    else if (operation == "close")
        m_documents.erase(document);
    else
        return std::shared_ptr(m_documents.at(document))->perform(operation, arguments);
    return {};
}

/// The kit loads with macros switched off.
void Server::open(int number, const QString& url, const QString& options)
{
    const std::vector<Object> before = openModels();
    std::unique_ptr<lok::Document> document(m_office.documentLoad(url.toUtf8(), options.toUtf8()));
    if (!document)
        throw std::runtime_error(takeText(m_office.getError()).toStdString());
    std::vector<Object> added = openModels();
    std::erase_if(added, [&](const Object& model) { return std::ranges::count(before, model) > 0; });
    auto hosted =
        std::make_shared<HostedDocument>(number, std::move(document), processContext(), added.at(0), m_channel);
    for (const auto& other : m_documents | std::views::values)
        other->takeFocusBack();
    m_documents[number] = std::move(hosted);
}

namespace {

/// Closes a component that a request loaded, whatever becomes of the request.
struct Closing
{
    Reference<css::util::XCloseable> closeable;
    ~Closing()
    {
        try {
            if (closeable.is())
                closeable->close(true);
        } catch (const css::uno::Exception&) {
        }
    }
};

} // namespace

/// Runs one macro of the program's on a workbook, in the office's compatibility with VBA, and stores the result as
/// XLSX. The workbook must hold no macros of its own, which would run with it: the program hands a copy that the
/// office has written without them. The module's source is put into the workbook's standard library, and the
/// macro, "Module.Name", is called without arguments.
void Server::runMacro(const QString& source, const QString& target, const QString& module, const QString& macro)
{
    enum { AlwaysExecuteNoWarn = 4, NoUpdate = 0 };
    // The name goes into a caller's source.
    if (!QRegularExpression(R"(^[A-Za-z_]\w*\.[A-Za-z_]\w*$)").match(macro).hasMatch())
        throw std::runtime_error("The name of the macro is not Module.Macro.");
    const css::beans::PropertyValue options[] = {
        propertyValue("Hidden", Any(true)), propertyValue("MacroExecutionMode", Any(sal_Int16(AlwaysExecuteNoWarn))),
        propertyValue("UpdateDocMode", Any(sal_Int16(NoUpdate)))};
    const auto desktop = css::frame::Desktop::create(processContext());
    const Reference<css::lang::XComponent> component =
        desktop->loadComponentFromURL(toUno(source), "_blank", 0, Sequence<css::beans::PropertyValue>(options, 3));
    if (!component.is())
        throw std::runtime_error("The workbook cannot be opened.");
    const Closing closing{{component, UNO_QUERY}};
    const Reference<css::document::XEmbeddedScripts> scripts(component, UNO_QUERY_THROW);
    const Reference<css::script::XLibraryContainer> libraries(scripts->getBasicLibraries(), UNO_QUERY_THROW);
    Reference<css::script::vba::XVBACompatibility>(libraries, UNO_QUERY_THROW)->setVBACompatibilityMode(true);
    if (!libraries->hasByName("Standard"))
        libraries->createLibrary("Standard");
    const Reference<css::container::XNameContainer> library(libraries->getByName("Standard"), UNO_QUERY_THROW);
    const rtl::OUString moduleName = toUno(macro.section('.', 0, 0));
    if (!module.isEmpty()) {
        if (library->hasByName(moduleName))
            library->removeByName(moduleName);
        library->insertByName(moduleName, Any(toUno("Option VBASupport 1\n" + module)));
    }
    // A failing Basic macro only shows its error, which the office cancels; a caller of its own tells it.
    const QString name = macro.section('.', -1);
    const rtl::OUString runner = "QuenleyRunner";
    if (library->hasByName(runner))
        library->removeByName(runner);
    library->insertByName(runner, Any(toUno(QString("Function QuenleyRun() As String\n"
                                                    "    On Error GoTo Failed\n"
                                                    "    %1\n"
                                                    "    QuenleyRun = \"OK\"\n"
                                                    "    Exit Function\n"
                                                    "Failed:\n"
                                                    "    QuenleyRun = \"Error \" & Err & \": \" & Error$\n"
                                                    "End Function\n")
                                                .arg(name))));
    const auto provider =
        Reference<css::script::provider::XScriptProviderSupplier>(component, UNO_QUERY_THROW)->getScriptProvider();
    // Asking for the macro itself refuses one that is not there.
    provider->getScript(toUno("vnd.sun.star.script:Standard." + macro + "?language=Basic&location=document"));
    const auto script =
        provider->getScript("vnd.sun.star.script:Standard.QuenleyRunner.QuenleyRun?language=Basic&location=document");
    Sequence<sal_Int16> outIndexes;
    Sequence<Any> outValues;
    const Any answer = script->invoke({}, outIndexes, outValues);
    rtl::OUString outcome;
    answer >>= outcome;
    if (outcome != "OK")
        throw std::runtime_error(outcome.isEmpty() ? "The macro did not run to its end: its source has an error."
                                                   : toQt(outcome).toStdString());
    const css::beans::PropertyValue storing[] = {
        propertyValue("FilterName", Any(rtl::OUString("Calc MS Excel 2007 XML")))};
    Reference<css::frame::XStorable>(component, UNO_QUERY_THROW)
        ->storeToURL(toUno(target), Sequence<css::beans::PropertyValue>(storing, 1));
}

/// A document that is only converted needs no view, no tiles and none of the kit's bookkeeping: loaded hidden, as
/// the office's own command line does, it takes a fraction of the time. Gives the name of the filter that read it, or
/// nothing when the document is one that this cannot convert faithfully.
QString Server::convert(const QString& source, const QString& target, const QVariantList& filter, const QString& kind)
{
    enum { NeverExecute = 0, NoUpdate = 0 };
    const css::beans::PropertyValue options[] = {propertyValue("Hidden", Any(true)),
                                                 propertyValue("ReadOnly", Any(true)),
                                                 propertyValue("MacroExecutionMode", Any(sal_Int16(NeverExecute))),
                                                 propertyValue("UpdateDocMode", Any(sal_Int16(NoUpdate)))};
    const Sequence<css::beans::PropertyValue> loading(options, std::size(options));
    const auto desktop = css::frame::Desktop::create(processContext());
    const Reference<css::lang::XComponent> component =
        desktop->loadComponentFromURL(toUno(source), "_blank", 0, loading);
    if (!component.is())
        throw std::runtime_error("The document cannot be opened.");
    const Closing closing{{component, UNO_QUERY}};
    const Reference<css::lang::XServiceInfo> info(component, UNO_QUERY);
    if (!info.is() || !info->supportsService(toUno(kind)))
        throw std::runtime_error("The document is of another kind.");
    // A page for the web would be written as one, not as the document that the program means.
    if (info->supportsService("com.sun.star.text.WebDocument"))
        return {};
    Sequence<css::beans::PropertyValue> storing(filter.size() / 2);
    for (qsizetype index = 0; index + 1 < filter.size(); index += 2) {
        storing.getArray()[index / 2] =
            propertyValue(filter[index].toString().toLatin1().constData(), Any(toUno(filter[index + 1].toString())));
    }
    Reference<css::frame::XStorable>(component, UNO_QUERY_THROW)->storeToURL(toUno(target), storing);
    for (const auto& argument : Reference<css::frame::XModel>(component, UNO_QUERY_THROW)->getArgs()) {
        if (argument.Name == "FilterName")
            return toQt(argument.Value.get<rtl::OUString>());
    }
    return {};
}

} // namespace quenley::office
