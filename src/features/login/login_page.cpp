#include "features/login/login_page.h"

#include <QEasingCurve>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/config.h"
#include "common/widgets/app_text.h"
#include "common/widgets/asset_image.h"
#include "common/widgets/digit_code_boxes.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/toast.h"
#include "platform/shell_links.h"

namespace kelvaro::login {

namespace {

constexpr int kPanelWidth = 600;
// The logo keeps the space above a band this high for the panels; the mobile and code panels
// fit in it, the account choice may reach up to just under the logo.
constexpr int kPanelBand = 380;
constexpr int kLogoSide = 260;
constexpr int kLogoSmallest = 100;
constexpr int kLogoMargin = 20;
constexpr int kLogoGap = 16;

AppText *textLabel(const QString &text, double size, bool bold = false) {
    TextOptions options;
    options.colour = QColor(Qt::white);
    options.size = size;
    options.bold = bold;
    options.alignment = Qt::AlignCenter;
    auto *label = new AppText(text, options);
    label->setWordWrap(true);
    return label;
}

AppButton *mainButton(const QString &text, double height, std::function<void()> onTap) {
    AppButtonOptions options;
    options.height = height;
    options.text = text;
    options.onTap = std::move(onTap);
    return new AppButton(options);
}

AppButton *outlinedButton(const QString &text, std::function<void()> onTap) {
    AppButtonOptions options;
    options.height = 50;
    options.colour = QColor(0, 0, 0, 0);
    options.textColour = QColor(Qt::white);
    options.text = text;
    options.onTap = std::move(onTap);
    options.elevation = 0;
    return new AppButton(options);
}

QString membershipTitle(const OptInt &type) {
    switch (agencyUserTypeOf(type)) {
        case AgencyUserType::agent:
            return QStringLiteral("کاربر بنگاه | مشاور");
        case AgencyUserType::secretary:
            return QStringLiteral("کاربر بنگاه | منشی دفتر");
        case AgencyUserType::viceManager:
            return QStringLiteral("کاربر بنگاه | معاون");
        case AgencyUserType::unknown:
            break;
    }
    return QString();
}

// A raised card, right to left: the picture, then up to three lines.
class AccountChoiceRow : public Tappable {
public:
    AccountChoiceRow(const QString &title, const QString &second, const QString &third,
                     const QString &picture, const std::optional<QString> &smallPicture,
                     QWidget *parent = nullptr)
        : Tappable(parent) {
        setObjectName(QStringLiteral("accountChoiceRow"));
        setLayoutDirection(Qt::RightToLeft);
        setMinimumHeight(100);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        auto *avatar = new QWidget(this);
        avatar->setFixedSize(84, 84);
        // A person without a picture shows the default profile picture.
        ProfilePictureOptions big;
        big.pictureUrl = picture;
        big.width = 80;
        big.height = 80;
        big.shape = PictureShape::circle;
        big.filterQuality = Qt::SmoothTransformation;
        big.placeholderIcon = AppIcon::accountCircle;
        big.iconSize = 80;
        big.iconColour = QColor(0xBD, 0xBD, 0xBD);
        auto *main = new ProfilePicture(big, avatar);
        main->setObjectName(QStringLiteral("accountPicture"));
        if (smallPicture) {
            ProfilePictureOptions small;
            small.pictureUrl = *smallPicture;
            small.width = 35;
            small.height = 35;
            small.shape = PictureShape::circle;
            small.filterQuality = Qt::SmoothTransformation;
            small.placeholderIcon = AppIcon::accountCircle;
            small.iconSize = 35;
            small.iconColour = QColor(0xBD, 0xBD, 0xBD);
            small.borderColour = QColor(Qt::white);
            small.borderWidth = 2;
            auto *own = new ProfilePicture(small, avatar);
            own->setObjectName(QStringLiteral("ownPicture"));
            own->move(49, 49);
        }
        row->addWidget(avatar);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto add = [&](const QString &text, double size) {
            if (text.isEmpty()) return;
            TextOptions options;
            options.size = size;
            options.alignment = Qt::AlignRight | Qt::AlignVCenter;
            options.maxLines = 1;
            options.ellipsis = true;
            lines->addWidget(new AppText(text, options));
        };
        add(title, 22);
        add(second, 20);
        add(third, 16);
        row->addLayout(lines, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kit_colors::shadow);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, 0), 12, 12);
        p.setBrush(AppColors::surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -3), 12, 12);
    }
};

}  // namespace

