#include "platform/office/view/office_session.h"

#include "platform/office/bridge/remote_document.h"
#include "platform/office/office_document.h"
#include "platform/office/view/office_keys.h"
#include "platform/office/view/painted_window.h"
#include "platform/office/workbook.h"
#include "platform/system/desktop.h"
#include "platform/widgets/theme/theme.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QUuid>

#include <span>

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

namespace quenley {

namespace {

const QString kCommandPrefix = ".uno:";
/// How long the session waits for the office to tell the font at the caret before it reads it and the other states of
/// the caret, and how often it tries.
constexpr std::chrono::milliseconds kStatePatience{2000};
constexpr int kStateRequests = 5;

/// A state of a command that the session reads from the caret, or from the chosen cells, when the office has not told
/// it: the property that holds it, and whether a value of the property puts the command on.
struct TCaretState
{
    const char* Command;
    const char* Property;
    bool (*IsOn)(const QVariant&);
};

bool IsBold(const QVariant& weight)
{
    return weight.toDouble() >= 150; // awt::FontWeight::BOLD
}
bool IsSlanted(const QVariant& posture)
{
    return posture.toInt() == 1 || posture.toInt() == 2; // awt::FontSlant::OBLIQUE, ITALIC
}
bool IsDrawn(const QVariant& line)
{
    return line.toInt() != 0; // awt::FontUnderline::NONE, FontStrikeout::NONE
}
template <int Value>
bool Is(const QVariant& value)
{
    return value.toInt() == Value;
}

const TCaretState kTextStates[] = {{"Bold", "CharWeight", IsBold},
                                   {"Italic", "CharPosture", IsSlanted},
                                   {"Underline", "CharUnderline", IsDrawn},
                                   {"Strikeout", "CharStrikeout", IsDrawn},
                                   {"SuperScript", "CharEscapement", [](const QVariant& v) { return v.toInt() > 0; }},
                                   {"SubScript", "CharEscapement", [](const QVariant& v) { return v.toInt() < 0; }},
                                   // style::ParagraphAdjust
                                   {"LeftPara", "ParaAdjust", Is<0>},
                                   {"RightPara", "ParaAdjust", Is<1>},
                                   {"JustifyPara", "ParaAdjust", Is<2>},
                                   {"CenterPara", "ParaAdjust", Is<3>}};
const TCaretState kCellStates[] = {{"Bold", "CharWeight", IsBold},
                                   {"Italic", "CharPosture", IsSlanted},
                                   {"Underline", "CharUnderline", IsDrawn},
                                   {"Strikeout", "CharStrikeout", IsDrawn},
                                   // table::CellHoriJustify
                                   {"AlignLeft", "HoriJustify", Is<1>},
                                   {"AlignHorizontalCenter", "HoriJustify", Is<2>},
                                   {"AlignRight", "HoriJustify", Is<3>},
                                   {"AlignBlock", "HoriJustify", Is<4>}};
const QString kPlainText = "text/plain;charset=utf-8";

/// A paragraph has one alignment. The office reports the one it takes, but not always that it has left the one
/// before, so the one reported true turns the others of its set off.
const QStringList kParagraphAlignments{"LeftPara", "CenterPara", "RightPara", "JustifyPara"};
const QString kPicture = "image/png";
const QStringList kRichTypes{"text/html", "text/rtf"};
/// Marks what this session put on the clipboard. The office's own copy of that is richer, with formulas and all.
const QString kCopyMark = "application/x-quenley-office-copy";

const QStringList kHarmlessCommands{
    "Copy",         "SelectAll",       "SelectColumn",    "SelectRow",       "GoToCell",   "ExecuteSearch",
    "ControlCodes", "PrintLayout",     "BrowseView",      "WordCountDialog", "ShowDetail", "HideDetail",
    "FreezePanes",  "ToggleSheetGrid", "TableBoundaries", "PageDialog",      "Marks"};

/// The two ways a text document is laid out in its view, of which the office reports neither.
const QStringList kTextLayouts{"PrintLayout", "BrowseView"};

/// Commands that change only how cells look: never their values, and never whether they are locked. Dialogs are not
/// among them, for they would offer the protection of the cells too.
const QStringList kCellFormatCommands{"Bold",
                                      "Italic",
                                      "Underline",
                                      "Strikeout",
                                      "CharFontName",
                                      "FontHeight",
                                      "Grow",
                                      "Shrink",
                                      "Color",
                                      "FontColor",
                                      "BackgroundColor",
                                      "AlignLeft",
                                      "AlignRight",
                                      "AlignHorizontalCenter",
                                      "AlignBlock",
                                      "AlignTop",
                                      "AlignVCenter",
                                      "AlignBottom",
                                      "WrapText",
                                      "IncrementIndent",
                                      "DecrementIndent",
                                      "NumberFormatStandard",
                                      "NumberFormatCurrency",
                                      "NumberFormatPercent",
                                      "NumberFormatDate",
                                      "NumberFormatTime",
                                      "NumberFormatScientific",
                                      "NumberFormatDecimal",
                                      "NumberFormatThousands",
                                      "NumberFormatIncDecimals",
                                      "NumberFormatDecDecimals",
                                      "SetBorderStyle"};

/// The office does not report where the text of a sheet's cells stands upright; the session reads it from the chosen
/// cells' vertical alignment.
const QList<std::pair<int, QString>> kVerticalAlignments{{1, "AlignTop"}, {2, "AlignVCenter"}, {3, "AlignBottom"}};

/// The format shortcuts, which the office would refuse on a protected sheet.
const QList<std::pair<int, QString>> kFormatKeys{{Qt::Key_B, "Bold"},
                                                 {Qt::Key_I, "Italic"},
                                                 {Qt::Key_U, "Underline"},
                                                 {Qt::Key_L, "AlignLeft"},
                                                 {Qt::Key_E, "AlignHorizontalCenter"},
                                                 {Qt::Key_R, "AlignRight"}};

QString officeTypeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return "boolean";
    case QMetaType::Short:
        return "short";
    case QMetaType::UShort:
        return "unsigned short";
    case QMetaType::Int:
        return "long";
    case QMetaType::Double:
        return "float";
    default:
        return "string";
    }
}

