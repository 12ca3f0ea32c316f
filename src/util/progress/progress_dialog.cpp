/*
 * Shows a progress window that drives the work itself from a timer or accompanies work done by the
 * caller. TryProgressDialog keeps the values and handlers and creates a TryProgressForm for each
 * run. CreateForm links the two, the form's Step calls back for new values, and FormClosed takes
 * the form down and restores the initial values. Handlers run on the thread of the window, so a
 * long one must call ShowChange to keep it painted and Cancel working.
 */
#include "util/progress/progress_dialog.h"

#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace quenley {

TryProgressForm::TryProgressForm(QWidget* AOwner)
    : QDialog(AOwner ? AOwner : dialogParent(), Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      imProgress(new QLabel),
      lblStatus(new QLabel),
      pbProgress(new QProgressBar),
      btnCancel(new QPushButton(tr("Cancel")))
{
    markAsProgressWindow(*this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setMinimumWidth(380);
    btnCancel->setObjectName("btnCancel");
    // Otherwise the Enter key could press Cancel.
    btnCancel->setAutoDefault(false);

    auto* Stack = new QVBoxLayout(this);
    // The window follows its contents, growing and shrinking as texts, image and button come and
    // go.
    Stack->setSizeConstraint(QLayout::SetFixedSize);
    Stack->setContentsMargins(16, 16, 16, 16);
    Stack->setSpacing(spacing::kItems);
    Stack->addWidget(imProgress);
    Stack->addWidget(lblStatus);
    Stack->addWidget(pbProgress);
    Stack->addWidget(btnCancel, 0, Qt::AlignRight);

    // Step restarts the timer when it is done, so a handler that processes events is not entered
    // again by the timer.
    tmProgress.setSingleShot(true);
    connect(&tmProgress, &QTimer::timeout, this, &TryProgressForm::Step);
    connect(btnCancel, &QPushButton::clicked, this, &TryProgressForm::reject);
}

void TryProgressForm::Init(const TProgressValues& AValues, bool AShowCancel, TUpdate AOnProgress,
                           std::function<void()> AOnCancel)
{
    FOnProgress = std::move(AOnProgress);
    FOnCancel = std::move(AOnCancel);
    FEnded = false;
    ShowValues(AValues, AShowCancel);
    if (FValues.Interval > 0)
        tmProgress.start(FValues.Interval);
}

void TryProgressForm::ShowValues(const TProgressValues& AValues, bool AShowCancel)
{
    FValues = AValues;
    setWindowTitle(FValues.Caption);
    ShowTitleBar(!FValues.Caption.isEmpty());
    imProgress->setPixmap(QPixmap::fromImage(FValues.Image));
    imProgress->setVisible(!FValues.Image.isNull());
    lblStatus->setText(FValues.Text);
    pbProgress->setRange(FValues.Min, FValues.Max);
    pbProgress->setValue(FValues.Position);
    btnCancel->setVisible(AShowCancel);
}

bool TryProgressForm::ShowModal()
{
    FModal = true;
    // Without an interval, Step still runs once: the handler does all its work in that call, and
    // then the dialog closes.
    if (!tmProgress.isActive())
        tmProgress.start(0);
    const bool Completed = exec() == Accepted;
    // Rethrown only here, after the event loop has ended, because exceptions must not pass through
    // Qt's event handling.
    if (FError)
        std::rethrow_exception(std::exchange(FError, nullptr));
    return Completed;
}

bool TryProgressForm::Execute(const TProgressValues& AValues, bool AShowCancel, TUpdate AOnProgress,
                              std::function<void()> AOnCancel)
{
    TryProgressForm Form;
    Form.Init(AValues, AShowCancel, std::move(AOnProgress), std::move(AOnCancel));
    return Form.ShowModal();
}

void TryProgressForm::reject()
{
    // Escape arrives here as well, so a hidden button means that the user cannot cancel at all.
    // FEnded is set before the handler runs, which makes a second click do nothing.
    if (btnCancel->isHidden() || std::exchange(FEnded, true))
        return;
    if (FOnCancel)
        RunHandler(FOnCancel);
    QDialog::reject();
}

void TryProgressForm::Step()
{
    bool Continue = true;
    if (FOnProgress && !FEnded) {
        RunHandler([&] {
            TProgressValues Values = FValues;
            FOnProgress(Values, Continue);
            // isHidden reflects what was asked of the button itself; isVisible would also be false
            // while the window is not shown.
            ShowValues(Values, !btnCancel->isHidden());
        });
    }
    // The handler may have failed, or the user may have cancelled while it processed events. The
    // dialog is then already rejected and must not be accepted or timed again.
    if (FEnded)
        return;
    if (Continue && FValues.Interval > 0)
        tmProgress.start(FValues.Interval);
    else
        accept();
}

// Runs a handler and ends the dialog if it throws. A modal run keeps the exception for ShowModal;
// otherwise no caller is waiting, and it is reported at once.
void TryProgressForm::RunHandler(const std::function<void()>& Work)
{
    try {
        Work();
    } catch (...) {
        FEnded = true;
        if (FModal)
            FError = std::current_exception();
        else
            reportError();
        // The base version is called on purpose: the override would return at once, because FEnded
        // is set.
        QDialog::reject();
    }
}

void TryProgressForm::ShowTitleBar(bool On)
{
    // Frameless is the opposite of On, so when the two differ the window is already as wanted.
    if (windowFlags().testFlag(Qt::FramelessWindowHint) != On)
        return;
    // Changing the flags of the widget would hide it, and so end a modal run.
    overrideWindowFlags(windowFlags().setFlag(Qt::FramelessWindowHint, !On));
    // The call above changes only the widget's record, so the native window, once there is one, is
    // told separately.
    if (windowHandle())
        windowHandle()->setFlags(windowFlags());
}

TryProgressDialog::TryProgressDialog(QWidget* AOwner) : FOwner(AOwner) {}

TryProgressDialog::~TryProgressDialog()
{
    // FormClosed runs OnClose, and an exception that left a destructor would end the program.
    guard([this] { FormClosed(); });
}

bool TryProgressDialog::Execute()
{
    return ShowModal() == QDialog::Accepted;
}

QDialog::DialogCode TryProgressDialog::ShowModal()
{
    CreateForm();
    bool Completed = false;
    try {
        Completed = FForm->ShowModal();
    } catch (...) {
        FormClosed();
        throw;
    }
    FormClosed();
    return Completed ? QDialog::Accepted : QDialog::Rejected;
}

void TryProgressDialog::Show()
{
    CreateForm();
    // With the form as context, the connection ends with it, and FormClosed can cut it by
    // disconnecting the form from itself.
    QObject::connect(FForm, &QDialog::finished, FForm, guarded([this] { FormClosed(); }));
    // The caller is in the middle of its work, so the other windows must not take commands.
    FForm->setWindowModality(Qt::ApplicationModal);
    FForm->show();
    keepPainting();
}

void TryProgressDialog::Hide()
{
    if (!FForm)
        return;
    // After Show this leads to FormClosed through the finished signal; in a modal run it ends the
    // event loop, and ShowModal cleans up.
    FForm->accept();
    keepPainting();
}

void TryProgressDialog::InitValues(int AMin, int AMax, int AInterval, int APosition, const QString& ACaption,
                                   const QString& AText)
{
    // The image is carried over. The restored values change too, so a call during a run outlasts
    // it.
    FInitialValues = FValues = {ACaption, AText, FValues.Image, AMin, AMax, APosition, AInterval};
    ShowChange();
}

void TryProgressDialog::ShowChange()
{
    if (!FForm)
        return;
    FForm->ShowValues(FValues, FShowCancel);
    // Paints the change, but also delivers clicks: OnCancel may run in here, and the form may be
    // gone afterwards.
    QCoreApplication::processEvents();
}

void TryProgressDialog::CreateForm()
{
    // Takes down a form that an earlier Show left open.
    FormClosed();
    FCancelled = false;
    FForm = new TryProgressForm(FOwner);
    const auto Update = [this](TProgressValues& Values, bool& Continue) {
        if (OnProgress)
            OnProgress(Continue);
        // Copied after the handler, so what it changed in FValues appears in the same step.
        Values = FValues;
    };
    FForm->Init(FValues, FShowCancel, Update, [this] {
        // Set first, so that OnCancel already finds it.
        FCancelled = true;
        if (OnCancel)
            OnCancel();
    });
    if (OnShow)
        OnShow();
    // Taken after OnShow, so values set there survive the reset in FormClosed.
    FInitialValues = FValues;
}

void TryProgressDialog::FormClosed()
{
    // Cleared before anything else, so that a nested or second call returns at once and OnClose
    // runs once for each form.
    TryProgressForm* Form = std::exchange(FForm, nullptr);
    if (!Form)
        return;
    // The form lives on until its deferred deletion, and its handlers hold a pointer to this
    // object. Emptying them keeps a late Step from calling into it.
    Form->Init({.Interval = 0}, false, {}, {});
    Form->disconnect(Form);
    Form->hide();
    // Deferred, because this can run inside one of the form's own signals.
    Form->deleteLater();
    FValues = FInitialValues;
    if (OnClose)
        OnClose();
}

} // namespace quenley
