#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

#include <QCoreApplication>
#include <QWidget>

#include <vector>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace quenley {

class DataGrid;
class TSafeHtmlView;

/// The employee's outgoing mail: what waits, why it last failed, and the commands to send it now, try a failed one
/// again, or drop one. With a class, only that class's messages are listed and sent.
class TVelMessagingMailQueueFrame : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TVelMessagingMailQueueFrame)

public:
    explicit TVelMessagingMailQueueFrame(QString templateClass = {}, QWidget* parent = nullptr);
    ~TVelMessagingMailQueueFrame() override;

    void ReloadQueue();
    /// Sends the due messages of these keys, or all that are listed, and tells the outcome: "Done" unless a due
    /// message that the run covered is still here.
    void SendEmails(const std::vector<qint64>& ids = {});
    /// Clears the current message's last error, so that the next run tries it again.
    void Requeue();
    void DeleteCurrent();
    /// Shows a queued message's attachment in the viewer.
    void ViewAttachment(qint64 attachmentID);

    int RowCount() const;
    qint64 CurrentID() const;
    void SetCurrentRow(int row);

private:
    void DefineGrids();
    void ShowPreview();

    QString FTemplateClass;
    Transaction FRead;
    DataSet FQueue;
    DataSet FAttachmentRows;
    QPushButton* FSend;
    QPushButton* FRequeue;
    QPushButton* FDelete;
    DataGrid* FGrid;
    DataGrid* FAttachments;
    QStackedWidget* FPreview;
    QPlainTextEdit* FPlain;
    TSafeHtmlView* FHTML;
};

/// "E-mail queue": the frame for all of the employee's messages in a window of its own.
QWidget* ShowMailQueueWindow();

} // namespace quenley
