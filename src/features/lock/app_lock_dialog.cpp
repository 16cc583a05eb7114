/*
 * Covers a window with a child widget until a passcode, a biometric check, a recovery sign-in or
 * an erasure of the local data opens it. lockWindowBeforeDesk reads the settings and decides
 * whether to lock, and showAppLock keeps one standing lock per window. What the user does goes to
 * the holder as an event; the answer comes back as a raised counter in the holder's state, which
 * onHolderState turns into a call such as passcodeChecked. Meanwhile an application-wide event
 * filter holds back input meant for other widgets. Each way of opening ends in close, which sets
 * done_ first so that late answers and timers find nothing to do.
 */
#include "features/lock/app_lock_dialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
#include <algorithm>
#include <utility>

#include "common/widgets/app_text.h"
#include "common/widgets/digit_code_boxes.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/toast.h"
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
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
        // ellipse. Its box runs from 0.08 to 0.58 of the size, so the half ends at 0.33, where the
        // two straight legs take over. They reach 0.45, just inside the body that starts at 0.43,
        // so no gap shows.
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
        // Each ridge is wider, starts later and sweeps less than the one before: the first has
        // radius 0.12 of the size and runs 300 degrees from 20, the last has radius 0.42 and runs
        // 225 degrees from 50.
        for (int i = 0; i < 4; ++i) {
            const double r = s * (0.12 + 0.1 * i);
            p.drawArc(QRectF(s / 2 - r, s / 2 - r, 2 * r, 2 * r), (20 + 10 * i) * 16, (300 - 25 * i) * 16);
        }
    }

private:
    QColor colour_;
};

// The event types the filter withholds from covered widgets. Paint, timer and layout events are
// not listed, so the covered window keeps working underneath. FocusIn is not listed either,
// because the filter answers it by moving the focus back.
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

// While the lock stands, what it covers has no accessible text or children: a screen reader
// walking the window finds only the lock. Marked widgets get this interface from the factory.
const char *const kCoveredMark = "kelvaroLockCovered";

// The overrides have to agree with each other: a child count of 0 goes with no child by index,
// none by position and -1 for every lookup.
class CoveredAccessible : public QAccessibleWidget {
public:
    explicit CoveredAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Pane) {}
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

// Null for an unmarked widget makes Qt go on to its other factories, so ordinary widgets keep
// their usual interface.
QAccessibleInterface *coveredFactory(const QString &, QObject *object) {
    auto *w = qobject_cast<QWidget *>(object);
    if (w && w->property(kCoveredMark).toBool()) return new CoveredAccessible(w);
    return nullptr;
}

