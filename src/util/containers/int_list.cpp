/*
 * Holds integers with optional shared objects in one vector, and turns the integers into text and
 * back. Changes to the entries run through Change, which nests: OnChanging and OnChange come only
 * around the outermost one, so methods built from others, such as SetValues or Move, notify once.
 * While FSorted is set, Find supplies both lookups and insert positions.
 */
#include "util/containers/int_list.h"

#include "platform/reflect/comma_text.h"
#include "platform/system/code_pages.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/internal_error.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace quenley {

namespace {

constexpr int kUtf16CodePage = 1200;

} // namespace

TIntList& TIntList::operator=(const TIntList& other)
{
    // Assigning a list to itself must be skipped, since Clear would empty the source.
    if (this != &other) {
        Change([&] {
            Clear();
            Delimiter = other.Delimiter;
            // This list's own FSorted and Duplicates apply: sorted with dupIgnore, it takes 3, 3,
            // 5 as 3, 5.
            AddIntList(other);
        });
    }
    return *this;
}

bool TIntList::operator==(const TIntList& other) const
{
    return std::ranges::equal(FEntries, other.FEntries, {}, &Entry::Value, &Entry::Value);
}

TIntList::Attachment TIntList::GetObjectByValue(qint64 value) const
{
    const int index = IndexOf(value);
    return index < 0 ? nullptr : GetObject(index);
}

int TIntList::IndexOf(qint64 value) const
{
    if (int index = 0; FSorted)
        return Find(value, index) ? index : -1;
    const auto found = std::ranges::find(FEntries, value, &Entry::Value);
    return found == FEntries.end() ? -1 : int(found - FEntries.begin());
}

int TIntList::IndexOfObject(const void* object) const
{
    // Null finds the first entry without an object, so Remove and Extract given null delete that
    // entry.
    const auto found = std::ranges::find_if(FEntries, [&](const Entry& entry) { return entry.Object.get() == object; });
    return found == FEntries.end() ? -1 : int(found - FEntries.begin());
}

bool TIntList::Find(qint64 value, int& index) const
{
    // In 10, 20, 20, 30 the value 20 gives 1 and true, 25 gives 3 and false, 40 gives 4 and false.
    // The last is Count(), hence the bound check before Get, which would throw.
    index = int(std::ranges::lower_bound(FEntries, value, {}, &Entry::Value) - FEntries.begin());
    return index < Count() && Get(index) == value;
}

int TIntList::Add(qint64 value, Attachment object)
{
    int index = Count();
    // An unsorted list skips Find and appends, whatever Duplicates says. In a sorted one Find sets
    // the insert position even when it returns false; dupAccept puts the new entry before its
    // equals, and dupIgnore drops the new object too.
    if (FSorted && Find(value, index)) {
        if (Duplicates == dupError)
            throw Error(tr("String list does not allow duplicates"));
        if (Duplicates == dupIgnore)
            return index;
    }
    Change([&] { FEntries.insert(FEntries.begin() + index, {value, std::move(object)}); });
    return index;
}

void TIntList::AddIntList(const TIntList& other)
{
    // The copy lets a list be added to itself: Add grows FEntries, which would invalidate the
    // loop's iterators.
    Change([&, added = other.FEntries] {
        for (const Entry& entry : added)
            Add(entry.Value, entry.Object);
    });
}

void TIntList::Insert(int index, qint64 value, Attachment object)
{
    RequireUnsorted();
    // Checked runs in the capture, before Change begins, so a bad position throws without any
    // event. The extra place allows index == Count(), an append.
    Change([&, at = Checked(index, 1)] { FEntries.insert(FEntries.begin() + at, {value, std::move(object)}); });
}

void TIntList::Put(int index, qint64 value)
{
    RequireUnsorted();
    Change([&, at = Checked(index)] { FEntries[at].Value = value; });
}

void TIntList::PutObject(int index, Attachment object)
{
    Change([&, at = Checked(index)] { FEntries[at].Object = std::move(object); });
}

void TIntList::SetObjectByValue(qint64 value, Attachment object)
{
    if (const int index = IndexOf(value); index >= 0)
        PutObject(index, std::move(object));
}

void TIntList::Delete(int index)
{
    Change([&, at = Checked(index)] { FEntries.erase(FEntries.begin() + at); });
}

