/*
 * Lays a label over the viewport of an item view and shows it while the view has no rows under its
 * root. showEmptyText() creates the label or updates the one already there, found by its object
 * name, and the label then refreshes itself on the model's signals and the viewport's events. A
 * view that is given another model needs showEmptyText() called again, as follow() is what moves
 * the connections over.
 */
#include "platform/widgets/empty_text.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace quenley {
namespace {

constexpr const char* kLabelName = "lbEmptyText";

/// The label over the list's rows, kept as large as their room and shown while the list has none.
class EmptyText : public QLabel
{
public:
    EmptyText(QAbstractItemView& view, const QString& text) : QLabel(text, view.viewport()), m_view(view)
    {
        setObjectName(kLabelName);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setForegroundRole(QPalette::PlaceholderText);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        view.viewport()->installEventFilter(this);
        follow();
    }

    /// Takes the list's model anew, when it was given another.
    void follow()
    {
        if (m_model == m_view.model()) {
            refresh();
            return;
        }
        // Signals of the former model would otherwise go on refreshing a label that now counts
        // another model's rows.
        if (m_model)
            m_model->disconnect(this);
        m_model = m_view.model();
        if (m_model) {
            // These two signals have the same signature and fit in one list; the two below differ
            // and are connected singly. Together they cover the ways in which the row count may
            // change.
            for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
                connect(m_model, signal, this, [this] { refresh(); });
            connect(m_model, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
            connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { refresh(); });
        }
        refresh();
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            refresh();
        // The event is only observed, so the viewport still handles it.
        return false;
    }

private:
    void refresh()
    {
        setGeometry(m_view.viewport()->rect());
        // Counted under the view's root index, so a view that shows one branch is empty when that
        // branch is, whatever else the model holds.
        setVisible(!m_model || m_model->rowCount(m_view.rootIndex()) == 0);
    }

    QAbstractItemView& m_view;
    QAbstractItemModel* m_model = nullptr;
};

} // namespace

QString noDataText()
{
    return QCoreApplication::translate("quenley::EmptyText", "No data to display");
}

void showEmptyText(QAbstractItemView& view, const QString& text)
{
    const QString shown = text.isEmpty() ? noDataText() : text;
    if (auto* existing = view.viewport()->findChild<EmptyText*>(kLabelName, Qt::FindDirectChildrenOnly)) {
        existing->setText(shown);
        existing->follow();
        return;
    }
    // The viewport is the label's parent and deletes it.
    new EmptyText(view, shown);
}

QString shownEmptyText(const QAbstractItemView& view)
{
    const auto* label = view.viewport()->findChild<const QLabel*>(kLabelName, Qt::FindDirectChildrenOnly);
    // isVisibleTo() asks whether the label would show once the viewport does, so the answer also
    // holds while the window is hidden.
    return label && label->isVisibleTo(view.viewport()) && view.model() && view.model()->rowCount(view.rootIndex()) == 0
               ? label->text()
               : QString();
}

} // namespace quenley
