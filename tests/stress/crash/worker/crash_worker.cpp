// The program's own operations, one after another, on a database that the crash test keeps: the test kills this
// process, or the server under it, at a moment of its choosing and then looks at what was stored.
//
//   crash_worker HOST PORT DATABASE LOGIN JOURNAL SEED RUN FIRST LAST PACKAGE AUDIT_ID
//
// Operations FIRST to LAST: papers saved from files (a text and a workbook), a checklist's answers saved together,
// copies of the engagement, imports of the methodology package and attached files.

#include "core/modules/engagement_manager.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/attachments.h"
#include "engagement/files/file_item.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/audit_data_methods.h"
#include "methodology/model/root/audit_method.h"
#include "platform/system/files.h"
#include "stress/crash/crash_operations.h"
#include "support/app/test_app.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <iostream>

namespace quenley::test::crash {
namespace {

class Worker
{
public:
    Worker(const QStringList& arguments)
        : m_services(ConnectionOptions{.database = arguments[3], .host = arguments[1], .port = arguments[2].toInt()}),
          m_login(arguments[4]),
          m_journal(arguments[5]),
          m_seed(arguments[6].toULongLong()),
          m_run(arguments[7].toInt()),
          m_first(arguments[8].toInt()),
          m_last(arguments[9].toInt()),
          m_package(arguments[10]),
          m_auditID(arguments[11].toLongLong())
    {
        m_services.ui.onOtherDialog([](QWidget& dialog) {
            std::cerr << "Unexpected dialog: " << dialog.windowTitle().toStdString() << '\n';
            std::_Exit(3);
        });
    }

    void run()
    {
        m_services.start(m_login);
        engagement().LoadRootStep();
        m_journal.line("ready " + QByteArray::number(m_run));
        for (int number = m_first; number <= m_last; ++number) {
            const Operation operation = operationOf(m_seed, number);
            m_journal.line("begin " + QByteArray::number(number) + ' ' + kOperationNames[int(operation)]);
            perform(operation, number);
            m_journal.line("done " + QByteArray::number(number));
        }
    }

private:
    TAuditDataMethod& engagement() { return dynamic_cast<TAuditDataMethod&>(AuditApp->Audits().OpenAudit(m_auditID)); }

    TAuditDataItem& paper(const QString& sectionCode, const QString& code)
    {
        return paperOf(engagement(), sectionCode, code);
    }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = m_folder.filePath(name);
        replaceFile(path, content);
        return path;
    }

    void perform(Operation operation, int number)
    {
        switch (operation) {
        case Operation::Text:
            paper("B.1", "B14").LoadFromFile(file("text.txt", contentOf(number)));
            break;
        case Operation::Workbook:
            paper("B.1", "B15").LoadFromFile(file("workbook.xlsx", contentOf(number)));
            break;
        case Operation::Answers: {
            auto& checklist = dynamic_cast<TAuditDataItemChecklist&>(paper("A", "A1"));
            checklist.CheckLoaded();
            checklist.SetCachedUpdates(true);
            // Odd saves answer the first question Yes and the second No, even ones the other way round.
            const bool odd = number % 2 == 1;
            for (const auto& [id, element] : checklist.ElementsByID()) {
                auto* question = dynamic_cast<TAuditDataItemChecklistItems*>(element);
                if (question && question->Name == "Known client?")
                    question->SetValue(odd ? itsYes : itsNo);
                else if (question && question->Name == "Fees agreed?")
                    question->SetValue(odd ? itsNo : itsYes);
            }
            checklist.Save();
            break;
        }
        case Operation::Copy:
            m_services.ui.expectDialog<TAuditDataMethodsCopyAudit>(
                [this](TAuditDataMethodsCopyAudit& dialog) { m_services.ui.trigger(dialog, "acCopy"); });
            if (!TAuditLifecycle().CopyAudit(m_auditID))
                throw Error("The engagement was not copied");
            break;
        case Operation::Import:
            TAuditStructMethods::ImportMethodFromFile(m_package, {});
            break;
        case Operation::Attach: {
            auto& files = dynamic_cast<TAuditDataAttachments&>(paper("B.1", "B11").GetFileAttachments());
            const QString name = QString("attached-%1.bin").arg(number);
            files.NewFromFile(file(name, contentOf(number)), name);
            break;
        }
        }
    }

    TestApp m_services;
    QString m_login;
    Journal m_journal;
    quint64 m_seed;
    int m_run, m_first, m_last;
    QString m_package;
    qint64 m_auditID;
    QTemporaryDir m_folder;
};

} // namespace
} // namespace quenley::test::crash

int main(int argc, char** argv)
{
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 12) {
        std::cerr << "usage: crash_worker HOST PORT DATABASE LOGIN JOURNAL SEED RUN FIRST LAST PACKAGE AUDIT_ID\n";
        return 1;
    }
    try {
        quenley::test::crash::Worker(arguments).run();
    } catch (const std::exception& error) {
        std::cerr << "Stopped: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
