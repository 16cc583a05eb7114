#include "common/widgets/text_fields.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"

namespace kelvaro {

namespace {
constexpr double kFieldRadius = 27.5;

EditingValue valueOf(const QString &text, int cursor) {
    return EditingValue{text, cursor, cursor, -1, -1};
}

EditingValue runFormatters(const std::vector<InputFormatter> &formatters, const EditingValue &oldValue,
                           EditingValue value) {
    for (const InputFormatter &f : formatters) {
        value = f(oldValue, value);
    }
    return value;
}
}  // namespace

void clearTextInput(QLineEdit *edit) {
    if (!edit) return;
    // A pending composition would come back on the next commit.
    if (QInputMethod *im = QGuiApplication::inputMethod(); im && edit->hasFocus()) im->reset();
    edit->clear();
    edit->deselect();
    edit->setCursorPosition(0);
}

void clearTextInput(QPlainTextEdit *edit) {
    if (!edit) return;
    if (QInputMethod *im = QGuiApplication::inputMethod(); im && edit->hasFocus()) im->reset();
    edit->clear();
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(0);
    edit->setTextCursor(cursor);
}

void attachFormatters(QLineEdit *edit, std::vector<InputFormatter> formatters) {
    if (formatters.empty()) {
        return;
    }
    auto last = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, formatters, last](const QString &typed) {
        const EditingValue out = runFormatters(formatters, valueOf(*last, int(last->size())),
                                               valueOf(typed, edit->cursorPosition()));
        if (out.text != typed) {
            edit->setText(out.text);
        }
        if (out.selectionBase >= 0) {
            edit->setCursorPosition(std::clamp(out.selectionExtent, 0, int(out.text.size())));
        }
        *last = out.text;
    });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [last](const QString &text) { *last = text; });
}

void attachFormatters(QPlainTextEdit *edit, std::vector<InputFormatter> formatters) {
    if (formatters.empty()) {
        return;
    }
    auto last = std::make_shared<QString>(edit->toPlainText());
    auto busy = std::make_shared<bool>(false);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, formatters, last, busy] {
        if (*busy) {
            return;
        }
        const QString typed = edit->toPlainText();
        const int cursor = edit->textCursor().position();
        const EditingValue out =
            runFormatters(formatters, valueOf(*last, int(last->size())), valueOf(typed, cursor));
        if (out.text != typed) {
            *busy = true;
            edit->setPlainText(out.text);
            QTextCursor c = edit->textCursor();
            c.setPosition(std::clamp(out.selectionExtent < 0 ? int(out.text.size()) : out.selectionExtent, 0,
                                     int(out.text.size())));
            edit->setTextCursor(c);
            *busy = false;
        }
        *last = out.text;
    });
}

KeyboardKind effectiveKeyboard(std::optional<KeyboardKind> kind, int maxLines) {
    if (kind) {
        return *kind;
    }
    return maxLines == 1 ? KeyboardKind::text : KeyboardKind::multiline;
}

Qt::InputMethodHints inputHintsFor(KeyboardKind kind) {
    switch (kind) {
        case KeyboardKind::number:
            return Qt::ImhDigitsOnly;
        case KeyboardKind::phone:
            return Qt::ImhDialableCharactersOnly;
        case KeyboardKind::email:
            return Qt::ImhEmailCharactersOnly;
        case KeyboardKind::url:
            return Qt::ImhUrlCharactersOnly;
        case KeyboardKind::multiline:
            return Qt::ImhMultiLine;
        case KeyboardKind::text:
            break;
    }
    return Qt::ImhNone;
}

FieldFrame::FieldFrame(QWidget *parent) : QWidget(parent) {}

void FieldFrame::watch(QWidget *editor) {
    editor_ = editor;
    editor->installEventFilter(this);
}

bool FieldFrame::editorFocused() const {
    return editor_ && editor_->hasFocus();
}

bool FieldFrame::eventFilter(QObject *watched, QEvent *event) {
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
                               event->type() == QEvent::EnabledChange)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void FieldFrame::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1 + topGap_, -1, -1);
    const double radius = std::min(cornerRadius(), std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, fillColour());
    p.setPen(QPen(outlineColour(), 1.5));
    p.drawPath(path);
}

