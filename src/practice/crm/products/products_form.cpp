/*
 * Provides the catalogue window, the two windows for units and characteristics, and the dialog
 * that picks products. In the catalogue the tree of groups decides which products are listed, the
 * current product decides its options and characteristics, and the current option its own
 * characteristics. Each dataset is tied to the one above it, and starting a detail row posts the
 * row it belongs to. Copying and moving products are left to ICRMProducts, which works in separate
 * transactions. The dialog stands apart: it reads through its own read-only transaction and hands
 * back the keys that were selected.
 */
#include "practice/crm/products/products_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/products.h"
#include "platform/widgets/messages.h"
#include "practice/crm/products/products.h"

namespace quenley {
namespace {

// The first half yields one made-up row with a null GROUP_ID, for products outside any group. The
// casts give its columns types that fit the second half of the union, and its PARENT_ID of 0 keeps
// it from looking like its own parent. "Order by 3" sorts by GROUP_NAME.
const Sql kGroups{"select cast(null as bigint) as GROUP_ID, cast(null as varchar(20)) as GROUP_CODE, "
                  "cast(:NO_GROUP as varchar(150)) as GROUP_NAME, cast(0 as bigint) as PARENT_ID, "
                  "cast(null as bigint) as DEPARTMENT_ID from RDB$DATABASE "
                  "union all select GROUP_ID, GROUP_CODE, GROUP_NAME, PARENT_ID, DEPARTMENT_ID "
                  "from VIEW_CRM_PRODUCT_GROUPS order by 3"};
// "Is not distinct from" treats two nulls as equal. With GROUP_ID 7 it lists the products of group
// 7, and with null those without a group, where "=" would find nothing.
const Sql kProducts{"select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID, UNIT_ID, "
                    "INCLUDE_ALL_OPTIONS from VIEW_CRM_PRODUCTS where PARENT_ID is not distinct from :GROUP_ID "
                    "order by PRODUCT_NAME"};
const Sql kOptions{"select OPTION_ID, PRODUCT_ID, OPTION_CODE, OPTION_NAME, OPTION_DESCRIPTION "
                   "from VIEW_CRM_PRODUCT_OPTIONS where PRODUCT_ID = :PRODUCT_ID order by OPTION_NAME"};
const Sql kCharacteristics{"select PRODUCT_ID, CHARACTERISTIC_ID from VIEW_CRM_PRODUCT_CHARACTERISTC "
                           "where PRODUCT_ID = :PRODUCT_ID"};
const Sql kOptionCharacteristics{"select OPTION_ID, CHARACTERISTIC_ID from VIEW_CRM_PRODUCT_OPTION_CH "
                                 "where OPTION_ID = :OPTION_ID"};
const Sql kUnits{"select UNIT_ID, UNIT_NAME from VIEW_CRM_PRODUCT_UNITS order by UNIT_NAME"};
/// The drop-down indents a department below the one above it; the cell names it as it is.
const Sql kDepartments{"select DEPARTMENT_ID, DEPARTMENT_NAME, NODE_PREFIX || DEPARTMENT_NAME as NODE_NAME "
                       "from VIEW_ORGANISATION_STRUCTURE order by NODE_NAME"};
// Brings the name of the characteristic's group along, so that the grids can show it without a
// query of their own.
const Sql kCharacteristicList{"select I.CHARACTERISTIC_ID, I.CHARACTERISTIC_NAME, G.CHARACTERISTICS_NAME "
                              "from VIEW_CRM_NOM_PRODUCT_CHARAC_IT I join VIEW_CRM_NOM_PRODUCT_CHARACT G "
                              "on G.CHARACTERISTICS_ID = I.CHARACTERISTICS_ID "
                              "order by G.CHARACTERISTICS_NAME, I.CHARACTERISTIC_NAME"};
const Sql kUnitList{"select UNIT_ID, UNIT_NAME from VIEW_CRM_PRODUCT_UNITS order by UNIT_NAME"};
const Sql kCharacteristicGroups{"select CHARACTERISTICS_ID, CHARACTERISTICS_CODE, CHARACTERISTICS_NAME "
                                "from VIEW_CRM_NOM_PRODUCT_CHARACT order by CHARACTERISTICS_NAME"};
const Sql kCharacteristicItems{"select CHARACTERISTIC_ID, CHARACTERISTICS_ID, CHARACTERISTIC_CODE, CHARACTERISTIC_NAME "
                               "from VIEW_CRM_NOM_PRODUCT_CHARAC_IT where CHARACTERISTICS_ID = :CHARACTERISTICS_ID "
                               "order by CHARACTERISTIC_NAME"};
// The left join keeps products without a group; their group columns are null.
const Sql kSelectable{"select P.PRODUCT_ID, P.PRODUCT_CODE, P.PRODUCT_NAME, G.GROUP_ID, G.GROUP_CODE, G.GROUP_NAME "
                      "from VIEW_CRM_PRODUCTS P left join VIEW_CRM_PRODUCT_GROUPS G on G.GROUP_ID = P.PARENT_ID "
                      "order by G.GROUP_NAME, P.PRODUCT_NAME"};

constexpr int kNameSize = 150;

// Leaves out code 0, "Group", because groups are kept in the tree on the left and not entered as
// products.
std::vector<Choice> SellableTypes()
{
    const QStringList names = ProductTypeNames();
    return {{1, names[1]}, {2, names[2]}};
}

} // namespace

// Wires the tree of groups, the products and their details together. FGrouped receives both grids
// and both datasets, and calls moveRecords with the target group and the keys of the products to
// move.
TCRMProductsForm::TCRMProductsForm()
    : TTemplateDBGridForm({.Caption = tr("Products and services"),
                           .Icon = "product",
                           .HelpContext = 400300,
                           .Context = tr("Products"),
                           .Permission = "Contractors"}),
      acCopy(this, "acCopy", tr("Copy"), "copy",
             {.hint = tr("Copy the product with its options and characteristics"),
              .run = [this] { Copy(); },
              .enabled = [this] { return !fbqProducts.isEmpty() && !ReadOnly; }}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit", AutoEditToggle(*this, true)),
      FGrouped({.groups = ibdsMain,
                .groupGrid = dgMainGrid,
                .records = fbqProducts,
                .recordGrid = grProducts,
                .recordKey = "PRODUCT_ID",
                .recordGroup = "PARENT_ID",
                .moveRecords = [](const Value& group, const QList<qint64>& keys) {
                    AuditApp->Get<ICRMProducts>().MoveProductsToGroup(group, keys);
                }})
{
    // Copying and moving run in transactions of their own. They see committed rows only, and would
    // collide with a row changed here but not yet committed.
    CommitAtOnce();
    // Preview, Editor and Export give out the records, not the tree of their groups.
    ListedGrid(grProducts, fbqProducts);
    // Groups and products take their keys from the same generator, GEN_CRM_PRODUCTS_ID, so a
    // generated key does not occur in both.
    ibdsMain.define(
        {.select = kGroups, .writeTo = "VIEW_CRM_PRODUCT_GROUPS", .key = {"GROUP_ID", "GEN_CRM_PRODUCTS_ID"}},
        {Field{"GROUP_ID"}.hidden(), Field{"GROUP_CODE", tr("Code")}.width(8),
         Field{"GROUP_NAME", tr("Group")}.required(), Field{"PARENT_ID"}.hidden(),
         Field{"DEPARTMENT_ID", tr("Department")}.lookup(fbqDepartments, "DEPARTMENT_ID", "DEPARTMENT_NAME",
                                                         {"NODE_NAME"})});
    ibdsMain.setParam("NO_GROUP", tr("<no group>"));
    // The tree is built from PARENT_ID pointing to the GROUP_ID of the group above.
    ibdsMain.setTree("GROUP_ID", "PARENT_ID");

    fbqUnits.define({.select = kUnits});
    fbqDepartments.define({.select = kDepartments});
    fbqCharacteristicList.define({.select = kCharacteristicList});
    // These three only feed drop-downs and looked-up columns, so nothing may be written through
    // them.
    for (DataSet* list : {&fbqUnits, &fbqDepartments, &fbqCharacteristicList})
        list->setReadOnly(true);

    // PARENT_ID is hidden but has to be selected: it is the field that FGrouped uses as the link
    // to the group. A new product starts as type 1, "Service", without all options included.
    fbqProducts.define(
        {.select = kProducts, .writeTo = "VIEW_CRM_PRODUCTS", .key = {"PRODUCT_ID", "GEN_CRM_PRODUCTS_ID"}},
        {Field{"PRODUCT_ID"}.hidden(), Field{"PRODUCT_CODE", tr("Code")}.width(8),
         Field{"PRODUCT_NAME", tr("Name")}.required(),
         Field{"PRODUCT_TYPE", tr("Type"), FieldType::Integer}.choices(SellableTypes()).initially(1),
         Field{"PARENT_ID"}.hidden(),
         Field{"DEPARTMENT_ID", tr("Department")}.lookup(fbqDepartments, "DEPARTMENT_ID", "DEPARTMENT_NAME",
                                                         {"NODE_NAME"}),
         Field{"UNIT_ID", tr("Unit")}.lookup(fbqUnits, "UNIT_ID", "UNIT_NAME"),
         Field{"INCLUDE_ALL_OPTIONS", tr("Options")}.boolean().initially(false)});

    fbqOptions.define(
        {.select = kOptions, .writeTo = "VIEW_CRM_PRODUCT_OPTIONS", .key = {"OPTION_ID", "GEN_CRM_PRODUCT_OPTIONS_ID"}},
        {Field{"OPTION_ID"}.hidden(), Field{"PRODUCT_ID"}.hidden(), Field{"OPTION_CODE", tr("Code")}.width(8),
         Field{"OPTION_NAME", tr("Name")}.required(), Field{"OPTION_DESCRIPTION", tr("Description")}});
    // Options follow the current product: its PRODUCT_ID is the parameter of the query.
    fbqOptions.setMaster(&fbqProducts, "PRODUCT_ID");
    // The two tables of characteristics share these definitions. Each call builds a fresh Field,
    // so the datasets do not share one.
    const auto characteristic = [this] {
        return Field{"CHARACTERISTIC_ID", tr("Characteristic")}.required().lookup(
            fbqCharacteristicList, "CHARACTERISTIC_ID", "CHARACTERISTIC_NAME");
    };
    // Not a column of either query: the text is looked up from the row's CHARACTERISTIC_ID in
    // fbqCharacteristicList, and so follows the characteristic the user picks.
    const auto group = [this] {
        return Field{"CHARACTERISTIC_GROUP", tr("Group"), FieldType::String}.lookedUp(
            "CHARACTERISTIC_ID", fbqCharacteristicList, "CHARACTERISTIC_ID", "CHARACTERISTICS_NAME");
    };
    // The key consists of both columns. No generator is named, since both values come from
    // existing rows: the product and the chosen characteristic.
    fbqCharacteristics.define({.select = kCharacteristics,
                               .writeTo = "VIEW_CRM_PRODUCT_CHARACTERISTC",
                               .key = {"PRODUCT_ID;CHARACTERISTIC_ID"}},
                              {Field{"PRODUCT_ID"}.hidden(), characteristic(), group()});
    fbqCharacteristics.setMaster(&fbqProducts, "PRODUCT_ID");
    fbqOptionCharacteristics.define({.select = kOptionCharacteristics,
                                     .writeTo = "VIEW_CRM_PRODUCT_OPTION_CH",
                                     .key = {"OPTION_ID;CHARACTERISTIC_ID"}},
                                    {Field{"OPTION_ID"}.hidden(), characteristic(), group()});
    fbqOptionCharacteristics.setMaster(&fbqOptions, "OPTION_ID");
    // Both details store the PRODUCT_ID of their product, so a product still being entered has to
    // be posted before its first option or characteristic.
    for (DataSet* owned : {&fbqOptions, &fbqCharacteristics})
        owned->beforeInsert.add([this] { fbqProducts.post(); });
    // The same one level down. For a new product with a new option, the product is posted when the
    // option is begun, and the option when its first characteristic is begun.
    fbqOptionCharacteristics.beforeInsert.add([this] { fbqOptions.post(); });
}

// Starts from the inherited grid and lets FGrouped adapt it to its role as the tree of groups.
Grid TCRMProductsForm::MainGrid()
{
    return FGrouped.GroupGrid(TTemplateDBGridForm::MainGrid())
        .columns({GridColumn{"GROUP_NAME"}.stretch(), "GROUP_CODE", "DEPARTMENT_ID"});
}

Layout TCRMProductsForm::BuildLayout()
{
    // The same grid serves the product's characteristics and the option's; only the name and the
    // dataset differ.
    const auto characteristics = [](const QString& name, DataSet& list) {
        return Grid{name, list}.navigator().columns(
            {GridColumn{"CHARACTERISTIC_ID"}.stretch(), "CHARACTERISTIC_GROUP"});
    };
    // The groups' pane is wide enough for their name, code and department side by side, which would otherwise hide
    // behind a sideways scroll; the products keep the larger part.
    return Splitter{
        MainGrid().width(56),
        Splitter{Grid{grProducts, fbqProducts}
                     .navigator()
                     .newItemRow()
                     .multiSelect()
                     .draggable()
                     .contextMenu({acCopy})
                     .columns({"PRODUCT_CODE", GridColumn{"PRODUCT_NAME"}.stretch(), "PRODUCT_TYPE", "UNIT_ID",
                               "DEPARTMENT_ID",
                               GridColumn{"INCLUDE_ALL_OPTIONS"}.titleHint(tr("Include all options by default"))}),
                 Tabs{Page{tr("Options"),
                           // In their narrow pane an option's name and description share its width, and a row
                           // takes the lines they need.
                           Splitter{Grid{"grOptions", fbqOptions}.navigator().autoWidth().wrapText().columns(
                                        {"OPTION_CODE", "OPTION_NAME", "OPTION_DESCRIPTION"}),
                                    characteristics("grOptionCharacteristics", fbqOptionCharacteristics)}},
                      Page{tr("Characteristics"), characteristics("grCharacteristics", fbqCharacteristics)}}}
            .vertical()};
}

std::vector<RibbonGroup> TCRMProductsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // Inserted at position 1, behind the first inherited group, which therefore has to exist.
    groups.insert(groups.begin() + 1, {"dxbProducts", tr("Products"), {ribbon::large(acCopy), acAutoEdit}});
    return groups;
}

void TCRMProductsForm::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    // Comes after the base class call because FGrouped works on datasets that must be open by
    // then.
    FGrouped.Open();
}

