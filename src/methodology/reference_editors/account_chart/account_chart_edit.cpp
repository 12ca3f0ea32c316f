/*
 * Shows the chart of accounts in a grid where a statement line can be picked by code or by name,
 * and exports or imports the mappings as a text file. Grid and import write to the same dataset,
 * so the data module's change handlers keep the three references of an account in step either way.
 * This form deals with file choice and encoding, and leaves the matching of codes to MappingLines
 * and ApplyMappingLines.
 */
#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

class TAuditStructAccountChartEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructAccountChartEdit)

public:
    explicit TAuditStructAccountChartEdit(TAuditAccountChart& list)
        : TReferenceListEditor(
              list, {.Caption = tr("Chart of accounts"), .Icon = "account", .HelpContext = 302208, .Size = {180, 34}}),
          DM(list.Data()),
          acLoadMapping(this, "acLoadMapping", tr("Import"), "import",
                        {.shortcut = "Ctrl+O",
                         .hint = tr("Load mappings from file"),
                         .run = [this] { LoadMapping(); },
                         .enabled = [this] { return !DM.Accounts.isReadOnly(); }}),
          acSaveMapping(this, "acSaveMapping", tr("Export"), "export",
                        {.hint = tr("Saves mappings to file"), .run = [this] { SaveMapping(); }})
    {
    }

protected:
    Layout Content() override
    {
        // The columns share the window's width, so that all three statements are in sight at once.
        const auto line = [](const char* field) { return GridColumn{field}.width(70); };
        // A line is also picked by its name, which is then typed in the name's column.
        const auto name = [this](const char* name, const char* field, DataSet& lines, const char* code) {
            // The column carries the name field's name and label but is bound to the ID field.
            // Picking a name therefore stores the line's ID and sets off the same handler as
            // picking a code.
            return GridColumn{field}
                .named(name)
                .title(DM.Accounts.field(name).label())
                .lookup(lines, "ITEM_ID", "ITEM_NAME", {code, "ITEM_NAME"})
                .width(150);
        };
        const auto sign = [](const char* field) { return GridColumn{field}.width(28).titleHint(tr("Sign change")); };
        return Column{Across{Label(tr("Account mappings:")), Button{acLoadMapping}, Button{acSaveMapping}, Stretch{}},
                      Grid{"dgAccounts", DM.Accounts}
                          .columns({GridColumn{"ACCOUNT_SHIF"}.sorted().width(80),
                                    GridColumn{"ACCOUNT_NAME"}.width(190), line("ACCOUNTFSITEM_ID"),
                                    name("AccountFSItemName", "ACCOUNTFSITEM_ID", DM.FSItems, "ITEM_CODE"),
                                    sign("ACCOUNTITEM_SIGN_CHANGE"), line("ACCOUNTITEM_ID"),
                                    name("AccountItemName", "ACCOUNTITEM_ID", DM.SFPItems, "ITEM_SHIF"),
                                    sign("ACCOUNTISITEM_SIGN_CHANGE"), line("ACCOUNTISITEM_ID"),
                                    name("AccountISItemName", "ACCOUNTISITEM_ID", DM.ISItems, "ITEM_SHIF")})
                          .autoWidth()
                          .multiSelect()
                          .filterRow()
                          .navigator()};
    }

private:
    static FileRequest MappingFile(const QString& title)
    {
        return {.title = title, .filter = tr("Text files (*.txt)|*.txt"), .fileName = "mappings", .extension = "txt"};
    }

    void LoadMapping()
    {
        const QString path = askOpenFile(MappingFile(tr("Load mappings from file")));
        if (path.isEmpty())
            return;
        QString text = QString::fromUtf8(readFile(path));
        // Left in place, the byte order mark would become part of the first account's code, and
        // that account would not be found.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // Accepts both Windows and Unix line ends. The empty piece after the last line break is
        // skipped later for lack of a tab.
        DM.ApplyMappingLines(text.split(QRegularExpression("\r?\n")));
    }

    void SaveMapping()
    {
        const QString path = askSaveFile(MappingFile(tr("Saves mappings to file")));
        if (path.isEmpty())
            return;
        // Completes the row still being edited, so that the export includes it.
        DM.Accounts.post();
        const QStringList lines = DM.MappingLines();
        // With no mappings nothing is written, and a file already at that path keeps its content.
        // Otherwise every line, the last included, ends in a line break.
        if (!lines.isEmpty())
            replaceFile(path, QByteArray("\xEF\xBB\xBF") + (lines.join("\r\n") + "\r\n").toUtf8());
    }

    // Refers to the list's data, so the list must outlive this window. It is declared ahead of the
    // actions because their callbacks use it.
    TAuditStructAccountChartDM& DM;
    Action acLoadMapping;
    Action acSaveMapping;
};

} // namespace

std::unique_ptr<TVelTemplateBaseForm> TAuditAccountChart::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructAccountChartEdit>>(*this);
}

} // namespace quenley