AppTextField::AppTextField(AppTextFieldOptions options, QWidget *parent)
    : FieldFrame(parent), options_(std::move(options)) {
    keyboard_ = effectiveKeyboard(options_.keyboardKind, options_.maxLines);
    setLayoutDirection(options_.direction);
    auto *col = new QVBoxLayout(this);
    const double labelSize = options_.labelSize.value_or(16);
    col->setContentsMargins(16, 5, 16, 6);
    col->setSpacing(0);
    label_ = appTextVariant(AppColors::fieldLabel, options_.label, [&] {
        TextOptions t;
        t.size = labelSize;
        t.maxLines = 1;
        return t;
    }());
    col->addWidget(label_);
    QWidget *editor = nullptr;
    const double textSize = options_.textSize.value_or(18);
    const int lineHeight = QFontMetrics(appFont(textSize)).lineSpacing();
    if (options_.maxLines == 1) {
        line_ = new QLineEdit;
        line_->setFrame(false);
        line_->setAlignment(Qt::AlignCenter);
        line_->setFixedHeight(lineHeight + 8);
        connect(line_, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (options_.onChanged) {
                options_.onChanged(t);
            }
        });
        connect(line_, &QLineEdit::returnPressed, this, [this] {
            if (options_.onSubmitted) options_.onSubmitted();
        });
        editor = line_;
    } else {
        multi_ = new QPlainTextEdit;
        multi_->setFrameShape(QFrame::NoFrame);
        multi_->setFixedHeight(lineHeight * std::max(1, options_.minLines) + 12);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (options_.onChanged) {
                options_.onChanged(multi_->toPlainText());
            }
        });
        editor = multi_;
    }
    editor->setInputMethodHints(inputHintsFor(keyboard_));
    editor->setLayoutDirection(options_.direction);
    editor->setEnabled(options_.enabled);
    col->addWidget(editor);
    watch(editor);
    if (line_) {
        attachFormatters(line_, {textTransformFormat});
    }
    applyTextDirection();
    followTheme(this, [this] { applyStyle(); });
    if (options_.padding) {
        setContentsMargins(*options_.padding);
    }
}

void AppTextField::applyTextDirection() {
    if (!multi_) return;
    const Qt::Alignment align =
        (options_.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    QTextOption option = multi_->document()->defaultTextOption();
    if (option.textDirection() == options_.direction && option.alignment() == align) return;
    option.setTextDirection(options_.direction);
    option.setAlignment(align);
    multi_->document()->setDefaultTextOption(option);
}

bool AppTextField::eventFilter(QObject *watched, QEvent *event) {
    if (multi_ && watched == multi_) {
        const QEvent::Type t = event->type();
        if (t == QEvent::Show || t == QEvent::LayoutDirectionChange || t == QEvent::Polish ||
            t == QEvent::StyleChange)
            applyTextDirection();
    }
    return FieldFrame::eventFilter(watched, event);
}

QString AppTextField::text() const {
    return line_ ? line_->text() : multi_->toPlainText();
}

void AppTextField::setText(const QString &text) {
    if (line_) {
        line_->setText(text);
    } else {
        multi_->setPlainText(text);
        applyTextDirection();
    }
}

QColor AppTextField::fillColour() const {
    return options_.enabled ? AppColors::fieldFill : AppColors::fieldFillMuted;
}

QColor AppTextField::outlineColour() const {
    if (!options_.enabled) {
        return AppColors::fieldFillMuted;
    }
    return editorFocused() ? kit_colors::blue : AppColors::fieldFill;
}

double AppTextField::cornerRadius() const {
    if (options_.cornerRadius) return *options_.cornerRadius;
    return squareRadius(kFieldRadius);
}

void AppTextField::applyStyle() {
    const QString css =
        QStringLiteral("background: transparent; color: %1; border: none;").arg(cssColor(AppColors::text));
    QWidget *editor = line_ ? static_cast<QWidget *>(line_) : multi_;
    editor->setFont(appFont(options_.textSize.value_or(18)));
    editor->setStyleSheet(css);
    update();
}

SuggestionField::SuggestionField(QString label, std::optional<int> maxLength,
                                 std::function<void(const QString &)> onChanged, QWidget *parent)
    : FieldFrame(parent) {
    setLayoutDirection(Qt::RightToLeft);
    auto *col = new QVBoxLayout(this);
    setTopGap(8);
    col->setContentsMargins(16, 8 + 5, 16, 6);
    col->setSpacing(0);
    TextOptions t;
    t.size = 16;
    t.maxLines = 1;
    label_ = appTextVariant(AppColors::fieldLabel, label, t);
    col->addWidget(label_);
    edit_ = new QLineEdit;
    edit_->setFrame(false);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setLayoutDirection(Qt::RightToLeft);
    if (maxLength) {
        edit_->setMaxLength(*maxLength);
    }
    edit_->setFixedHeight(QFontMetrics(appFont(18)).lineSpacing() + 8);
    connect(edit_, &QLineEdit::textChanged, this, [onChanged](const QString &text) {
        if (onChanged) {
            onChanged(text);
        }
    });
    col->addWidget(edit_);
    watch(edit_);
    followTheme(this, [this] {
        edit_->setFont(appFont(18));
        edit_->setStyleSheet(QStringLiteral("background: transparent; color: %1; border: none;")
                                 .arg(cssColor(AppColors::text)));
        update();
    });
}

QColor SuggestionField::fillColour() const {
    return AppColors::fieldFill;
}
QColor SuggestionField::outlineColour() const {
    return editorFocused() ? kit_colors::blue : AppColors::fieldFill;
}
double SuggestionField::cornerRadius() const {
    return squareRadius(kFieldRadius);
}

AppCheckBox::AppCheckBox(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)) {
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    followTheme(this, [this] { update(); });
}

