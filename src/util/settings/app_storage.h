#pragma once

#include <QStringList>

#include <vector>

namespace quenley {

/// A tree of named texts that is stored as one XML document with the root "Configuration".
///
/// A path is element names joined by "/"; characters that an element name cannot have become "_".
/// Reading gives the default for a value that is missing or cannot be converted.
class TAppStorage
{
public:
    bool Exists(const QString& path) const;
    QStringList ChildNames(const QString& path) const;
    /// Removes the value and everything below it.
    void Delete(const QString& path);

    QString ReadString(const QString& path, const QString& defaultValue = {}) const;
    int ReadInteger(const QString& path, int defaultValue = 0) const;
    bool ReadBoolean(const QString& path, bool defaultValue = false) const;
    QByteArray ReadBinary(const QString& path) const;

    void WriteString(const QString& path, const QString& value);
    void WriteInteger(const QString& path, int value);
    void WriteBoolean(const QString& path, bool value);
    void WriteBinary(const QString& path, const QByteArray& value);

    /// UTF-8.
    QByteArray SaveToXml() const;
    /// Replaces the content. Throws Error, and changes nothing, when the text is no such document.
    void LoadFromXml(const QByteArray& xml);

    struct TNode
    {
        QString Name;
        QString Text = {};
        std::vector<TNode> Children = {};
    };

private:
    const TNode* Find(const QString& path) const;
    TNode& Ensure(const QString& path);

    TNode FRoot{"Configuration"};
};

} // namespace quenley
