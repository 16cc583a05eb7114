/*
 * Builds the profile form and keeps it in step with the editor's state. Typed text goes straight
 * into the state's account through fieldEdited without a new state being emitted, while picture,
 * city, map point, e-mail confirmation and saving travel as events to ProfileEditorHolder, whose
 * state changes come back through render. Counters in the state tell render that a map start or a
 * confirmation is new. The e-mail has its own path: a remembered address and its verification
 * value decide which control stands beside the field and what may be saved. ProfileAvatar draws
 * the picture, the upload ring and the badge from the same state.
 */
#include "features/profile/profile_page.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/widgets/file_pickers.h"
#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/icons.h"
#include "common/widgets/layout_clearing.h"
#include "common/widgets/map/location_preview_map.h"
#include "common/widgets/palette.h"
#include "common/widgets/profile_picture.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"
#include "common/widgets/text_fields.h"
#include "common/widgets/toast.h"
#include "common/widgets/wide_sheet.h"
#include "data/sync/store_access.h"

namespace kelvaro::profile {

namespace {

const QColor kVerifiedGreen{0x4C, 0xAF, 0x50};
const QColor kPendingGrey{0x9E, 0x9E, 0x9E};
const QColor kResendBlue{0x21, 0x96, 0xF3};
const QColor kSuccessGreen{0x17, 0xA8, 0x1A};
const QColor kGrey300{0xE0, 0xE0, 0xE0};
const QColor kAppBar{0x0D, 0x47, 0xA1};

std::optional<QString> trimmedOrNone(const QString &text) {
    return text;
}

}  // namespace

// Turns the stored number into a status; none and unknown numbers both give none. A stored 3, for
// example, gives none, and rebuildEmailSuffix then treats the address like one whose confirmation
// was not requested.
std::optional<EmailVerificationStatus> emailVerificationStatusOf(const std::optional<std::int64_t> &value) {
    if (!value) return std::nullopt;
    switch (*value) {
        case 0:
            return EmailVerificationStatus::notRequested;
        case 1:
            return EmailVerificationStatus::pending;
        case 2:
            return EmailVerificationStatus::verified;
        default:
            return std::nullopt;
    }
}

// Checks the shape of an address only. After the @, "a.b.org" matches with "a." and "b." in the
// repeated group and "org" as the last label, which must have two to four characters. The Unicode
// option lets \w take letters outside ASCII too.
bool isValidEmail(const QString &email) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w\-\.]+@([\w-]+\.)+[\w-]{2,4}$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(email).hasMatch();
}

// ---- Avatar ----

namespace {
// The ring and the badge, above the picture.
class AvatarOverlay : public QWidget {
public:
    explicit AvatarOverlay(ProfileAvatar *avatar) : QWidget(avatar), avatar_(avatar) {
        // The overlay covers the whole avatar, so without this it would receive the clicks meant
        // for the avatar below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 120, 120);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // Drawn from a child widget because a parent's own painting lies beneath its children, and
        // the ring and badge must lie above the picture child.
        avatar_->paintOverlay(p);
    }

private:
    ProfileAvatar *avatar_;
};
}  // namespace

ProfileAvatar::ProfileAvatar(QWidget *parent) : QWidget(parent) {
    // The drawing code below uses fixed coordinates within this 120 by 120 square, so a new size
    // means changing them as well.
    setFixedSize(120, 120);
    setCursor(Qt::PointingHandCursor);
    overlay_ = new AvatarOverlay(this);
}

void ProfileAvatar::setState(const ProfileEditorState &state) {
    status_ = state.status;
    sent_ = state.uploaded();
    // At least 1, because paintOverlay divides by it.
    total_ = std::max<qint64>(1, state.total());
    picked_ = QPixmap();
    // Bytes that cannot be decoded leave the pixmap null, and the account's own picture stays
    // visible.
    if (state.pickedImage) picked_.loadFromData(*state.pickedImage);
    const QString url = state.scope ? state.scope->account.image.value_or(QString()) : QString();
    // Rebuilt only for a new address. render calls this for every state, including each progress
    // step of an upload, and the picture would otherwise be created anew each time.
    if (!picture_ || url != imageUrl_) {
        delete picture_;
        imageUrl_ = url;
        ProfilePictureOptions o;
        o.pictureUrl = url;
        o.width = o.height = 120;
        o.shape = PictureShape::circle;
        o.borderColour = AppColors::divider;
        o.borderWidth = 2;
        o.placeholderIcon = AppIcon::account;
        o.iconSize = 60;
        auto *picture = new ProfilePicture(o, this);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->move(0, 0);
        // A new child is placed on top of its siblings, so it is pushed below the overlay.
        picture->lower();
        picture->show();
        picture_ = picture;
    }
    // The picked picture is painted by the avatar itself, beneath its children, so the child
    // showing the account's picture has to be hidden for it to be seen.
    picture_->setVisible(picked_.isNull());
    overlay_->raise();
    update();
    overlay_->update();
}

