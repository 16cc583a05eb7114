// Not a test: a window that hosts the three settings pages over a real store, the real
// settings and account services and the stand-in, for driving them by hand under a display.
//   KELVARO_TEST_SERVICE_DIR=<stand-in state> QT_QPA_PLATFORM=xcb settings_tests --gtest_also_run_disabled_tests --gtest_filter='*Drive*'
// Keys: F1 form, F2 appearance, F3 lock (each opens its page anew), F4 night on/off;
// closing the window ends the run.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>

#include "account_fixture.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "data/sync/startup/form_structure.h"
#include "features/lock/lock_settings_page.h"
#include "data/sync/account_service.h"
#include "features/settings/appearance_page.h"
#include "features/settings/form_customization_page.h"
#include "kit_host_edit.h"

using namespace kelvaro;
using namespace kelvaro::test;

namespace {

// Keeps a window open over a real store until it is closed, swapping settings pages in and out on
// function keys. Pages are not reused: `open` discards the current one and builds the next with
// new hooks, so values carry over through the store and the locals the hooks capture. Settings
// changes come back through `changed` into `current`, which the appearance and lock pages read.
// The nested event loop keeps those locals alive while the window is in use.
class DriveWindow : public QWidget {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *e) override {
        if (onClose) onClose();
        QWidget::closeEvent(e);
    }
};

class SettingsDrive : public AccountTest {};

TEST_F(SettingsDrive, DISABLED_Window) {
    db::User me = independentAccount();
    me.fullName = QStringLiteral("مشاور نمونه");
    storeAccount(me);
    Preferences prefs(dir.path() + QStringLiteral("/prefs.json"));
    QFile f(QStringLiteral(KELVARO_TEST_SOURCE_DIR "/tests/fixtures/form/database.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    sync::FormService forms(local, prefs);
    forms.importFormStructure(QString::fromUtf8(f.readAll()));
    // Defaults go in before the row is read, so `current` starts from a stored row.
    sync::defaultSettings(local.entityBox<sync::SettingsRepository>());
    std::optional<db::Settings> current = sync::getSettings(local.entityBox<sync::SettingsRepository>());
    bool multiWindow = true;
    hub.showMessage = [](const QString &text) { showToast(text, true); };
    sync::AccountService accounts(hub.apiClient(), local);

    DriveWindow window;
    window.setWindowTitle(QStringLiteral("settings"));
    window.resize(1100, 760);
    auto *stack = new QStackedLayout(&window);
    kelvaro::test::useToastHost(&window);
    sync::SettingsService::Changed changed = [&](const db::Settings &row) { current = row; };
    // A named std::function, because the appearance hook has to call `open` again from inside it.
    std::function<void(int)> open = [&](int which) {
        // removeWidget only takes the page out of the layout, so it must be deleted too;
        // deleteLater allows for being called while the old page is still handling an event.
        while (QWidget *old = stack->currentWidget()) {
            stack->removeWidget(old);
            old->deleteLater();
        }
        QWidget *page = nullptr;
        if (which == 0) {
            settings::FormCustomizationServices s;
            s.local = &local;
            s.saveFormSettings = [&](QString value, std::vector<std::shared_ptr<db::FormToggle>> t) {
                return accounts.saveFormSettings(std::move(value), std::move(t));
            };
            page = new settings::FormCustomizationPage(s);
        } else if (which == 1) {
            settings::AppearancePageHooks h;
            h.currentSettings = [&] { return current; };
            h.multiWindowMode = [&] { return multiWindow; };
            h.setMultiWindowMode = [&](bool on) { multiWindow = on; };
            h.preferences = &prefs;
            // Deferred to the next event loop pass, so the page that asked for the rebuild can
            // return before it is replaced.
            h.rebuildAppRoot = [&] { QTimer::singleShot(0, &window, [&] { open(1); }); };
            page = new settings::AppearanceSettingsPage(sync::SettingsService(local, changed), h);
        } else {
            // Any value other than 0 or 1 lands here, so 2 and 7 both open the lock page.
            lock::LockPageHooks h;
            h.currentSettings = [&] { return current; };
            page = new lock::AppLockSettingsPage(sync::SettingsService(local, changed), h,
                                                 [](const QString &t) { showToast(t, true); });
        }
        stack->addWidget(page);
        stack->setCurrentWidget(page);
    };
    QEventLoop loop;
    for (int key = 0; key < 4; ++key) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F1 + key), &window);
        shortcut->setContext(Qt::ApplicationShortcut);
        // `key` is captured by value because the loop variable is gone by the time a shortcut
        // fires. Key 3, which is F4, changes the theme and leaves the page in place.
        QObject::connect(shortcut, &QShortcut::activated, &window, [&, key] {
            if (key == 3) {
                setNightMode(!nightMode());
                applyThemeColors();
                return;
            }
            open(key);
        });
    }
    window.onClose = [&] { loop.quit(); };
    // An unset or non-numeric variable reads as 0 and opens the form page; 1 gives appearance.
    open(qEnvironmentVariableIntValue("KELVARO_DRIVE_PAGE"));
    window.show();
    // Blocks here until closeEvent runs onClose, which quits the loop.
    loop.exec();
}

}  // namespace
