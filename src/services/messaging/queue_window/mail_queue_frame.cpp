#include "services/messaging/queue_window/mail_queue_frame.h"

#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "platform/data/query.h"
#include "platform/data/sql.h"
#include "platform/data/transaction.h"
#include "platform/data/value_format.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/framed_place.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "services/messaging/messages/safe_html_view.h"
#include "services/messaging/messaging_service.h"
#include "ui/viewers/vel_viewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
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
const Sql kQueueAttachmentNames{
    "select ATTACHMENT_ID, ATTACHMENT_NAME, EMAIL_ID from VIEW_USER_MESSAGE_EML_Q_ATTACH where "
    "EMAIL_ID = :EMAIL_ID order by ATTACHMENT_NAME"};
const Sql kQueueAttachmentData{"select ATTACHMENT_NAME, ATTACHMENT_DATA from VIEW_USER_MESSAGE_EML_Q_ATTACH where "
                               "ATTACHMENT_ID = :ATTACHMENT_ID"};
const Sql kRequeue{"update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = null where EMAIL_ID = :EMAIL_ID"};
const Sql kDeleteQueued{"delete from VIEW_USER_MESSAGE_EMAIL_QUEUE where EMAIL_ID = :EMAIL_ID"};

Connection& MainConnection()
{
    return VelDM->cnVel;
}

} // namespace

TVelMessagingMailQueueFrame::TVelMessagingMailQueueFrame(QString templateClass, QWidget* parent)
    : QWidget(parent),
      FTemplateClass(std::move(templateClass)),
      FRead(MainConnection(), Transaction::ReadOnly),
      FQueue(FRead),
      FAttachmentRows(FRead),
      FSend(new QPushButton(icon("mail-send"), tr("Send"))),
      FRequeue(new QPushButton(icon("refresh"), tr("Requeue"))),
      FDelete(new QPushButton(icon("delete"), tr("Delete"))),
      FGrid(new DataGrid("grQueue")),
      FAttachments(new DataGrid("grAttachments")),
      FPreview(new QStackedWidget),
      FPlain(new QPlainTextEdit),
      FHTML(new TSafeHtmlView)
{
    setObjectName("fraQueue");
    FSend->setObjectName("btnSend");
    FRequeue->setObjectName("btnRequeue");
    FDelete->setObjectName("btnDelete");
    DefineGrids();
    FPreview->setObjectName("pnPreview");
    FPlain->setObjectName("memPreview");
    FHTML->setObjectName("htmlPreview");
    FPlain->setReadOnly(true);
    FPlain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FPlain->setFont(QFont("Courier New"));
    FPreview->addWidget(FPlain);
    FPreview->addWidget(FHTML);

    auto* details = new QTabWidget;
    details->addTab(FAttachments, icon("attachment"), tr("Attachments"));
    details->addTab(FPreview, icon("preview"), tr("Preview"));
    auto* splitter = new QSplitter;
    splitter->addWidget(FGrid);
    splitter->addWidget(details);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    // The preview is 300 pixels wide; the queue's columns, with the recipients' addresses whole, take the rest.
    splitter->setSizes({980, 300});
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
    FQueue.afterScroll.add(this, [this] { ShowPreview(); });
    ReloadQueue();
}

TVelMessagingMailQueueFrame::~TVelMessagingMailQueueFrame()
{
    // The grids go with the widgets, after the rows that they show.
    FGrid->setDataSet(nullptr);
    FAttachments->setDataSet(nullptr);
}