void ProfileAvatar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Inset by 1 on each side so that the 2 wide border, centred on the edge, just fits into the
    // 120 square.
    const QRectF circle(1, 1, 118, 118);
    p.setPen(QPen(AppColors::divider, 2));
    p.setBrush(AppColors::fieldFill);
    p.drawEllipse(circle);
    if (!picked_.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        p.save();
        p.setClipPath(clip);
        // Scaled to cover the square and then centred. A 300 by 200 picture becomes 180 by 120 and
        // is drawn at x = -30, so 30 is cut from each side.
        const QPixmap scaled =
            picked_.scaled(120, 120, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap(QPointF((120 - scaled.width()) / 2.0, (120 - scaled.height()) / 2.0), scaled);
        p.restore();
        p.setPen(QPen(AppColors::divider, 2));
        p.setBrush(Qt::NoBrush);
        // The border is drawn a second time because the picture has covered its inner half.
        p.drawEllipse(circle);
    }
}

// Draws the progress ring while uploading, and the badge in every status. The badge colour and
// symbol come from the status alone.
void ProfileAvatar::paintOverlay(QPainter &p) const {
    p.setRenderHint(QPainter::Antialiasing);
    if (status_ == ProfileEditorStatus::imageUploading) {
        const QRectF ring(30, 30, 60, 60);
        p.setPen(QPen(QColor(255, 255, 255, 140), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        p.setPen(QPen(kResendBlue, 5, Qt::SolidLine, Qt::RoundCap));
        // Clamped so that a count above the total cannot draw more than a full circle.
        const double fraction = std::clamp(double(sent_) / double(total_), 0.0, 1.0);
        // Angles are in sixteenths of a degree, start at twelve o'clock and run clockwise when
        // negative. With 25 of 100 bytes sent the fraction is 0.25 and the span is -1440, a
        // quarter turn.
        p.drawArc(ring, 90 * 16, -int(fraction * 360 * 16));
    }
    // The badge at the lower corner.
    QColor fill = kAppBar;
    // The starting values serve the open and normal statuses. This icon is not painted there:
    // those statuses reach the last branch below, which draws the camera by hand.
    AppIcon icon = AppIcon::accountCircle;
    QColor iconColour = Qt::white;
    switch (status_) {
        case ProfileEditorStatus::imageUploaded:
            fill = kSuccessGreen;
            icon = AppIcon::check;
            break;
        case ProfileEditorStatus::imageUploading:
        case ProfileEditorStatus::close:
            fill = kGrey300;
            // No icon is the mark that selects the hourglass branch below.
            icon = AppIcon::none;
            iconColour = AppColors::text;
            break;
        default:
            break;
    }
    const QRectF badge(4, 88, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(badge);
    if (icon == AppIcon::none) {
        // An hourglass while the picture is busy.
        p.setPen(QPen(iconColour, 1.6));
        const QPointF c = badge.center();
        QPolygonF glass{
            {c.x() - 5, c.y() - 7}, {c.x() + 5, c.y() - 7}, {c.x() - 5, c.y() + 7}, {c.x() + 5, c.y() + 7}};
        p.drawPolyline(glass);
        p.drawLine(glass[0], glass[1]);
        p.drawLine(glass[2], glass[3]);
    } else if (status_ == ProfileEditorStatus::imageUploaded) {
        // Inset by 5 on each side, which leaves 18 of the badge's 28 for the tick.
        paintIcon(p, badge.adjusted(5, 5, -5, -5), icon, iconColour);
    } else {
        // A camera: body and lens.
        p.setPen(Qt::NoPen);
        p.setBrush(iconColour);
        const QPointF c = badge.center();
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 4, 14, 10), 2, 2);
        p.drawRect(QRectF(c.x() - 3, c.y() - 6, 6, 3));
        // The lens takes the badge's own colour, so it looks like a hole in the white body.
        p.setBrush(fill);
        p.drawEllipse(QPointF(c.x(), c.y() + 1), 2.8, 2.8);
    }
}

void ProfileAvatar::mouseReleaseEvent(QMouseEvent *event) {
    // A release anywhere on the avatar counts, not just one on the badge.
    if (event->button() == Qt::LeftButton) emit badgeTapped();
}

// ---- Page ----

ProfilePage::ProfilePage(std::unique_ptr<ProfileEditorHolder> editor, ProfilePageHooks hooks, QWidget *parent)
    : QWidget(parent), editor_(std::move(editor)), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("profilePage"));
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(body);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    bodyLayout->addWidget(scroll_);

    PageScaffoldOptions frame;
    frame.title = kProfileTitle;
    frame.body = body;
    // The back button goes through the name and city checks of backAction instead of closing
    // directly.
    frame.onBack = [this] { backAction(); };
    frame.canGoBack = true;
    fillWithPageScaffold(this, std::move(frame));

    // Has to come before the first render, which uses the fields, the city box, the map section
    // and the avatar made here.
    buildForm();
    connect(editor_.get(), &StateHolderBase::stateChanged, this, [this] { render(); });
    render();
    // Sent after the connection is made, so the states that loading emits reach render.
    editor_->add(ProfileLoadRequested{});
}

