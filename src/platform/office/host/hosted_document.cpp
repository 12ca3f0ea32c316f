#include "platform/office/host/hosted_document.h"

#include "platform/office/bridge/protocol.h"
#include "platform/office/host/channel.h"
#include "platform/office/host/dialog_colours.h"
#include "platform/office/host/dialog_room.h"
#include "platform/office/host/page_shadow.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRect>

#include <cstring>
#include <vector>

namespace quenley::office {

namespace {

/// Where an operation takes a window, this one is the document itself.
constexpr unsigned kDocumentWindow = 0;

QByteArray newPixels(const QSize& size)
{
    return QByteArray(qsizetype(size.width()) * size.height() * 4, 0);
}

unsigned char* bufferOf(QByteArray& pixels)
{
    return reinterpret_cast<unsigned char*>(pixels.data());
}

/// Nobody shows the office's sidebar, whose description is large and sent at almost every keystroke.
bool describesSidebar(int type, const char* payload)
{
    return type == LOK_CALLBACK_JSDIALOG && std::strstr(payload, R"("jsontype": "sidebar")");
}

} // namespace

HostedDocument::HostedDocument(int number, std::unique_ptr<lok::Document> document, const Context& context,
                               const Object& model, Channel& channel)
    : m_number(number),
      m_document(std::move(document)),
      m_view(m_document->getView()),
      m_model(model),
      m_objects(context, model),
      m_channel(channel)
{
}

HostedDocument::~HostedDocument()
{
    makeCurrent();
    m_document->registerCallback(nullptr, nullptr);
}

QVariant HostedDocument::perform(const QString& operation, Arguments arguments)
{
    using Self = HostedDocument;
    static const QHash<QString, QVariant (Self::*)(Arguments)> operations{{"invoke", &Self::invoke},
                                                                          {"property", &Self::property},
                                                                          {"setProperties", &Self::setProperties},
                                                                          {"createService", &Self::createService},
                                                                          {"release", &Self::release},
                                                                          {"show", &Self::show},
                                                                          {"size", &Self::size},
                                                                          {"setViewport", &Self::setViewport},
                                                                          {"paint", &Self::paint},
                                                                          {"sheets", &Self::sheets},
                                                                          {"setSheet", &Self::setSheet},
                                                                          {"key", &Self::key},
                                                                          {"text", &Self::text},
                                                                          {"mouse", &Self::mouse},
                                                                          {"command", &Self::command},
                                                                          {"commandValues", &Self::commandValues},
                                                                          {"clipboard", &Self::clipboard},
                                                                          {"setClipboard", &Self::setClipboard},
                                                                          {"paintWindow", &Self::paintWindow},
                                                                          {"closeWindow", &Self::closeWindow},
                                                                          {"fitWindow", &Self::fitWindow},
                                                                          {"recolour", &Self::recolour},
                                                                          {"dialogEvent", &Self::dialogEvent}};
    const auto member = operations.value(operation);
    if (!member)
        throw std::invalid_argument("Unknown operation " + operation.toStdString());
    makeCurrent();
    return (this->*member)(arguments);
}

void HostedDocument::takeFocusBack()
{
    makeCurrent();
    const Reference<css::frame::XModel> model(m_model, UNO_QUERY_THROW);
    model->getCurrentController()->getFrame()->getComponentWindow()->setFocus();
}

/// The kit applies most calls to its current view, whichever document they name.
void HostedDocument::makeCurrent()
{
    if (m_document->getView() != m_view)
        m_document->setView(m_view);
}

/// handle, method, arguments
QVariant HostedDocument::invoke(Arguments arguments)
{
    return m_objects.invoke(arguments[0].toInt(), arguments[1].toString(), arguments[2].toList());
}

/// handle, name
QVariant HostedDocument::property(Arguments arguments)
{
    return m_objects.property(arguments[0].toInt(), arguments[1].toString());
}

/// handle, values by name
QVariant HostedDocument::setProperties(Arguments arguments)
{
    m_objects.setProperties(arguments[0].toInt(), arguments[1].toMap());
    return {};
}

/// service name
QVariant HostedDocument::createService(Arguments arguments)
{
    return m_objects.createService(arguments[0].toString());
}

/// handles...
QVariant HostedDocument::release(Arguments arguments)
{
    for (const QVariant& handle : arguments)
        m_objects.release(handle.toInt());
    return {};
}

/// rendering options as JSON, the colours of the program's palette for the office's dialogs, the free area of the
/// program's screen. From now on the document sends events.
QVariant HostedDocument::show(Arguments arguments)
{
    // A view slow to come up loses the states that the office reports before it can take them; tests slow it so.
    m_reportsStates = QDeadlineTimer(qEnvironmentVariableIntValue("QUENLEY_OFFICE_SLOW_VIEW"));
    m_document->initializeForRendering(arguments[0].toByteArray());
    showPageShadow(QJsonDocument::fromJson(arguments[0].toByteArray())[".uno:ShowBorderShadow"]["value"].toString() !=
                   "false");
    m_document->registerCallback(
        [](int type, const char* payload, void* data) {
            auto* self = static_cast<HostedDocument*>(data);
            if (type == LOK_CALLBACK_STATE_CHANGED && !self->m_reportsStates.hasExpired())
                return;
            if (!describesSidebar(type, payload))
                self->m_channel.send({int(Message::Event), self->m_number, type, QByteArray(payload)});
        },
        this);
    colourDialogs(arguments.value(1).toMap());
    setScreenArea(arguments.value(2).toSize());
    return {};
}

QVariant HostedDocument::size(Arguments)
{
    long width = 0;
    long height = 0;
    m_document->getDocumentSize(&width, &height);
    return QSize(int(width), int(height));
}

/// a length in pixels, the same in twips, the visible area in twips
QVariant HostedDocument::setViewport(Arguments arguments)
{
    const int pixels = arguments[0].toInt();
    const int twips = arguments[1].toInt();
    const QRect area = arguments[2].toRect();
    m_document->setClientZoom(pixels, pixels, twips, twips);
    m_document->setClientVisibleArea(area.x(), area.y(), area.width(), area.height());
    return {};
}

/// size in pixels, area in twips; gives premultiplied ARGB
QVariant HostedDocument::paint(Arguments arguments)
{
    const QSize size = arguments[0].toSize();
    const QRect area = arguments[1].toRect();
    QByteArray pixels = newPixels(size);
    m_document->paintTile(bufferOf(pixels), size.width(), size.height(), area.x(), area.y(), area.width(),
                          area.height());
    return pixels;
}

/// Gives the current sheet, then the name and the description (JSON) of each.
QVariant HostedDocument::sheets(Arguments)
{
    LibreOfficeKitDocument* kit = m_document->get();
    QVariantList result{m_document->getPart()};
    for (int sheet = 0; sheet < m_document->getParts(); ++sheet)
        result << takeText(m_document->getPartName(sheet)) << takeText(kit->pClass->getPartInfo(kit, sheet));
    return result;
}

/// sheet
QVariant HostedDocument::setSheet(Arguments arguments)
{
    m_document->setPart(arguments[0].toInt());
    return {};
}

/// window, character, key code
QVariant HostedDocument::key(Arguments arguments)
{
    const unsigned window = arguments[0].toUInt();
    for (const int type : {LOK_KEYEVENT_KEYINPUT, LOK_KEYEVENT_KEYUP}) {
        if (window == kDocumentWindow)
            m_document->postKeyEvent(type, arguments[1].toInt(), arguments[2].toInt());
        else
            m_document->postWindowKeyEvent(window, type, arguments[1].toInt(), arguments[2].toInt());
    }
    return {};
}

/// window, text of an input method, whether it is final
QVariant HostedDocument::text(Arguments arguments)
{
    const QByteArray text = arguments[1].toString().toUtf8();
    m_document->postWindowExtTextInputEvent(arguments[0].toUInt(), LOK_EXT_TEXTINPUT, text);
    if (arguments[2].toBool())
        m_document->postWindowExtTextInputEvent(arguments[0].toUInt(), LOK_EXT_TEXTINPUT_END, text);
    return {};
}

/// window, event type, position, clicks, buttons, modifiers
QVariant HostedDocument::mouse(Arguments arguments)
{
    const unsigned window = arguments[0].toUInt();
    const int type = arguments[1].toInt();
    const QPoint at = arguments[2].toPoint();
    const int clicks = arguments[3].toInt();
    const int buttons = arguments[4].toInt();
    const int modifiers = arguments[5].toInt();
    if (window == kDocumentWindow)
        m_document->postMouseEvent(type, at.x(), at.y(), clicks, buttons, modifiers);
    else
        m_document->postWindowMouseEvent(window, type, at.x(), at.y(), clicks, buttons, modifiers);
    return {};
}

/// command, its arguments as JSON. The office reports when it has carried the command out.
QVariant HostedDocument::command(Arguments arguments)
{
    m_document->postUnoCommand(arguments[0].toByteArray(), arguments[1].toByteArray(), true);
    return {};
}

/// query
QVariant HostedDocument::commandValues(Arguments arguments)
{
    return takeText(m_document->getCommandValues(arguments[0].toByteArray())).toUtf8();
}

/// MIME types...; gives the contents of those that the office's clipboard holds, by type.
QVariant HostedDocument::clipboard(Arguments arguments)
{
    QVariantMap contents;
    for (const QVariant& argument : arguments) {
        const QByteArray type = argument.toByteArray();
        const char* wanted[] = {type.constData(), nullptr};
        size_t count = 0;
        char** types = nullptr;
        size_t* sizes = nullptr;
        char** streams = nullptr;
        if (!m_document->getClipboard(wanted, &count, &types, &sizes, &streams) || count == 0)
            continue;
        if (sizes[0] > 0)
            contents.insert(type, QByteArray(streams[0], qsizetype(sizes[0])));
        for (void* block : std::initializer_list<void*>{types[0], streams[0], types, sizes, streams})
            std::free(block);
    }
    return contents;
}

/// contents by MIME type
QVariant HostedDocument::setClipboard(Arguments arguments)
{
    const QVariantMap contents = arguments[0].toMap();
    QByteArrayList owned;
    std::vector<const char*> types;
    std::vector<const char*> streams;
    std::vector<size_t> sizes;
    for (const auto& [type, content] : contents.asKeyValueRange()) {
        types.push_back(owned.emplace_back(type.toUtf8()).constData());
        streams.push_back(owned.emplace_back(content.toByteArray()).constData());
        sizes.push_back(owned.last().size());
    }
    m_document->setClipboard(types.size(), types.data(), sizes.data(), streams.data());
    return {};
}

/// window, size in pixels, the colours of the program's palette for the office's dialogs; gives premultiplied ARGB
/// and the places of the empty lists, of the areas that controls draw themselves and of the radio buttons, each with
/// whether it is enabled, the fields that edit a text of their own with what they hold, and the check boxes, each with
/// whether it is enabled and its state
QVariant HostedDocument::paintWindow(Arguments arguments)
{
    colourDialogs(arguments.value(2).toMap());
    const unsigned window = arguments[0].toUInt();
    const QSize size = arguments[1].toSize();
    fitSamplePages(window);
    fitIconCaptions(window);
    QByteArray pixels = newPixels(size);
    m_document->paintWindow(window, bufferOf(pixels), 0, 0, size.width(), size.height());
    QVariantList lists;
    for (const QRect& list : emptyLists(window))
        lists << list;
    QVariantList drawings;
    for (const QRect& area : drawingAreas(window))
        drawings << area;
    QVariantList disabled;
    for (const QRect& button : disabledButtons(window))
        disabled << button;
    return QVariantList{pixels,  lists, drawings, radioButtons(window), textFields(window), checkBoxes(window),
                        disabled};
}

/// the colours of the program's palette for the office's dialogs, as the user has chosen another
QVariant HostedDocument::recolour(Arguments arguments)
{
    colourDialogs(arguments.value(0).toMap());
    return {};
}

/// window, its size, the widest it may be: widens a dialog whose lists' columns run beyond them, where there is room
QVariant HostedDocument::fitWindow(Arguments arguments)
{
    const unsigned window = arguments[0].toUInt();
    const QSize size = arguments[1].toSize();
    if (const int overflow = columnsOverflow(window); overflow > 0)
        m_document->resizeWindow(window, std::min(size.width() + overflow, arguments[2].toInt()), size.height());
    return {};
}

/// window
QVariant HostedDocument::closeWindow(Arguments arguments)
{
    m_document->postWindow(arguments[0].toUInt(), LOK_WINDOW_CLOSE);
    return {};
}

/// dialog, event as JSON
QVariant HostedDocument::dialogEvent(Arguments arguments)
{
    m_document->sendDialogEvent(arguments[0].toULongLong(), arguments[1].toByteArray());
    return {};
}

} // namespace quenley::office
