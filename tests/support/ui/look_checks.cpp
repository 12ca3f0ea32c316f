#include "support/ui/look_checks.h"

#include "support/ui/ui_driver.h"

#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/model/grid_model.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/editors/editor.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace quenley::test {
namespace {

/// How far short of a list's right edge its columns may end.
constexpr int kShortColumns = grid_metrics::kMinimumColumn;
/// How much wider than it asks a tab may be drawn.
constexpr int kStretchedTab = 8;
/// How far from its bar's edge a caption that leads the bar begins at least, as a button's icon does.
constexpr int kCaptionFromBarsEdge = 6;
/// How far from a window's edge its buttons stand at least.
constexpr int kButtonFromWindowsEdge = 4;

QString describe(const QWidget& widget, const QString& text)
{
    return QString("%1 \"%2\": \"%3\"").arg(widget.metaObject()->className(), widget.objectName(), text);
}

/// What an icon draws at the size of a list's cell, to tell two pictures apart.
QByteArray drawingOf(const QIcon& icon)
{
    const QImage picture = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    return {reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()};
}

/// A list of values marks each value by a picture of its own, and none by About's, which reads as the command: the
/// department type "Services" drew it. About's picture is drawn anew each time: it takes the colours of the palette at
/// hand, as the values' pictures do.
QStringList choicePictureFaults(const QWidget& widget, const GridColumn& column)
{
    const QByteArray about = drawingOf(icon("about"));
    QStringList faults;
    QHash<QByteArray, QString> drawnBy;
    for (const GridChoice& choice : column.spec().choices) {
        if (choice.icon.isNull())
            continue;
        const QByteArray drawing = drawingOf(choice.icon);
        if (drawing == about)
            faults << describe(widget, column.caption()) + "'s value \"" + choice.text + "\" draws About's picture";
        // Values of one caption, as the marks of several reviewers may be, are one to the reader.
        else if (const auto other = drawnBy.constFind(drawing); other != drawnBy.cend() && *other != choice.text)
            faults << describe(widget, column.caption()) + "'s value \"" + choice.text + "\" draws the picture of \"" +
                          *other + "\"";
        drawnBy.insert(drawing, choice.text);
    }
    return faults;
}

/// A label shows its ampersands as they stand unless it names a buddy.
bool showsAmpersands(const QLabel& label)
{
    return !label.buddy() && label.textFormat() != Qt::RichText && !Qt::mightBeRichText(label.text());
}

/// The editor that a label stands for, shown in the window, or null.
const Editor* labelledEditor(const QLabel& label, const QWidget& window)
{
    QWidget* buddy = label.buddy();
    return buddy && buddy->isVisibleTo(&window) ? Editor::of(buddy) : nullptr;
}

/// What the caption of an editor, on its label or on its own check box, tells the reader that it should not: nothing,
/// where `mayBeEmpty` does not allow it, or the name of the editor's field, which was given no label. The layout marks
/// a required field's label with " *"; a window's own label may end with a colon.
QString editorCaptionFault(QString caption, const Editor& editor, bool mayBeEmpty)
{
    caption.remove(QRegularExpression("&(?!&)"));
    caption = caption.trimmed();
    if (caption.endsWith('*') || caption.endsWith(':'))
        caption.chop(1);
    caption = caption.trimmed();
    if (caption.isEmpty())
        return mayBeEmpty ? QString() : "labels its editor with nothing";
    if (isFieldsOwnName(caption, editor.field()))
        return "labels its editor with its field's name";
    return {};
}

/// The texts of a picture drawn in a scene, such as a chart's legend and labels, that were shortened to fit and do not
/// show whole as their tooltip either.
QStringList cutShortTexts(const QGraphicsView& view)
{
    QStringList cut;
    if (!view.scene())
        return cut;
    for (const QGraphicsItem* item : view.scene()->items()) {
        QString text;
        if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            text = simple->text();
        else if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
            text = rich->toPlainText();
        text = text.trimmed();
        if (item->isVisible() && item->toolTip().isEmpty() && (text.endsWith(QChar(0x2026)) || text.endsWith("...")))
            cut << text;
    }
    return cut;
}

/// The texts of the rows in sight of a tree that wraps its cells' text but keeps a row too low for all its lines, so
/// that the cell shows its text cut short.
QStringList cutShortCells(const QTreeView& view)
{
    QStringList cut;
    if (!view.wordWrap() || !view.model())
        return cut;
    const QRect sight = view.viewport()->rect();
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    for (QModelIndex row = view.indexAt(sight.topLeft() + QPoint(1, 1)); row.isValid(); row = view.indexBelow(row)) {
        if (view.visualRect(row).top() > sight.bottom())
            break;
        for (int column = 0; column < view.model()->columnCount(row.parent()); ++column) {
            const QModelIndex cell = row.siblingAtColumn(column);
            const QString text = cell.data(Qt::DisplayRole).toString();
            const QRect rect = view.visualRect(cell);
            if (view.isColumnHidden(column) || text.isEmpty() || rect.isEmpty())
                continue;
            int width = rect.width() - 2 * margin;
            if (!cell.data(Qt::DecorationRole).isNull())
                width -= view.iconSize().isValid() ? view.iconSize().width() + 2 * margin
                                                   : view.style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * margin;
            const QVariant font = cell.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
            if (metrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text).height() >
                rect.height())
                cut << text;
        }
    }
    return cut;
}

/// Visits each record's cell in sight: its row and its line's row number, its column, its style, and its place on the
/// viewport within its pane.
void forEachRecordCellInSight(
    GridView& view,
    const std::function<void(const GridRow&, int, const GridColumn&, const CellStyle&, const QRect&)>& visit)
{
    const GridGeometry& places = view.places();
    const GridModel& model = view.grid().model();
    const std::vector<GridGeometry::Slot>& columns = places.columnSlots();
    for (const GridGeometry::Line& line : places.lines()) {
        const GridRow& row = model.rows().at(line.row);
        if (row.kind != GridRow::Kind::Record)
            continue;
        for (int column = 0; column < std::ssize(columns); ++column) {
            const GridColumn& shown = *columns[column].column;
            const QRect laid = places.cellRect(line.row, column);
            visit(row, line.row, shown, model.style(row, shown), view.mirrored(laid & places.paneOf(column, laid)));
        }
    }
}

/// The cells in sight whose corner mark hardly stands out from the ground it is drawn on, with their contrast: a mark
/// coloured for a light list, a dark green say, all but vanishes on the current row of a dark one.
QStringList faintCornerMarks(GridView& view)
{
    QStringList faint;
    std::optional<QImage> picture;
    forEachRecordCellInSight(view, [&](const GridRow&, int line, const GridColumn& shown, const CellStyle& look,
                                       const QRect& cell) {
        // The current cell's outline in the accent crosses its mark.
        const bool current = line == view.grid().currentRow() && &shown == view.grid().currentColumn();
        if (!look.cornerMark.isValid() || current || cell.width() < 16 || cell.height() < 12)
            return;
        if (!picture)
            picture = view.viewport()->grab().toImage();
        const bool right = look.cornerMarkAt == Qt::TopRightCorner || look.cornerMarkAt == Qt::BottomRightCorner;
        const bool bottom = look.cornerMarkAt == Qt::BottomLeftCorner || look.cornerMarkAt == Qt::BottomRightCorner;
        const bool atRight = right != view.isRightToLeft();
        // Inside the mark, by its right angle, and beside it on the same edge, where only the cell's ground is.
        const int x = atRight ? cell.right() - 2 : cell.left() + 1;
        const int y = bottom ? cell.bottom() - 2 : cell.top() + 1;
        const QColor mark = picture->pixelColor(x, y);
        const QColor ground = picture->pixelColor(atRight ? x - 7 : x + 7, y);
        if (const double contrast = contrastRatio(mark, ground); contrast < kVisibleContrast)
            faint << QString("\"%1\" in row %2: contrast %3").arg(shown.caption()).arg(line).arg(contrast, 0, 'f', 2);
    });
    return faint;
}

