#pragma once

#include "platform/data/data_set.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The local list of the documents of the legal-information database, to which link items can point.
class TCiela
{
public:
    /// The identifier of the document that the user picks; null when none.
    static Value GetNormDocID();
    /// A document's title; null when it is not listed.
    static Value GetTextByID(qint64 id);
};

class TCielaNormDocsList : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TCielaNormDocsList)

public:
    Value CurrentID() const { return FDocuments["NORM_ID"]; }

protected:
    TCielaNormDocsList();

    Layout BuildLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Search();

    DataSet FDocuments;
    TextEditor edFilter{"edFilter", tr("Filter")};
    Action acSelect{
        this,
        "acSelect",
        tr("Select"),
        "select",
        {.shortcut = "F5", .run = [this] { Close(mrOk); }, .enabled = [this] { return !FDocuments.isEmpty(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
