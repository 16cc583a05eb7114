/*
 * Builds a rounded input field around either a one-line or a multi-line editor, and a field that
 * drops a list of matching suggestions below itself. In the first, the constructor settles which
 * editor exists, and later calls go to that one. In the second, each text change runs the caller's
 * callback, filters the options again and replaces the open list with a new one. The list is a
 * child of the window and not of the field, so the field has to close it itself, also on
 * destruction.
 */
#include "common/widgets/filled_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

// Creates exactly one editor: line_ when maxLines is 1, multi_ for any other value. The rest of
// the class relies on this and uses multi_ without a check whenever line_ is null.
FilledTextField::FilledTextField(FilledTextFieldOptions options, QWidget *parent)
    : FieldFrame(parent), options_(std::move(options)) {
    keyboard_ = effectiveKeyboard(options_.keyboardType, options_.maxLines);
    if (forcesRightToLeft()) {
        setLayoutDirection(Qt::RightToLeft);
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 4, 14, 4);
    QWidget *editor = nullptr;
    const int lineHeight = QFontMetrics(appFont(options_.textSize)).lineSpacing();
    // With ownFormatters set, the caller's list replaces the default, even when it is empty;
    // otherwise only textTransformFormat runs and the caller's list is not used.
    std::vector<InputFormatter> formatters =
        options_.ownFormatters ? options_.formatters : std::vector<InputFormatter>{textTransformFormat};
    if (options_.maxLines == 1) {
        line_ = new QLineEdit;
        line_->setFrame(false);
        line_->setAlignment(options_.textAlign);
        line_->setFixedHeight(lineHeight + 14);
        line_->setPlaceholderText(options_.hint);
        if (options_.maxLength) {
            line_->setMaxLength(*options_.maxLength);
        }
        if (options_.obscure) {
            line_->setEchoMode(QLineEdit::Password);
        }
        // textChanged also fires for changes made in code, so setText reaches onChanged too. A
        // handler that sets a different text is called again from within itself.
        connect(line_, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (options_.onChanged) {
                options_.onChanged(t);
            }
        });
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            if (options_.onSubmitted) {
                options_.onSubmitted(line_->text());
            }
        });
        attachFormatters(line_, formatters);
        editor = line_;
    } else {
        multi_ = new QPlainTextEdit;
        multi_->setFrameShape(QFrame::NoFrame);
        multi_->setPlaceholderText(options_.hint);
        // The height follows minLines and stays fixed: with a line height of 30 and three lines it
        // is 30 * 3 + 14 = 104. Zero or a negative minLines counts as one line.
        multi_->setFixedHeight(lineHeight * std::max(1, options_.minLines) + 14);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (options_.onChanged) {
                options_.onChanged(multi_->toPlainText());
            }
        });
        attachFormatters(multi_, formatters);
        editor = multi_;
    }
    Qt::InputMethodHints hints = inputHintsFor(keyboard_);
    if (options_.obscure) {
        // Masking on screen is not enough: these hints ask the input method not to suggest or
        // store what is typed.
        hints |= Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData;
    }
    editor->setInputMethodHints(hints);
    if (forcesRightToLeft()) {
        editor->setLayoutDirection(Qt::RightToLeft);
    }
    // The editor was made without a parent; adding it to the layout makes this field its owner.
    col->addWidget(editor);
    watch(editor);
    followTheme(this, [this] { applyStyle(); });
}

// Looks at the kind the caller passed, not at keyboard_, which effectiveKeyboard worked out from
// the kind and the number of lines.
bool FilledTextField::forcesRightToLeft() const {
    return !options_.keyboardType || *options_.keyboardType == KeyboardKind::text;
}

QString FilledTextField::text() const {
    return line_ ? line_->text() : multi_->toPlainText();
}

void FilledTextField::setText(const QString &text) {
    if (line_) {
        line_->setText(text);
    } else {
        multi_->setPlainText(text);
    }
}