ProfilePage::~ProfilePage() {
    // Closed explicitly so that a handler still waiting can tell from isClosed that the page is
    // finished.
    if (editor_) editor_->close();
}

// Creates the widgets once, in the order they appear. Which of them are visible, and what they
// hold, is left to render.
void ProfilePage::buildForm() {
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(20, 0, 20, 0);
    row->addStretch(1);
    column_ = new QWidget(content);
    // Caps the form's width; the stretches on both sides then centre it. In a viewport 1000 wide,
    // 960 remain inside the margins, the column takes 700 and each side gets about 130.
    column_->setMaximumWidth(700);
    column_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(column_, 100);
    row->addStretch(1);
    scroll_->setWidget(content);

    form_ = new QVBoxLayout(column_);
    // The form scrolls rather than squeezing its rows into the viewport.
    form_->setSizeConstraint(QLayout::SetMinimumSize);
    form_->setContentsMargins(0, 30, 0, 50);
    form_->setSpacing(0);
    avatar_ = new ProfileAvatar(column_);
    connect(avatar_, &ProfileAvatar::badgeTapped, this, [this] { tapAvatarBadge(); });
    form_->addWidget(avatar_, 0, Qt::AlignHCenter);

    // The name given to each field is also the key by which fieldValue and fieldEdited find its
    // place in the account, so a new field needs a branch in both.
    addField(QStringLiteral("نام و نام خانوادگی"), QStringLiteral("name_family"), KeyboardKind::text, false,
             20);
    // The true here marks a field that render shows for independent accounts only.
    addField(QStringLiteral("نام بنگاه"), QStringLiteral("business_name"), KeyboardKind::text, true);
    addField(QStringLiteral("کد عضویت"), QStringLiteral("union_code"), KeyboardKind::text, true);
    addField(QStringLiteral("تلفن همراه"), QStringLiteral("mobile"), KeyboardKind::phone, false);
    addField(QStringLiteral("شماره همراه 1"), QStringLiteral("mobile_1"), KeyboardKind::phone, false);
    addField(QStringLiteral("شماره همراه 2"), QStringLiteral("mobile_2"), KeyboardKind::phone, false);
    addField(QStringLiteral("شماره ثابت 1"), QStringLiteral("phone_1"), KeyboardKind::phone, false);
    addField(QStringLiteral("شماره ثابت 2"), QStringLiteral("phone_2"), KeyboardKind::phone, false);
    addField(QStringLiteral("ایمیل"), QStringLiteral("email"), KeyboardKind::email, false);
    addField(QStringLiteral("سایت"), QStringLiteral("site"), KeyboardKind::url, true);
    addField(QStringLiteral("کانال تلگرام"), QStringLiteral("telegram"), KeyboardKind::text, true);
    addField(QStringLiteral("صفحه اینستاگرام"), QStringLiteral("instagram"), KeyboardKind::text, true);

    cityBox_ = new Tappable(column_);
    cityBox_->setObjectName(QStringLiteral("cityBox"));
    // A plain widget subclass does not paint a style sheet background without this attribute. The
    // id in the selector keeps the background off the box's children.
    cityBox_->setAttribute(Qt::WA_StyledBackground);
    cityBox_->setStyleSheet(QStringLiteral("#cityBox{background:%1;border-radius:10px;}")
                                .arg(AppColors::fieldFill.name(QColor::HexArgb)));
    cityBox_->setFixedHeight(55);
    auto *cityRow = new QHBoxLayout(cityBox_);
    cityRow->setContentsMargins(15, 0, 15, 0);
    TextOptions cityText;
    cityText.size = 20;
    cityTitle_ = new AppText(QStringLiteral("انتخاب شهر"), cityText, cityBox_);
    cityRow->addWidget(cityTitle_, 1);
    auto *chevron = new IconView(AppIcon::chevronLeft, 22, AppColors::secondaryText, cityBox_);
    cityRow->addWidget(chevron);
    connect(static_cast<Tappable *>(cityBox_), &Tappable::tapped, this, [this] { chooseCity(); });
    form_->addSpacing(10);
    form_->addWidget(cityBox_);
    independentOnly_[QStringLiteral("#city")] = true;

    addField(QStringLiteral("آدرس"), QStringLiteral("address"), KeyboardKind::text, true);
    addField(QStringLiteral("توضیحات"), QStringLiteral("details"), KeyboardKind::text, true);

    mapSection_ = new QWidget(column_);
    auto *mapColumn = new QVBoxLayout(mapSection_);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    AppButtonOptions mapButton;
    mapButton.text = QStringLiteral("تعیین محل فعالیت روی نقشه");
    mapButton.height = 75;
    mapButton.margin = QMargins(0, 15, 0, 15);
    mapButton.onTap = [this] { openMapPicker(); };
    mapColumn->addWidget(new AppButton(mapButton, mapSection_));
    // The preview itself comes with the editor's map controller (render).
    mapPreviewHost_ = new QWidget(mapSection_);
    // The fixed height keeps the space taken before the preview exists, so the form does not jump
    // when it appears.
    mapPreviewHost_->setFixedHeight(300);
    auto *previewBox = new QVBoxLayout(mapPreviewHost_);
    previewBox->setContentsMargins(0, 0, 0, 0);
    mapColumn->addSpacing(10);
    mapColumn->addWidget(mapPreviewHost_);
    mapColumn->addSpacing(10);
    form_->addWidget(mapSection_);

    AppButtonOptions submit;
    submit.text = QStringLiteral("ثبت");
    submit.height = 62;
    submit.margin = QMargins(0, 15, 0, 0);
    submit.onTap = [this] { submitProfileForm(); };
    auto *submitButton = new AppButton(submit, column_);
    submitButton->setObjectName(QStringLiteral("submit"));
    form_->addWidget(submitButton);
    form_->addStretch(1);
}