QByteArray typedArguments(const QVariantMap& arguments)
{
    QJsonObject typed;
    for (const auto& [name, value] : arguments.asKeyValueRange())
        typed.insert(name, QJsonObject{{"type", officeTypeOf(value)}, {"value", value.toString()}});
    return typed.isEmpty() ? QByteArray() : QJsonDocument(typed).toJson();
}

/// A document may link to anything; only the web and mail are followed.
void followLink(const QByteArray& payload)
{
    const QUrl url(QJsonDocument::fromJson(payload)["link"].toString(QString::fromUtf8(payload)));
    if (QStringList{"http", "https", "mailto"}.contains(url.scheme()))
        openWithDesktop(url);
}

} // namespace

OfficeSession::OfficeSession(OfficeDocument& document) : m_document(document), m_remote(document.remote())
{
    connect(&m_remote->host(), &OfficeHost::notified, this, [this](int number, int type, const QByteArray& payload) {
        if (number == m_remote->number())
            receive(type, payload);
    });
    connect(&m_remote->host(), &OfficeHost::stopped, this, &OfficeSession::stopped);
    // The office lays its dialogs out for the screen that it is told of. Its page shadow is drawn for a light ground:
    // on a dark one it leaves grey squares at a page's corners.
    call("show", {typedArguments({{".uno:ShowBorderShadow", !Theme::instance().isDark()}, {".uno:SpellOnline", false}}),
                  officeDialogColours(QGuiApplication::palette()),
                  QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize()});
    // A dialog takes the colours as the office opens it, before it is painted.
    connect(&Theme::instance(), &Theme::changed, this,
            [this] { post("recolour", {officeDialogColours(QGuiApplication::palette())}); });
    m_sheetStates.setSingleShot(true);
    m_sheetStates.setInterval(0);
    connect(&m_sheetStates, &QTimer::timeout, this, &OfficeSession::readSheetStates);
    m_textLayout.setSingleShot(true);
    m_textLayout.setInterval(0);
    connect(&m_textLayout, &QTimer::timeout, this, &OfficeSession::readTextLayout);
    if (!isWorkbook())
        m_textLayout.start();
    // The office starts reporting the states of its commands, the font of the caret among them, only once a command
    // has run; a repaint changes nothing. A view that is slow to come up on a busy machine loses what the office
    // reports before it can take it, and the office never reports an unchanged state again, not even for another
    // command: so the session reads the font at the caret, its weight, slant and lines, and the paragraph's or the
    // cells' alignment, itself if the office has not told the font after a while.
    post("command", {kCommandPrefix + "Repaint", QByteArray()});
    m_stateRequest.setInterval(kStatePatience);
    connect(&m_stateRequest, &QTimer::timeout, this, &OfficeSession::readCaretStates);
    m_stateRequest.start();
}

