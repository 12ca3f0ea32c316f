#pragma once

#include "platform/data/field.h"
#include "platform/grid/cell_style.h"
#include "platform/widgets/editors/editor.h"

namespace quenley {

/// One of the fixed values of a column, with its picture.
struct GridChoice
{
    Value value;
    QString text;
    QIcon icon = {};
};

/// What a column shows in one footer row: a total of the rows that pass the grid's filters, or
/// without `function` the current value of `field`, or without either only what `text` says.
struct GridTotal
{
    std::optional<Aggregate> function = {};
    QString field = {};  ///< by default the column's
    QString format = {}; ///< by default the column's
    std::function<QString(const Value&)> text = {};
    std::function<void(CellStyle&)> style = {};

    bool isEmpty() const { return !function && field.isEmpty() && !text; }
};

/// How one cell is edited, where that differs from row to row.
struct CellInput
{
    Field field;
    Value value;
    std::function<void(const Value&)> write;
    EditorOptions editor = {};
};

/// A column of a grid. The field gives title, format, alignment and editor; a column says only what
/// differs. The same calls declare a column and change it while it is shown:
///
///     .columns({"CODE", GridColumn{"DEBIT"}.title(tr("Turnover|Debit")).sum().negativeRed()})
///     grid.column("DEBIT").hidden(!showAmounts);
class GridColumn
{
public:
    enum class Display { Automatic, CheckBox, IconOnly, Color, Picture, Progress };
    enum class Change { Look, Rows };
    using RowText = std::function<QString(const Row&)>;
    using RowStyle = std::function<void(const Row&, CellStyle&)>;

    using RowInput = std::function<std::optional<CellInput>(const Row&)>;

    /// What the user chose in the grid's settings. It is kept apart from what the program says, so that a stored
    /// choice can neither unlock a column nor outlive the program's formats and colours.
    struct Custom
    {
        bool readOnly = false;
        QString format = {};
        QString editMask = {};
        QColor color = {};
    };

    struct Spec
    {
        QString fieldName;
        QString name;
        QString title;
        QString titleHint;
        QIcon titleIcon;
        bool verticalTitle = false;
        int width = 0;
        int exactWidth = 0;
        bool stretch = false;
        bool fitContent = false;
        bool pinnedRight = false;
        bool hidden = false;
        bool internal = false;
        bool readOnly = false;
        bool elide = true;
        bool hideDuplicates = false;
        bool negativeRed = false;
        bool postAtOnce = false;
        Display display = Display::Automatic;
        std::optional<Qt::Alignment> alignment;
        std::optional<Qt::Alignment> titleAlignment;
        QColor color;
        QString format;
        QString editMask;
        std::vector<GridChoice> choices;
        Lookup lookup;
        QString checkField;
        RowText text;
        RowStyle style;
        std::function<void()> button;
        std::function<void()> titleClick;
        QString buttonIcon; ///< "ellipsis" when empty
        QString buttonHint;
        std::vector<GridTotal> footers;
        GridTotal groupTotal;
        RowText groupText;
        CellStyle groupStyle;
        RowInput input;
        Custom custom;
        int tag = 0;

        QString filter;
        Qt::SortOrder sortOrder = Qt::AscendingOrder;
        int sortRank = 0;  ///< 0 when unsorted; the lowest rank is the first sort key
        int groupRank = 0; ///< 0 when not grouped by; the lowest rank is the outermost level
    };

    GridColumn(QString fieldName);
    GridColumn(const char* fieldName) : GridColumn(QString::fromUtf8(fieldName)) {}

    /// Tells two columns of one field apart; by default a column is named like its field.
    GridColumn& named(QString name);
    /// "|" separates the levels of a title: neighbours share the upper levels that are equal.
    GridColumn& title(QString text);
    GridColumn& titleHint(QString text);
    /// A click on the column's title runs this in place of sorting by the column.
    GridColumn& onTitleClick(std::function<void()> handler);
    /// Shown in place of the title's text, which becomes the hint.
    GridColumn& titleIcon(QIcon icon);
    GridColumn& verticalTitle(bool on = true);

    /// In pixels; widened where the title or a date would not fit. By default it suits the field.
    GridColumn& width(int pixels);
    /// The width that the user chose, which is taken as it is. 0 returns to the declared one.
    GridColumn& exactWidth(int pixels);
    /// Takes the room that the other columns leave.
    GridColumn& stretch(bool on = true);
    /// At least as wide as the texts of the rows shown, with their indent in a tree: for short codes that must never
    /// be cut off. The user's own width still holds.
    GridColumn& fitContent(bool on = true);
    /// Stays in sight at the far edge while the others scroll.
    GridColumn& pinnedRight(bool on = true);
    /// Until the user shows it.
    GridColumn& hidden(bool on = true);
    /// Hidden, and not offered to the user.
    GridColumn& internal(bool on = true);

