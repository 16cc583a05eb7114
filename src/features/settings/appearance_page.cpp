/*
 * Shows the appearance settings as cards of controls and keeps them in step with the stored
 * choice. A control sends an event to the holder, and stateChanged() writes the result back into
 * all of them, on a theme change too. The card's look comes from the holder's state, but the
 * switches are read through the hooks, which may be unset. Multi-window mode alone goes through a
 * question first and is applied only after a yes. Sliders work in whole steps, translated to sizes
 * on the way out and back again in stateChanged().
 */
#include "features/settings/appearance_page.h"

#include <QButtonGroup>
#include <algorithm>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "common/widgets/app_sheet.h"
#include "common/widgets/app_text.h"
#include "common/widgets/chrome.h"
#include "common/widgets/titled_page.h"
#include "common/widgets/form_rows.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/small_views.h"
#include "common/widgets/text_fields.h"
#include "features/settings/form_customization_page.h"

namespace kelvaro::settings {

namespace {

// A card heading: the glyph (22) and the text (20), both in the accent colour of the moment.
class CardHeading : public QWidget {
public:
    CardHeading(AppIcon icon, QString text, QWidget *parent) : QWidget(parent), icon_(icon), text_(std::move(text)) {
        setFixedHeight(30);
        // The colours are read in paintEvent(), so a repaint is all a theme change needs.
        followTheme(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Laid out from the right edge: at width 300 the glyph covers 276 to 298 and the text ends
        // at 270, which leaves 6 between them. In the fixed height of 30 the glyph has 4 above and
        // below.
        const QRectF glyph(width() - 24, (height() - 22) / 2.0, 22, 22);
        paintIcon(p, glyph, icon_, AppColors::accentText);
        p.setFont(appFont(20));
        p.setPen(AppColors::accentText);
        p.setLayoutDirection(Qt::RightToLeft);
        // AlignAbsolute keeps AlignRight at the physical right; without it Qt swaps the sides for
        // a right-to-left painter and the text would start far from the glyph.
        p.drawText(QRectF(0, 0, width() - 30, height()), int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter), text_);
    }

private:
    AppIcon icon_;
    QString text_;
};

// A card of the page in the card colour, corner radius 10.
class SettingsCard : public RoundedBox {
public:
    explicit SettingsCard(QWidget *parent = nullptr) : RoundedBox(10, AppColors::surface, parent) {
        column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(0);
        followTheme(this, [this] { update(); });
    }
    void addHeading(AppIcon icon, const QString &text) {
        column->addWidget(new CardHeading(icon, text, this));
        column->addSpacing(10);
    }
    QVBoxLayout *column;
};

// The handle is 18 high on a groove of 4, so a margin of -7 lets it stand out evenly: 4 + 7 + 7 =
// 18. The radius of 9, half its size, makes it round. Change these numbers together.
QString sliderStyle() {
    return QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: #2196f3; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: #17a81a; width: 18px; height: 18px; margin: -7px 0;"
        " border-radius: 9px; }");
}

QSlider *stepSlider(int steps, QWidget *parent) {
    // Runs as the page reads: the smallest step at the right.
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setLayoutDirection(Qt::RightToLeft);
    // Both ends count, so 3 steps give four positions. The value is a step number, not a size; the
    // code that connects the slider converts it.
    slider->setRange(0, steps);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setStyleSheet(sliderStyle());
    slider->setMinimumHeight(30);
    return slider;
}

QRadioButton *radio(const QString &text, QWidget *parent) {
    auto *button = new QRadioButton(text, parent);
    button->setFont(appFont(16));
    // The colour is fixed in the style sheet's text, which is why stateChanged() sets the style
    // again when the theme changes.
    button->setStyleSheet(QStringLiteral("QRadioButton { color: %1; }").arg(cssColor(AppColors::secondaryText)));
    return button;
}

// Adds a labelled switch and returns the inner control, so that stateChanged() can set it. It
// starts off; the real value comes at the end of the constructor.
AppSwitch *switchRow(QVBoxLayout *column, const QString &label, std::function<void(bool)> onChanged, QWidget *parent) {
    auto *row = new SwitchRow(label, false, std::move(onChanged), parent);
    row->setMinimumHeight(44);
    column->addWidget(row);
    return row->switchControl();
}

}  // namespace