// Works on the current product, which the action's enabled condition guarantees to exist. Options
// and characteristics are copied on the server, not here.
void TCRMProductsForm::Copy()
{
    const qint64 id = fbqProducts["PRODUCT_ID"].toInt64();
    // At most 149 characters are proposed. With the English text, a name of 145 characters grows
    // to 153 and loses its last 4; the user can still change the proposal.
    const QString proposal = tr("Copy of %1").arg(fbqProducts["PRODUCT_NAME"].toString()).left(kNameSize - 1);
    const Value copy = AuditApp->Get<ICRMProducts>().CopyProduct(id, proposal);
    // Null if the user gave no name; the list and its current row then stay as they are.
    if (copy.isNull())
        return;
    // The copy was inserted outside this dataset, so the rows are read again before the search for
    // its key.
    fbqProducts.refresh();
    fbqProducts.locate("PRODUCT_ID", copy);
}

TCRMProductsUnitsForm::TCRMProductsUnitsForm()
    : TTemplateDBDxGridForm({.Caption = tr("Units"),
                             .Icon = "calculate",
                             .HelpContext = 400301,
                             .Context = tr("Nomenclatures"),
                             .Permission = "Contractors"})
{
    ibdsMain.define(
        {.select = kUnitList, .writeTo = "VIEW_CRM_PRODUCT_UNITS", .key = {"UNIT_ID", "GEN_CRM_PRODUCT_UNITS_ID"}},
        {Field{"UNIT_ID"}.hidden(), Field{"UNIT_NAME", tr("Unit")}.required()});
}