void TVelMessagingMailQueueFrame::DefineGrids()
{
    const QString scheduled = tr("Scheduled"), attached = tr("Has attachments");
    FQueue.define({.select = FTemplateClass.isEmpty() ? SqlText(kQueue) : SqlText(kQueueOfClass)},
                  {Field{"EMAIL_ID"}.hidden(), Field{"EMAIL_SCHEDULED", scheduled}, Field{"HAS_ATTACHMENTS", attached},
                   Field{"EMAIL_TO", tr("To")}.width(16), Field{"EMAIL_SUBJECT", tr("Subject")}.width(20),
                   Field{"EMAIL_ERROR", tr("Last error")}.width(14),
                   Field{"EMAIL_SCHEDULED_FOR", tr("Scheduled for")}.width(12),
                   // When a message was made is told by its day; its place in the list keeps the order within one.
                   Field{"EMAIL_CREATED", tr("Created")}.format(displayFormats().datePattern()).width(8),
                   Field{"ACCOUNT_NAME", tr("Account")}.width(8), Field{"EMAIL_BODY"}.hidden(),
                   Field{"EMAIL_IS_HTML", tr("HTML")}.hidden()});
    FQueue.setReadOnly(true);
    const auto pictured = [](const QString& field, const QString& picture, const QString& caption) {
        return GridColumn{field}
            .title({})
            .titleIcon(icon(picture))
            .titleHint(caption)
            .choices({{1, caption, icon(picture)}, {0, QString()}})
            .iconOnly()
            .width(28);
    };
    FGrid->setDataSet(&FQueue);
    FGrid->setColumns(
        {pictured("EMAIL_SCHEDULED", "clock", scheduled), pictured("HAS_ATTACHMENTS", "attachment", attached),
         // An address cut short names nobody: it is as wide as its longest. The subject and the last error share
         // the room left; an error cut short reads whole in its hint.
         GridColumn{"EMAIL_TO"}.fitContent(), GridColumn{"EMAIL_SUBJECT"}.stretch(),
         GridColumn{"EMAIL_ERROR"}.stretch(),
         // The hour of a scheduled message is kept: Send leaves it until then, and a day alone would not say why.
         GridColumn{"EMAIL_SCHEDULED_FOR"}
             .text([](const Row& row) {
                 if (row["EMAIL_SCHEDULED"].toInt() != 1)
                     return QString();
                 return row["EMAIL_SCHEDULED_FOR"].isNull() ? tr("Manual sending")
                                                            : formatValue(row["EMAIL_SCHEDULED_FOR"]);
             })
             .fitContent(),
         "EMAIL_CREATED", GridColumn{"ACCOUNT_NAME"}.fitContent()});
    GridOptions options = FGrid->options();
    // Each title has its filter button, and typing finds a message by the column in focus.
    options.rowSelect = true;
    FGrid->setOptions(options);
    FGrid->setReadOnly(true);
    // A message that waits is drawn grey; one that failed stands out in the normal style.
    FGrid->handlers().style = [](const GridCell& cell, CellStyle& style) {
        style.greyed = cell.row["EMAIL_ERROR"].toString().isEmpty();
    };

    FAttachmentRows.define(
        {.select = kQueueAttachmentNames},
        {Field{"ATTACHMENT_ID"}.hidden(), Field{"ATTACHMENT_NAME", tr("Attachment")}, Field{"EMAIL_ID"}.hidden()});
    FAttachmentRows.setReadOnly(true);
    FAttachmentRows.setMaster(&FQueue, "EMAIL_ID");
    FAttachments->setDataSet(&FAttachmentRows);
    FAttachments->setColumns({GridColumn{"ATTACHMENT_NAME"}.stretch()});
    FAttachments->setReadOnly(true);
    FAttachments->handlers().activate = guarded([this] {
        if (!FAttachmentRows.isEmpty())
            ViewAttachment(FAttachmentRows["ATTACHMENT_ID"].toInt64());
    });
}

void TVelMessagingMailQueueFrame::ReloadQueue()
{
    const qint64 current = CurrentID();
    FAttachmentRows.close();
    FQueue.close();
    if (FRead.isActive())
        FRead.commit();
    FQueue.open({{"TEMPLATE_CLASS", FTemplateClass}});
    FAttachmentRows.open();
    if (current != 0)
        if (const Row row = FQueue.find("EMAIL_ID", current))
            FQueue.moveTo(row.id());
    ShowPreview();
}

