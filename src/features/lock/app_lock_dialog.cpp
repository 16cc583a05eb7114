#include "features/lock/app_lock_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "data/db/entities.h"
#include "platform/biometrics.h"

namespace kelvaro::lock {

namespace {

// A closed padlock, drawn: the kit has no lock glyph.
class LockGlyph : public QWidget {
public:
    LockGlyph(int size, QColor colour, QWidget *parent = nullptr) : QWidget(parent), colour_(colour) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = width();
        QPen pen(colour_, s * 0.11);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(s * 0.28, s * 0.33), QPointF(s * 0.28, s * 0.45));
        p.drawLine(QPointF(s * 0.72, s * 0.33), QPointF(s * 0.72, s * 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(colour_);
        p.drawRoundedRect(QRectF(s * 0.16, s * 0.43, s * 0.68, s * 0.5), s * 0.08, s * 0.08);
    }

private:
    QColor colour_;
};

// Concentric ridges standing for a fingerprint.
class FingerprintGlyph : public QWidget {
public:
    FingerprintGlyph(int size, QColor colour, QWidget *parent = nullptr) : QWidget(parent), colour_(colour) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = width();
        p.setPen(QPen(colour_, s * 0.05, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const double r = s * (0.12 + 0.1 * i);
            p.drawArc(QRectF(s / 2 - r, s / 2 - r, 2 * r, 2 * r), (20 + 10 * i) * 16, (300 - 25 * i) * 16);
        }
    }

private:
    QColor colour_;
};

bool isInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

const QColor kCover{0x1B, 0x26, 0x33};
const QColor kDarkTint{0x21, 0x21, 0x21, 0x33};

QString boxStyle(bool wrong) {
    return wrong ? QStringLiteral(
                       "QLineEdit{border:2px solid #F44336;border-radius:8px;background:#FFEBEE;"
                       "color:#B71C1C;}")
                 : QStringLiteral(
                       "QLineEdit{border:2px solid #B0BEC5;border-radius:8px;background:#FFFFFF;"
                       "color:#212121;} QLineEdit:focus{border-color:#2196F3;}");
}

}  // namespace

AppLockState initAppLockState(bool biometricsAllowed, QString passcode, QString picture,
                              std::function<void()> afterUnlock) {
    AppLockState s;
    s.biometricsAllowed = biometricsAllowed;
    s.passcode = std::move(passcode);
    s.picture = std::move(picture);
    s.afterUnlock = std::move(afterUnlock);
    return s;
}

AppLockDialog::AppLockDialog(QWidget *window, AppLockState state, AppLockOptions options)
    : QWidget(window), window_(window), state_(std::move(state)), options_(std::move(options)) {
    if (!options_.biometrics) options_.biometrics = platform::createBiometricService();
    if (!options_.delaySchedule) options_.delaySchedule = defaultUnlockDelay;
    setObjectName(QStringLiteral("appLock"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    buildContent();
    if (window_) window_->installEventFilter(this);
    qApp->installEventFilter(this);
    coverWindow();
}

AppLockDialog::~AppLockDialog() {
    if (qApp) qApp->removeEventFilter(this);
}

void AppLockDialog::buildContent() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("appLockCard"));
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(QStringLiteral("#appLockCard{background:#FFFFFF;border-radius:16px;}"));
    card_->setMaximumWidth(550);
    card_->setMinimumWidth(320);
    card_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addWidget(card_, 10);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    auto *column = new QVBoxLayout(card_);
    column->setContentsMargins(20, 16, 20, 20);
    auto *header = new QHBoxLayout;
    header->addWidget(new LockGlyph(22, AppColors::text, card_));
    header->addSpacing(10);
    TextOptions titleText;
    titleText.size = 20;
    titleText.maxLines = 2;
    header->addWidget(new AppText(kLockTitle, titleText, card_), 1);
    column->addLayout(header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(50, 20, 50, 20);
    body->addSpacing(20);
    ProfilePictureOptions avatar;
    avatar.pictureUrl = state_.picture;
    avatar.width = avatar.height = 120;
    avatar.shape = PictureShape::circle;
    avatar.placeholderIcon = AppIcon::account;
    avatar.iconSize = 60;
    body->addWidget(new ProfilePicture(avatar, card_), 0, Qt::AlignHCenter);
    body->addSpacing(20);

    row_ = new QWidget(card_);
    row_->setLayoutDirection(Qt::LeftToRight);
    auto *rowLayout = new QHBoxLayout(row_);
    rowHome_ = 12;
    rowLayout->setContentsMargins(rowHome_, 0, rowHome_, 0);
    rowLayout->setSpacing(15);
    rowLayout->addStretch(1);
    QFont boxFont(QStringLiteral("lato"));
    boxFont.setPixelSize(26);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QLineEdit(row_);
        box->setObjectName(QStringLiteral("lockBox%1").arg(i));
        box->setFixedSize(45, 45);
        box->setMaxLength(1);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(boxFont);
        box->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setStyleSheet(boxStyle(false));
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString &text) { boxChanged(i, text); });
        rowLayout->addWidget(box);
        boxes_.append(box);
    }
    rowLayout->addStretch(1);
    body->addWidget(row_);

    if (state_.biometricsAllowed) {
        body->addSpacing(20);
        auto *button = new Tappable(card_);
        button->setObjectName(QStringLiteral("biometricButton"));
        button->setAttribute(Qt::WA_StyledBackground);
        button->setStyleSheet(
            QStringLiteral("#biometricButton{background:rgba(33,33,33,51);border-radius:8px;}"));
        auto *b = new QVBoxLayout(button);
        b->setContentsMargins(10, 10, 10, 10);
        b->addWidget(new FingerprintGlyph(45, AppColors::text, button), 0, Qt::AlignHCenter);
        b->addSpacing(5);
        TextOptions small;
        small.size = 14;
        small.alignment = Qt::AlignCenter;
        b->addWidget(new AppText(kBiometricButtonText, small, button));
        connect(button, &Tappable::tapped, this, [this] { unlockWithBiometrics(); });
        biometricButton_ = button;
        body->addWidget(button);
    }
    column->addLayout(body);

    shake_ = new QVariantAnimation(this);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    shake_->setDuration(200);
    shake_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(shake_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        // Eight swings that die away; the boxes move sideways within the row's margin.
        const int dx = qRound(std::sin(t * 8 * 2 * M_PI) * rowHome_ * (1 - t));
        row_->layout()->setContentsMargins(rowHome_ + dx, 0, rowHome_ - dx, 0);
    });
    connect(shake_, &QVariantAnimation::finished, this,
            [this] { row_->layout()->setContentsMargins(rowHome_, 0, rowHome_, 0); });
}