std::optional<LoginDestination> destinationOf(LoginStatus status) {
    switch (status) {
        case LoginStatus::navigateToHome:
            return LoginDestination::homeDesk;
        case LoginStatus::navigateToCloud:
            return LoginDestination::initialSync;
        case LoginStatus::init:
        case LoginStatus::normal:
            break;
    }
    return std::nullopt;
}

// ---- ResendCodeLink ----

ResendCodeLink::ResendCodeLink(QWidget *parent) : Tappable(parent) {
    setObjectName(QStringLiteral("resendCodeLink"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    onTap = [this] {
        if (counter_ != 60) return;
        if (onResend) onResend();
        tick();
    };
    setCursor(Qt::PointingHandCursor);
}

QString ResendCodeLink::text() const {
    QString t = QStringLiteral("ارسال مجدد کد");
    if (counter_ != 60) t += QStringLiteral(" (") + QString::number(counter_) + QStringLiteral(")");
    return t;
}

void ResendCodeLink::tick() {
    if (counter_ < 1) {
        counter_ = 60;
    } else {
        counter_ -= 1;
        timer_.start(tickInterval);
    }
    emit counterChanged(counter_);
    updateGeometry();
    update();
}

QSize ResendCodeLink::sizeHint() const {
    const QFontMetrics m(appFont(14));
    return {m.horizontalAdvance(text()) + 8, m.height() + 8};
}

void ResendCodeLink::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setFont(appFont(14));
    p.setPen(counter_ == 60 ? QColor(0x90, 0xCA, 0xF9) : QColor(0xBD, 0xBD, 0xBD));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- LoginPanel ----

LoginPanel::LoginPanel(QWidget *parent) : QWidget(parent) {
    setFixedWidth(kPanelWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(5, 15, 5, 10);
    column_->setSpacing(10);
}

void LoginPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + 25);
    path.quadTo(r.topLeft(), QPointF(r.left() + 25, r.top()));
    path.lineTo(r.right() - 25, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 25));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    // Stands in for the blur: a deep translucent tint of the dark colour.
    p.fillPath(path, QColor(0x0D, 0x1B, 0x2A, 0xE0));
}

// ---- LoginView ----

LoginView::LoginView(LoginHolder &controller, LoginPageHooks &hooks, QWidget *parent)
    : QWidget(parent), controller_(controller), hooks_(hooks) {
    setObjectName(QStringLiteral("loginView"));
    // The panels and their code boxes take the bottom of the window.
    keepToastsAtTop(this);
    auto loadPictures = [this] {
        line_ = themedAssetImage(QStringLiteral("general/img_line"));
        logo_ = themedAssetImage(QStringLiteral("general/img_logo"));
        if (choicePanel_) {
            fitChoiceHeight();
            place(choice_);
        }
        update();
    };
    loadPictures();
    followTheme(this, loadPictures);
    buildMobile();
    buildCode();
    buildChoice();
    mobile_ = {mobilePanel_, -600, -600, false, nullptr};
    code_ = {codePanel_, -700, -700, false, nullptr};
    choice_ = {choicePanel_, -500, -500, false, nullptr};
    for (Slide *s : {&mobile_, &code_, &choice_}) {
        s->animation = new QVariantAnimation(this);
        Slide *slot = s;
        connect(s->animation, &QVariantAnimation::valueChanged, this, [this, slot](const QVariant &v) {
            slot->bottom = v.toDouble();
            place(*slot);
        });
    }
    mobile_.animation->setDuration(300);
    mobile_.animation->setEasingCurve(QEasingCurve::InCubic);
    code_.animation->setDuration(300);
    code_.animation->setEasingCurve(QEasingCurve::OutCubic);
    choice_.animation->setDuration(250);
    choice_.animation->setEasingCurve(QEasingCurve::OutCubic);
}

