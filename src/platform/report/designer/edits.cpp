/*
 * Carries out designer commands as changes inside Draft::edit(). The lambda alters the copy in
 * `state`, while `draft` still shows the report and selection from before the step, so a path
 * taken from the draft fits the copy only until something is inserted or removed ahead of it. The
 * placement helpers choose a band and an index, insert() returns the path that becomes the
 * selection, and growToFit() then stretches a band that has taken an object. An Error thrown
 * inside the lambda drops the whole step.
 */
#include "platform/report/designer/edits.h"

#include "platform/report/model/shorthands.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace quenley::report {
namespace {

using State = Draft::State;

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(report::Designer)
};

constexpr double newBandHeight = 6;

// A negative index appends, which leaves the paths of all siblings as they were. An insertion
// further up shifts the later ones by one.
Path insert(Node& report, const Path& parent, const Node& node, qsizetype index = -1)
{
    QList<Node>& children = nodeAt(report, parent).children;
    index = index < 0 ? children.size() : index;
    children.insert(index, node);
    return parent + Path{int(index)};
}

/// From the last to the first, so that the paths stay true.
void removeAll(Node& report, QList<Path> paths)
{
    // A path sorts after its own prefix, so in this reversed order children go before their
    // parent: {0, 1, 2}, then {0, 1}.
    std::ranges::sort(paths, [](const Path& left, const Path& right) { return right < left; });
    for (const Path& path : std::as_const(paths))
        nodeAt(report, parentOf(path)).children.removeAt(path.last());
}

double lowestEdge(const Node& report, const Node& band)
{
    double lowest = 0;
    for (const Node& object : band.children) {
        if (object.kind != "when")
            lowest = std::max(lowest, Properties(report, object).rect().bottom());
    }
    return lowest;
}

// Only ever raises the height: at 6 with an object ending at 10 the band becomes 10, with one
// ending at 4 it stays 6.
void growToFit(Node& report, const Path& path)
{
    const Node band = nodeAt(report, path);
    nodeAt(report, path).set("h", std::max(band.get("h").toDouble(), lowestEdge(report, band)));
}

void setRect(Node& object, const QRectF& rect)
{
    // Only the position is limited, not the size: x -3 with width 30 becomes x 0 with width 30.
    object.set("x", std::max(rect.x(), 0.0))
        .set("y", std::max(rect.y(), 0.0))
        .set("w", rect.width())
        .set("h", rect.height());
}

// An absent or unreadable level counts as 1, which is why insertBand() can store the top level as
// an empty string.
int levelOf(const Node& band)
{
    return std::max(band.get("level").toInt(), 1);
}

/// The order of the kinds on a page; the bands of the body share one rank.
qsizetype rankOf(const QString& kind)
{
    // The rank is the position in kinds(), so the order of that table decides where bands land.
    // Kinds with a `level` property are ranked as "data", except `summary`, which keeps its own
    // place. The kind must be a known one, as the result of findKind() is used unchecked.
    const Kind* known = findKind(kind != "summary" && findKind(kind)->find("level") ? "data" : kind);
    return known - kinds().data();
}

/// The data band that the band at that index belongs to; -1 when the page has none.
int nearestDataBand(const QList<Node>& bands, int index)
{
    // Headers and the title look down the page first, other bands look up, and the second pass
    // tries the opposite way. The ending "eader" matches both `header` and `groupHeader`.
    const int direction = bands.value(index).kind.endsWith("eader") || bands.value(index).kind == "title" ? 1 : -1;
    for (const int step : {direction, -direction}) {
        for (int i = index; i >= 0 && i < bands.size(); i += step) {
            // Deeper data bands are passed over. With data of level 1, data of level 2 and a
            // footer of level 1, the search from the footer skips index 1 and returns 0.
            if (bands[i].kind == "data" && levelOf(bands[i]) <= levelOf(bands[index]))
                return i;
        }
    }
    return -1;
}

