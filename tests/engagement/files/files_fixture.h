#pragma once

#include "engagement/files/attachments.h"
#include "engagement/model/engagement_fixture.h"
#include "support/folder_listing.h"
#include "ui/editors/vel_editors.h"
#include "ui/viewers/vel_viewer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quenley::test {

/// On the server: Anna and Ben are both on the engagement's team with full access everywhere, and work on B11.
class FilesFixture : public EngagementFixture
{
protected:
    FilesFixture() : EngagementFixture(TestServices::Server)
    {
        RegisterEditors();
        RegisterViewers();
        RegisterEngagementAttachments();
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        anna = services.addUser("ANNA", auditor);
        ben = services.addUser("BEN", auditor);
        auditID = addBareEngagement(db, methodID);
        for (const qint64 employee : {anna, ben})
            joinWithFullAccess(employee);
        paperID = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A",
                            {{"A", auditID}})
                      .toInt64();
    }

    /// A colleague who may only read engagements ("Work on engagements" at read), on the team with full access
    /// everywhere, as Anna and Ben.
    qint64 addReaderWithFullAccess(const QString& login)
    {
        const qint64 reader = services.addUser(login, {{"Audits", aclRead}});
        joinWithFullAccess(reader);
        return reader;
    }

    void joinWithFullAccess(qint64 employee)
    {
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", auditID}, {"E", employee}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                   {{"ID", root}, {"A", auditID}, {"E", employee}});
    }

    /// The papers' backups are the user's and stay in her documents; the process's later tests start without them, as
    /// they would alone.
    ~FilesFixture() override { QDir(userBackupFolder()).removeRecursively(); }

    TAuditDataItem& b11() { return paper("B.1", "B11"); }
    TAuditDataAttachments& filesOfB11() { return dynamic_cast<TAuditDataAttachments&>(b11().GetFileAttachments()); }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QByteArray readBack(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    /// "name|pinned|has content|last stored by" of B11's files, by name.
    QStringList storedFiles()
    {
        return db.rows("select F.FILE_NAME, F.FILE_PINNED, iif(F.FILE_DATA is null, 0, 1), E.EMPLOYEE_FIRSTNAME "
                       "from AD_AUDIT_STEP_ITEMS D join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID "
                       "left join EMPLOYEE E on E.EMPLOYEE_ID = F.LAST_UPDATED_BY "
                       "where D.ITEM_ID = :ITEM_ID and D.AUDIT_ID = :AUDIT_ID order by F.FILE_NAME",
                       {{"ITEM_ID", paperID}, {"AUDIT_ID", auditID}});
    }

    qint64 anna = -1, ben = -1;
    qint64 paperID = -1;
    QTemporaryDir folder;
    UiDriver& ui = services.ui;
};

} // namespace quenley::test
