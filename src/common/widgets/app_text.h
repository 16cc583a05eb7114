#pragma once
// The one family of text views every screen uses: the app font, the default size and the
// day or night text colour; plus the padding wrapper and the system-bar style call.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <optional>

#include "common/text_format.h"

namespace kelvaro {

inline constexpr int defaultTextSize = 18;

// Maps the app family onto an installed Persian font when it is not installed itself.
void installAppFont();

QFont appFont(double size = defaultTextSize, bool bold = false, const QString &family = QString());

struct TextOptions {
    std::optional<QColor> colour;
    std::optional<double> size;
    bool bold = false;
    std::optional<QString> fontFamily;
    std::optional<Qt::Alignment> alignment;
    std::optional<int> maxLines;
    bool ellipsis = false;
    std::optional<double> lineHeight;
    std::optional<double> styleFactor;
    QString key;
    std::optional<QMargins> padding;
    // One line only: a text too wide for its place is drawn smaller, down to this size, before
    // it is cut with the ellipsis (numbers read better whole).
    std::optional<double> leastSize;
    // The paragraph's direction; right to left unless the text is, say, a web address.
    Qt::LayoutDirection direction = Qt::RightToLeft;
};

// A text view; colour follows the palette when none is given. Elides after maxLines lines.
class AppText : public QLabel {
    Q_OBJECT
public:
    explicit AppText(const QString &text, TextOptions options = {}, QWidget *parent = nullptr);

    const TextOptions &options() const { return options_; }
    QString fullText() const { return full_; }
    void setFullText(const QString &text);
    QColor colour() const;
    // One line only: the font it is drawn in at the present width, and the text as drawn.
    QFont drawnFont() const;
    QString shownLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyStyle();

    QString full_;
    TextOptions options_;
};

// Lays out text in at most maxLines lines of the width, the last cut with an ellipsis.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines,
                        Qt::LayoutDirection direction = Qt::RightToLeft);

QWidget *appText(const QString &text, const TextOptions &options = {});
// Centred both ways in the space its parent gives it.
AppText *appTextVariant(const QColor &colour, const QString &text, TextOptions options = {});
// One line in the app font, weight 400, cut with an ellipsis.
AppText *singleLineText(const QColor &colour, const QString &text, double size);
// A centred paragraph that wraps, as the messages of full-page notices read.
AppText *centredParagraph(const QString &text, double size, bool bold, const QColor &colour, QWidget *parent);

// The view in empty space of the insets, or the view itself when none are given.
QWidget *wrapWithInsets(QWidget *view, const std::optional<QMargins> &insets);

// The desktop has no system bars: the call only records the style.
void setSystemBarsStyle(const QColor &colour, bool light);
QColor systemBarsColour();
bool systemBarsLight();

}  // namespace kelvaro
