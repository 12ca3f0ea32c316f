#pragma once

#include <QString>

#include <functional>

namespace quenley {

class OfficeDocument;
class TextDocument;
class Workbook;

/// Receives the live document. It is the same object from opening to saving.
template <class Document>
using TOleContainerDocEvent = std::function<void(Document&)>;
using TOleContainerEvent = TOleContainerDocEvent<OfficeDocument>;

/// Opens an office file for editing in a modal window; reached through VelServices->GetOleContainers().
///
/// The file is never written. `openProc` runs once before the user sees the document, also a read-only one;
/// `saveProc` runs when the user saves, and stores the document itself. Either may be empty. An error in either is
/// shown, and the window stays open. The result is whether the user saved; a file that cannot be opened is an error.
class IVelOleContainers
{
public:
    virtual ~IVelOleContainers() = default;

    virtual bool Open(const QString& fileName, const QString& caption, TOleContainerEvent saveProc,
                      TOleContainerEvent openProc, bool readOnly) = 0;
    virtual bool OpenWord(const QString& fileName, const QString& caption, TOleContainerDocEvent<TextDocument> saveProc,
                          TOleContainerDocEvent<TextDocument> openProc, bool readOnly) = 0;
    virtual bool OpenExcel(const QString& fileName, const QString& caption, TOleContainerDocEvent<Workbook> saveProc,
                           TOleContainerDocEvent<Workbook> openProc, bool readOnly) = 0;
    virtual bool OpenODS(const QString& fileName, const QString& caption, TOleContainerDocEvent<Workbook> saveProc,
                         TOleContainerDocEvent<Workbook> openProc, bool readOnly) = 0;
};

void RegisterOleContainers();

} // namespace quenley
