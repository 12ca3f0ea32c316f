#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The small modal dialogs. Each opens over the window that is in front, and shows its text as plain
// text, whatever markup a stored name may contain.
namespace quenley {

enum class MessageKind { Information, Question, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No, YesToAll, NoToAll, Retry, Ignore, Abort };

void showInformation(const QString& text);
void showWarning(const QString& text);
/// Under the title given, where the window names what failed; else under "Error".
void showError(const QString& text, const QString& title = {});

/// Asks with Yes and No; true for Yes.
bool confirm(const QString& question, MessageKind kind = MessageKind::Question);

/// Asks with the given buttons, the first being the default. Esc answers Cancel, else No.
Answer ask(const QString& text, const QList<Answer>& answers = {Answer::Yes, Answer::No, Answer::Cancel},
           MessageKind kind = MessageKind::Question);

/// Asks with buttons of the caller's wording and returns the index of the one pressed. Esc presses the last.
/// `hints` are the buttons' tooltips, in the same order; an empty or missing one gives its button none.
int askWithButtons(const QString& text, const QStringList& captions, MessageKind kind = MessageKind::Question,
                   const QStringList& hints = {});

/// These answer nothing when the user cancels.
std::optional<QString> askText(const QString& title, const QString& label, const QString& initial = {});

struct FileRequest
{
    QString title;
    QString filter;             ///< Pairs of description and patterns: "Text (*.txt)|*.txt;*.log|All files|*.*".
    QString fileName;           ///< The proposed name, path or folder.
    QString extension;          ///< Added, before the overwrite question, to a name typed without one. No dot.
    int* filterIndex = nullptr; ///< In and out: the chosen filter, from 0.
    bool mustExist = true;      ///< Of the file that askOpenFile answers.
};

/// These answer an empty text or list when the user cancels.
QString askOpenFile(const FileRequest& request = {});
QStringList askOpenFiles(const FileRequest& request = {});
QString askSaveFile(const FileRequest& request = {});
QString askFolder(const QString& title = {}, const QString& initial = {});

/// The window over which a new dialog belongs; null when there is none.
QWidget* dialogParent();

} // namespace quenley
