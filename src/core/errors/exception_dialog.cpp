/*
 * Shows an error's message beside four buttons, above a details editor that starts hidden and
 * empty. Details, Save and Send all go through Report(), which composes the text on its first call
 * and from then on returns whatever the editor holds. What the user changes there is therefore
 * what gets saved or sent. The message label is filled straight from FText and does not wait for
 * the report.
 */
#include "core/errors/exception_dialog.h"

#include "core/errors/exception_report.h"
#include "core/errors/send_report_dialog.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QBoxLayout>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

namespace quenley {
namespace {

constexpr int kWidth = 520;
constexpr int kPictureSize = 48;
constexpr int kDetailsHeight = 240;
constexpr int kMessageWidth = 330;
constexpr int kTallestMessage = 434;

/// As much of the text as fits the message area; the details have all of it.
QString Shortened(QString text, const QFontMetrics& metrics)
{
    const auto fits = [&] {
        return metrics.boundingRect(0, 0, kMessageWidth, 0, Qt::TextWordWrap, text).height() <= kTallestMessage;
    };
    // Each pass keeps nine tenths and adds an ellipsis: 1000 characters become 901, then 811, the
    // earlier ellipsis going with the cut tail.
    while (!fits())
        text = text.left(text.size() * 9 / 10) + QChar(u'…');
    return text;
}

} // namespace

TVelExceptionsDialog::TVelExceptionsDialog(TExceptionText text) : QDialog(dialogParent()), FText(std::move(text))
{
    setWindowTitle(tr("Error"));
    setHelpContext(*this, 122);
    meDetails.setObjectName("meDetails");
    meDetails.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    meDetails.setLineWrapMode(QPlainTextEdit::NoWrap);
    meDetails.setTabChangesFocus(true);

    auto* column = new QVBoxLayout(this);
    column->addLayout(BuildTopPanel());
    column->addWidget(&meDetails, 1);
    meDetails.hide();
    // The hidden editor takes no room here. The height depends on the width because the message
    // label wraps.
    resize(kWidth, column->totalHeightForWidth(kWidth));
}

QLayout* TVelExceptionsDialog::BuildTopPanel()
{
    auto* picture = new QLabel;
    picture->setPixmap(icon("message-error").pixmap(QSize(kPictureSize, kPictureSize), devicePixelRatio()));

    auto* buttons = new QVBoxLayout;
    for (Action* action : {&acOk, &acDetails, &acSave, &acSend}) {
        auto* button = new QPushButton(action->text());
        button->setDefault(action == &acOk);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press the focused one instead of OK.
        button->setAutoDefault(action == &acOk);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // ToggleDetails renames only the action; this carries the new text to the button.
        connect(action, &QAction::changed, button, [=] { button->setText(action->text()); });
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* panel = new QHBoxLayout;
    panel->setSpacing(spacing::kColumns);
    panel->addWidget(picture, 0, Qt::AlignTop);
    panel->addWidget(BuildMessage(), 1);
    panel->addLayout(buttons);
    buttons->setSpacing(spacing::kItems / 2);
    return panel;
}

QWidget* TVelExceptionsDialog::BuildMessage()
{
    auto* label = new QLabel;
    label->setObjectName("lbMessage");
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMinimumWidth(kMessageWidth);
    label->setText(Shortened(FText.Message, fontMetrics()));
    return label;
}

/// As it stands in the details, where the user may have edited it.
QString TVelExceptionsDialog::Report()
{
    if (!std::exchange(FReportMade, true))
        meDetails.setPlainText(ExceptionReport(FText));
    return meDetails.toPlainText();
}

void TVelExceptionsDialog::ToggleDetails()
{
    Report();
    const bool showing = meDetails.isHidden();
    // Hiding takes back what the editor occupies now, even after the user resized the window. With
    // a spacing of 6, showing adds 240, the editor gets 234, and hiding removes 234 + 6.
    const int growth = showing ? kDetailsHeight : -meDetails.height() - layout()->spacing();
    const QSize wanted = size() + QSize(0, growth);
    meDetails.setVisible(showing);
    acDetails.setText(tr("&Details") + (showing ? " <" : " >"));
    // Brings the window's minimum height up to date first; the old one, which still counts the
    // editor, could stop the window from shrinking.
    layout()->activate();
    resize(wanted);
}

void TVelExceptionsDialog::Save()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString file = askSaveFile(
        {.title = tr("Save log as..."),
         .filter = tr("Log Files (*.log)|*.log|All files (*.*)|*.*"),
         .fileName = QString("%1-exception-%2.log").arg(program, QDate::currentDate().toString(Qt::ISODate)),
         .extension = "log"});
    // With no file name, nothing is written and no report is composed. The line ends change only
    // in the copy, not in the editor.
    if (!file.isEmpty())
        replaceFile(file, encodeText(Report().append('\n').replace('\n', "\r\n")));
}

void TVelExceptionsDialog::Send()
{
    TVelExceptionsDialogSend(Report()).exec();
}

} // namespace quenley
