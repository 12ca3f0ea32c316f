#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenley {

/// What a progress window shows.
struct TProgressValues
{
    QString Caption; ///< Without one the window has no title bar.
    QString Text;
    QImage Image;
    int Min = 0;
    int Max = 100;
    int Position = 0;
    int Interval = 200; ///< Milliseconds between progress steps; 0 or less ends the run after one.
};

/// A status text, a bar, an optional picture and an optional Cancel button.
class TryProgressForm : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TryProgressForm)

public:
    /// One step of the work: changes the values, and clears `Continue` when the work is done.
    using TUpdate = std::function<void(TProgressValues& Values, bool& Continue)>;

    explicit TryProgressForm(QWidget* AOwner = nullptr);

    /// Without `AOnProgress` the window stays until it is closed.
    void Init(const TProgressValues& AValues, bool AShowCancel, TUpdate AOnProgress, std::function<void()> AOnCancel);
    void ShowValues(const TProgressValues& AValues, bool AShowCancel);
    /// True unless cancelled. An error of a handler closes the window and is thrown from here.
    bool ShowModal();
    static bool Execute(const TProgressValues& AValues, bool AShowCancel, TUpdate AOnProgress,
                        std::function<void()> AOnCancel = {});

    /// Cancels, if the user may.
    void reject() override;

private:
    void Step();
    void RunHandler(const std::function<void()>& Work);
    void ShowTitleBar(bool On);

    TProgressValues FValues;
    TUpdate FOnProgress;
    std::function<void()> FOnCancel;
    QLabel* imProgress;
    QLabel* lblStatus;
    QProgressBar* pbProgress;
    QPushButton* btnCancel;
    QTimer tmProgress;
    bool FModal = false;
    bool FEnded = false;
    std::exception_ptr FError;
};

/// Shows the progress of a long operation, in one of two ways: Execute() calls OnProgress again and again
/// until it clears its flag; or Show() returns at once and the caller does the work, calling SetPosition().
/// When the window closes, the values are again those it opened with.
class TryProgressDialog
{
public:
    explicit TryProgressDialog(QWidget* AOwner = nullptr);
    ~TryProgressDialog();

    /// True when the run ended without being cancelled.
    bool Execute();
    QDialog::DialogCode ShowModal();
    void Show();
    void Hide();
    void InitValues(int AMin, int AMax, int AInterval, int APosition, const QString& ACaption, const QString& AText);

    const TProgressValues& Values() const { return FValues; }
    int Position() const { return FValues.Position; }
    bool Cancelled() const { return FCancelled; }
    /// Null while no window is shown.
    TryProgressForm* Form() const { return FForm; }

    /// These paint the change at once and let the user press Cancel.
    void SetCaption(const QString& Value) { Set(FValues.Caption, Value); }
    void SetText(const QString& Value) { Set(FValues.Text, Value); }
    void SetImage(const QImage& Value) { Set(FValues.Image, Value); }
    void SetMin(int Value) { Set(FValues.Min, Value); }
    void SetMax(int Value) { Set(FValues.Max, Value); }
    void SetPosition(int Value) { Set(FValues.Position, Value); }
    void SetInterval(int Value) { Set(FValues.Interval, Value); }
    void SetShowCancel(bool Value) { Set(FShowCancel, Value); }

    std::function<void(bool& Continue)> OnProgress;
    std::function<void()> OnCancel;
    std::function<void()> OnShow;
    std::function<void()> OnClose;

private:
    template <class T>
    void Set(T& Member, const T& Value)
    {
        Member = Value;
        ShowChange();
    }

    void ShowChange();
    void CreateForm();
    void FormClosed();

    QPointer<QWidget> FOwner;
    QPointer<TryProgressForm> FForm;
    TProgressValues FValues;
    TProgressValues FInitialValues;
    bool FShowCancel = true;
    bool FCancelled = false;
};

} // namespace quenley
