#pragma once
// A row of one-character boxes for numbers typed digit by digit: the mobile number (11 boxes,
// the first two fixed), the one-time code (6) and the passcode (4, obscured). The focus walks
// from box to box; the row's own paste recognises a mobile number or a six-digit code.

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kelvaro {

struct DigitCodeBoxesOptions {
    int count = 6;
    // The first `fixed` boxes are shown but cannot be edited or reached by Backspace.
    int fixed = 0;
    // Enter (without Shift) or the keyboard's done action in the last box.
    std::function<void()> onSubmit;
    // A character typed into the last box.
    std::function<void()> onComplete;
    // The paste found a usable text.
    std::function<void(const QString &)> onPaste;
    bool obscure = false;
};

// What the row's paste hands on for a clipboard text: "09" and the last nine characters for a
// mobile number, a six-character number as it is, else none. Only a whole number (a leading
// sign allowed, no blanks) is looked at.
std::optional<QString> pastedPhoneOrCode(const QString &clipboardText);

class DigitCodeBoxes : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 45;
    static constexpr int kGap = 1;

    explicit DigitCodeBoxes(DigitCodeBoxesOptions options, const QString &text = QString(),
                            QWidget *parent = nullptr);

    // Character i into box i; characters beyond the last box are dropped, the rest emptied.
    void fillCodeBoxes(const QString &text);
    // The texts of all boxes in order.
    QString enteredCode() const;

    int count() const { return static_cast<int>(boxes_.size()); }
    QLineEdit *box(int i) const { return boxes_.at(static_cast<std::size_t>(i)); }
    // The box that has the focus, -1 when none.
    int currentBox() const { return current_; }
    // Gives the first editable empty box (or the last) the focus.
    void focusFirstEmpty();

    // The clipboard's plain text through pastedPhoneOrCode to onPaste.
    void pastePhoneOrCodeFromClipboard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();

    DigitCodeBoxesOptions options_;
    std::vector<QLineEdit *> boxes_;
    int current_ = -1;
};

}  // namespace kelvaro
