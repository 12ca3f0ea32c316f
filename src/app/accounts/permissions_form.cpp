/*
 * Shows an employee's permission codes with one radio button for each level a code allows, and
 * saves the levels that were changed. The rows are read into a cached data set, where choices stay
 * until Save() collects the changes and passes them to TVelACLDM. A level column carries its level
 * as a tag and is named after the field that allows it, which is how painting and choosing know
 * what a cell stands for. Single and bulk choices both end in SetLevel(), which skips levels the
 * code does not allow.
 */
#include "app/accounts/permissions_form.h"

#include "app/accounts/permission_texts.h"
#include "core/rights/acl_dm.h"
#include "core/rights/vel_acl.h"
#include "platform/grid/grid.h"
#include "platform/widgets/theme/icons.h"

#include <QApplication>
#include <QStyleOptionButton>

namespace quenley {
namespace {

// The left join keeps codes for which the employee has no row of their own, and coalesce then
// gives them the code's default level. The employee is tested in the join because the same test
// under "where" would drop those codes from the list.
const Sql kPermissions{"select A.ACL_SHIF, coalesce(U.USERACL_TYPE, A.DEFAULT_TYPE) as USERACL_TYPE,"
                       " A.ACL_N, A.ACL_R, A.ACL_W from ACL A"
                       " left join ACL_USERS U on U.ACL_SHIF = A.ACL_SHIF and U.EMPLOYEE_ID = :EMPLOYEE_ID"
                       " where A.FOR_CONTRACTORS = 0 and A.AVAILABLE_IN in (1, 3) order by A.ACL_SHIF"};

/// The field that says whether a code allows the level; the level's column is named alike.
QString LevelField(TACLType level)
{
    return "ACL_" + ACLTypeToText(level);
}

TACLType LevelOf(const Row& code)
{
    return ACLTypeFromText(code["USERACL_TYPE"].toString());
}

Field TextField(const QString& name, const QString& label, QString TPermissionTexts::*text)
{
    return Field{name, label, FieldType::String}.calculated(
        [text](const Row& code) { return TPermissionTexts::Of(code["ACL_SHIF"].toString()).*text; });
}

GridColumn LevelColumn(TACLType level, const QString& title, const QString& iconName)
{
    return GridColumn{LevelField(level)}
        .title(title)
        .titleIcon(icon(iconName))
        .width(44)
        .tag(level)
        .style([level](const Row& code, CellStyle& style) {
            style.blank = true;
            if (!code[LevelField(level)].toBool())
                style.background = QGuiApplication::palette().window().color();
        });
}

/// Nothing for a column that is no level's.
std::optional<TACLType> LevelOf(const GridColumn& column)
{
    // A column that was given no level still yields some value here, so the tag alone proves
    // nothing. The name decides: "ACL_NAME" is no level's field, so that column gives nullopt.
    const auto level = static_cast<TACLType>(column.tag());
    return column.name() == LevelField(level) ? std::optional(level) : std::nullopt;
}

void PaintRadioButton(const GridCell& cell, QPainter& painter, const QRect& place)
{
    const auto level = LevelOf(cell.column);
    // Leaves text columns to their normal drawing, and draws no button where the code does not
    // allow the level.
    if (!level || !cell.value().toBool())
        return;
    const QStyle& style = *QApplication::style();
    const int size = style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
    QStyleOptionButton button;
    button.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {size, size}, place);
    button.state = QStyle::State_Enabled | (LevelOf(cell.row) == level ? QStyle::State_On : QStyle::State_Off);
    style.drawPrimitive(QStyle::PE_IndicatorRadioButton, &button, &painter);
}

} // namespace

