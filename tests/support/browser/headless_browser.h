#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quenley::test {

/// Headless Chromium driven through chromedriver's WebDriver protocol, for pages opened from disk.
class HeadlessBrowser
{
public:
    /// Extra switches go to Chromium as they stand, after the ones every run needs.
    explicit HeadlessBrowser(const QStringList& switches = {});
    ~HeadlessBrowser();

    void open(const QUrl& url);
    /// Runs the script's body in the page and returns what it returns.
    QJsonValue run(const QString& script, const QJsonArray& arguments = {});
    /// The messages of level SEVERE that the pages wrote to the console since the last call: script errors, files
    /// that could not be loaded.
    QStringList errors();
    /// A picture of the window as PNG, saved under the build's screenshots with that name.
    void screenshot(const QString& name);

private:
    QJsonValue command(const QByteArray& method, const QString& path, const QJsonValue& body = {});

    QProcess m_driver;
    int m_port = 0;
    QString m_session;
};

} // namespace quenley::test