// Drops the cached interface of the widget, so the next query goes through the factories.
void dropAccessible(QWidget *w) {
    // The query creates an interface if none is cached yet; that one is dropped again too, so the
    // result is the same in both cases.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// The mark is set before the cached interface is dropped, because the factory reads the mark when
// the next interface is made. An unchanged mark returns early, so repeated calls send no further
// hide or show events to a screen reader.
void setCovered(QWidget *w, bool covered) {
    if (w->property(kCoveredMark).toBool() == covered) return;
    w->setProperty(kCoveredMark, covered);
    dropAccessible(w);
    if (QAccessible::isActive()) {
        QAccessibleEvent event(w, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

// The window's close question (window_close), which the lock lets through.
const QString kExitQuestionName = QStringLiteral("exitDialog");

// Walks up the parents, so a button or label inside the question counts as part of it.
bool isExitQuestion(const QWidget *w) {
    for (; w; w = w->parentWidget())
        if (w->objectName() == kExitQuestionName) return true;
    return false;
}

// A one-line blue text that acts as a link.
Tappable *textLink(QWidget *parent, const QString &name, const QString &text) {
    auto *link = new Tappable(parent);
    link->setObjectName(name);
    link->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(link);
    row->setContentsMargins(4, 4, 4, 4);
    TextOptions look;
    look.size = 14;
    look.colour = QColor(0x19, 0x76, 0xD2);
    look.alignment = Qt::AlignCenter;
    look.maxLines = 1;
    auto *label = new AppText(text, look, link);
    // The floor is the text's own width plus 12 pixels, so a narrow layout cannot squeeze the
    // single line below its words.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
    row->addWidget(label);
    return link;
}

}  // namespace

QString recoveryMobileLine(const QString &mobile) {
    return QStringLiteral("کد تایید به شماره ") + mobile + QStringLiteral(" فرستاده می‌شود.");
}

QString recoveryCodeSentLine(const QString &mobile) {
    return QStringLiteral("کد فعالسازی به شماره ") + mobile + QStringLiteral(" ارسال شد");
}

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
    // Both defaults must be in place before the rest of the constructor: the holder is built with
    // the biometrics, and the delay schedule may be called a few lines below.
    if (!options_.biometrics) options_.biometrics = platform::createBiometrics();
    if (!options_.delaySchedule) options_.delaySchedule = defaultUnlockDelay;
    holder_ = std::make_unique<AppLockHolder>(options_.biometrics);
    holder_->setRecovery(state_.recovery);
    connect(holder_.get(), &StateHolderBase::stateChanged, this, [this] { onHolderState(); });
    setObjectName(QStringLiteral("appLock"));
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // rectangle, or the covered window could show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    failures_ = std::max(0, state_.failures);
    buildContent();
    // A wait earned before a restart is not skipped by restarting.
    if (!boxes_.isEmpty() && failures_ > 0) {
        // The wait starts afresh from now, with the length the schedule gives for the stored
        // count. The test for boxes is needed because holdBoxes focuses the first one, and there
        // are none when the settings were unreadable.
        const auto wait = options_.delaySchedule(failures_);
        if (wait.count() > 0) holdBoxes(wait);
    }
    if (window_) window_->installEventFilter(this);
    // A filter on the application sees the events of every widget, including other top-level
    // windows, before their receivers do.
    qApp->installEventFilter(this);
    // The factory list belongs to the process, so the static initialiser installs the factory
    // once, however many locks are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(coveredFactory);
        return true;
    }();
    (void)factoryInstalled;
    coverWindow();
    hideCoveredFromAccessibility();
}

AppLockDialog::~AppLockDialog() {
    if (holder_) holder_->close();
    if (qApp) qApp->removeEventFilter(this);
}

void AppLockDialog::onHolderState() {
    // Each count is marked seen before it is acted on: what the action sets off may come back here.
    const AppLockHolderState s = holder_->state();
    // The state carries counts because two equal answers in a row would otherwise look like no
    // change. After two wrong tries seen_ holds 2; a third makes the count 3, exchange returns 2,
    // and the handler runs although passcodeMatched is still false. If one of these lines closes
    // the lock, the handlers after it return at once on done_.
    if (std::exchange(seen_.passcodeChecks, s.passcodeChecks) != s.passcodeChecks) passcodeChecked(s.passcodeMatched);
    if (std::exchange(seen_.biometricChecks, s.biometricChecks) != s.biometricChecks && s.recognised) close(false);
    if (std::exchange(seen_.codeRequests, s.codeRequests) != s.codeRequests) codeRequested(s.codeSent);
    if (std::exchange(seen_.signIns, s.signIns) != s.signIns) signInAnswered(s.signedIn);
    if (std::exchange(seen_.erasures, s.erasures) != s.erasures) eraseAnswered(s.erased);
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
    // The card takes 10 of 12 shares of the width, but at most 550 pixels. In a window 800 wide,
    // 780 remain inside the margins and the share would be 650, so the cap applies.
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
    // Kept so that forgotPasscode can later empty this layout and put the recovery in the same
    // place.
    body_ = body;
    body->setContentsMargins(50, 20, 50, 20);
    // This branch leaves boxes_ empty and creates neither the row nor the shake animation. The
    // constructor, focusEntry and showAppLock therefore check boxes_ before they use its first
    // entry.
    if (state_.settingsUnreadable) {
        // No passcode can be checked: the boxes would only pretend. Without the picture the
        // recovery's steps fit a window of 800 by 600.
        buildRecovery(body);
        column->addLayout(body);
        return;
    }
    body->addSpacing(20);
    ProfilePictureOptions avatar;
    avatar.pictureUrl = state_.picture;
    avatar.width = avatar.height = 120;
    avatar.shape = PictureShape::circle;
    avatar.placeholderIcon = AppIcon::account;
    avatar.iconSize = 60;
    avatar_ = new ProfilePicture(avatar, card_);
    body->addWidget(avatar_, 0, Qt::AlignHCenter);
    body->addSpacing(20);

    row_ = new QWidget(card_);
    // The code is joined by box index, so box 0 has to stand on the left; in a right-to-left
    // interface the row would otherwise be mirrored.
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
        // textChanged also fires when code changes the text, unlike textEdited, so passcodeChecked
        // blocks the signals while it clears the boxes.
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
    if (options_.recovery) {
        // A forgotten passcode must lead somewhere: a login with a code, never the data itself.
        body->addSpacing(12);
        Tappable *forgot = textLink(card_, QStringLiteral("lockForgot"), kForgotPasscodeText);
        forgot->onTap = [this] { forgotPasscode(); };
        forgotLink_ = forgot;
        body->addWidget(forgot, 0, Qt::AlignHCenter);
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
        // With a margin of 12 and t = 1/32 the sine is 1 and dx is 11.6 rounded to 12, which gives
        // margins of 24 and 0. The two always add up to twice rowHome_, so the boxes shift without
        // the row changing its size, and neither margin goes negative.
        row_->layout()->setContentsMargins(rowHome_ + dx, 0, rowHome_ - dx, 0);
    });
    connect(shake_, &QVariantAnimation::finished, this,
            [this] { row_->layout()->setContentsMargins(rowHome_, 0, rowHome_, 0); });
}