void AppLockDialog::coverWindow() {
    if (!window_ || done_) return;
    setGeometry(window_->rect());
    raise();
}

bool AppLockDialog::isOwnWidget(QObject *object) const {
    auto *w = qobject_cast<QWidget *>(object);
    if (!w) return true;  // windows and other objects pass; their widgets are judged
    return w == this || isAncestorOf(w);
}

bool AppLockDialog::eventFilter(QObject *watched, QEvent *event) {
    if (done_) return false;
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::Resize || type == QEvent::ChildAdded || type == QEvent::Show ||
                               type == QEvent::LayoutRequest)) {
        coverWindow();
        return false;
    }
    if (type == QEvent::ZOrderChange && watched != this) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->parentWidget() == window_) {
            QMetaObject::invokeMethod(
                this, [this] { coverWindow(); }, Qt::QueuedConnection);
        }
        return false;
    }
    // Shortcuts of the desk's actions reach non-widget objects: none fires while locked.
    if (type == QEvent::Shortcut) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !isOwnWidget(w)) return true;
    }
    if (isInputEvent(type) && !isOwnWidget(watched)) return true;
    if (type == QEvent::FocusIn && !isOwnWidget(watched)) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && window_ && (w == window_ || window_->isAncestorOf(w)) && !boxes_.isEmpty()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!done_) boxes_.first()->setFocus();
                },
                Qt::QueuedConnection);
        }
    }
    return false;
}

void AppLockDialog::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), kCover);
}

void AppLockDialog::keyPressEvent(QKeyEvent *event) {
    // No back action closes the lock.
    event->accept();
}

void AppLockDialog::boxChanged(int index, const QString &text) {
    if (done_ || busy_) return;
    if (!text.isEmpty() && index < 3) {
        boxes_[index + 1]->setFocus();
    } else if (text.isEmpty() && index > 0) {
        boxes_[index - 1]->setFocus();
    }
    checkAppLockPasscode();
}

