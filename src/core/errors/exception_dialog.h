#pragma once

#include "core/errors/exception_handler.h"
#include "platform/widgets/actions/action.h"

#include <QDialog>
#include <QPlainTextEdit>

namespace quenley {

/// Shows an error and, on request, a report about it that can be saved or sent to the publisher.
class TVelExceptionsDialog : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TVelExceptionsDialog)

public:
    explicit TVelExceptionsDialog(TExceptionText text);

private:
    QLayout* BuildTopPanel();
    QWidget* BuildMessage();
    QString Report();
    void ToggleDetails();
    void Save();
    void Send();

    TExceptionText FText;
    bool FReportMade = false;
    QPlainTextEdit meDetails;
    Action acOk{this, "acOk", tr("&OK"), {}, [this] { accept(); }};
    Action acDetails{this, "acDetails", tr("&Details") + " >", {}, [this] { ToggleDetails(); }};
    Action acSave{this, "acSave", tr("&Save"), {}, [this] { Save(); }};
    Action acSend{this, "acSend", tr("S&end"), {}, [this] { Send(); }};
};

} // namespace quenley
