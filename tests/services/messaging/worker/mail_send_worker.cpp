// Sends the login's mail queue once, as the queue window's send does, on a database that the test keeps; the test
// kills it in the middle of the run.
//
//   mail_send_worker HOST PORT DATABASE LOGIN ACCOUNT_PASSWORD_KEY

#include "services/messaging/messaging_service.h"
#include "support/sandbox.h"
#include "support/services/test_services.h"

#include <QApplication>
#include <QSettings>

#include <iostream>

int main(int argc, char** argv)
{
    static const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 6) {
        std::cerr << "usage: mail_send_worker HOST PORT DATABASE LOGIN ACCOUNT_PASSWORD_KEY\n";
        return 1;
    }
    try {
        quenley::RegisterMessaging();
        quenley::test::TestServices services(
            quenley::ConnectionOptions{.database = arguments[3], .host = arguments[1], .port = arguments[2].toInt()});
        services.start(arguments[4]);
        QSettings().setValue("Messaging/AccountPasswordKey", arguments[5]);
        const quenley::TQueueRun run = quenley::VelMessaging().SendQueuedMessages();
        std::cout << run.Sent << " sent\n";
    } catch (const std::exception& error) {
        std::cerr << "Stopped: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
