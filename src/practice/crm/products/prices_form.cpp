/*
 * Lets the user keep price lists with their versions, and set the prices of one version. The first
 * window shows the versions of the current price list; editing prices and copying a version go
 * through ICRMProducts, which opens the second window or runs the copy on the server. The second
 * window loads the prices of its version in one go, filters them by the current group and shows
 * the options of the current product below. Its edits wait in cached datasets until they are
 * saved, when the write handlers send each updated row to the server.
 */
#include "practice/crm/products/prices_form.h"

#include "core/modules/products.h"
#include "platform/data/changed_columns.h"
#include "platform/grid/grid.h"
#include "practice/crm/products/products.h"
#include "ui/templates/customisation/customisation_dialog.h"
#include "ui/templates/customisation/customize_modules.h"

namespace quenley {
namespace {

const Sql kPricelists{
    "select PRICELIST_ID, PRICELIST_CODE, PRICELIST_NAME, PRICELIST_CURRENCY from VIEW_CRM_PRICELISTS "
    "order by PRICELIST_NAME"};
const Sql kCurrencies{"select CURRENCY_CODE, CURRENCY_CODE || ' ' || coalesce(CURRENCY_NAME, '') as CURRENCY_TEXT "
                      "from VIEW_NOM_CURRENCY order by CURRENCY_CODE"};
// "Nulls first" puts a version without a start date ahead of the dated ones.
const Sql kVersions{"select VERSION_ID, PRICELIST_ID, VERSION_CODE, VERSION_NAME, VERSION_VALID_FROM "
                    "from VIEW_CRM_PRICELIST_VERSIONS where PRICELIST_ID = :PRICELIST_ID "
                    "order by VERSION_VALID_FROM nulls first"};
// RDB$DATABASE has exactly one row, so the first half adds one made-up group with a null GROUP_ID,
// which stands for the products outside any group. Its PARENT_ID is 0 and so differs from its own
// null key. "Order by 2" sorts it by name among the real groups.
const Sql kGroups{"select cast(null as bigint) as GROUP_ID, cast(:NO_GROUP as varchar(150)) as GROUP_NAME, "
                  "cast(0 as bigint) as PARENT_ID from RDB$DATABASE "
                  "union all select GROUP_ID, GROUP_NAME, PARENT_ID from VIEW_CRM_PRODUCT_GROUPS order by 2"};
const Sql kUnits{"select UNIT_ID, UNIT_NAME from VIEW_CRM_PRODUCT_UNITS"};
// Not restricted to a group: PARENT_ID comes along so that the grid can filter by it, and
// switching groups does not reload the prices.
const Sql kPrices{"select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, UNIT_ID, PRODUCT_PRICE, "
                  "PRODUCT_QTY, PRODUCT_MIN_QTY, PRODUCT_ROUND_TO, PRODUCT_PRICE_CALC "
                  "from GET_CRM_ALL_PRODUCT_PRICES(-1, :VERSION_ID) order by PRODUCT_NAME"};
// Takes the values of a price whole, and CHANGED_COLUMNS to tell which of them the user touched.
const Sql kStorePrice{"execute procedure UPDATE_CRM_PRODUCT_PRICES(:PRODUCT_ID, :VERSION_ID, :PRODUCT_PRICE, "
                      ":PRODUCT_QTY, :PRODUCT_MIN_QTY, :PRODUCT_ROUND_TO, :PRODUCT_PRICE_CALC, :CHANGED_COLUMNS)"};
const Sql kOptions{"select PRODUCT_ID, VERSION_ID, OPTION_ID, OPTION_CODE, OPTION_NAME, OPTION_PRICE "
                   "from VIEW_CRM_PRODUCT_PRICES_OPTS where PRODUCT_ID = :PRODUCT_ID and VERSION_ID = :VERSION_ID "
                   "order by OPTION_NAME"};
const Sql kStoreOption{"update VIEW_CRM_PRODUCT_PRICES_OPTS set OPTION_PRICE = :OPTION_PRICE "
                       "where PRODUCT_ID = :PRODUCT_ID and VERSION_ID = :VERSION_ID and OPTION_ID = :OPTION_ID"};

constexpr int kVersionNameSize = 60;

/// What a price without a row of its own starts with, here and in UPDATE_CRM_PRODUCT_PRICES.
Value DefaultOf(const QString& column)
{
    // The quantity is a decimal 1; the calculation is the integer code 1, "Quantity" in
    // PriceCalcNames. Both must agree with the server's defaults, because a default that is
    // dropped from CHANGED_COLUMNS is filled in there, and the user has already seen the value
    // given here.
    return column == "PRODUCT_QTY" ? Value(Decimal(1)) : Value(1);
}

// The code of a choice is its position in names, and first skips the codes before it. With
// ProductTypeNames and 1 the result is {1, Service}, {2, Product}; with PriceCalcNames and 0 all
// three names are offered.
std::vector<Choice> Choices(const QStringList& names, int first)
{
    std::vector<Choice> choices;
    for (int code = first; code < names.size(); ++code)
        choices.push_back({code, names[code]});
    return choices;
}

} // namespace

// Both version actions work on the current row of fbqVersions, so they are disabled while the list
// is empty. Editing prices also needs a VERSION_ID, which a row may still lack.
TCRMProductsPricelistsForm::TCRMProductsPricelistsForm()
    : TTemplateDBGridForm({.Caption = tr("Pricelists"),
                           .Icon = "money",
                           .HelpContext = 400303,
                           .Context = tr("Pricelists"),
                           .Permission = "Contractors"}),
      acEditPrices(this, "acEditPrices", tr("Edit prices"), "money",
                   {.run = [this] { AuditApp->Get<ICRMProducts>().EditPrices(fbqVersions["VERSION_ID"].toInt64()); },
                    .enabled = [this] { return !fbqVersions.isEmpty() && !fbqVersions["VERSION_ID"].isNull(); }}),
      acCopyVersion(
          this, "acCopyVersion", tr("Copy version"), "copy",
          {.run = [this] { CopyVersion(); }, .enabled = [this] { return !fbqVersions.isEmpty() && !ReadOnly; }}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit", AutoEditToggle(*this, true))
{
    // CopyPricelistVersion works in a transaction of its own, which sees committed rows only, so
    // changes made here must not wait for a later commit.
    CommitAtOnce();
    fbqCurrencies.define({.select = kCurrencies});
    fbqCurrencies.setReadOnly(true);
    ibdsMain.define(
        {.select = kPricelists, .writeTo = "VIEW_CRM_PRICELISTS", .key = {"PRICELIST_ID", "GEN_CRM_PRICELISTS_ID"}},
        {Field{"PRICELIST_ID"}.hidden(), Field{"PRICELIST_CODE", tr("Code")}.width(8),
         Field{"PRICELIST_NAME", tr("Name")}.required(),
         Field{"PRICELIST_CURRENCY", tr("Currency")}.lookup(fbqCurrencies, "CURRENCY_CODE", "CURRENCY_TEXT")});
    fbqVersions.define({.select = kVersions,
                        .writeTo = "VIEW_CRM_PRICELIST_VERSIONS",
                        .key = {"VERSION_ID", "GEN_CRM_PRICELIST_VERSIONS_ID"}},
                       {Field{"VERSION_ID"}.hidden(), Field{"PRICELIST_ID"}.hidden(),
                        Field{"VERSION_CODE", tr("Code")}.width(8), Field{"VERSION_NAME", tr("Name")}.required(),
                        Field{"VERSION_VALID_FROM", tr("Valid from"), FieldType::Date}});
    fbqVersions.setMaster(&ibdsMain, "PRICELIST_ID");
    // A version refers to its price list by PRICELIST_ID. Posting the list first means that a list
    // still being typed is stored before a version points to it.
    fbqVersions.beforeInsert.add([this] { ibdsMain.post(); });
}

Grid TCRMProductsPricelistsForm::MainGrid()
{
    return TTemplateDBGridForm::MainGrid().newItemRow();
}

Layout TCRMProductsPricelistsForm::BuildLayout()
{
    return Splitter{Group{tr("Pricelists"), MainGrid()},
                    Group{tr("Versions"), Grid{"grVersions", fbqVersions}
                                              .newItemRow()
                                              .navigator()
                                              .onActivate(acEditPrices)
                                              .contextMenu({acEditPrices, acCopyVersion})}}
        .flush();
}

std::vector<RibbonGroup> TCRMProductsPricelistsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // Places the group second, right after the first inherited one; this relies on the base class
    // returning at least one group.
    groups.insert(groups.begin() + 1,
                  {"dxbVersions", tr("Versions"), {ribbon::large(acEditPrices), acCopyVersion, acAutoEdit}});
    return groups;
}

// The copy is made on the server from the stored version, and the grid then moves to it.
void TCRMProductsPricelistsForm::CopyVersion()
{
    // Cuts the proposal to 59 characters. With the English text, a name of 58 characters becomes
    // 66 with "Copy of " in front and loses its last 7.
    const QString proposal = tr("Copy of %1").arg(fbqVersions["VERSION_NAME"].toString()).left(kVersionNameSize - 1);
    const Value copy =
        AuditApp->Get<ICRMProducts>().CopyPricelistVersion(fbqVersions["VERSION_ID"].toInt64(), proposal);
    // Null also means that the user dismissed the question for the name, in which case nothing was
    // copied.
    if (copy.isNull())
        return;
    // The new row was inserted outside this dataset, so it has to be read before locate can find
    // it.
    fbqVersions.refresh();
    fbqVersions.locate("VERSION_ID", copy);
}

// Prices and options are both bound to the one version given here. The groups and units are
// read-only helpers: the first drives the filter of the price grid, the second supplies unit
// names.
TCRMProductsPricesForm::TCRMProductsPricesForm(qint64 versionID)
    : TTemplateDBSDILayoutControlForm({.Caption = tr("Pricelist"),
                                       .Icon = "money",
                                       .HelpContext = 400304,
                                       .Size = {160, 36},
                                       .Permission = "Contractors"}),
      acLayout(this, "acLayout", tr("Layout"), "customize",
               {.run = [this] { TVelDialogCustomisation::ShowFor(*this); }, .visible = CanCustomize}),
      FVersionID(versionID)
{
    fbqGroups.define({.select = kGroups}, {Field{"GROUP_ID"}.hidden(), Field{"GROUP_NAME", tr("Group")}.width(16),
                                           Field{"PARENT_ID"}.hidden()});
    // The name of the made-up group is passed in as a parameter so that it can be translated.
    fbqGroups.setParam("NO_GROUP", tr("<no group>"));
    fbqGroups.setTree("GROUP_ID", "PARENT_ID");
    fbqGroups.setReadOnly(true);
    fbqUnits.define({.select = kUnits});
    fbqUnits.setReadOnly(true);

    // Because the dataset is cached, the write handler runs for the rows changed when the window
    // is saved, not as each row is posted.
    fbqPrices.define({.select = kPrices,
                      .write =
                          [this](const Change& change) {
                              // Rows here are products of the catalogue, so inserting or deleting
                              // one has no meaning for a price; the grid offers updates only.
                              if (change.kind != ChangeKind::Update)
                                  return;
                              Params values = change.row.record();
                              // The query does not return VERSION_ID, so the procedure's parameter
                              // is added to the row's own values.
                              values.set("VERSION_ID", FVersionID);
                              // What the grid changed: a colleague's change of the price's other columns stays.
                              // A default the window filled in over an empty value is no change of the user's: a
                              // colleague who gave the product its first price meanwhile keeps his, and a new price
                              // takes the same defaults on the server. Over a value read, it is his change.
                              QString changed =
                                  changedColumns(change.row, {"PRODUCT_PRICE", "PRODUCT_QTY", "PRODUCT_MIN_QTY",
                                                              "PRODUCT_ROUND_TO", "PRODUCT_PRICE_CALC"});
                              // Say an unpriced product gets the price 10: the window also fills
                              // quantity 1 and calculation 1, and both names are taken out,
                              // leaving PRODUCT_PRICE. If the user then types quantity 5, it no
                              // longer equals the default and its name stays. The commas around
                              // the name make it match whole, and the one put back keeps its
                              // neighbours apart.
                              for (const QString& column : FDefaulted.value(change.row["PRODUCT_ID"].toInt64()))
                                  if (change.row.oldValue(column).isNull() && change.row[column] == DefaultOf(column))
                                      changed.replace("," + column + ",", ",");
                              values.set("CHANGED_COLUMNS", changed);
                              IBTransaction.execute(kStorePrice, values);
                          },
                      .cached = true},
                     {Field{"PRODUCT_ID"}.hidden(), Field{"PRODUCT_CODE", tr("Code")}.readOnly().width(8),
                      Field{"PRODUCT_NAME", tr("Name")}.readOnly(),
                      Field{"PRODUCT_TYPE", tr("Type"), FieldType::Integer}
                          .choices(Choices(ProductTypeNames(), 1))
                          .readOnly()
                          .width(10),
                      Field{"PARENT_ID"}.hidden(),
                      Field{"UNIT_ID", tr("Unit")}.lookup(fbqUnits, "UNIT_ID", "UNIT_NAME").readOnly().width(8),
                      Field{"PRODUCT_PRICE", tr("Price"), FieldType::Decimal, 4}.money().width(11),
                      Field{"PRODUCT_QTY", tr("Quantity"), FieldType::Decimal, 2}.width(8),
                      Field{"PRODUCT_MIN_QTY", tr("Min. quantity"), FieldType::Decimal, 2}.width(8),
                      Field{"PRODUCT_ROUND_TO", tr("Round to"), FieldType::Decimal, 2}.width(8),
                      Field{"PRODUCT_PRICE_CALC", tr("Calculation"), FieldType::Integer}
                          .choices(Choices(PriceCalcNames(), 0))
                          .width(12)});
    fbqPrices.setParam("VERSION_ID", versionID);
    // While this handler runs the row is not yet in edit mode, so the values are set by a queued
    // call that the event loop delivers afterwards.
    fbqPrices.beforeEdit.add([this] {
        // Set at once, so that they show while the row is being edited.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The edit may have been cancelled or posted before the queued call arrives.
                if (!fbqPrices.isEditing())
                    return;
                // Fills empty values only; a stored quantity or calculation is left alone. The
                // price itself gets no default, so it stays empty until the user enters one.
                for (const char* column : {"PRODUCT_QTY", "PRODUCT_PRICE_CALC"})
                    if (fbqPrices[column].isNull()) {
                        fbqPrices.set(column, DefaultOf(column));
                        // Remembered per product because the write handler runs much later, for
                        // many rows. An entry stays even if the user overwrites the default; the
                        // handler compares the values again.
                        FDefaulted[fbqPrices["PRODUCT_ID"].toInt64()].insert(column);
                    }
            },
            Qt::QueuedConnection);
    });

    // No list of changed columns is needed here: the price is the one field of an option that can
    // be edited.
    fbqOptions.define({.select = kOptions,
                       .write =
                           [this](const Change& change) {
                               // An option, or a version, that a colleague deleted meanwhile is not said to keep
                               // its price.
                               if (change.kind == ChangeKind::Update)
                                   IBTransaction.executeOnRow(kStoreOption, change.row.record());
                           },
                       .cached = true},
                      {Field{"PRODUCT_ID"}.hidden(), Field{"VERSION_ID"}.hidden(), Field{"OPTION_ID"}.hidden(),
                       Field{"OPTION_CODE", tr("Code")}.readOnly(), Field{"OPTION_NAME", tr("Option")}.readOnly(),
                       Field{"OPTION_PRICE", tr("Price"), FieldType::Decimal, 4}.money()});
    fbqOptions.setParam("VERSION_ID", versionID);
    // The grid's filter reads the current row of fbqGroups, which the grid itself does not watch,
    // so each move in the tree has to trigger it.
    connect(&fbqGroups, &DataSet::currentChanged, this, [this] { grPrices.refilter(); });
    // The current product supplies PRODUCT_ID to the query, while VERSION_ID stays as set above.
    fbqOptions.setMaster(&fbqPrices, "PRODUCT_ID");
}