// Two levels: the groups of characteristics in the main dataset, and the items of the current
// group in fbqItems. The items are what products and options refer to.
TCRMProductsCharacteristicsForm::TCRMProductsCharacteristicsForm()
    : TTemplateDBGridForm({.Caption = tr("Characteristics"),
                           .Icon = "details",
                           .HelpContext = 400302,
                           .Context = tr("Products"),
                           .Permission = "Contractors"}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit", AutoEditToggle(*this, true))
{
    // Makes each posted row permanent, so that a group is stored by the time its items are added.
    CommitAtOnce();
    ibdsMain.define({.select = kCharacteristicGroups,
                     .writeTo = "VIEW_CRM_NOM_PRODUCT_CHARACT",
                     .key = {"CHARACTERISTICS_ID", "GEN_CRM_NOM_PRODUCT_CHARACT_ID"}},
                    {Field{"CHARACTERISTICS_ID"}.hidden(), Field{"CHARACTERISTICS_CODE", tr("Code")}.width(8),
                     Field{"CHARACTERISTICS_NAME", tr("Name")}.required()});
    fbqItems.define({.select = kCharacteristicItems,
                     .writeTo = "VIEW_CRM_NOM_PRODUCT_CHARAC_IT",
                     .key = {"CHARACTERISTIC_ID", "GEN_CRM_NOM_PRODUCT_CH_IT_ID"}},
                    {Field{"CHARACTERISTIC_ID"}.hidden(), Field{"CHARACTERISTICS_ID"}.hidden(),
                     Field{"CHARACTERISTIC_CODE", tr("Code")}.width(8),
                     Field{"CHARACTERISTIC_NAME", tr("Name")}.required()});
    // The current group supplies CHARACTERISTICS_ID, which differs from the item's own key,
    // CHARACTERISTIC_ID, by one letter.
    fbqItems.setMaster(&ibdsMain, "CHARACTERISTICS_ID");
    // Stores a group still being entered before an item refers to it.
    fbqItems.beforeInsert.add([this] { ibdsMain.post(); });
}

std::vector<RibbonGroup> TCRMProductsCharacteristicsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin() + 1, {"dxbCharacteristics", tr("Characteristics"), {acAutoEdit}});
    return groups;
}

