#include "platform/widgets/messages.h"

#include "platform/widgets/theme/icons.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

namespace quenley {
namespace {

/// A dialog must show the arrow even while a wait cursor is pushed.
int runDialog(QDialog& dialog)
{
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    QApplication::restoreOverrideCursor();
    return result;
}

/// What a window's frame takes beside its title, for its icon and its three buttons.
constexpr int kFrameRoom = 150;

class MessageBox : public QMessageBox
{
    Q_DECLARE_TR_FUNCTIONS(MessageBox)

public:
    MessageBox(const QString& text, MessageKind kind) : QMessageBox(dialogParent())
    {
        const std::pair<QString, const char*> looks[] = {{tr("Information"), "message-information"},
                                                         {tr("Confirm"), "message-question"},
                                                         {tr("Warning"), "message-warning"},
                                                         {tr("Error"), "message-error"}};
        const auto& [title, iconName] = looks[static_cast<int>(kind)];
        setWindowTitle(title);
        setIconPixmap(quenley::icon(iconName).pixmap(QSize(44, 44), devicePixelRatio()));
        setContentsMargins(6, 8, 6, 2);
        setTextFormat(Qt::PlainText);
        setText(QString(text).replace("\r\n", "\n"));
    }

    static QString captionOf(Answer answer)
    {
        const QString captions[] = {tr("OK"),         tr("Cancel"), tr("&Yes"),    tr("&No"),   tr("Yes to &all"),
                                    tr("N&o to all"), tr("&Retry"), tr("&Ignore"), tr("&Abort")};
        return captions[static_cast<int>(answer)];
    }

    int choose(const QStringList& captions, qsizetype escapeIndex, const QStringList& hints = {})
    {
        QList<QAbstractButton*> choices;
        for (const QString& caption : captions) {
            choices << addButton(caption, ActionRole);
            choices.last()->setToolTip(hints.value(choices.size() - 1));
        }
        setDefaultButton(static_cast<QPushButton*>(choices.first()));
        setEscapeButton(choices[escapeIndex]);
        runDialog(*this);
        return int(clickedButton() ? choices.indexOf(clickedButton()) : escapeIndex);
    }

protected:
    /// The window's frame sets the title in bold beside its own icon and buttons, which a box sized for a short text
    /// such as "Done" leaves no room for. The box sizes itself for its text as it is shown and on every layout request,
    /// and only then widens for its title: a least width given to the text beforehand would stand in for the text's
    /// own and cut a longer one.
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            widenForTitle();
        return handled;
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        widenForTitle();
    }

private:
    void widenForTitle()
    {
        QFont bold = font();
        bold.setBold(true);
        if (const int room = QFontMetrics(bold).horizontalAdvance(windowTitle()) + kFrameRoom; width() < room)
            setFixedSize(room, height());
    }
};

QStringList nameFilters(const QString& filter)
{
    static const QRegularExpression listedPatterns(R"(\s*\([^()]*\*[^()]*\)\s*$)");
    const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace("*.*", "*").replace(';', ' ');
        filters << QString("%1 (%2)").arg(QString(parts[i]).remove(listedPatterns), patterns);
    }
    return filters;
}

/// The extension of the filter's first pattern; empty when it accepts every file.
QString extensionOf(const QString& nameFilter)
{
    static const QRegularExpression firstPattern(R"(\(\*\.(\w+)[^()]*\)$)");
    return firstPattern.match(nameFilter).captured(1);
}

/// A pattern such as "*.xls*" is no extension, but the dialog puts it into the proposed name when it saves: the name
/// keeps only what a file name can hold.
void dropWildcardsFromName(QFileDialog& dialog)
{
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (!name)
        return;
    static const QRegularExpression wildcards(R"([*?]+$)");
    QString text = name->text();
    text.remove(wildcards);
    if (text.endsWith('.'))
        text.chop(1);
    if (text != name->text())
        name->setText(text);
}