/// The columns of the current row in sight whose cells of a colour of their own hardly differ from that colour, with
/// their contrast: on such a row, a sample's chosen one say, the user cannot tell the current row from the others.
QStringList faintCurrentRow(GridView& view)
{
    // A plain current row stands out from its list's white by 1.14 in a light palette; a sliver less is still seen.
    constexpr double kCurrentContrast = 1.08;
    QStringList faint;
    std::optional<QImage> picture;
    forEachRecordCellInSight(view, [&](const GridRow& row, int line, const GridColumn& shown, const CellStyle& look,
                                       const QRect& cell) {
        // The current cell has its outline, a selected one the selection's shade.
        if (line != view.grid().currentRow() || !look.background.isValid() || look.cornerMark.isValid() ||
            &shown == view.grid().currentColumn() || view.grid().selection().contains(row.id, &shown) ||
            cell.width() < 8 || cell.height() < 8)
            return;
        if (!picture)
            picture = view.viewport()->grab().toImage();
        // By the cell's corner, inside its lines and short of its text.
        const QColor ground = picture->pixelColor(cell.left() + 2, cell.top() + 2);
        if (const double contrast = contrastRatio(ground, themedBackground(look.background));
            contrast < kCurrentContrast)
            faint << QString("\"%1\" in row %2: contrast %3").arg(shown.caption()).arg(line).arg(contrast, 0, 'f', 2);
    });
    return faint;
}

/// The columns of a grid, one for each, whose cells in sight draw an icon wider than the cell leaves it.
QStringList cutIcons(GridView& view)
{
    QStringList cut;
    const GridGeometry& places = view.places();
    const GridModel& model = view.grid().model();
    const std::vector<GridGeometry::Slot>& columns = places.columnSlots();
    for (int column = 0; column < std::ssize(columns); ++column) {
        for (const GridGeometry::Line& line : places.lines()) {
            const GridRow& row = model.rows().at(line.row);
            if (row.kind != GridRow::Kind::Record)
                continue;
            const CellStyle look = model.style(row, *columns[column].column);
            const QRect cell = places.cellRect(line.row, column);
            const QRect icon = places.parts(row, column, look, cell).icon;
            const bool drawn =
                !look.icon.isNull() || columns[column].column->display() == GridColumn::Display::IconOnly;
            if (drawn && !icon.isEmpty() && !cell.contains(icon)) {
                cut << QString("\"%1\": %2 of %3 pixels")
                           .arg(columns[column].column->caption())
                           .arg((icon & cell).width())
                           .arg(icon.width());
                break;
            }
        }
    }
    return cut;
}

/// Whether a chart has a value to draw: a series with a value for some category or slice.
bool hasSomethingToDraw(const Chart& chart)
{
    return std::ranges::any_of(chart.series, [](const Chart::Series& series) { return !series.values.isEmpty(); });
}

/// Whether the widget is a part of one of Qt's own dialogs, for files, colours, fonts and printing.
bool inQtsOwnDialog(const QWidget& widget)
{
    for (const QWidget* part = &widget; part; part = part->parentWidget()) {
        for (const char* dialog : {"QFileDialog", "QColorDialog", "QFontDialog", "QPrintDialog", "QPageSetupDialog"})
            if (part->inherits(dialog))
                return true;
    }
    return false;
}

/// Whether the window stands in a dark palette.
/// The texts of the commands that a bar shows the user.
QStringList shownCommands(const QWidget& bar, const QWidget& window)
{
    QStringList shown;
    for (const QAbstractButton* button : bar.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&window))
            shown << (button->text().isEmpty() ? button->toolTip() : button->text());
    return shown;
}

/// Whether a status bar shows the user anything: a command, a text, a picture, progress or an editor.
bool showsAnything(const QStatusBar& bar, const QWidget& window)
{
    if (!bar.currentMessage().isEmpty())
        return true;
    for (const QWidget* part : bar.findChildren<QWidget*>()) {
        if (!part->isVisibleTo(&window))
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(part)) {
            if (!label->text().isEmpty() || !label->pixmap().isNull())
                return true;
        } else if (qobject_cast<const QAbstractButton*>(part) || qobject_cast<const QProgressBar*>(part) ||
                   qobject_cast<const QLineEdit*>(part) || qobject_cast<const QComboBox*>(part)) {
            return true;
        }
    }
    return false;
}

/// Whether a line or a tone of its own sets the top of a bar apart from the window's colour.
bool setApartAtItsTop(QWidget& bar)
{
    const QImage drawn = bar.grab().toImage();
    if (drawn.isNull())
        return true;
    const QColor window = bar.palette().color(bar.backgroundRole());
    int other = 0;
    for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixelColor(x, 0).rgb() != window.rgb())
            ++other;
    // The buttons' own outlines may reach the top row here and there; a line takes most of it.
    return other * 2 >= drawn.width();
}

bool isDark(const QWidget& window)
{
    return window.palette().color(QPalette::Window).lightness() < 128;
}

/// A pane that shows paper, such as a page of a preview or an office document, is white in every palette.
bool showsPaper(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* each = &widget; each; each = each == &window ? nullptr : each->parentWidget()) {
        if (each->property(kPaperProperty).toBool())
            return true;
    }
    return false;
}

/// Whether most of a pane's ground is white, as it is when it keeps the colours of a light palette.
bool standsWhite(QWidget& pane)
{
    constexpr int kStep = 4;
    const QImage picture = pane.grab().toImage();
    int white = 0, all = 0;
    for (int y = 0; y < picture.height(); y += kStep) {
        for (int x = 0; x < picture.width(); x += kStep, ++all)
            white += QColor(picture.pixel(x, y)).lightness() >= 235;
    }
    return all > 0 && white * 2 > all;
}

/// Whether the wide frame around a pane's viewport, such as a margin drawn as its frame, is mostly white, as it is
/// when its colour was taken from a light palette and kept.
bool framedWhite(QAbstractScrollArea& pane)
{
    const QImage picture = pane.grab().toImage();
    const QRect inside = pane.viewport()->geometry();
    int white = 0, all = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            if (inside.contains(x, y))
                continue;
            ++all;
            white += QColor(picture.pixel(x, y)).lightness() >= 235;
        }
    }
    return all > 0 && white * 2 > all;
}