void OfficeSession::readCaretStates()
{
    if (isStopped() || ++m_stateRequests == kStateRequests)
        m_stateRequest.stop();
    if (isStopped())
        return;
    RemoteObject caret;
    QString family;
    double height = 0;
    try {
        const RemoteObject controller = m_document.model().object("getCurrentController");
        caret = controller.object(isWorkbook() ? "getSelection" : "getViewCursor");
        family = caret.get("CharFontName").toString();
        height = caret.get("CharHeight").toDouble();
    } catch (const OfficeError&) {
        return;
    }
    m_stateRequest.stop();
    // What the office has told meanwhile is newer.
    if (!m_states.value("CharFontName").isEmpty())
        return;
    const auto show = [this](const QString& command, const QString& state) {
        m_states[command] = state;
        emit stateChanged(command);
    };
    show("CharFontName", family);
    show("FontHeight", height > 0 ? QString::number(height) : QString());
    for (const TCaretState& state :
         isWorkbook() ? std::span<const TCaretState>(kCellStates) : std::span<const TCaretState>(kTextStates)) {
        if (m_states.contains(state.Command))
            continue;
        try {
            show(state.Command, state.IsOn(caret.get(state.Property)) ? "true" : "false");
        } catch (const OfficeError&) {
            // A caret in a picture's text or a chart has no such property: the command keeps its default.
        }
    }
}

bool OfficeSession::isWorkbook() const
{
    return m_document.kind() == DocumentKind::Workbook;
}

bool OfficeSession::isStopped() const
{
    return m_remote->host().isStopped();
}

void OfficeSession::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

Workbook* OfficeSession::protectedFormatting(const QString& command) const
{
    auto* book = isWorkbook() ? dynamic_cast<Workbook*>(&m_document) : nullptr;
    if (!book || !book->isFormattingProtectedAllowed() || !kCellFormatCommands.contains(command))
        return nullptr;
    try {
        return book->activeSheet().isProtected() ? book : nullptr;
    } catch (const OfficeError&) {
        return nullptr;
    }
}

void OfficeSession::execute(const QString& command, const QVariantMap& arguments)
{
    if (m_readOnly && !kHarmlessCommands.contains(command))
        return;
    // The office cannot leave formats open on a protected sheet; its owner can.
    if (Workbook* book = protectedFormatting(command)) {
        try {
            book->formatProtectedSheet([&] { call("command", {kCommandPrefix + command, typedArguments(arguments)}); });
        } catch (const OfficeError&) {
        }
        return;
    }
    if (command.startsWith("Paste"))
        importClipboard();
    m_executing << command;
    post("command", {kCommandPrefix + command, typedArguments(arguments)});
    // The office tells that the format brush is taken up, or put down, only a while after the command.
    if (command == "FormatPaintbrush") {
        m_states[command] = m_states.value(command) == "true" ? "false" : "true";
        emit stateChanged(command);
    }
    if (command == "Copy" || command == "Cut")
        exportClipboard();
}

