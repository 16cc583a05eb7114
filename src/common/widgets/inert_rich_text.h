#pragma once
// Rich text from outside (a service's HTML) shown read-only: it loads no resource at all (no
// remote or local picture, no style sheet) and follows no link by itself. Its height follows
// the text at the width it is given.

#include <QTextBrowser>
#include <QVariant>

namespace kelvaro {

class InertRichText : public QTextBrowser {
    Q_OBJECT
public:
    explicit InertRichText(QWidget *parent = nullptr);
    void setHtmlText(const QString &html);
    // How many resources the text asked for (all refused).
    int refusedResources() const { return refused_; }

    QVariant loadResource(int type, const QUrl &name) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    int refused_ = 0;
};

}  // namespace kelvaro
