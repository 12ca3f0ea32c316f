#pragma once

#include <QHash>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QTimer>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>

class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

namespace quenley {

class OfficeDocument;
class RemoteDocument;
class RemoteObject;
class Workbook;

/// The conversation with the office about a document on the screen: the user's input goes there, and events and the
/// state of commands come back. Nothing here raises: when the host has gone, questions get empty answers.
class OfficeSession : public QObject
{
    Q_OBJECT

public:
    /// Where input names a window, this one is the document itself and any other a dialog of the office.
    static constexpr unsigned kDocument = 0;
    /// A state of our own: "true" while a picture or a shape is selected.
    static constexpr const char* kObjectSelected = "ObjectSelected";

    explicit OfficeSession(OfficeDocument& document);

    OfficeDocument& document() const { return m_document; }
    bool isWorkbook() const;
    bool isStopped() const;

    /// Lets through only the keys and commands that change nothing.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Commands go by the office's names without ".uno:". Their arguments are typed by the variants that hold them.
    void execute(const QString& command, const QVariantMap& arguments = {});
    bool isEnabled(const QString& command) const;
    QString state(const QString& command) const { return m_states.value(command); }
    QJsonObject query(const QString& command);
    /// True while a command that was executed has not yet been carried out: the office works through them in its own
    /// time, and one that opens a dialog is carried out once the dialog is open. A dialog that the office describes
    /// rather than paints is open only once its description has come, which may be after the command's report.
    bool isExecuting() const;

    /// False for a key that is not the office's to handle.
    bool sendKey(unsigned window, const QKeyEvent& event);
    void sendText(unsigned window, const QInputMethodEvent& event);
    /// The position is in twips for the document, and in pixels for a dialog.
    void sendMouse(unsigned window, const QMouseEvent& event, const QPoint& position);

    QVariant call(const QString& operation, const QVariantList& arguments = {});
    void post(const QString& operation, const QVariantList& arguments = {});

signals:
    /// `type` is a LibreOfficeKitCallbackType.
    void notified(int type, const QByteArray& payload);
    void stateChanged(const QString& command);
    void stopped(const QString& reason);
    /// The help button of one of the office's dialogs was pressed.
    void helpAsked();

private:
    void receive(int type, const QByteArray& payload);
    void followWindow(int type, const QByteArray& payload);
    /// Reads the states of a sheet's commands that the office does not report, once the cursor or a command may have
    /// changed them.
    void readSheetStates();
    /// Reads whether a text document's view shows its pages or lays it out as a web page, which the office does not
    /// report either.
    void readTextLayout();
    void readCaretStates();
    bool sheetShowsGrid(const RemoteObject& controller);
    /// The workbook when the command formats cells of its protected sheet, which it leaves open to formatting.
    Workbook* protectedFormatting(const QString& command) const;
    qsizetype undoSteps() const;
    void exportClipboard();
    void importClipboard();
    bool sendClipboardKey(unsigned window, const QKeyEvent& event);

    OfficeDocument& m_document;
    std::shared_ptr<RemoteDocument> m_remote;
    QHash<QString, QString> m_states;
    /// The commands executed and not yet reported carried out, once for each time.
    QStringList m_executing;
    /// The office's windows that are open here, painted or described.
    QSet<unsigned> m_shown;
    /// The windows that the office has named but neither painted nor described yet: dialogs on their way.
    QSet<unsigned> m_coming;
    QByteArray m_lastCopy;
    qsizetype m_stepsBeforeClick = 0;
    int m_clicks = 1;
    bool m_readOnly = false;
    QTimer m_sheetStates;
    QTimer m_textLayout;
    /// Reads the font and the other states at the caret unless the office has told the font by then.
    QTimer m_stateRequest;
    int m_stateRequests = 0;
    /// Whether each sheet shows its grid lines, by its name, once read.
    std::optional<std::map<QString, bool>> m_sheetGrids;
    /// The toggles of the grid lines carried out and not yet counted into the sheet's state.
    int m_gridToggles = 0;
};

/// Reads "x, y, width, height"; anything else is a null rectangle.
QRect parseRectangle(const QByteArray& text);
/// Turns the office's "~" before a mnemonic into Qt's "&".
QString withMnemonic(QString caption);

} // namespace quenley