QCoro::Task<> AppLockDialog::checkAppLockPasscode() {
    QString code;
    for (auto *box : boxes_) code += box->text();
    if (code.size() != 4) co_return;
    busy_ = true;
    for (auto *box : boxes_) box->setReadOnly(true);
    QPointer<AppLockDialog> self(this);
    const QString stored = state_.passcode;
    bool match = false;
    try {
        match = co_await verifyLockPasscodeAsync(stored, code);
    } catch (...) {
        match = false;
    }
    if (!self || self->done_) co_return;
    if (match) {
        self->close(true);
        co_return;
    }
    self->failures_ += 1;
    for (auto *box : self->boxes_) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    self->shakeAppLockRow();
}

void AppLockDialog::shakeAppLockRow() {
    setWrong(true);
    shake_->stop();
    shake_->start();
    const auto wait = options_.delaySchedule(failures_);
    QTimer::singleShot(220, this, [this, wait] {
        setWrong(false);
        QTimer::singleShot(100 + static_cast<int>(wait.count()), this, [this] {
            if (done_) return;
            busy_ = false;
            for (auto *box : boxes_) box->setReadOnly(false);
            boxes_.first()->setFocus();
        });
    });
}

void AppLockDialog::setWrong(bool wrong) {
    wrong_ = wrong;
    for (auto *box : boxes_) box->setStyleSheet(boxStyle(wrong));
}

void AppLockDialog::close(bool runAfterUnlock) {
    if (done_) return;
    done_ = true;
    qApp->removeEventFilter(this);
    if (window_) window_->removeEventFilter(this);
    hide();
    auto after = runAfterUnlock ? state_.afterUnlock : std::function<void()>{};
    emit unlocked();
    if (after) after();
    deleteLater();
}

QCoro::Task<> AppLockDialog::unlockWithBiometrics() {
    QPointer<AppLockDialog> self(this);
    std::shared_ptr<platform::BiometricService> service = options_.biometrics;
    try {
        const bool canCheck = co_await service->canCheckBiometrics();
        if (!self) co_return;
        if (!canCheck) {
            const bool supported = co_await service->isDeviceSupported();
            if (!self || !supported) co_return;
        }
        platform::BiometricPrompt prompt{kBiometricReason, kBiometricCancel, kBiometricHint};
        const bool recognised = co_await service->authenticate(prompt);
        if (self && recognised) self->close(false);
    } catch (...) {
        // The passcode stays in use.
    }
}

AppLockDialog *showAppLock(QWidget *window, AppLockState state, AppLockOptions options) {
    auto *lock = new AppLockDialog(window, std::move(state), std::move(options));
    lock->show();
    lock->raise();
    QPointer<AppLockDialog> guard(lock);
    QTimer::singleShot(200, lock, [guard] {
        if (guard && !guard->boxes().isEmpty()) guard->boxes().first()->setFocus();
    });
    if (lock->lockState().biometricsAllowed) lock->unlockWithBiometrics();
    return lock;
}

LockSettings lockSettingsOf(const db::Settings &settings, const std::optional<db::User> &user) {
    LockSettings s;
    s.locked = isAppLockOn(settings);
    s.lockPassword = settings.lockPassword.value_or(QString());
    s.canUnlockUsingFingerprint = settings.canUnlockUsingFingerprint;
    if (user && user->image) s.picture = *user->image;
    return s;
}

AppLockDialog *lockWindowBeforeDesk(QWidget *window, const std::function<LockSettings()> &readSettings,
                                    AppLockOptions options) {
    LockSettings settings;
    bool readFailed = false;
    try {
        settings = readSettings();
    } catch (...) {
        readFailed = true;
    }
    if (readFailed) {
        qWarning("app lock: the lock settings could not be read; the window stays covered");
        return showAppLock(window, initAppLockState(false, QString(), QString()), std::move(options));
    }
    if (!settings.locked || !isUsableLockDigest(settings.lockPassword)) return nullptr;
    return showAppLock(
        window, initAppLockState(settings.canUnlockUsingFingerprint, settings.lockPassword, settings.picture),
        std::move(options));
}

}  // namespace kelvaro::lock
