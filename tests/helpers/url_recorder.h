#pragma once
// Stands in for the system's link handlers: every URL the app asks the system to open, by
// scheme, is kept here instead of reaching a browser, dialer or mail program.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kelvaro::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() {
        for (const QString &scheme : schemes()) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override {
        for (const QString &scheme : schemes()) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    static QStringList schemes() {
        return {QStringLiteral("http"),   QStringLiteral("https"), QStringLiteral("tel"),
                QStringLiteral("mailto"), QStringLiteral("file"),  QStringLiteral("javascript"),
                QStringLiteral("smb")};
    }
};

}  // namespace kelvaro::test
