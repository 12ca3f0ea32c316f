/*
 * Builds a Qt dialog from a JSON tree of controls and keeps it in step with the office. The
 * constructor builds the widgets recursively, records those with an id in m_controls, and only
 * then calls refresh(), which fills in their state through showState(). Later calls of refresh()
 * and perform() find their widgets in that same table. Input goes the other way: the signals
 * connected in the build functions end in send(), which posts an event to the session unless a
 * refresh is under way.
 */
#include "platform/office/view/described_dialog.h"

#include "platform/office/view/office_session.h"
#include "platform/widgets/empty_text.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <ranges>

namespace quenley {

namespace {

// The id that send() is given for events about the dialog itself, its closing or its response,
// rather than one control.
const QString kWholeDialog = "__DIALOG__";

/// The office writes numbers and Booleans with or without quotes.
QString textOf(const QJsonValue& value)
{
    // A missing key gives an empty string, so comparing with "true" or with "false" decides what
    // absence means.
    return value.toVariant().toString();
}

// Entries may be bare values or objects with a "text"; anything but an array gives an empty list.
QStringList textsOf(const QJsonValue& list)
{
    QStringList texts;
    for (const QJsonValue& entry : list.toArray())
        texts << (entry.isObject() ? textOf(entry["text"]) : textOf(entry));
    return texts;
}

void fillList(QTreeWidget& list, const QJsonObject& control)
{
    list.setHeaderLabels(textsOf(control["headers"]));
    list.setHeaderHidden(!control.contains("headers"));
    list.clear();
    for (const QJsonValue& entry : control["entries"].toArray()) {
        auto* item = new QTreeWidgetItem(&list, textsOf(entry["columns"]));
        // buildList() reports this value when the entry becomes current, not the item's position.
        item->setData(0, Qt::UserRole, textOf(entry["row"]));
        item->setSelected(textOf(entry["selected"]) == "true");
    }
    // The office gives a list the width of its own short titles, which cut "Range or formula expression" and a
    // workbook's names; the list takes the width its titles and entries need, up to what a screen holds. The last
    // column is measured unstretched, for it stretches over whatever width the list stands at: the office describes
    // the list again at each change in the dialog, and the list grew by that stretch each time.
    constexpr int kWidest = 900;
    QHeaderView& header = *list.header();
    const bool stretched = header.stretchLastSection();
    header.setStretchLastSection(false);
    int wanted = 2 * list.frameWidth() + list.verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < list.columnCount(); ++column) {
        list.resizeColumnToContents(column);
        wanted += list.columnWidth(column);
    }
    header.setStretchLastSection(stretched);
    // The minimum only grows. With a frame of 1, a scroll bar of 14 and columns of 200 and 300,
    // `wanted` is 516; a later description that needs 400 leaves 516, and one that needs 1200
    // makes it 900.
    list.setMinimumWidth(std::max(list.minimumWidth(), std::min(wanted, kWidest)));
}

void fillComboBox(QComboBox& box, const QJsonObject& control)
{
    // Refilling would overwrite what the user is typing.
    if (box.isEditable() && box.hasFocus())
        return;
    box.clear();
    box.addItems(textsOf(control["entries"]));
    // Only the first selected entry counts: ["2"] selects index 2, and an empty or missing list
    // gives -1, no selection.
    box.setCurrentIndex(textsOf(control["selectedEntries"]).value(0, "-1").toInt());
    // Must follow setCurrentIndex(), which puts the entry's own text into the field. A box that is
    // not editable ignores it.
    box.setEditText(textOf(control["text"]));
}

void showState(QWidget& widget, const QJsonObject& control)
{
    const QString text = textOf(control["text"]);
    widget.setEnabled(textOf(control["enabled"]) != "false");
    // Showing a widget that has no parent would open it as a window of its own.
    if (const bool hidden = textOf(control["visible"]) == "false"; hidden || widget.parentWidget())
        widget.setHidden(hidden);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(QString(text).remove('~'));
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(withMnemonic(text));
        button->setChecked(textOf(control["checked"]) == "true");
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget); edit && !(edit->hasFocus() && edit->isModified())) {
        // A field with the focus is still updated until the user types in it, which sets
        // isModified(); setText() clears that again.
        edit->setText(text);
    } else if (auto* box = qobject_cast<QComboBox*>(&widget)) {
        fillComboBox(*box, control);
    } else if (auto* list = qobject_cast<QTreeWidget*>(&widget)) {
        fillList(*list, control);
    }
}

} // namespace