AppearanceSettingsPage::AppearanceSettingsPage(sync::SettingsService settings, AppearancePageHooks hooks,
                                               QWidget *parent)
    : QWidget(parent),
      holder_(std::make_unique<AppearanceSettingsHolder>(std::move(settings))),
      hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("appearanceSettingsPage"));
    setLayoutDirection(Qt::RightToLeft);
    // holder_ goes with the page's members, before QWidget's destructor deletes the child
    // controls. The handlers therefore test this QPointer, and a late signal does nothing.
    QPointer<AppearanceSettingsHolder> holder(holder_.get());
    content_ = new QWidget;
    auto *column = new QVBoxLayout(content_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    // 1. Font size.
    auto *font = new SettingsCard(content_);
    font->addHeading(AppIcon::formatFont, QStringLiteral("اندازه فونت"));
    fontSlider_ = stepSlider(3, font);
    fontSlider_->setObjectName(QStringLiteral("fontSizeSlider"));
    font->column->addWidget(fontSlider_);
    TextOptions caption;
    caption.size = 16;
    caption.alignment = Qt::AlignCenter;
    fontCaption_ = new AppText(QString(), caption, font);
    font->column->addWidget(fontCaption_);
    connect(fontSlider_, &QSlider::valueChanged, this, [holder](int step) {
        // Steps 0 to 3 stand for sizes 12, 14, 16 and 18. stateChanged() holds the inverse, so the
        // two must change together.
        if (holder) holder->add(SetCardFontSize{12 + 2 * step});
    });
    column->addWidget(font);

    // 2. Orientation and the preview.
    auto *orientation = new SettingsCard(content_);
    auto *radios = new QHBoxLayout;
    vertical_ = radio(QStringLiteral("عمودی"), orientation);
    horizontal_ = radio(QStringLiteral("افقی"), orientation);
    auto *group = new QButtonGroup(orientation);
    group->addButton(vertical_);
    group->addButton(horizontal_);
    radios->addWidget(vertical_, 1);
    radios->addWidget(horizontal_, 1);
    orientation->column->addLayout(radios);
    // clicked comes from the user's action only, not from setChecked(), so filling the page does
    // not send an orientation event.
    connect(vertical_, &QRadioButton::clicked, this, [holder] {
        if (holder) holder->add(SetCardOrientation{false});
    });
    connect(horizontal_, &QRadioButton::clicked, this, [holder] {
        if (holder) holder->add(SetCardOrientation{true});
    });
    previewBox_ = new QWidget(orientation);
    auto *previewRow = new QHBoxLayout(previewBox_);
    previewRow->setContentsMargins(0, 10, 0, 0);
    preview_ = new CardTemplatePreview(previewBox_);
    previewRow->addStretch(1);
    previewRow->addWidget(preview_);
    previewRow->addStretch(1);
    orientation->column->addWidget(previewBox_);
    column->addWidget(orientation);

    // 3. File colour (by day only).
    auto *colors = new SettingsCard(content_);
    // Kept apart because stateChanged() hides the whole card at night.
    colorCard_ = colors;
    colors->addHeading(AppIcon::palette, QStringLiteral("انتخاب قالب نمایش فایل"));
    fileColor_ = switchRow(colors->column, QStringLiteral("تنظیم رنگ فایل بر اساس رنگ گیره فایل"), [holder](bool on) {
        if (holder) holder->add(ChangeAppearanceSwitch{on, kFileColorSwitch});
    }, colors);
    colors->column->addSpacing(10);
    strip_ = new CardSwatchStrip(themeColorSwatches(), [holder](const ColorSwatch &swatch) {
        if (holder) holder->add(ChooseCardSwatch{swatch});
    }, colors);
    colors->column->addWidget(strip_);
    column->addWidget(colors);

    // 4. Corner radius.
    auto *radius = new SettingsCard(content_);
    radius->addHeading(AppIcon::redo, QStringLiteral("انحنای گوشه ها"));
    radiusSlider_ = stepSlider(4, radius);
    radiusSlider_->setObjectName(QStringLiteral("cornerRadiusSlider"));
    radius->column->addWidget(radiusSlider_);
    radiusCaption_ = new AppText(QString(), caption, radius);
    radius->column->addWidget(radiusCaption_);
    connect(radiusSlider_, &QSlider::valueChanged, this, [holder](int step) {
        // Steps 0 to 4 stand for radii 0, 5, 10, 15 and 20, with the inverse in stateChanged().
        if (holder) holder->add(SetCardCornerRadius{5 * step});
    });
    column->addWidget(radius);

    // 5. Switches.
    auto *switches = new SettingsCard(content_);
    shutter_ = switchRow(switches->column, QStringLiteral("نمایش کرکره هنگام ورود"), [holder](bool on) {
        if (holder) holder->add(ChangeAppearanceSwitch{on, kShutterSwitch});
    }, switches);
    multiWindow_ = switchRow(switches->column, QStringLiteral("قابلیت چند پنجره همزمان"), [this](bool on) {
        // The switch follows the flag only: it waits for the answer.
        multiWindow_->setValue(!on);
        askMultiWindowMode(on);
    }, switches);
    oldFiles_ = switchRow(switches->column, QStringLiteral("یادآور فایل های قدیمی"), [holder](bool on) {
        if (holder) holder->add(ChangeAppearanceSwitch{on, kOldFilesSwitch});
    }, switches);
    column->addWidget(switches);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *holderBox = contentRow(content_, kSettingsContentWidth);
    scroll->setWidget(holderBox);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the background filling of its widget on.
    holderBox->setAutoFillBackground(false);

    fillWithTitledPage(this, kAppearanceTitle, AppIcon::palette, scroll);
    connect(holder_.get(), &StateHolderBase::stateChanged, this, &AppearanceSettingsPage::stateChanged);
    connect(ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, &AppearanceSettingsPage::stateChanged);
    // Fills the controls for the first time. It uses every one of them, so it must stay after they
    // are all built.
    stateChanged();
}