// Runs from buildContent when the settings are unreadable, or from forgotPasscode once the form is
// hidden. recoveryPanel_ is set in every case, even when no code can be requested: focusEntry,
// coverWindow and forgotPasscode take it as the sign that the passcode form is gone.
void AppLockDialog::buildRecovery(QVBoxLayout *body) {
    recoveryPanel_ = new QWidget(card_);
    recoveryPanel_->setObjectName(QStringLiteral("lockRecovery"));
    auto *col = new QVBoxLayout(recoveryPanel_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    const auto text = [this](const QString &words, double size, bool bold, QColor colour) {
        return centredParagraph(words, size, bold, colour, recoveryPanel_);
    };
    if (state_.settingsUnreadable) {
        auto *problem = text(kSettingsUnreadableText, 18, true, QColor(0xC6, 0x28, 0x28));
        problem->setObjectName(QStringLiteral("lockRecoveryProblem"));
        col->addWidget(problem);
    }
    const LockRecovery &recovery = state_.recovery;
    // Erasing is offered in place of the code steps, not beside them. The early return leaves the
    // request button and the code boxes uncreated, so shared code such as focusEntry has to test
    // for them.
    if (!recovery.usable()) {
        if (recovery.eraseData) {
            auto *hint = text(kEraseDataHintText, 14, false, QColor(0x42, 0x42, 0x42));
            hint->setObjectName(QStringLiteral("lockEraseHint"));
            col->addWidget(hint);
            AppButtonOptions erase;
            erase.height = 50;
            erase.text = kEraseDataText;
            erase.onTap = [this] { eraseLocalData(); };
            eraseButton_ = new AppButton(erase, recoveryPanel_);
            eraseButton_->setObjectName(QStringLiteral("lockEraseData"));
            col->addWidget(eraseButton_);
        }
        body->addWidget(recoveryPanel_);
        return;
    }
    auto *hint = text(kRecoveryHintText, 14, false, QColor(0x42, 0x42, 0x42));
    hint->setObjectName(QStringLiteral("lockRecoveryHint"));
    col->addWidget(hint);

    AppButtonOptions request;
    request.height = 50;
    request.text = kRequestCodeText;
    request.onTap = [this] { requestRecoveryCode(); };
    requestButton_ = new AppButton(request, recoveryPanel_);
    requestButton_->setObjectName(QStringLiteral("lockRequestCode"));
    mobileLine_ = text(recoveryMobileLine(recovery.mobile), 13, false, QColor(0x42, 0x42, 0x42));
    mobileLine_->setObjectName(QStringLiteral("lockRecoveryMobile"));
    col->addWidget(mobileLine_);
    col->addWidget(requestButton_);

    codeStep_ = new QWidget(recoveryPanel_);
    auto *step = new QVBoxLayout(codeStep_);
    step->setContentsMargins(0, 0, 0, 0);
    step->setSpacing(12);
    {
        TextOptions o;
        o.size = 14;
        o.alignment = Qt::AlignCenter;
        codeSentLine_ = new AppText(recoveryCodeSentLine(recovery.mobile), o, codeStep_);
    }
    codeSentLine_->setWordWrap(true);
    step->addWidget(codeSentLine_);
    DigitCodeBoxesOptions boxes;
    boxes.count = 6;
    // One handler serves the submit signal, the last filled box and the sign-in button. It reads
    // codeBoxes_ when it is called, so it may be defined before the boxes exist.
    const auto submit = [this] { submitRecoveryCode(codeBoxes_->enteredCode()); };
    boxes.onSubmit = submit;
    boxes.onComplete = submit;
    // The pasted text is submitted as it came, and submitRecoveryCode drops it if the length is
    // wrong. Should filling the boxes also report a complete code, recovering_ stops the second
    // submission.
    boxes.onPaste = [this](const QString &pasted) {
        codeBoxes_->fillCodeBoxes(pasted);
        submitRecoveryCode(pasted);
    };
    codeBoxes_ = new DigitCodeBoxes(boxes, QString(), codeStep_);
    codeBoxes_->setObjectName(QStringLiteral("lockRecoveryCode"));
    step->addWidget(codeBoxes_, 0, Qt::AlignHCenter);
    AppButtonOptions signIn;
    signIn.height = 50;
    signIn.text = kSignInText;
    signIn.onTap = submit;
    signInButton_ = new AppButton(signIn, codeStep_);
    signInButton_->setObjectName(QStringLiteral("lockSignIn"));
    step->addWidget(signInButton_);
    Tappable *resend = textLink(codeStep_, QStringLiteral("lockResendCode"), kResendCodeText);
    resend->onTap = [this] { requestRecoveryCode(); };
    resendLink_ = resend;
    step->addWidget(resend, 0, Qt::AlignHCenter);
    // Stays hidden until codeRequested learns that a code has been sent.
    codeStep_->hide();
    col->addWidget(codeStep_);
    body->addWidget(recoveryPanel_);
}

// Serves the first request and the resend link. recovering_ is shared with the sign-in and the
// erasure, so one of the three runs at a time; each answer handler must clear it, or the recovery
// would stay stuck.
void AppLockDialog::requestRecoveryCode() {
    if (recovering_ || done_) return;
    recovering_ = true;
    requestButton_->setBusy(true);
    holder_->add(LockRecoveryCodeRequested{});
}

void AppLockDialog::codeRequested(bool sent) {
    // The lock may have been opened while the request ran, for instance by a biometric prompt that
    // was still up.
    if (done_) return;
    recovering_ = false;
    requestButton_->setBusy(false);
    if (!sent) return;  // the REST client has shown why
    requestButton_->hide();
    mobileLine_->hide();  // the code step says where it went
    codeStep_->show();
    // A resend arrives here as well, so digits typed for the earlier code are cleared before the
    // focus goes to the first box.
    codeBoxes_->fillCodeBoxes(QString());
    codeBoxes_->focusFirstEmpty();
}

void AppLockDialog::submitRecoveryCode(QString code) {
    if (recovering_ || done_) return;
    // The button works with boxes still empty and a paste can have any length: four digits in six
    // boxes send nothing and leave the recovery ready for another try.
    if (code.size() != codeBoxes_->count()) return;
    recovering_ = true;
    signInButton_->setBusy(true);
    holder_->add(LockRecoveryCodeEntered{std::move(code)});
}

void AppLockDialog::signInAnswered(bool in) {
    if (done_) return;
    recovering_ = false;
    if (in) {
        // Copied before close, which emits unlocked and schedules this dialog for deletion; the
        // local copy does not depend on the member any more. The callback runs with the lock
        // already hidden and its filters removed.
        const auto after = state_.recovery.afterRecovery;
        close(false);
        if (after) after();
        return;
    }
    // A wrong code: the boxes keep it, as on the login page, and the button is usable again.
    signInButton_->setBusy(false);
    codeBoxes_->focusFirstEmpty();
}

void AppLockDialog::forgotPasscode() {
    // A second tap finds recoveryPanel_ set and does nothing, so the panel is built once.
    if (done_ || recoveryPanel_ || !options_.recovery || !body_) return;
    // The recovery details are fetched now, not when the lock is built. If that throws, an empty
    // recovery takes their place and the form is still replaced.
    try {
        state_.recovery = options_.recovery();
    } catch (...) {
        state_.recovery = {};
    }
    // The holder gets the new details before the panel exists, because the panel's buttons send
    // their requests through it.
    holder_->setRecovery(state_.recovery);
    // The passcode form goes: from here on only the recovery opens the lock.
    for (QWidget *w : {row_, biometricButton_, forgotLink_, avatar_})
        if (w) w->hide();
    // Their gaps go too, or the recovery would stand under an empty band.
    for (int i = body_->count() - 1; i >= 0; --i)
        if (body_->itemAt(i)->spacerItem()) delete body_->takeAt(i);
    buildRecovery(body_);
    // Called again because recoveryPanel_ is now set: from here on toasts are raised above the
    // lock.
    coverWindow();
    if (requestButton_) requestButton_->setFocus();
}

void AppLockDialog::eraseLocalData() {
    if (recovering_ || done_ || !state_.recovery.eraseData) return;
    recovering_ = true;
    eraseButton_->setBusy(true);
    holder_->add(LockDataEraseRequested{});
}

void AppLockDialog::eraseAnswered(bool erased) {
    if (done_) return;
    recovering_ = false;
    if (!erased) {
        eraseButton_->setBusy(false);
        return;
    }
    // Erasing closes the lock without afterUnlock or afterRecovery; listeners learn of it from the
    // unlocked signal.
    close(false);
}

// Picks where the keyboard belongs at this moment: the passcode form, then the visible code step,
// else the dialog itself, which takes the focus and swallows keys in keyPressEvent.
QWidget *AppLockDialog::focusEntry() const {
    if (!boxes_.isEmpty() && !recoveryPanel_) return boxes_.first();
    if (codeStep_ && codeStep_->isVisible() && codeBoxes_->count() > 0) return codeBoxes_->box(0);
    return const_cast<AppLockDialog *>(this);
}

// The order of the raises is the final stacking: the lock above the desk, the close question above
// the lock and, during recovery, toasts on top. Raising the lock last would bury the other two.
void AppLockDialog::coverWindow() {
    if (!window_ || done_) return;
    setGeometry(window_->rect());
    raise();
    // The window's close question stays answerable over the lock: it shows nothing of the desk.
    for (QWidget *w : window_->findChildren<QWidget *>(kExitQuestionName, Qt::FindDirectChildrenOnly)) w->raise();
    // While the recovery talks to the service its messages must be seen: toasts stay on top.
    if (recoveryPanel_) {
        for (ToastOverlay *toast : window_->findChildren<ToastOverlay *>(Qt::FindDirectChildrenOnly))
            toast->raise();
    }
}

void AppLockDialog::hideCoveredFromAccessibility() {
    if (!window_ || done_) return;
    for (QWidget *w : window_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Top-level windows are skipped because they are not under the cover, though the event
        // filter still holds back their input.
        if (w == this || w->isWindow() || isExitQuestion(w)) continue;
        if (state_.settingsUnreadable && qobject_cast<ToastOverlay *>(w)) continue;
        // This runs again whenever a child is added, so a widget already noted must not be listed
        // twice.
        if (!covered_.contains(w)) covered_.append(w);
        setCovered(w, true);
    }
}

// The list holds QPointers, since a covered widget may be deleted while the lock stands; its entry
// is then null and is passed over.
void AppLockDialog::restoreAccessibility() {
    for (const QPointer<QWidget> &w : std::as_const(covered_))
        if (w) setCovered(w, false);
    covered_.clear();
}

bool AppLockDialog::isOwnWidget(QObject *object) const {
    auto *w = qobject_cast<QWidget *>(object);
    // Qt hands a key or mouse event to the QWindow first and then to a widget. Refusing it at the
    // window would cut off the lock's own boxes too.
    if (!w) return true;  // windows and other objects pass; their widgets are judged
    return w == this || isAncestorOf(w) || isExitQuestion(w);
}

// Returning true swallows the event, false lets it through. The order of the checks matters:
// changes of the window and of the stacking are dealt with first, then shortcuts, then other
// input, and last the focus.
bool AppLockDialog::eventFilter(QObject *watched, QEvent *event) {
    if (done_) return false;
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::Resize || type == QEvent::ChildAdded || type == QEvent::Show ||
                               type == QEvent::LayoutRequest)) {
        coverWindow();
        // A child being added is still in its constructor: it is hidden once it is whole.
        if (type == QEvent::ChildAdded)
            QMetaObject::invokeMethod(
                this, [this] { hideCoveredFromAccessibility(); }, Qt::QueuedConnection);
        return false;
    }
    // A sibling that raises itself would end up above the lock, so the lock is raised again once
    // that change is through. Toasts during recovery and the close question are left out:
    // coverWindow raises them itself, and answering those raises would set it off again and again.
    if (type == QEvent::ZOrderChange && watched != this) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (recoveryPanel_ && qobject_cast<ToastOverlay *>(w)) return false;
        if (w && isExitQuestion(w)) return false;
        if (w && w->parentWidget() == window_) {
            QMetaObject::invokeMethod(
                this, [this] { coverWindow(); }, Qt::QueuedConnection);
        }
        return false;
    }
    // Shortcuts of the desk's actions reach non-widget objects: none fires while locked.
    if (type == QEvent::Shortcut) {
        // isOwnWidget says true for anything that is not a widget, so the null check has to come
        // first. A QAction of the desk fails the cast and its shortcut is swallowed here.
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !isOwnWidget(w)) return true;
    }
    if (isInputEvent(type) && !isOwnWidget(watched)) return true;
    // By now the focus has already moved, so swallowing the event would not bring it back. Instead
    // focusEntry gets it through the queue, after the current change has finished. Widgets outside
    // this window are left alone.
    if (type == QEvent::FocusIn && !isOwnWidget(watched)) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && window_ && (w == window_ || window_->isAncestorOf(w))) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Tested again because the lock may have closed between the queueing and this
                    // call.
                    if (!done_) focusEntry()->setFocus();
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

