#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace quenley::test {

/// An engagement file as it lies on disk, read with what its viewer reads: the two scripts of its lists.
class WrittenFile
{
public:
    explicit WrittenFile(const QString& folder) : dir(folder) {}

    /// The steps tree: the root section's element.
    QJsonObject steps() const
    {
        QString text = read("js/steps_json.js");
        text.remove(QRegularExpression("^var steps = ")).chop(1);
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }

    /// Every file that the search list offers, relative to "items".
    QStringList listedFiles() const
    {
        QStringList files;
        static const QRegularExpression file(R"re(file: "((?:[^"\\]|\\.)*)")re");
        for (const auto& match : file.globalMatch(read("js/files_json.js"))) {
            QString escaped = match.captured(1);
            escaped.replace("\\'", "'");
            files << QJsonDocument::fromJson(("[\"" + escaped + "\"]").toUtf8()).array().at(0).toString();
        }
        return files;
    }

    /// The papers of the tree at any depth, each its element.
    QList<QJsonObject> papers() const
    {
        QList<QJsonObject> found;
        collect(steps(), found);
        return found;
    }

    /// The sections below the root at any depth, by their IDs.
    QStringList sectionIDs() const
    {
        QStringList ids;
        const std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& step) {
            for (const QJsonValue& child : asList(step["Steps"].toObject()["Step"])) {
                ids << child.toObject()["ID"].toString();
                walk(child.toObject());
            }
        };
        walk(steps());
        return ids;
    }

    QString read(const QString& path) const
    {
        QFile file(dir.filePath(path));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool has(const QString& path) const { return QFileInfo(dir.filePath(path)).isFile(); }

    static QJsonArray asList(const QJsonValue& value)
    {
        if (value.isArray())
            return value.toArray();
        return value.isObject() ? QJsonArray{value} : QJsonArray{};
    }

    QDir dir;

private:
    static void collect(const QJsonObject& step, QList<QJsonObject>& found)
    {
        for (const QJsonValue& item : asList(step["Items"].toObject()["Item"]))
            found << item.toObject();
        for (const QJsonValue& child : asList(step["Steps"].toObject()["Step"]))
            collect(child.toObject(), found);
    }
};

} // namespace quenley::test
