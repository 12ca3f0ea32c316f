#pragma once

#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_frame.h"

class QPlainTextEdit;

namespace quenley {

class TSafeHtmlView;
class TVelMessagingMessagesDMTemplate;

/// The messages of a thread as a tree, each reply below the message it answers, with the attachments and a preview of
/// the current one. It shows a data module that it does not own.
class TVelMessagingMessagesFrame : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingMessagesFrame)

public:
    explicit TVelMessagingMessagesFrame(TVelMessagingMessagesDMTemplate& dm);

    /// Which preview shows the current message: the HTML one only for a content type of exactly "text/html".
    bool PreviewIsHTML() const;
    QString PreviewText() const;

    DataGrid dgMessages{"dgMessages"};
    DataGrid dgAttachments{"dgAttachments"};

protected:
    Layout BuildLayout() override;

private:
    void ShowPreview();

    TVelMessagingMessagesDMTemplate& FDM;
    TSafeHtmlView* FHTML;
    QPlainTextEdit* FPlain;
};

} // namespace quenley
