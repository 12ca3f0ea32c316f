#pragma once

#include "platform/office/office_document.h"
#include "platform/office/view/pdf_printer.h"

#include <QWidget>

class QLabel;
class QSlider;

namespace quenley {

class OfficeCanvas;
class OfficeSession;

/// Shows and edits a text document or a workbook inside a window. OfficeCommands gives it a ribbon.
/// When the office host stops, the editor tells the user and shows a notice in place of the document.
class OfficeEditor : public QWidget
{
    Q_OBJECT

public:
    explicit OfficeEditor(DocumentKind kind, QWidget* parent = nullptr);
    ~OfficeEditor() override;

    DocumentKind kind() const { return m_kind; }
    /// Empty content is a new document. After an error the editor keeps the document that it had.
    void load(const QByteArray& content, OfficeFormat format);
    /// An empty one until something is loaded.
    OfficeDocument& document();
    /// Puts a workbook's cursor on the first cell that shows, where it stands in a hidden column or row of the active
    /// sheet (see Workbook::shownCellFromCursor). Loading does so; a caller that changes the document before the user
    /// works on it, as a fill that hides the active sheet and so brings another sheet's cursor forward, does so again.
    void moveCursorOffHiddenCells();
    /// Whether there is a document that can be worked on.
    bool isActive() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    /// Whether a workbook shows the tabs of its sheets under it.
    void setSheetTabsShown(bool shown);
    /// Covers the document with a text; an empty text brings it back.
    void setNotice(const QString& text);

    /// Null until something is loaded.
    OfficeSession* session() const { return m_session.get(); }
    OfficeCanvas* canvas() const { return m_canvas; }

    /// Asks for the printer and the pages first.
    void print();
    void quickPrint();
    void printPreview();
    PdfPrinter& printer() { return m_printer; }

signals:
    /// The state of an office command; see OfficeSession.
    void stateChanged(const QString& command);
    /// Something on the document's pages has changed: typed, calculated or formatted.
    void contentChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPage();
    QWidget* buildStatusBar();
    void hostStopped(const QString& reason);

    DocumentKind m_kind;
    std::unique_ptr<OfficeDocument> m_document;
    std::unique_ptr<OfficeSession> m_session;
    std::unique_ptr<QWidget> m_page;
    OfficeCanvas* m_canvas = nullptr;
    QLabel* m_notice;
    PdfPrinter m_printer{this};
    bool m_readOnly = false;
    bool m_sheetTabsShown = true;
};

} // namespace quenley
