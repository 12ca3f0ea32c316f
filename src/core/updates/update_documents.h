#pragma once

#include "platform/xml/xml.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

// The three kinds of document in a database update package. Attributes that are missing read as empty or false.

namespace quenley {

struct TModuleVersionPair
{
    QString MinVersion;
    QString MaxVersion;
};

/// By module, the versions from which an update can start.
class TDatabaseModuleVersions : public QMap<QString, TModuleVersionPair>
{
public:
    /// The minimum is included, the maximum is not.
    bool SupportsVersion(const QString& module, const QString& version) const;
    /// Adds the range, or widens the one listed.
    void UpdateModuleVer(const QString& module, const QString& minVersion, const QString& maxVersion);

    /// Both take the element that holds the list.
    void ParseXML(const xml::Element& parent);
    void GetXML(const xml::Element& parent) const;
};

/// The script at FileName lifts Module from OldVersion to NewVersion.
struct TDatabaseQueryItem
{
    QString Module;
    QString FileName;
    QString OldVersion;
    QString NewVersion;
};

struct TDatabaseUpdateStep
{
    QString Name;
    QList<TDatabaseQueryItem> Queries = {};
    TDatabaseModuleVersions DatabaseModuleVersions = {};

    /// The scripts that lead on from that version, in the order in which they must run.
    QList<TDatabaseQueryItem> Chain(const QString& module, QString version) const;
};

/// The index.
struct TDatabaseUpdates
{
    Q_DECLARE_TR_FUNCTIONS(TDatabaseUpdates)

public:
    QList<TDatabaseUpdateStep> DatabaseSteps;
    TDatabaseModuleVersions DatabaseModuleVersions;
    QMap<QString, QString> ACLs; ///< The path of each module's rights document.

    /// A document with another root gives an empty index.
    static TDatabaseUpdates FromXML(const xml::Element& root);
    xml::Document GetXML() const;
};

/// A script: the statements of one version increment.
struct TDatabaseUpdateItem
{
    QString Name;
    QString Module;
    QString OldVersion;
    QString NewVersion;
    QStringList Statements = {};

    static TDatabaseUpdateItem FromXML(const xml::Element& root);
    xml::Document GetXML() const;
};

/// A permission code and the levels that may be given for it.
struct TACLAccessLevel
{
    static constexpr int kAvailableEverywhere = 3;

    QString Shif;
    bool ACL_N = false;
    bool ACL_R = false;
    bool ACL_W = false;
    bool FOR_CONTRACTORS = false;
    int AVAILABLE_IN = kAvailableEverywhere;
};

/// A table ("T"), view ("V") or procedure ("P") and the code that governs it.
struct TACLAccessRelation
{
    QString RelName;
    QString RelType;
    QString AclShif = {};
    QString DefaultACL = "N";
    bool AclRW = false;
};

/// A rights document.
struct TDatabaseACL
{
    QList<TACLAccessLevel> AccessLevels;
    QList<TACLAccessRelation> AccessRelations;

    /// A document with another root gives an empty one.
    static TDatabaseACL FromXML(const xml::Element& root);
    xml::Document GetXML() const;
};

} // namespace quenley
