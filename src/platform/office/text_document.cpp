/*
 * Reads and edits an open text document through the office's objects: its tables, fields,
 * properties, text boxes and content controls. In the document a content control is a bookmark
 * named by the control's id, and m_marks holds what else is known of it, so methods that rebuild a
 * control must give the new bookmark the same name. prepare() supplies the marks for loaded
 * content, and restore() applies them to the saved package. showBoundContent() puts custom XML
 * values into controls and notes the resulting texts in m_boundTexts; storeBoundContent() compares
 * with these to find what was typed, and so needs that earlier run.
 */
#include "platform/office/text_document.h"

#include "platform/office/bridge/exchange_file.h"

#include <QDateTime>
#include <QRegularExpression>

namespace quenley {

namespace {

const QString kPropertyField = "text.textfield.docinfo.Custom";
const QString kTextBoxBookmark = "_Box_";
// This and the next two are the office API's own values, which calls take as plain numbers.
constexpr int kParagraphBreak = 0;
constexpr int kAnchoredAsCharacter = 1;
constexpr int kRemovableProperty = 128;
constexpr int kTextBoxWidth = 8000; // Hundredths of a millimetre.

QString stringOf(const RemoteObject& range)
{
    return range.call("getString").toString();
}

RemoteObject cursorOver(const RemoteObject& range)
{
    // A text makes cursors only for ranges of its own, so the cursor comes from the text that
    // holds the range, be it the body, a cell, a header or a frame.
    return range.object("getText").object("createTextCursorByRange", {range});
}

RemoteObject newContent(const RemoteObject& model, const QString& service)
{
    return model.object("createInstance", {"com.sun.star." + service});
}

void insertContent(const RemoteObject& range, const RemoteObject& content)
{
    // The last argument lets the content take in the range: a bookmark then spans the text and
    // does not just mark a point. At a collapsed cursor there is nothing to take in.
    range.object("getText").call("insertTextContent", {range, content, true});
}

void addBookmark(const RemoteObject& range, const QString& name)
{
    const RemoteObject bookmark = newContent(range.model(), "text.Bookmark");
    bookmark.call("setName", {name});
    insertContent(range, bookmark);
}

void insertDocument(const RemoteObject& cursor, const QByteArray& content, OfficeFormat format)
{
    // A named local, so that the file object outlives the call that reads from its URL.
    const ExchangeFile file(cursor.document(), extensionOf(format), content);
    cursor.call("insertDocumentFromURL", {file.url(), QVariantMap()});
}

/// Gives the cursor a paragraph to itself.
void isolate(const RemoteObject& cursor)
{
    // Expects a collapsed cursor. Between "ab" and "cd", the first break moves "cd" to a new
    // paragraph with the cursor before it. The second break leaves an empty paragraph between the
    // two, and the step to the left puts the cursor there. At an edge of a paragraph, the break on
    // that side is not needed.
    const RemoteObject text = cursor.object("getText");
    if (!cursor.call("isStartOfParagraph").toBool())
        text.call("insertControlCharacter", {cursor, kParagraphBreak, false});
    if (!cursor.call("isEndOfParagraph").toBool()) {
        text.call("insertControlCharacter", {cursor, kParagraphBreak, false});
        cursor.call("goLeft", {1, false});
    }
}

void removeCharacter(const RemoteObject& position, const QString& direction)
{
    // Selects one character from the position in the given direction, then overwrites it with
    // nothing.
    const RemoteObject cursor = cursorOver(position);
    cursor.call(direction, {1, true});
    cursor.call("setString", {""});
}

/// The office makes one of three things of a field that names a variable, depending on the file's format and writer.
QString fieldNameIn(const RemoteObject& portion)
{
    const QString type = portion.get("TextPortionType").toString();
    if (type == "TextField") {
        const RemoteObject field = portion["TextField"];
        if (field.supports(kPropertyField))
            return field.get("Name").toString();
        // A user field has no name of its own; the master that it shares with other fields of the
        // same variable has it.
        if (field.supports("text.textfield.User"))
            return field.object("getTextFieldMaster").get("Name").toString();
    } else if (type == "TextFieldStart") {
        // Takes the name without quotes and switches: DOCVARIABLE "Client name" \* MERGEFORMAT
        // gives Client name. The lazy group stops at the first switch of that form or at the end
        // of the code. Other keywords do not match and give an empty name.
        static const QRegularExpression code(R"re(DOC(?:VARIABLE|PROPERTY)\s+"?(.*?)"?\s*(?:\\\*|$))re");
        const QString key = "vnd.oasis.opendocument.field.code";
        if (const RemoteObject parameters = portion["Bookmark"].object("getParameters");
            parameters.names().contains(key))
            return code.match(parameters.call("getByName", {key}).toString()).captured(1);
    }
    // Ordinary text and other kinds of fields end here; callers drop the empty name.
    return {};
}

QString fieldCodeIn(const RemoteObject& portion)
{
    // Only a field that the office keeps as a pair of marks still has its code. The other two
    // kinds have a name alone.
    if (portion.get("TextPortionType").toString() != "TextFieldStart")
        return {};
    const QString key = "vnd.oasis.opendocument.field.code";
    const RemoteObject parameters = portion["Bookmark"].object("getParameters");
    return parameters.names().contains(key) ? parameters.call("getByName", {key}).toString().trimmed() : QString();
}

QString displayed(const ContentControl& control, const QString& value)
{
    // A date is formatted only if the control has a format and the value parses as an ISO date;
    // with the format "yyyy", the year alone is shown. Any other value is shown as it is.
    const QDateTime date = QDateTime::fromString(value, Qt::ISODate);
    if (!control.dateFormat.isEmpty() && date.isValid())
        return QLocale().toString(date, control.dateFormat);
    // The office reports line ends as "\n", and showBoundContent() compares this result with what
    // the office reports. With "\r\n" left in, the two would differ each time.
    return QString(value).replace("\r\n", "\n");
}

} // namespace

int TextTable::rowCount() const
{
    return m_table.object("getRows").call("getCount").toInt();
}

int TextTable::columnCount() const
{
    return m_table.object("getColumns").call("getCount").toInt();
}

QString TextTable::text(int row, int column) const
{
    return stringOf(cell(row, column));
}

QStringList TextTable::fieldNames(int row, int column) const
{
    QStringList names;
    for (const RemoteObject& paragraph : cell(row, column).elements()) {
        // A cell can also hold nested tables, which have no text portions to go through.
        if (!paragraph.supports("text.Paragraph"))
            continue;
        for (const RemoteObject& portion : paragraph.elements())
            names << fieldNameIn(portion);
    }
    names.removeAll({});
    return names;
}

QList<TableField> TextTable::fields(int row, int column) const
{
    QList<TableField> fields;
    for (const RemoteObject& paragraph : cell(row, column).elements()) {
        if (!paragraph.supports("text.Paragraph"))
            continue;
        for (const RemoteObject& portion : paragraph.elements()) {
            // A field with an unknown keyword has a code but no name, and one kept without a code
            // has only a name, so either is enough to list it.
            TableField field{fieldCodeIn(portion), fieldNameIn(portion)};
            if (!field.code.isEmpty() || !field.name.isEmpty())
                fields << field;
        }
    }
    return fields;
}

void TextTable::replaceLastRow(const QByteArray& content, OfficeFormat format)
{
    const int count = rowCount();
    const RemoteObject rows = m_table.object("getRows");
    // The new row comes first, so that a table of one row is not emptied in between. With three
    // rows, the new one goes in at index 3, the old last one at index 2 is removed, and the new
    // one is row 3, counted from 1.
    rows.call("insertByIndex", {count, 1});
    rows.call("removeByIndex", {count - 1, 1});
    insertDocument(cell(count, 1).object("createTextCursor"), content, format);
}

RemoteObject TextTable::cell(int row, int column) const
{
    // The office wants the column first and counts from 0, so row 2, column 3 becomes (2, 1).
    return m_table.object("getCellByPosition", {column - 1, row - 1});
}

TextDocument::TextDocument(const QByteArray& content, OfficeFormat format) : OfficeDocument(DocumentKind::Text)
{
    // Loading waits for this constructor, because during that of the base class neither the
    // overrides nor the members of this class are available.
    load(content, format);
}

QString TextDocument::text() const
{
    return stringOf(model().object("getText"));
}

void TextDocument::appendText(const QString& text)
{
    const RemoteObject body = model().object("getText");
    // For insertString, "\r" begins a paragraph while "\n" is only a line break within one.
    body.call("insertString", {body.object("getEnd"), QString(text).replace('\n', '\r'), false});
}

QList<TextTable> TextDocument::tables() const
{
    QList<TextTable> result;
    for (const RemoteObject& table : model().object("getTextTables").items())
        result.emplace_back(table);
    return result;
}

QList<TextTable> TextDocument::tables(TextStory story) const
{
    QList<TextTable> result;
    if (const RemoteObject text = storyText(story)) {
        for (const RemoteObject& element : text.elements())
            if (element.supports("text.TextTable"))
                result.emplace_back(element);
    }
    return result;
}

RemoteObject TextDocument::storyText(TextStory story) const
{
    const RemoteObject document = model();
    // Settles the stories that are not headers or footers; the rest go on below. A null result
    // means that the document has no such story, and tables() then returns an empty list.
    switch (story) {
    case TextStory::MainText:
        return document.object("getText");
    case TextStory::Endnotes: {
        const RemoteObject notes = document.object("getEndnotes");
        return notes.call("getCount").toInt() > 0 ? notes.at(0) : RemoteObject();
    }
    case TextStory::TextFrames: {
        const RemoteObject frames = document.object("getTextFrames");
        return frames.call("getCount").toInt() > 0 ? frames.at(0) : RemoteObject();
    }
    default:
        break;
    }
    // Each section of a Word document is a page style here, that of the text's start for the first section. A first
    // page that differs is either a story of that style or, as the office often imports it, a style of its own that
    // the section's style follows.
    const RemoteObject styles = document.object("getStyleFamilies").named("PageStyles");
    const RemoteObject start =
        styles.named(document.object("getText").object("createTextCursor").get("PageStyleName").toString());
    const QString followName = start.get("FollowStyle").toString();
    // A style that follows itself, or names no follower, is the section's own. If "First Page" is
    // followed by "Standard", the section is "Standard" and "First Page" serves its first page
    // only.
    const RemoteObject follow = followName.isEmpty() || followName == start.call("getName").toString()
                                    ? RemoteObject()
                                    : styles.named(followName);
    const RemoteObject section = follow ? follow : start;

    const bool header =
        story == TextStory::PrimaryHeader || story == TextStory::EvenPagesHeader || story == TextStory::FirstPageHeader;
    const QString kind = header ? "Header" : "Footer";
    // Joins the property's name from its parts: "Header" and "TextLeft" read HeaderTextLeft. A
    // header or footer that is switched off gives null.
    const auto text = [&](const RemoteObject& style, const QString& property) {
        return style.get(kind + "IsOn").toBool() ? style[(kind + property).toLatin1().constData()] : RemoteObject();
    };
    switch (story) {
    case TextStory::EvenPagesHeader:
    case TextStory::EvenPagesFooter:
        // Shared means that left pages show the same as right ones and have no story of their own.
        return section.get(kind + "IsShared").toBool() ? RemoteObject() : text(section, "TextLeft");
    case TextStory::FirstPageHeader:
    case TextStory::FirstPageFooter:
        // With a separate style for the first page, that style's ordinary header or footer is the
        // first page's. Otherwise the one style keeps it apart, unless it is shared.
        if (follow)
            return text(start, "Text");
        return start.get("FirstIsShared").toBool() ? RemoteObject() : text(start, "TextFirst");
    default:
        return text(section, "Text");
    }
}

QList<ContentControl> TextDocument::contentControls() const
{
    QList<ContentControl> controls = m_marks.controls();
    if (!controls.isEmpty()) {
        // The marks list all controls of the loaded file. One whose bookmark has gone was deleted
        // by the user.
        const QStringList bookmarks = model().object("getBookmarks").names();
        controls.removeIf([&](const ContentControl& control) { return !bookmarks.contains(control.id); });
    }
    return controls;
}

QString TextDocument::textOf(const ContentControl& control) const
{
    const RemoteObject range = bookmarkOf(control).object("getAnchor");
    if (!m_marks.fillsParagraphs(control.id) || guardedContent(control))
        return stringOf(range);
    // Without its guard, the bookmark does not grow with what is typed at its edges.
    const RemoteObject cursor = cursorOver(range.object("getStart"));
    // The control fills whole paragraphs, so everything from the start of its first to the end of
    // its last belongs to it, including text typed outside the bookmark.
    cursor.call("gotoStartOfParagraph", {false});
    cursor.call("gotoRange", {range.object("getEnd"), true});
    cursor.call("gotoEndOfParagraph", {true});
    return stringOf(cursor);
}

int TextDocument::pageOf(const ContentControl& control) const
{
    // Only the view cursor knows pages, and moving it disturbs the user's selection. That is why
    // the selection is fetched before the move and set again after the page is read.
    const RemoteObject controller = model().object("getCurrentController");
    const RemoteObject caret = controller.object("getViewCursor");
    const RemoteObject selection = controller.object("getSelection");
    caret.call("gotoRange", {bookmarkOf(control).object("getAnchor").object("getStart"), false});
    const int page = caret.call("getPage").toInt();
    controller.call("select", {selection});
    return page;
}

void TextDocument::setText(const ContentControl& control, const QString& text)
{
    // Inside a guard, the text can be replaced while bookmark and guard stay where they are.
    if (const RemoteObject content = guardedContent(control)) {
        content.call("setString", {text});
        return;
    }
    // Without a guard, the control is built anew. After setString the cursor spans the new text,
    // so the bookmark covers just that, and the old id keeps it tied to m_marks and m_boundTexts.
    const RemoteObject cursor = removeControl(control);
    cursor.call("setString", {text});
    addBookmark(cursor, control.id);
}

void TextDocument::setContent(const ContentControl& control, const QByteArray& content, OfficeFormat format)
{
    // Inserted between two characters, the document is inside the bookmark whatever it begins and ends with.
    const RemoteObject cursor = removeControl(control);
    // Keeps the inserted document's paragraphs from merging with the text around the control.
    isolate(cursor);
    cursor.call("setString", {"[]"});
    addBookmark(cursor, control.id);
    // From behind "[]" the cursor steps back to between the brackets. Inserting "Hi" there gives
    // "[Hi]", all of it inside the bookmark.
    cursor.call("collapseToEnd");
    cursor.call("goLeft", {1, false});
    insertDocument(cursor, content, format);
    const RemoteObject bookmark = bookmarkOf(control);
    // Bare brackets mean that the document brought no text, and an empty control takes their
    // place.
    if (stringOf(bookmark.object("getAnchor")) == "[]") {
        setText(control, {});
    } else {
        // Takes off the outer brackets, so that "[Hi]" becomes "Hi". The anchor is fetched again
        // for the second one, after the first has gone.
        removeCharacter(bookmark.object("getAnchor").object("getStart"), "goRight");
        removeCharacter(bookmark.object("getAnchor").object("getEnd"), "goLeft");
    }
}

void TextDocument::replaceByPropertyField(const ContentControl& control, const QString& property)
{
    // An existing property keeps its value, and the field will show that instead of the control's
    // text. A missing one gets the text now, before removeControl() deletes it.
    if (!propertyNames().contains(property))
        setProperty(property, textOf(control));
    const RemoteObject field = newContent(model(), kPropertyField);
    field.set("Name", property);
    insertContent(removeControl(control), field);
}

void TextDocument::replaceByTextBox(const ContentControl& control, const QString& name)
{
    // Read first, because the removal below deletes it.
    const QString text = textOf(control);
    const RemoteObject box = newContent(model(), "text.TextFrame");
    box.set("AnchorType", kAnchoredAsCharacter);
    // 80 by 8 millimetres.
    box.call("setSize", {unoStruct("awt.Size", {{"Width", kTextBoxWidth}, {"Height", kTextBoxWidth / 10}})});
    // The box has to be part of the document before it is given its text.
    insertContent(removeControl(control), box);
    box.call("setName", {name});
    box.call("setString", {text});
}

/// A guarded control's text goes in place of its guard; another's stays as it is, with its formatting.
void TextDocument::unwrap(const ContentControl& control)
{
    // Without a guard, disposing of the bookmark is enough, since that leaves the text it spans
    // untouched.
    if (!m_marks.isGuarded(control.id)) {
        bookmarkOf(control).call("dispose");
        return;
    }
    // Must precede removeControl(), which deletes the text together with the guard.
    const QString text = textOf(control);
    removeControl(control).call("setString", {text});
}

QStringList TextDocument::propertyNames() const
{
    QStringList names;
    for (const QVariant& property : userProperties().call("getPropertyValues").toList())
        names << property.toMap().value("Name").toString();
    return names;
}

QVariant TextDocument::property(const QString& name) const
{
    // The names are checked first because the office raises an error when asked for an unknown
    // property.
    return propertyNames().contains(name) ? userProperties().call("getPropertyValue", {name}) : QVariant();
}

void TextDocument::setProperty(const QString& name, const QVariant& value)
{
    const RemoteObject properties = userProperties();
    // A property keeps the type it was added with, so it is removed and added again; a text "12"
    // can thus become the number 12. An invalid value is stored as an empty text.
    if (properties.object("getPropertySetInfo").call("hasPropertyByName", {name}).toBool())
        properties.call("removeProperty", {name});
    properties.call("addProperty", {name, kRemovableProperty, value.isValid() ? value : QString()});
}

/// The office takes a field for fixed when its stored text differs from its property.
void TextDocument::updatePropertyFields()
{
    const QStringList names = propertyNames();
    for (const RemoteObject& field : propertyFields()) {
        // A field whose property does not exist stays fixed and keeps the text it has.
        if (names.contains(field.get("Name").toString()))
            field.set("IsFixed", false);
    }
    // Has to follow the loop, as a refresh passes over fields that are still fixed.
    model().object("getTextFields").call("refresh");
}

std::optional<QString> TextDocument::propertyFieldText(const QString& name) const
{
    for (const RemoteObject& field : propertyFields()) {
        // With false, the office gives the text on display and not the field's command. The first
        // match wins, and no match differs from a field that shows an empty text.
        if (field.get("Name").toString().compare(name, Qt::CaseInsensitive) == 0)
            return field.call("getPresentation", {false}).toString();
    }
    return std::nullopt;
}

QStringList TextDocument::textBoxNames() const
{
    return textBoxes().keys();
}

QString TextDocument::textBoxText(const QString& name) const
{
    return stringOf(textBoxes().value(name));
}

void TextDocument::setTextBoxText(const QString& name, const QString& text)
{
    textBoxes().value(name).call("setString", {text});
}

std::function<void()> TextDocument::prepare(OfficePackage& package)
{
    // The marks are read from the package at once, but take effect only when the returned function
    // runs. That function needs the open document, because nameTextBoxes() looks into it, and
    // texts noted for the previous content are dropped.
    return [this, marks = ContentControlMarks(package)] {
        m_marks = marks;
        m_boundTexts.clear();
        nameTextBoxes();
    };
}

/// The office writes no names of text boxes into a DOC file, so a hidden bookmark in each carries its name.
void TextDocument::beforeSaving(OfficeFormat format)
{
    if (format != OfficeFormat::Doc)
        return;
    const QStringList bookmarks = model().object("getBookmarks").names();
    const RemoteObject frames = model().object("getTextFrames");
    for (const QString& name : frames.names()) {
        // A bookmark left by an earlier save is kept, so that repeated saving adds no second one.
        if (!bookmarks.contains(kTextBoxBookmark + name))
            addBookmark(frames.named(name).object("getStart"), kTextBoxBookmark + name);
    }
}

void TextDocument::nameTextBoxes()
{
    const RemoteObject bookmarks = model().object("getBookmarks");
    for (const QString& bookmark : bookmarks.names()) {
        const QString name = bookmark.mid(kTextBoxBookmark.size());
        // Skips bookmarks of other kinds, and names that a frame already has.
        if (!bookmark.startsWith(kTextBoxBookmark) || model().object("getTextFrames").names().contains(name))
            continue;
        // The frame that holds "_Box_Address" gets the name Address. A bookmark outside any frame
        // changes nothing.
        if (const RemoteObject frame = bookmarks.named(bookmark).object("getAnchor")["TextFrame"])
            frame.call("setName", {name});
    }
}

void TextDocument::restore(OfficePackage& saved) const
{
    m_marks.restore(saved);
}

void TextDocument::storeBoundContent()
{
    bool changed = false;
    for (const ContentControl& control : contentControls()) {
        // Only showBoundContent() adds entries, and only for a control whose binding gave a value,
        // so the binding can be dereferenced below. Locked controls never write to their node.
        if (!m_boundTexts.contains(control.id) || control.isLocked)
            continue;
        // Compared with the text last shown and not with the node's value. A date shown in its own
        // format therefore does not count as typed and does not overwrite the ISO form in the
        // node.
        if (const QString text = textOf(control); text != m_boundTexts[control.id]) {
            m_customXml.setValue(*control.binding, text);
            changed = true;
        }
    }
    if (changed)
        showBoundContent(); // Other controls may be bound to the same nodes.
}

void TextDocument::showBoundContent()
{
    for (const ContentControl& control : contentControls()) {
        // Empty both for a control without a binding and for a binding that finds no value.
        const auto value = control.binding ? m_customXml.value(*control.binding) : std::nullopt;
        if (!value)
            continue;
        const QString shown = textOf(control);
        const QString wanted = displayed(control, *value);
        // An empty node leaves the prompt standing; writing the empty text would erase it.
        const bool keepsPrompt = wanted.isEmpty() && m_marks.isPrompt(control.id, shown);
        // An unchanged text is not written again, which leaves the control in the document as it
        // is.
        if (wanted != shown && !keepsPrompt)
            setText(control, wanted);
        // Reads the control again, because it may show the prompt or a text that the office
        // changed on entry. Noting the wanted text instead would make storeBoundContent() take the
        // difference for typing.
        m_boundTexts[control.id] = textOf(control);
    }
}

RemoteObject TextDocument::bookmarkOf(const ContentControl& control) const
{
    return model().object("getBookmarks").named(control.id);
}

/// A cursor over the text inside the control's guard, whose ends are characters without text. Null without a guard.
RemoteObject TextDocument::guardedContent(const ContentControl& control) const
{
    if (!m_marks.isGuarded(control.id))
        return {};
    const RemoteObject range = bookmarkOf(control).object("getAnchor");
    const RemoteObject cursor = cursorOver(range.object("getStart"));
    const RemoteObject end = cursorOver(range.object("getEnd"));
    // Gives null for an empty bookmark, and when the first character has text, which means that
    // the guard is gone. Callers then treat the control as unguarded.
    if (cursorOver(range).call("isCollapsed").toBool() || !cursor.call("goRight", {1, true}).toBool() ||
        !stringOf(cursor).isEmpty())
        return {};
    // The start moves behind the first guard character and the end before the last one; the cursor
    // then selects what lies between, which may be nothing.
    cursor.call("collapseToEnd");
    end.call("goLeft", {1, false});
    cursor.call("gotoRange", {end, true});
    return cursor;
}

/// Gives a cursor where the control was.
RemoteObject TextDocument::removeControl(const ContentControl& control)
{
    const RemoteObject bookmark = bookmarkOf(control);
    // The cursor has to be made before the bookmark is disposed of, since only the bookmark knows
    // the place. Clearing the text also removes a guard, and leaves the cursor collapsed there.
    const RemoteObject cursor = cursorOver(bookmark.object("getAnchor"));
    bookmark.call("dispose");
    cursor.call("setString", {""});
    return cursor;
}

RemoteObject TextDocument::userProperties() const
{
    return model().object("getDocumentProperties").object("getUserDefinedProperties");
}

std::vector<RemoteObject> TextDocument::propertyFields() const
{
    std::vector<RemoteObject> fields = model().object("getTextFields").elements();
    // The document lists its fields of every kind together, such as page numbers and dates.
    std::erase_if(fields, [](const RemoteObject& field) { return !field.supports(kPropertyField); });
    return fields;
}

QMap<QString, RemoteObject> TextDocument::textBoxes() const
{
    QMap<QString, RemoteObject> boxes;
    for (const RemoteObject& shape : model().object("getDrawPage").items()) {
        // A text box may arrive as a text frame or as a drawing shape with text; both can be read
        // and set as a string.
        if (shape.supports("text.TextFrame") || shape.supports("drawing.Text"))
            boxes.insert(shape.call("getName").toString(), shape);
    }
    // Boxes without a name cannot be addressed. Of several with the same name, the map keeps the
    // last.
    boxes.remove({});
    return boxes;
}

} // namespace quenley
