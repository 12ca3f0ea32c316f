#pragma once

#include "ui/templates/base/template_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace quenley {

/// Asks where the engagement file goes, with which viewer, and in which form its pages and documents are written.
class TAuditDataMethodsCreateAuditArchive : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsCreateAuditArchive)

public:
    TAuditDataMethodsCreateAuditArchive();

    QComboBox cbTemplate;
    QLineEdit edFolder;
    QCheckBox cbSaveFileAsPDF;
    QCheckBox cbCreateHTMLFiles;

    /// The name of the viewer chosen; empty when none is listed.
    QString TemplateName() const;

protected:
    Layout BuildLayout() override;

private:
    /// Creates the folder when it is missing; refuses one that cannot be made.
    void CheckFolder();

    QLabel lbPDFNote;
    QLabel lbHTMLNote;
    Action acChooseFolder;
    Action acCreate;
    Action acCancel;
};

} // namespace quenley
