#include "ui/editors/html/html_table_dialog.h"

#include "ui/editors/help_contexts.h"

#include <QTextTableFormat>

namespace quenley {

TVelDialogHTMLTable::TVelDialogHTMLTable() : TTemplateSDIForm({tr("Insert table"), "table", kHelpHtmlEditor})
{
    edRows.setValue(2);
    edColumns.setValue(2);
    edBorder.setValue(1);
    edBorderColor.setColor(Qt::gray);
}

void TVelDialogHTMLTable::InsertAt(QTextCursor cursor) const
{
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(std::clamp(edBorder.value().toInt(), 0, 20));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(edBorderColor.color());
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    if (edBackground.color().isValid())
        format.setBackground(edBackground.color());
    cursor.insertTable(std::clamp(edRows.value().toInt(), 1, 1000), std::clamp(edColumns.value().toInt(), 1, 64),
                       format);
}

Layout TVelDialogHTMLTable::BuildLayout()
{
    return Column{edRows, edColumns, edBorder, edBorderColor, edBackground, Buttons{Button{acOk}.primary(), acCancel}};
}

} // namespace quenley