    GridColumn& align(Qt::Alignment alignment);
    /// Of the title's lowest level; by default that of the cells.
    GridColumn& alignTitle(Qt::Alignment alignment);
    /// A pattern of formatValue(), in place of the field's.
    GridColumn& format(QString pattern);
    GridColumn& color(QColor background);
    GridColumn& negativeRed(bool on = true);
    GridColumn& elide(bool on);
    GridColumn& hideDuplicates(bool on = true);
    /// Replaces the text shown, which is then also what sorts and filters. With it, a column needs
    /// no field.
    GridColumn& text(RowText handler);
    /// Runs before the grid's own style handler.
    GridColumn& style(RowStyle handler);
    /// A check box for a 0/1 column, only the icon of a choice, a colour, an image, or a percentage bar.
    GridColumn& showAs(Display display);
    GridColumn& checkBox() { return showAs(Display::CheckBox); }
    GridColumn& iconOnly() { return showAs(Display::IconOnly); }
    /// A check box before the text, bound to another field.
    GridColumn& checkedBy(QString booleanField);
    GridColumn& choices(std::vector<GridChoice> list);
    GridColumn& lookup(DataSet& source, QString keyField, QString textField, QStringList listFields = {});

    GridColumn& readOnly(bool on = true);
    /// As QLineEdit's input mask.
    GridColumn& editMask(QString mask);
    /// The record is posted as soon as this column was edited.
    GridColumn& postAtOnce(bool on = true);
    /// A button in the focused cell, "…" unless an icon is named, also pressed by Ctrl+Enter. It sets the cell, so
    /// it is offered only where the cell may be edited, unless the column or the whole grid is read-only and the
    /// button its way in or a command of the record.
    GridColumn& button(std::function<void()> handler, QString iconName = {}, QString hint = {});

    /// Edits each cell as the handler says, or not at all; goes with text(), and needs no field.
    GridColumn& input(RowInput handler);
    GridColumn& customise(Custom choices);

    GridColumn& footer(GridTotal total, int footerRow = 0);
    GridColumn& footerText(QString text, int footerRow = 0);
    GridColumn& sum(QString format = {}) { return footer({.function = Aggregate::Sum, .format = std::move(format)}); }
    GridColumn& count() { return footer({.function = Aggregate::Count}); }
    /// What each group shows in this column; by default the total of the first footer row.
    GridColumn& groupTotal(GridTotal total);

    /// Columns of equal rank sort and group in the order of the columns. Rank 0 turns it off.
    GridColumn& sorted(Qt::SortOrder order = Qt::AscendingOrder, int rank = 1);
    GridColumn& grouped(int rank = 1);
    /// The caption of a group, from its first row; by default the column's title and text.
    GridColumn& groupText(RowText handler);
    GridColumn& groupStyle(CellStyle style);
    /// What the filter row holds: see ColumnFilter.
    GridColumn& filter(QString expression);
    GridColumn& tag(int tag);

    const Spec& spec() const { return m_spec; }
    const QString& name() const { return m_spec.name.isEmpty() ? m_spec.fieldName : m_spec.name; }
    int tag() const { return m_spec.tag; }
    /// Counts up from 0 in the order the columns were added to their grid.
    int id() const { return m_id; }
    bool isVisible() const { return !m_spec.hidden && !m_spec.internal; }
    bool isReadOnly() const { return m_spec.readOnly || m_spec.custom.readOnly; }
    /// All levels, separated by "|".
    QString title() const;
    /// The title in one line, for menus and messages.
    QString caption() const;

    /// The field with this column's format, choices and lookup; null while there is none.
    const Field* field() const;
    int fieldIndex() const { return m_fieldIndex; }
    FieldType type() const;
    Display display() const;
    Qt::Alignment alignment() const;
    Qt::Alignment titleAlignment() const;
    /// Whether the text says something other than the value, as a lookup's does.
    bool hasOwnText() const;
    /// Whether its cells show words, which a grid that wraps its texts wraps: a text's, or a number's own text.
    bool showsWords() const { return !isNumeric(type()) || hasOwnText(); }
    const GridTotal& groupTotal() const;

    Value value(RowId id) const;
    QString text(RowId id) const;
    QString editText(RowId id) const;

    /// The column's own part of a cell's style.
    CellStyle style(RowId id) const;
    /// The editor that suits the column, for a cell with that value.
    CellInput inputFor(Value value, std::function<void(const Value&)> write) const;
    /// What stands for a check box where there is only text.
    static QString checkText(bool checked);

private:
    friend class GridColumns;

    template <typename Member, typename New>
    GridColumn& set(Member& member, New value, Change change = Change::Look);
    void bind(const DataSet* dataSet);

    Spec m_spec;
    int m_id = -1;
    const DataSet* m_dataSet = nullptr;
    int m_fieldIndex = -1;
    std::optional<Field> m_ownField;
    std::function<void(Change)> m_changed;
};

} // namespace quenley