void LoginView::buildMobile() {
    mobilePanel_ = new LoginPanel(this);
    mobilePanel_->setObjectName(QStringLiteral("mobilePanel"));
    auto *col = mobilePanel_->column();
    col->addWidget(textLabel(QStringLiteral("شماره همراه را وارد کنید"), 18));
    DigitCodeBoxesOptions boxes;
    boxes.count = 11;
    boxes.fixed = 2;
    boxes.onSubmit = [this] { controller_.add(MobileSubmitted{mobileBoxes_->enteredCode()}); };
    boxes.onPaste = [this](const QString &text) { controller_.add(MobileChanged{text}); };
    mobileBoxes_ = new DigitCodeBoxes(boxes, QStringLiteral("09"), mobilePanel_);
    col->addWidget(mobileBoxes_);
    mobileButton_ = mainButton(QStringLiteral("دریافت کد تایید"), 55,
                               [this] { controller_.add(MobileSubmitted{mobileBoxes_->enteredCode()}); });
    col->addWidget(mobileButton_);
    mobileBack_ = outlinedButton(QStringLiteral("بازگشت"), [this] { controller_.add(LoginCancelled{}); });
    mobileBack_->setVisible(false);
    col->addWidget(mobileBack_);
    auto *terms = new QLabel(mobilePanel_);
    terms->setObjectName(QStringLiteral("termsLine"));
    terms->setFont(appFont(12));
    terms->setAlignment(Qt::AlignCenter);
    terms->setTextFormat(Qt::RichText);
    terms->setText(
        QStringLiteral("<span style='color:#ffffff'>ورود شما به معنای پذیرش </span>"
                       "<a href='terms' style='color:#90caf9'>شرایط استفاده از خدمات</a>"
                       "<span style='color:#ffffff'> کلوارو است</span>"));
    connect(terms, &QLabel::linkActivated, this,
            [] { platform::openUrlText(settingValue(kTermsUrlSetting, kDefaultTermsUrl)); });
    col->addWidget(terms);
}

void LoginView::buildCode() {
    codePanel_ = new LoginPanel(this);
    codePanel_->setObjectName(QStringLiteral("codePanel"));
    auto *col = codePanel_->column();
    codeTitle_ = textLabel(QString(), 18);
    codeTitle_->setObjectName(QStringLiteral("codeTitle"));
    col->addWidget(codeTitle_);
    DigitCodeBoxesOptions boxes;
    boxes.count = 6;
    boxes.onSubmit = [this] { controller_.add(CodeSubmitted{codeBoxes_->enteredCode()}); };
    boxes.onComplete = [this] { controller_.add(CodeSubmitted{codeBoxes_->enteredCode()}); };
    boxes.onPaste = [this](const QString &text) { controller_.add(CodeSubmitted{text}); };
    codeBoxes_ = new DigitCodeBoxes(boxes, QString(), codePanel_);
    col->addWidget(codeBoxes_);
    codeButton_ = mainButton(QStringLiteral("ورود به حساب"), 55,
                             [this] { controller_.add(CodeSubmitted{codeBoxes_->enteredCode()}); });
    col->addWidget(codeButton_);
    auto *links = new QHBoxLayout;
    links->addStretch(1);
    auto *edit = new Tappable(codePanel_);
    edit->setObjectName(QStringLiteral("editMobileLink"));
    auto *editText = new QLabel(QStringLiteral("تصحیح شماره همراه"), edit);
    editText->setFont(appFont(14));
    editText->setStyleSheet(QStringLiteral("color: #90caf9"));
    auto *editLayout = new QHBoxLayout(edit);
    editLayout->setContentsMargins(4, 4, 4, 4);
    editLayout->addWidget(editText);
    edit->onTap = [this] {
        controller_.add(MobileEditRequested{controller_.state().mobile.value_or(QString())});
    };
    edit->setCursor(Qt::PointingHandCursor);
    links->addWidget(edit);
    auto *bar = new QLabel(QStringLiteral("|"), codePanel_);
    bar->setStyleSheet(QStringLiteral("color: #bdbdbd"));
    links->addWidget(bar);
    resend_ = new ResendCodeLink(codePanel_);
    resend_->onResend = [this] { controller_.add(CodeResendRequested{}); };
    links->addWidget(resend_);
    links->addStretch(1);
    col->addLayout(links);
}

