/*
 * Shows HTML as read-only text whose height follows its content. The text is measured at the
 * widget's width, and the result feeds the size hint and, on each resize, the fixed height.
 * Resource requests are counted and answered with an empty value or one clear pixel.
 */
#include "common/widgets/inert_rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>

namespace kelvaro {

InertRichText::InertRichText(QWidget *parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    document()->setDocumentMargin(0);
}

void InertRichText::setHtmlText(const QString &html) {
    setHtml(html);
    updateGeometry();
}

QVariant InertRichText::loadResource(int type, const QUrl &) {
    ++refused_;
    // A refused picture takes no room and shows no broken-picture mark.
    if (type == QTextDocument::ImageResource) {
        QImage none(1, 1, QImage::Format_ARGB32);
        none.fill(Qt::transparent);
        return none;
    }
    return {};
}

void InertRichText::doSetSource(const QUrl &, QTextDocument::ResourceType) {
    // Never navigates: the text stays what it was given.
}

// Lays the live document out at the asked width, reads its height and puts the old width back, so
// a query leaves the shown layout as it was. A content height of 40.3 gives 41, plus 2 spare
// pixels: 43.
int InertRichText::heightForWidth(int width) const {
    QTextDocument *doc = document();
    const qreal old = doc->textWidth();
    doc->setTextWidth(width);
    const int h = int(std::ceil(doc->size().height()));
    doc->setTextWidth(old);
    return h + 2;
}

QSize InertRichText::sizeHint() const {
    const int w = width() > 0 ? width() : 300;
    return {w, heightForWidth(w)};
}

void InertRichText::resizeEvent(QResizeEvent *event) {
    QTextBrowser::resizeEvent(event);
    const int h = heightForWidth(event->size().width());
    // The new height brings another resize at the same width; the comparison ends that cycle.
    if (h != height()) setFixedHeight(h);
}

}  // namespace kelvaro