// Creates one labelled field, registers it under its name and appends it to the form. The e-mail
// field is wrapped in a row so that its controls can stand beside it.
void ProfilePage::addField(const QString &label, const QString &name, KeyboardKind keyboard,
                           bool independentOnly, int topMargin) {
    AppTextFieldOptions o;
    o.label = label;
    o.keyboardKind = keyboard;
    o.inputAction = InputAction::next;
    o.direction = Qt::LeftToRight;
    // The mobile number is shown but cannot be edited here, which is why fieldEdited has no branch
    // for it.
    o.enabled = name != QLatin1String("mobile");
    o.onChanged = [this, name](const QString &text) { fieldEdited(name, text); };
    auto *field = new AppTextField(o, column_);
    field->setObjectName(name);
    form_->addSpacing(topMargin);
    if (name == QLatin1String("email")) {
        // The confirmation controls sit at the end of the e-mail field.
        auto *row = new QWidget(column_);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        // Moved from the form's column into the row, since the row's layout manages it from here
        // on.
        field->setParent(row);
        rowLayout->addWidget(field, 1);
        emailSuffix_ = new QWidget(row);
        emailSuffix_->setObjectName(QStringLiteral("emailSuffix"));
        emailSuffixLayout_ = new QHBoxLayout(emailSuffix_);
        emailSuffixLayout_->setContentsMargins(0, 0, 0, 0);
        emailSuffixLayout_->setSpacing(6);
        rowLayout->addWidget(emailSuffix_, 0, Qt::AlignVCenter);
        form_->addWidget(row);
    } else {
        form_->addWidget(field);
    }
    fields_[name] = field;
    // The press lands on the inner line edit, not on the field around it, so the filter is
    // installed there; eventFilter finds the field again by walking up the parents.
    if (field->lineEdit()) field->lineEdit()->installEventFilter(this);
    independentOnly_[name] = independentOnly;
}

// Gives null for a name that was never added.
AppTextField *ProfilePage::field(const QString &name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second;
}

bool ProfilePage::independent() const {
    // Before the scope is loaded this is false, so the parts for independent accounts start
    // hidden.
    const auto &scope = editor_->state().scope;
    return scope && sync::isIndependentAccount(scope->account);
}

// Gives the personal details for writing and creates them on first use. The scope must be present:
// it is dereferenced unchecked, and fieldEdited tests it before coming here.
db::PersonalInfo &ProfilePage::details() {
    // The state's account is the one the editor saves: fields write straight into it.
    db::User &account = const_cast<ProfileEditorState &>(editor_->state()).scope->account;
    auto info = account.infoId.target();
    if (!info) {
        info = std::make_shared<db::PersonalInfo>();
        // Without being attached to the account, the new record and everything typed into it would
        // be missing when the account is saved.
        account.infoId.setTarget(info);
    }
    return *info;
}

// Reads a field's text from the account, empty where nothing is stored. The e-mail has no branch,
// because render leaves that field alone.
QString ProfilePage::fieldValue(const QString &name) const {
    const auto &scope = editor_->state().scope;
    if (!scope) return {};
    const db::User &a = scope->account;
    const auto info = a.infoId.target();
    // Takes a pointer to the member to read, so a single null check on the details serves all
    // eight of their fields.
    auto detail = [&info](std::optional<QString> db::PersonalInfo::*f) {
        return info ? ((*info).*f).value_or(QString()) : QString();
    };
    if (name == QLatin1String("name_family")) return a.fullName.value_or(QString());
    if (name == QLatin1String("business_name")) return a.businessName.value_or(QString());
    if (name == QLatin1String("union_code")) return a.unionCode.value_or(QString());
    if (name == QLatin1String("mobile")) return a.mobile.value_or(QString());
    if (name == QLatin1String("mobile_1")) return detail(&db::PersonalInfo::mobile1);
    if (name == QLatin1String("mobile_2")) return detail(&db::PersonalInfo::mobile2);
    if (name == QLatin1String("phone_1")) return detail(&db::PersonalInfo::phone1);
    if (name == QLatin1String("phone_2")) return detail(&db::PersonalInfo::phone2);
    if (name == QLatin1String("site")) return detail(&db::PersonalInfo::site);
    if (name == QLatin1String("telegram")) return detail(&db::PersonalInfo::telegram);
    if (name == QLatin1String("instagram")) return detail(&db::PersonalInfo::instagram);
    if (name == QLatin1String("address")) return detail(&db::PersonalInfo::address);
    if (name == QLatin1String("details")) return a.description.value_or(QString());
    return {};
}

