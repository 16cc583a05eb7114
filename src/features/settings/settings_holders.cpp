/*
 * Holds the logic behind the form customisation and appearance pages: events come in, the store or
 * a service is asked, and a changed copy of the state is published. Each holder queues its own
 * load event on construction. The form holder keeps the full card list beside the filtered one, so
 * searching never narrows what is saved. The appearance holder sends its card changes through one
 * helper that stores the template, reads it back and publishes it.
 */
#include "features/settings/settings_holders.h"

#include <QPointer>

#include "data/sync/form_customization.h"
#include "data/sync/store_access.h"

namespace kelvaro::settings {

// ---- FormCustomizationHolder ------------------------------------------------------------

FormCustomizationHolder::FormCustomizationHolder(FormCustomizationServices services, QObject *parent)
    : StateHolder(FormCustomizationState{}, parent), services_(std::move(services)) {
    add(LoadFormCustomization{});
}

void FormCustomizationHolder::handle(const LoadFormCustomization &) {
    std::vector<std::shared_ptr<db::FormCard>> cards;
    // The store must be set, as it is used here without a check. Each card moves into a shared
    // pointer, so both lists below and the page's views refer to the same objects and see the same
    // toggles.
    for (db::FormCard &card : sync::buildFormFieldList(services_.local->entityBox<sync::FormRepository>())) {
        cards.push_back(std::make_shared<db::FormCard>(std::move(card)));
    }
    FormCustomizationState next = state();
    next.status = FormCustomizationStatus::normal;
    next.allCards = cards;
    next.shownCards = cards;
    next.searchController = std::make_shared<TextController>();
    emitState(std::move(next));
}

void FormCustomizationHolder::handle(const FormFieldSearch &) {
    const QString text = state().searchController ? state().searchController->text : QString();
    FormCustomizationState next = state();
    // Filters from the full list and not from the last result, so cards come back when the text is
    // shortened.
    next.shownCards = sync::filterFormCards(state().allCards, text);
    emitState(std::move(next));
}

QCoro::Task<> FormCustomizationHolder::handle(const SaveFormCustomization &) {
    // A second press while the first save runs would send the same choice twice.
    if (saving_ || !services_.saveFormSettings) co_return;
    saving_ = true;
    std::vector<db::FormCard> cards;
    // Takes the full list, so options marked before a search still count when their card is
    // filtered out.
    for (const auto &card : state().allCards) cards.push_back(*card);
    sync::HiddenFormToggles hidden = sync::hiddenFormToggles(cards);
    QPointer<FormCustomizationHolder> self(this);
    auto save = services_.saveFormSettings(hidden.value, hidden.toggles);
    const bool saved = co_await std::move(save);
    // The page may close during the save; the holder's members must not be touched after that.
    if (!self) co_return;
    saving_ = false;
    // A refused save leaves the page open with its choices, and since the flag is already cleared
    // the button works again.
    if (!saved) co_return;
    FormCustomizationState next = state();
    next.status = FormCustomizationStatus::close;
    emitState(std::move(next));
}

// ---- Appearance -----------------------------------------------------------------------------

QString swatchKey(const ColorSwatch &swatch) {
    // Made the same way as a template's shade50 below, so the key can be compared with that field.
    // Swatches with the same shade 50 would share a key.
    return colorToHexString(swatch.shade(50), false);
}

void applySwatchToTemplate(db::FileItemTemplate &t, const ColorSwatch &swatch) {
    auto hex = [&](int level) { return colorToHexString(swatch.shade(level), false); };
    t.shade50 = hex(50);
    t.shade100 = hex(100);
    t.shade200 = hex(200);
    t.shade300 = hex(300);
    t.shade400 = hex(400);
    t.shade500 = hex(500);
    t.shade600 = hex(600);
    t.shade700 = hex(700);
    t.shade800 = hex(800);
    t.shade900 = hex(900);
}

QString fontSizeCaption(int size) {
    switch (size) {
        case 12:
            return QStringLiteral("کوچک");
        case 14:
            return QStringLiteral("متوسط");
        case 16:
            return QStringLiteral("بزرگ");
        case 18:
            return QStringLiteral("خیلی بزرگ");
        default:
            // A size outside the four above gets an empty caption.
            return QString();
    }
}

AppearanceSettingsHolder::AppearanceSettingsHolder(sync::SettingsService settings, QObject *parent)
    : StateHolder(AppearanceSettingsState{}, parent), settings_(std::move(settings)) {
    add(LoadAppearanceSettings{});
}

void AppearanceSettingsHolder::emitNormal() {
    AppearanceSettingsState next = state();
    next.status = AppearanceSettingsStatus::normal;
    emitState(std::move(next));
}

void AppearanceSettingsHolder::handle(const LoadAppearanceSettings &) {
    const db::Settings row = settings_.currentSettings();
    AppearanceSettingsState next = state();
    next.status = AppearanceSettingsStatus::normal;
    next.swatches = themeColorSwatches();
    // The template is optional: without one the state's copy is cleared, and the change handlers
    // below then do nothing.
    if (auto t = row.fileItemTemplateId.target()) {
        next.cardTemplate = *t;
    } else {
        next.cardTemplate.reset();
    }
    emitState(std::move(next));
}

void AppearanceSettingsHolder::saveTemplate(const std::function<void(db::FileItemTemplate &)> &change) {
    // Changes are made to a copy of the loaded template, so nothing is stored before one exists.
    if (!state().cardTemplate) return;
    db::FileItemTemplate t = *state().cardTemplate;
    change(t);
    settings_.setFileItemTemplate(t);
    // The stored copy carries the id the first put gave it.
    const db::Settings row = settings_.currentSettings();
    if (auto stored = row.fileItemTemplateId.target()) t = *stored;
    // Has to precede emitNormal, which publishes a copy of the current state.
    mutableState().cardTemplate = t;
    emitNormal();
}

void AppearanceSettingsHolder::handle(const ChooseCardSwatch &e) {
    saveTemplate([&](db::FileItemTemplate &t) { applySwatchToTemplate(t, e.swatch); });
}

void AppearanceSettingsHolder::handle(const SetCardFontSize &e) {
    saveTemplate([&](db::FileItemTemplate &t) {
        t.titleTextSize = e.size;
        // Values are kept two sizes above their titles: choosing 14 stores 14 for the title and 16
        // for the value.
        t.valueTextSize = e.size + 2;
    });
}

void AppearanceSettingsHolder::handle(const SetCardCornerRadius &e) {
    saveTemplate([&](db::FileItemTemplate &t) { t.cornerRadius = e.radius; });
}

void AppearanceSettingsHolder::handle(const SetCardOrientation &e) {
    saveTemplate([&](db::FileItemTemplate &t) { t.isRow = e.isRow; });
}

void AppearanceSettingsHolder::handle(const ChangeAppearanceSwitch &e) {
    // Switches are also ignored until a card template is loaded, although they do not change it.
    if (!state().cardTemplate) return;
    switch (e.code) {
        case kShutterSwitch:
            settings_.setOpenStartingDoor(e.value);
            break;
        case kOldFilesSwitch:
            settings_.setOldFilesReminder(e.value);
            break;
        case kFileColorSwitch:
            settings_.setFileColorByClip(e.value);
            break;
        default:
            break;
    }
    // Reached for an unknown code as well: nothing is stored then, but the state is still
    // published.
    emitNormal();
}

}  // namespace kelvaro::settings
