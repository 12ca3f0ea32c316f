/*
 * Edits an ordered list of entries from a fixed table and turns it into one string of keys joined
 * by ";" and back. Typed input, the add button and setText all go through addToken, which looks
 * the text up in the table, so a list item is made only for a known entry. Each item shows the
 * caption and carries the key as user data. text() reads the rows from top to bottom, so dragging
 * an item changes the string.
 */
#include "practice/timesheet/token_edit.h"

#include "platform/widgets/theme/icons.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quenley {

// The table is kept by reference, so it must outlive the widget.
TTimesheetTokenEdit::TTimesheetTokenEdit(const QString& name, const TTimesheetDisplayTokens& tokens) : FTokens(tokens)
{
    setObjectName(name);
    lbTokens.setObjectName(name + "Tokens");
    lbTokens.setFlow(QListView::LeftToRight);
    lbTokens.setWrapping(true);
    lbTokens.setDragDropMode(QAbstractItemView::InternalMove);
    lbTokens.setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbTokens.setSpacing(2);
    lbTokens.setMaximumHeight(lbTokens.fontMetrics().height() * 3);
    // Each token as a chip, in the palette's colours.
    lbTokens.setStyleSheet("QListWidget::item { border: 1px solid palette(mid); border-radius: 3px; padding: 1px 6px; "
                           "margin: 1px; }");
    cbOffered.setObjectName(name + "Offered");
    // This must come before the completer and line edit are used: a combo box that is not editable
    // has neither.
    cbOffered.setEditable(true);
    // Without this, Enter would add the typed text to the offered entries.
    cbOffered.setInsertPolicy(QComboBox::NoInsert);
    for (const auto& [key, item] : FTokens)
        cbOffered.addItem(item.Caption, key);
    cbOffered.completer()->setFilterMode(Qt::MatchContains);
    cbOffered.completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Filling the box selects its first entry; clearing the selection lets the placeholder show.
    cbOffered.setCurrentIndex(-1);
    cbOffered.lineEdit()->setPlaceholderText(tr("Add a text"));
    btAdd.setObjectName(name + "Add");
    btAdd.setIcon(icon("add"));
    btAdd.setToolTip(tr("Add the token"));
    btRemove.setObjectName(name + "Remove");
    btRemove.setIcon(icon("remove"));
    btRemove.setToolTip(tr("Remove the selected tokens"));
    connect(&btAdd, &QToolButton::clicked, this, [this] { addToken(cbOffered.currentText()); });
    connect(cbOffered.lineEdit(), &QLineEdit::returnPressed, this, [this] { addToken(cbOffered.currentText()); });
    // Deleting a list item also takes it out of its list.
    connect(&btRemove, &QToolButton::clicked, this, [this] { qDeleteAll(lbTokens.selectedItems()); });

    auto* choose = new QHBoxLayout;
    choose->setContentsMargins(0, 0, 0, 0);
    choose->addWidget(&cbOffered, 1);
    choose->addWidget(&btAdd);
    choose->addWidget(&btRemove);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(&lbTokens);
    column->addLayout(choose);
}

QString TTimesheetTokenEdit::text() const
{
    QStringList keys;
    for (int row = 0; row < lbTokens.count(); ++row)
        keys << lbTokens.item(row)->data(Qt::UserRole).toString();
    return keys.join(';');
}

void TTimesheetTokenEdit::setText(const QString& keys)
{
    // The old rows go first, so the call replaces the list. " A;;b" gives the keys "a" and "b".
    lbTokens.clear();
    for (const QString& key : keys.split(';', Qt::SkipEmptyParts))
        addToken(key.trimmed().toLower());
}

bool TTimesheetTokenEdit::addToken(const QString& captionOrKey)
{
    const QString wanted = captionOrKey.trimmed();
    // Keys match exactly but captions in any case. The first match wins, and unmatched text stays
    // in the box.
    for (const auto& [key, item] : FTokens)
        if (key == wanted || item.Caption.compare(wanted, Qt::CaseInsensitive) == 0) {
            add(key, item.Caption);
            cbOffered.setCurrentIndex(-1);
            return true;
        }
    return false;
}

void TTimesheetTokenEdit::add(const QString& key, const QString& caption)
{
    // Giving the list as parent appends the item and hands over its ownership.
    auto* token = new QListWidgetItem(caption, &lbTokens);
    token->setData(Qt::UserRole, key);
    token->setToolTip(key);
}

} // namespace quenley
