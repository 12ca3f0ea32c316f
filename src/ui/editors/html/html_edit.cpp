#include "ui/editors/html/html_edit.h"

#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/editors/html/html_markup.h"
#include "ui/editors/text/text_editors.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include <tuple>

namespace quenley {

namespace {

constexpr double kInchesPerMetre = 39.37;
/// The size step of h1 above the normal text; each further level has one less.
constexpr int kLargestHeading = 3;

QList<QImage> ImagesIn(const QMimeData& source)
{
    if (source.hasImage())
        return {source.imageData().value<QImage>()};
    QList<QImage> images;
    for (const QUrl& url : source.urls())
        images << QImage(url.toLocalFile());
    images.removeAll(QImage());
    return images;
}

void ForEachBlock(QTextCursor cursor, const std::function<void(QTextCursor&)>& change)
{
    cursor.beginEditBlock();
    const QTextBlock last = cursor.document()->findBlock(cursor.selectionEnd());
    for (QTextBlock block = cursor.document()->findBlock(cursor.selectionStart()); block.isValid() && !(last < block);
         block = block.next()) {
        QTextCursor whole(block);
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        change(whole);
    }
    cursor.endEditBlock();
}

} // namespace

THtmlEdit::THtmlEdit()
{
    setObjectName("HtmlEditor");
    setTabChangesFocus(true);
    // Stored pages name their colours for white paper.
    QPalette paper = palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    setPalette(paper);
    setProperty(kPaperProperty, true);
}

QString THtmlEdit::HTML() const
{
    return document()->isModified() ? InnerHtml(*document()) : FSource;
}

void THtmlEdit::SetHTML(const QString& html)
{
    FSource = FLoaded = html;
    setHtml(ToEditableHtml(html));
    // The caret keeps the look of what the editor held before, and the bars read it until the caret moves: a new caret
    // at the start reads the first word's, a heading's size and weight.
    setTextCursor(QTextCursor(document()));
    emit cursorPositionChanged();
    document()->setModified(false);
}

void THtmlEdit::InsertHTML(const QString& html)
{
    insertHtml(ToEditableHtml(html));
}

/// The first block of inserted markup would take on the look of the paragraph at the caret, and the text after the
/// caret that of its last block: after a line, a heading that followed the caret stood in the line's block, which is
/// written as the line alone, and was gone from the saved page. An empty paragraph on each side takes both, and the
/// text after the caret gets its paragraph's look back.
void THtmlEdit::InsertBlocks(const QString& html)
{
    QTextCursor cursor = textCursor();
    const QTextBlockFormat after = cursor.blockFormat();
    cursor.beginEditBlock();
    cursor.insertHtml(ToEditableHtml("<p>&nbsp;</p>" + html + "<p>&nbsp;</p>"));
    cursor.setBlockFormat(after);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void THtmlEdit::InsertImage(const QImage& image)
{
    QBuffer png;
    if (!image.save(&png, "PNG"))
        throw Error(tr("The picture cannot be read."));
    textCursor().insertImage("data:image/png;base64," + png.data().toBase64());
}

void THtmlEdit::EditSource()
{
    QString html = HTML();
    if (isReadOnly())
        TVelEditorSynEdit().ViewString(html, {}, tftHTML);
    else if (TVelEditorSynEdit().EditString(html, {}, tftHTML)) {
        const QString loaded = FLoaded;
        SetHTML(html);
        FLoaded = loaded;
    }
}

/// Laid out for a device of another resolution, fonts and pictures alike take another size.
void THtmlEdit::SetScale(int percent)
{
    const int dotsPerMetre = qRound(logicalDpiY() * kInchesPerMetre * percent / 100);
    FScaleDevice.setDotsPerMeterX(dotsPerMetre);
    FScaleDevice.setDotsPerMeterY(dotsPerMetre);
    document()->documentLayout()->setPaintDevice(&FScaleDevice);
    document()->setDefaultFont(document()->defaultFont());
    document()->markContentsDirty(0, document()->characterCount());
}

void THtmlEdit::Highlight(const QString& text)
{
    QTextCharFormat marked;
    marked.setBackground(Qt::yellow);
    QList<ExtraSelection> marks;
    for (QTextCursor found = document()->find(text); !found.isNull(); found = document()->find(text, found))
        marks.append({found, marked});
    setExtraSelections(marks);
}

void THtmlEdit::SetHeadingLevel(int level)
{
    QTextBlockFormat heading;
    heading.setHeadingLevel(level);
    QTextCharFormat look;
    look.setFontWeight(level ? QFont::Bold : QFont::Normal);
    look.setProperty(QTextFormat::FontSizeAdjustment, level ? kLargestHeading + 1 - level : 0);
    ForEachBlock(textCursor(), [&](QTextCursor& block) {
        block.mergeBlockFormat(heading);
        block.mergeCharFormat(look);
    });
    mergeCurrentCharFormat(look);
}

int THtmlEdit::CaretPointSize() const
{
    // The format's font has a heading's size worked out from the document's; resolved against the editor's font, as
    // a size of the text's own is, it read as the paragraph's.
    const QFont font = currentFont();
    return qRound(font.pointSizeF() > 0 ? font.pointSizeF() : document()->defaultFont().pointSizeF());
}

void THtmlEdit::SetFontPointSize(int points)
{
    // The size adjustment of a heading's level outweighs a size of the text's own, so it goes.
    const auto sized = [points](QTextCharFormat format) {
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        format.setFontPointSize(points);
        return format;
    };
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        setCurrentCharFormat(sized(currentCharFormat()));
        return;
    }
    // Each run of the selection keeps the rest of its look.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::vector<std::tuple<int, int, QTextCharFormat>> runs;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const int from = std::max(start, fragment.fragment().position());
            const int to = std::min(end, fragment.fragment().position() + fragment.fragment().length());
            if (from < to)
                runs.emplace_back(from, to, fragment.fragment().charFormat());
        }
    }
    cursor.beginEditBlock();
    for (const auto& [from, to, format] : runs) {
        QTextCursor run(document());
        run.setPosition(from);
        run.setPosition(to, QTextCursor::KeepAnchor);
        run.setCharFormat(sized(format));
    }
    cursor.endEditBlock();
}

