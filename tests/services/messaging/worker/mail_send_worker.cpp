// Sends the login's mail queue once, as the queue window's send does, or one message with the file ATTACHMENT straight
// to each ADDRESS, as a task's notice goes, on a database that the test keeps; the test kills it in the middle.
//
//   mail_send_worker HOST PORT DATABASE LOGIN ACCOUNT_PASSWORD_KEY [ATTACHMENT ADDRESS...]
//
// It prints "ready" once it has logged on, and at the end what it sent.

#include "services/messaging/messaging_service.h"
#include "support/sandbox.h"
#include "support/services/test_services.h"

#include <QApplication>
#include <QFile>
#include <QSettings>

#include <iostream>

int main(int argc, char** argv)
{
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 6) {
        std::cerr << "usage: mail_send_worker HOST PORT DATABASE LOGIN ACCOUNT_PASSWORD_KEY [ATTACHMENT ADDRESS...]\n";
        return 1;
    }
    try {
        quenley::RegisterMessaging();
        quenley::test::TestServices services(
            quenley::ConnectionOptions{.database = arguments[3], .host = arguments[1], .port = arguments[2].toInt()});
        services.start(arguments[4]);
        QSettings().setValue("Messaging/AccountPasswordKey", arguments[5]);
        std::cout << "ready" << std::endl;
        if (arguments.size() == 6) {
            const quenley::TQueueRun run = quenley::VelMessaging().SendQueuedMessages();
            std::cout << run.Sent << " sent\n";
        } else {
            const QString attachment = arguments[6];
            const auto read = [attachment] {
                QFile file(attachment);
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            };
            quenley::VelMessaging().SendMessage("Please confirm the balance.", "Confirmation", arguments.mid(7),
                                                {{"evidence.bin", "application/octet-stream", read}}, false, {});
            std::cout << "sent directly\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "Stopped: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