// Typing in box 1 moves the focus to box 2, and clearing box 2 moves it back to box 1. The first
// and last box have no neighbour on that side, so the focus stays there.
void AppLockDialog::boxChanged(int index, const QString &text) {
    if (done_ || busy_) return;
    if (!text.isEmpty() && index < 3) {
        boxes_[index + 1]->setFocus();
    } else if (text.isEmpty() && index > 0) {
        boxes_[index - 1]->setFocus();
    }
    checkAppLockPasscode();
}

void AppLockDialog::checkAppLockPasscode() {
    QString code;
    for (auto *box : boxes_) code += box->text();
    // Each box holds at most one character, so a length of 4 means that all are filled. With one
    // box empty the joined text has 3 and nothing is checked yet.
    if (code.size() != 4) return;
    // Set before the holder is asked: until the answer is in, the boxes are read-only and
    // boxChanged ignores changes, so one check runs at a time.
    busy_ = true;
    for (auto *box : boxes_) box->setReadOnly(true);
    holder_->add(LockPasscodeEntered{state_.passcode, code});
}

void AppLockDialog::passcodeChecked(bool match) {
    if (done_) return;
    if (match) {
        close(true);
        return;
    }
    // The count is raised and reported before the shake starts, so quitting during the animation
    // does not lose the try. busy_ stays true after a wrong code; the timer in holdBoxes is what
    // frees the boxes.
    failures_ += 1;
    reportFailures();
    for (auto *box : boxes_) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    shakeAppLockRow();
}

