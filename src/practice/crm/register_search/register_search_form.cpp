/*
 * Looks companies up in the company register and hands the picked one back as named strings.
 * SearchInRegister opens a modal dialog, searches at once if it was given text, and returns what
 * Chosen collects when the dialog closes with mrOk. DoSearch loads the answer into the Companies
 * table, whose current row feeds the details pane and Chosen. ResultFields supplies the columns of
 * that table and so decides which parts of an answer are kept.
 */
#include "practice/crm/register_search/register_search_form.h"

#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "services/legal_database/company_register.h"

#include <QKeyEvent>

namespace quenley {
namespace {

/// The fields of a result, with the captions of those that are shown.
std::vector<std::pair<const char*, const char*>> ResultFields()
{
    // A null caption hides the field but does not drop it: guid is loaded by DoSearch and returned
    // by Chosen like the rest. The context in QT_TRANSLATE_NOOP has to be the form's class name,
    // because the constructor translates these captions with that class's tr.
    return {
        {"id", nullptr},
        {"guid", nullptr},
        {"sourceId", nullptr},
        {"deedStatus", nullptr},
        {"companyName", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Company name")},
        {"uic", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "UIC")},
        {"legalForm", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Legal form")},
        {"seat", nullptr},
        {"seat.id", nullptr},
        {"seat.sourceId", nullptr},
        {"seat.deedGuid", nullptr},
        {"seat.addressCountryCode", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Country code")},
        {"seat.addressCountryName", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Country name")},
        {"seat.addressDistrictEkatte", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Region EKATTE")},
        {"seat.addressDistrict", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Region")},
        {"seat.addressMunicipalityEkatte", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Municipality EKATTE")},
        {"seat.addressMunicipality", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Municipality")},
        {"seat.addressSettlement", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "City")},
        {"seat.addressAreaEkatte", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Area EKATTE")},
        {"seat.addressArea", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Area")},
        {"seat.addressPostCode", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "ZIP code")},
        {"seat.addressLine", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Address line")},
        {"seat.addressForeignPlace", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Foreign place")},
        {"seat.addressHousingEstate", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Housing estate")},
        {"seat.addressStreet", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Street")},
        {"seat.addressStreetNumber", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Street number")},
        {"seat.addressBlock", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Block")},
        {"seat.addressEntrance", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Entrance")},
        {"seat.addressFloor", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Floor")},
        {"seat.addressAppartment", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Appartment")},
        {"seat.contactsPhone", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Phone")},
        {"seat.contactsFax", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Fax")},
        {"seat.contactsEmail", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Email")},
        {"seat.contactsUrl", QT_TRANSLATE_NOOP("TCRMContractorsSearchInRegister", "Url")}};
}

class TCompanyRegisterSearch : public ICRMContractorRegisterSearch
{
public:
    std::optional<TRegisterCompany> SearchInRegister(const QString& text) override
    {
        TInstance<TCRMContractorsSearchInRegister> dialog;
        // Without text no request is sent until the user starts one. With text the search runs
        // before ShowModal, so the dialog appears with its results.
        if (!text.isEmpty()) {
            dialog.SetSearchText(text);
            dialog.DoSearch();
        }
        // Only Select closes the dialog with mrOk, and Select needs a current row, so Chosen has a
        // company to read.
        if (dialog.ShowModal() != mrOk)
            return std::nullopt;
        return dialog.Chosen();
    }
};

} // namespace

// Select is enabled only while Companies is open and has a current row, since Chosen reads that
// row. DoSearch closes the table for the time of a request, which is why isOpen is tested before
// currentId.
TCRMContractorsSearchInRegister::TCRMContractorsSearchInRegister()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Search in register"), .Icon = "search", .HelpContext = 400324, .Size = {120, 32}}),
      acSearch(this, "acSearch", tr("Search"), "search", [this] { DoSearch(); }),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run = [this] { Close(mrOk); },
                .enabled = [this] { return Companies.isOpen() && Companies.currentId() != kNoRow; },
                .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    // Every column is text, whatever the value means, because Chosen passes strings on.
    std::vector<Field> fields;
    for (const auto& [name, caption] : ResultFields())
        fields.push_back(Field{name, caption ? tr(caption) : QString(), FieldType::String, 255}.hidden(!caption));
    Companies.createTable(std::move(fields));
    // Both boxes start ticked. The default is set before StoreValue learns of the box; set
    // afterwards, it could overwrite a restored choice.
    for (CheckEditor* box : {&cbOverrideExisting, &cbCopyToContactInfo}) {
        box->setValue(true);
        const QString key = box == &cbOverrideExisting ? "OverrideExisting" : "CopyToContactInfo";
        // The lambdas copy the pointer, not a reference to the loop variable, which is gone after
        // each pass. A box is stored as "1" or "0", and on the way back anything but "0" ticks it.
        StoreValue(
            key, [box] { return QString::number(box->value().toBool()); },
            [box](const QString& stored) { box->setValue(stored != "0"); });
    }
    // Lets eventFilter see the keys typed in the search box, so that Enter searches.
    edSearch.installEventFilter(this);
}

Layout TCRMContractorsSearchInRegister::BuildLayout()
{
    // Inputs hold only field names; the closing of(Companies) ties them to the table, so the
    // details follow the row chosen in the grid. A name used here must also be in ResultFields.
    const auto shown = [](const char* name) { return Input{name}.readOnly(); };
    return Column{
        Across{Item{edSearch}.stretch(1), acSearch},
        Splitter{
            Grid{"grClients", Companies}
                // A register's codes and legal forms are short: the company's name takes what they leave.
                .columns({GridColumn{"companyName"}.stretch(), GridColumn{"uic"}.width(100),
                          GridColumn{"legalForm"}.width(90)})
                .readOnly()
                .rowSelect()
                .onActivate(acSelect)
                .width(60),
            Group{tr("Details"), shown("seat.addressCountryName"), shown("seat.addressDistrict"),
                  shown("seat.addressMunicipality"), shown("seat.addressSettlement"), shown("seat.addressArea"),
                  shown("seat.addressPostCode"), shown("seat.addressLine"), shown("seat.addressHousingEstate"),
                  Across{shown("seat.addressStreet"), Input{"seat.addressStreetNumber"}.readOnly().caption(tr("№"))},
                  Across{Input{"seat.addressBlock"}.readOnly(),
                         Input{"seat.addressEntrance"}.readOnly().caption(tr("Ent.")).hint(tr("Entrance")),
                         Input{"seat.addressFloor"}.readOnly().caption(tr("Fl.")).hint(tr("Floor")),
                         Input{"seat.addressAppartment"}.readOnly().caption(tr("Ap.")).hint(tr("Apartment"))},
                  shown("seat.contactsPhone"), shown("seat.contactsFax"), shown("seat.contactsEmail"),
                  shown("seat.contactsUrl"), Stretch{}}
                .named("lgDetails")}
            .named("spResults"),
        Buttons{cbOverrideExisting, cbCopyToContactInfo, Stretch{}, acSelect, acCancel}}
        .of(Companies);
}

void TCRMContractorsSearchInRegister::DoSearch()
{
    const WaitCursor wait;
    Companies.close();
    // The results are opened, empty, whatever happens.
    struct Reopen
    {
        DataSet& companies;
        // Runs on the early return, on an exception and at the normal end. In the last case the
        // table is already open, so this relies on open() keeping the rows of an open table.
        ~Reopen() { companies.open(); }
    } reopen{Companies};
    const HttpResponse response = TCompanyRegister::FromSettings().Search(edSearch.text());
    // Redirects count as failures too: 302 or 404 shows the message and leaves the list empty,
    // while 200 goes on to the parsing.
    if (response.status >= 300) {
        showError(tr("The company register answers: %1 %2").arg(response.status).arg(response.reason));
        return;
    }
    Companies.open();
    // Declared after reopen, so it is destroyed first: the batch has ended before Reopen calls
    // open().
    const DataSet::Batch batch(Companies);
    for (const TRegisterRecord& company : TCompanyRegister::Companies(response.body)) {
        // A fresh record for each company, so a field that this one lacks does not keep the value
        // of the one before.
        Record values;
        for (auto field = company.begin(); field != company.end(); ++field) {
            // The answer may name fields that have no column; those are skipped.
            if (Companies.hasField(field.key()))
                values.set(field.key(), field.value());
        }
        Companies.load(values);
    }
    // Loading is done, so the first company becomes the current one, for the details and for
    // Select.
    Companies.first();
}

// Needs a current row in Companies, which the condition on Select provides.
TRegisterCompany TCRMContractorsSearchInRegister::Chosen() const
{
    TRegisterCompany chosen{.OverrideExisting = cbOverrideExisting.value().toBool(),
                            .CopyToContactInfo = cbCopyToContactInfo.value().toBool()};
    const Row company = Companies.current();
    // Goes through all columns, hidden ones included. A null value adds no entry, so a company
    // without a fax number has no "seat.contactsFax" key, and the caller can tell a missing value
    // from a given one.
    for (int field = 0; field < Companies.fieldCount(); ++field) {
        const QString name = Companies.field(field).name();
        if (const Value value = company[name]; !value.isNull())
            chosen.Fields.insert(name, value.toString());
    }
    return chosen;
}

bool TCRMContractorsSearchInRegister::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is valid only for a key press. Other events get 0, which is neither Return nor
    // Enter, and so go to the base class.
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (watched != &edSearch || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return TTemplateSDILayoutControlForm::eventFilter(watched, event);
    // An exception must not travel through Qt's event delivery, so the search runs inside guard.
    guard([this] { DoSearch(); });
    // The key is used up here; passed on, Enter could also set off Select, the primary action.
    return true;
}

void RegisterCompanyRegisterSearch()
{
    RegisterModule<ICRMContractorRegisterSearch, TCompanyRegisterSearch>();
}

} // namespace quenley
