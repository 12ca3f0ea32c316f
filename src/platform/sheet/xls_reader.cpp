/*
 * Reads Excel 97-2003 workbooks through FreeXL, whose functions are reached through an
 * OnDemandLibrary. The constructor opens the workbook and collects the sheet names, select makes
 * one sheet active and takes its dimensions, and next asks for the cells of one row after another
 * and turns them into Cells. The FreeXL handle is shared by these steps and closed by the
 * destructor. Until a sheet is selected the row count is 0, so next returns false.
 */
#include "platform/sheet/readers_p.h"
#include "platform/system/on_demand_library.h"

#include <QCoreApplication>
#include <QFile>

#include <freexl.h>

namespace quenley::sheet {
namespace {

// The library object is made at the first call and shared by the readers.
OnDemandLibrary& freexl()
{
    static OnDemandLibrary library(QUENLEY_FREEXL_SONAME);
    return library;
}
#define XLS_FUNCTION(name) QUENLEY_ON_DEMAND(freexl(), name)

class XlsReader : public Reader
{
    Q_DECLARE_TR_FUNCTIONS(XlsReader)

public:
    explicit XlsReader(QString path) : m_path(std::move(path))
    {
        const int status = XLS_FUNCTION(freexl_open)(QFile::encodeName(m_path).constData(), &m_handle);
        if (status != FREEXL_OK) {
            // The destructor does not run when a constructor throws, so what a failed open has set
            // up must be released here.
            XLS_FUNCTION(freexl_close)(m_handle);
            m_handle = nullptr;
            throw SheetError(tr("\"%1\" is not an Excel 97-2003 workbook that can be read (error %2): it is damaged, "
                                "protected with a password, or of another format.")
                                 .arg(m_path)
                                 .arg(status));
        }
        unsigned int count = 0;
        // The count stays 0 if FreeXL cannot tell it, which leaves a workbook without sheets.
        XLS_FUNCTION(freexl_get_info)(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned short index = 0; index < count; ++index) {
            const char* name = nullptr;
            XLS_FUNCTION(freexl_get_worksheet_name)(m_handle, index, &name);
            // A name that FreeXL does not give is kept as an empty text, so that positions in
            // m_names remain the sheet indexes select passes on.
            m_names << QString::fromUtf8(name);
        }
    }
    ~XlsReader() override
    {
        if (m_handle)
            XLS_FUNCTION(freexl_close)(m_handle);
    }

    QStringList sheetNames() override { return m_names; }

    void select(const QString& name, int index) override
    {
        int wanted = name.isEmpty() ? index : -1;
        for (int each = 0; each < m_names.size() && wanted < 0; ++each) {
            if (m_names[each].compare(name, Qt::CaseInsensitive) == 0)
                wanted = each;
        }
        // The range is checked before the cast, which would otherwise turn index 65536 into sheet
        // 0.
        if (wanted < 0 || wanted >= m_names.size() ||
            XLS_FUNCTION(freexl_select_active_worksheet)(m_handle, static_cast<unsigned short>(wanted)) != FREEXL_OK)
            throw SheetError(name.isEmpty()
                                 ? tr("The workbook \"%1\" has no sheet number %2.").arg(m_path).arg(index + 1)
                                 : tr("The workbook \"%1\" has no sheet \"%2\".").arg(m_path, name));
        // Cleared first, so that if the dimensions cannot be read, the sheet has no rows rather
        // than those of the sheet before.
        m_rows = 0;
        m_columns = 0;
        XLS_FUNCTION(freexl_worksheet_dimensions)(m_handle, &m_rows, &m_columns);
        m_next = 0;
    }

    bool next(Row& row) override
    {
        while (m_next < m_rows) {
            // Advanced before the cells are read, so an empty row is passed over while the numbers
            // still count it: with row 2 empty, 1 is followed by 3.
            const unsigned int index = m_next++;
            row.number = int(index) + 1;
            row.cells.clear();
            for (unsigned short column = 0; column < m_columns; ++column) {
                FreeXL_CellValue value{};
                if (XLS_FUNCTION(freexl_get_cell_value)(m_handle, index, column, &value) != FREEXL_OK)
                    throw SheetError(tr("Cannot read the cell %1%2 of the workbook \"%3\": it is damaged.")
                                         .arg(columnLetters(column + 1))
                                         .arg(index + 1)
                                         .arg(m_path));
                Cell cell = toCell(value);
                // Empty cells are left out here and putCell fills the gaps: values in A and C give
                // three cells with an empty one between, and nothing follows the last value.
                if (!cell.isEmpty())
                    putCell(row.cells, column + 1, std::move(cell));
            }
            if (!row.cells.empty())
                return true;
        }
        return false;
    }

private:
    // The texts belong to FreeXL; fromUtf8 copies them, so a Cell does not depend on the handle.
    static Cell toCell(const FreeXL_CellValue& value)
    {
        switch (value.type) {
        case FREEXL_CELL_INT:
            return {CellKind::Number, QString::number(value.value.int_value)};
        case FREEXL_CELL_DOUBLE:
            // Fifteen digits drop the noise of binary fractions: 0.30000000000000004 becomes
            // "0.3".
            return {CellKind::Number, QString::number(value.value.double_value, 'g', 15)};
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return {CellKind::Text, QString::fromUtf8(value.value.text_value)};
        case FREEXL_CELL_DATE:
            return {CellKind::Date, QString::fromUtf8(value.value.text_value)};
        case FREEXL_CELL_DATETIME:
            // FreeXL separates date and time with a space, whereas a Cell has the ISO form with a
            // T.
            return {CellKind::Date, QString::fromUtf8(value.value.text_value).replace(' ', 'T')};
        case FREEXL_CELL_TIME:
            // A time without a date has no kind of its own, so it stays text.
            return {CellKind::Text, QString::fromUtf8(value.value.text_value)};
        default:
            return {};
        }
    }

    QString m_path;
    const void* m_handle = nullptr;
    QStringList m_names;
    unsigned int m_rows = 0;
    unsigned short m_columns = 0;
    unsigned int m_next = 0;
};

} // namespace

std::unique_ptr<Reader> openXls(const QString& path)
{
    return std::make_unique<XlsReader>(path);
}

} // namespace quenley::sheet
