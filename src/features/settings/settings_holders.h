#pragma once
// The state holders of the file form customisation (route `customize_form`) and of the
// appearance settings (route `settings_design`).
//
//   FormCustomizationHolder form({&local, saveFormSettings});   // loads at once
//   AppearanceSettingsHolder looks(settingsService);
//   looks.add(SetCardFontSize{16});

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/color_utils.h"
#include "common/state_holder.h"
#include "common/text_controller.h"
#include "data/db/entities.h"
#include "data/sync/local_store.h"
#include "data/sync/settings_service.h"

namespace kelvaro::settings {

// ---- File form customisation ----

enum class FormCustomizationStatus { open, normal, close };

struct FormCustomizationState {
    FormCustomizationStatus status = FormCustomizationStatus::open;
    std::vector<std::shared_ptr<db::FormCard>> allCards;
    // The cards that pass the search: the same objects as in allCards.
    std::vector<std::shared_ptr<db::FormCard>> shownCards;
    TextControllerRef searchController;
};

struct LoadFormCustomization {};
struct FormFieldSearch {};
struct SaveFormCustomization {};

using SaveFormSettings =
    std::function<QCoro::Task<bool>(QString value, std::vector<std::shared_ptr<db::FormToggle>> toggles)>;

struct FormCustomizationServices {
    sync::LocalStore *local = nullptr;
    // The account's save of the hidden options (PUT account/setting, then invisibleToggles).
    SaveFormSettings saveFormSettings;
};

class FormCustomizationHolder
    : public StateHolder<FormCustomizationHolder, FormCustomizationState, LoadFormCustomization,
                         FormFieldSearch, SaveFormCustomization> {
    Q_OBJECT
public:
    explicit FormCustomizationHolder(FormCustomizationServices services, QObject *parent = nullptr);

    void handle(const LoadFormCustomization &);
    void handle(const FormFieldSearch &);
    QCoro::Task<> handle(const SaveFormCustomization &);

private:
    FormCustomizationServices services_;
    bool saving_ = false;
};

// ---- Appearance ----

enum class AppearanceSettingsStatus { open, normal };

struct AppearanceSettingsState {
    AppearanceSettingsStatus status = AppearanceSettingsStatus::open;
    std::vector<ColorSwatch> swatches;
    std::optional<db::FileItemTemplate> cardTemplate;
};

struct LoadAppearanceSettings {};
struct ChooseCardSwatch {
    ColorSwatch swatch;
};
struct SetCardFontSize {
    int size = 14;
};
struct SetCardCornerRadius {
    int radius = 10;
};
struct SetCardOrientation {
    bool isRow = false;
};
struct ChangeAppearanceSwitch {
    bool value = false;
    int code = 0;
};

// Codes of ChangeAppearanceSwitch.
inline constexpr int kShutterSwitch = 0;
inline constexpr int kOldFilesSwitch = 3;
inline constexpr int kMultiWindowSwitch = 4;
inline constexpr int kFileColorSwitch = 100;

// The ten shade texts of the swatch ("#" and six lower-case hexadecimal digits) on the template.
void applySwatchToTemplate(db::FileItemTemplate &cardTemplate, const ColorSwatch &swatch);
// The swatch's shade 50 as the template stores it.
QString swatchKey(const ColorSwatch &swatch);

class AppearanceSettingsHolder
    : public StateHolder<AppearanceSettingsHolder, AppearanceSettingsState, LoadAppearanceSettings,
                         ChooseCardSwatch, SetCardFontSize, SetCardCornerRadius, SetCardOrientation,
                         ChangeAppearanceSwitch> {
    Q_OBJECT
public:
    explicit AppearanceSettingsHolder(sync::SettingsService settings, QObject *parent = nullptr);

    void handle(const LoadAppearanceSettings &);
    void handle(const ChooseCardSwatch &e);
    void handle(const SetCardFontSize &e);
    void handle(const SetCardCornerRadius &e);
    void handle(const SetCardOrientation &e);
    void handle(const ChangeAppearanceSwitch &e);

private:
    // Stores the changed template and publishes a new state; nothing without a template.
    void saveTemplate(const std::function<void(db::FileItemTemplate &)> &change);
    void emitNormal();

    sync::SettingsService settings_;
};

// The font size slider's caption: 12 "کوچک", 14 "متوسط", 16 "بزرگ", 18 "خیلی بزرگ", else empty.
QString fontSizeCaption(int size);

}  // namespace kelvaro::settings
