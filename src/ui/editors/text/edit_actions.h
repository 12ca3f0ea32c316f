#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/ribbon/ribbon_item.h"

#include <QCoreApplication>

class QPlainTextEdit;

namespace quenley {

class CodeEditor;

/// The clipboard and editing commands of a text control. The control has their keys itself.
class TEditActions
{
    Q_DECLARE_TR_FUNCTIONS(TEditActions)

public:
    explicit TEditActions(QPlainTextEdit& memo);
    explicit TEditActions(CodeEditor& editor);

    RibbonGroup Group();

    Action acCut;
    Action acCopy;
    Action acPaste;
    Action acSelectAll;
    Action acUndo;
    Action acDelete;

private:
    template <class Control>
    TEditActions(Control& control, Rule hasSelection, Rule canUndo, Handler removeSelection);
};

} // namespace quenley
