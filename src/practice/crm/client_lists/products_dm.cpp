/*
 * Defines two editable lists that link a client to catalogue products and to market types. Each
 * constructor first adds its lookup and then defines List on it, so that an ID column shows the
 * lookup's name. A product link also carries a note, and shows a read-only type and department
 * that follow the chosen product.
 */
#include "practice/crm/client_lists/products_dm.h"

#include "practice/crm/products/products.h"

namespace quenley {
namespace {

const Sql kProductLinks{"select CONTRACTOR_ID, PRODUCT_ID, PRODUCT_NOTE, PRODUCT_TYPE, DEPARTMENT_NAME "
                        "from VIEW_CRM_CONTR_PRODUCT_LIST where CONTRACTOR_ID = :CONTRACTOR_ID "
                        "order by PRODUCT_NAME"};
// Takes the same columns as kProductLinks for a single link, because it refreshes a row of that
// list after a write. A column added to one belongs in the other too.
const Sql kProductLink{"select CONTRACTOR_ID, PRODUCT_ID, PRODUCT_NOTE, PRODUCT_TYPE, DEPARTMENT_NAME "
                       "from VIEW_CRM_CONTR_PRODUCT_LIST "
                       "where CONTRACTOR_ID = :CONTRACTOR_ID and PRODUCT_ID = :PRODUCT_ID"};
const Sql kProductChoices{"select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, DEPARTMENT_NAME, ITEM_LEVEL "
                          "from GET_CRM_PRODUCT_CHOICES(:NO_GROUP) order by ROW_NO"};
const Sql kOwnDepartment{"select DEPARTMENT_ID from VIEW_CRM_PRODUCTS where PRODUCT_ID = :PRODUCT_ID"};
// The join serves the sort order alone; being a left join, it keeps a link whose market type is
// not found.
const Sql kMarketLinks{"select L.CONTRACTOR_ID, L.MARKET_ID from VIEW_CRM_CONTRACTORS_MARKETS L "
                       "left join VIEW_CRM_MARKET_TYPE M on M.MARKET_ID = L.MARKET_ID "
                       "where L.CONTRACTOR_ID = :CONTRACTOR_ID order by M.MARKET_NAME"};
const Sql kMarketTypes{"select MARKET_ID, MARKET_NAME from VIEW_CRM_MARKET_TYPE order by MARKET_NAME"};

// A type is stored as its position in ProductTypeNames(), so the first name stands for 0 and the
// second for 1. Reordering the names would relabel stored rows.
std::vector<Choice> ProductTypeChoices()
{
    std::vector<Choice> choices;
    const QStringList names = ProductTypeNames();
    for (int type = 0; type < names.size(); ++type)
        choices.push_back({type, names[type]});
    return choices;
}

// Type 0 marks a group of the catalogue. The test serves both the drop-down of products and,
// through Bold, the rows of the grid.
bool IsGroup(const Row& row)
{
    return row["PRODUCT_TYPE"] == Value(0);
}

void Bold(const GridCell& cell, CellStyle& style)
{
    style.bold = IsGroup(cell.row);
}

} // namespace

TCRMContractorsDMProducts::TCRMContractorsDMProducts()
    : TCRMContractorsDMClientList("tvProducts"),
      Products(AddLookup(kProductChoices,
                         {Field{"PRODUCT_ID"}.hidden(), Field{"PRODUCT_CODE", tr("Code")},
                          Field{"PRODUCT_NAME", tr("Name")}.width(40),
                          Field{"PRODUCT_TYPE", tr("Type"), FieldType::Integer}.choices(ProductTypeChoices()),
                          Field{"DEPARTMENT_NAME", tr("Department")}, Field{"ITEM_LEVEL"}.hidden(),
                          // Indented by its depth in the catalogue, for the drop-down.
                          Field{"PRODUCT_CAPTION", tr("Name"), FieldType::String}.calculated([](const Row& row) {
                              // Two spaces for a level: ITEM_LEVEL 3 puts six before the name,
                              // level 0 none.
                              return QString(2 * row["ITEM_LEVEL"].toInt(), ' ') + row["PRODUCT_NAME"].toString();
                          })}))
{
    Products.setParam("NO_GROUP", tr("<no group>"));
    // A link is written by its old key, so choosing another product replaces it.
    List.define({.select = kProductLinks,
                 .writeTo = "VIEW_CRM_CONTRACTOR_PRODUCTS",
                 .key = {"CONTRACTOR_ID;PRODUCT_ID"},
                 .refresh = kProductLink,
                 .refreshAfterWrite = true},
                {Field{"CONTRACTOR_ID"}.hidden(),
                 Field{"PRODUCT_ID", tr("Product")}
                     .required()
                     .width(30)
                     .lookup(Products, "PRODUCT_ID", "PRODUCT_NAME",
                             {"PRODUCT_CAPTION", "PRODUCT_CODE", "PRODUCT_TYPE", "DEPARTMENT_NAME"})
                     .lookupBold(IsGroup),
                 Field{"PRODUCT_NOTE", tr("Note")}.width(30),
                 Field{"PRODUCT_TYPE", tr("Type"), FieldType::Integer}.choices(ProductTypeChoices()).readOnly(),
                 Field{"DEPARTMENT_NAME", tr("Department")}.readOnly()});
    // The product's type and department show as it is chosen, not only once the save has read the link again. The
    // link shows the product's own department, where the choices give a product without one its group's.
    List.onChange("PRODUCT_ID", [this] {
        const Row product = Products.find("PRODUCT_ID", List["PRODUCT_ID"]);
        const std::optional<Record> own =
            product ? List.readTransaction()->row(kOwnDepartment, {{"PRODUCT_ID", product["PRODUCT_ID"]}})
                    : std::nullopt;
        // False both when the product has no row and when its DEPARTMENT_ID is null. A product
        // without a department, in a group of department A, thus gets an empty cell although the
        // choices say A.
        const bool hasOwn = own && !(*own)["DEPARTMENT_ID"].isNull();
        // A product that is not found clears both columns, so nothing of the previous choice stays
        // behind.
        List.store(List.currentId(), "PRODUCT_TYPE", product ? product["PRODUCT_TYPE"] : Value());
        List.store(List.currentId(), "DEPARTMENT_NAME", hasOwn ? product["DEPARTMENT_NAME"] : Value());
    });
}

Grid TCRMContractorsDMProducts::ViewLayout()
{
    return Grid{View, List}
        .columns({GridColumn{"PRODUCT_ID"}.postAtOnce(), "PRODUCT_NOTE", "PRODUCT_TYPE", "DEPARTMENT_NAME"})
        .newItemRow()
        .navigator()
        .style(Bold);
}

TCRMContractorsDMMarkets::TCRMContractorsDMMarkets()
    : TCRMContractorsDMClientList("tvMarkets"), Markets(AddLookup(kMarketTypes))
{
    // Unlike the product list, this one names no refresh query: the link's two columns are its
    // key, and the market's name comes from the lookup.
    List.define({.select = kMarketLinks, .writeTo = "VIEW_CRM_CONTRACTORS_MARKETS", .key = {"CONTRACTOR_ID;MARKET_ID"}},
                {Field{"CONTRACTOR_ID"}.hidden(),
                 Field{"MARKET_ID", tr("Market")}.required().width(30).lookup(Markets, "MARKET_ID", "MARKET_NAME")});
}

Grid TCRMContractorsDMMarkets::ViewLayout()
{
    return Grid{View, List}.columns({GridColumn{"MARKET_ID"}.postAtOnce()}).newItemRow().navigator();
}

} // namespace quenley