/// What a picture drawn for a light palette leaves behind when it is put on a dark palette's ground: check boxes white
/// inside; letters drawn in white whose insides became the ground, so that only their light rims show; letters whose
/// strokes are broken, the shades along their edges turned dark; and black letters of a paper that became the
/// ground.
QStringList lightRemnants(QWidget& window)
{
    const QImage picture = window.grab().toImage();
    const QRgb ground = window.palette().color(QPalette::Window).rgb();
    const int width = picture.width();
    const auto light = [&](int x, int y) { return QColor(picture.pixel(x, y)).lightness() >= 240; };
    // A check box's inside is a light square of 7 to 16 pixels, filled; letters are thinner, and paper is larger.
    bool box = false;
    std::vector<bool> seen(size_t(width) * picture.height(), false);
    // A rim: the ground, one or two pixels of it, between light pixels.
    int rims = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (x > 0 && x + 2 < width && picture.pixel(x, y) == ground && light(x - 1, y) &&
                (light(x + 1, y) || (picture.pixel(x + 1, y) == ground && light(x + 2, y))))
                ++rims;
            if (seen[size_t(y) * width + x] || !light(x, y))
                continue;
            QRect bounds(x, y, 1, 1);
            int area = 0;
            std::vector<QPoint> waiting{{x, y}};
            seen[size_t(y) * width + x] = true;
            while (!waiting.empty()) {
                const QPoint at = waiting.back();
                waiting.pop_back();
                ++area;
                bounds |= QRect(at, QSize(1, 1));
                for (const QPoint next : {at + QPoint(1, 0), at - QPoint(1, 0), at + QPoint(0, 1), at - QPoint(0, 1)}) {
                    if (picture.rect().contains(next) && !seen[size_t(next.y()) * width + next.x()] &&
                        light(next.x(), next.y())) {
                        seen[size_t(next.y()) * width + next.x()] = true;
                        waiting.push_back(next);
                    }
                }
            }
            const auto boxSized = [](int side) { return side >= 7 && side <= 16; };
            box = box || (boxSized(bounds.width()) && boxSized(bounds.height()) &&
                          area * 5 >= bounds.width() * bounds.height() * 4);
        }
    }
    // A stroke broken into dots: a light pixel whose neighbours are all dark. Letters drawn whole are lines, or dots
    // edged by their lighter shades.
    int dots = 0;
    // The shades of black letters' edges, neutral greys, that lie on the ground. An icon has a few.
    QSet<QRgb> blackEdges;
    const auto lightness = [&](int x, int y) { return QColor(picture.pixel(x, y)).lightness(); };
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const int own = lightness(x, y);
            if (own >= 170) {
                int lightest = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        lightest = (dx || dy) ? std::max(lightest, lightness(x + dx, y + dy)) : lightest;
                dots += lightest < 120;
            }
            const QRgb colour = picture.pixel(x, y);
            const bool grey =
                std::abs(qRed(colour) - qGreen(colour)) <= 3 && std::abs(qGreen(colour) - qBlue(colour)) <= 3;
            if (grey && own >= 8 && own <= 100 &&
                (picture.pixel(x - 1, y) == ground || picture.pixel(x + 1, y) == ground ||
                 picture.pixel(x, y - 1) == ground || picture.pixel(x, y + 1) == ground))
                blackEdges.insert(colour);
        }
    }
    QStringList remnants;
    if (box)
        remnants << "a check box white inside";
    if (dots >= 12)
        remnants << "letters whose strokes are broken";
    if (blackEdges.size() >= 20)
        remnants << "black letters on the ground";
    // A few such pixels may be a picture's own; a caption drawn hollow has dozens.
    if (rims >= 12)
        remnants << "letters drawn hollow";
    return remnants;
}

/// Whether the widget is a plain box of controls, shown among others in its parent's layout, whose controls are all
/// hidden: it draws nothing, yet the layout puts its spacing beside it, a gap that no other row of the window has. Qt's
/// own parts aside.
bool keepsRoomForNothing(const QWidget& box)
{
    if (box.metaObject() != &QWidget::staticMetaObject || box.isWindow() || !box.layout() ||
        box.objectName().startsWith("qt_") || inQtsOwnDialog(box))
        return false;
    const QLayout* outer = box.parentWidget() ? box.parentWidget()->layout() : nullptr;
    if (!outer || outer->indexOf(&box) < 0 || outer->count() < 2 || outer->spacing() == 0)
        return false;
    const QList<QWidget*> controls = box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return !controls.isEmpty() &&
           std::ranges::all_of(controls, [](const QWidget* control) { return control->isHidden(); });
}

/// How far a list or text box that its own maximum keeps lower than the room its frame gives it falls short: its
/// layout then centres it, with gaps above and below that no other part of the window has. Zero when it fills its
/// room.
int floatingBy(const QAbstractScrollArea& pane)
{
    const QWidget* frame = pane.parentWidget();
    if (!frame || !frame->layout() || pane.maximumHeight() >= QWIDGETSIZE_MAX || pane.height() < pane.maximumHeight())
        return 0;
    // Its room is the frame's only when nothing else shows there, such as a caption above it.
    const QLayout& layout = *frame->layout();
    for (int i = 0; i < layout.count(); ++i) {
        const QWidget* other = layout.itemAt(i)->widget();
        if (!other || (other != &pane && other->isVisibleTo(frame)))
            return 0;
    }
    return layout.contentsRect().height() - pane.height();
}

} // namespace

bool isRawCaption(const QString& caption)
{
    // Object names of commands and controls ("acItemEdit", "lbName", "tsGeneral"), property names run together
    // ("DocumentScore"), field names in capitals ("ITEM_NAME"), and translation keys ("engagement.title").
    static const QRegularExpression raw(
        R"(^(?:(?:ac|lb|bt|btn|gb|ed|cb|chk|tab|ts|fra|pnl|grd|gr|me|rb|dt)[A-Z]\w*|[A-Z][a-z]+(?:[A-Z][a-z]+)+|)"
        R"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+|[a-z]+(?:\.[a-z]+)+)$)");
    QString plain = caption;
    plain.remove(QRegularExpression("&(?!&)"));
    return raw.match(plain.trimmed()).hasMatch();
}

bool isFieldsOwnName(const QString& caption, const Field& field)
{
    QString plain = caption;
    plain.remove(QRegularExpression("&(?!&)"));
    plain = plain.trimmed();
    // A field without a label gives its name as its label: the very string, not a copy.
    const bool unlabelled = &field.label() == &field.name();
    return unlabelled && !plain.isEmpty() && plain == field.name() && plain.toUpper() == plain &&
           plain.toLower() != plain;
}

namespace {

bool standsAsItsName(const GridColumn& column)
{
    return column.field() && isFieldsOwnName(column.caption(), *column.field());
}

} // namespace

void forEachOtherPage(QWidget& window, const std::function<void(QTabWidget& tabs, int page)>& shown)
{
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window))
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            shown(*tabs, i);
            if (QWidget* page = tabs->widget(i))
                forEachOtherPage(*page, shown);
        }
        tabs->setCurrentIndex(current);
    }
}

QStringList commandFaults(const QAction& command)
{
    QStringList faults;
    const QString name = command.objectName();
    if (command.isSeparator())
        return faults;
    if (command.icon().isNull())
        faults << name + " has no icon";
    if (command.text().trimmed().isEmpty())
        faults << name + " has no text";
    else if (isRawCaption(command.text()))
        faults << name + " is captioned \"" + command.text() + "\"";
    return faults;
}

namespace {

/// A time of day, a start or an end, reads to the minute, as the timesheets show it; to the second it reads as a log's
/// stamp.
const QRegularExpression timeToTheSecond(R"(\d:\d\d:\d\d)");

/// A drop-down of several columns heads them with the labels of its list's fields: one that has none shows the
/// database's column names ("TYPE_CODE", "TYPE_NAME").
QStringList rawDropDownTitles(const Field& field)
{
    const Lookup& lookup = field.lookup();
    const DataSet* list = lookup.dataSet();
    QStringList raw;
    if (!list || lookup.listFields.size() < 2)
        return raw;
    for (const QString& column : lookup.listFields) {
        const QString title = list->hasField(column) ? list->field(column).label().section('|', -1) : column;
        if (isRawCaption(title) || (list->hasField(column) && isFieldsOwnName(title, list->field(column))))
            raw << title;
    }
    return raw;
}

/// Whether the window takes anything from the user: an editor that is not locked, a text, number or choice of Qt's
/// that is not read-only, a box to tick, or a list over data that may be changed. A list's own search and filter boxes
/// and an editor's own parts count with their list or editor.
/// Whether the widget is shown in the window, or would be on another page of a pile of pages such as a tab's.
bool shownOnSomePage(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* up = &widget; up && up != &window; up = up->parentWidget()) {
        if (up->isHidden() && !qobject_cast<const QStackedWidget*>(up->parentWidget()))
            return false;
    }
    return true;
}