void ProfilePage::fieldEdited(const QString &name, const QString &text) {
    // While render fills the fields itself, a change must not be taken for typing. Without a scope
    // there is no account to write to.
    if (rendering_ || !editor_->state().scope) return;
    if (name == QLatin1String("email")) {
        emailEditedTo(text);
        return;
    }
    // Written into the state in place and without emitting, so a keystroke does not set off a
    // render of the whole form.
    db::User &a = const_cast<ProfileEditorState &>(editor_->state()).scope->account;
    const std::optional<QString> value = trimmedOrNone(text);
    if (name == QLatin1String("name_family"))
        a.fullName = value;
    else if (name == QLatin1String("business_name"))
        a.businessName = value;
    else if (name == QLatin1String("union_code"))
        a.unionCode = value;
    else if (name == QLatin1String("details"))
        a.description = value;
    else if (name == QLatin1String("mobile_1"))
        details().mobile1 = value;
    else if (name == QLatin1String("mobile_2"))
        details().mobile2 = value;
    else if (name == QLatin1String("phone_1"))
        details().phone1 = value;
    else if (name == QLatin1String("phone_2"))
        details().phone2 = value;
    else if (name == QLatin1String("site"))
        details().site = value;
    else if (name == QLatin1String("telegram"))
        details().telegram = value;
    else if (name == QLatin1String("instagram"))
        details().instagram = value;
    else if (name == QLatin1String("address"))
        details().address = value;
}

// Stores the typed address and adjusts its verification value. If the remembered value is 2,
// adding a letter sets 0, and deleting that letter again brings back 2 and the verified mark.
void ProfilePage::emailEditedTo(const QString &text) {
    const QString email = text.trimmed();
    details().email = email;
    db::User &a = const_cast<ProfileEditorState &>(editor_->state()).scope->account;
    // With no remembered address, whatever is typed counts as new.
    if (!initialEmail_ || email != *initialEmail_) {
        a.email_verified = 0;
        emailEdited_ = true;
    } else {
        a.email_verified = initialEmailState_;
        emailEdited_ = false;
    }
    // Needed here because typing emits no state, so render would not refresh the controls.
    rebuildEmailSuffix();
}

// Remembers the first address the account shows, with its verification value, as the reference for
// later edits, and puts it into the field. It does this once; later the reference moves only when
// the service accepts a confirmation request.
void ProfilePage::captureInitialEmail() {
    if (captured_) return;
    const auto &scope = editor_->state().scope;
    if (!scope) return;
    const auto info = scope->account.infoId.target();
    const QString email = info ? info->email.value_or(QString()).trimmed() : QString();
    // Nothing is captured for an empty address, and the next render tries again.
    if (email.isEmpty()) return;
    initialEmail_ = email;
    initialEmailState_ = scope->account.email_verified;
    captured_ = true;
    // Setting the text must not come back through fieldEdited as if the user had typed it.
    const QSignalBlocker quiet(fields_.at(QStringLiteral("email"))->lineEdit());
    fields_.at(QStringLiteral("email"))->setText(email);
}

// Replaces the controls beside the e-mail field according to the account's current address and
// verification value. At most one of the three branches applies, and an empty or malformed address
// with no request pending shows nothing.
void ProfilePage::rebuildEmailSuffix() {
    clearLayout(emailSuffixLayout_, LayoutWidgets::deleteNow);
    const auto &scope = editor_->state().scope;
    if (!scope) return;
    const auto info = scope->account.infoId.target();
    const QString email = info ? info->email.value_or(QString()) : QString();
    const auto status = emailVerificationStatusOf(scope->account.email_verified);
    if (status == EmailVerificationStatus::verified && isValidEmail(email)) {
        auto *mark = new IconView(AppIcon::checkCircle, 20, kVerifiedGreen, emailSuffix_);
        mark->setObjectName(QStringLiteral("emailVerified"));
        emailSuffixLayout_->addWidget(mark);
    } else if (status == EmailVerificationStatus::pending && !email.isEmpty()) {
        TextOptions small;
        small.size = 12;
        small.colour = kPendingGrey;
        auto *waiting = new AppText(QStringLiteral("در انتظار تأیید"), small, emailSuffix_);
        waiting->setObjectName(QStringLiteral("emailPending"));
        emailSuffixLayout_->addWidget(waiting);
        RoundIconButtonOptions resend;
        resend.icon = AppIcon::messageBulleted;
        resend.iconColour = kResendBlue;
        resend.iconSize = 20;
        resend.radius = 14;
        resend.colour = Qt::transparent;
        resend.onTap = [this] { sendEmailVerification(); };
        auto *button = new RoundIconButton(resend, emailSuffix_);
        button->setObjectName(QStringLiteral("emailResend"));
        emailSuffixLayout_->addWidget(button);
    } else if ((!status || status == EmailVerificationStatus::notRequested) && isValidEmail(email)) {
        AppButtonOptions confirm;
        confirm.text = QStringLiteral("تأیید");
        confirm.height = 32;
        confirm.width = 64;
        confirm.textSize = 14;
        confirm.onTap = [this] {
            sendEmailVerification();
            emailEdited_ = false;
        };
        auto *button = new AppButton(confirm, emailSuffix_);
        button->setObjectName(QStringLiteral("emailConfirm"));
        emailSuffixLayout_->addWidget(button);
    }
}

