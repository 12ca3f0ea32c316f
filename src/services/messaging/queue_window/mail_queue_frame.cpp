#include "services/messaging/queue_window/mail_queue_frame.h"

#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "services/messaging/messages/safe_html_view.h"
#include "services/messaging/messaging_service.h"
#include "ui/viewers/vel_viewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quenley {
namespace {

#define QUEUE_COLUMNS                                                                                                   \
    "select q.EMAIL_ID, q.EMAIL_SUBJECT, q.EMAIL_TO, q.EMAIL_BODY, q.EMAIL_CREATED, q.EMAIL_ERROR, q.EMAIL_IS_HTML, "   \
    "q.HAS_ATTACHMENTS, q.EMAIL_SCHEDULED, q.EMAIL_SCHEDULED_FOR, a.ACCOUNT_NAME from VIEW_USER_MESSAGE_EMAIL_QUEUE q " \
    "left join VIEW_USER_MESSAGE_ACCOUNTS a on a.ACCOUNT_ID = q.ACCOUNT_ID "
#define QUEUE_ORDER " order by q.EMAIL_SCHEDULED, q.EMAIL_SCHEDULED_FOR, q.EMAIL_CREATED, q.EMAIL_ID"
const Sql kQueue{QUEUE_COLUMNS QUEUE_ORDER};
const Sql kQueueOfClass{QUEUE_COLUMNS "where q.TEMPLATE_CLASS = :TEMPLATE_CLASS" QUEUE_ORDER};
#undef QUEUE_COLUMNS
#undef QUEUE_ORDER
const Sql kQueueAttachmentNames{"select ATTACHMENT_ID, ATTACHMENT_NAME from VIEW_USER_MESSAGE_EML_Q_ATTACH where "
                                "EMAIL_ID = :EMAIL_ID order by ATTACHMENT_NAME"};
const Sql kQueueAttachmentData{"select ATTACHMENT_NAME, ATTACHMENT_DATA from VIEW_USER_MESSAGE_EML_Q_ATTACH where "
                               "ATTACHMENT_ID = :ATTACHMENT_ID"};
const Sql kRequeue{"update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = null where EMAIL_ID = :EMAIL_ID"};
const Sql kDeleteQueued{"delete from VIEW_USER_MESSAGE_EMAIL_QUEUE where EMAIL_ID = :EMAIL_ID"};

enum Column {
    colScheduled,
    colAttached,
    colTo,
    colSubject,
    colError,
    colScheduledFor,
    colCreated,
    colAccount,
    colCount
};

Connection& MainConnection()
{
    return VelDM->cnVel;
}

} // namespace

