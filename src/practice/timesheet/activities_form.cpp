/*
 * Edits the billing activities in a list, with the details of the current one beside it. The
 * constructor binds ibdsMain to the activities view, gives its fields their editing rules and lets
 * PRODUCT_ID pick from the read-only fbqProducts. MainGrid supplies the list and BuildLayout sets
 * it next to a tab on the same ibdsMain, so both follow one current row.
 */
#include "practice/timesheet/activities_form.h"

namespace quenley {
namespace {

const Sql kActivities{"select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_DESCRIPTION, ACTIVITY_PRICE, "
                      "ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO, ACTIVITY_PRICE_FORMATION, ACTIVITY_USE_IN_PLAN, "
                      "PRODUCT_ID from VIEW_TIMESHEET_ACTIVITIES order by ACTIVITY_CODE, ACTIVITY_NAME"};
// A product whose type is 0 or null fails this condition, so it is not offered as a service.
const Sql kProducts{"select PRODUCT_ID, PRODUCT_NAME from CRM_PRODUCTS where PRODUCT_TYPE > 0 order by PRODUCT_NAME"};

} // namespace

TTimesheetFormActivities::TTimesheetFormActivities()
    : TTemplateDBDxGridForm({.Caption = tr("Activities"),
                             .Icon = "clock",
                             .HelpContext = 400200,
                             .Context = tr("Activities"),
                             .Permission = "Nomenclatures"})
{
    fbqProducts.define({.select = kProducts});
    fbqProducts.setReadOnly(true);
    // Both quantities are held in minutes and share these bounds: from 0 to 24 * 60 = 1440, a
    // whole day.
    const auto minutes = [](const QString& name, const QString& label) {
        return Field{name, label, FieldType::Integer}.range(0, 24 * 60);
    };
    // Older data may hold 3 for a fixed price; it shows, and is billed, as one.
    ibdsMain.define({.select = kActivities,
                     .writeTo = "VIEW_TIMESHEET_ACTIVITIES",
                     .key = {"ACTIVITY_ID", "GEN_TIMESHEET_ACTIVITIES_ID"}},
                    {Field{"ACTIVITY_ID", tr("ID")}.hidden(), Field{"ACTIVITY_CODE", tr("Code")}.width(10),
                     Field{"ACTIVITY_NAME", tr("Activity")}.required(),
                     Field{"ACTIVITY_DESCRIPTION", tr("Description")}, Field{"ACTIVITY_PRICE", tr("Price")}.money(),
                     minutes("ACTIVITY_MIN_QTY", tr("Minimal quantity")),
                     minutes("ACTIVITY_ROUND_QTY_TO", tr("Round quantities")),
                     Field{"ACTIVITY_PRICE_FORMATION", tr("Price calculation"), FieldType::Integer}
                         .choices({{pcNoPrice, tr("No price")},
                                   {pcFromQuantity, tr("From quantity")},
                                   {pcFixedPrice, tr("Fixed price")}})
                         .initially(pcNoPrice),
                     Field{"ACTIVITY_USE_IN_PLAN", tr("Used in plan")}.boolean().initially(false),
                     Field{"PRODUCT_ID", tr("Service")}.lookup(fbqProducts, "PRODUCT_ID", "PRODUCT_NAME")});
    ibdsMain.afterOpen.add([this] {
        DataSet::Batch batch(ibdsMain);
        // A 3 becomes pcFixedPrice, which is 2; rows with 0, 1 or 2 are left as they are. The
        // field's choices have no entry for 3, so a row that kept it would match none of the radio
        // buttons.
        for (const Row& row : ibdsMain.rows())
            if (row["ACTIVITY_PRICE_FORMATION"].toInt() == 3)
                ibdsMain.store(row.id(), "ACTIVITY_PRICE_FORMATION", int(pcFixedPrice));
    });
}

Grid TTimesheetFormActivities::MainGrid()
{
    // The hidden columns are fields that BuildLayout also offers as inputs, so their values can be
    // edited without being shown in the list.
    return TTemplateDBDxGridForm::MainGrid().multiSelect().columns(
        {"ACTIVITY_CODE", GridColumn{"ACTIVITY_NAME"}.stretch(), GridColumn{"ACTIVITY_DESCRIPTION"}.hidden(),
         GridColumn{"ACTIVITY_PRICE"}.hidden(), GridColumn{"ACTIVITY_MIN_QTY"}.hidden(),
         GridColumn{"ACTIVITY_ROUND_QTY_TO"}.hidden(), GridColumn{"ACTIVITY_PRICE_FORMATION"}.hidden(),
         GridColumn{"ACTIVITY_USE_IN_PLAN"}.hidden(), GridColumn{"PRODUCT_ID"}.hidden()});
}

Layout TTimesheetFormActivities::BuildLayout()
{
    // The inputs name only their fields; of(ibdsMain) ties the whole tab to the data set that the
    // grid shows.
    return Splitter{
        MainGrid().width(50),
        Tabs{Page{tr("General"), Input{"PRODUCT_ID"}, Input{"ACTIVITY_USE_IN_PLAN"}.caption(tr("Use in planning")),
                  Input{"ACTIVITY_DESCRIPTION"}.memo().lines(4),
                  Group{tr("Rounding and pricing"), Input{"ACTIVITY_PRICE"}, Input{"ACTIVITY_MIN_QTY"},
                        Input{"ACTIVITY_ROUND_QTY_TO"}, Input{"ACTIVITY_PRICE_FORMATION"}.as(EditorKind::Radio)},
                  Stretch{}}
                 .of(ibdsMain)}}
        .flush();
}

} // namespace quenley