void AppLockDialog::shakeAppLockRow() {
    setWrong(true);
    shake_->stop();
    shake_->start();
    const auto wait = options_.delaySchedule(failures_);
    // The 220 ms let the 200 ms shake finish before the red goes. The boxes then rest another 100
    // ms plus the scheduled wait: with no wait they return after 320 ms, with a wait of 5 seconds
    // after 5.32 seconds.
    QTimer::singleShot(220, this, [this, wait] {
        setWrong(false);
        holdBoxes(std::chrono::milliseconds(100) + wait);
    });
}

void AppLockDialog::holdBoxes(std::chrono::milliseconds wait) {
    busy_ = true;
    for (auto *box : boxes_) box->setReadOnly(true);
    QTimer::singleShot(wait, this, [this] {
        if (done_) return;
        busy_ = false;
        for (auto *box : boxes_) box->setReadOnly(false);
        boxes_.first()->setFocus();
    });
}

// A failure to store the count must not disturb the lock. failures_ still grows in memory, so the
// waits of this session are not affected.
void AppLockDialog::reportFailures() {
    if (!options_.failuresChanged) return;
    try {
        options_.failuresChanged(failures_);
    } catch (...) {
        qWarning("app lock: the count of wrong tries could not be kept");
    }
}

void AppLockDialog::setWrong(bool wrong) {
    wrong_ = wrong;
    for (auto *box : boxes_) box->setStyleSheet(boxStyle(wrong));
}