void ProfilePage::sendEmailVerification() {
    const auto &scope = editor_->state().scope;
    if (!scope) return;
    // The address is taken from the account, where emailEditedTo stored it without surrounding
    // spaces, and not from the field.
    const auto info = scope->account.infoId.target();
    if (!info || !info->email || info->email->isEmpty()) return;
    // The toast and the new initial e-mail wait for the service's answer (see render).
    editor_->add(EmailVerificationRequested{*info->email});
}

// Brings every widget in line with the state after each change. The rendering flag is raised while
// fields are filled, so fieldEdited ignores changes made here.
void ProfilePage::render() {
    const ProfileEditorState &s = editor_->state();
    // A successful save ends here, before any widget is updated.
    if (s.status == ProfileEditorStatus::close) {
        close();
        return;
    }
    rendering_ = true;
    const bool indep = independent();
    for (auto &[name, field] : fields_) {
        field->setVisible(!independentOnly_[name] || indep);
        // The e-mail text is set only by captureInitialEmail and submitProfileForm; rewriting it
        // here could replace what the user is typing.
        if (name == QLatin1String("email")) continue;
        const QString value = fieldValue(name);
        // Equal text is left alone, since setting it again could move the cursor of the field in
        // use.
        if (field->text() != value) field->setText(value);
    }
    cityBox_->setVisible(indep);
    mapSection_->setVisible(indep);
    if (s.scope) {
        const auto city = s.scope->account.cityId.target();
        const QString title = city ? city->title.value_or(QString()) : QString();
        cityTitle_->setFullText(title.isEmpty() ? QStringLiteral("انتخاب شهر") : title);
        // The controller arrives with the load event, so the first render of the page makes no
        // preview.
        if (s.mapController && indep) {
            const auto location = s.scope->account.locationId.target();
            // Falls back to the default point unless both coordinates are stored; half a point is
            // not shown.
            const MapPoint point = location && location->lat && location->lng
                                       ? MapPoint{*location->lat, *location->lng}
                                       : MapPoint{};
            showMapPreview(s.mapController, point);
        }
    }
    captureInitialEmail();
    // The picker was asked for earlier by openMapPicker; this is where its start point arrives.
    if (s.mapStartsFound != seenMapStarts_) {
        // Noted before the hook runs, so a render caused from inside the hook does not open the
        // map twice.
        seenMapStarts_ = s.mapStartsFound;
        if (hooks_.openMap) {
            // The coordinates go in as longitude first, then latitude, the reverse of MapPoint's
            // order.
            const Json query = {{"selectable", true},
                                {"place", {{"coordinates", Json::array({s.mapStart.lng, s.mapStart.lat})}}}};
            QPointer<ProfilePage> self(this);
            hooks_.openMap(QString::fromStdString(query.dump()), [self](MapPoint point) {
                // The map may hand back its point after the page has gone.
                if (self) self->editor_->add(ProfileMapPointChosen{point.lat, point.lng});
            });
        }
    }
    // The service accepted a request, so that address becomes the new reference. submitProfileForm
    // then keeps it instead of restoring the older one.
    if (s.emailRequestsConfirmed != seenConfirmations_) {
        seenConfirmations_ = s.emailRequestsConfirmed;
        initialEmail_ = s.lastConfirmedEmail;
        // Without a scope the value 1, pending, is assumed, as a mail has just been sent.
        initialEmailState_ = s.scope ? s.scope->account.email_verified : std::optional<std::int64_t>(1);
        captured_ = true;
        emailEdited_ = false;
    }
    avatar_->setState(s);
    // Comes after the account and the reference are settled, because the controls are chosen from
    // the account's address and value.
    rebuildEmailSuffix();
    rendering_ = false;
}