bool OfficeSession::isEnabled(const QString& command) const
{
    if (isStopped() || (m_readOnly && !kHarmlessCommands.contains(command)))
        return false;
    // The office cannot see the desktop's clipboard before it is asked to paste.
    return command.startsWith("Paste") || state(command) != "disabled" || protectedFormatting(command);
}

bool OfficeSession::isExecuting() const
{
    return (!m_executing.isEmpty() || !m_coming.isEmpty()) && !isStopped();
}

QJsonObject OfficeSession::query(const QString& command)
{
    return QJsonDocument::fromJson(call("commandValues", {kCommandPrefix + command}).toByteArray()).object();
}

bool OfficeSession::sendKey(unsigned window, const QKeyEvent& event)
{
    if (sendClipboardKey(window, event))
        return true;
    if (window == kDocument && !m_readOnly && event.modifiers() == Qt::ControlModifier) {
        for (const auto& [key, command] : kFormatKeys) {
            if (event.key() == key && protectedFormatting(command)) {
                execute(command);
                return true;
            }
        }
    }
    const auto key = toOfficeKey(event, window != kDocument);
    if (key && (!m_readOnly || window != kDocument || onlyNavigates(event, isWorkbook())))
        post("key", {window, key->character, key->code});
    return key.has_value();
}

bool OfficeSession::sendClipboardKey(unsigned window, const QKeyEvent& event)
{
    if (window != kDocument) {
        if (event.matches(QKeySequence::Paste))
            post("text", {window, QGuiApplication::clipboard()->text(), true});
        return event.matches(QKeySequence::Paste);
    }
    for (const auto& [key, command] :
         {std::pair{QKeySequence::Copy, "Copy"}, {QKeySequence::Cut, "Cut"}, {QKeySequence::Paste, "Paste"}}) {
        if (event.matches(key)) {
            execute(command);
            return true;
        }
    }
    return false;
}

void OfficeSession::sendText(unsigned window, const QInputMethodEvent& event)
{
    if (m_readOnly && window == kDocument)
        return;
    if (!event.commitString().isEmpty() || event.preeditString().isEmpty())
        post("text", {window, event.commitString(), true});
    if (!event.preeditString().isEmpty())
        post("text", {window, event.preeditString(), false});
}

void OfficeSession::sendMouse(unsigned window, const QMouseEvent& event, const QPoint& position)
{
    const bool moves = event.type() == QEvent::MouseMove;
    const bool isRelease = event.type() == QEvent::MouseButtonRelease;
    if (!moves && !isRelease)
        m_clicks = event.type() == QEvent::MouseButtonDblClick ? 2 : 1;
    const bool mustNotChange = m_readOnly && window == kDocument;
    if (mustNotChange && isWorkbook())
        m_clicks = 1; // A double click would open the cell for editing.
    if (mustNotChange && !moves && !isRelease)
        m_stepsBeforeClick = undoSteps();
    const int type = moves       ? LOK_MOUSEEVENT_MOUSEMOVE
                     : isRelease ? LOK_MOUSEEVENT_MOUSEBUTTONUP
                                 : LOK_MOUSEEVENT_MOUSEBUTTONDOWN;
    post("mouse", {window, type, position, moves ? 1 : m_clicks,
                   toOfficeButtons(moves ? event.buttons() : event.button()), toOfficeModifiers(event.modifiers())});
    // The mouse can drag a picture, fill cells or tick a box, and the office has no way to forbid it.
    if (mustNotChange && isRelease && undoSteps() > m_stepsBeforeClick)
        post("command", {kCommandPrefix + "Undo", QByteArray()});
}

qsizetype OfficeSession::undoSteps() const
{
    try {
        return m_document.model().object("getUndoManager").call("getAllUndoActionTitles").toList().size();
    } catch (const OfficeError&) {
        return 0;
    }
}

QVariant OfficeSession::call(const QString& operation, const QVariantList& arguments)
{
    try {
        return m_remote->call(operation, arguments);
    } catch (const OfficeError&) {
        return {};
    }
}

