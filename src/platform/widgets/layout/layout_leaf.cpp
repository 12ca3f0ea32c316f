#include "platform/widgets/layout/layout_leaf.h"

#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

namespace quenley {

LayoutLeaf::LayoutLeaf(LayoutView& view, LayoutSpec spec)
    : LayoutItem(view, std::move(spec)),
      m_box(new QBoxLayout(QBoxLayout::LeftToRight, m_frame)),
      m_label(new QLabel(m_frame))
{
    m_label->setTextFormat(Qt::PlainText);
    m_box->setContentsMargins({});
    m_box->addWidget(m_label);
    if (kind() != LayoutKind::Input) {
        adopt(m_spec.create(m_frame));
        return;
    }
    if (!m_spec.dataSet)
        throw Error(QString("The layout names no data set for the field %1.").arg(m_spec.field));
    connect(m_spec.dataSet, &DataSet::reset, this, guarded([this] { followField(); }));
    // The data set's state decides whether its editors take input, and so whether a required field is marked.
    connect(m_spec.dataSet, &DataSet::stateChanged, this, guarded([this] { followLock(); }));
    followField();
}

void LayoutLeaf::followLock()
{
    if (m_widget && m_label->text() != labelText())
        changed();
}

void LayoutLeaf::adopt(QWidget* widget)
{
    delete m_widget;
    m_widget = widget;
    if (widget->objectName().isEmpty() || kind() == LayoutKind::Input)
        widget->setObjectName(name());
    if (!m_spec.hint.isEmpty())
        widget->setToolTip(m_spec.hint);
    m_box->addWidget(widget);
    m_label->setBuddy(widget);
    m_highlighted = false;
    m_captionInside.reset();
    m_hadContent = hasContent();
    widget->installEventFilter(this);
}

// The type of a query's column, and so its editor, is known only once the data set has been opened.
void LayoutLeaf::followField()
{
    DataSet& data = *m_spec.dataSet;
    if (data.isOpen() && !data.hasField(m_spec.field))
        qWarning() << "The layout names the unknown field" << m_spec.field;
    const Field field = data.hasField(m_spec.field) ? data.field(m_spec.field) : Field(m_spec.field);
    const EditorKind wanted = Editor::kindFor(field, m_spec.editor);
    if (m_widget && (wanted == m_editorKind || !data.isOpen())) {
        if (m_label->text() != labelText())
            changed();
        return;
    }
    m_editorKind = wanted;
    Editor& editor = Editor::create(field, m_spec.editor, m_frame);
    editor.lockChanged.add([this] { followLock(); });
    editor.bind(data, m_spec.field);
    adopt(&editor.widget());
    changed();
}

void LayoutLeaf::arrange()
{
    if (!m_widget)
        return;
    showCaption();
    showHighlight();
    applySize(*m_widget);
    const bool above = effectivePlace() == CaptionPlace::Above;
    const bool tall = grows(Qt::Vertical) || m_spec.lines > 1 ||
                      m_widget->minimumSizeHint().height() > 2 * m_view.fontMetrics().lineSpacing();
    m_box->setDirection(above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_box->setSpacing(above ? spacing::kItems / 2 : spacing::kItems + 2);
    m_box->setAlignment(m_label, !above && tall ? Qt::AlignTop : Qt::Alignment());
    m_box->setStretchFactor(m_widget, 1);
    const bool narrow = m_spec.characters > 0 && !isIn(LayoutKind::Splitter);
    // Under its caption, an editor lower than the row it stands in keeps to the middle of the room left it.
    m_box->setAlignment(m_widget,
                        (narrow || qobject_cast<QAbstractButton*>(m_widget) ? Qt::AlignLeading : Qt::Alignment()) |
                            (above && !tall ? Qt::AlignVCenter : Qt::Alignment()));
}

void LayoutLeaf::pad()
{
    const bool isEditorPage = isIn(LayoutKind::Tabs) && Editor::of(m_widget);
    m_box->setContentsMargins(0, isEditorPage ? spacing::kWindowMargin : 0, 0, 0);
}

bool LayoutLeaf::hasContent() const
{
    return m_widget && !(m_widget->isHidden() && m_widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

QString LayoutLeaf::ownCaption() const
{
    const Editor* editor = Editor::of(m_widget);
    if (!m_spec.caption.isEmpty() || !editor)
        return m_spec.caption;
    const Field& field = editor->field();
    // A label of bands over a grid's column, "Residual risk|Likelihood", is captioned in a form by its last part: the
    // form's group or tab names the others.
    return kind() == LayoutKind::Input || field.label() != field.name() ? field.label().section(u'|', -1) : QString();
}

bool LayoutLeaf::grows(Qt::Orientation along) const
{
    if (!m_widget)
        return false;
    const QLayout* inner = m_widget->layout();
    const QSizePolicy policy = m_widget->sizePolicy();
    const QSizePolicy::Policy own = along == Qt::Horizontal ? policy.horizontalPolicy() : policy.verticalPolicy();
    return (own & QSizePolicy::ExpandFlag) || own == QSizePolicy::Ignored ||
           ((own & QSizePolicy::GrowFlag) && inner && (inner->expandingDirections() & along));
}

QList<QWidget*> LayoutLeaf::leadingCaptions() const
{
    return effectivePlace() == CaptionPlace::Left ? QList<QWidget*>{m_label} : QList<QWidget*>();
}

bool LayoutLeaf::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && m_widget)
        m_label->setEnabled(!m_widget->testAttribute(Qt::WA_ForceDisabled));
    const bool visibilitySet = event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent;
    if (visibilitySet && m_widget && hasContent() != std::exchange(m_hadContent, hasContent()))
        changed();
    return false;
}

CaptionPlace LayoutLeaf::effectivePlace() const
{
    const Editor* editor = Editor::of(m_widget);
    if (captionPlace() == CaptionPlace::Inside || (editor && editor->showsCaption()))
        return CaptionPlace::Inside;
    if (caption().isEmpty() || isIn(LayoutKind::Tabs))
        return CaptionPlace::None;
    if (captionPlace() != CaptionPlace::Automatic)
        return captionPlace();
    return grows(Qt::Vertical) ? CaptionPlace::Above : CaptionPlace::Left;
}

// The mark asks the user for a value, so an editor that takes none, as in a window that shows a record to be read,
// has its caption unmarked.
QString LayoutLeaf::labelText() const
{
    const Editor* editor = Editor::of(m_widget);
    const bool required = kind() == LayoutKind::Input && editor && !editor->isLocked() && editor->field().isRequired();
    return required ? caption() + " *" : caption();
}

void LayoutLeaf::showCaption()
{
    const CaptionPlace place = effectivePlace();
    Editor* editor = Editor::of(m_widget);
    m_label->setText(labelText());
    m_label->setMinimumWidth(0);
    m_label->setVisible(place == CaptionPlace::Left || place == CaptionPlace::Above);
    if (place != CaptionPlace::Inside)
        return;
    // Only a change is passed on, because the window may have set the widget's text itself.
    const QString text = captionPlace() == CaptionPlace::None ? QString() : caption();
    if (std::exchange(m_captionInside, text) == text)
        return;
    if (editor)
        editor->showCaption(text);
    else if (auto* label = qobject_cast<QLabel*>(m_widget))
        label->setText(text);
}

void LayoutLeaf::showHighlight()
{
    if (!std::exchange(m_highlighted, m_highlight.isValid()) && !m_highlighted)
        return;
    QPalette colors;
    if (m_highlighted)
        colors.setColor(QPalette::Base, themedBackground(m_highlight));
    m_widget->setPalette(colors);
}

} // namespace quenley
