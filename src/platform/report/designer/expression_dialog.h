#pragma once

#include "platform/report/engine/engine.h"
#include "platform/report/model/schema.h"
#include "platform/widgets/actions/action.h"

#include <QDialog>

class QPlainTextEdit;

namespace quenley::report {

/// Edits a text or an expression, beside the fields, variables and functions that can go into it.
class ExpressionDialog : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(report::ExpressionDialog)

public:
    ExpressionDialog(const Property& property, const QString& text, const Environment& environment);

    QString text() const;

private:
    QPlainTextEdit* m_editor;
    Action acOk{this, "acOk", tr("OK"), "ok", {.shortcut = "Ctrl+Return", .run = [this] { accept(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { reject(); }};
};

} // namespace quenley::report
