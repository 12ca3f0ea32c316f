#pragma once

// All editors. One that is not bound is a member of its window, and its label is its caption in the layout:
//
//     TextEditor edName{"edName", tr("&Name")};
//     ComboEditor cbKind{"cbKind", tr("Kind"), {tr("Initial"), tr("Subsequent")}};

#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/editors/lookup_editor.h"
#include "platform/widgets/editors/memo_editor.h"
#include "platform/widgets/editors/picture_editor.h"