// Settles the e-mail and then asks the editor to save. Take a remembered verified address: if
// another was typed but not sent for confirmation, its value is 0, so the old address and its
// value 2 go back first. With no remembered address, the typed one is saved as it stands.
void ProfilePage::submitProfileForm() {
    const auto &scope = editor_->state().scope;
    if (scope && initialEmail_) {
        db::User &a = const_cast<ProfileEditorState &>(editor_->state()).scope->account;
        const auto info = a.infoId.target();
        const QString typed = info ? info->email.value_or(QString()).trimmed() : QString();
        if (info && info->email && typed != *initialEmail_ && a.email_verified != 2) {
            // An e-mail that was never confirmed is not saved over the confirmed one.
            info->email = *initialEmail_;
            a.email_verified = initialEmailState_;
            // The signal is held back because the account was already put right above; the
            // controls are then rebuilt by hand.
            const QSignalBlocker quiet(fields_.at(QStringLiteral("email"))->lineEdit());
            fields_.at(QStringLiteral("email"))->setText(*initialEmail_);
            emailEdited_ = false;
            rebuildEmailSuffix();
        }
    }
    // Has to follow the correction above, since the editor saves the account as it finds it in the
    // state.
    editor_->add(ProfileSaveRequested{});
}

// Leaves without saving. Before the account is loaded, or while its name is missing, the page
// stays open and shows the toast instead.
void ProfilePage::backAction() {
    const auto &scope = editor_->state().scope;
    if (!scope || sync::isNameMissing(scope->account)) {
        showToast(kNameMissingToast, true);
        return;
    }
    if (!scope->account.cityId.hasTarget()) {
        showToast(kCityMissingToast, true);
        return;
    }
    close();
}

void ProfilePage::close() {
    // Both the back button and a render with the close status lead here, and the hosting pane must
    // be closed just once.
    if (closed_) return;
    closed_ = true;
    if (hooks_.closePage) {
        hooks_.closePage();
    } else {
        closeHostingPane(this);
    }
}

// Goes straight to the picture choice when the account has no image; otherwise it opens the menu,
// which also offers removal.
void ProfilePage::tapAvatarBadge() {
    const ProfileEditorState &s = editor_->state();
    if (s.status == ProfileEditorStatus::imageUploading) return;
    // Looks at the account's stored image, not at the picked bytes, so a picture whose upload
    // failed does not count.
    const bool hasImage = s.scope && s.scope->account.image && !s.scope->account.image->isEmpty();
    if (!hasImage) {
        pickProfileImage();
        return;
    }
    openAvatarMenu();
}

SheetRoute *ProfilePage::openAvatarMenu() {
    // The numbers 0 and 2 are what avatarMenuChosen tests for, so the two places have to change
    // together.
    const std::vector<MenuEntry> entries = {menuEntry(QStringLiteral("انتخاب تصویر"), 0, AppIcon::image),
                                            menuEntry(QStringLiteral("حذف تصویر"), 2, AppIcon::close)};
    QPointer<ProfilePage> self(this);
    return showWideBottomSheet(
        [self, entries](SheetRoute *sheet) -> QWidget * {
            auto *list = new QWidget;
            list->setObjectName(QStringLiteral("avatarMenu"));
            auto *column = new QVBoxLayout(list);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            for (const MenuEntry &entry : entries) {
                const int index = entry.index.value_or(int(column->count()));
                // The sheet can be gone by the time a row's action runs, hence the guarded
                // pointer.
                QPointer<SheetRoute> route(sheet);
                column->addWidget(new MenuRow(
                    [self, route, index] {
                        if (route) route->close();
                        // The sheet goes first; the choice follows it.
                        QTimer::singleShot(50, self, [self, index] {
                            if (self) self->avatarMenuChosen(index);
                        });
                    },
                    entry));
            }
            return list;
        },
        this);
}

void ProfilePage::avatarMenuChosen(int index) {
    if (index == 0) {
        pickProfileImage();
    } else if (index == 2) {
        editor_->add(ProfileImageRemoveRequested{});
    }
}

// Gets a file from the hook or the file dialog, passes it through the cropper if there is one, and
// sends the bytes to the editor. A cancelled choice gives an empty path and ends here.
void ProfilePage::pickProfileImage() {
    const QString path =
        hooks_.pickImageFile
            ? hooks_.pickImageFile()
            : pickFilesToOpen(this, QStringLiteral("انتخاب تصویر"), pictureTypesFilter(), false).value(0);
    if (path.isEmpty()) return;
    QPointer<ProfilePage> self(this);
    auto onBytes = [self](QByteArray bytes) {
        // Guarded because a cropper may answer after the page is gone; empty bytes start no
        // upload.
        if (self && !bytes.isEmpty()) self->editor_->add(ProfileImagePicked{bytes});
    };
    if (hooks_.openCropper) {
        hooks_.openCropper(path, onBytes);
        return;
    }
    QFile file(path);
    // A file that cannot be opened is passed over without a message.
    if (file.open(QIODevice::ReadOnly)) onBytes(file.readAll());
}

