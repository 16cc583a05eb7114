/*
 * Shows a short code as a row of one-character boxes that act as one field, and sorts pasted text
 * into a mobile number or a code. Typing moves the focus forward, Backspace moves it back, and an
 * event filter on every box takes over paste, Enter and the context menu. Results leave through
 * the callbacks in the options, and pasted text is handed to the owner rather than written into
 * the boxes. The leading boxes counted by the fixed option are read-only and are skipped by the
 * focus.
 */
#include "common/widgets/digit_code_boxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

#include "common/digits.h"
#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {

const QRegularExpression &wholeNumber() {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

// An optional 0 or +98, a 9, a second digit and eight more, with up to two separators between
// them. It has no anchors, so it finds a number anywhere in the text.
const QRegularExpression &mobilePattern() {
    static const QRegularExpression re(QStringLiteral(
        "(0|\\+98)?([ ]|,|-|[()]){0,2}9[1|2|3|4]([ ]|,|-|[()]){0,2}(?:[0-9]([ ]|,|-|[()]){0,2}){8}"));
    return re;
}

}  // namespace

// The text must be digits with at most a sign in front, and must fit 64 bits, or nothing is
// returned. The mobile test comes first: +989120000000 keeps its last nine digits, 120000000, and
// becomes 09120000000. Otherwise a text of six characters, such as 482913, is returned unchanged.
std::optional<QString> pastedPhoneOrCode(const QString &clipboardText) {
    bool ok = false;
    if (!wholeNumber().match(clipboardText).hasMatch()) return std::nullopt;
    clipboardText.toLongLong(&ok);
    if (!ok) return std::nullopt;
    if (mobilePattern().match(toAsciiDigits(clipboardText)).hasMatch()) {
        return QStringLiteral("09") + clipboardText.right(9);
    }
    if (clipboardText.size() == 6) return clipboardText;
    return std::nullopt;
}

DigitCodeBoxes::DigitCodeBoxes(DigitCodeBoxesOptions options, const QString &text, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    // Digits read left to right whatever the page's direction.
    setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    row->addStretch(1);
    for (int i = 0; i < options_.count; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("codeBox%1").arg(i));
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(kBoxWidth, 56);
        box->setFont(appFont(26, true));
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        box->setLayoutDirection(Qt::LeftToRight);
        box->setContextMenuPolicy(Qt::DefaultContextMenu);
        if (options_.obscure) box->setEchoMode(QLineEdit::Password);
        // With fixed at 2, boxes 0 and 1 can be neither edited nor focused.
        const bool fixed = i < options_.fixed;
        box->setReadOnly(fixed);
        if (fixed) box->setFocusPolicy(Qt::NoFocus);
        box->installEventFilter(this);
        // textEdited comes from the user's edits, not from setText, so fillCodeBoxes neither moves
        // the focus nor calls onComplete.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &t) {
            if (t.isEmpty()) return;
            if (i == count() - 1) {
                // Tells that the last box was filled; earlier boxes may still be empty.
                if (options_.onComplete) options_.onComplete();
            } else {
                boxes_[static_cast<std::size_t>(i + 1)]->setFocus(Qt::TabFocusReason);
            }
        });
        boxes_.push_back(box);
        row->addWidget(box);
    }
    row->addStretch(1);
    fillCodeBoxes(text);
    restyle();
    followTheme(this, [this] { restyle(); });
}

// Writes every box, the fixed ones included. "12" in four boxes gives 1, 2 and two empty ones, and
// characters past the last box are ignored.
void DigitCodeBoxes::fillCodeBoxes(const QString &text) {
    for (int i = 0; i < count(); ++i) {
        boxes_[static_cast<std::size_t>(i)]->setText(i < text.size() ? text.mid(i, 1) : QString());
    }
}

// Empty boxes add nothing, so the result can be shorter than count(), and 1, empty, 3 reads as
// "13".
QString DigitCodeBoxes::enteredCode() const {
    QString out;
    for (QLineEdit *b : boxes_) out += b->text();
    return out;
}

