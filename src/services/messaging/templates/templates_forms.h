#pragma once

#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/data/db_form.h"
#include "ui/templates/data/load_save_form.h"

class QPlainTextEdit;
class QVBoxLayout;

namespace quenley {

class IVelMessageEditorFrame;
class TMustacheObjectList;
class TSafeHtmlView;

/// "Message templates": the database's templates of one message class, with a preview, to create, edit, delete or
/// pick one.
class TVelMessagingTemplatesFormList : public TTemplateDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingTemplatesFormList)

public:
    /// With `picking`, Select closes the window with the current template in LastID.
    TVelMessagingTemplatesFormList(QString templateClass, TMustacheObjectList* objects, bool picking);

    void New();
    void Edit();
    void Delete();
    /// The current template's key, or null.
    Value CurrentID() const;
    int Count() const { return Templates.rowCount(); }

    DataSet& Templates;
    DataGrid grTemplates{"grTemplates"};
    Value LastID;

    Action acNew;
    Action acEdit;
    Action acDelete;
    Action acSelect;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void BeforeOpenDatasets() override;

private:
    void ShowPreview();
    /// Reads the list again and puts the cursor on that template.
    void Reload(const Value& current);

    QString FTemplateClass;
    TMustacheObjectList* FObjects;
    bool FPicking;
    TextEditor edSubject{"edPreviewSubject", tr("Subject")};
    CheckEditor cbIsHTML{"cbPreviewIsHTML", tr("HTML Message")};
    QPlainTextEdit* FPlain;
    TSafeHtmlView* FHTML;
};

/// "Message template": one template's name, subject and body, plain or HTML. A new one starts as HTML. Save checks the
/// template and stores it; one whose placeholders cannot be read is refused, and the window stays open.
class TVelMessagingTemplatesFormEdit : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingTemplatesFormEdit)

public:
    /// A new template of that class, or with an ID that template, whose own class it keeps.
    TVelMessagingTemplatesFormEdit(QString templateClass, const Value& templateID, TMustacheObjectList* objects);
    ~TVelMessagingTemplatesFormEdit() override;

    void SetHTML(bool html, bool ask = true);
    /// The key, once a new template is stored.
    const Value& TemplateID() const { return FTemplateID; }
    IVelMessageEditorFrame& Editor() { return *FEditor; }

    TextEditor edName{"edName", tr("Name")};
    TextEditor edSubject{"edSubject", tr("Subject")};
    CheckEditor cbIsHTML{"cbIsHTML", tr("HTML Message")};

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;

private:
    /// The name, subject, body and kind as the editor showed them when it was loaded.
    QStringList Shown() const;

    QString FTemplateClass;
    Value FTemplateID;
    QStringList FLoaded;
    TMustacheObjectList* FObjects;
    std::unique_ptr<IVelMessageEditorFrame> FEditor;
    QWidget* pnMessage;
    QVBoxLayout* FEditorLayout;
};

/// The list for picking; the chosen template's key, or null.
Value SelectMessageTemplate(const QString& templateClass, TMustacheObjectList* objects);

} // namespace quenley
