#pragma once

#include "platform/data/value.h"

#include <QCoreApplication>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quenley {

class TSafeHtmlView;

class IVelMessageEditorFrame;
class TMustacheObjectList;

/// "Message templates": the database's templates of one message class, with a preview, to create, edit, delete or
/// pick one.
class TVelMessagingTemplatesFormList : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingTemplatesFormList)

public:
    TVelMessagingTemplatesFormList(QString templateClass, TMustacheObjectList* objects, bool picking);

    void Reload(const Value& current = {});
    void New();
    void Edit();
    void Delete();
    Value CurrentID() const;
    int Count() const;

    QListWidget* grTemplates;

private:
    void ShowPreview();

    QString FTemplateClass;
    TMustacheObjectList* FObjects;
    std::vector<qint64> FIDs;
    QLineEdit* FSubject;
    QCheckBox* FIsHTML;
    QStackedWidget* FBody;
    QPlainTextEdit* FPlain;
    TSafeHtmlView* FHTML;
    QPushButton* FEdit;
    QPushButton* FDelete;
    QPushButton* FSelect;
};

/// "Message template": one template's name, subject and body, plain or HTML. A new one starts as HTML.
class TVelMessagingTemplatesFormEdit : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingTemplatesFormEdit)

public:
    /// A new template of that class, or with an ID that template.
    TVelMessagingTemplatesFormEdit(QString templateClass, const Value& templateID, TMustacheObjectList* objects);
    ~TVelMessagingTemplatesFormEdit() override;

    /// Checks and stores the template; the key of a new one is then TemplateID().
    void Save();
    void SetHTML(bool html, bool ask = true);
    const Value& TemplateID() const { return FTemplateID; }
    IVelMessageEditorFrame& Editor() { return *FEditor; }

    QLineEdit* edName;
    QLineEdit* edSubject;
    QCheckBox* cbIsHTML;

private:
    QString FTemplateClass;
    Value FTemplateID;
    TMustacheObjectList* FObjects;
    std::unique_ptr<IVelMessageEditorFrame> FEditor;
    QVBoxLayout* FEditorLayout;
};

/// The list for picking; the chosen template's key, or null.
Value SelectMessageTemplate(const QString& templateClass, TMustacheObjectList* objects);

} // namespace quenley
