/*
 * Builds the buttons, lists and submenus that read and change one THtmlEdit. The public methods
 * put their groups together from small factories: Command makes a button, Effect and Alignment add
 * a checked state, Snippet inserts markup, and OnCell works on the table cell at the caret. What
 * they show is read back from the editor, by rules for the buttons and through FollowCaret for the
 * lists. The handlers hold this object's address, so it has to live as long as its actions and
 * lists can run.
 */
#include "ui/editors/html/html_commands.h"

#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/editors/html/format_list.h"
#include "ui/editors/html/html_markup.h"
#include "ui/editors/html/html_table_dialog.h"

#include <QClipboard>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace quenley {

namespace {

using ListStyle = QTextListFormat::Style;

constexpr int kHeadingLevels = 5;

} // namespace

MenuItems THtmlCommands::History()
{
    return {Command(
                "acUndo", tr("Undo"), "undo", [this] { FEditor.undo(); },
                [this] { return FEditor.document()->isUndoAvailable(); }),
            Command(
                "acRedo", tr("Redo"), "redo", [this] { FEditor.redo(); },
                [this] { return FEditor.document()->isRedoAvailable(); })};
}

MenuItems THtmlCommands::Clipboard()
{
    // Cut passes this rule to Command, which joins it with the test for a read-only editor. Copy
    // sets it through enabledWhen instead, as copying leaves the text alone.
    const Rule selected = [this] { return FEditor.textCursor().hasSelection(); };
    return {Command(
                "acCut", tr("Cut"), "cut", [this] { FEditor.cut(); }, selected),
            Command("acCopy", tr("Copy"), "copy", [this] { FEditor.copy(); })->enabledWhen(selected),
            Command("acPaste", tr("Paste"), "paste", [this] { FEditor.paste(); }),
            Command(
                "acPasteImage", tr("Paste image"), "file-image",
                [this] { FEditor.InsertImage(QGuiApplication::clipboard()->image()); },
                [] {
                    return QGuiApplication::clipboard()->mimeData() &&
                           QGuiApplication::clipboard()->mimeData()->hasImage();
                })};
}

MenuItems THtmlCommands::Emphasis()
{
    // Bold needs functions of its own because a weight is a number: one above Medium reads as on,
    // and switching writes Bold or Normal.
    return {
        WithKey(Effect(
                    "acBold", tr("Bold"), "bold", [](const QTextCharFormat& format) { return format.font().bold(); },
                    [](QTextCharFormat& format, bool on) { format.setFontWeight(on ? QFont::Bold : QFont::Normal); }),
                "Ctrl+B"),
        WithKey(
            Effect("acItalic", tr("Italic"), "italic", &QTextCharFormat::fontItalic, &QTextCharFormat::setFontItalic),
            "Ctrl+I"),
        WithKey(Effect("acUnderline", tr("Underline"), "underline", &QTextCharFormat::fontUnderline,
                       &QTextCharFormat::setFontUnderline),
                "Ctrl+U"),
        Effect("acStrikeout", tr("Strikeout"), "strikethrough", &QTextCharFormat::fontStrikeOut,
               &QTextCharFormat::setFontStrikeOut)};
}