void ProfilePage::chooseCity() {
    // The handler fills the choices in place without emitting, so the list is read right after
    // this call and not in render.
    editor_->add(CityPickerRequested{});
    if (!editor_->state().cityChoices) return;
    // The dropdown's indices refer to this copy, which stays the same even if the state's list is
    // read again while it is open.
    const std::vector<db::City> cities = *editor_->state().cityChoices;
    SearchableDropdown dropdown;
    dropdown.title = QStringLiteral("انتخاب شهر");
    for (std::size_t i = 0; i < cities.size(); ++i) {
        // Each entry carries its position in the list, so the choice leads back to the right city
        // even for an untitled one.
        dropdown.entries.push_back(menuEntry(cities[i].title.value_or(QString()), static_cast<int>(i)));
    }
    QPointer<ProfilePage> self(this);
    dropdown.onSelected = [self, cities](int index) {
        if (self && index >= 0 && index < static_cast<int>(cities.size())) {
            self->editor_->add(ProfileCityChosen{cities[static_cast<std::size_t>(index)]});
        }
    };
    buildSearchableDropdown(dropdown, this);
}

// Shows the point on the form's map. The same controller keeps the existing preview and at most
// moves its point; a different controller calls for a new preview, because the old one is bound to
// its own.
void ProfilePage::showMapPreview(const std::shared_ptr<MapController> &controller, const MapPoint &point) {
    // The map widgets use the outer namespace's MapPoint, a different type from the MapPoint of
    // this namespace, so the point is converted first.
    const kelvaro::MapPoint at = mapPointAt(point.lat, point.lng);
    if (mapPreview_ && mapPreview_->sharedController() == controller) {
        if (mapPreview_->point() != at) mapPreview_->setPoint(at);
        return;
    }
    delete mapPreview_;
    LocationPreviewOptions options;
    options.point = at;
    options.controller = controller;
    mapPreview_ = new LocationPreviewMap(options, mapPreviewHost_);
    mapPreviewHost_->layout()->addWidget(mapPreview_);
}

// Gives the scroll value that puts a field 30 percent down the viewport, or none while the form is
// scrolled by 100 or less. With a field at 600 and a viewport 500 high the target is 600 - 150 =
// 450; a field at 100 would give -50 and is held at 0.
std::optional<int> profileScrollTarget(int scrolled, int fieldTop, int viewportHeight) {
    if (scrolled <= 100) return std::nullopt;
    return std::max(0, fieldTop - static_cast<int>(0.3 * viewportHeight));
}

bool ProfilePage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Walks up from the pressed line edit until the field around it is found.
        for (QWidget *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            if (auto *field = qobject_cast<AppTextField *>(w)) {
                scrollFieldIntoView(field);
                break;
            }
        }
    }
    // The press is only observed, so it still reaches the line edit and places the cursor.
    return QWidget::eventFilter(watched, event);
}

void ProfilePage::scrollFieldIntoView(QWidget *field) {
    if (!scroll_ || !field) return;
    QPointer<ProfilePage> self(this);
    QPointer<QWidget> target(field);
    // The position is read once the tap has been drawn.
    QTimer::singleShot(0, this, [self, target] {
        QTimer::singleShot(50, self, [self, target] {
            // Page, field and content are checked again, as any of them may have gone during the
            // delay.
            if (!self || !target || !self->scroll_->widget()) return;
            QScrollBar *bar = self->scroll_->verticalScrollBar();
            // Measured against the scrolled content and not the viewport, so the result does not
            // depend on the current scroll position.
            const int top = target->mapTo(self->scroll_->widget(), QPoint(0, 0)).y();
            const auto to = profileScrollTarget(bar->value(), top, self->scroll_->viewport()->height());
            if (!to) return;
            auto *move = new QPropertyAnimation(bar, "value", self);
            move->setDuration(300);
            move->setEasingCurve(QEasingCurve::InOutCubic);
            move->setStartValue(bar->value());
            // Capped at the end of the range, so a field near the bottom does not give the
            // animation a target the bar cannot reach.
            move->setEndValue(std::min(*to, bar->maximum()));
            move->start(QAbstractAnimation::DeleteWhenStopped);
        });
    });
}

void ProfilePage::openMapPicker() {
    // Only asks for the start point, which may need a place search; render opens the map once it
    // is found.
    editor_->add(MapPickerRequested{});
}

// Wires the page to a service and an editor of its own. The hub and the local store are passed on
// by reference and must outlive the page.
ProfilePage *createProfilePage(ApiHub &hub, sync::LocalStore &local, ProfilePageHooks hooks,
                               QWidget *parent) {
    auto service = std::make_unique<sync::AccountService>(hub.apiClient(), local);
    auto editor = std::make_unique<ProfileEditorHolder>(*service, defaultProfileEditorDeps(hub, local));
    // The editor was built on a reference to this service. Moving the pointer leaves the object
    // where it is, so the reference stays valid while ownership passes to the editor.
    editor->adoptService(std::move(service));
    return new ProfilePage(std::move(editor), std::move(hooks), parent);
}

}  // namespace kelvaro::profile