void AppLockDialog::close(bool runAfterUnlock) {
    if (done_) return;
    // Set before anything else, since the callbacks and the signal below may lead back here and a
    // second call must return at once.
    done_ = true;
    // Any way of opening the lock resets the stored count, not just the right passcode. With a
    // count of 0 there is nothing to report.
    if (failures_ != 0) {
        failures_ = 0;
        reportFailures();
    }
    qApp->removeEventFilter(this);
    if (window_) window_->removeEventFilter(this);
    hide();
    restoreAccessibility();
    // The passcode path is the one that passes true; biometrics, recovery and erasure skip
    // afterUnlock. The callback runs after the unlocked signal, and deleteLater keeps the object
    // alive until control is back in the event loop.
    auto after = runAfterUnlock ? state_.afterUnlock : std::function<void()>{};
    emit unlocked();
    if (after) after();
    deleteLater();
}

// Used by the button and once by showAppLock. The answer comes back through biometricChecks, and
// one that is not recognised leaves the lock as it is.
void AppLockDialog::unlockWithBiometrics() {
    holder_->add(LockBiometricsRequested{});
}

// A lock that has been opened stays a child of the window until its deferred deletion, so it has
// to be skipped here.
AppLockDialog *standingAppLock(QWidget *window) {
    if (window == nullptr) return nullptr;
    for (AppLockDialog *lock : window->findChildren<AppLockDialog *>())
        if (!lock->isUnlocked()) return lock;
    return nullptr;
}