DescribedDialog::DescribedDialog(OfficeSession& session, const QJsonObject& description, QWidget* parent)
    : QDialog(parent), m_session(session), m_id(textOf(description["id"]).toULongLong())
{
    setWindowTitle(textOf(description["title"]));
    for (const QJsonValue& response : description["responses"].toArray())
        m_responses[textOf(response["id"])] = textOf(response["response"]);
    (new QVBoxLayout(this))->addWidget(buildContainer(description));
    refresh(description);
    if (QWidget* first = m_controls.value(textOf(description["init_focus_id"])))
        first->setFocus();
}

void DescribedDialog::refresh(const QJsonObject& control)
{
    refreshControl(control);
    foldEmptyBoxes();
}

void DescribedDialog::refreshControl(const QJsonObject& control)
{
    // Setters in showState() emit signals such as editTextChanged, and send() drops them while
    // this is set, or the office would get its own changes back as input. Nested calls restore
    // true, and the outermost restores false.
    const QScopedValueRollback refreshing(m_refreshing, true);
    if (QWidget* widget = m_controls.value(textOf(control["id"]))) {
        showState(*widget, control);
        // Shown or hidden as the office has it now; folded again below if need be.
        m_folded.remove(widget);
    }
    // Runs even when the control itself is not in m_controls, as with an expander, since its
    // children may be.
    for (const QJsonValue& child : control["children"].toArray())
        refreshControl(child.toObject());
}

void DescribedDialog::foldEmptyBoxes()
{
    // Inner boxes first, so that a box that holds only folded ones folds too.
    for (QWidget* box : m_boxes | std::views::reverse) {
        // Direct children suffice: a nested box has been settled by now and counts as one control.
        const QList<QWidget*> controls = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const bool shows = std::ranges::any_of(controls, [](const QWidget* control) { return !control->isHidden(); });
        // A box already hidden, by the office or by a closed expander, stays out of m_folded, so
        // that it is not reopened here.
        if (!shows && !box->isHidden()) {
            box->hide();
            m_folded.insert(box);
        } else if (shows && m_folded.remove(box)) {
            box->show();
        }
    }
}

void DescribedDialog::perform(const QJsonObject& action)
{
    QWidget* widget = m_controls.value(textOf(action["control_id"]));
    const QString type = textOf(action["action_type"]);
    if (widget && (type == "show" || type == "hide")) {
        widget->setVisible(type == "show");
        // The office's order replaces the folding: a box that it hides must not come back because
        // a control inside is shown.
        m_folded.remove(widget);
    } else if (widget && (type == "enable" || type == "disable"))
        widget->setEnabled(type == "enable");
    foldEmptyBoxes();
}

// Deletion waits for the event loop, so a caller such as reject() still finishes on a live object.
void DescribedDialog::dismiss()
{
    hide();
    deleteLater();
}

// QDialog comes here for Escape and for the window's close button.
void DescribedDialog::reject()
{
    send(kWholeDialog, "dialog", "close");
    dismiss();
}

// Returns null for a control that gets no widget, which buildContainer() skips. "radiobutton" has
// to be tested before the "button" suffix, which it also ends in.
QWidget* DescribedDialog::build(const QJsonObject& control)
{
    const QString id = textOf(control["id"]);
    const QString type = textOf(control["type"]);
    QWidget* widget = nullptr;
    if (type == "fixedtext" || (type == "multilineedit" && id.isEmpty())) {
        auto* label = new QLabel(textOf(control["text"]).remove('~'));
        label->setTextFormat(Qt::PlainText);
        widget = label;
    } else if (type == "checkbox") {
        widget = buildToggle(new QCheckBox, control);
    } else if (type == "radiobutton") {
        widget = buildToggle(new QRadioButton, control);
    } else if (type.endsWith("button")) {
        widget = buildButton(control);
    } else if (type == "edit" || type == "multilineedit") {
        widget = buildEdit(id);
    } else if (type == "combobox" || type == "listbox") {
        widget = buildComboBox(id, type == "combobox");
    } else if (type == "treelistbox") {
        widget = buildList(id);
    } else if (type == "expander") {
        // Returns before the widget is recorded, so refresh() and perform() do not find an
        // expander by its id.
        return buildExpander(control);
    } else if (control.contains("children")) {
        widget = buildContainer(control);
    }
    // Controls without an id would overwrite one another under the empty key; of two with the same
    // id, the last built is kept.
    if (widget && !id.isEmpty()) {
        widget->setObjectName(id);
        m_controls[id] = widget;
    }
    return widget;
}

