/*
 * Leads from the menu to a confirmation sheet and from there to the store work. The menu's choice
 * picks one of two sheets, which share one builder and differ in question, animation and the
 * coroutine they start. The services are copied into each callback, so they outlast the call that
 * opened the menu.
 */
#include "features/settings/restart_menu.h"

#include "common/widgets/app_sheet.h"
#include "common/widgets/icons.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

namespace kelvaro::settings {

namespace {

// The settings' "are you sure" sheet: only the question, the animation and the step it runs differ.
SheetRoute *confirmRestart(QWidget *page, const RestartServices &s, const QString &question,
                           const QString &animation,
                           QCoro::Task<bool> (*step)(QPointer<QWidget>, RestartServices)) {
    AppSheet sheet;
    sheet.title = kSureTitle;
    sheet.message = question;
    sheet.confirmLabel = kSureConfirm;
    sheet.secondLabel = kSureCancel;
    sheet.animationPath = s.assetsFolder + QStringLiteral("/lottie/") + animation;
    QPointer<QWidget> guard(page);
    // The returned task is not awaited: a QCoro task starts at the call and goes on by itself. Its
    // result is not used here, so the step reports its own failures.
    sheet.onConfirm = [guard, s, step] { step(guard, s); };
    return showAppSheet(std::move(sheet), page);
}

}  // namespace

SheetRoute *confirmAccountRefresh(QWidget *page, RestartServices s) {
    return confirmRestart(page, s, kRefreshQuestion, QStringLiteral("anim_cloud.json"), &refreshAccountData);
}

SheetRoute *confirmResetToDefaults(QWidget *page, RestartServices s) {
    return confirmRestart(page, s, kResetQuestion, QStringLiteral("anim_reset.json"), &resetToDefaults);
}

SearchDialog *showRestartMenu(QWidget *page, RestartServices s) {
    SearchableDropdown menu;
    menu.title = kRestartTitle;
    menu.leading = [] { return static_cast<QWidget *>(new IconView(AppIcon::cogRefresh, 22, AppColors::accentText)); };
    // The numbers given to the entries are the indexes that onSelected compares below; change them
    // together.
    menu.entries = {menuEntry(kRefreshItem, 0, AppIcon::cloudRefresh),
                    menuEntry(kResetItem, 1, AppIcon::databaseRefresh)};
    QPointer<QWidget> guard(page);
    menu.onSelected = [guard, s](int index) {
        // The page may be gone by the time an entry is chosen, and the sheet needs it as its
        // parent.
        if (!guard) return;
        if (index == 0) confirmAccountRefresh(guard, s);
        if (index == 1) confirmResetToDefaults(guard, s);
    };
    return buildSearchableDropdown(std::move(menu), page);
}

}  // namespace kelvaro::settings