Layout TCRMProductsCharacteristicsForm::BuildLayout()
{
    return Splitter{Group{tr("Characteristics"), MainGrid().newItemRow()},
                    Group{tr("Items"), Grid{"grItems", fbqItems}.newItemRow().navigator()}}
        .flush();
}

// FProducts is built on FRead, so FRead has to be declared before it: members are initialised in
// the order of their declaration, not of this list.
TCRMProductsSelectForm::TCRMProductsSelectForm()
    : TTemplateSDIForm({.Caption = tr("Select products"), .Icon = "product", .HelpContext = 400300, .Size = {90, 30}}),
      FRead(VelDM->cnVel, Transaction::ReadOnly),
      FProducts(FRead),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run =
                    [this] {
                        // Starts from an empty list, so that running the action again does not add
                        // the same keys twice.
                        FSelectedProducts.clear();
                        for (const Row& row : grProducts.selectedRows())
                            FSelectedProducts << row["PRODUCT_ID"].toInt64();
                        // The caller reads FSelectedProducts after the dialog closes with mrOk, so
                        // the list has to be complete before this call. Cancel closes with another
                        // result and the list is ignored.
                        Close(mrOk);
                    },
                .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    FProducts.define({.select = kSelectable}, {Field{"PRODUCT_ID"}.hidden(), Field{"PRODUCT_CODE", tr("Code")},
                                               Field{"PRODUCT_NAME", tr("Name")}, Field{"GROUP_ID"}.hidden(),
                                               Field{"GROUP_CODE"}.hidden(), Field{"GROUP_NAME", tr("Group")}});
    FProducts.setReadOnly(true);
    // The query is opened here because this form's base is not one of the data forms, which open
    // their datasets themselves.
    FProducts.open();
}

// Activating a row runs the same action as the button, so it too returns the rows selected at that
// moment.
Layout TCRMProductsSelectForm::BuildLayout()
{
    return Column{
        Grid{grProducts, FProducts}.readOnly().selectionCheckBoxes().groupPanel().onActivate(acSelect).columns(
            {"PRODUCT_CODE", GridColumn{"PRODUCT_NAME"}.stretch().sorted(), "GROUP_NAME"}),
        Buttons{Button{acSelect}, acCancel}};
}

} // namespace quenley