void AppCheckBox::setValue(bool value) {
    value_ = value;
    update();
}

void AppCheckBox::setSelectedValue(bool value) {
    setValue(value);
    if (onChanged_) {
        onChanged_(value_);
    }
}

QColor AppCheckBox::currentColour() const {
    return value_ ? AppColors::brandGreen : AppColors::secondaryText;
}

void AppCheckBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(11, 11, 18, 18);
    if (value_) {
        QPainterPath path;
        path.addRoundedRect(box, 2, 2);
        p.fillPath(path, AppColors::brandGreen);
        paintIcon(p, box.adjusted(1, 1, -1, -1), AppIcon::check, Qt::white);
    } else {
        p.setPen(QPen(AppColors::secondaryText, 2));
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
}

void AppCheckBox::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    setSelectedValue(!value_);
}

AppSwitch::AppSwitch(bool enabled, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), enabled_(enabled), onChanged_(std::move(onChanged)) {
    setFixedSize(59, 40);
    // Laid out left to right whatever the surrounding direction.
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::PointingHandCursor);
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(200);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        position_ = v.toDouble();
        update();
    });
    followTheme(this, [this] { update(); });
}

void AppSwitch::setValue(bool value) {
    value_ = value;
    slide_->stop();
    position_ = value ? 1.0 : 0.0;
    update();
}

QColor AppSwitch::trackColour() const {
    return value_ ? AppColors::brandGreen : AppColors::switchTrackOff;
}
QColor AppSwitch::thumbColour() const {
    return value_ ? QColor(Qt::white) : AppColors::switchThumbOff;
}
QColor AppSwitch::thumbIconColour() const {
    return value_ ? AppColors::brandGreen : AppColors::surface;
}
AppIcon AppSwitch::thumbIcon() const {
    return iconFromMaterialCodePoint(value_ ? 0xE156 : 0xE16A);
}

void AppSwitch::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(12.75, 13, 33.5, 14);
    p.setPen(value_ ? Qt::NoPen : QPen(AppColors::divider, 1));
    p.setBrush(trackColour());
    p.drawRoundedRect(track, 7, 7);
    const double x = track.left() + position_ * track.width();
    const QRectF thumb(x - 10, 10, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(kit_colors::thumbShadow);
    p.drawEllipse(thumb.translated(0, 1));
    p.setBrush(thumbColour());
    p.drawEllipse(thumb);
    paintIcon(p, QRectF(thumb.center().x() - 6, thumb.center().y() - 6, 12, 12), thumbIcon(),
              thumbIconColour());
}

void AppSwitch::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || !enabled_) {
        return;
    }
    value_ = !value_;
    slide_->stop();
    slide_->setStartValue(position_);
    slide_->setEndValue(value_ ? 1.0 : 0.0);
    slide_->start();
    update();
    if (onChanged_) {
        onChanged_(value_);
    }
}

}  // namespace kelvaro
