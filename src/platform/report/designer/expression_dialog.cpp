/*
 * Sets a plain text editor beside a tree of data names, and a name chosen there is inserted at the
 * cursor. The property's type decides both the form of the insertion and the hint. Nothing is
 * written back here: the result is read through text().
 */
#include "platform/report/designer/expression_dialog.h"

#include "platform/report/designer/trees.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quenley::report {

ExpressionDialog::ExpressionDialog(const Property& property, const QString& text, const Environment& environment)
    : QDialog(dialogParent()), m_editor(new QPlainTextEdit(text, this))
{
    const bool isText = property.type == PropertyType::LongText;
    setWindowTitle(property.caption);
    m_editor->setObjectName("Expression");
    m_editor->setTabChangesFocus(true);
    m_editor->moveCursor(QTextCursor::End);

    auto* data = new DataTree(environment, this);
    connect(data, &DataTree::chosen, this, [this, isText](const QString& expression) {
        // A long text mixes words with expressions, so `Price` goes in as `[Price]`. Elsewhere the
        // whole value is an expression and the name stays bare.
        m_editor->insertPlainText(isText ? '[' + expression + ']' : expression);
        // The double-click left the focus in the tree; typing should go on in the editor.
        m_editor->setFocus();
    });
    const QString hint = isText ? tr("What stands in [square brackets] is computed. Double-click a name to insert it.")
                                : tr("Double-click a name to insert it.");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(
        new LayoutView(Column{Splitter{quenley::Item{m_editor}.stretch(2), quenley::Item{data}.stretch(1)},
                              Label{hint, Label::Muted}, Buttons{Button{acOk}.primary(), acCancel}}));
    m_editor->setFocus();
    resize(760, 440);
}

QString ExpressionDialog::text() const
{
    return m_editor->toPlainText();
}

} // namespace quenley::report
