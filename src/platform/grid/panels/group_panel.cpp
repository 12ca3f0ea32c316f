/*
 * Turns the grid's group keys into a row of chips, and clicks on a chip into changes of the grid's
 * columns. A click alters only the column; the panel catches up when the grid emits stateChanged
 * and follow() compares the present keys with those it showed last. The chips are rebuilt together
 * or not at all.
 */
#include "platform/grid/panels/group_panel.h"

#include "platform/grid/data_grid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace quenley {
namespace {

class Chip : public QWidget
{
public:
    explicit Chip(QWidget* parent) : QWidget(parent)
    {
        setLayout(new QHBoxLayout);
        layout()->setContentsMargins(1, 0, 1, 0);
        layout()->setSpacing(0);
    }

    void addButton(const QIcon& picture, const QString& text, const QString& hint, std::function<void()> run)
    {
        auto* button = new QToolButton(this);
        button->setIcon(picture);
        button->setText(text);
        button->setToolTip(hint);
        button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, guarded(std::move(run)));
        layout()->addWidget(button);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(themeColor(Tone::Border));
        painter.setBrush(themeColor(Tone::Surface));
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget and on full pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

} // namespace

GroupPanel::GroupPanel(DataGrid& grid)
    : GridPanel(grid, Qt::BottomEdge),
      m_grid(grid),
      m_prompt(new QLabel(tr("Drag a column title here to group by that column"), this))
{
    m_prompt->setForegroundRole(QPalette::PlaceholderText);
    m_prompt->setIndent(2);
    m_prompt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_prompt->setMinimumHeight(fontMetrics().height() + 8);
    // The prompt takes nearly all the width at 100 to 1. Once it is hidden, the stretch after it
    // fills the row and keeps the chips at the leading edge.
    row().addWidget(m_prompt, 100);
    row().addStretch(1);
    connect(&grid, &DataGrid::stateChanged, this, guarded([this] { follow(); }));
}

int GroupPanel::levelAt(QPoint globalPoint) const
{
    const int x = mapFromGlobal(globalPoint).x();
    // Counts the chips whose centre lies before the point in reading direction. With centres at 40
    // and 120, x = 100 gives 1; the result runs from 0 to the number of chips.
    return static_cast<int>(std::ranges::count_if(
        m_chips, [&](const QWidget* chip) { return (chip->geometry().center().x() < x) != isRightToLeft(); }));
}

void GroupPanel::follow()
{
    const GridColumns::List keys = m_grid.columns().groupKeys();
    QStringList wanted;
    for (const GridColumn* key : keys)
        wanted << key->name() << key->caption() << QString::number(key->spec().sortOrder);
    // The new list is stored even when it equals the old one. With no keys at the first call both
    // are empty, and the prompt stays as built.
    if (std::exchange(m_shown, wanted) == wanted)
        return;

    qDeleteAll(std::exchange(m_chips, {}));
    for (const GridColumn* key : keys) {
        m_chips << makeChip(*key);
        row().insertWidget(static_cast<int>(m_chips.size()) - 1, m_chips.back());
    }
    m_prompt->setVisible(keys.empty());
}

QWidget* GroupPanel::makeChip(const GridColumn& column)
{
    const bool ascending = column.spec().sortOrder == Qt::AscendingOrder;
    auto* chip = new Chip(this);
    // Qt reads a single & in a button's text as a mnemonic, so "R&D" is passed as "R&&D" to appear
    // as typed.
    chip->addButton(icon(ascending ? "sort-ascending" : "sort-descending"), column.caption().replace("&", "&&"),
                    tr("Reverse the order"), [this, name = column.name(), ascending] {
                        // The column is looked up by name at the click, so the chip holds no
                        // reference to a column. Its own sortRank is passed back along with the
                        // reversed order.
                        GridColumn& key = m_grid.column(name);
                        key.sorted(ascending ? Qt::DescendingOrder : Qt::AscendingOrder, key.spec().sortRank);
                    });
    chip->addButton(icon("close", Tone::Muted), {}, tr("Ungroup"),
                    [this, name = column.name()] { m_grid.column(name).grouped(0); });
    return chip;
}

} // namespace quenley