void LoginView::buildChoice() {
    choicePanel_ = new LoginPanel(this);
    choicePanel_->setObjectName(QStringLiteral("choicePanel"));
    auto *col = choicePanel_->column();
    col->addWidget(textLabel(QStringLiteral("به چه حسابی میخواهید وارد شوید؟"), 22, true));
    rowsArea_ = new QScrollArea(choicePanel_);
    rowsArea_->setWidgetResizable(true);
    rowsArea_->setFrameShape(QFrame::NoFrame);
    rowsArea_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }") + scrollListStyle());
    rows_ = new QWidget;
    rows_->setAttribute(Qt::WA_TranslucentBackground);
    rowsArea_->setWidget(rows_);
    rowsArea_->viewport()->setAutoFillBackground(false);
    new QVBoxLayout(rows_);
    col->addWidget(rowsArea_, 1);
    col->addWidget(mainButton(QStringLiteral("ورود با حساب جدید"), 55,
                              [this] { controller_.add(MobileEditRequested{QStringLiteral("09")}); }));
    choiceBack_ = outlinedButton(QStringLiteral("بازگشت"), [this] {
        if (hooks_.showTaskbar) hooks_.showTaskbar();
        controller_.add(LoginCancelled{});
    });
    choiceBack_->setVisible(false);
    col->addWidget(choiceBack_);
}

QList<Tappable *> LoginView::choiceRows() const {
    return rows_->findChildren<Tappable *>(QStringLiteral("accountChoiceRow"), Qt::FindDirectChildrenOnly);
}

void LoginView::fillChoice(const LoginState &state) {
    auto *layout = static_cast<QVBoxLayout *>(rows_->layout());
    clearLayout(layout, LayoutWidgets::deleteLater);
    const std::vector<UserAccount> accounts = state.accounts.value_or(std::vector<UserAccount>{});
    const std::vector<AgencyMembership> memberships =
        state.memberships.value_or(std::vector<AgencyMembership>{});
    const bool addAccount = state.addAccount;
    for (const UserAccount &account : accounts) {
        auto *row = new AccountChoiceRow(QStringLiteral("حساب شخصی"), account.mobile, QString(),
                                         account.profile_image.value_or(QString()), std::nullopt, rows_);
        const QString mobile = account.mobile;
        const QString userId = account._id;
        row->onTap = [this, mobile, userId, addAccount] {
            if (addAccount && hooks_.resetDesktopPages) hooks_.resetDesktopPages();
            controller_.add(AccountChosen{mobile, controller_.state().code, userId, std::nullopt});
        };
        layout->addWidget(row);
    }
    for (const AgencyMembership &m : memberships) {
        const UserAccount *own = nullptr;
        if (m.agent_ref) {
            for (const UserAccount &a : accounts) {
                if (a.mobile == m.agent_ref->mobile) {
                    own = &a;
                    break;
                }
            }
        } else if (!accounts.empty()) {
            own = &accounts.front();
        }
        const QString business = m.user_ref ? m.user_ref->business_name.value_or(QString()) : QString();
        const QString manager = QStringLiteral("مدیریت :") + QStringLiteral(" ") +
                                (m.user_ref ? m.user_ref->name_family.value_or(QString()) : QString());
        const QString picture = m.user_ref ? m.user_ref->profile_image.value_or(QString()) : QString();
        auto *row = new AccountChoiceRow(membershipTitle(m.type), business, manager, picture,
                                         own ? own->profile_image.value_or(QString()) : QString(), rows_);
        const QString managerId = m.user_ref ? m.user_ref->_id : QString();
        const QString agentId = own ? own->_id : QString();
        row->onTap = [this, managerId, agentId, addAccount] {
            // A membership resets the open desktop pages just as the personal row does.
            if (addAccount && hooks_.resetDesktopPages) hooks_.resetDesktopPages();
            const LoginState &s = controller_.state();
            controller_.add(AccountChosen{s.mobile.value_or(QString()), s.code, managerId, agentId});
        };
        layout->addWidget(row);
    }
    layout->addStretch(1);
    const int height =
        std::min(580, 110 * static_cast<int>(memberships.size()) + 110 + (addAccount ? 150 : 120));
    choiceHeight_ = height + 150;
    fitChoiceHeight();
}

QRect LoginView::logoRect() const {
    const int band = height() - kPanelBand;
    const int side = std::clamp(band - 2 * kLogoMargin, kLogoSmallest, kLogoSide);
    const QSize size =
        logo_.isNull() ? QSize(side, side) : logo_.size().scaled(QSize(side, side), Qt::KeepAspectRatio);
    const int centreY = std::max(band / 2, kLogoMargin + side / 2);
    return {QPoint((width() - size.width()) / 2, centreY - size.height() / 2), size};
}

void LoginView::fitChoiceHeight() {
    // The panel's foot sits 10 below the page's edge.
    const int room = height() + 10 - (logoRect().bottom() + 1) - kLogoGap;
    choicePanel_->setFixedHeight(std::max(1, std::min(choiceHeight_, room)));
}