TVelMessagingMailQueueFrame::TVelMessagingMailQueueFrame(QString templateClass, QWidget* parent)
    : QWidget(parent),
      FTemplateClass(std::move(templateClass)),
      FSend(new QPushButton(icon("mail-send"), tr("Send"))),
      FRequeue(new QPushButton(icon("refresh"), tr("Requeue"))),
      FDelete(new QPushButton(icon("delete"), tr("Delete"))),
      FGrid(new QTableWidget(0, colCount)),
      FAttachments(new QListWidget),
      FPreview(new QStackedWidget),
      FPlain(new QPlainTextEdit),
      FHTML(new TSafeHtmlView)
{
    setObjectName("fraQueue");
    FSend->setObjectName("btnSend");
    FRequeue->setObjectName("btnRequeue");
    FDelete->setObjectName("btnDelete");
    FGrid->setObjectName("grQueue");
    FAttachments->setObjectName("lbAttachments");
    FGrid->setHorizontalHeaderLabels(
        {{}, {}, tr("To"), tr("Subject"), tr("Last error"), tr("Scheduled for"), tr("Created"), tr("Account")});
    // The first two columns show only pictures: a scheduled message's clock and an attachment's clip.
    for (const auto& [column, picture, hint] : {std::tuple{colScheduled, "clock", tr("Scheduled")},
                                                std::tuple{colAttached, "attachment", tr("Has attachments")}}) {
        auto* header = new QTableWidgetItem(icon(picture), QString());
        header->setToolTip(hint);
        FGrid->setHorizontalHeaderItem(column, header);
    }
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->horizontalHeader()->setMinimumSectionSize(24);
    FPlain->setReadOnly(true);
    FPlain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FPlain->setFont(QFont("Courier New"));
    FHTML->setOpenLinks(false);
    FHTML->setOpenExternalLinks(false);
    FPreview->addWidget(FPlain);
    FPreview->addWidget(FHTML);

    auto* details = new QTabWidget;
    details->addTab(FAttachments, icon("attachment"), tr("Attachments"));
    details->addTab(FPreview, icon("preview"), tr("Preview"));
    auto* splitter = new QSplitter;
    splitter->addWidget(FGrid);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FSend);
    buttons->addWidget(FRequeue);
    buttons->addWidget(FDelete);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(FSend, &QPushButton::clicked, this, guarded([this] { SendEmails(); }));
    connect(FRequeue, &QPushButton::clicked, this, guarded([this] { Requeue(); }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] { DeleteCurrent(); }));
    connect(FGrid, &QTableWidget::currentCellChanged, this, guarded([this] { ShowPreview(); }));
    connect(FAttachments, &QListWidget::itemActivated, this,
            guarded([this](QListWidgetItem* item) { ViewAttachment(item->data(Qt::UserRole).toLongLong()); }));
    ReloadQueue();
}

void TVelMessagingMailQueueFrame::ReloadQueue()
{
    const qint64 current = CurrentID();
    const QSignalBlocker quiet(FGrid);
    FGrid->setRowCount(0);
    FIDs.clear();
    FErrors.clear();
    Transaction read(MainConnection(), Transaction::ReadOnly);
    const SqlText sql = FTemplateClass.isEmpty() ? SqlText(kQueue) : SqlText(kQueueOfClass);
    int selected = -1;
    for (const Query& row : read.query(sql, {{"TEMPLATE_CLASS", FTemplateClass}})) {
        const int at = FGrid->rowCount();
        FGrid->insertRow(at);
        const qint64 id = row["EMAIL_ID"].toInt64();
        const QString error = row["EMAIL_ERROR"].toString();
        FIDs.push_back(id);
        FErrors.push_back(error);
        const QString when =
            row["EMAIL_SCHEDULED"].toInt() == 1
                ? (row["EMAIL_SCHEDULED_FOR"].isNull()
                       ? tr("Manual sending")
                       : QLocale().toString(row["EMAIL_SCHEDULED_FOR"].toDateTime(), QLocale::ShortFormat))
                : QString();
        const QStringList texts{QString(),
                                QString(),
                                row["EMAIL_TO"].toString(),
                                row["EMAIL_SUBJECT"].toString(),
                                error,
                                when,
                                QLocale().toString(row["EMAIL_CREATED"].toDateTime(), QLocale::ShortFormat),
                                row["ACCOUNT_NAME"].toString()};
        for (int column = 0; column < colCount; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            if (error.isEmpty())
                cell->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            if (column == colAttached && row["HAS_ATTACHMENTS"].toInt() == 1)
                cell->setIcon(icon("attachment"));
            if (column == colScheduled && row["EMAIL_SCHEDULED"].toInt() == 1)
                cell->setIcon(icon("clock"));
            if (column == colSubject) {
                cell->setData(Qt::UserRole, row["EMAIL_BODY"].toString());
                cell->setData(Qt::UserRole + 1, row["EMAIL_IS_HTML"].toInt() == 1);
            }
            FGrid->setItem(at, column, cell);
        }
        if (id == current)
            selected = at;
    }
    read.commit();
    FGrid->resizeColumnsToContents();
    for (const int pictured : {colScheduled, colAttached})
        FGrid->setColumnWidth(pictured, 28);
    if (FGrid->rowCount() > 0)
        FGrid->setCurrentCell(selected >= 0 ? selected : 0, 0);
    ShowPreview();
}

