#pragma once
// The appearance settings page (route `settings_design`): the file-card template's text size,
// orientation, colours and corner radius, and the start-up and reminder switches. Every change
// is written at once.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/preferences.h"
#include "common/widgets/app_sheet.h"
#include "features/settings/card_template_views.h"
#include "features/settings/settings_holders.h"

class QRadioButton;
class QSlider;

namespace kelvaro {
class AppSwitch;
class AppText;
}  // namespace kelvaro

namespace kelvaro::settings {

inline const QString kAppearanceTitle = QStringLiteral("تنظیمات ظاهری");
inline const QString kMultiWindowQuestion =
    QStringLiteral("برای اعمال تنظیمات، برنامه بسته و دوباره باز خواهد شد. آیا ادامه میدهید؟");
inline const QString kMultiWindowKey = QStringLiteral("multiWindowMode");

struct AppearancePageHooks {
    // The application's current settings row (none before one was published).
    std::function<std::optional<db::Settings>()> currentSettings;
    // The application-wide multi-window flag, and its setter.
    std::function<bool()> multiWindowMode;
    std::function<void(bool)> setMultiWindowMode;
    // Builds the whole view tree again (the program starts over in place).
    std::function<void()> rebuildAppRoot;
    // Where "multiWindowMode" is written.
    Preferences *preferences = nullptr;
};

class AppearanceSettingsPage : public QWidget {
    Q_OBJECT
public:
    AppearanceSettingsPage(sync::SettingsService settings, AppearancePageHooks hooks, QWidget *parent = nullptr);
    ~AppearanceSettingsPage() override;

    AppearanceSettingsHolder *holder() const { return holder_.get(); }
    QSlider *fontSlider() const { return fontSlider_; }
    QSlider *radiusSlider() const { return radiusSlider_; }
    AppText *fontCaption() const { return fontCaption_; }
    AppText *radiusCaption() const { return radiusCaption_; }
    QRadioButton *verticalRadio() const { return vertical_; }
    QRadioButton *horizontalRadio() const { return horizontal_; }
    CardTemplatePreview *preview() const { return preview_; }
    QWidget *fileColorCard() const { return colorCard_; }
    CardSwatchStrip *swatchStrip() const { return strip_; }
    AppSwitch *fileColorSwitch() const { return fileColor_; }
    AppSwitch *shutterSwitch() const { return shutter_; }
    AppSwitch *multiWindowSwitch() const { return multiWindow_; }
    AppSwitch *oldFilesSwitch() const { return oldFiles_; }
    // The open multi-window question, none when none is open.
    SheetRoute *multiWindowQuestion() const { return question_; }
    QWidget *content() const { return content_; }

    // The multi-window switch was turned to the value: asks first (as a tap does).
    void askMultiWindowMode(bool value);

private:
    void stateChanged();
    void applyMultiWindowMode(bool value);

    std::unique_ptr<AppearanceSettingsHolder> holder_;
    AppearancePageHooks hooks_;
    QWidget *content_ = nullptr;
    QSlider *fontSlider_ = nullptr;
    QSlider *radiusSlider_ = nullptr;
    AppText *fontCaption_ = nullptr;
    AppText *radiusCaption_ = nullptr;
    QRadioButton *vertical_ = nullptr;
    QRadioButton *horizontal_ = nullptr;
    CardTemplatePreview *preview_ = nullptr;
    QWidget *previewBox_ = nullptr;
    QWidget *colorCard_ = nullptr;
    CardSwatchStrip *strip_ = nullptr;
    AppSwitch *fileColor_ = nullptr;
    AppSwitch *shutter_ = nullptr;
    AppSwitch *multiWindow_ = nullptr;
    AppSwitch *oldFiles_ = nullptr;
    QPointer<SheetRoute> question_;
};

}  // namespace kelvaro::settings
