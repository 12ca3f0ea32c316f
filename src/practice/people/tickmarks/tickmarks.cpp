/*
 * Serves the tickmarks as one cached XML text and moves them in and out of files, as XML or as a
 * raw table. GetTickmarkXML builds the text on demand, and building it also subscribes to the
 * database event that reports changes. Both imports store their rows through StoreTickmark in a
 * single transaction and call TickmarksChanged after the commit. The editing windows open only
 * after a check of connection and rights.
 */
#include "practice/people/tickmarks/tickmarks.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/table_file.h"
#include "platform/system/files.h"
#include "platform/xml/xml.h"
#include "practice/people/tickmarks/tickmarks_form.h"
#include "ui/templates/base/form_utils.h"

#include <QFile>
#include <QSaveFile>

namespace quenley {
namespace {

const Sql kTickmarks{"select TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION from VIEW_NOM_TICKMARKS "
                     "order by TICKMARK_CODE"};
// The symbols decide whether a row is new: a tickmark with known symbols gets its code and
// description overwritten. Importing the same file twice therefore adds no duplicates.
const Sql kStoreTickmark{"update or insert into VIEW_NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, "
                         "TICKMARK_DESCRIPTION) values (:TICKMARK_SYMBOLS, :TICKMARK_CODE, :TICKMARK_DESCRIPTION) "
                         "matching (TICKMARK_SYMBOLS)"};

constexpr auto kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr auto kSchema = "http://www.w3.org/2001/XMLSchema";

bool Connected()
{
    // The pointer is tested first, so the question can be asked before the data module exists.
    return VelDM && VelDM->cnVel.isOpen();
}

/// Writes one tickmark; a row that the database refuses is left out and the others go on.
void StoreTickmark(Transaction& transaction, const Params& tickmark)
{
    // The savepoint is set before the statement, so a refusal concerns this row alone and not
    // those stored earlier in the transaction. Only Error and its descendants are swallowed;
    // another exception ends the import before its commit.
    try {
        const Savepoint row(transaction);
        transaction.execute(kStoreTickmark, tickmark);
    } catch (const Error&) {
    }
}

void RefuseOfflineOrUnpermitted(bool& allowed)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    // Any access level but aclNone is enough to open the window, so passing this check says
    // nothing about the right to write.
    allowed = VelServices->GetUser().GetACL("Nomenclatures") != aclNone;
}

} // namespace

TNomTickmarks::~TNomTickmarks()
{
    // The registered handler holds this object's pointer, so the registration must end before the
    // object does. VelServices may already be null at that point.
    if (FAlerterID != -1 && VelServices)
        VelServices->GetDBConnection().UnregisterEvent(FAlerterID);
    FAlerterID = -1;
}

QString TNomTickmarks::GetTickmarkXML()
{
    // An empty text means "not built yet". If there was no connection the text stays empty, and
    // the next call tries again.
    if (FTickmarkXML.isEmpty())
        BuildTickmarkXML();
    return FTickmarkXML;
}

void TNomTickmarks::CheckAlerter()
{
    // -1 means not registered, so building the text many times still registers the handler only
    // once.
    if (FAlerterID == -1)
        FAlerterID = VelServices->GetDBConnection().RegisterEvent("TICKMARKS_UPDATED",
                                                                  [this](const QString&) { TickmarksChanged(); });
}

void TNomTickmarks::BuildTickmarkXML()
{
    // The old text goes before the connection is checked, so without a connection the caller gets
    // an empty text and not outdated tickmarks.
    FTickmarkXML.clear();
    if (!Connected())
        return;
    // The subscription comes before the read, so that a change made after the rows are read is
    // already listened for.
    CheckAlerter();

    const xml::Document document;
    const xml::Element root = document.ensureRoot("Tickmarks", TickmarksNamespace);
    root.declareNamespace("xsi", kSchemaInstance);
    root.declareNamespace("xsd", kSchema);
    root.setAttribute("database", VelServices->GetDBConnection().ID());
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const Query& tickmark : read.query(kTickmarks)) {
        root.appendChild("Tickmark")
            .setAttribute("symbols", tickmark["TICKMARK_SYMBOLS"].toString())
            .setAttribute("code", tickmark["TICKMARK_CODE"].toString())
            .setAttribute("description", tickmark["TICKMARK_DESCRIPTION"].toString());
    }
    read.commit();
    // Even with no tickmarks the text holds the root element, so it is not empty and the cache
    // counts as built.
    FTickmarkXML = document.toText();
}

void TNomTickmarks::LoadXMLFromStream(QIODevice& stream)
{
    if (!Connected())
        return;
    const xml::Document document = xml::Document::fromBytes(stream.readAll(), {.name = "Tickmarks"});
    // A document with another root is ignored without an error and before any transaction starts.
    // The local name is compared, so a namespace prefix does not matter.
    if (document.root().localName() != "Tickmarks")
        return;
    Transaction write(VelDM->cnVel);
    write.start();
    for (const xml::Element& tickmark : document.root().children("Tickmark")) {
        const auto attribute = [&](const QString& name) {
            // A missing attribute is passed as an empty Value, which keeps it distinct from an
            // attribute that is present but blank.
            return tickmark.hasAttribute(name) ? Value(tickmark.attribute(name)) : Value();
        };
        StoreTickmark(write, {{"TICKMARK_SYMBOLS", attribute("symbols")},
                              {"TICKMARK_CODE", attribute("code")},
                              {"TICKMARK_DESCRIPTION", attribute("description")}});
    }
    write.commit();
    // This follows the commit, so that a text built afterwards reads the imported rows.
    TickmarksChanged();
}

void TNomTickmarks::ExportToRawFile(const QString& fileName)
{
    // QSaveFile replaces the target only when it is committed, so an error while reading or
    // writing the rows leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(
            QCoreApplication::translate("TNomTickmarks", "Cannot write %1: %2").arg(fileName, file.errorString()));
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query tickmarks = read.query(kTickmarks);
    writeTableFile(tickmarks, file);
    read.commit();
    commitFile(file);
}

void TNomTickmarks::ImportFromRawFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QCoreApplication::translate("TNomTickmarks", "Cannot read %1: %2").arg(fileName, file.errorString()));
    TableFileReader reader(file);
    Transaction write(VelDM->cnVel);
    write.start();
    // Each record goes to the statement as its parameters, so the file's column names have to be
    // those of kStoreTickmark. ExportToRawFile writes the same three names, taken from kTickmarks.
    while (reader.next())
        StoreTickmark(write, reader.record());
    write.commit();
    TickmarksChanged();
}

void TNomTickmarks::Edit()
{
    bool allowed = false;
    RefuseOfflineOrUnpermitted(allowed);
    if (allowed)
        TFormUtils::ShowForm<TNomTickmarksFormEdit>();
}

void TNomTickmarks::EditTickmarks()
{
    bool allowed = false;
    RefuseOfflineOrUnpermitted(allowed);
    if (allowed)
        TInstance<TNomTickmarksFormEdit>().ShowModal();
}

// A cancelled picker gives a null QChar, which the caller must test for before using the symbol.
QChar TNomTickmarks::GetSymbol()
{
    TInstance<TNomTickmarksFormSymbols> picker;
    return picker.ShowModal() == mrOk ? picker.Symbol() : QChar();
}

void RegisterTickmarks()
{
    RegisterModule<INomTickmarks, TNomTickmarks>();
}

} // namespace quenley
