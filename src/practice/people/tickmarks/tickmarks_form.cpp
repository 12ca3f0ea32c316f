#include "practice/people/tickmarks/tickmarks_form.h"

#include "core/modules/audit_app.h"
#include "practice/people/tickmarks/tickmarks.h"

namespace quenley {
namespace {

const Sql kTickmarks{"select TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION from VIEW_NOM_TICKMARKS "
                     "order by TICKMARK_CODE"};

constexpr int kLastCode = 65535;
constexpr int kCharacterCount = 65502;

/// The character that the cell offers; none where the code has no character that shows: past the last code, a
/// control or format character, a space, an unassigned code, or half of a surrogate pair, which alone is no text and
/// would be stored as a question mark.
QChar CharacterAt(int row, int column)
{
    const int code = row * TNomTickmarksFormSymbols::ColumnCount + column + TNomTickmarksFormSymbols::FirstCode;
    if (code > kLastCode)
        return {};
    const QChar character(code);
    switch (character.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return {};
    default:
        return character;
    }
}

} // namespace

TNomTickmarksFormEdit::TNomTickmarksFormEdit()
    : TTemplateDBDxGridForm({.Caption = tr("Tickmarks"),
                             .Icon = "tickmark",
                             .HelpContext = 400400,
                             .Context = tr("Nomenclatures"),
                             .Permission = "Nomenclatures",
                             .Report = "Nomenclatures.Tickmarks"}),
      acSymbols(this, "acSymbols", tr("Symbols"), "symbol",
                {.hint = tr("Choose the symbol from all characters"),
                 .run = [this] { ChooseSymbols(); },
                 .enabled = [this] { return ibdsMain.canEdit() || ibdsMain.canInsert(); }})
{
    ibdsMain.define({.select = kTickmarks, .writeTo = "VIEW_NOM_TICKMARKS", .key = {"TICKMARK_SYMBOLS"}},
                    {Field{"TICKMARK_SYMBOLS", tr("Symbols")}.required().width(6),
                     Field{"TICKMARK_CODE", tr("Code")}.width(10), Field{"TICKMARK_DESCRIPTION", tr("Description")}});
}

Grid TNomTickmarksFormEdit::MainGrid()
{
    // Working papers name a tickmark by its symbols, so the database keeps those of a stored one.
    return TTemplateDBDxGridForm::MainGrid().canEdit([this](const GridCell& cell) {
        return !cell.is("TICKMARK_SYMBOLS") || ibdsMain.state() == DataSet::State::Insert;
    });
}

std::vector<RibbonGroup> TNomTickmarksFormEdit::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBDxGridForm::RibbonGroups();
    groups.insert(groups.begin() + 1, {"dxbSymbols", tr("Symbols"), {ribbon::large(acSymbols)}});
    return groups;
}

void TNomTickmarksFormEdit::ChooseSymbols()
{
    const QChar symbol = AuditApp->NomTickmarks().GetSymbol();
    if (!ibdsMain.isEditing())
        ibdsMain.edit();
    if (!symbol.isNull())
        ibdsMain.set("TICKMARK_SYMBOLS", QString(symbol));
}

void TNomTickmarksFormEdit::AfterCloseDatasets()
{
    TTemplateDBDxGridForm::AfterCloseDatasets();
    static_cast<TNomTickmarks&>(AuditApp->NomTickmarks()).TickmarksChanged();
}

TNomTickmarksFormSymbols::TNomTickmarksFormSymbols()
    : TTemplateSDIForm({.Caption = tr("Select symbol"), .Icon = "symbol", .HelpContext = 400401, .Size = {132, 24}}),
      acSelect(this, "acSelect", tr("Select"), "select", [this] { Close(mrOk); }),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    std::vector<Field> fields{Field{"ROW_NO", FieldType::Integer}.hidden()};
    for (int column = 0; column < ColumnCount; ++column) {
        fields.push_back(Field{QString("C%1").arg(column), FieldType::String, 1}.width(2).calculated(
            [column](const Row& row) -> Value {
                const QChar symbol = CharacterAt(row["ROW_NO"].toInt(), column);
                return symbol.isNull() ? Value() : Value(QString(symbol));
            }));
    }
    FRows.createTable(std::move(fields));
    const DataSet::Batch batch(FRows);
    const int rows = (kCharacterCount + ColumnCount - 1) / ColumnCount;
    for (int row = 0; row < rows; ++row)
        FRows.load({{"ROW_NO", row}});
    FRows.first();
    FRows.setReadOnly(true);
}

QChar TNomTickmarksFormSymbols::Symbol() const
{
    const GridColumn* column = grSymbols.currentColumn();
    if (!column || FRows.isEmpty())
        return {};
    return CharacterAt(FRows["ROW_NO"].toInt(), column->name().mid(1).toInt());
}

Layout TNomTickmarksFormSymbols::BuildLayout()
{
    return Column{Grid{grSymbols, FRows}
                      .option(&GridOptions::titles, false)
                      .option(&GridOptions::indicator, false)
                      .readOnly()
                      .unsortable()
                      .remember({})
                      .onActivate(acSelect),
                  Buttons{Button{acSelect}.primary(), acCancel}};
}

} // namespace quenley