AppearanceSettingsPage::~AppearanceSettingsPage() {
    if (holder_) holder_->close();
}

// Writes the state, the stored settings and the theme's colours into the controls. With no
// template yet it assumes size 14 and radius 10, which puts the sliders on steps 1 and 2.
void AppearanceSettingsPage::stateChanged() {
    const AppearanceSettingsState &s = holder_->state();
    const std::optional<db::FileItemTemplate> &t = s.cardTemplate;
    const int fontSize = t ? int(t->titleTextSize) : 14;
    const int radius = t ? int(t->cornerRadius) : 10;
    {
        // Without the blockers setValue() would emit valueChanged and send the value back as if
        // the user had chosen it. That could alter it: a stored size of 15 lands on step 1, which
        // stands for 14.
        const QSignalBlocker a(fontSlider_);
        const QSignalBlocker b(radiusSlider_);
        // A handle being dragged is left where the user holds it. Sizes outside the scale go to
        // the nearest end: 10 gives -1 and so step 0, 30 gives 9 and so step 3.
        if (!fontSlider_->isSliderDown()) fontSlider_->setValue(std::clamp((fontSize - 12) / 2, 0, 3));
        if (!radiusSlider_->isSliderDown()) radiusSlider_->setValue(std::clamp(radius / 5, 0, 4));
    }
    fontCaption_->setFullText(fontSizeCaption(fontSize));
    // Shows the stored radius itself, so 12 reads 12 although the slider stands at 10; with no
    // template it stays empty.
    radiusCaption_->setFullText(t ? QString::number(radius) : QString());
    const bool isRow = t && t->isRow;
    const QString radioStyle = QStringLiteral("QRadioButton { color: %1; }").arg(cssColor(AppColors::secondaryText));
    vertical_->setStyleSheet(radioStyle);
    horizontal_->setStyleSheet(radioStyle);
    {
        const QSignalBlocker a(vertical_);
        const QSignalBlocker b(horizontal_);
        vertical_->setChecked(!isRow);
        // An exclusive group does not let its checked button be unchecked directly, so moving to
        // the horizontal choice happens here, when checking it releases the vertical one.
        horizontal_->setChecked(isRow);
    }
    // The preview is for the vertical layout only. Hiding the box rather than the preview inside
    // it removes its top margin as well.
    previewBox_->setVisible(t && !t->isRow);
    preview_->setTemplate(t);

    const std::optional<db::Settings> current = hooks_.currentSettings ? hooks_.currentSettings() : std::nullopt;
    colorCard_->setVisible(!nightMode());
    // With no settings at hand this switch shows on and the strip below is locked, the same
    // pairing as when the file's own colour is in use: swatches can be chosen only while the
    // switch is off. The other two switches fall back to off.
    fileColor_->setValue(current ? current->fileColor : true);
    strip_->setSelectable(current && !current->fileColor);
    strip_->showTemplate(t);
    shutter_->setValue(current && current->openStartingDoor);
    oldFiles_->setValue(current && current->oldFiles);
    // Read from its own hook, not from the settings; without that hook it shows off.
    multiWindow_->setValue(hooks_.multiWindowMode && hooks_.multiWindowMode());
}

// Asks before switching the mode. The caller has already put the switch back, so a no needs no
// handler, and a further tap while the question is open is ignored.
void AppearanceSettingsPage::askMultiWindowMode(bool value) {
    if (question_ && !question_->isClosing()) return;
    AppSheet sheet;
    sheet.title = QStringLiteral("تایید");
    sheet.message = kMultiWindowQuestion;
    sheet.confirmLabel = QStringLiteral("بله");
    sheet.secondLabel = QStringLiteral("خیر");
    QPointer<AppearanceSettingsPage> self(this);
    sheet.onConfirm = [self, value] {
        // A yes counts only while the page still exists and is visible; otherwise the mode stays
        // as it was.
        if (self && self->isVisible()) self->applyMultiWindowMode(value);
    };
    question_ = showAppSheet(std::move(sheet), this);
}

// Carries the confirmed value to the holder, the running flag, the stored preference and the
// switch. Each hook is optional, and a missing one just skips its step.
void AppearanceSettingsPage::applyMultiWindowMode(bool value) {
    holder_->add(ChangeAppearanceSwitch{value, kMultiWindowSwitch});
    if (hooks_.setMultiWindowMode) hooks_.setMultiWindowMode(value);
    if (hooks_.preferences) hooks_.preferences->writeBool(kMultiWindowKey, value);
    multiWindow_->setValue(value);
    // Comes last, so the flag and the preference have been given the new value before the root is
    // rebuilt, and no member is used after it.
    if (hooks_.rebuildAppRoot) hooks_.rebuildAppRoot();
}

}  // namespace kelvaro::settings
