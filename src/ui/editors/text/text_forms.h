#pragma once

#include "platform/widgets/code/code_editor.h"
#include "ui/editors/text/edit_actions.h"
#include "ui/editors/vel_editor.h"

#include <QPlainTextEdit>

namespace quenley {

/// What the windows for plain text and for code share.
class TVelEditorsTextBaseForm : public TVelTemplateRibbonForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsTextBaseForm)

public:
    virtual QString Text() const = 0;
    /// The lines as UTF-16 little endian with a byte-order mark.
    QByteArray Content() const;

protected:
    TVelEditorsTextBaseForm(const TEditorDocument& document, const QString& icon);

    virtual TEditActions& EditActions() = 0;
    void BuildRibbon(Ribbon& ribbon) override;
    /// Closing otherwise than by "Save", "Close" among the ways, asks "Save changes?" about a text that the user
    /// changed.
    bool CloseQuery() override;

private:
    QStringList FOpenedLines;
    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { Close(mrOk); }}};
    Action acClose{this, "acClose", tr("Close"), "close", {.shortcut = "Ctrl+W", .run = [this] { Close(); }}};
};

class TVelEditorsTextForm : public TVelEditorsTextBaseForm
{
public:
    explicit TVelEditorsTextForm(const TEditorDocument& document);

    QString Text() const override;

protected:
    Layout BuildLayout() override { return Column{meEdit}.flush(); }
    void DoCreate() override { meEdit.setFocus(); }
    TEditActions& EditActions() override { return FActions; }

private:
    QPlainTextEdit meEdit;
    TEditActions FActions{meEdit};
};

class TVelEditorsSynEditForm : public TVelEditorsTextBaseForm
{
public:
    explicit TVelEditorsSynEditForm(const TEditorDocument& document, TTextFileType type = tftPlain);

    QString Text() const override { return Editor.text(); }

protected:
    Layout BuildLayout() override { return Column{Editor}.flush(); }
    void DoCreate() override { Editor.setFocus(); }
    TEditActions& EditActions() override { return FActions; }

private:
    CodeEditor Editor{"Editor"};
    TEditActions FActions{Editor};
};

} // namespace quenley