/// Where a band of that kind goes among those of the data band at `anchor`.
int placeInSection(const QList<Node>& bands, int anchor, const QString& kind)
{
    const int level = levelOf(bands[anchor]);
    // value() gives an empty node for an index outside the list, so the test fails before bands[i]
    // is reached. The loops below rely on this at both ends of the page.
    const auto isOwn = [&](int i, const char* other) {
        return bands.value(i).kind == other && levelOf(bands[i]) == level;
    };
    int index = anchor;
    // A group header goes directly above its data band, a header above the group headers already
    // there, so the order stays header, group header, data.
    if (kind == "groupHeader" || kind == "header") {
        while (kind == "header" && isOwn(index - 1, "groupHeader"))
            --index;
        return index;
    }
    for (++index; index < bands.size() && levelOf(bands[index]) > level;)
        ++index;
    // Group footers come first after the details, then footers, then anything else. With data 1,
    // data 2, group footer 1 and footer 1, a new group footer goes to index 2, a footer to 3 and
    // another data band of level 1 to 4.
    while (kind != "groupFooter" && (isOwn(index, "groupFooter") || (kind != "footer" && isOwn(index, "footer"))))
        ++index;
    return index;
}

Path insertBand(Node& report, const Path& page, int selected, Node band, bool asDetail = false)
{
    const QList<Node> bands = nodeAt(report, page).children;
    const int anchor = rankOf(band.kind) == rankOf("data") ? nearestDataBand(bands, selected) : -1;
    // Without a data band to belong to, the band goes before the first one of a higher rank, or to
    // the end, and its level is left alone.
    if (anchor < 0) {
        const auto later =
            std::ranges::find_if(bands, [&](const Node& other) { return rankOf(other.kind) > rankOf(band.kind); });
        return insert(report, page, band, later - bands.begin());
    }
    // A detail of a level 1 band gets level 2, and below level 9 it stays at 9. It is placed like
    // a group footer: after the details already there but ahead of the group's own footers.
    const int level = std::min(levelOf(bands[anchor]) + asDetail, 9);
    band.set("level", level > 1 ? QString::number(level) : QString());
    return insert(report, page, band, placeInSection(bands, anchor, asDetail ? "groupFooter" : band.kind));
}

// Bands exist only on pages, so this throws when the current sheet is a dialog.
Path currentPage(const Draft& draft)
{
    if (draft.at(draft.sheet()).kind != "page")
        throw Error(Texts::tr("Select a page first."));
    return draft.sheet();
}

int currentBandIndex(const Draft& draft)
{
    // The index within the page; 0 when no band holds the selection, so searches then start at the
    // top.
    return draft.enclosing(Role::Band).value_or(Path{0}).last();
}

/// Beside the objects at the top of the band, or else below them all.
QPointF freePlace(const Node& report, const Path& path, double width)
{
    const Node& band = nodeAt(report, path);
    double right = 0;
    for (const Node& object : band.children)
        right = object.kind == "when" ? right : std::max(right, Properties(report, object).rect().right());
    // With objects reaching to 170 and a usable width of 190, an object 20 wide goes to (170, 0),
    // while one 30 wide goes to the left edge below the lowest object.
    const bool fits = right + width <= PageSetup::of(nodeAt(report, parentOf(path))).widthOf(band.kind);
    return fits ? QPointF(right, 0) : QPointF(0, lowestEdge(report, band));
}

QSizeF initialSize(const QString& kind)
{
    static const QHash<QString, QSizeF> sizes{{"rich", {80, 10}},      {"picture", {30, 20}},   {"shape", {20, 10}},
                                              {"check", {8, 5}},       {"barcode", {50, 15}},   {"chart", {120, 60}},
                                              {"crosstab", {170, 15}}, {"subreport", {170, 10}}};
    return sizes.value(kind, {30, 5});
}

