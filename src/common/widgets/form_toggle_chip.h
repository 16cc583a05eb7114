#pragma once
// The chip of one form option on the file-form customisation screen: a raised card 35 high
// with a small icon and the option's title. Off: a blue check on a tinted card; on (hidden): a
// red cross on the warning colour. A tap flips it, tells onChanged, and the chip swells and
// settles again.

#include <QString>
#include <functional>

#include "common/widgets/small_controls.h"

class QVariantAnimation;

namespace kelvaro {

class FormToggleChip : public Tappable {
    Q_OBJECT
public:
    FormToggleChip(QString title, bool on, std::function<void(bool on)> onChanged = {},
                   QWidget *parent = nullptr);

    bool isOn() const { return on_; }
    QString title() const { return title_; }
    // 1 + 0.2 × the scale animation's value.
    double scale() const { return 1.0 + 0.2 * swell_; }
    // Forward, then (when it ends) backward.
    bool isAnimating() const;

    // The colours of the current flag, from the palette.
    QColor cardColour() const;
    QColor titleColour() const;
    QColor iconColour() const;
    AppIcon icon() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void flip();

    QString title_;
    bool on_;
    std::function<void(bool)> onChanged_;
    double swell_ = 0;
    QVariantAnimation *animation_;
};

}  // namespace kelvaro