void OfficeSession::post(const QString& operation, const QVariantList& arguments)
{
    m_remote->post(operation, arguments);
}

void OfficeSession::receive(int type, const QByteArray& payload)
{
    if (type == LOK_CALLBACK_STATE_CHANGED) {
        const QString text = QString::fromUtf8(payload);
        if (!text.startsWith(kCommandPrefix))
            return;
        const QString command = text.section('=', 0, 0).mid(kCommandPrefix.size());
        m_states[command] = text.section('=', 1);
        if (command == "CharFontName" && !m_states[command].isEmpty())
            m_stateRequest.stop();
        emit stateChanged(command);
        if (kParagraphAlignments.contains(command) && m_states[command] == "true") {
            for (const QString& other : kParagraphAlignments) {
                if (other != command && m_states.value(other) == "true") {
                    m_states[other] = "false";
                    emit stateChanged(other);
                }
            }
        }
    } else if (type == LOK_CALLBACK_UNO_COMMAND_RESULT) {
        // Every command sent is reported, also those that did not come through here.
        const QJsonObject result = QJsonDocument::fromJson(payload).object();
        const QString command = result["commandName"].toString().mid(kCommandPrefix.size());
        m_executing.removeOne(command);
        // Any command may have changed the chosen cells' alignment: a format, a paste, an undo.
        if (isWorkbook()) {
            if (command == "ToggleSheetGrid" && result["success"].toBool(true))
                ++m_gridToggles;
            m_sheetStates.start();
        } else if (kTextLayouts.contains(command)) {
            m_textLayout.start();
        }
    } else if (type == LOK_CALLBACK_HYPERLINK_CLICKED) {
        if (payload.startsWith(kOfficeHelpRoot))
            emit helpAsked();
        else
            followLink(payload);
    } else {
        if (type == LOK_CALLBACK_WINDOW || type == LOK_CALLBACK_JSDIALOG)
            followWindow(type, payload);
        if (type == LOK_CALLBACK_CELL_CURSOR && isWorkbook())
            m_sheetStates.start();
        if (type == LOK_CALLBACK_GRAPHIC_SELECTION) {
            m_states[kObjectSelected] = parseRectangle(payload).isNull() ? "false" : "true";
            emit stateChanged(kObjectSelected);
        }
        emit notified(type, payload);
    }
}

void OfficeSession::readSheetStates()
{
    int vertical = 0;
    bool wrapped = false;
    std::optional<bool> grid;
    try {
        const RemoteObject controller = m_document.model().object("getCurrentController");
        // Cells of several alignments, or a picture chosen in place of cells, have none of them.
        const RemoteObject selection = controller.object("getSelection");
        vertical = selection.get("VertJustify").toInt();
        wrapped = selection.get("IsTextWrapped").toBool();
        grid = sheetShowsGrid(controller);
    } catch (const OfficeError&) {
    }
    const auto show = [this](const QString& command, bool on) {
        const QString state = on ? "true" : "false";
        if (std::exchange(m_states[command], state) != state)
            emit stateChanged(command);
    };
    for (const auto& [value, command] : kVerticalAlignments)
        show(command, vertical == value);
    show("WrapText", wrapped);
    if (grid)
        show("ToggleSheetGrid", *grid);
}

void OfficeSession::readTextLayout()
{
    bool online = false;
    try {
        online = m_document.model()
                     .object("getCurrentController")
                     .object("getViewSettings")
                     .get("ShowOnlineLayout")
                     .toBool();
    } catch (const OfficeError&) {
        return;
    }
    for (const QString& command : kTextLayouts) {
        const QString state = (command == "BrowseView") == online ? "true" : "false";
        if (std::exchange(m_states[command], state) != state)
            emit stateChanged(command);
    }
}