void FilledTextField::setError(bool error) {
    options_.error = error;
    update();
}

QColor FilledTextField::fillColour() const {
    return AppColors::fieldFill;
}

QColor FilledTextField::outlineColour() const {
    // An error outranks the focus, so the outline stays red while the user corrects the text.
    // Without either, it takes the fill colour and cannot be seen.
    if (options_.error) {
        return kit_colors::red;
    }
    return editorFocused() ? kit_colors::blue : AppColors::fieldFill;
}

double FilledTextField::cornerRadius() const {
    return squareRadius(options_.cornerRadius);
}

bool FilledTextField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor_ && event->type() == QEvent::MouseButtonPress && options_.onTap) {
        // Runs on the press, before the editor has handled it, and the event then still goes to
        // FieldFrame.
        options_.onTap();
    }
    return FieldFrame::eventFilter(watched, event);
}

void FilledTextField::applyStyle() {
    QWidget *editor = line_ ? static_cast<QWidget *>(line_) : multi_;
    editor->setFont(appFont(options_.textSize, false, options_.fontFamily.value_or(QString())));
    QString css =
        QStringLiteral("background: transparent; color: %1; border: none;").arg(cssColor(AppColors::text));
    if (options_.obscure) {
        // The property takes the masking character as a decimal Unicode value, here the bullet.
        css += QStringLiteral(" lineedit-password-character: 8226;");
    }
    editor->setStyleSheet(css);
    // The style sheet above sets no placeholder colour, so it goes through the palette. The
    // current palette is copied and one role changed, which leaves the others as they were.
    QPalette pal = editor->palette();
    pal.setColor(QPalette::PlaceholderText, AppColors::fieldLabel);
    editor->setPalette(pal);
    update();
}

// Returns positions, not options, so the caller can get back to the full entry. The match is
// case-sensitive: with "Tehran", "Shiraz" and "Mashhad", the text "sh" keeps only position 2.
std::vector<int> filterSuggestions(const std::vector<SuggestionOption> &options, const QString &text) {
    std::vector<int> kept;
    for (int i = 0; i < int(options.size()); ++i) {
        if (text.isEmpty() || options[i].title.contains(text)) {
            kept.push_back(i);
        }
    }
    return kept;
}

int suggestionListHeight(int shown) {
    // Four options give 340; five would give 425 and are held at 350, the rest being reached by
    // scrolling.
    return std::min(85 * shown, 350);
}

namespace {

// One suggestion, its title above its subtitle, each cut to one line. The row is 74 high and the
// separator 11, which together make the 85 that suggestionListHeight counts per option.
class SuggestionRow : public Tappable {
public:
    SuggestionRow(const SuggestionOption &option) {
        setFixedHeight(85 - 11);
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 6, 0, 6);
        col->setSpacing(5);
        TextOptions title;
        title.size = 18;
        title.colour = AppColors::text;
        title.maxLines = 1;
        col->addWidget(new AppText(option.title, title));
        TextOptions sub;
        sub.size = 16;
        sub.colour = AppColors::secondaryText;
        sub.maxLines = 1;
        col->addWidget(new AppText(option.subtitle, sub));
    }
};

class SeparatorLine : public QWidget {
public:
    SeparatorLine() { setFixedHeight(11); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = squareRadius(0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::divider);
        p.drawRoundedRect(QRectF(3, 5, width() - 6, 1), r, r);
    }
};

}  // namespace

SuggestionBox::SuggestionBox(SuggestionBoxOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
    setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(options_.padding.value_or(QMargins()));
    field_ = new SuggestionField(options_.label, options_.maxLength, [this](const QString &text) {
        // The caller hears of the text first, so it can put in new options with setOptions and the
        // refresh that follows already filters those.
        if (options_.onChanged) {
            options_.onChanged(text);
        }
        refresh();
    });
    col->addWidget(field_);
    field_->lineEdit()->installEventFilter(this);
}

