#pragma once

#include "platform/office/office_document.h"
#include "platform/office/package/content_controls.h"

namespace quenley {

/// A DOCVARIABLE, DOCPROPERTY or variable field of a table's cell.
struct TableField
{
    /// As Word writes it ("DOCVARIABLE Name \* MERGEFORMAT"); empty for a field that the office keeps without one.
    QString code;
    /// What the field refers to, without keyword, quotes and switches.
    QString name;
};

/// A table of an open text document. Rows and columns count from 1.
class TextTable
{
public:
    explicit TextTable(RemoteObject table) : m_table(std::move(table)) {}

    int rowCount() const;
    int columnCount() const;
    QString text(int row, int column) const;
    /// What the DOCVARIABLE and DOCPROPERTY fields of a cell refer to, without keyword, quotes and switches.
    QStringList fieldNames(int row, int column) const;
    /// The fields of a cell, with their codes where the office keeps them.
    QList<TableField> fields(int row, int column) const;
    /// Replaces the last row by one whose first cell holds a document.
    void replaceLastRow(const QByteArray& content, OfficeFormat format);

private:
    RemoteObject cell(int row, int column) const;

    RemoteObject m_table;
};

/// The parts of a document that Word keeps apart. Headers and footers are those of the first section; "even pages" are
/// the left ones.
enum class TextStory {
    MainText,
    Endnotes,
    TextFrames,
    PrimaryHeader,
    PrimaryFooter,
    EvenPagesHeader,
    EvenPagesFooter,
    FirstPageHeader,
    FirstPageFooter,
};

/// An open word-processing document.
class TextDocument : public OfficeDocument
{
    Q_DECLARE_TR_FUNCTIONS(TextDocument)

public:
    explicit TextDocument(const QByteArray& content = {}, OfficeFormat format = OfficeFormat::Docx);

    /// The main text, with "\n" between paragraphs.
    QString text() const;
    void appendText(const QString& text);
    /// Those of the main text, headers, footers and text boxes.
    QList<TextTable> tables() const;
    /// The tables, not those nested in them, of the first story of a kind: the main text, the first endnote, the
    /// first text frame, or a header or footer of the first section. A section whose even pages or first page show
    /// what the others show has no story of its own for them, and so no tables there.
    QList<TextTable> tables(TextStory story) const;

    // Content controls, which only Office Open XML documents have. A bound one shows its node of a custom XML part,
    // and what the user types into it goes to that node.

    /// Without those that the user has deleted.
    QList<ContentControl> contentControls() const;
    QString textOf(const ContentControl& control) const;
    /// The page on which the control begins, from 1.
    int pageOf(const ContentControl& control) const;
    /// These two also change a locked control, which stays locked.
    void setText(const ContentControl& control, const QString& text);
    void setContent(const ContentControl& control, const QByteArray& content, OfficeFormat format);
    /// These two remove the control, for a format that has none.
    void replaceByPropertyField(const ContentControl& control, const QString& property);
    void replaceByTextBox(const ContentControl& control, const QString& name);
    /// Removes the control and leaves what it shows as ordinary text.
    void unwrap(const ContentControl& control);

    // Custom document properties, and the DOCPROPERTY fields that show them.

    QStringList propertyNames() const;
    /// Invalid when there is none.
    QVariant property(const QString& name) const;
    /// Adds or replaces a text, a number or a Boolean.
    void setProperty(const QString& name, const QVariant& value);
    void updatePropertyFields();
    /// What the first field of a property shows.
    std::optional<QString> propertyFieldText(const QString& name) const;

    QStringList textBoxNames() const;
    QString textBoxText(const QString& name) const;
    void setTextBoxText(const QString& name, const QString& text);

protected:
    std::function<void()> prepare(OfficePackage& package) override;
    void beforeSaving(OfficeFormat format) override;
    void restore(OfficePackage& saved) const override;
    void storeBoundContent() override;
    void showBoundContent() override;

private:
    void nameTextBoxes();
    RemoteObject bookmarkOf(const ContentControl& control) const;
    RemoteObject guardedContent(const ContentControl& control) const;
    RemoteObject removeControl(const ContentControl& control);
    RemoteObject userProperties() const;
    RemoteObject storyText(TextStory story) const;
    std::vector<RemoteObject> propertyFields() const;
    QMap<QString, RemoteObject> textBoxes() const;

    ContentControlMarks m_marks;
    /// By control, the text that it had when it was last in step with its node.
    QHash<QString, QString> m_boundTexts;
};

} // namespace quenley