// The price grid shows the direct products of the current group; those of its subgroups appear
// when the subgroup is chosen.
Layout TCRMProductsPricesForm::BuildLayout()
{
    return Column{
        Splitter{
            Grid{"grGroups", fbqGroups}.readOnly().expanded().columns({GridColumn{"GROUP_NAME"}.stretch()}).width(24),
            Splitter{Grid{grPrices, fbqPrices}
                         .updateOnly()
                         .columns({"PRODUCT_CODE", GridColumn{"PRODUCT_NAME"}.stretch(), "PRODUCT_TYPE", "UNIT_ID",
                                   "PRODUCT_PRICE", "PRODUCT_QTY", "PRODUCT_MIN_QTY", "PRODUCT_ROUND_TO",
                                   "PRODUCT_PRICE_CALC"})
                         .filter([this](const Row& row) { return row["PARENT_ID"] == fbqGroups["GROUP_ID"]; })
                         .style([](const GridCell& cell, CellStyle& style) {
                             // Grey marks a product without a price in this version. A price of 0
                             // is a price and is not greyed.
                             style.greyed = cell.row["PRODUCT_PRICE"].isNull();
                         }),
                     Group{tr("Options"), Grid{"grOptions", fbqOptions}.updateOnly()}}
                .vertical()},
        SaveCancelButtons({Button{acLayout}})};
}

// The filter needs a current group, so the base class has to open the datasets first. The explicit
// refilter covers the case where first() does not move the cursor and so announces no change.
void TCRMProductsPricesForm::AfterOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::AfterOpenDatasets();
    fbqGroups.first();
    grPrices.refilter();
}

} // namespace quenley