void TVelMessagingMailQueueFrame::ShowPreview()
{
    const bool any = FQueue.isOpen() && !FQueue.isEmpty();
    FRequeue->setEnabled(any && !FQueue["EMAIL_ERROR"].toString().isEmpty());
    FDelete->setEnabled(any);
    const QString body = any ? FQueue["EMAIL_BODY"].toString() : QString();
    if (any && FQueue["EMAIL_IS_HTML"].toInt() == 1) {
        // No remote content and no scripts: the view fetches nothing and runs nothing.
        FHTML->setHtml(body);
        FPreview->setCurrentWidget(FHTML);
    } else {
        FPlain->setPlainText(body);
        FPreview->setCurrentWidget(FPlain);
    }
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
        for (const Row& row : FQueue.rows())
            covered.push_back(row["EMAIL_ID"].toInt64());
    TQueueRun run;
    if (!covered.empty())
        run = VelMessaging().SendQueuedMessages(covered);
    ReloadQueue();
    if (run.Failed == 0 && run.WithoutAccount == 0)
        return showInformation(tr("Done"));
    // The first refusal mostly tells what the others were refused for, such as an account set up wrong. A message
    // with no account to go through carries no error of its own, but it was not sent either. A message that failed
    // in an earlier run brings no new error and says nothing of the account.
    QString failed = tr("Failed to send some messages.");
    if (!run.Errors.isEmpty())
        failed += "\n\n" + run.Errors.first();
    else if (run.WithoutAccount > 0)
        failed += "\n\n" + tr("There is no message account set.");
    showInformation(failed + "\n\n" +
                    (run.Failed > 0 ? tr("They wait in the e-mail queue, each with its error, to be sent again.")
                                    : tr("They wait in the e-mail queue and go out once an account is set up.")));
}

void TVelMessagingMailQueueFrame::Requeue()
{
    if (CurrentID() == 0 || FQueue["EMAIL_ERROR"].toString().isEmpty())
        return;
    Transaction write(MainConnection());
    write.execute(kRequeue, {{"EMAIL_ID", CurrentID()}});
    write.commit();
    ReloadQueue();
}

void TVelMessagingMailQueueFrame::DeleteCurrent()
{
    const qint64 id = CurrentID();
    if (id == 0 || !confirm(tr("Delete record?")))
        return;
    // The sender may have sent it meanwhile, and taken it off the queue: that is told, and the queue read again.
    try {
        Transaction write(MainConnection());
        write.executeOnRow(kDeleteQueued, {{"EMAIL_ID", id}});
        write.commit();
    } catch (...) {
        ReloadQueue();
        throw;
    }
    ReloadQueue();
}

int TVelMessagingMailQueueFrame::RowCount() const
{
    return FQueue.rowCount();
}

qint64 TVelMessagingMailQueueFrame::CurrentID() const
{
    return FQueue.isOpen() && !FQueue.isEmpty() ? FQueue["EMAIL_ID"].toInt64() : 0;
}

void TVelMessagingMailQueueFrame::SetCurrentRow(int row)
{
    FQueue.moveTo(FQueue.rowIdAt(row));
}

QWidget* ShowMailQueueWindow()
{
    static QPointer<QWidget> window;
    // One closed a moment ago waits only for its deletion, and would go again once shown.
    if (window && window->isHidden())
        std::exchange(window, nullptr)->close();
    if (!window) {
        window = new TVelMessagingMailQueueFrame;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(TVelMessagingMailQueueFrame::tr("E-mail queue"));
        window->setWindowIcon(icon("mail-queue"));
        // Inside the send window the frame lies in that window's margins; alone, it keeps a window's own.
        window->layout()->setContentsMargins(spacing::kWindowMargin, spacing::kWindowMargin, spacing::kWindowMargin,
                                             spacing::kWindowMargin);
        window->resize(1290, 520);
        keepFrameOnScreen(*window);
        setHelpContext(*window, 700113);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace quenley