int TIntList::Remove(const void* object)
{
    const int index = IndexOfObject(object);
    if (index >= 0)
        Delete(index);
    return index;
}

TIntList::Attachment TIntList::Extract(const void* object)
{
    const int index = IndexOfObject(object);
    // Taken before Remove, since the entry may hold the last reference.
    const Attachment extracted = index < 0 ? nullptr : GetObject(index);
    Remove(object);
    return extracted;
}

void TIntList::Clear()
{
    if (!FEntries.empty())
        Change([&] { FEntries.clear(); });
}

void TIntList::Exchange(int first, int second)
{
    Change([&, a = Checked(first), b = Checked(second)] { std::swap(FEntries[a], FEntries[b]); });
}

void TIntList::Move(int from, int to)
{
    if (from == to)
        return;
    RequireUnsorted();
    Change([&, moved = FEntries[Checked(from)], at = Checked(to)] {
        // The target counts after the removal: in 10, 20, 30, 40 moving 0 to 2 gives 20, 30, 10,
        // 40.
        Delete(from);
        Insert(at, moved.Value, moved.Object);
    });
}

void TIntList::SetSorted(bool sorted)
{
    // Sorts before the flag is set, because Sort does nothing once FSorted is true. Duplicates
    // already there stay.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TIntList::Sort(const std::function<bool(qint64, qint64)>& isBefore)
{
    if (!FSorted && Count() > 1)
        Change([&] { std::ranges::sort(FEntries, isBefore, &Entry::Value); });
}

void TIntList::BeginUpdate()
{
    if (FUpdateCount == 0 && OnChanging)
        OnChanging();
    ++FUpdateCount;
}

void TIntList::EndUpdate()
{
    if (--FUpdateCount == 0 && OnChange)
        OnChange();
}

QString TIntList::Text() const
{
    return FEntries.empty() ? QString() : Joined("\r\n") + "\r\n";
}

void TIntList::SetText(const QString& text)
{
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QStringList lines = text.split(lineBreak);
    // A break after the last line yields an empty part: "5\n7\n" splits into 5, 7 and an empty
    // text. Only one is dropped, so "5\n\n" reads as 5, 0.
    if (lines.last().isEmpty())
        lines.removeLast();
    SetValues(lines);
}

void TIntList::SetDelimitedText(const QString& text)
{
    SetValues(fromCommaText(text, Delimiter));
}

void TIntList::SetCommaText(const QString& text)
{
    Delimiter = u',';
    SetDelimitedText(text);
}

void TIntList::LoadFromStream(QIODevice& stream)
{
    SetText(decodeText(stream.readAll(), kUtf16CodePage));
}

void TIntList::SaveToStream(QIODevice& stream) const
{
    writeAll(stream, encodeText(Text(), kUtf16CodePage));
}

void TIntList::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    openForReading(file);
    LoadFromStream(file);
}

void TIntList::SaveToFile(const QString& fileName) const
{
    replaceFile(fileName, [this](QIODevice& file) { SaveToStream(file); });
}

int TIntList::Checked(int index, int extraRoom) const
{
    if (index < 0 || index >= Count() + extraRoom)
        throw InternalError(tr("List index out of bounds (%1)").arg(index));
    return index;
}

void TIntList::RequireUnsorted() const
{
    if (FSorted)
        throw InternalError(tr("Operation not allowed on sorted list"));
}

void TIntList::Change(const std::function<void()>& change)
{
    // Stands outside the try: if OnChanging throws, the count has not been raised, and EndUpdate
    // must not lower it.
    BeginUpdate();
    try {
        change();
    } catch (...) {
        // Without this the count would stay above 0 and later changes would go unannounced.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TIntList::Joined(const QString& delimiter) const
{
    QStringList texts;
    for (const Entry& entry : FEntries)
        texts << QString::number(entry.Value);
    return texts.join(delimiter);
}

void TIntList::SetValues(const QStringList& texts)
{
    Change([&] {
        Clear();
        for (const QString& text : texts)
            Add(text.toLongLong());
    });
}

TIntList reflect::Codec<TIntList>::decode(const QVariant& value)
{
    // A new list is unsorted, so order and repeated values survive.
    TIntList list;
    list.SetCommaText(value.toString());
    return list;
}

} // namespace quenley
