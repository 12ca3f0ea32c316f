#pragma once

#include <QCoreApplication>

#include <memory>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace quenley {

/// Prints PDF documents and pictures, each page turned to the paper, centred, and shrunk when it is too large. A
/// whole document printed into a PDF file is written as it is, with its text.
/// It remembers the printer that the user chose.
class PdfPrinter
{
    Q_DECLARE_TR_FUNCTIONS(PdfPrinter)

public:
    explicit PdfPrinter(QWidget* dialogParent);
    ~PdfPrinter();

    QPrinter& printer();
    /// Asks for printer, pages and copies. False when the user cancels.
    bool setUp();
    /// The same for a document: the first time, the dialog offers the document's own paper, which a print into a
    /// file keeps as the document itself.
    bool setUp(const QByteArray& pdf);
    void print(const QByteArray& pdf);
    /// On one page, with a margin.
    void print(const QImage& picture);
    void preview(const QByteArray& pdf);

private:
    void paint(const QByteArray& pdf);
    void beginPage(QPainter& painter, const QSizeF& content);

    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace quenley
