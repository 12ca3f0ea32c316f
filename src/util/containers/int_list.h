#pragma once

#include "platform/reflect/codec.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace quenley {

enum TDuplicates { dupIgnore, dupAccept, dupError };

/// A list of 64-bit integers that can keep itself sorted, tell of its changes and be written as text. An object may be
/// attached to each entry; the list shares it, so it lives at least as long as the entry.
///
/// A position out of range is an error, and so is choosing the position of a value in a sorted list.
class TIntList
{
    Q_DECLARE_TR_FUNCTIONS(TIntList)

public:
    using Attachment = std::shared_ptr<void>;

    TIntList() = default;
    /// Copying takes the entries and the delimiter; an assigned list keeps its own sorting and its events.
    TIntList(const TIntList& other) { *this = other; }
    TIntList& operator=(const TIntList& other);
    /// Compares the values alone.
    bool operator==(const TIntList& other) const;

    /// What adding a value that is there already does to a sorted list.
    TDuplicates Duplicates = dupIgnore;
    QChar Delimiter = u',';
    /// Called around each change, or once around all those between BeginUpdate and EndUpdate.
    std::function<void()> OnChanging;
    std::function<void()> OnChange;

    int Count() const { return int(FEntries.size()); }
    qint64 Get(int index) const { return FEntries[Checked(index)].Value; }
    Attachment GetObject(int index) const { return FEntries[Checked(index)].Object; }
    Attachment GetObjectByValue(qint64 value) const;
    /// -1 when there is none.
    int IndexOf(qint64 value) const;
    int IndexOfObject(const void* object) const;
    /// In a sorted list: whether the value is there, with the position that it has or would get.
    bool Find(qint64 value, int& index) const;

    /// Returns the value's position.
    int Add(qint64 value, Attachment object = {});
    void AddIntList(const TIntList& other);
    void Insert(int index, qint64 value, Attachment object = {});
    void Put(int index, qint64 value);
    void PutObject(int index, Attachment object);
    void SetObjectByValue(qint64 value, Attachment object);
    void Delete(int index);
    /// Both delete the entry that has the object. Remove returns its former position or -1, Extract the object or null.
    int Remove(const void* object);
    Attachment Extract(const void* object);
    void Clear();
    void Exchange(int first, int second);
    void Move(int from, int to);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);
    /// Does nothing to a list that keeps itself sorted.
    void Sort(const std::function<bool(qint64, qint64)>& isBefore = std::less());

    void BeginUpdate();
    void EndUpdate();

    /// One value a line, or the values between delimiters. What is not a number reads as 0.
    QString Text() const;
    void SetText(const QString& text);
    QString DelimitedText() const { return Joined(Delimiter); }
    void SetDelimitedText(const QString& text);
    QString CommaText() const { return Joined(","); }
    void SetCommaText(const QString& text);

    /// The Text, as UTF-16LE without a byte order mark.
    void LoadFromStream(QIODevice& stream);
    void SaveToStream(QIODevice& stream) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

private:
    struct Entry
    {
        qint64 Value;
        Attachment Object;
    };

    int Checked(int index, int extraRoom = 0) const;
    void RequireUnsorted() const;
    void Change(const std::function<void()>& change);
    QString Joined(const QString& delimiter) const;
    void SetValues(const QStringList& texts);

    std::vector<Entry> FEntries;
    bool FSorted = false;
    int FUpdateCount = 0;
};

/// As a property, the list is its comma text.
template <>
struct reflect::Codec<TIntList>
{
    static constexpr Kind kind = Kind::Text;
    static QVariant encode(const TIntList& list) { return list.CommaText(); }
    static TIntList decode(const QVariant& value);
};

} // namespace quenley