/// Whether the style draws the box as one that takes input: enabled, neither read-only nor marked locked.
bool drawnAsInput(const QWidget& widget)
{
    if (!widget.isEnabled() || widget.property(kLockedProperty).toBool())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget))
        return !text->isReadOnly();
    if (const auto* number = qobject_cast<const QAbstractSpinBox*>(&widget))
        return !number->isReadOnly();
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractButton*>(&widget);
}

bool takesInput(QWidget& window, bool onEveryPage = false)
{
    const auto within = [](const QWidget* widget, const auto& isOwner) {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (isOwner(up))
                return true;
        }
        return false;
    };
    const auto isOwner = [](const QWidget* widget) {
        return qobject_cast<const DataGrid*>(widget) || Editor::of(const_cast<QWidget*>(widget));
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const bool shown = onEveryPage ? shownOnSomePage(*widget, window) : widget->isVisibleTo(&window);
        if (!shown || !widget->isEnabled() || within(widget, isOwner))
            continue;
        // The code editor is known by its class's name: the programs that look at windows without one need not link
        // it.
        if (widget->inherits("quenley::CodeEditor")) {
            if (!widget->property("readOnly").toBool())
                return true;
        } else if (const Editor* editor = Editor::of(widget)) {
            if (!editor->isLocked())
                return true;
        } else if (const auto* grid = qobject_cast<const DataGrid*>(widget)) {
            if (grid->dataSet() && !grid->dataSet()->isReadOnly())
                return true;
        } else if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
            if (!line->isReadOnly())
                return true;
        } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
            if (!text->isReadOnly())
                return true;
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
            if (!rich->isReadOnly())
                return true;
        } else if (const auto* number = qobject_cast<const QAbstractSpinBox*>(widget)) {
            if (!number->isReadOnly())
                return true;
        } else if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
                   qobject_cast<const QRadioButton*>(widget)) {
            return true;
        }
    }
    return false;
}

/// Rows of one-line boxes of a form, one under another with nothing between them, that stand further apart than the
/// rows of a form do: as a column's rows stood when each kept the window's margin above and below it.
QStringList rowsFarApart(QWidget& window)
{
    QList<std::pair<QRect, QString>> boxes;
    QList<QRect> others;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        const QRect place(widget->mapTo(&window, QPoint()), widget->size());
        if (const Editor* editor = Editor::of(widget);
            editor && widget->height() <= 2 * widget->fontMetrics().height() && !qobject_cast<QAbstractButton*>(widget))
            boxes.append({place, editor->field().label()});
        else if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                 qobject_cast<QAbstractScrollArea*>(widget))
            others << place;
    }
    constexpr int kFarthest = 2 * spacing::kWindowMargin;
    QStringList faults;
    for (const auto& [upper, caption] : boxes) {
        const std::pair<QRect, QString>* below = nullptr;
        for (const auto& box : boxes) {
            const QRect& lower = box.first;
            if (lower.top() > upper.bottom() && lower.left() < upper.right() && upper.left() < lower.right() &&
                (!below || lower.top() < below->first.top()))
                below = &box;
        }
        if (!below)
            continue;
        const QRect between(QPoint(std::max(upper.left(), below->first.left()), upper.bottom() + 1),
                            QPoint(std::min(upper.right(), below->first.right()), below->first.top() - 1));
        const int gap = between.height();
        if (gap <= 2 * spacing::kItems || gap > kFarthest ||
            std::ranges::any_of(others, [&](const QRect& other) { return other.intersects(between); }))
            continue;
        faults << QString("\"%1\" and \"%2\" under it stand %3 pixels apart, where the rows of a form stand %4")
                      .arg(caption, below->second)
                      .arg(gap)
                      .arg(spacing::kItems);
    }
    return faults;
}

} // namespace