QTextListFormat::Style THtmlEdit::ListStyle() const
{
    const QTextList* list = textCursor().currentList();
    return list ? list->format().style() : QTextListFormat::ListStyleUndefined;
}

void THtmlEdit::SetListStyle(QTextListFormat::Style style)
{
    QTextList* list = textCursor().currentList();
    if (style == QTextListFormat::ListStyleUndefined) {
        ForEachBlock(textCursor(), [](QTextCursor& block) {
            if (QTextList* own = block.currentList())
                own->remove(block.block());
            QTextBlockFormat flush;
            flush.setIndent(0);
            block.mergeBlockFormat(flush);
        });
    } else if (list) {
        QTextListFormat format = list->format();
        format.setStyle(style);
        list->setFormat(format);
    } else {
        textCursor().createList(style);
    }
}

void THtmlEdit::Indent(int steps)
{
    if (const QTextList* list = textCursor().currentList()) {
        QTextListFormat nested = list->format();
        nested.setIndent(std::max(nested.indent() + steps, 1));
        textCursor().createList(nested);
        return;
    }
    // A margin, unlike Qt's own indent, means something to other readers of the page.
    ForEachBlock(textCursor(), [this, steps](QTextCursor& block) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(std::max(format.leftMargin() + steps * document()->indentWidth(), 0.0));
        block.setBlockFormat(format);
    });
}

QStringList THtmlEdit::TagPath() const
{
    QStringList path{"body"};
    for (QTextFrame* frame = textCursor().currentFrame(); frame; frame = frame->parentFrame()) {
        if (qobject_cast<QTextTable*>(frame))
            path += QStringList{"table", "tr", "td"};
    }
    if (textCursor().currentList())
        path << (InOrderedList() ? "ol" : "ul") << "li";
    else
        path << (HeadingLevel() ? QString("h%1").arg(HeadingLevel()) : "p");
    if (currentCharFormat().isAnchor())
        path << "a";
    return path;
}

bool THtmlEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void THtmlEdit::insertFromMimeData(const QMimeData* source)
{
    // Office programs offer copied text as a picture too.
    const QList<QImage> images = source->hasHtml() && source->hasText() ? QList<QImage>() : ImagesIn(*source);
    if (images.isEmpty())
        QTextEdit::insertFromMimeData(source);
    for (const QImage& image : images)
        guard([&] { InsertImage(image); });
}

void THtmlEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (const QTextCursor image = ImageAt(event->pos()); !image.isNull() && !isReadOnly())
        ShowImageMenu(image, event->globalPos());
    else
        QTextEdit::contextMenuEvent(event);
}

QTextCursor THtmlEdit::ImageAt(const QPoint& point) const
{
    const QPoint inDocument = point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    // A hit on the right half of a picture counts as one after it.
    for (const int start : {position, position - 1}) {
        if (position < 0 || document()->characterAt(start) != QChar::ObjectReplacementCharacter)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(start);
        cursor.setPosition(start + 1, QTextCursor::KeepAnchor);
        if (cursor.charFormat().isImageFormat())
            return cursor;
    }
    return {};
}

void THtmlEdit::ShowImageMenu(const QTextCursor& image, const QPoint& globalPoint)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QTextImageFormat format = image.charFormat().toImageFormat();
    const auto* frame = qobject_cast<QTextFrame*>(document()->objectForFormat(format));
    const std::pair<QString, QTextFrameFormat::Position> floats[] = {{tr("Align left"), QTextFrameFormat::FloatLeft},
                                                                     {tr("Align right"), QTextFrameFormat::FloatRight},
                                                                     {tr("Inline"), QTextFrameFormat::InFlow}};
    for (const auto& [caption, position] : floats) {
        QAction* entry = menu->addAction(
            caption, this, [image, format, position = position] { QTextCursor(image).insertImage(format, position); });
        entry->setCheckable(true);
        entry->setChecked(position == (frame ? frame->frameFormat().position() : QTextFrameFormat::InFlow));
    }
    menu->addSeparator();
    menu->addAction(tr("Delete"), this, [image] {
        if (confirm(tr("Delete image?")))
            QTextCursor(image).removeSelectedText();
    });
    menu->popup(globalPoint);
}

void PreviewHtml(const QTextDocument& document, QWidget* parent)
{
    QPrintPreviewDialog dialog(parent);
    dialog.setWindowTitle(THtmlEdit::tr("Print Preview"));
    dialog.resize(QSize(1200, 800).boundedTo(dialog.screen()->availableSize()));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter* printer) { document.print(printer); });
    dialog.exec();
}

} // namespace quenley
