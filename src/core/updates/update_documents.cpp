/*
 * Turns the XML documents of an update package into structures and back: the index of steps and
 * rights files, a single script of statements, and the rights themselves. Readers and writers use
 * the same element and attribute names, so a change to one side needs the same change on the
 * other. Incomplete entries are mostly skipped without an error, while two rights documents for
 * one module stop the reading. The index also works out which scripts, in which order, take a
 * module onward from its present version.
 */
#include "core/updates/update_documents.h"

#include "util/procs/versions.h"

namespace quenley {
namespace {

/// The format's own spelling.
constexpr char kAvailableIn[] = "AvailebleIn";

bool IsOlder(const QString& version, const QString& other)
{
    return CompareVersionStrings(version, other) > 0;
}

// Accepts "True" in any case and any number but zero, so "1" and "-1" are set. A missing
// attribute, an empty text or a word such as "yes" converts to 0 and reads as not set.
bool Flag(const xml::Element& element, const QString& name)
{
    const QString text = element.attribute(name).trimmed();
    return text.compare("True", Qt::CaseInsensitive) == 0 || text.toDouble() != 0;
}

QString FlagText(bool flag)
{
    return flag ? "True" : "False";
}

TDatabaseUpdateStep ReadStep(const xml::Element& element)
{
    TDatabaseUpdateStep step{element.attribute("Name")};
    for (const xml::Element& query : element.child("Queries").children("Query")) {
        // An entry without the attribute names no script to run and is left out; one whose
        // attribute is present but empty is kept.
        if (query.hasAttribute("FileName")) {
            step.Queries.append({query.attribute("Module"), query.attribute("FileName"), query.attribute("OldVersion"),
                                 query.attribute("NewVersion")});
        }
    }
    // The ranges are a child of the step itself, beside its Queries, and apply to this step alone;
    // the index has a list of its own.
    step.DatabaseModuleVersions.ParseXML(element);
    return step;
}

void WriteStep(const TDatabaseUpdateStep& step, const xml::Element& element)
{
    // setAttribute() hands back the element it was called on, so the name lands on the step and
    // the variable holds the new Queries child.
    const xml::Element queries = element.setAttribute("Name", step.Name).appendChild("Queries");
    for (const TDatabaseQueryItem& query : step.Queries) {
        queries.appendChild("Query")
            .setAttribute("Module", query.Module)
            .setAttribute("FileName", query.FileName)
            .setAttribute("OldVersion", query.OldVersion)
            .setAttribute("NewVersion", query.NewVersion);
    }
    step.DatabaseModuleVersions.GetXML(element);
}

TACLAccessLevel ReadLevel(const xml::Element& item)
{
    bool isNumber = false;
    // A missing or unreadable value means available everywhere, whereas a written 0 is a number
    // and is kept as 0.
    const int availability = item.attribute(kAvailableIn).toInt(&isNumber);
    return {.Shif = item.attribute("Shif"),
            .ACL_N = Flag(item, "ACLn"),
            .ACL_R = Flag(item, "ACLr"),
            .ACL_W = Flag(item, "ACLw"),
            .FOR_CONTRACTORS = Flag(item, "ForContractors"),
            .AVAILABLE_IN = isNumber ? availability : TACLAccessLevel::kAvailableEverywhere};
}

} // namespace

bool TDatabaseModuleVersions::SupportsVersion(const QString& module, const QString& version) const
{
    const auto range = find(module);
    // The lower bound belongs to the range and the upper does not: with 2.0 to 3.0, version 2.0 is
    // supported and 3.0 is not. A module that is not listed supports no version.
    return range != end() && !IsOlder(version, range->MinVersion) && IsOlder(version, range->MaxVersion);
}

void TDatabaseModuleVersions::UpdateModuleVer(const QString& module, const QString& minVersion,
                                              const QString& maxVersion)
{
    // A module not yet listed starts from the given range itself. For a listed one the range only
    // grows: 2.0 to 3.0 joined with 1.5 to 2.5 becomes 1.5 to 3.0.
    const TModuleVersionPair listed = value(module, {minVersion, maxVersion});
    insert(module,
           {std::min(listed.MinVersion, minVersion, IsOlder), std::max(listed.MaxVersion, maxVersion, IsOlder)});
}

void TDatabaseModuleVersions::ParseXML(const xml::Element& parent)
{
    for (const xml::Element& range : parent.child("DatabaseModuleVersions").children("Version")) {
        const QString module = range.attribute("Name");
        // The first entry for a module wins; later ones are ignored, as are entries without a
        // name.
        if (!module.isEmpty() && !contains(module))
            insert(module, {range.attribute("MinVersion"), range.attribute("MaxVersion")});
    }
}

void TDatabaseModuleVersions::GetXML(const xml::Element& parent) const
{
    const xml::Element list = parent.appendChild("DatabaseModuleVersions");
    for (const auto& [module, range] : asKeyValueRange()) {
        list.appendChild("Version")
            .setAttribute("Name", module)
            .setAttribute("MinVersion", range.MinVersion)
            .setAttribute("MaxVersion", range.MaxVersion);
    }
}

// Follows the scripts from version to version: from 1.0, with entries 2.0 to 3.0 and 1.0 to 2.0,
// it returns the second and then the first, whatever their order in the step. The range is checked
// for the starting version only. An empty result means that the version is outside the range or
// that no script starts from it.
QList<TDatabaseQueryItem> TDatabaseUpdateStep::Chain(const QString& module, QString version) const
{
    QList<TDatabaseQueryItem> chain;
    if (!DatabaseModuleVersions.SupportsVersion(module, version))
        return chain;

    // Taking each entry out keeps a package whose entries form a circle from hanging the program.
    QList<TDatabaseQueryItem> rest = Queries;
    // Holds the version by reference, so each search looks for the script that starts where the
    // last one ended. Where several start from the same version, the first listed is taken.
    const auto follows = [&](const TDatabaseQueryItem& query) {
        return query.Module == module && query.OldVersion == version;
    };
    for (auto next = std::ranges::find_if(rest, follows); next != rest.end();
         next = std::ranges::find_if(rest, follows)) {
        // The entry is read before it is erased, since erasing makes the iterator invalid.
        version = next->NewVersion;
        chain.append(*next);
        rest.erase(next);
    }
    return chain;
}

TDatabaseUpdates TDatabaseUpdates::FromXML(const xml::Element& root)
{
    TDatabaseUpdates index;
    // A document with another root gives an empty index, not an error.
    if (root.name() != "DatabaseUpdate")
        return index;

    index.DatabaseModuleVersions.ParseXML(root);
    for (const xml::Element& step : root.child("DatabaseSteps").children("DatabaseStep"))
        index.DatabaseSteps.append(ReadStep(step));
    for (const xml::Element& rights : root.child("ACLs").children("acl")) {
        const QString module = rights.attribute("Module");
        const QString fileName = rights.attribute("FileName");
        if (module.isEmpty() || fileName.isEmpty())
            continue;
        // Inserting a second time would silently replace the first file name, and the rights it
        // lists would be lost. Entries that lack a module or a file name are passed over before
        // this check and never raise the error.
        if (index.ACLs.contains(module))
            throw Error(tr("The update package has two rights documents for the module %1.").arg(module));
        index.ACLs.insert(module, fileName);
    }
    return index;
}

xml::Document TDatabaseUpdates::GetXML() const
{
    xml::Document document;
    const xml::Element root = document.ensureRoot("DatabaseUpdate");
    DatabaseModuleVersions.GetXML(root);
    const xml::Element steps = root.appendChild("DatabaseSteps");
    for (const TDatabaseUpdateStep& step : DatabaseSteps)
        WriteStep(step, steps.appendChild("DatabaseStep"));
    const xml::Element rights = root.appendChild("ACLs");
    for (const auto& [module, fileName] : ACLs.asKeyValueRange())
        rights.appendChild("acl").setAttribute("Module", module).setAttribute("FileName", fileName);
    return document;
}

TDatabaseUpdateItem TDatabaseUpdateItem::FromXML(const xml::Element& root)
{
    TDatabaseUpdateItem script{root.attribute("Name"), root.attribute("Module"), root.attribute("OldVersion"),
                               root.attribute("NewVersion")};
    for (const xml::Element& query : root.children("Query")) {
        // Blank statements are dropped, but the others keep their text exactly, with its spaces
        // and line breaks.
        if (const QString statement = query.firstText(); !statement.trimmed().isEmpty())
            script.Statements.append(statement);
    }
    return script;
}

xml::Document TDatabaseUpdateItem::GetXML() const
{
    xml::Document document;
    const xml::Element root = document.ensureRoot("DatabaseItem")
                                  .setAttribute("Name", Name)
                                  .setAttribute("Module", Module)
                                  .setAttribute("OldVersion", OldVersion)
                                  .setAttribute("NewVersion", NewVersion);
    // The order of the elements is what FromXML() goes by; it does not read the Index. CDATA lets
    // a statement hold characters such as < and & as they are.
    for (qsizetype index = 0; index < Statements.size(); ++index)
        root.appendChild("Query").setAttribute("Index", QString::number(index)).appendCData(Statements[index]);
    return document;
}

TDatabaseACL TDatabaseACL::FromXML(const xml::Element& root)
{
    TDatabaseACL rights;
    if (root.name() != "ACLs")
        return rights;

    for (const xml::Element& item : root.child("acl").children("Item")) {
        if (!item.attribute("Shif").isEmpty())
            rights.AccessLevels.append(ReadLevel(item));
    }
    for (const xml::Element& item : root.child("ACLRel").children("Item")) {
        // The "N" stands in only for a missing attribute; an empty one stays empty here, and
        // TRightsRenewal::Apply() has its own fallback when it stores the object.
        const TACLAccessRelation relation{item.attribute("RelName"), item.attribute("RelType"),
                                          item.attribute("ACLShif"), item.attribute("DefaultACL", "N"),
                                          Flag(item, "ACLRW")};
        // Name and type together identify an object when obsolete ones are looked for, so an entry
        // without either is dropped. An empty code is allowed.
        if (!relation.RelName.isEmpty() && !relation.RelType.isEmpty())
            rights.AccessRelations.append(relation);
    }
    return rights;
}

xml::Document TDatabaseACL::GetXML() const
{
    xml::Document document;
    const xml::Element root = document.ensureRoot("ACLs");
    const xml::Element levels = root.appendChild("acl");
    for (const TACLAccessLevel& level : AccessLevels) {
        // The flags are written as "True" or "False", both of which Flag() reads back, and the
        // availability is written as a number even when it was missing in the document read.
        levels.appendChild("Item")
            .setAttribute("Shif", level.Shif)
            .setAttribute("ACLn", FlagText(level.ACL_N))
            .setAttribute("ACLr", FlagText(level.ACL_R))
            .setAttribute("ACLw", FlagText(level.ACL_W))
            .setAttribute("ForContractors", FlagText(level.FOR_CONTRACTORS))
            .setAttribute(kAvailableIn, QString::number(level.AVAILABLE_IN));
    }
    const xml::Element relations = root.appendChild("ACLRel");
    for (const TACLAccessRelation& relation : AccessRelations) {
        relations.appendChild("Item")
            .setAttribute("ACLShif", relation.AclShif)
            .setAttribute("RelName", relation.RelName)
            .setAttribute("RelType", relation.RelType)
            .setAttribute("DefaultACL", relation.DefaultACL)
            .setAttribute("ACLRW", FlagText(relation.AclRW));
    }
    return document;
}

} // namespace quenley