TVelACLFormUserAccountPermissions::TVelACLFormUserAccountPermissions(Connection& connection, qint64 employeeID)
    : TVelTemplateStoredBaseForm(
          {.Caption = tr("User permissions"), .Icon = "permissions", .HelpContext = 400705, .Size = {130, 36}}),
      FEmployeeID(employeeID),
      FReading(connection, Transaction::ReadOnly)
{
    Permissions.define({.select = kPermissions, .key = {"ACL_SHIF"}, .cached = true},
                       {TextField("ACL_GROUP", tr("Group"), &TPermissionTexts::Group),
                        TextField("ACL_NAME", tr("Access level"), &TPermissionTexts::Name),
                        TextField("ACL_DESCRIPTION", tr("Description"), &TPermissionTexts::Description)});
    Permissions.open({{"EMPLOYEE_ID", employeeID}});
    grPermissions.handlers().paint = PaintRadioButton;
}

Layout TVelACLFormUserAccountPermissions::BuildLayout()
{
    const auto groupName = [](const Row& code) { return code["ACL_GROUP"].toString(); };
    return Column{
        Splitter{Grid{grPermissions, Permissions}
                     .columns({GridColumn{"ACL_GROUP"}.grouped().groupText(groupName).hidden(),
                               GridColumn{"ACL_NAME"}.stretch().sorted(), LevelColumn(aclNone, tr("No access"), "lock"),
                               LevelColumn(aclRead, tr("Read"), "visible"), LevelColumn(aclWrite, tr("Write"), "edit")})
                     .readOnly()
                     .unsortable()
                     .onActivate(acChooseLevel)
                     .contextMenu({acGrantAll, acGrantGroup, Separator{}, acRevokeAll, acRevokeGroup})
                     .stretch(3),
                 Input{Permissions, "ACL_DESCRIPTION"}.memo().readOnly().captionAbove().width(32)},
        Buttons{Button{acSave}.primary(), acCancel}};
}

void TVelACLFormUserAccountPermissions::ChooseFocusedLevel()
{
    const GridColumn* const column = grPermissions.currentColumn();
    if (const auto level = column ? LevelOf(*column) : std::nullopt)
        SetLevel(grPermissions.current(), {*level});
}

void TVelACLFormUserAccountPermissions::SetLevels(TScope scope, const QList<TACLType>& levels)
{
    // Taken before the loop, which needs its group for each comparison and its id to return to the
    // same row afterwards.
    const Row current = Permissions.current();
    const DataSet::Batch batch(Permissions);
    for (const Row& code : Permissions.rows()) {
        if (scope == AllCodes ||
            code["ACL_GROUP"].toString().compare(current["ACL_GROUP"].toString(), Qt::CaseInsensitive) == 0)
            SetLevel(code, levels);
    }
    Permissions.moveTo(current.id());
}

void TVelACLFormUserAccountPermissions::SetLevel(const Row& code, const QList<TACLType>& levels)
{
    // The list is in order of preference. With {aclWrite, aclRead}, a code that has ACL_W false
    // and ACL_R true gets read; one that allows neither keeps its level.
    const auto allowed = std::ranges::find_if(levels, [&](TACLType level) { return code[LevelField(level)].toBool(); });
    // Choosing the level a code already has writes nothing, so it does not by itself mark the row
    // as changed.
    if (allowed != levels.end() && *allowed != LevelOf(code))
        Permissions.update(code.id(), {{"USERACL_TYPE", ACLTypeToText(*allowed)}});
}

void TVelACLFormUserAccountPermissions::Save()
{
    QMap<QString, TACLType> levels;
    // Only changed rows are sent. A level that merely came from the code's default and was left
    // alone is not stored as the employee's own.
    for (const Change& change : Permissions.changes())
        levels.insert(change.row["ACL_SHIF"].toString(), LevelOf(change.row));
    // FReading is read-only, so it lends just its connection here. If saving throws, Close() is
    // not reached and the form does not report mrOk.
    TVelACLDM(FReading.connection()).SaveLevels(FEmployeeID, levels);
    Close(mrOk);
}

} // namespace quenley
