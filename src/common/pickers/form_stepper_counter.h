#pragma once
// `FormStepperCounter`: a stepper input of a form: its title and, at the row's end, a box with
// plus, the count and minus. The count never goes below 0 through the buttons and has no upper
// limit; every change is reported with the new count. The plus and minus keys (and up and down)
// step it as the buttons do.

#include <QString>
#include <QWidget>
#include <functional>

namespace kelvaro {
class AppText;
class RoundIconButton;
}

namespace kelvaro::pickers {

class FormStepperCounter : public QWidget {
    Q_OBJECT
public:
    FormStepperCounter(const QString &title, int initial, std::function<void(int)> onChanged,
                       QWidget *parent = nullptr);

    int count() const { return count_; }
    // The form redraws the counter with an initial number: a new one resets the count.
    void setInitial(int initial);

    RoundIconButton *plusButton() const { return plus_; }
    RoundIconButton *minusButton() const { return minus_; }
    AppText *countView() const { return countView_; }

    void increment();
    void decrement();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showCount();

    int initial_;
    int count_;
    std::function<void(int)> onChanged_;
    RoundIconButton *plus_;
    RoundIconButton *minus_;
    AppText *countView_;
};

}  // namespace kelvaro::pickers
