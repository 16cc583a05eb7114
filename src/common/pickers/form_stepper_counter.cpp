/*
 * Shows a titled counter that the user steps with two buttons or the keyboard. Both ways go
 * through increment and decrement, which change the count, refresh the text and then tell the
 * owner. A value set by the owner takes another path and is not reported back.
 */
#include "common/pickers/form_stepper_counter.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::pickers {

FormStepperCounter::FormStepperCounter(const QString &title, int initial, std::function<void(int)> onChanged,
                                       QWidget *parent)
    : QWidget(parent), initial_(initial), count_(initial), onChanged_(std::move(onChanged)) {
    setLayoutDirection(Qt::RightToLeft);
    // Lets the row take focus by Tab or click; without focus it would get no key presses.
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(singleLineText(AppColors::text, title, 18), 1);

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("stepperBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(200, 45);
    // The colours are read inside the function, so each run of it picks up the current ones.
    followTheme(box, [box] {
        box->setStyleSheet(QStringLiteral("#stepperBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(cssColor(AppColors::surface), cssColor(AppColors::divider)));
    });
    auto *inner = new QHBoxLayout(box);
    inner->setContentsMargins(4, 2, 4, 2);
    auto button = [](AppIcon icon, std::function<void()> onTap) {
        RoundIconButtonOptions o;
        o.icon = icon;
        o.radius = 18;
        o.iconSize = 22;
        o.colour = kit_colors::darkBlue;
        o.iconColour = Qt::white;
        o.onTap = std::move(onTap);
        return new RoundIconButton(o);
    };
    plus_ = button(AppIcon::plus, [this] { increment(); });
    minus_ = button(AppIcon::minus, [this] { decrement(); });
    TextOptions t;
    t.size = 26;
    t.bold = true;
    t.alignment = Qt::AlignCenter;
    countView_ = new AppText(QString::number(count_), t);
    // Right to left: plus at the leading edge, minus at the far one.
    inner->addWidget(plus_);
    inner->addWidget(countView_, 1);
    inner->addWidget(minus_);
    row->addWidget(box);
}

void FormStepperCounter::setInitial(int initial) {
    // Compared with the last initial value, not with the count. With an initial 3 stepped up to 5,
    // another 3 leaves the 5 standing, while a 4 resets the count to 4.
    if (initial == initial_) {
        return;
    }
    initial_ = initial;
    count_ = initial;
    showCount();
}

void FormStepperCounter::increment() {
    ++count_;
    showCount();
    // The text is already up to date when the callback runs, and the callback may be empty.
    if (onChanged_) {
        onChanged_(count_);
    }
}

void FormStepperCounter::decrement() {
    // At 0 the count stays and the callback does not run. A negative initial value is shown as
    // given and can only be stepped up.
    if (count_ <= 0) {
        return;
    }
    --count_;
    showCount();
    if (onChanged_) {
        onChanged_(count_);
    }
}

void FormStepperCounter::showCount() {
    countView_->setFullText(QString::number(count_));
}

void FormStepperCounter::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Up:
            increment();
            break;
        case Qt::Key_Minus:
        case Qt::Key_Down:
            decrement();
            break;
        default:
            // The base class ignores keys it does not use, so they travel on to the parent;
            // returning here keeps accept() from stopping them.
            QWidget::keyPressEvent(event);
            return;
    }
    // Stops a handled key from also acting on a parent, such as an arrow key scrolling it. A minus
    // at 0 is taken as well.
    event->accept();
}

}  // namespace kelvaro::pickers
