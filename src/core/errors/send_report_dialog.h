#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/editors/editors.h"

#include <QDialog>

namespace quenley {

/// The setting with the base address of the publisher's report service, which ends in "/v1".
inline const QString kExceptionReportAddress = "Services/ExceptionReport";

/// Sends an error report, with a note and an address for the answer.
class TVelExceptionsDialogSend : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TVelExceptionsDialogSend)

public:
    explicit TVelExceptionsDialogSend(const QString& report);

private:
    void Send();

    MemoEditor meNote{"meNote", tr("Write short note about the exception")};
    TextEditor edEmail{"edEmail",
                       tr("Enter your email if you wish to receive feedback"),
                       {.placeholder = tr("Enter email address for feedback...")}};
    MemoEditor meLog{"meLog", {}, {.locked = true}};
    Action acSend{this, "acSend", tr("Send"), "mail-send", [this] { Send(); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { reject(); }};
};

} // namespace quenley