SuggestionBox::~SuggestionBox() {
    // The list belongs to the window and its rows hold a pointer to this box, so it must not
    // outlive the box. If the window has already deleted it, the QPointer is null and nothing
    // happens.
    closeList();
}

QWidget *SuggestionBox::list() const {
    return list_;
}

void SuggestionBox::setOptions(std::vector<SuggestionOption> options) {
    options_.options = std::move(options);
    // shown_ holds positions in the old options, so it has to be worked out again at once. This
    // also opens the list when the field already has a matching text.
    refresh();
}

bool SuggestionBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == field_->lineEdit() && event->type() == QEvent::KeyPress && list_) {
        // Esc puts the list away (it lies over the fields below) and goes no further: the page
        // is not left with it.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            closeList();
            event->accept();
            return true;
        }
    }
    if (watched == field_->lineEdit() && event->type() == QEvent::FocusOut) {
        // A click on the list takes the focus too: close a moment later so the click lands.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // By now the focus may have come back or the list may be gone, so both are looked
                // at again. A list under the mouse stays open, so that its row can still receive
                // the click.
                if (!field_->lineEdit()->hasFocus() && list_ && !list_->underMouse()) {
                    closeList();
                }
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SuggestionBox::closeList() {
    if (list_) {
        list_->hide();
        // This can be called from the tap handler of a row inside the list, so deleting it at once
        // would destroy the row while it is still at work. Hiding makes it vanish immediately, and
        // the null pointer lets refresh build the next one straight away.
        list_->deleteLater();
        list_ = nullptr;
    }
}

void SuggestionBox::refresh() {
    const QString text = field_->lineEdit()->text();
    // Kept up to date even when no list opens: with an empty text shown_ holds every position
    // while the list stays closed.
    shown_ = filterSuggestions(options_.options, text);
    closeList();
    // The list opens once the user has typed.
    if (shown_.empty() || text.isEmpty()) {
        return;
    }
    QWidget *top = window();
    // As a child of the window the card can lie over the widgets below the field and is not
    // clipped to this box.
    auto *card = new QWidget(top);
    card->setObjectName(QStringLiteral("suggestionList"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setLayoutDirection(Qt::RightToLeft);
    // The selector names the card, so the background and the rounding do not spread to the widgets
    // inside it.
    card->setStyleSheet(QStringLiteral("#suggestionList { background: %1; border-radius: %2px; }")
                            .arg(cssColor(AppColors::dialogBackground))
                            .arg(squareRadius(10)));
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(scrollListStyle());
    auto *inner = new QWidget;
    auto *rows = new QVBoxLayout(inner);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(0);
    for (size_t i = 0; i < shown_.size(); ++i) {
        if (i > 0) {
            rows->addWidget(new SeparatorLine);
        }
        // shown_ turns the row number into an option: with shown_ {2, 5}, the second row shows
        // option 5. The option is copied because setOptions may replace the vector while the row
        // still exists.
        const SuggestionOption option = options_.options[shown_[i]];
        auto *row = new SuggestionRow(option);
        row->onTap = [this, option] {
            // Closed before the caller is told: a list that opens because the handler changes the
            // text or the options is then not closed again here.
            closeList();
            if (options_.onSelected) {
                options_.onSelected(option);
            }
        };
        rows->addWidget(row);
    }
    rows->addStretch(1);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    // Has to be set before placeList, which does nothing without a list. Placing comes before show
    // so that the card does not appear elsewhere first.
    list_ = card;
    placeList();
    card->show();
    card->raise();
}

void SuggestionBox::placeList() {
    if (!list_) {
        return;
    }
    // The card is positioned in window coordinates, hence the mapping. A field at (20, 100), 300
    // wide and 50 high, with two options shown, puts the list at (20, 150), 300 wide and 170 high.
    const QPoint at = field_->mapTo(window(), QPoint(0, field_->height()));
    list_->setGeometry(at.x(), at.y(), field_->width(), suggestionListHeight(int(shown_.size())));
}

}  // namespace kelvaro