MenuItems THtmlCommands::Fonts()
{
    auto* family = new QFontComboBox;
    family->setToolTip(tr("Font name"));
    family->setFixedWidth(family->fontMetrics().averageCharWidth() * 22);
    // textActivated reports a choice by the user and not a call of setCurrentFont, so showing the
    // caret's font does not write it back into the text.
    QObject::connect(family, &QComboBox::textActivated, &FEditor, &QTextEdit::setFontFamily);
    FollowCaret(*family, [this, family] { family->setCurrentFont(FEditor.currentFont()); });

    auto* size = new TFormatList(FEditor, "cbFontSize", tr("Font size"),
                                 [this](const QVariant& points) { FEditor.SetFontPointSize(points.toInt()); });
    for (const int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        size->addItem(QString::number(points), points);
    FollowCaret(*size, [this, size] {
        // A size that the list does not offer, such as a heading's, takes its place among them.
        const int points = FEditor.CaretPointSize();
        // The sizes stay in ascending order: 13 passes 8 to 12 and goes in at index 5, before 14.
        // It remains in the list, and this test keeps it from being added twice.
        if (size->findData(points) < 0) {
            int place = 0;
            while (place < size->count() && size->itemData(place).toInt() < points)
                ++place;
            size->insertItem(place, QString::number(points), points);
        }
        size->setCurrentIndex(size->findData(points));
    });
    return {family,
            size,
            ColorList("cbTextColor", tr("Text colour"), "text-color", QTextFormat::ForegroundBrush),
            ColorList("cbBackColor", tr("Background colour"), "fill-color", QTextFormat::BackgroundBrush),
            Position("acSubscript", tr("Subscript"), "subscript", QTextCharFormat::AlignSubScript),
            Position("acSuperscript", tr("Superscript"), "superscript", QTextCharFormat::AlignSuperScript)};
}

MenuItems THtmlCommands::Paragraphs()
{
    // Pressing the checked button passes ListStyleUndefined, which takes the selected paragraphs
    // out of their list. Pressing the other one restyles the whole list at the caret, or makes a
    // new list where there is none.
    const auto list = [this](const QString& name, const QString& caption, const QString& icon, bool ordered) {
        const Rule isOn = [this, ordered] {
            return FEditor.textCursor().currentList() && FEditor.InOrderedList() == ordered;
        };
        const ListStyle style = ordered ? ListStyle::ListDecimal : ListStyle::ListDisc;
        return &Command(name, caption, icon, [=, this] {
                    FEditor.SetListStyle(isOn() ? ListStyle::ListStyleUndefined : style);
                })->checkedWhen(isOn);
    };
    return {
        WithKey(Alignment("acAlignLeft", tr("Align left"), "align-left", Qt::AlignLeft), "Ctrl+L"),
        WithKey(Alignment("acAlignCenter", tr("Centre"), "align-center", Qt::AlignHCenter), "Ctrl+E"),
        WithKey(Alignment("acAlignRight", tr("Align right"), "align-right", Qt::AlignRight), "Ctrl+R"),
        Alignment("acAlignFull", tr("Justify"), "align-justify", Qt::AlignJustify),
        list("acUnorderedList", tr("Bulleted list"), "list-bulleted", false),
        list("acOrderedList", tr("Numbered list"), "list-numbered", true),
        Command("acDecreaseIndent", tr("Decrease indent"), "unindent", [this] { FEditor.Indent(-1); }),
        WithKey(Command("acIncreaseIndent", tr("Increase indent"), "indent", [this] { FEditor.Indent(1); }), "Ctrl+M")};
}

MenuItems THtmlCommands::Styles()
{
    auto* heading = new QComboBox;
    heading->setObjectName("cbHeading");
    heading->addItem(tr("Normal"));
    for (int level = 1; level <= kHeadingLevels; ++level)
        heading->addItem(tr("Header %1").arg(level));
    // The index serves as the heading level, 0 for Normal and 3 for Header 3, so the entries have
    // to keep this order. A level beyond the list, such as 6, shows as Normal.
    QObject::connect(heading, &QComboBox::activated, &FEditor, &THtmlEdit::SetHeadingLevel);
    FollowCaret(*heading, [this, heading] {
        heading->setCurrentIndex(FEditor.HeadingLevel() <= kHeadingLevels ? FEditor.HeadingLevel() : 0);
    });

    auto* numbering = new QComboBox;
    numbering->setObjectName("cbListStyle");
    numbering->setToolTip(tr("List style"));
    numbering->setPlaceholderText(tr("List style"));
    numbering->addItem(tr("Decimal"), ListStyle::ListDecimal);
    numbering->addItem(tr("Lower Alpha"), ListStyle::ListLowerAlpha);
    numbering->addItem(tr("Upper Alpha"), ListStyle::ListUpperAlpha);
    numbering->addItem(tr("Lower Roman"), ListStyle::ListLowerRoman);
    numbering->addItem(tr("Upper Roman"), ListStyle::ListUpperRoman);
    QObject::connect(numbering, &QComboBox::activated, &FEditor,
                     [this, numbering] { FEditor.SetListStyle(ListStyle(numbering->currentData().toInt())); });
    // A style that is not offered here, such as bullets, gives index -1, at which the placeholder
    // shows.
    FollowCaret(*numbering, [this, numbering] {
        numbering->setEnabled(FEditor.InOrderedList());
        numbering->setCurrentIndex(numbering->findData(FEditor.ListStyle()));
    });
    return {heading, numbering};
}

MenuItems THtmlCommands::Inserts()
{
    MenuItems symbols;
    // The loop goes by QChar, so a symbol has to fit in one UTF-16 unit; one beyond U+FFFF would
    // be cut into two halves.
    for (const QChar symbol : QString("§©®™€£¥±×÷≤≥≠≈°‰№✓✗•–—←→∑"))
        symbols.emplace_back(Snippet(symbol, symbol, "symbol"));
    MenuItems variables;
    for (const TTemplateVariable& variable : TemplateVariables())
        variables.emplace_back(Snippet(QString("%1 (%2)").arg(variable.Caption, variable.Element),
                                       QString("<%1/>").arg(variable.Element), "template"));
    const MenuItems snippets{Snippet("DL", "<dl><dt>&nbsp;</dt></dl>", "list"),
                             Snippet("BLOCKQUOTE:CITE", "<blockquote type=cite>&nbsp;</blockquote>", "quote"),
                             Snippet("HR", "<hr>&nbsp;", "horizontal-rule"), Snippet("PRE", "<pre> </pre>", "code"),
                             SubMenu{tr("Page break"),
                                     "page-break",
                                     {PageBreak(tr("Portrait"), "portrait"), PageBreak(tr("Landscape"), "landscape"),
                                      PageBreak(tr("Default"), {})}}};
    return {WithKey(Command("acLink", tr("Hyperlink"), "link", [this] { InsertLink(); }), "Ctrl+K"),
            Command("acInsertImage", tr("Insert image"), "image", [this] { InsertImageFile(); }),
            SubMenu{tr("Insert symbol"), "symbol", symbols}, SubMenu{tr("Snippets"), "quote", snippets},
            SubMenu{tr("Templates"), "template", variables}};
}

MenuItems THtmlCommands::Tables()
{
    using Cell = const QTextTableCell&;
    // Asks for one column more than the cell covers, 3 for a span of 2, and passes the row span on
    // unchanged.
    const auto widen = [](QTextTable& table, Cell cell) {
        table.mergeCells(cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan() + 1);
    };
    // splitCell takes the size that the cell keeps, so a span of 3 becomes 2 and the last column
    // is split off. std::max holds a span of 1 at 1.
    const auto narrow = [](QTextTable& table, Cell cell) {
        table.splitCell(cell.row(), cell.column(), cell.rowSpan(), std::max(cell.columnSpan() - 1, 1));
    };
    // New rows and columns follow the cell's first row or column, hence the + 1. Deleting takes
    // out one, even where the cell spans several. Merging ignores the cell at the caret and uses
    // the selected cells.
    return {Command("acInsertTable", tr("Insert table"), "table", [this] { InsertTable(); }),
            OnCell("acInsertRow", tr("Insert row"), "row-insert-below",
                   [](QTextTable& table, Cell cell) { table.insertRows(cell.row() + 1, 1); }),
            OnCell("acDeleteRow", tr("Delete row"), "row-delete",
                   [](QTextTable& table, Cell cell) { table.removeRows(cell.row(), 1); }),
            OnCell("acInsertColumn", tr("Insert column"), "column-insert-right",
                   [](QTextTable& table, Cell cell) { table.insertColumns(cell.column() + 1, 1); }),
            OnCell("acDeleteColumn", tr("Delete column"), "column-delete",
                   [](QTextTable& table, Cell cell) { table.removeColumns(cell.column(), 1); }),
            OnCell("acMergeCells", tr("Merge cells"), "cells-merge",
                   [this](QTextTable& table, Cell) { table.mergeCells(FEditor.textCursor()); }),
            OnCell("acIncreaseSpan", tr("Increase column span"), "right", widen),
            OnCell("acDecreaseSpan", tr("Decrease column span"), "cells-split", narrow)};
}

Action* THtmlCommands::Command(const QString& name, const QString& caption, const QString& icon, Handler run,
                               Rule enabled)
{
    return new Action(&FEditor, name, caption, icon, {.run = std::move(run), .enabled = [this, enabled] {
                                                          return !FEditor.isReadOnly() && (!enabled || enabled());
                                                      }});
}

Action* THtmlCommands::WithKey(Action* action, const char* shortcut)
{
    action->setShortcut(QKeySequence(shortcut));
    // With this context the key works while the focus is in a widget that holds the action, or in
    // a child of it. That is why the editor gets the action too: a place on a toolbar alone would
    // not make the key work while typing.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FEditor.addAction(action);
    return action;
}

// Searches outwards from the caret within its paragraph. In "one two" a caret at 4 gives 4 to 7,
// and one at 3 gives 0 to 3. Between two blanks the cursor comes back without a selection, which
// callers have to test for.
QTextCursor THtmlCommands::WordAtCaret() const
{
    QTextCursor word = FEditor.textCursor();
    if (word.hasSelection())
        return word;
    const QString text = word.block().text();
    int from = word.positionInBlock();
    int to = from;
    while (from > 0 && text.at(from - 1).isLetterOrNumber())
        --from;
    while (to < text.size() && text.at(to).isLetterOrNumber())
        ++to;
    if (from < to) {
        word.setPosition(word.block().position() + from);
        word.setPosition(word.block().position() + to, QTextCursor::KeepAnchor);
    }
    return word;
}

QTextCharFormat THtmlCommands::FormatAtCaret() const
{
    const QTextCursor caret = FEditor.textCursor();
    const QTextCursor word = WordAtCaret();
    // Behind a blank the format before the caret is the blank's, while an effect goes to the word after it.
    if (!caret.hasSelection() && word.hasSelection() && word.selectionStart() == caret.position()) {
        // The format of a cursor is that of the character before it, so the cursor goes one past
        // the word's start. For a caret at 4 in "one two" it stands at 5 and reads the "t".
        QTextCursor letter(FEditor.document());
        letter.setPosition(word.selectionStart() + 1);
        return letter.charFormat();
    }
    return FEditor.currentCharFormat();
}

Action* THtmlCommands::Effect(const QString& name, const QString& caption, const QString& icon,
                              std::function<bool(const QTextCharFormat&)> has,
                              std::function<void(QTextCharFormat&, bool)> set)
{
    const Rule isOn = [this, has] { return has(FormatAtCaret()); };
    const auto run = [this, isOn, set] {
        // Holds just the property that `set` writes, so merging it leaves the rest of the look
        // alone. The state is read before either merge, as the word's new look would turn the
        // answer round.
        QTextCharFormat format;
        set(format, !isOn());
        // With no selection the word at the caret takes the effect, so that what the button shows is what the text
        // shows: a heading's word stays bold otherwise while Bold goes up.
        if (QTextCursor word = WordAtCaret(); !FEditor.textCursor().hasSelection() && word.hasSelection())
            word.mergeCharFormat(format);
        FEditor.mergeCurrentCharFormat(format);
    };
    return &Command(name, caption, icon, run)->checkedWhen(isOn);
}

// Subscript and superscript are values of one property, so switching one on replaces the other,
// and switching it off writes AlignNormal.
Action* THtmlCommands::Position(const QString& name, const QString& caption, const QString& icon,
                                QTextCharFormat::VerticalAlignment position)
{
    return Effect(
        name, caption, icon,
        [position](const QTextCharFormat& format) { return format.verticalAlignment() == position; },
        [position](QTextCharFormat& format, bool on) {
            format.setVerticalAlignment(on ? position : QTextCharFormat::AlignNormal);
        });
}

Action* THtmlCommands::Alignment(const QString& name, const QString& caption, const QString& icon,
                                 Qt::Alignment alignment)
{
    return &Command(name, caption, icon, [this, alignment] {
                FEditor.setAlignment(alignment);
            })->checkedWhen([this, alignment] { return FEditor.alignment().testFlags(alignment); });
}

Action* THtmlCommands::Snippet(const QString& caption, const QString& html, const QString& icon)
{
    return Command("acSnippet" + caption, caption, icon, [this, html] {
        // Markup with a closing tag, or a horizontal rule, counts as a block and goes in between
        // paragraphs of its own. Symbols and template variables, whose tags close themselves, have
        // no closing tag and go into the line at the caret. Inline markup with a closing tag would
        // be treated as a block too.
        if (html.contains("</") || html.startsWith("<hr"))
            FEditor.InsertBlocks(html);
        else
            FEditor.InsertHTML(html);
    });
}

Action* THtmlCommands::PageBreak(const QString& caption, const QString& orientation)
{
    // The attribute brings its own leading blank to stand apart from the style before it. The
    // default break has an empty orientation and so gets no attribute.
    const QString attribute = orientation.isEmpty() ? QString() : QString(R"( orientation="%1")").arg(orientation);
    return Snippet(caption, QString(R"(<div style="page-break-before: always"%1>&nbsp;</div>)").arg(attribute),
                   "page-break");
}

Action* THtmlCommands::OnCell(const QString& name, const QString& caption, const QString& icon,
                              std::function<void(QTextTable&, const QTextTableCell&)> run)
{
    // Relies on the rule below, which holds while the caret is in a table; outside one
    // currentTable() is null. Table and cell are looked up at the press, not when the button is
    // made.
    const auto onCurrent = [this, run] {
        QTextTable& table = *FEditor.textCursor().currentTable();
        run(table, table.cellAt(FEditor.textCursor()));
    };
    return Command(name, caption, icon, onCurrent, [this] { return FEditor.textCursor().currentTable() != nullptr; });
}

QComboBox* THtmlCommands::ColorList(const QString& name, const QString& hint, const QString& iconName, int property)
{
    auto* list = new TFormatList(FEditor, name, hint, [this, property](const QVariant& color) {
        // A merge cannot take a property away, so the entry without a colour writes a value as
        // well: black for text, an empty brush for the background.
        const QBrush none = property == QTextFormat::ForegroundBrush ? QBrush(Qt::black) : QBrush();
        QTextCharFormat format;
        format.setProperty(property, color.isValid() ? QBrush(color.value<QColor>()) : none);
        FEditor.mergeCurrentCharFormat(format);
    });
    list->addItem(icon(iconName), {});
    for (const QColor color : {Qt::gray, Qt::white, Qt::darkRed, Qt::red, Qt::yellow, Qt::green, Qt::darkGreen,
                               Qt::cyan, Qt::blue, Qt::darkBlue, Qt::magenta})
        list->addItem(colorSwatch(color), {}, color);
    list->setFixedWidth(list->sizeHint().height() * 2);
    FollowCaret(*list, [this, list, property] {
        // findData gives -1 for a colour that is not offered, and std::max turns that into the
        // first entry, the one without a colour. Black text lands there too.
        list->setCurrentIndex(std::max(list->findData(FEditor.currentCharFormat().brushProperty(property).color()), 0));
    });
    return list;
}

void THtmlCommands::FollowCaret(QComboBox& box, Handler show)
{
    // The box takes no focus when clicked, so typing and the editor's shortcuts go on working.
    box.setFocusPolicy(Qt::NoFocus);
    QObject::connect(&FEditor, &QTextEdit::cursorPositionChanged, &box, show);
    // A change of look leaves the caret where it is, so cursorPositionChanged alone would miss it.
    // The box is the context of both connections, which therefore end with it.
    QObject::connect(&FEditor, &QTextEdit::textChanged, &box, show);
    show();
}

void THtmlCommands::InsertLink()
{
    const auto address = askText(tr("Hyperlink"), tr("Address:"), FEditor.currentCharFormat().anchorHref());
    // No value means that the question was cancelled. An empty address is an answer: it takes the
    // link off the selection, along with its underline and blue.
    if (!address)
        return;
    QTextCharFormat link;
    link.setAnchor(!address->isEmpty());
    link.setAnchorHref(*address);
    link.setFontUnderline(link.isAnchor());
    link.setForeground(link.isAnchor() ? Qt::blue : Qt::black);
    // Without a selection the address itself becomes the link's text, and an empty one inserts
    // nothing.
    if (FEditor.textCursor().hasSelection())
        FEditor.mergeCurrentCharFormat(link);
    else
        FEditor.textCursor().insertText(*address, link);
}

void THtmlCommands::InsertImageFile()
{
    // An empty path means that the choice was cancelled. A file that does not load gives a null
    // image, for which InsertImage throws an Error.
    if (const QString path = askOpenFile({.filter = tr("Pictures|*.png;*.jpg;*.jpeg;*.gif;*.bmp")}); !path.isEmpty())
        FEditor.InsertImage(QImage(path));
}

void THtmlCommands::InsertTable()
{
    TInstance<TVelDialogHTMLTable> dialog;
    if (dialog.ShowModal() == mrOk)
        dialog.InsertAt(FEditor.textCursor());
}

} // namespace quenley
