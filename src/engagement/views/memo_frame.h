#pragma once

#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_frame.h"

#include <QCoreApplication>

#include <functional>

class QPlainTextEdit;

namespace quenley {

/// One stored text of an engagement object, shown read-only, viewed or edited in the text dialog. The frame keeps
/// no data: its host puts the text in (load), takes it out and writes it (save), and drops its cached copy (unload).
class TAuditDataFrameMemo : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameMemo)

public:
    using TOnMemoProc = std::function<void(TAuditDataFrameMemo&)>;

    TAuditDataFrameMemo();

    TOnMemoProc OnLoadMemo;
    TOnMemoProc OnSaveMemo;
    TOnMemoProc OnUnloadMemo;
    /// The text is read again before the view and edit dialogs open, so that they start from what is stored.
    bool LoadBeforeEdit = true;

    void LoadMemo();
    void SaveMemo();
    /// Empties the text and offers nothing until it is loaded again; nothing when it is not loaded.
    void UnloadMemo();
    void CheckLoaded();
    bool Loaded() const { return FLoaded; }

    QString Contents() const;
    /// Shows the text and counts as loaded.
    void SetContents(const QString& text);

    /// Only viewing is offered.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    /// Neither viewing nor editing is offered.
    bool Disabled() const { return FDisabled; }
    void SetDisabled(bool disabled) { FDisabled = disabled; }

    QPlainTextEdit& Text() const { return *mePlainText; }

protected:
    Layout BuildLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Opens the text dialog; true when the user accepted an edit.
    bool OpenDialog(bool readOnly);

    bool FReadOnly = false;
    bool FLoaded = false;
    bool FDisabled = false;
    QPlainTextEdit* mePlainText;

public:
    Action acView;
    Action acEdit;
};

} // namespace quenley
