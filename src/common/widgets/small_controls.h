#pragma once
// Small stateless controls pages build their content from.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QMargins>
#include <QPainterPath>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "common/enums.h"
#include "common/widgets/icons.h"

class QPainter;
class QPainterPath;
class QVariantAnimation;

namespace kelvaro {

// A soft shadow under the shape, deeper with the elevation (none at 0).
void paintShadow(QPainter &painter, const QPainterPath &shape, double elevation);

// A widget that runs onTap on a click released inside it.
class Tappable : public QWidget {
    Q_OBJECT
public:
    explicit Tappable(QWidget *parent = nullptr);
    std::function<void()> onTap;
    std::function<void()> onLongPress;  // long press or secondary click
    bool tapEnabled = true;

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
    qint64 pressedAt_ = 0;
};

// The side of a loading indicator's box for a size step: 18, 25, 35, 55, and 85 from the fifth on.
int indicatorSide(int step);
inline int indicatorSide(IndicatorSize size) {
    return indicatorSide(static_cast<int>(size));
}

class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(IndicatorSize size = IndicatorSize::normal, std::optional<QColor> colour = {},
                              double strokeWidth = 4, QWidget *parent = nullptr);
    // A step given as a number (0 = small … 4 and beyond = 85).
    LoadingIndicator(int step, std::optional<QColor> colour, double strokeWidth, QWidget *parent = nullptr);
    QColor colour() const { return colour_; }
    double strokeWidth() const { return stroke_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor colour_;
    double stroke_;
    QVariantAnimation *turn_;
};

// A red indicator and "لطفا منتظر بمانید ..." in bold.
class WaitRow : public QWidget {
    Q_OBJECT
public:
    explicit WaitRow(QWidget *parent = nullptr);
};

inline const QString kPleaseWaitText = QStringLiteral("لطفا منتظر بمانید ...");

// A dark layer over a round picture that grows with the part already sent.
class UploadProgressShade : public QWidget {
    Q_OBJECT
public:
    UploadProgressShade(int total, int sent, int radius, QWidget *parent = nullptr);
    void setProgress(int total, int sent);
    // The layer's current height (animates over 50 ms towards sent ÷ total × 120).
    double shadeExtent() const { return extent_; }
    double targetExtent() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int total_;
    int sent_;
    int radius_;
    double extent_ = 0;
    QVariantAnimation *anim_;
};

class AddTile : public Tappable {
    Q_OBJECT
public:
    explicit AddTile(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

struct ColorDotOptions {
    std::function<void()> onTap;
    int index = 0;
    std::function<std::optional<QColor>(int)> colourOf;
    std::optional<QColor> colour;
    double diameter = 40;
    double ringWidth = 0;
    bool selected = false;
    std::optional<QColor> accent;
    double checkSize = 22;
};

class ColorDot : public Tappable {
    Q_OBJECT
public:
    explicit ColorDot(ColorDotOptions options, QWidget *parent = nullptr);
    QColor fillColour() const;
    // The check mark's size as drawn: checkSize in the ring form, 22 otherwise.
    double effectiveCheckSize() const;
    void setSelected(bool selected);
    bool selected() const { return options_.selected; }
    double checkOpacity() const { return checkOpacity_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorDotOptions options_;
    double checkOpacity_;
    QVariantAnimation *fade_;
};

struct RoundIconButtonOptions {
    std::function<void()> onTap;
    double radius = 20;
    QColor colour = Qt::white;
    AppIcon icon = AppIcon::none;
    double iconSize = 22;
    QColor iconColour = Qt::black;
    std::optional<double> elevation;
    std::optional<QMargins> margin;
    std::optional<double> width;
    std::optional<double> height;
};

class RoundIconButton : public Tappable {
    Q_OBJECT
public:
    explicit RoundIconButton(RoundIconButtonOptions options, QWidget *parent = nullptr);
    AppIcon icon() const { return options_.icon; }
    void setIcon(AppIcon icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoundIconButtonOptions options_;
};

struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
};

// The rectangle's outline with each corner rounded by its own radius (0: square).
QPainterPath roundedPath(const QRectF &r, const CornerRadii &c);

struct AppButtonOptions {
    std::optional<double> width;  // none: as wide as the layout gives
    double height = 50;
    std::optional<QColor> colour;
    std::optional<QColor> textColour;
    std::optional<double> cornerRadius;
    QMargins margin;
    QString text;
    std::function<void()> onTap;
    std::optional<double> textSize;
    bool enabled = true;
    std::optional<double> elevation;
    std::optional<CornerRadii> borderRadius;
    bool tapFlag = true;
};

class AppButton : public Tappable {
    Q_OBJECT
public:
    explicit AppButton(AppButtonOptions options, QWidget *parent = nullptr);
    void setText(const QString &text);
    void setButtonEnabled(bool enabled);
    // Shows the busy form ("لطفا منتظر بمانید ...", disabled) or restores the own text.
    void setBusy(bool busy);
    QString text() const;
    bool isButtonEnabled() const { return options_.enabled && !busy_; }
    QColor cardColour() const;
    QColor currentTextColour() const;
    CornerRadii corners() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppButtonOptions options_;
    bool busy_ = false;
};

// One entry of a menu.
struct MenuEntry {
    QString label;
    std::optional<int> index;
    std::optional<QString> value;
    AppIcon icon = AppIcon::none;
    std::optional<QColor> labelColour;
    std::optional<QColor> iconColour;
    std::optional<double> labelSize;
};

// The common entry: a label, the index its menu hands back, an optional icon.
inline MenuEntry menuEntry(QString label, int index, AppIcon icon = AppIcon::none) {
    MenuEntry e;
    e.label = std::move(label);
    e.index = index;
    e.icon = icon;
    return e;
}

// Draws one menu entry, 55 high.
class MenuRow : public Tappable {
    Q_OBJECT
public:
    MenuRow(std::function<void()> onTap, MenuEntry entry, QWidget *parent = nullptr);
    const MenuEntry &entry() const { return entry_; }
    bool hasSeparator() const { return entry_.icon == AppIcon::none; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MenuEntry entry_;
};

// Draws its image 0.5 wider and higher than its box, centred, hiding hairline gaps between
// neighbouring wall images.
class BleedImage : public QWidget {
    Q_OBJECT
public:
    explicit BleedImage(QImage image, double unusedA = 0, double unusedB = 0, QWidget *parent = nullptr);
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
};

// An asynchronous callback that does nothing.
QCoro::Task<> asyncNoop(QVariant value);

// Forwards one value to the held callback.
class CallbackRelay {
public:
    explicit CallbackRelay(std::function<void(const QVariant &)> callback) : callback_(std::move(callback)) {}
    QCoro::Task<> call(QVariant value);

private:
    std::function<void(const QVariant &)> callback_;
};

}  // namespace kelvaro
