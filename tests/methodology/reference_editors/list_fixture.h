#pragma once

#include "methodology/reference_editors/reference_editors.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/structure/items_browser/items_browser_form.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/printers.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {

/// The sample methodology, opened, with the program's reference lists.
class ListFixture : public testing::Test
{
protected:
    explicit ListFixture(TestServices::Place place = TestServices::Embedded) : services(place) {}

    /// From now on `method` is the copy of a new engagement.
    void switchToEngagement(const Record& columns = {})
    {
        auditID = addBareEngagement(db, methodID, columns);
        method = reopened();
    }

    std::unique_ptr<TAuditMethod> reopened() const
    {
        return auditID < 0 ? TAuditStructMethods::GetMethod(methodID)
                           : TAuditStructMethods::GetEngagementMethod(auditID);
    }

    template <class List>
    List& list(TReferenceList kind) const
    {
        return dynamic_cast<List&>(*method->SystemItem(kind));
    }

    /// Opens the list's editor as the user does, lets `work` use it, and answers what Edit answered.
    bool edit(TReferenceList kind, const std::function<void(TReferenceListEditor&)>& work)
    {
        ui.expectDialog<TReferenceListEditor>([&](TReferenceListEditor& editor) {
            ui.settle();
            work(editor);
        });
        const bool saved = method->SystemItem(kind)->Edit();
        ui.verify();
        return saved;
    }

    /// Answers the methodology browser, filtered by `filter`, with the rows of these captions.
    void choose(const QString& filter, const QStringList& captions)
    {
        ui.expectDialog<TAuditStructDialogItemsBrowser>([=, this](TAuditStructDialogItemsBrowser& dialog) {
            ui.type(dialog, "bteFilter", filter);
            ui.trigger(dialog, "acApplyFilter");
            GridDriver tree(dialog, "vst");
            for (const QString& caption : captions)
                tree.click(tree.rowOf("Item", caption), {},
                           caption == captions.front() ? Qt::NoModifier : Qt::ControlModifier);
            ui.trigger(dialog, "acChoose");
        });
    }

    /// The owner column and value of the current mode, for reading the database.
    Params owner() const { return {{"OWNER", auditID < 0 ? methodID : auditID}}; }
    QString ownerColumn() const { return auditID < 0 ? "STEP_ID" : "AUDIT_ID"; }

    TestServices services;
    bool registered = (RegisterReferenceEditors(), true);
    UiDriver& ui = services.ui;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
    std::unique_ptr<TAuditMethod> method = reopened();
    QTemporaryDir folder;
};

} // namespace quenley::test
