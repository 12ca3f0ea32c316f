/*
 * Fills two in-memory tables, one of kinds and a ledger whose KIND column looks its names up
 * there, then puts a grid over the ledger in a window of its own. The constructor sets the locale
 * and the date format before it makes any data. show() hands out a driver that refers to a grid
 * inside the window, so a driver is good only until the next show() replaces that window.
 */
#include "support/grid/sample_ledger.h"

#include "platform/data/value_format.h"

namespace quenley::test {

LedgerTest::LedgerTest()
{
    using enum FieldType;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    displayFormats() = {.date = "dd.MM.yyyy"};

    // The keys run against the alphabet.
    kinds.createTable({Field{"ID", Integer}, Field{"KIND_NAME", String, 20}});
    // Income gets 1, Debts 2 and Assets 3, so sorting by key and sorting by name give opposite
    // orders, and a test can tell which was used.
    for (int id = 1; const char* name : {"Income", "Debts", "Assets"})
        kinds.append({{"ID", id++}, {"KIND_NAME", name}});

    ledger.createTable({Field{"CODE", "Code", Integer}.required(), Field{"NAME", "Name", String, 60}.required(),
                        Field{"KIND", "Kind", Integer}.lookup(kinds, "ID", "KIND_NAME").width(12),
                        Field{"DEBIT", "Turnover|Debit", Decimal, 2}.money(),
                        Field{"CREDIT", "Turnover|Credit", Decimal, 2}.money(), Field{"POSTED", "Posted", Date},
                        Field{"CHECKED", "Checked", Boolean}});
    const auto add = [this](int code, const char* name, int kind, const char* debit, const char* credit, QDate posted,
                            bool checked) {
        ledger.append({{"CODE", code},
                       {"NAME", name},
                       {"KIND", kind},
                       {"DEBIT", debit},
                       {"CREDIT", credit},
                       {"POSTED", posted},
                       {"CHECKED", checked}});
    };
    add(501, "Cash", 3, "1200.50", "0", {2025, 3, 1}, true);
    add(401, "Suppliers", 2, "10", "900", {2025, 1, 15}, false);
    add(411, "customers", 3, "300", "-20", {2025, 3, 1}, false);
    // The empty date is a null QDate, so this record has neither a debit nor a posting day.
    add(702, "Sales <R&D>", 1, "", "5000.25", {}, true);
    add(151, "Équipement", 3, "75", "5", {2024, 12, 31}, false);
    add(498, "O'Brien and Co", 2, "10", "40", {2025, 2, 2}, false);
    ledger.first();
}

GridDriver LedgerTest::show(const Layout& layout, QSize size)
{
    // The new window is built before the assignment destroys the old one.
    window = std::make_unique<LayoutView>(Column{layout});
    window->resize(size);
    ui.show(*window);
    GridDriver grid(*window);
    grid->setFocus();
    return grid;
}

} // namespace quenley::test