/// The office keeps whether a sheet shows its grid lines with the view of each sheet, and reports it only as it
/// stood when the document was opened: the session takes that and follows each toggle of the sheet since. A sheet
/// added later has them. The view's own grid lines, set through the document, stand over every sheet's: while they are
/// off, no sheet shows any.
bool OfficeSession::sheetShowsGrid(const RemoteObject& controller)
{
    if (!m_sheetGrids) {
        m_sheetGrids.emplace();
        const RemoteObject views = m_document.model().object("getViewData");
        for (const QVariant& setting : views ? views.call("getByIndex", {0}).toList() : QVariantList()) {
            if (setting.toMap().value("Name") != "Tables")
                continue;
            const RemoteObject tables = views.wrap(setting.toMap().value("Value"));
            for (const QString& name : tables ? tables.names() : QStringList()) {
                for (const QVariant& own : tables.call("getByName", {name}).toList()) {
                    if (own.toMap().value("Name") == "ShowGrid")
                        m_sheetGrids->insert_or_assign(name, own.toMap().value("Value").toBool());
                }
            }
        }
    }
    bool& shown =
        m_sheetGrids->try_emplace(controller.object("getActiveSheet").call("getName").toString(), true).first->second;
    for (; m_gridToggles > 0; --m_gridToggles)
        shown = !shown;
    return shown && controller.get("ShowGrid").toBool();
}

/// The office names a dialog before it reports the command that opened it carried out, and sends the description of
/// one that it does not paint some time later. The command is under way until the dialog is there.
void OfficeSession::followWindow(int type, const QByteArray& payload)
{
    const QJsonObject event = QJsonDocument::fromJson(payload).object();
    const unsigned id = event["id"].toVariant().toUInt();
    const QJsonValue action = event["action"];
    if (action == "close") {
        m_shown.remove(id);
        m_coming.remove(id);
    } else if (type == LOK_CALLBACK_WINDOW && action == "created") {
        m_shown << id;
        m_coming.remove(id);
    } else if (type == LOK_CALLBACK_WINDOW && action == "title_changed" && id != kDocument && !m_shown.contains(id)) {
        m_coming << id;
    } else if (type == LOK_CALLBACK_JSDIALOG && event["jsontype"] == "dialog" && event.contains("children")) {
        m_shown << id;
        m_coming.remove(id);
    }
}

void OfficeSession::exportClipboard()
{
    const QVariantMap contents =
        call("clipboard", QVariant(kRichTypes + QStringList{kPlainText, kPicture}).toList()).toMap();
    if (contents.isEmpty())
        return;
    auto data = std::make_unique<QMimeData>();
    if (contents.contains(kPlainText))
        data->setText(QString::fromUtf8(contents[kPlainText].toByteArray()));
    else
        data->setImageData(QImage::fromData(contents[kPicture].toByteArray()));
    for (const QString& type : kRichTypes) {
        if (contents.contains(type))
            data->setData(type, contents[type].toByteArray());
    }
    m_lastCopy = QUuid::createUuid().toByteArray();
    data->setData(kCopyMark, m_lastCopy);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void OfficeSession::importClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || (!m_lastCopy.isEmpty() && data->data(kCopyMark) == m_lastCopy))
        return;
    QVariantMap contents;
    for (const QString& type : kRichTypes) {
        if (data->hasFormat(type))
            contents[type] = data->data(type);
    }
    if (data->hasText()) {
        contents[kPlainText] = data->text().toUtf8();
    } else if (QBuffer picture; data->imageData().value<QImage>().save(&picture, "PNG")) {
        contents = {{kPicture, picture.data()}};
    }
    post("setClipboard", {contents});
}

QRect parseRectangle(const QByteArray& text)
{
    const QByteArrayList numbers = text.split(',');
    if (numbers.size() < 4)
        return {};
    // The office says "to the end" with numbers whose sum would overflow.
    const auto at = [&](int index) { return int(std::min<qint64>(numbers[index].toLongLong(), INT_MAX / 2)); };
    return {at(0), at(1), at(2), at(3)};
}

QString withMnemonic(QString caption)
{
    return caption.replace('&', "&&").replace('~', '&');
}

} // namespace quenley
