#pragma once

#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::bench {

/// Makes the engagement current, opens it in one layout and paints its window once, then closes it again.
template <class Form, class Layout>
void openAndPaint(qint64 auditID, Layout layout)
{
    layout(AuditApp->Audits().OpenAudit(auditID));
    Form* form = TFormUtils::FindForm<Form>();
    if (!form)
        throw Error("The engagement window did not open");
    form->grab();
    AuditApp->Audits().CloseCurrent();
}

/// From making the engagement current to the tree layout's first paint.
inline void openAsTree(qint64 auditID)
{
    openAndPaint<TAuditDataStepsTreeForm>(auditID, [](auto&& audit) { audit.EditAsTree(); });
}

/// From making the engagement current to the grid layout's first paint, every row read.
inline void openAsGrid(qint64 auditID)
{
    openAndPaint<TAuditDataStepsGridForm>(auditID, [](auto&& audit) { audit.EditAsGrid(); });
}

} // namespace quenley::bench