void DigitCodeBoxes::focusFirstEmpty() {
    for (int i = options_.fixed; i < count(); ++i) {
        if (boxes_[static_cast<std::size_t>(i)]->text().isEmpty()) {
            boxes_[static_cast<std::size_t>(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // With every box filled the last one gets the focus.
    if (!boxes_.empty()) boxes_.back()->setFocus(Qt::OtherFocusReason);
}

void DigitCodeBoxes::pastePhoneOrCodeFromClipboard() {
    const QString text = QApplication::clipboard()->text();
    std::optional<QString> usable = pastedPhoneOrCode(text);
    // Text that is neither a number nor a code is dropped silently.
    if (usable && options_.onPaste) options_.onPaste(*usable);
}

bool DigitCodeBoxes::eventFilter(QObject *watched, QEvent *event) {
    auto *box = qobject_cast<QLineEdit *>(watched);
    const auto it = std::find(boxes_.begin(), boxes_.end(), box);
    // Events of anything that is not one of the boxes go on to the base class.
    if (!box || it == boxes_.end()) return QWidget::eventFilter(watched, event);
    const int i = static_cast<int>(it - boxes_.begin());
    switch (event->type()) {
        case QEvent::FocusIn:
            current_ = i;
            // A typed digit replaces the one already there.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
            update();
            break;
        case QEvent::FocusOut:
            // Only the box that is still current clears the mark, so a box focused meanwhile keeps
            // it.
            if (current_ == i) current_ = -1;
            update();
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Paste)) {
                pastePhoneOrCodeFromClipboard();
                // The event stops here even when the clipboard held nothing usable; otherwise the
                // box would paste for itself and keep a single character.
                return true;
            }
            if (key->key() == Qt::Key_Backspace) {
                // With fixed at 1, box 2 clears itself and moves to box 1, while box 1 has no
                // editable box before it and leaves the key to the line edit.
                if (i - 1 >= options_.fixed && i - 1 >= 0) {
                    // The box's own text goes first; the focus then steps back.
                    const bool hadText = !box->text().isEmpty() && !box->isReadOnly();
                    if (hadText) box->clear();
                    boxes_[static_cast<std::size_t>(i - 1)]->setFocus(Qt::BacktabFocusReason);
                    return true;
                }
                break;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter submits from the last box only and without Shift, but it is swallowed in
                // every box.
                if (!(key->modifiers() & Qt::ShiftModifier) && i == count() - 1 && options_.onSubmit) {
                    options_.onSubmit();
                }
                return true;
            }
            break;
        }
        case QEvent::ContextMenu: {
            auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            QMenu *menu = box->createStandardContextMenu();
            for (QAction *action : menu->actions()) {
                if (action->objectName() == QLatin1String("edit-paste")) {
                    // Drops the line edit's own paste so that the menu takes the same path as the
                    // keyboard, and enables the entry whatever state Qt gave it.
                    action->disconnect();
                    action->setEnabled(true);
                    connect(action, &QAction::triggered, this, [this] { pastePhoneOrCodeFromClipboard(); });
                }
            }
            // The caller owns this menu, and popup returns at once, so the menu has to delete
            // itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(menuEvent->globalPos());
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// The colours are written into the style text as values, so it must be built again at each theme
// change. Set on the parent, it reaches all the boxes.
void DigitCodeBoxes::restyle() {
    const QString text = cssColor(AppColors::text);
    const QString fill = cssColor(AppColors::fieldFill);
    const QString focus = cssColor(kit_colors::blue);
    setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid transparent;"
                                 " border-radius: 8px; }"
                                 "QLineEdit:focus { border: 2px solid %3; }"
                                 "QLineEdit[readOnly=\"true\"] { color: %4; }")
                      .arg(text, fill, focus, cssColor(AppColors::secondaryText)));
}

}  // namespace kelvaro
