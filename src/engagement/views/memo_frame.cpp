#include "engagement/views/memo_frame.h"

#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/widgets/theme/theme.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace quenley {

TAuditDataFrameMemo::TAuditDataFrameMemo()
    : mePlainText(new QPlainTextEdit),
      acView(this, "acView", tr("View"), "preview",
             {.hint = tr("View"),
              .run = [this] { OpenDialog(true); },
              .enabled = [this] { return !FDisabled; },
              .visible = [this] { return FReadOnly; }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.hint = tr("Edit"),
              .run =
                  [this] {
                      if (OpenDialog(false))
                          SaveMemo();
                  },
              .enabled = [this] { return !FDisabled && !FReadOnly; },
              .visible = [this] { return !FReadOnly; }})
{
    mePlainText->setObjectName("meText");
    mePlainText->setReadOnly(true);
    mePlainText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mePlainText->installEventFilter(this);
}

// The bar's buttons take no keyboard focus, so Enter in the text opens it as they do: to edit it, or to view it.
bool TAuditDataFrameMemo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mePlainText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            (FReadOnly ? acView : acEdit).execute();
            return true;
        }
    }
    return TVelTemplateStoredFrame::eventFilter(watched, event);
}

Layout TAuditDataFrameMemo::BuildLayout()
{
    return Column{ToolBar{acView, acEdit}.named("Buttons"), Item{mePlainText}.noCaption().stretch(1)}.flush();
}

bool TAuditDataFrameMemo::OpenDialog(bool readOnly)
{
    if (LoadBeforeEdit) {
        // From the stored text, not from a copy that another user may have changed since.
        if (OnUnloadMemo)
            OnUnloadMemo(*this);
        LoadMemo();
    }
    QString text = Contents();
    if (!VelServices->GetDialogs().EditText(text, {.ReadOnly = readOnly}) || readOnly)
        return false;
    mePlainText->setPlainText(text);
    return true;
}

void TAuditDataFrameMemo::LoadMemo()
{
    if (OnLoadMemo)
        OnLoadMemo(*this);
    FLoaded = true;
    FDisabled = false;
}

void TAuditDataFrameMemo::SaveMemo()
{
    if (OnSaveMemo)
        OnSaveMemo(*this);
}

void TAuditDataFrameMemo::UnloadMemo()
{
    if (!FLoaded)
        return;
    mePlainText->clear();
    FDisabled = true;
    FLoaded = false;
    SetReadOnly(true);
    if (OnUnloadMemo)
        OnUnloadMemo(*this);
}

// The text is never typed in place; it shows the locked ground when the frame offers only to view it, as the other
// editors of a locked page do.
void TAuditDataFrameMemo::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    mePlainText->setProperty(kLockedProperty, readOnly);
}

void TAuditDataFrameMemo::CheckLoaded()
{
    if (!FLoaded)
        LoadMemo();
}

QString TAuditDataFrameMemo::Contents() const
{
    return mePlainText->toPlainText();
}

void TAuditDataFrameMemo::SetContents(const QString& text)
{
    mePlainText->setPlainText(text);
    FLoaded = true;
}

} // namespace quenley