std::optional<Path> holderOf(const Draft& draft, const QString& kind)
{
    // Climbs from the selected node and tries the root as well: the empty path ends the walk only
    // after its own test, so removeLast() never meets an empty path.
    for (Path path = draft.current();; path.removeLast()) {
        if (draft.kindAt(path).canContain(*findKind(kind)))
            return path;
        if (path.isEmpty())
            return std::nullopt;
    }
}

void checkName(const Draft& draft, const QString& name)
{
    bool taken = false;
    draft.report().forEach([&](const Node& node) {
        // The current node is told apart by its address, so keeping its own name is no clash.
        // Styles are compared only with styles and other nodes only with each other: a style may
        // share a page's name, but "Main" and "MAIN" cannot both be pages.
        const bool isRival = &node != &draft.at(draft.current()) &&
                             (node.kind == "style") == (draft.at(draft.current()).kind == "style");
        taken |= isRival && node.name().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (quotedName(name) != name)
        throw Error(Texts::tr("A name begins with a letter and holds only letters, digits and underscores."));
    if (taken)
        throw Error(Texts::tr("The name \"%1\" is in use.").arg(name));
}

/// Subreports name their pages, and objects their styles.
void followRenaming(Node& report, const Node& renamed, const QString& name)
{
    report.forEach([&](Node& node) {
        for (const char* property :
             renamed.kind == "style" ? QList{"style", "headStyle", "totalStyle"} : QList{"page"}) {
            // These properties can list several names, so whole words are compared: with "big"
            // renamed to "huge", "bold big" becomes "bold huge", while "bigger" is untouched.
            QStringList names = node.get(property).split(' ', Qt::SkipEmptyParts);
            std::ranges::replace(names, renamed.name(), name);
            node.set(property, names.join(' '));
        }
    });
}

/// The expression of a text that is nothing but one.
QString soleExpression(const Node& object)
{
    // "[Price * 2]" gives "Price * 2". "Sum: [Price]" and "[A] [B]" do not match and give an empty
    // string, which canAddTotal() takes as a no.
    static const QRegularExpression sole(R"(^\s*\[([^\[\]]+)\]\s*$)");
    return object.kind == "text" ? sole.match(object.text).captured(1) : QString();
}

} // namespace

void setProperty(Draft& draft, const QString& property, const QString& value)
{
    if (property == "name")
        checkName(draft, value);
    draft.edit([&](State& state) {
        if (property == "name") {
            // The old name comes from the draft, not from `state`, so it is still known while the
            // references are rewritten. Names must differ, so only the current node is renamed,
            // however many are selected.
            followRenaming(state.report, draft.at(draft.current()), value);
            nodeAt(state.report, draft.current()).set(property, value);
            return;
        }
        for (const Path& path : draft.selection()) {
            const Property* known = draft.kindAt(path).find(property);
            // An empty value skips the check and clears the property. Nodes whose kind lacks the
            // property are passed over, and a refused value also undoes what earlier nodes in this
            // loop received.
            if (known && !value.isEmpty() && !known->accepts(value))
                throw Error(Texts::tr("\"%1\" is not a valid value of \"%2\".").arg(value, known->caption));
            if (known)
                nodeAt(state.report, path).set(property, value);
            if (draft.kindAt(path).role == Role::Object)
                growToFit(state.report, parentOf(path));
        }
    });
}

void addBand(Draft& draft, const QString& kind, bool asDetail)
{
    draft.edit([&](State& state) {
        state.selection = {insertBand(state.report, currentPage(draft), currentBandIndex(draft),
                                      Node{kind}.set("h", newBandHeight), asDetail)};
    });
}

void addObject(Draft& draft, Node object, std::optional<QPointF> place)
{
    draft.edit([&](State& state) {
        const std::optional<Path> selected = draft.enclosing(Role::Band);
        // With no band selected a plain one is made first, and the object goes into that within
        // the same undo step.
        const Path band = selected ? *selected : insertBand(state.report, currentPage(draft), 0, Node{"band"});
        if (object.kind == "subreport") {
            // The new page is appended to the root, so the path in `band` stays true. It has to be
            // named at once because the subreport refers to its page by name, and edit() assigns
            // names only after the lambda.
            const Path page = insert(state.report, {}, Node{"page"});
            assignNames(state.report);
            object.set("page", nodeAt(state.report, page).name());
        }
        if (object.kind == "chart")
            object.children << Node{"series"};
        const QSizeF size = initialSize(object.kind);
        setRect(object, {place.value_or(freePlace(state.report, band, size.width())), size});
        state.selection = {insert(state.report, band, object)};
        growToFit(state.report, band);
    });
}

bool canAddNode(const Draft& draft, const QString& kind)
{
    return holderOf(draft, kind).has_value();
}

void addNode(Draft& draft, const QString& kind)
{
    Node node{kind};
    if (findKind(kind)->find("caption") && kind != "series")
        node.set("caption", findKind(kind)->caption);
    if (kind == "style")
        node.set("name", QString("style%1").arg(draft.report().childrenOfKind("style").size() + 1));
    // The condition starts out false, so the bold style waits until the user enters a real one.
    if (kind == "when")
        node.set("test", "False").set("bold", "true");
    // Call only when canAddNode() says yes, since value() throws without a holder.
    draft.edit([&](State& state) { state.selection = {insert(state.report, holderOf(draft, kind).value(), node)}; });
}

bool canAddTotal(const Draft& draft)
{
    return !soleExpression(draft.at(draft.current())).isEmpty() && draft.at(parentOf(draft.current())).kind == "data";
}

void addTotal(Draft& draft, const QString& function)
{
    // Starts from a copy of the selected text, so its horizontal place, width and looks carry over
    // and the total stands under its column. Name, condition, script and child nodes belong to the
    // original and are dropped.
    Node total = draft.at(draft.current());
    // SUM over "[Price]" becomes "[SUM(Price)]", while COUNT takes no argument: "[COUNT()]".
    total.text = QString("[%1(%2)]").arg(function, function == "COUNT" ? QString() : soleExpression(total));
    total.children.clear();
    total.set("name", "").set("if", "").set("onPrint", "").set("bold", "true").set("y", 0);
    draft.edit([&](State& state) {
        const Path page = currentPage(draft);
        const QList<Node> bands = draft.at(page).children;
        const int data = currentBandIndex(draft);
        const int index = placeInSection(bands, data, "footer");
        // placeInSection() stops right at an existing footer of this level, so the band found at
        // that index can be reused instead of adding a second footer.
        const bool hasFooter = bands.value(index).kind == "footer" && levelOf(bands[index]) == levelOf(bands[data]);
        const Path footer = hasFooter ? page + Path{index} : insertBand(state.report, page, data, Node{"footer"});

        const QRectF wanted = Properties(state.report, total).rect();
        const Node band = nodeAt(state.report, footer);
        // A total goes to the top of the footer unless something is in the way. If one of height 5
        // already stands at y 0 in that column, the next goes to y 5.
        if (std::ranges::any_of(band.children, [&](const Node& other) {
                return Properties(state.report, other).rect().intersects(wanted);
            }))
            total.set("y", lowestEdge(state.report, band));
        state.selection = {insert(state.report, footer, total)};
        growToFit(state.report, footer);
    });
}

void placeObjects(Draft& draft, const QList<Placement>& placements, const QString& series)
{
    draft.edit(
        [&](State& state) {
            QList<Path> leaving;
            QStringList names;
            for (const auto& [path, band, rect] : placements) {
                Node& object = nodeAt(state.report, path);
                setRect(object, rect);
                names << object.name();
                if (band != parentOf(path)) {
                    // The copy is appended and the original stays for now, so the paths of the
                    // remaining placements keep their meaning. Removing at once would shift later
                    // objects of the same band.
                    insert(state.report, band, Node(object));
                    leaving << path;
                }
                growToFit(state.report, band);
            }
            removeAll(state.report, leaving);
            state.selection.clear();
            // Removals may have shifted the indices, so each object is found again by its name.
            // This needs named objects, which edit() sees to after every step.
            for (qsizetype i = 0; i < placements.size(); ++i) {
                const QList<Node>& objects = nodeAt(std::as_const(state.report), placements[i].band).children;
                state.selection << placements[i].band +
                                       Path{int(std::ranges::find(objects, names[i], &Node::name) - objects.begin())};
            }
        },
        series);
}

void alignObjects(Draft& draft, const QString& property)
{
    setProperty(draft, property, draft.propertiesAt(draft.current()).text(property));
}

void resizeBand(Draft& draft, const Path& band, double height)
{
    draft.edit([&](State& state) {
        // The limit comes before growToFit(), which has the last word: a height of 2 with an
        // object ending at 5 gives 5.
        nodeAt(state.report, band).set("h", std::clamp(height, 0.0, findKind("band")->find("h")->maximum));
        growToFit(state.report, band);
    });
}

bool canShiftNode(const Draft& draft, int by)
{
    // The root has no neighbours, and a first child cannot go up nor a last one down. shiftNode()
    // makes no such check itself, so ask here first.
    const Path& path = draft.current();
    return !path.isEmpty() && path.last() + by >= 0 && path.last() + by < draft.at(parentOf(path)).children.size();
}

void shiftNode(Draft& draft, int by)
{
    draft.edit([&](State& state) {
        const Path& path = draft.current();
        nodeAt(state.report, parentOf(path)).children.swapItemsAt(path.last(), path.last() + by);
        state.selection = {parentOf(path) + Path{path.last() + by}};
    });
}

bool canRemoveSelection(const Draft& draft)
{
    const QString& kind = draft.at(draft.current()).kind;
    return kind != "report" && (kind != "page" || draft.report().childrenOfKind("page").size() > 1);
}

void removeSelection(Draft& draft)
{
    draft.edit([&](State& state) {
        removeAll(state.report, state.selection);
        // The parent outlives the removal, unlike the selected paths. The root must not be
        // selected here, which canRemoveSelection() rules out.
        state.selection = {parentOf(draft.current())};
    });
}

void pasteNodes(Draft& draft, const QList<Node>& nodes)
{
    draft.edit([&](State& state) {
        state.selection.clear();
        for (Node node : nodes) {
            const std::optional<Path> holder = holderOf(draft, node.kind);
            if (!holder)
                throw Error(Texts::tr("Select where to paste first."));
            // Emptied names are filled in by assignNames() at the end of the edit, so copies do
            // not clash with their originals. Styles keep a readable name: "Total" becomes
            // "TotalCopy".
            node.forEach([](Node& copy) { copy.set("name", copy.kind == "style" ? copy.name() + "Copy" : QString()); });
            // A band goes directly below the selected one; anything else is appended to its
            // holder.
            const bool followsBand = findKind(node.kind)->role == Role::Band && draft.enclosing(Role::Band);
            state.selection << insert(state.report, *holder, node, followsBand ? currentBandIndex(draft) + 1 : -1);
            if (findKind(node.kind)->role == Role::Object)
                growToFit(state.report, *holder);
        }
    });
}

void setScript(Draft& draft, const QString& program)
{
    draft.edit(
        [&](State& state) {
            QList<Node>& children = state.report.children;
            // The script node is made on first use. The shared series joins successive changes of
            // the program into one undo step, until a selection or another edit ends it.
            const auto script = std::ranges::find(children, "script", &Node::kind);
            (script == children.end() ? children.emplace_back(Node{"script"}) : *script).text = program;
        },
        "script");
}

} // namespace quenley::report