QStringList lookFaults(QWidget& window)
{
    // A text set just now has posted its layout request; judge the layout it gets, not the one before it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    if (window.windowTitle().contains("&&") || isRawCaption(window.windowTitle()))
        faults << "The window is titled \"" + window.windowTitle() + "\"";
    const bool dark = isDark(window);
    // A window drawn whole as one picture, as the office draws its dialogs, takes no colour of the palette by itself.
    if (dark && window.isWindow() && window.findChildren<QWidget*>().isEmpty() && !showsPaper(window, window) &&
        window.width() >= 100 && window.height() >= 60) {
        if (standsWhite(window))
            faults << describe(window, window.windowTitle()) + " stands white in a dark palette";
        for (const QString& remnant : lightRemnants(window))
            faults << describe(window, window.windowTitle()) + " shows " + remnant + " in a dark palette";
    }
    // Where a window's own buttons keep their room from its frame, its lists and text boxes keep the same room; one
    // against the frame beside them looks cut from a larger window.
    const auto insetFromEdges = [&window](const QWidget& widget) {
        const QRect place(widget.mapTo(&window, QPoint(0, 0)), widget.size());
        return place.left() >= kButtonFromWindowsEdge && window.width() - place.right() - 1 >= kButtonFromWindowsEdge;
    };
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    const bool buttonsKeepRoom =
        window.isWindow() && std::ranges::any_of(buttons, [&](const QPushButton* button) {
            return button->isVisibleTo(&window) && !inQtsOwnDialog(*button) && insetFromEdges(*button);
        });
    for (QWidget* widget : window.findChildren<QWidget*>() + QList{&window}) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto* pane = qobject_cast<QAbstractScrollArea*>(widget); pane && buttonsKeepRoom &&
                                                                     !inQtsOwnDialog(*pane) && pane->width() >= 100 &&
                                                                     pane->height() >= 60 && !insetFromEdges(*pane))
            faults << describe(*widget, window.windowTitle()) +
                          " stands against the window's edge, where its buttons keep their room";
        if (const Editor* editor = Editor::of(widget)) {
            for (const QString& title : rawDropDownTitles(editor->field()))
                faults << describe(*widget, editor->field().label()) + "'s drop-down heads a column " + title;
            // A box that takes no input shows it as the others do; one drawn live among them, as in a window opened
            // to be read with its OK greyed, invites a change it will not keep.
            if (editor->isLocked() && drawnAsInput(*widget))
                faults << describe(*widget, editor->field().label()) + " takes no input but is drawn as one that does";
        }
        // A list, an editor or a chart that keeps a light palette's white in a dark one glares.
        if (auto* pane = qobject_cast<QAbstractScrollArea*>(widget);
            dark && pane && pane->viewport()->width() >= 100 && pane->viewport()->height() >= 60 &&
            !showsPaper(*pane, window) && standsWhite(*pane->viewport()))
            faults << describe(*widget, window.windowTitle()) + " stands white in a dark palette";
        // A text box given a light palette's ground, as one coloured by role in a light palette keeps it, glares too.
        if (auto* box = qobject_cast<QLineEdit*>(widget); dark && box && box->isEnabled() &&
                                                          !showsPaper(*box, window) &&
                                                          box->palette().color(QPalette::Base).lightness() >= 192)
            faults << describe(*widget, window.windowTitle()) + " stands light in a dark palette";
        // A wide frame that keeps a light palette's white rings a dark list with it.
        if (auto* pane = qobject_cast<QAbstractScrollArea*>(widget);
            dark && pane && pane->frameWidth() >= 4 && !showsPaper(*pane, window) && framedWhite(*pane))
            faults << describe(*widget, window.windowTitle()) + " is framed in white in a dark palette";
        // A few pixels are a frame's own margins; more leave the box floating in the middle of its room.
        if (auto* pane = qobject_cast<QAbstractScrollArea*>(widget); pane && floatingBy(*pane) >= 16)
            faults << describe(*widget, window.windowTitle()) +
                          QString(" floats %1 pixels short of the room it is given").arg(floatingBy(*pane));
        // A status bar's commands on the window's own colour, nothing setting them apart, read as a lone row of
        // commands below the window's buttons.
        if (auto* bar = qobject_cast<QStatusBar*>(widget)) {
            if (const QStringList shown = shownCommands(*bar, window); !shown.isEmpty() && !setApartAtItsTop(*bar))
                faults << describe(*widget, shown.join(", ")) +
                              " stands on a strip of its own that nothing sets apart from the window";
            // One whose commands are all hidden is a band under the window's buttons with nothing on it.
            if (!showsAnything(*bar, window))
                faults << describe(*widget, window.windowTitle()) + " stands as an empty band: it shows nothing";
        }
        if (keepsRoomForNothing(*widget))
            faults << describe(*widget, window.windowTitle()) +
                          " keeps the room of its layout's spacing for nothing: every control in it is hidden";
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (showsAmpersands(*label) && text.contains("&&"))
                faults << describe(*widget, text) + " shows a doubled ampersand";
            if (const Editor* editor = labelledEditor(*label, window); editor && !isRawCaption(text)) {
                if (const QString fault = editorCaptionFault(text, *editor, false); !fault.isEmpty())
                    faults << describe(*widget, text) + " " + fault + " " + editor->field().name();
                // The mark asks the user for a value; beside an editor that takes none, as in a window that shows a
                // record to be read, it asks for what nobody can give there.
                if (text.trimmed().endsWith('*') && editor->isLocked())
                    faults << describe(*widget, text) + " marks as required an editor that takes no input " +
                                  editor->field().name();
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            // A check box that is an editor captions itself, unless a label beside it does.
            if (const Editor* editor = Editor::of(widget); editor && !isRawCaption(text))
                if (const QString fault = editorCaptionFault(text, *editor, true); !fault.isEmpty())
                    faults << describe(*widget, text) + " " + fault + " " + editor->field().name();
            // A window's own buttons keep the room from its frame that its layout's margins give; one against the
            // edge looks cut from a larger window.
            if (auto* push = qobject_cast<QPushButton*>(widget); push && window.isWindow() && !inQtsOwnDialog(*push)) {
                const QRect place(push->mapTo(&window, QPoint(0, 0)), push->size());
                if (place.left() < kButtonFromWindowsEdge || place.top() < kButtonFromWindowsEdge ||
                    window.width() - place.right() - 1 < kButtonFromWindowsEdge ||
                    window.height() - place.bottom() - 1 < kButtonFromWindowsEdge)
                    faults << describe(*widget, text) + " stands against the window's edge";
            }
        } else if (auto* line = dynamic_cast<LineEditor*>(widget)) {
            // An editor's text is its value, not a caption; but a value that an editor must show whole, a date say,
            // it asks room for.
            if (widget->width() < widget->minimumSizeHint().width())
                faults << describe(*widget, line->text()) + QString(" is cut: %1 of %2 pixels")
                                                                .arg(widget->width())
                                                                .arg(widget->minimumSizeHint().width());
            if (line->field().type() == FieldType::Time && timeToTheSecond.match(line->text()).hasMatch())
                faults << describe(*widget, line->field().label()) +
                              " shows a time of day to the second: " + line->text();
            continue;
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            text = group->title();
        } else if (auto* grid = qobject_cast<GridView*>(widget)) {
            // A column without a caption of its own shows its field's name, also in the list of those that the
            // user may show.
            // A grid without titles, such as a chart of symbols, shows its columns' names nowhere.
            const bool titled = grid->grid().options().titles;
            for (const GridColumn* column : grid->grid().columns().offered())
                if (!column->isVisible() && (isRawCaption(column->caption()) || (titled && standsAsItsName(*column))))
                    faults << describe(*widget, column->caption()) + " offers a column with an internal name";
            for (const GridColumn* column : grid->grid().columns().visible()) {
                if (isRawCaption(column->caption()) || (titled && standsAsItsName(*column)))
                    faults << describe(*widget, column->caption()) + " heads a column with an internal name";
                faults << choicePictureFaults(*widget, *column);
                if (column->field())
                    for (const QString& title : rawDropDownTitles(*column->field()))
                        faults << describe(*widget, column->caption()) + "'s drop-down heads a column " + title;
            }
            // Numbers stand right. A number column that writes its values in its own words stands left, but one whose
            // own texts are all numbers again (hours shown as days, say) looks out of line beside its neighbours.
            // A duration in hours and minutes ("2:30") is a number too.
            static const QRegularExpression number(
                R"(^[-+]?(?:[\d\s\x{00a0},.']*\d[\d\s\x{00a0},.']*%?|\d+:[0-5]\d)$)");
            for (const GridColumn* column : grid->grid().columns().visible()) {
                // A lookup's or a pick list's text is a name, a code say, which stands left even when it is digits.
                if (!isNumeric(column->type()) || !column->hasOwnText() || !column->field() ||
                    !(column->field()->alignment() & Qt::AlignRight) ||
                    column->display() != GridColumn::Display::Automatic || !(column->alignment() & Qt::AlignLeft))
                    continue;
                int numbers = 0;
                bool words = false;
                for (const RowId id : grid->grid().model().records()) {
                    const QString shown = column->text(id).trimmed();
                    if (shown.isEmpty())
                        continue;
                    if (!number.match(shown).hasMatch()) {
                        words = true;
                        break;
                    }
                    ++numbers;
                }
                if (numbers > 0 && !words)
                    faults << describe(*widget, column->caption()) + " heads numbers that stand left";
            }
            for (const GridColumn* column : grid->grid().columns().visible()) {
                if (column->type() != FieldType::Time)
                    continue;
                for (const RowId id : grid->grid().model().records()) {
                    if (const QString shown = column->text(id); timeToTheSecond.match(shown).hasMatch()) {
                        faults << describe(*widget, column->caption()) + " shows a time of day to the second: " + shown;
                        break;
                    }
                }
            }
            // A list that has rows but leaves no room between its titles and its footer for one of them looks empty.
            const GridGeometry& places = grid->places();
            // A date's or a time's editor open in a cell keeps to its column, unless the column is too narrow for the
            // widest one; wider, it covers its neighbour's value.
            if (const QWidget* editor = grid->cellEditor().widget();
                editor && editor->isVisible() && grid->grid().currentColumn() && grid->grid().current()) {
                const GridColumn* column = grid->grid().currentColumn();
                const int index = grid->grid().model().columns().visibleIndexOf(column);
                const QRect cell = places.cellRect(grid->grid().currentRow(), index);
                const int room = (cell & places.paneOf(index, cell)).width();
                if (isTemporal(column->type()) && editor->width() > std::max(room, editor->minimumSizeHint().width()))
                    faults << describe(*widget, column->caption()) +
                                  QString("'s editor is drawn over %1 pixels, wider than its column of %2")
                                      .arg(editor->width())
                                      .arg(room);
            }
            if (const int rows = grid->grid().model().rowCount();
                rows > 0 && places.bodyArea().height() < places.plainRowHeight())
                faults << describe(*widget, grid->grid().objectName()) +
                              QString(" shows none of its %1 rows: %2 pixels for a row of %3")
                                  .arg(rows)
                                  .arg(std::max(0, places.bodyArea().height()))
                                  .arg(places.plainRowHeight());
            // A tree that has room for all its rows but opens with its nodes folded looks all but empty.
            if (const GridModel& model = grid->grid().model();
                model.isTree() && model.rowCount() < std::ssize(model.records()) &&
                std::ssize(model.records()) * places.plainRowHeight() <= places.bodyArea().height())
                faults << describe(*widget, grid->grid().objectName()) +
                              QString(" shows %1 of its %2 rows, folded, where all of them fit")
                                  .arg(model.rowCount())
                                  .arg(model.records().size());
            // A tree shows its nesting as the indent of its first column; in values that stand right, numbers say,
            // the indent is lost and a line reads as one of the level above.
            if (const GridModel& model = grid->grid().model();
                model.isTree() && !places.columnSlots().empty() &&
                (places.columnSlots().front().column->alignment() & Qt::AlignRight) &&
                std::ranges::any_of(model.rows(), [](const GridRow& row) { return row.level > 0; }))
                faults << describe(*widget, places.columnSlots().front().column->caption()) + " nests the rows of " +
                              grid->grid().objectName() + " in values that stand right";
            // Marks side by side are titled alike: one title upright beside another written across looks unfinished.
            const std::vector<GridGeometry::Slot>& shown = places.columnSlots();
            for (size_t i = 1; i < shown.size(); ++i) {
                const GridColumn& left = *shown[i - 1].column;
                const GridColumn& right = *shown[i].column;
                const auto worded = [](const GridColumn& column) {
                    return column.display() == GridColumn::Display::CheckBox && column.spec().titleIcon.isNull();
                };
                if (worded(left) && worded(right) && left.spec().verticalTitle != right.spec().verticalTitle)
                    faults << describe(*widget, grid->grid().objectName()) +
                                  QString(" titles the marks \"%1\" and \"%2\" beside each other, one upright")
                                      .arg(left.caption(), right.caption());
            }
            // A picture wider than its cell shows cut at the cell's edge, as a column too narrow for its icon leaves
            // it.
            for (const QString& cut : cutIcons(*grid))
                faults << describe(*widget, grid->grid().objectName()) + " cuts the icon of " + cut;
            for (const QString& mark : faintCornerMarks(*grid))
                faults << describe(*widget, grid->grid().objectName()) +
                              " draws a corner mark that hardly stands out, " + mark;
            for (const QString& cell : faintCurrentRow(*grid))
                faults << describe(*widget, grid->grid().objectName()) +
                              " draws its current row that hardly stands out from its colour, " + cell;
            // A list whose columns all but fit hides a sliver of them, less than a tenth of its width, behind a scroll
            // bar: its window or its columns had that little to spare.
            if (const int hidden = places.maximumScrollX(); hidden > 0 && hidden * 10 < grid->width())
                faults << describe(*widget, grid->grid().objectName()) +
                              QString(" scrolls sideways by %1 of its %2 pixels").arg(hidden).arg(grid->width());
            // A list whose columns end short of its right edge leaves a blank band beside them, with rows or without;
            // a few pixels are a rounding's, a column's least width is a band. A list of no columns at all, such as a
            // pivot before it is given fields, says that it has no data across its width.
            if (const int band = places.bodyArea().width() - places.columnsEnd();
                !places.columnSlots().empty() && places.maximumScrollX() == 0 && band > kShortColumns)
                faults << describe(*widget, grid->grid().objectName()) +
                              QString(" ends its columns %1 pixels short of its %2")
                                  .arg(band)
                                  .arg(places.bodyArea().width());
            continue;
        } else if (auto* tree = qobject_cast<QTreeView*>(widget)) {
            for (const QString& cut : cutShortCells(*tree))
                faults << describe(*widget, cut) + " is cut short in its row";
            // A list of rows under titles that has none says so, as a grid says "No data to display"; one blank under
            // its titles looks unfinished. Qt's own dialogs, for files and the like, are theirs.
            if (!tree->isHeaderHidden() && tree->model() && tree->model()->rowCount(tree->rootIndex()) == 0 &&
                tree->viewport()->height() >= 60 && !inQtsOwnDialog(*tree) && shownEmptyText(*tree).isEmpty())
                faults << describe(*widget, window.windowTitle()) + " shows no rows and does not say that it has none";
            continue;
        } else if (auto* view = qobject_cast<QGraphicsView*>(widget)) {
            for (const QString& cut : cutShortTexts(*view))
                faults << describe(*widget, cut) + " is cut short";
            continue;
        } else if (auto* bar = qobject_cast<QToolBar*>(widget)) {
            // Commands that do not fit hide behind the bar's arrow, where nobody looks for them.
            QStringList hidden;
            for (QAction* action : bar->actions()) {
                QWidget* button = bar->widgetForAction(action);
                if (action->isVisible() && !action->isSeparator() && button && !button->isVisibleTo(&window))
                    hidden << action->text();
            }
            if (!hidden.isEmpty())
                faults << describe(*widget, hidden.front()) + QString(": %1 commands hide behind the arrow (%2)")
                                                                  .arg(hidden.size())
                                                                  .arg(hidden.join(", "));
            // A line parts two groups of commands: one at the bar's end, or beside another, parts nothing.
            bool commandBefore = false;
            bool lineBefore = false;
            for (QAction* action : bar->actions()) {
                // One behind the arrow is found above, or, a line, not shown.
                if (QWidget* shown = bar->widgetForAction(action);
                    !action->isVisible() || (shown && !shown->isVisibleTo(&window)))
                    continue;
                if (!action->isSeparator()) {
                    commandBefore = true;
                    lineBefore = false;
                    continue;
                }
                if (!commandBefore || lineBefore)
                    faults << describe(*widget, bar->objectName()) + " shows a line that parts no commands";
                lineBefore = true;
            }
            if (lineBefore)
                faults << describe(*widget, bar->objectName()) + " ends in a line";
            // A caption that leads a bar keeps the room from its edge that the bar's buttons keep for their words.
            if (const QList<QAction*> actions = bar->actions();
                !actions.isEmpty() && bar->orientation() == Qt::Horizontal)
                if (auto* caption = qobject_cast<QLabel*>(bar->widgetForAction(actions.front()));
                    caption && caption->isVisibleTo(&window) && !caption->text().isEmpty())
                    if (const int from =
                            caption->mapTo(bar, caption->contentsRect().topLeft()).x() + std::max(caption->indent(), 0);
                        from < kCaptionFromBarsEdge)
                        faults << describe(*caption, caption->text()) +
                                      QString(" stands %1 pixels from its bar's edge").arg(from);
            continue;
        } else if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
            // A tab that opens onto a page switched off as a whole shows the user nothing that works.
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->isTabEnabled(i) && pages->isTabVisible(i) && pages->widget(i) &&
                    pages->widget(i)->testAttribute(Qt::WA_ForceDisabled))
                    faults << describe(*widget, pages->tabText(i)) + " opens onto a page that is switched off";
            }
            continue;
        } else if (auto* chart = dynamic_cast<ChartView*>(widget)) {
            // A chart with nothing to draw says so, as a list without rows does; a bare title over an empty frame
            // looks broken.
            const QLabel* said = chart->findChild<QLabel*>("lbNoChart");
            if (!hasSomethingToDraw(chart->chart()) && !(said && said->isVisibleTo(&window) && !said->text().isEmpty()))
                faults << describe(*widget, chart->chart().title) + " draws an empty chart and does not say that it "
                                                                    "has no data";
            // A slice that hardly stands out from the ground, such as the library's all but black first one on a
            // dark ground, is not seen.
            const QColor ground = chart->palette().color(QPalette::Base);
            for (const Chart::Series& series : chart->drawn().series) {
                if (series.kind != Chart::Series::Kind::Pie || series.values.isEmpty())
                    continue;
                if (series.sliceColors.isEmpty())
                    faults << describe(*widget, chart->chart().title) +
                                  " leaves its slices in the charting library's colours, which are for white paper";
                for (const QColor& slice : series.sliceColors) {
                    if (const double contrast = contrastRatio(slice, ground); contrast < kVisibleContrast)
                        faults << describe(*widget, chart->chart().title) +
                                      QString(" draws a slice in %1 on %2: contrast %3")
                                          .arg(slice.name(), ground.name())
                                          .arg(contrast, 0, 'f', 2);
                }
            }
            continue;
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            int width = 0;
            for (int i = 0; i < tabs->count(); ++i) {
                if (isRawCaption(tabs->tabText(i)))
                    faults << describe(*widget, tabs->tabText(i)) + " is an internal name";
                if (tabs->isTabVisible(i))
                    width += tabs->tabRect(i).width();
            }
            // Tabs that do not fit hide behind scroll arrows, which a form's tabs never need; the main window's
            // windows, as many as the user opens, are reached by them. Tabs narrowed to fit cut their captions short.
            const bool scrollsByDesign = tabs->documentMode() && tabs->usesScrollButtons();
            if (tabs->count() > 0 && width < tabs->sizeHint().width() - kStretchedTab * tabs->count())
                faults << describe(*widget, tabs->tabText(tabs->count() - 1)) +
                              QString(": the tabs cut their captions short in %1 of the %2 pixels they ask")
                                  .arg(width)
                                  .arg(tabs->sizeHint().width());
            else if (tabs->shape() == QTabBar::RoundedNorth && width > tabs->width() && !scrollsByDesign)
                faults << describe(*widget, tabs->tabText(tabs->count() - 1)) +
                              QString(": the tabs need %1 of %2 pixels").arg(width).arg(tabs->width());
            // Tabs stretched over a bar wider than they ask stand their words apart in wide empty tabs, unlike every
            // other set of tabs; a few pixels a tab are the style's rounding.
            else if (const int asked = tabs->sizeHint().width();
                     tabs->count() > 0 && width - asked > kStretchedTab * tabs->count())
                faults << describe(*widget, tabs->tabText(0)) +
                              QString(" stretches its tabs over %1 pixels where they ask %2").arg(width).arg(asked);
            continue;
        } else {
            continue;
        }
        if (isRawCaption(text))
            faults << describe(*widget, text) + " is an internal name";
        // A field's label of bands over a grid's column, shown whole.
        else if (text.contains(u'|') && !Qt::mightBeRichText(text))
            faults << describe(*widget, text) + " shows the bands of a grid's title";
        // Tool buttons show their text only beside an icon, if at all, and group boxes their contents.
        const bool sized = widget->inherits("QLabel") || widget->inherits("QPushButton") ||
                           widget->inherits("QCheckBox") || widget->inherits("QRadioButton");
        const bool wraps = qobject_cast<QLabel*>(widget) && static_cast<QLabel*>(widget)->wordWrap();
        if (sized && !text.isEmpty() && !wraps && widget->width() < widget->minimumSizeHint().width())
            faults << describe(*widget, text) + QString(" is clipped: %1 of %2 pixels")
                                                    .arg(widget->width())
                                                    .arg(widget->minimumSizeHint().width());
    }
    // Captions above their editors side by side in a row stand on one line, and their editors, of one line each, on
    // another: the risk level's buttons, lower than the boxes beside them, stood with their caption 5 pixels below
    // the others.
    struct Above
    {
        const QLabel* caption;
        QRect at, editorAt;
    };
    std::vector<Above> above;
    const auto placeOf = [&window](const QWidget& widget) {
        return QRect(widget.mapTo(&window, QPoint()), widget.size());
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QWidget* editor = label->buddy();
        if (!label->isVisibleTo(&window) || !editor || !editor->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        const QRect at = placeOf(*label), editorAt = placeOf(*editor);
        if (at.bottom() < editorAt.top() && at.left() >= editorAt.left() - 2 && at.left() <= editorAt.right())
            above.push_back({label, at, editorAt});
    }
    const int oneLine = 2 * window.fontMetrics().lineSpacing() + 4;
    // Each is set against the first of its row.
    for (const Above& each : above) {
        const Above* first = nullptr;
        for (const Above& other : above) {
            if (other.at.top() <= each.at.bottom() && each.at.top() <= other.at.bottom() &&
                other.at.left() < (first ? first->at.left() : each.at.left()))
                first = &other;
        }
        if (const Above* other = first) {
            if (const int below = each.at.top() - other->at.top(); std::abs(below) >= 2)
                faults << describe(*each.caption, each.caption->text()) +
                              QString(" stands %1 pixels %2 the caption \"%3\" beside it")
                                  .arg(std::abs(below))
                                  .arg(below > 0 ? "below" : "above", other->caption->text());
            else if (const int off = each.editorAt.center().y() - other->editorAt.center().y();
                     std::abs(off) >= 2 && each.editorAt.height() <= oneLine && other->editorAt.height() <= oneLine)
                faults << describe(*each.caption, each.caption->text()) +
                              QString("'s editor stands %1 pixels off the line of \"%2\"'s")
                                  .arg(std::abs(off))
                                  .arg(other->caption->text());
        }
    }
    // A splitter that gives a pane more room than the list above or below it, while the list scrolls for want of
    // room, has the user scroll its rows past room that stands idle beside them.
    for (const QSplitter* splitter : window.findChildren<QSplitter*>()) {
        if (!splitter->isVisibleTo(&window) || splitter->orientation() != Qt::Vertical)
            continue;
        for (int i = 0; i < splitter->count(); ++i) {
            const QWidget* pane = splitter->widget(i);
            if (!pane->isVisibleTo(&window))
                continue;
            for (GridView* grid : pane->findChildren<GridView*>()) {
                const GridGeometry& places = grid->places();
                const int rows = grid->grid().model().rowCount();
                if (!grid->isVisibleTo(&window) || places.plainRowHeight() <= 0 ||
                    rows * places.plainRowHeight() <= places.bodyArea().height())
                    continue;
                for (int j = 0; j < splitter->count(); ++j) {
                    const QWidget* other = splitter->widget(j);
                    if (j != i && other->isVisibleTo(&window) && other->height() > pane->height())
                        faults << describe(*grid, grid->grid().objectName()) +
                                      QString(" shows %1 of its %2 rows in %3 pixels beside a pane of %4")
                                          .arg(places.bodyArea().height() / places.plainRowHeight())
                                          .arg(rows)
                                          .arg(pane->height())
                                          .arg(other->height());
                }
            }
        }
    }
    // A window whose one button is Cancel lets the user change nothing, so there is nothing to cancel: it closes with
    // Close, as every window does that only shows. A progress window's Cancel stops its work.
    if (!window.findChild<QProgressBar*>()) {
        QList<const QPushButton*> buttons;
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->isVisibleTo(&window) && !inQtsOwnDialog(*button))
                buttons << button;
        }
        const auto shown = [&buttons](const QString& caption) {
            const auto found = std::ranges::find_if(buttons, [&caption](const QPushButton* button) {
                return QString(button->text()).remove('&') == caption;
            });
            return found == buttons.end() ? nullptr : *found;
        };
        // Nor is there a choice to confirm where nothing takes input, no list offers rows to choose from and nothing
        // offers commands of its own on its context menu, as a map does to set a place: a question's OK and Cancel
        // are its answers.
        const bool offersChoice = std::ranges::any_of(window.findChildren<QWidget*>(), [&window](QWidget* widget) {
            const Qt::ContextMenuPolicy menu = widget->contextMenuPolicy();
            return widget->isVisibleTo(&window) &&
                   (qobject_cast<QAbstractItemView*>(widget) || qobject_cast<const DataGrid*>(widget) ||
                    menu == Qt::CustomContextMenu || menu == Qt::ActionsContextMenu);
        });
        if (buttons.size() == 1 && shown("Cancel"))
            faults << describe(*buttons.front(), "Cancel") + " is the one button of a window with nothing to cancel";
        else if (buttons.size() == 2 && shown("OK") && shown("Cancel") && !qobject_cast<QMessageBox*>(&window) &&
                 !offersChoice && !takesInput(window))
            faults << describe(*shown("OK"), "OK") + " stands beside Cancel in a window where nothing can be changed";
        // Nor is there anything to save or cancel where nothing takes the user's input: Save greyed for good.
        else if (const QPushButton* save = shown("Save");
                 save && !save->isEnabled() && shown("Cancel") && !takesInput(window))
            faults << describe(*save, "Save") + " stands greyed beside Cancel in a window that takes no input";
    }
    // A window's own Save, on its ribbon or its buttons, that may be pressed where nothing takes the user's input has
    // nothing to save: a list whose records change through their own editors closes with Close.
    if (auto* save = window.findChild<Action*>("acSave", Qt::FindDirectChildrenOnly)) {
        save->update();
        // A window in a tab of the main window shows its commands on the main window's ribbon.
        const QList<RibbonButton*> ribbon = window.window()->findChildren<RibbonButton*>();
        const bool shown = std::ranges::any_of(save->associatedObjects(),
                                               [](const QObject* place) {
                                                   const auto* button = qobject_cast<const QAbstractButton*>(place);
                                                   return button && button->isVisible();
                                               }) ||
                           std::ranges::any_of(ribbon, [save](const RibbonButton* button) {
                               return button->action() == save && button->isVisible();
                           });
        if (shown && save->isVisible() && save->isEnabled() && !takesInput(window, true))
            faults << describe(window, window.windowTitle()) + " offers Save in a window that takes no input";
    }
    // A toggle of its own state greyed because it does nothing here must not look switched on: drawn pressed, it
    // tells the user that something is on which is not. One whose state a rule computes may show a mode that is on
    // and is left by other commands, such as the papers' settings mode.
    for (QAction* command : window.findChildren<QAction*>()) {
        auto* rules = qobject_cast<Action*>(command);
        if (rules)
            rules->update();
        if (!command->isCheckable() || !command->isChecked() || command->isEnabled() || !command->isVisible())
            continue;
        // A state that a rule computes comes back when its rules are asked again; one of its own stays as it was set.
        if (rules) {
            const QSignalBlocker quiet(command);
            command->setChecked(false);
            rules->update();
            const bool computed = command->isChecked();
            command->setChecked(true);
            if (computed)
                continue;
        }
        const QList<QAbstractButton*> places = window.window()->findChildren<QAbstractButton*>();
        const bool drawn = std::ranges::any_of(places, [command](const QAbstractButton* button) {
            const auto* ribbon = qobject_cast<const RibbonButton*>(button);
            const auto* tool = qobject_cast<const QToolButton*>(button);
            return button->isVisible() &&
                   ((ribbon && ribbon->action() == command) || (tool && tool->defaultAction() == command));
        });
        if (drawn)
            faults << QString("\"%1\" is drawn switched on while it is greyed").arg(command->text().remove('&'));
    }
    // Two commands offered beside each other under one key: the key runs whichever came first, whatever the window
    // shows, as the spreadsheet picker's F5 refreshed its list where its Select named that key.
    for (QWidget* widget : window.findChildren<QWidget*>() + QList{&window}) {
        if (widget != &window && !widget->isVisibleTo(&window))
            continue;
        QMap<QString, QStringList> byKey;
        for (const QAction* command : widget->actions()) {
            if (!command->isEnabled() || !command->isVisible())
                continue;
            for (const QKeySequence& key : command->shortcuts())
                byKey[key.toString(QKeySequence::NativeText)] << "\"" + command->text().remove('&') + "\"";
        }
        for (auto each = byKey.cbegin(); each != byKey.cend(); ++each) {
            if (each->size() > 1)
                faults << QString("%1 is the key of %2 at once").arg(each.key(), each->join(" and "));
        }
    }
    // "Auto edit" tells whether typing in the window's lists changes their rows: drawn released while typing does so in
    // every list whose current row takes a change, or pressed while it does so in none, it tells the opposite of what
    // typing does.
    if (auto* autoEdit = window.findChild<QAction*>("acAutoEdit");
        autoEdit && autoEdit->isCheckable() && autoEdit->isVisible() && autoEdit->isEnabled()) {
        QList<DataGrid*> changing = window.findChildren<DataGrid*>();
        changing.removeIf([](const DataGrid* grid) { return !grid->canEditCurrentRecord(); });
        const auto typingEdits = [](const DataGrid* grid) { return grid->options().autoEdit; };
        if (!changing.isEmpty() && !autoEdit->isChecked() && std::ranges::all_of(changing, typingEdits))
            faults
                << QString("\"%1\" is drawn released while typing edits every list").arg(autoEdit->text().remove('&'));
        if (!changing.isEmpty() && autoEdit->isChecked() && std::ranges::none_of(changing, typingEdits))
            faults << QString("\"%1\" is drawn pressed while typing edits no list").arg(autoEdit->text().remove('&'));
    }
    faults << rowsFarApart(window);
    return faults;
}

PaintCount::PaintCount(QWidget& widget) : QObject(&widget)
{
    widget.installEventFilter(this);
}

int PaintCount::painted()
{
    QApplication::processEvents();
    return m_painted;
}

bool PaintCount::eventFilter(QObject* /*watched*/, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_painted;
    return false;
}

DialogRoom roomBelowEditors(QWidget& dialog, const std::function<bool(const QWidget&)>& isEditor, const QString& button)
{
    UiDriver::settle();
    DialogRoom room;
    int bottom = 0;
    for (const QWidget* editor : dialog.findChildren<QWidget*>()) {
        if (!isEditor(*editor) || !editor->isVisibleTo(&dialog))
            continue;
        bottom = std::max(bottom, editor->mapTo(&dialog, QPoint(0, editor->height())).y());
        if (editor->height() < editor->minimumSizeHint().height())
            room.squeezed << editor->objectName();
    }
    for (const QAbstractButton* shown : dialog.findChildren<QAbstractButton*>())
        if (shown->text().remove('&') == button)
            room.belowTheEditors = shown->mapTo(&dialog, QPoint()).y() - bottom;
    return room;
}

} // namespace quenley::test