AppLockDialog *showAppLock(QWidget *window, AppLockState state, AppLockOptions options) {
    // With a lock already standing, the new state and options are dropped and the caller gets the
    // old dialog, with its count of tries and its recovery unchanged.
    if (AppLockDialog *standing = standingAppLock(window)) {
        standing->raise();
        return standing;
    }
    auto *lock = new AppLockDialog(window, std::move(state), std::move(options));
    lock->show();
    lock->raise();
    QPointer<AppLockDialog> guard(lock);
    // The focus is set 200 ms after showing. By then the lock may be gone, which the guard covers,
    // or may have no boxes because it opened with the recovery.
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
    // Clamped while still 64 bits wide, so the cast to int cannot overflow: 5000000000 becomes
    // 1000 and -3 becomes 0.
    s.failures = static_cast<int>(std::clamp<std::int64_t>(settings.lockFailures, 0, 1000));
    if (user && user->image) s.picture = *user->image;
    return s;
}

// Null means that no lock was put up. An exception while reading leads to the recovery lock, not
// to an open window.
AppLockDialog *lockWindowBeforeDesk(QWidget *window, const std::function<LockSettings()> &readSettings,
                                    AppLockOptions options) {
    LockSettings settings;
    bool readFailed = false;
    try {
        settings = readSettings();
    } catch (...) {
        readFailed = true;
    }
    // A digest sealed under a key this device no longer has matches no passcode: the way
    // back is the same as for settings that cannot be read.
    if (!readFailed && settings.locked && settings.lockPassword == QLatin1String(db::kUnopenableLockDigest))
        readFailed = true;
    if (readFailed) {
        qWarning("app lock: the lock settings could not be read; the window stays covered");
        AppLockState state = initAppLockState(false, QString(), QString());
        state.settingsUnreadable = true;
        // Fetched at once here, unlike the forgotten-passcode path, because buildContent goes
        // straight to the recovery panel.
        try {
            if (options.recovery) state.recovery = options.recovery();
        } catch (...) {
            state.recovery = {};  // the lock still says what happened
        }
        state.picture = state.recovery.picture;
        return showAppLock(window, std::move(state), std::move(options));
    }
    if (!settings.locked || !isUsableLockDigest(settings.lockPassword)) return nullptr;
    AppLockState state =
        initAppLockState(settings.canUnlockUsingFingerprint, settings.lockPassword, settings.picture);
    // Carries over the count from the last run, from which the constructor works out the first
    // wait.
    state.failures = settings.failures;
    return showAppLock(window, std::move(state), std::move(options));
}

}  // namespace kelvaro::lock