void LoginView::render(const LoginState &state) {
    mobileBoxes_->fillCodeBoxes(state.mobile.value_or(QStringLiteral("09")));
    mobileButton_->setBusy(state.loading);
    mobileBack_->setVisible(state.addAccount);
    codeTitle_->setFullText(QStringLiteral("کد فعالسازی به شماره") + QStringLiteral(" ") +
                            state.mobile.value_or(QString()) + QStringLiteral(" ") +
                            QStringLiteral("ارسال شد"));
    codeBoxes_->fillCodeBoxes(state.code.value_or(QString()));
    codeButton_->setBusy(state.loading);
    choiceBack_->setVisible(state.addAccount);
    const bool listChanged =
        firstRender_ || state.accounts.has_value() != shownState_.accounts.has_value() ||
        state.memberships.has_value() != shownState_.memberships.has_value() ||
        (state.accounts && shownState_.accounts && state.accounts->size() != shownState_.accounts->size()) ||
        (state.memberships && shownState_.memberships &&
         state.memberships->size() != shownState_.memberships->size()) ||
        state.code != shownState_.code || state.mobile != shownState_.mobile ||
        state.addAccount != shownState_.addAccount;
    if (listChanged) fillChoice(state);
    for (LoginPanel *panel : {mobilePanel_, codePanel_}) panel->adjustSize();
    slide(mobile_, state.showMobilePage);
    slide(code_, state.showCodePage);
    slide(choice_, state.showAccountChoice);
    if (state.showMobilePage && !shownState_.showMobilePage) mobileBoxes_->focusFirstEmpty();
    if (state.showCodePage && !shownState_.showCodePage) codeBoxes_->focusFirstEmpty();
    shownState_ = state;
    firstRender_ = false;
}

void LoginView::slide(Slide &s, bool shown) {
    const double target = shown ? -10.0 : s.hidden;
    if (s.shown == shown && s.animation->state() != QAbstractAnimation::Running && !firstRender_) {
        place(s);
        return;
    }
    s.shown = shown;
    s.animation->stop();
    s.animation->setStartValue(s.bottom);
    s.animation->setEndValue(target);
    if (firstRender_) {
        s.bottom = target;
        place(s);
        return;
    }
    s.animation->start();
}

void LoginView::place(const Slide &s) {
    // The panel's bottom edge sits `bottom` below the page's own: at -10 its foot just passes
    // the edge, at -600 and the like it is out of sight.
    const int x = (width() - s.panel->width()) / 2;
    const int y = height() - s.panel->height() - static_cast<int>(s.bottom);
    s.panel->move(x, y);
    s.panel->setVisible(y < height());
}

void LoginView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitChoiceHeight();
    for (const Slide *s : {&mobile_, &code_, &choice_}) place(*s);
}

void LoginView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x10, 0x2A, 0x43));
    if (!line_.isNull()) p.drawTiledPixmap(rect(), line_);
    const QRect logo = logoRect();
    if (!logo_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(logo, logo_);
    } else {
        p.setPen(QColor(255, 255, 255, 200));
        p.setFont(appFont(40, true));
        p.drawText(logo, Qt::AlignCenter, QStringLiteral("کلوارو"));
    }
}

// ---- LoginPage ----

LoginPage::LoginPage(LoginContext context, bool addAccount, LoginPageHooks hooks, QWidget *parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("LoginPage"));
    if (!context.showToast) {
        context.showToast = [](const QString &text, bool error) { showToast(text, error); };
    }
    controller_ = std::make_unique<LoginHolder>(std::move(context));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    view_ = new LoginView(*controller_, hooks_, this);
    stack_->addWidget(view_);
    connect(controller_.get(), &LoginHolder::stateChanged, this, [this] { render(); });
    render();
    controller_->add(LoginStarted{addAccount});
}

LoginPage::~LoginPage() {
    // Handlers still waiting end quietly.
    controller_->close();
}

void LoginPage::render() {
    const LoginState &state = controller_->state();
    const std::optional<LoginDestination> destination = destinationOf(state.status);
    if (!destination) {
        view_->render(state);
        return;
    }
    if (destination_) return;
    QWidget *body = hooks_.buildDestination ? hooks_.buildDestination(*destination, this) : nullptr;
    if (!body) {
        view_->render(state);
        return;
    }
    destination_ = body;
    stack_->addWidget(body);
    stack_->setCurrentWidget(body);
}

}  // namespace kelvaro::login