void TVelMessagingMailQueueFrame::ShowPreview()
{
    const int row = FGrid->currentRow();
    FAttachments->clear();
    FRequeue->setEnabled(row >= 0 && !FErrors[row].isEmpty());
    FDelete->setEnabled(row >= 0);
    if (row < 0) {
        FPlain->clear();
        FHTML->clear();
        return;
    }
    const QTableWidgetItem* subject = FGrid->item(row, colSubject);
    const QString body = subject->data(Qt::UserRole).toString();
    if (subject->data(Qt::UserRole + 1).toBool()) {
        // No remote content and no scripts: the browser fetches nothing and runs nothing.
        FHTML->setHtml(body);
        FPreview->setCurrentWidget(FHTML);
    } else {
        FPlain->setPlainText(body);
        FPreview->setCurrentWidget(FPlain);
    }
    Transaction read(MainConnection(), Transaction::ReadOnly);
    for (const Query& attachment : read.query(kQueueAttachmentNames, {{"EMAIL_ID", FIDs[row]}})) {
        const QString name = attachment["ATTACHMENT_NAME"].toString();
        auto* item = new QListWidgetItem(fileIcon(name), name);
        item->setData(Qt::UserRole, attachment["ATTACHMENT_ID"].toInt64());
        FAttachments->addItem(item);
    }
    read.commit();
}

void TVelMessagingMailQueueFrame::ViewAttachment(qint64 attachmentID)
{
    Transaction read(MainConnection(), Transaction::ReadOnly);
    const std::optional<Record> attachment = read.row(kQueueAttachmentData, {{"ATTACHMENT_ID", attachmentID}});
    read.commit();
    if (!attachment)
        return;
    const QString name = (*attachment)["ATTACHMENT_NAME"].toString();
    VelServices->GetViewer().ViewStream((*attachment)["ATTACHMENT_DATA"].toBytes(), name, name);
}

void TVelMessagingMailQueueFrame::SendEmails(const std::vector<qint64>& ids)
{
    std::vector<qint64> covered = ids;
    if (covered.empty())
        covered = FIDs;
    TQueueRun run;
    if (!covered.empty())
        run = VelMessaging().SendQueuedMessages(covered);
    ReloadQueue();
    showInformation(run.Failed > 0 ? tr("Failed to send some messages.") : tr("Done"));
}

void TVelMessagingMailQueueFrame::Requeue()
{
    const int row = FGrid->currentRow();
    if (row < 0 || FErrors[row].isEmpty())
        return;
    Transaction write(MainConnection());
    write.execute(kRequeue, {{"EMAIL_ID", FIDs[row]}});
    write.commit();
    ReloadQueue();
}

void TVelMessagingMailQueueFrame::DeleteCurrent()
{
    const int row = FGrid->currentRow();
    if (row < 0 || !confirm(tr("Delete record?")))
        return;
    Transaction write(MainConnection());
    write.execute(kDeleteQueued, {{"EMAIL_ID", FIDs[row]}});
    write.commit();
    ReloadQueue();
}

int TVelMessagingMailQueueFrame::RowCount() const
{
    return FGrid->rowCount();
}

qint64 TVelMessagingMailQueueFrame::CurrentID() const
{
    const int row = FGrid->currentRow();
    return row >= 0 && row < int(FIDs.size()) ? FIDs[row] : 0;
}

void TVelMessagingMailQueueFrame::SetCurrentRow(int row)
{
    FGrid->setCurrentCell(row, 0);
}

QWidget* ShowMailQueueWindow()
{
    static QPointer<QWidget> window;
    if (!window) {
        window = new TVelMessagingMailQueueFrame;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(TVelMessagingMailQueueFrame::tr("E-mail queue"));
        window->setWindowIcon(icon("mail-queue"));
        window->resize(1040, 520);
        setHelpContext(*window, 700113);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace quenley
