#include "services/messaging/templates/templates_forms.h"

#include "core/database/vel_dm.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "services/messaging/compose/message_editors.h"
#include "services/messaging/messages/safe_html_view.h"
#include "services/messaging/templates/template_check.h"
#include "util/templates/mustache_objects.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quenley {
namespace {

const Sql kTemplates{"select TEMPLATE_ID, TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_IS_HTML from "
                     "VIEW_MESSAGE_TEMPLATES where TEMPLATE_CLASS = :TEMPLATE_CLASS order by TEMPLATE_NAME"};
const Sql kTemplateOne{"select TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_CLASS, TEMPLATE_IS_HTML from "
                       "VIEW_MESSAGE_TEMPLATES where TEMPLATE_ID = :TEMPLATE_ID"};
const Sql kAddTemplate{"select NEW_TEMPLATE_ID from ADD_MESSAGE_TEMPLATES(null, :TEMPLATE_NAME, :TEMPLATE_BODY, "
                       ":TEMPLATE_SUBJECT, 0, :TEMPLATE_CLASS, :TEMPLATE_IS_HTML)"};
const Sql kUpdateTemplate{"execute procedure UPDATE_MESSAGE_TEMPLATES(:TEMPLATE_ID, :TEMPLATE_NAME, :TEMPLATE_BODY, "
                          ":TEMPLATE_SUBJECT, 0, :TEMPLATE_CLASS, :TEMPLATE_IS_HTML)"};
const Sql kDeleteTemplate{"execute procedure DELETE_MESSAGE_TEMPLATES(:TEMPLATE_ID)"};

Connection& MainConnection()
{
    return VelDM->cnVel;
}

QPushButton* CommandButton(const QString& name, const QString& caption, const QString& iconName)
{
    auto* button = new QPushButton(icon(iconName), caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TVelMessagingTemplatesFormList::TVelMessagingTemplatesFormList(QString templateClass, TMustacheObjectList* objects,
                                                               bool picking)
    : grTemplates(new QListWidget),
      FTemplateClass(std::move(templateClass)),
      FObjects(objects),
      FSubject(new QLineEdit),
      FIsHTML(new QCheckBox(tr("HTML Message"))),
      FBody(new QStackedWidget),
      FPlain(new QPlainTextEdit),
      FHTML(new TSafeHtmlView),
      FEdit(CommandButton("btnEdit", tr("Edit"), "edit")),
      FDelete(CommandButton("btnDelete", tr("Delete"), "delete")),
      FSelect(CommandButton("btnSelect", tr("Select"), "select"))
{
    setObjectName("TVelMessagingTemplatesFormList");
    setWindowTitle(tr("Message templates"));
    setWindowIcon(icon("template"));
    grTemplates->setObjectName("grTemplates");
    FSubject->setReadOnly(true);
    FIsHTML->setEnabled(false);
    FPlain->setReadOnly(true);
    FHTML->setOpenLinks(false);
    // A link in the preview is only shown, never followed.
    connect(FHTML, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { showInformation(url.toString()); });
    FBody->addWidget(FPlain);
    FBody->addWidget(FHTML);

    auto* preview = new QWidget;
    auto* form = new QFormLayout(preview);
    form->addRow(tr("Subject"), FSubject);
    form->addRow(FIsHTML);
    form->addRow(tr("Body"), FBody);
    auto* splitter = new QSplitter;
    splitter->addWidget(grTemplates);
    splitter->addWidget(preview);
    splitter->setStretchFactor(1, 2);

    QPushButton* add = CommandButton("btnNew", tr("New"), "new");
    QPushButton* close = CommandButton("btnClose", tr("Close"), "close");
    FSelect->setVisible(picking);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {add, FEdit, FDelete, FSelect})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(800, 480);

    connect(add, &QPushButton::clicked, this, guarded([this] { New(); }));
    connect(FEdit, &QPushButton::clicked, this, guarded([this] { Edit(); }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] { Delete(); }));
    connect(FSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grTemplates, &QListWidget::currentRowChanged, this, guarded([this] { ShowPreview(); }));
    if (picking)
        connect(grTemplates, &QListWidget::itemActivated, this, [this] {
            if (CurrentID().isNull())
                return;
            accept();
        });
    Reload();
}

void TVelMessagingTemplatesFormList::Reload(const Value& current)
{
    const QSignalBlocker quiet(grTemplates);
    grTemplates->clear();
    FIDs.clear();
    Transaction read(MainConnection(), Transaction::ReadOnly);
    int selected = 0;
    for (const Query& row : read.query(kTemplates, {{"TEMPLATE_CLASS", FTemplateClass}})) {
        auto* item = new QListWidgetItem(icon("template"), row["TEMPLATE_NAME"].toString());
        item->setData(Qt::UserRole, row["TEMPLATE_SUBJECT"].toString());
        item->setData(Qt::UserRole + 1, row["TEMPLATE_BODY"].toString());
        item->setData(Qt::UserRole + 2, row["TEMPLATE_IS_HTML"].toInt() == 1);
        if (!current.isNull() && row["TEMPLATE_ID"].toInt64() == current.toInt64())
            selected = grTemplates->count();
        FIDs.push_back(row["TEMPLATE_ID"].toInt64());
        grTemplates->addItem(item);
    }
    read.commit();
    if (grTemplates->count() > 0)
        grTemplates->setCurrentRow(selected);
    ShowPreview();
}

void TVelMessagingTemplatesFormList::ShowPreview()
{
    const QListWidgetItem* item = grTemplates->currentItem();
    FEdit->setEnabled(item);
    FDelete->setEnabled(item);
    FSelect->setEnabled(item);
    FSubject->setText(item ? item->data(Qt::UserRole).toString() : QString());
    const bool html = item && item->data(Qt::UserRole + 2).toBool();
    FIsHTML->setChecked(html);
    const QString body = item ? item->data(Qt::UserRole + 1).toString() : QString();
    if (html) {
        FHTML->setHtml(body);
        FBody->setCurrentWidget(FHTML);
    } else {
        FPlain->setPlainText(body);
        FBody->setCurrentWidget(FPlain);
    }
}

Value TVelMessagingTemplatesFormList::CurrentID() const
{
    const int row = grTemplates->currentRow();
    return row >= 0 ? Value(FIDs[row]) : Value();
}

int TVelMessagingTemplatesFormList::Count() const
{
    return grTemplates->count();
}

void TVelMessagingTemplatesFormList::New()
{
    TVelMessagingTemplatesFormEdit editor(FTemplateClass, {}, FObjects);
    if (editor.exec() == QDialog::Accepted)
        Reload(editor.TemplateID());
}

void TVelMessagingTemplatesFormList::Edit()
{
    const Value id = CurrentID();
    if (id.isNull())
        return;
    TVelMessagingTemplatesFormEdit editor(FTemplateClass, id, FObjects);
    if (editor.exec() == QDialog::Accepted)
        Reload(id);
}

void TVelMessagingTemplatesFormList::Delete()
{
    const Value id = CurrentID();
    if (id.isNull() || !confirm(tr("Delete record?")))
        return;
    Transaction write(MainConnection());
    write.execute(kDeleteTemplate, {{"TEMPLATE_ID", id}});
    write.commit();
    Reload();
}

TVelMessagingTemplatesFormEdit::TVelMessagingTemplatesFormEdit(QString templateClass, const Value& templateID,
                                                               TMustacheObjectList* objects)
    : edName(new QLineEdit),
      edSubject(new QLineEdit),
      cbIsHTML(new QCheckBox(tr("HTML Message"))),
      FTemplateClass(std::move(templateClass)),
      FTemplateID(templateID),
      FObjects(objects),
      FEditorLayout(new QVBoxLayout)
{
    setObjectName("TVelMessagingTemplatesFormEdit");
    setWindowTitle(tr("Message template"));
    setWindowIcon(icon("template"));
    edName->setObjectName("edName");
    edName->setMaxLength(60);
    edSubject->setObjectName("edSubject");
    edSubject->setMaxLength(255);
    cbIsHTML->setObjectName("cbIsHTML");
    if (FObjects)
        if (QMenu* params =
                FObjects->CreatePopupMenu(edSubject, [this](const QString& text) { edSubject->insert(text); })) {
            edSubject->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(edSubject, &QWidget::customContextMenuRequested, params,
                    [this, params](const QPoint& at) { params->popup(edSubject->mapToGlobal(at)); });
        }

    bool html = true;
    QString body;
    if (!FTemplateID.isNull()) {
        Transaction read(MainConnection(), Transaction::ReadOnly);
        const std::optional<Record> row = read.row(kTemplateOne, {{"TEMPLATE_ID", FTemplateID}});
        read.commit();
        if (!row)
            throw Error(tr("The template no longer exists."));
        edName->setText((*row)["TEMPLATE_NAME"].toString());
        edSubject->setText((*row)["TEMPLATE_SUBJECT"].toString());
        FTemplateClass = (*row)["TEMPLATE_CLASS"].toString();
        html = (*row)["TEMPLATE_IS_HTML"].toInt() == 1;
        body = (*row)["TEMPLATE_BODY"].toString();
    }
    cbIsHTML->setChecked(html);
    SetHTML(html, false);
    FEditor->SetValue(body);
    connect(cbIsHTML, &QCheckBox::toggled, this, guarded([this](bool on) { SetHTML(on); }));

    auto* save = CommandButton("btnSave", tr("Save"), "save");
    auto* cancel = CommandButton("btnCancel", tr("Cancel"), "cancel");
    save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* form = new QFormLayout;
    form->addRow(tr("Name"), edName);
    form->addRow(tr("Subject"), edSubject);
    form->addRow(cbIsHTML);
    form->addRow(tr("Message"), FEditorLayout);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(760, 520);
    connect(save, &QPushButton::clicked, this, guarded([this] { Save(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TVelMessagingTemplatesFormEdit::~TVelMessagingTemplatesFormEdit() = default;

void TVelMessagingTemplatesFormEdit::SetHTML(bool html, bool ask)
{
    if (FEditor && FEditor->IsHTML() == html)
        return;
    QString text = FEditor ? FEditor->Value() : QString();
    if (ask && MessageBodyHasContent(text) && confirm(tr("Clear message contents before switching the type?")))
        text.clear();
    std::unique_ptr<IVelMessageEditorFrame> next = CreateMessageEditor(html, FObjects);
    next->SetValue(text);
    FEditorLayout->addWidget(&next->Widget());
    FEditor = std::move(next);
}

void TVelMessagingTemplatesFormEdit::Save()
{
    const QString name = edName->text().trimmed();
    if (name.isEmpty())
        throw Error(tr("The template needs a name."));
    const QString body = FEditor->Value();
    CheckMessageTemplate(edSubject->text());
    CheckMessageTemplate(body);
    const Params values{{"TEMPLATE_NAME", name},
                        {"TEMPLATE_BODY", body},
                        {"TEMPLATE_SUBJECT", edSubject->text()},
                        {"TEMPLATE_CLASS", FTemplateClass},
                        {"TEMPLATE_IS_HTML", int(FEditor->IsHTML())},
                        {"TEMPLATE_ID", FTemplateID}};
    Transaction write(MainConnection());
    {
        SaveScope scope(write);
        if (FTemplateID.isNull())
            FTemplateID = write.scalar(kAddTemplate, values);
        else
            write.execute(kUpdateTemplate, values);
    }
    accept();
}

Value SelectMessageTemplate(const QString& templateClass, TMustacheObjectList* objects)
{
    TVelMessagingTemplatesFormList list(templateClass, objects, true);
    return list.exec() == QDialog::Accepted ? list.CurrentID() : Value();
}

} // namespace quenley
