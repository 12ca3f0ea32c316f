#include "platform/office/host/server.h"

#include <QFile>
#include <QUrl>

#include <cstdio>

/// The child process in which LibreOffice runs. Its one argument is a private folder for the office's profile.
int main(int argc, char* argv[])
{
    using namespace quenley::office;
    if (argc != 2) {
        std::fputs("This program is started by Quenley.\n", stderr);
        return EXIT_FAILURE;
    }
    Channel channel;
    qputenv("SAL_LOK_OPTIONS", "unipoll");
    const QByteArray profile = QUrl::fromLocalFile(QFile::decodeName(argv[1])).toEncoded();
    lok::Office* office = lok::lok_cpp_init(LIBREOFFICE_PROGRAM_DIR, profile);
    if (!office)
        return EXIT_FAILURE;
    Server(*office, channel).run();
    endHost();
}
