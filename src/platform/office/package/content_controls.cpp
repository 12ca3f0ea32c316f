/*
 * Swaps the content controls of a Word package for numbered bookmarks before the office loads it,
 * and builds the controls again in the package that the office wrote. The constructor walks the
 * stories, and mark() records each control in m_marks, sets its bookmark and unwraps it. restore()
 * first removes the guards, then finds the bookmarks and wraps what they now contain. A bookmark's
 * name holds the index of its mark, so m_marks must keep its order between the two. A guard is a
 * temporary control around plain content, which stays in the package that the office loads.
 */
#include "platform/office/package/content_controls.h"

#include <QRegularExpression>

namespace quenley {

namespace {

using xml::Element;

const QString kWord = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const xml::Namespaces kPrefixes{{"w", kWord}};
// The index into m_marks follows: "_QuenleyControl2" belongs to m_marks[2], and its bookmark has
// the number 900002.
const QString kBookmarkPrefix = "_QuenleyControl";
/// Above the numbers of a document's own bookmarks.
constexpr int kFirstBookmarkNumber = 900000;

QList<Element> select(const Element& from, const QString& xpath)
{
    return from.select(xpath, kPrefixes);
}

Element selectFirst(const Element& from, const QString& xpath)
{
    return from.selectFirst(xpath, kPrefixes);
}

QString attribute(const Element& element, const QString& name = "val")
{
    return element.attributeInNamespace(kWord, name);
}

QString textOf(const Element& content)
{
    QString text;
    for (const Element& piece : select(content, ".//w:t"))
        text += piece.text();
    return text;
}

Element newBefore(const Element& sibling, const QString& name)
{
    const Element created = sibling.parent().appendChild(name);
    created.moveBefore(sibling);
    return created;
}

// The children are moved, not copied, so nested controls that the caller still holds remain part
// of the document.
void unwrap(const Element& control)
{
    for (const Element& child : control.child("sdtContent").children())
        child.moveBefore(control);
    control.remove();
}

/// Puts neighbouring elements into a new control that has no properties yet.
Element enclose(const QList<Element>& elements)
{
    const Element control = newBefore(elements.first(), "w:sdt");
    const Element content = control.appendChild("w:sdtContent");
    for (const Element& element : elements)
        element.moveInto(content);
    return control;
}

QList<Element> runsOf(const Element& paragraph)
{
    return select(paragraph, "*[not(self::w:pPr)]");
}

// Both ends count: positions 4 and 6 give three elements. If the last stands before the first, or
// under another parent, the first alone is returned.
QList<Element> siblings(const Element& first, const Element& last)
{
    const QList<Element> all = first.parent().children();
    const qsizetype from = all.indexOf(first);
    return all.mid(from, std::max<qsizetype>(all.indexOf(last) - from + 1, 1));
}

/// The innermost neighbouring elements of a kind that reach from one element to the other.
QList<Element> unitsBetween(const Element& start, const Element& end, const QString& kind)
{
    const QList<Element> firsts = select(start, QString("ancestor::*[%1]").arg(kind));
    // The ancestors come outermost first, so the reversed walk begins with the smallest unit. If a
    // block starts in a table cell and ends below the table, the paragraph in the cell shares no
    // parent with the end or its ancestors, and the table is taken instead.
    for (const Element& first : firsts | std::views::reverse) {
        for (Element last = end; last; last = last.parent()) {
            if (last.parent() == first.parent())
                return siblings(first, last);
        }
    }
    return {};
}

QList<std::pair<QString, Story>> storyParts(const OfficePackage& package)
{
    const std::pair<const char*, Story> related[] = {{"header", Story::Header},
                                                     {"footer", Story::Footer},
                                                     {"footnotes", Story::Footnotes},
                                                     {"endnotes", Story::Endnotes}};
    QList<std::pair<QString, Story>> parts{{package.mainPart(), Story::Main}};
    for (const auto& [type, story] : related) {
        for (const QString& part : package.relatedParts(package.mainPart(), type))
            parts.append({part, story});
    }
    return parts;
}

ContentControl describe(const Element& properties)
{
    const auto has = [&](std::initializer_list<const char*> kinds) {
        return std::ranges::any_of(kinds, [&](const char* kind) { return bool(properties.child(kind)); });
    };
    // A control with none of the listed kinds is rich text. The lock test ignores case so that it
    // matches both "contentLocked" and "sdtContentLocked"; "sdtLocked" does not match, as it
    // leaves the content editable.
    ContentControl control{
        .tag = attribute(properties.child("tag")),
        .title = attribute(properties.child("alias")),
        .isRichText = !has({"text", "date", "comboBox", "dropDownList", "picture", "checkbox", "group", "docPartList",
                            "repeatingSection", "repeatingSectionItem", "equation", "citation", "bibliography"}),
        .isLocked = attribute(properties.child("lock")).contains("contentLocked", Qt::CaseInsensitive),
        .dateFormat = attribute(properties.child("date").child("dateFormat"))};
    if (const Element binding = selectFirst(properties, "w:dataBinding"); binding && !has({"picture", "checkbox"})) {
        control.binding = {attribute(binding, "storeItemID"), attribute(binding, "xpath"),
                           parseNamespaceDeclarations(attribute(binding, "prefixMappings"))};
    }
    return control;
}

/// The elements that hold the runs at the start and at the end of a block's content.
std::pair<Element, Element> outerParagraphs(const Element& content)
{
    // Paragraphs of a text box that is anchored within the content do not count. A control that
    // itself lies in a text box still finds its own, because controls around the box are unwrapped
    // before it is marked.
    const QList<Element> paragraphs = select(content, ".//w:p[not(ancestor::w:txbxContent[ancestor::w:sdt])]");
    if (paragraphs.isEmpty())
        return {content, content};
    return {paragraphs.first(), paragraphs.last()};
}

/// A bookmark cannot reach from inside a table to outside it.
void padTables(const Element& content)
{
    // outerParagraphs() then finds the new empty paragraphs instead of those in the first and last
    // cell.
    if (const Element table = selectFirst(content, "*[1][self::w:tbl]"))
        newBefore(table, "w:p");
    if (selectFirst(content, "*[last()][self::w:tbl]"))
        content.appendChild("w:p");
}

// At least one run is needed; an empty holder, a field, a picture, a link or a nested control
// gives false.
bool holdsPlainText(const Element& holder)
{
    return selectFirst(holder, "w:r") &&
           !selectFirst(holder, "*[not(self::w:r or self::w:pPr or self::w:proofErr or self::w:bookmarkStart or "
                                "self::w:bookmarkEnd)] | w:r/w:fldChar | w:r/w:drawing | w:r/w:pict");
}

} // namespace

ContentControlMarks::ContentControlMarks(OfficePackage& package)
{
    for (const auto& [name, story] : storyParts(package)) {
        if (!package.part(name).contains("sdtContent"))
            continue;
        const xml::Document part = package.xmlPart(name);
        // Building blocks, such as the table of contents, are the office's own business.
        const QList<Element> controls = select(
            part.root(), "//w:sdt[w:sdtContent][not(w:sdtPr/w:docPartObj)][not(ancestor::*[local-name()='Fallback'])]");
        // The list is in document order, so an outer control gets a lower index than those inside
        // it, and restoreIn() relies on that.
        if (controls.isEmpty())
            continue;
        if (!part.root().name().startsWith("w:"))
            part.root().declareNamespace("w", kWord);
        for (const Element& control : controls)
            mark(control, story);
        package.setXmlPart(name, part);
    }
}

ContentControlMarks::Extent ContentControlMarks::extentOf(const Element& control)
{
    if (selectFirst(control, "w:sdtContent/w:tr"))
        return Extent::Rows;
    if (selectFirst(control, "w:sdtContent/w:tc"))
        return Extent::Cells;
    // The nearest ancestor decides: a control directly in a text box is a block, though the box
    // itself hangs in a paragraph.
    if (selectFirst(control, "ancestor::*[self::w:p or self::w:txbxContent][1]").localName() != "p")
        return Extent::Blocks;
    // A run with a label before the control makes the count 2, and the extent is then Runs: only
    // what lies between the bookmarks belongs to the control.
    const Element alone = selectFirst(control, "parent::w:p[count(w:r | w:sdt | w:hyperlink | w:fldSimple) = 1]");
    return alone ? Extent::AllRuns : Extent::Runs;
}

void ContentControlMarks::mark(const Element& control, Story story)
{
    const Element content = control.child("sdtContent");
    const Element properties = control.child("sdtPr") ? control.child("sdtPr") : control.appendChild("w:sdtPr");
    const QString number = QString::number(kFirstBookmarkNumber + m_marks.size());
    Mark mark{describe(properties), properties, extentOf(control), textOf(content)};
    mark.control.id = kBookmarkPrefix + QString::number(m_marks.size());
    mark.control.story = selectFirst(control, "ancestor::w:txbxContent") ? Story::TextBox : story;

    if (mark.extent == Extent::Blocks && !mark.control.tag.isEmpty())
        padTables(content);
    const bool inLine = mark.extent == Extent::Runs || mark.extent == Extent::AllRuns;
    const auto [first, last] = inLine ? std::pair(content, content) : outerParagraphs(content);
    mark.guarded = first == last && holdsPlainText(first);
    if (mark.guarded) {
        // The placeholder carries the name of the mark, by which removeGuard() knows the guard
        // again. The properties go in at the front because they must precede the content.
        const Element guard = enclose(runsOf(first)).insertChild(0, "w:sdtPr");
        guard.appendChild("w:placeholder").appendChild("w:docPart").setAttribute("w:val", mark.control.id);
        if (const Element checkBox = properties.child("checkbox"))
            guard.appendCopy(checkBox);
    }
    // In guarded content the first element found is the guard itself, so the bookmark starts
    // outside it. In empty content the start is appended here and the end after it.
    const Element firstRun = runsOf(first).value(0);
    (firstRun ? newBefore(firstRun, "w:bookmarkStart") : first.appendChild("w:bookmarkStart"))
        .setAttribute("w:id", number)
        .setAttribute("w:name", mark.control.id);
    last.appendChild("w:bookmarkEnd").setAttribute("w:id", number);
    unwrap(control);
    m_marks.append(mark);
}

void ContentControlMarks::restore(OfficePackage& package) const
{
    for (const auto& [name, story] : storyParts(package)) {
        if (m_marks.isEmpty() || !package.part(name).contains(kBookmarkPrefix.toUtf8()))
            continue;
        const xml::Document part = package.xmlPart(name);
        // Guards go first: removeGuard() updates the check box in the properties that wrap()
        // copies, and puts the bookmarks where restoreIn() expects them.
        for (const Element& guard : select(part.root(), "//w:sdt[w:sdtPr/w:placeholder]"))
            removeGuard(guard);
        // A text box is written twice, the second time for older programs.
        for (const Element& textBox : select(part.root(), "//w:txbxContent"))
            restoreIn(textBox);
        // The bookmarks in text boxes are gone by now; otherwise a range would reach from the
        // first copy of a box to the second.
        restoreIn(part.root());
        package.setXmlPart(name, part);
    }
}

void ContentControlMarks::removeGuard(const Element& guard) const
{
    const Element properties = guard.child("sdtPr");
    const Mark* mark = markNamed(attribute(properties.child("placeholder").child("docPart")));
    if (!mark)
        return;
    // The office writes the start of the bookmark inside the guard.
    for (const Element& start : select(guard, "w:sdtContent/w:bookmarkStart")) {
        // The start goes ahead of everything in the guard, so that wrap() encloses all of it;
        // other bookmarks keep their place among the runs.
        if (markNamed(attribute(start, "name")))
            start.moveBefore(guard);
    }
    const Element tick = mark->properties.child("checkbox").child("checked");
    // Only the value is taken over; the attribute keeps the name, and so the prefix, that it had
    // in the loaded document.
    if (const Element newTick = properties.child("checkbox").child("checked"); tick && newTick)
        tick.setAttribute(tick.attributes().value(0).name, newTick.attributes().value(0).value);
    unwrap(guard);
}

void ContentControlMarks::restoreIn(const Element& root) const
{
    struct Range
    {
        const Mark* mark;
        Element start;
        Element end;
    };
    // The key is the full name rather than the mark, so a copy with an altered name becomes a
    // control of its own.
    QMap<QString, Range> ranges;
    QHash<QString, QString> namesByNumber;
    const QList<Element> bookmarks = select(root, ".//w:bookmarkStart | .//w:bookmarkEnd");
    QList<Element> ours;
    // The office may split a long bookmark into several of the same name.
    for (const Element& bookmark : bookmarks) {
        const QString number = attribute(bookmark, "id");
        if (const QString name = attribute(bookmark, "name"); const Mark* mark = markNamed(name)) {
            namesByNumber[number] = name;
            if (!ranges.contains(name))
                ranges[name] = {mark, bookmark, bookmark};
        }
        // An end has no name, only the number of its start. Starts pass here too: if numbers 5 and
        // 9 have the same name, the range runs from the start numbered 5 to the end numbered 9.
        if (namesByNumber.contains(number)) {
            ranges[namesByNumber[number]].end = bookmark;
            ours << bookmark;
        }
    }
    QList<Range> innermostFirst = ranges.values();
    // The marks lie in one list, so a higher address means a higher index, and inner controls come
    // before outer ones. An outer control that reaches further can then take in the w:sdt of an
    // inner one as a unit.
    std::ranges::sort(innermostFirst, std::greater(), &Range::mark);
    for (const Range& range : innermostFirst)
        wrap(*range.mark, range.start, range.end);
    // The bookmarks had to stay until now, as they show wrap() where each control lies.
    for (const Element& bookmark : ours)
        bookmark.remove();
}

void ContentControlMarks::wrap(const Mark& mark, const Element& start, const Element& end)
{
    // A paragraph break typed inside the control leaves the two ends in different paragraphs, and
    // the control then grows to whole paragraphs.
    const bool inOneLine = start.parent() == end.parent() && selectFirst(start, "ancestor::w:p");
    QList<Element> content;
    if (mark.extent == Extent::Runs && inOneLine)
        content = siblings(start, end);
    else if (mark.extent == Extent::AllRuns && inOneLine)
        content = runsOf(start.parent());
    else if (mark.extent == Extent::Rows)
        content = unitsBetween(start, end, "self::w:tr or self::w:sdt[w:sdtContent/w:tr]");
    else if (mark.extent == Extent::Cells)
        content = unitsBetween(start, end, "self::w:tc or self::w:sdt[w:sdtContent/w:tc]");
    else
        content = unitsBetween(start, end, "self::w:p or self::w:tbl or self::w:sdt[w:sdtContent/w:p]");
    if (content.isEmpty())
        return;
    const Element control = enclose(content);
    const Element properties = control.appendCopy(mark.properties);
    properties.moveBefore(control.child("sdtContent"));
    // Text that differs from the recorded prompt is real content and must not be marked as a
    // placeholder any more.
    if (const Element prompt = properties.child("showingPlcHdr"); prompt && textOf(control) != mark.text)
        prompt.remove();
}

QList<ContentControl> ContentControlMarks::controls() const
{
    QList<ContentControl> result;
    for (const Mark& mark : m_marks)
        result << mark.control;
    return result;
}

bool ContentControlMarks::isGuarded(const QString& id) const
{
    const Mark* mark = markNamed(id);
    return mark && mark->guarded;
}

bool ContentControlMarks::fillsParagraphs(const QString& id) const
{
    const Mark* mark = markNamed(id);
    return mark && (mark->extent == Extent::AllRuns || mark->extent == Extent::Blocks);
}

bool ContentControlMarks::isPrompt(const QString& id, const QString& text) const
{
    const Mark* mark = markNamed(id);
    return mark && mark->properties.child("showingPlcHdr") && mark->text == text;
}

/// The office adds to the name of a bookmark when it copies one.
const ContentControlMarks::Mark* ContentControlMarks::markNamed(const QString& bookmark) const
{
    // Only the beginning has to match, so "_QuenleyControl12" with an addition still leads to mark
    // 12. A name without the prefix, or an index beyond the list, gives null.
    static const QRegularExpression pattern('^' + kBookmarkPrefix + "(\\d+)");
    const QRegularExpressionMatch match = pattern.match(bookmark);
    const qsizetype index = match.hasMatch() ? match.captured(1).toInt() : -1;
    return index >= 0 && index < m_marks.size() ? &m_marks[index] : nullptr;
}

bool hasContentControls(const QByteArray& package)
{
    try {
        const OfficePackage read(package);
        return std::ranges::any_of(storyParts(read),
                                   [&read](const auto& part) { return read.part(part.first).contains("sdtContent"); });
    } catch (const Error&) {
        // An unreadable package counts as having controls, so convertsHidden() can decline it and
        // opening the document reports the error.
        return true;
    }
}

} // namespace quenley