/// The dialog gives a proposed name the extension of the filter's first pattern; a name that the filter accepts as it
/// is keeps its own, as "ledger.xlsm" under "*.xls*".
void keepAcceptedName(QFileDialog& dialog, const QString& proposed)
{
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    const QString fileName = QFileInfo(proposed).fileName();
    if (!name || fileName.isEmpty() || name->text() == fileName)
        return;
    static const QRegularExpression listed(R"(\(([^()]*)\)$)");
    const QStringList patterns = listed.match(dialog.selectedNameFilter()).captured(1).split(' ', Qt::SkipEmptyParts);
    if (QDir::match(patterns, fileName))
        name->setText(fileName);
}

/// Where the desktop offers no dialog of its own, Qt's keeps the size, type and date columns as narrow as it first made
/// them and cuts their texts: they take the width of what they show, and the name the room that is left.
void fitColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

QStringList askFiles(const FileRequest& request, QFileDialog::FileMode mode)
{
    static QString lastFolder = QDir::homePath();
    const QStringList filters = nameFilters(request.filter);
    QFileDialog dialog(dialogParent(), request.title, QDir(lastFolder).filePath(request.fileName));
    dialog.setFileMode(mode == QFileDialog::ExistingFile && !request.mustExist ? QFileDialog::AnyFile : mode);
    dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(request.extension);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (request.filterIndex)
        dialog.selectNameFilter(filters.value(*request.filterIndex));
    dropWildcardsFromName(dialog);
    fitColumns(dialog);
    if (mode == QFileDialog::AnyFile)
        keepAcceptedName(dialog, request.fileName);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        if (!request.extension.isEmpty() && !extensionOf(chosen).isEmpty())
            dialog.setDefaultSuffix(extensionOf(chosen));
        dropWildcardsFromName(dialog);
    });
    if (runDialog(dialog) != QDialog::Accepted)
        return {};
    if (request.filterIndex)
        *request.filterIndex = int(filters.indexOf(dialog.selectedNameFilter()));
    lastFolder = dialog.directory().path();
    return dialog.selectedFiles();
}

} // namespace

void showInformation(const QString& text)
{
    ask(text, {Answer::Ok}, MessageKind::Information);
}

void showWarning(const QString& text)
{
    ask(text, {Answer::Ok}, MessageKind::Warning);
}

void showError(const QString& text, const QString& title)
{
    MessageBox box(text, MessageKind::Error);
    if (!title.isEmpty())
        box.setWindowTitle(title);
    box.choose({MessageBox::captionOf(Answer::Ok)}, 0);
}

bool confirm(const QString& question, MessageKind kind)
{
    return ask(question, {Answer::Yes, Answer::No}, kind) == Answer::Yes;
}

Answer ask(const QString& text, const QList<Answer>& answers, MessageKind kind)
{
    QStringList captions;
    for (Answer answer : answers)
        captions << MessageBox::captionOf(answer);
    const Answer escape = answers.contains(Answer::Cancel) ? Answer::Cancel
                          : answers.contains(Answer::No)   ? Answer::No
                                                           : answers.last();
    return answers[MessageBox(text, kind).choose(captions, answers.indexOf(escape))];
}

int askWithButtons(const QString& text, const QStringList& captions, MessageKind kind, const QStringList& hints)
{
    return MessageBox(text, kind).choose(captions, captions.size() - 1, hints);
}

std::optional<QString> askText(const QString& title, const QString& label, const QString& initial)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.resize(380, dialog.sizeHint().height());
    return runDialog(dialog) == QDialog::Accepted ? std::optional(dialog.textValue()) : std::nullopt;
}

QString askOpenFile(const FileRequest& request)
{
    return askFiles(request, QFileDialog::ExistingFile).value(0);
}

QStringList askOpenFiles(const FileRequest& request)
{
    return askFiles(request, QFileDialog::ExistingFiles);
}

QString askSaveFile(const FileRequest& request)
{
    return askFiles(request, QFileDialog::AnyFile).value(0);
}

QString askFolder(const QString& title, const QString& initial)
{
    return askFiles({.title = title, .fileName = initial}, QFileDialog::Directory).value(0);
}

QWidget* dialogParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

} // namespace quenley
