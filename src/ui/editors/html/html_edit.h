#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QTextEdit>
#include <QTextListFormat>

namespace quenley {

/// Edits HTML as it looks. Pictures that are dropped or pasted become a part of the HTML itself.
class THtmlEdit : public QTextEdit
{
    Q_DECLARE_TR_FUNCTIONS(THtmlEdit)

public:
    THtmlEdit();

    /// The text that was set, for as long as the user has not changed it.
    QString HTML() const;
    void SetHTML(const QString& html);
    /// Whether the user changed the text that was set, here or in its source.
    bool IsEdited() const { return document()->isModified() || FSource != FLoaded; }
    void InsertHTML(const QString& html);
    /// Markup of blocks of its own, between the text before the caret and the text after it, which keeps its
    /// paragraph's look.
    void InsertBlocks(const QString& html);
    void InsertImage(const QImage& image);
    /// Opens the markup in the code editor.
    void EditSource();

    void SetScale(int percent);
    /// Marks every occurrence, in any letter case.
    void Highlight(const QString& text);

    /// 1 to 6 in a heading, otherwise 0.
    int HeadingLevel() const { return textCursor().blockFormat().headingLevel(); }
    void SetHeadingLevel(int level);
    /// The size in points of the text at the caret, as it is drawn: in a heading, the size of its level.
    int CaretPointSize() const;
    /// The size of the selection, or of what is typed next; in a heading it takes the place of its level's size.
    void SetFontPointSize(int points);
    /// The style of the list around the caret; undefined outside lists.
    QTextListFormat::Style ListStyle() const;
    bool InOrderedList() const { return ListStyle() <= QTextListFormat::ListDecimal; }
    /// An undefined style takes the selected paragraphs out of their list.
    void SetListStyle(QTextListFormat::Style style);
    void Indent(int steps);
    /// The elements around the caret, from the outside in.
    QStringList TagPath() const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// Selects the picture at a point of the viewport; null when there is none.
    QTextCursor ImageAt(const QPoint& point) const;
    void ShowImageMenu(const QTextCursor& image, const QPoint& globalPoint);

    QString FSource;
    QString FLoaded;
    QImage FScaleDevice{1, 1, QImage::Format_RGB32};
};

/// Opens the print preview of a document.
void PreviewHtml(const QTextDocument& document, QWidget* parent);

} // namespace quenley
