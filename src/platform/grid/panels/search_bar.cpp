/*
 * Carries text from the search line to the grid and back. Typing restarts a single-shot timer, and
 * apply() hands the text over when it runs out or when Enter or Down is pressed. follow() goes the
 * other way and sets the line and the bar's visibility from the grid's search text.
 */
#include "platform/grid/panels/search_bar.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/input/filter_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace quenley {

SearchBar::SearchBar(DataGrid& grid)
    : GridPanel(grid, Qt::BottomEdge), m_grid(grid), m_line(new QLineEdit(this)), m_close(new QToolButton(this))
{
    m_line->setObjectName("edGridSearch");
    m_line->setPlaceholderText(tr("Search..."));
    m_line->setClearButtonEnabled(true);
    m_line->setMaximumWidth(380);
    m_line->addAction(icon("search", Tone::Muted), QLineEdit::LeadingPosition);
    m_line->installEventFilter(this);
    m_close->setIcon(icon("close", Tone::Muted));
    m_close->setToolTip(tr("Close"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    row().addWidget(m_line, 100);
    row().addStretch(1);
    row().addWidget(m_close);

    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, guarded([this] { apply(); }));
    // textEdited is emitted for the user's typing but not for setText(), so follow() can fill the
    // line without starting a search.
    connect(m_line, &QLineEdit::textEdited, this, [this] { m_pause.start(typingPause(m_grid)); });
    connect(m_close, &QToolButton::clicked, this, guarded([this] { dismiss(); }));
}

void SearchBar::open()
{
    m_opened = true;
    follow();
    m_line->setFocus();
    m_line->selectAll();
}

void SearchBar::follow()
{
    const bool always = m_grid.options().searchPanel == SearchPanel::Always;
    // A running timer means typed text that the grid does not have yet, and setting the line now
    // would wipe it out.
    if (m_line->text() != m_grid.searchText() && !m_pause.isActive())
        m_line->setText(m_grid.searchText());
    m_close->setVisible(!always);
    setVisible(always || m_opened || !m_grid.searchText().isEmpty());
}

void SearchBar::apply()
{
    m_pause.stop();
    m_opened = true;
    m_grid.post();
    m_grid.setSearchText(m_line->text());
}

void SearchBar::dismiss()
{
    m_pause.stop();
    m_opened = false;
    // Focus moves first, since Qt would hand it to some other widget if the line were hidden while
    // holding it.
    m_grid.setFocus();
    m_grid.setSearchText({});
}

bool SearchBar::eventFilter(QObject*, QEvent* event)
{
    // Accepting ShortcutOverride makes Qt deliver the key as a plain key press instead of
    // triggering a shortcut. The action itself waits for that KeyPress, so it runs once.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // With no close button and an empty line there is nothing to dismiss, and Escape goes on to
    // the line edit.
    const bool dismisses = key == Qt::Key_Escape && (m_close->isVisible() || !m_line->text().isEmpty());
    if (!dismisses && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Down)
        return false;

    event->accept();
    if (event->type() == QEvent::KeyPress && guard([&] { dismisses ? dismiss() : apply(); }))
        m_grid.setFocus();
    return true;
}

} // namespace quenley
