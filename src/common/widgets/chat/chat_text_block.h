#pragma once
// The text of a chat bubble: the runs of linkSpans laid out as one text, links drawn blue and
// opened by a tap, at most a number of lines with an ellipsis. The text is drawn as plain runs,
// never read as markup.

#include <QMargins>
#include <QTextLayout>
#include <QWidget>
#include <optional>
#include <vector>

#include "common/link_spans.h"

namespace kelvaro {

class ChatTextBlock : public QWidget {
    Q_OBJECT
public:
    // maxLines 0: no limit. Alignment absent: the start of the line (right in right-to-left);
    // left and right without AlignAbsolute mean start and end, as in Qt.
    ChatTextBlock(std::vector<TextRun> runs, int maxLines, std::optional<Qt::Alignment> alignment = {},
                  QWidget *parent = nullptr);

    const std::vector<TextRun> &runs() const { return runs_; }
    // The link run drawn under the point, or none.
    const TextRun *linkRunAt(const QPoint &point) const;
    // The text as laid out at the current width: cut and ended with "…" when it overflowed.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Laid;
    // Lays the runs out in the width: the lines, their tops, and how much of the text is shown.
    void layOut(int width, Laid &laid) const;
    void fillLayout(QTextLayout &layout, qsizetype shownLength, bool ellipsis) const;
    int lineStep(const QTextLine &line) const;
    const Laid &laidOut() const;

    std::vector<TextRun> runs_;
    QString text_;
    int maxLines_;
    Qt::Alignment alignment_;
    const TextRun *pressed_ = nullptr;
    mutable std::shared_ptr<Laid> laid_;
};

// The runs of linkSpans as a ChatTextBlock; an empty text as the kit's plain text view.
// Padding, when given, surrounds the view.
QWidget *chatTextBlock(const QColor &colour, int maxLines, const QString &text, double fontSize,
                       std::optional<Qt::Alignment> alignment = {}, bool bold = false,
                       std::optional<double> lineHeight = {}, std::optional<QMargins> padding = {});

}  // namespace kelvaro