QWidget* DescribedDialog::buildContainer(const QJsonObject& control)
{
    auto* container = new QWidget;
    // Added before the children are built, since foldEmptyBoxes() walks the list backwards to
    // reach inner boxes first.
    m_boxes << container;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins({});
    // Without a "vertical" the children are stacked.
    const bool across = textOf(control["vertical"]) == "false";
    int position = 0;
    // The empty column 0 takes the spare width, so the controls start in column 1 and stand at the
    // far end.
    if (across && control["layoutstyle"] == "end")
        grid->setColumnStretch(position++, 1);
    for (const QJsonValue& child : control["children"].toArray()) {
        QWidget* widget = build(child.toObject());
        if (!widget)
            continue;
        if (control["type"] == "grid")
            grid->addWidget(widget, textOf(child["top"]).toInt(), textOf(child["left"]).toInt());
        else
            grid->addWidget(widget, across ? 0 : position, across ? position : 0);
        ++position;
    }
    return container;
}

/// Its first child is the switch, and the second what it folds away.
QWidget* DescribedDialog::buildExpander(const QJsonObject& control)
{
    const QJsonArray children = control["children"].toArray();
    auto* expander = new QWidget;
    auto* layout = new QVBoxLayout(expander);
    layout->setContentsMargins({});
    auto* toggle = new QCheckBox(withMnemonic(textOf(children.at(0)["text"])));
    QWidget* content = buildContainer(children.at(1).toObject());
    layout->addWidget(toggle);
    layout->addWidget(content);
    // Hidden without an entry in m_folded, so foldEmptyBoxes() does not open it merely because it
    // has controls to show.
    content->hide();
    connect(toggle, &QCheckBox::toggled, content, &QWidget::setVisible);
    connect(toggle, &QCheckBox::toggled, this, [this, id = textOf(control["id"])] { send(id, "expander", "toggle"); });
    return expander;
}

QWidget* DescribedDialog::buildButton(const QJsonObject& control)
{
    const QString id = textOf(control["id"]);
    // The office's help is not installed, and buttons without a caption only fold the dialog away.
    if (id == "help" || textOf(control["text"]).isEmpty())
        return nullptr;
    auto* button = new QPushButton(withMnemonic(textOf(control["text"])));
    // Push buttons in a QDialog are auto-default otherwise, and Enter would press the focused one
    // instead of the office's default.
    button->setAutoDefault(false);
    button->setDefault(textOf(control["has_default"]) == "true");
    connect(button, &QPushButton::clicked, this, [this, id] {
        // The click goes out before the response. If "ok" is listed with response "1", the office
        // gets the click on "ok", then "1" for the whole dialog. Neither closes the dialog here.
        send(id, "pushbutton", "click");
        if (m_responses.contains(id))
            send(kWholeDialog, "dialog", "response", m_responses[id]);
    });
    return button;
}

QWidget* DescribedDialog::buildToggle(QAbstractButton* toggle, const QJsonObject& control)
{
    // setChecked() does not emit clicked, so only real input is reported.
    connect(toggle, &QAbstractButton::clicked, this, [this, control](bool on) {
        send(textOf(control["id"]), textOf(control["type"]), "change", on ? "true" : "false");
    });
    return toggle;
}

QWidget* DescribedDialog::buildEdit(const QString& id)
{
    auto* edit = new QLineEdit;
    // Unlike textChanged, textEdited is not emitted by setText().
    connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) { send(id, "edit", "change", text); });
    return edit;
}

QWidget* DescribedDialog::buildComboBox(const QString& id, bool editable)
{
    auto* box = new QComboBox;
    box->setEditable(editable);
    // Enter would otherwise add the typed text as an entry that the office does not know.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(box, &QComboBox::editTextChanged, this,
            [this, id](const QString& text) { send(id, "combobox", "change", text); });
    connect(box, &QComboBox::activated, this, [this, id, box](int index) {
        // The third entry, "Sum", goes out as "2;Sum".
        send(id, "combobox", "selected", QString("%1;%2").arg(index).arg(box->itemText(index)));
    });
    return box;
}

QWidget* DescribedDialog::buildList(const QString& id)
{
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    // A list of the office's that has no entries, such as a workbook's names before any is defined, says so.
    showEmptyText(*list);
    connect(list, &QTreeWidget::currentItemChanged, this, [this, id](const QTreeWidgetItem* item) {
        // Clearing the list leaves no current item, and nothing to report.
        if (item)
            send(id, "treeview", "select", item->data(0, Qt::UserRole).toString());
    });
    return list;
}

void DescribedDialog::send(const QString& id, const QString& type, const QString& command, const QString& data)
{
    const QJsonObject event{{"id", id}, {"type", type}, {"cmd", command}, {"data", data}};
    // An event raised during a refresh is dropped, not kept for later.
    if (!m_refreshing)
        m_session.post("dialogEvent", {m_id, QJsonDocument(event).toJson()});
}

} // namespace quenley
