#pragma once
// `HintBubble`: a short dark note under a view, pointing at it, for three seconds.

#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace kelvaro {

class HintBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    static constexpr int kGap = 10;
    static constexpr int kPointerWidth = 20;
    static constexpr int kPointerHeight = 10;
    static constexpr int kLifetimeMs = 3000;
    static constexpr int kAppearMs = 200;

    HintBubble(const QString &text, QWidget *overlay);
    QString text() const { return text_; }
    double appearance() const { return appearance_; }
    // Places the bubble's middle under the anchor's middle, 10 below its bottom edge.
    void placeUnder(const QWidget *anchor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF boxRect() const;

    QString text_;
    double appearance_ = 0;
    QVariantAnimation *appear_;
};

// Puts the bubble for the text under the anchor, in its window's overlay, and removes it after
// 3 s; nothing (nullptr) when the anchor is not on screen.
HintBubble *showHintBubble(QWidget *anchor, const QString &text);

}  // namespace kelvaro
