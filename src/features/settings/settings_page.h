#pragma once
// The settings menu (route `settings`): three titled cards of entries, the account card's
// entries by the signed-in account's role, each entry opening a page, a dialog or a link by its
// index; and the about dialog.
//
//   auto *page = new SettingsPage([&] { return sync::currentAccount(local); }, hooks);

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "common/navigation.h"
#include "common/widgets/icons.h"
#include "features/settings/settings_page_holder.h"

class QVBoxLayout;

namespace kelvaro {
class SearchDialog;
}

namespace kelvaro::settings {

inline const QString kSettingsTitle = QStringLiteral("تنظیمات");
inline const QString kAboutTitle = QStringLiteral("درباره ما");

struct SettingsMenuEntry {
    QString label;
    int index = 0;
    AppIcon icon = AppIcon::none;
};

struct SettingsSection {
    QString title;
    std::vector<SettingsMenuEntry> entries;
};

// The three sections as the state shows them; the manager-only entries need a loaded
// manager-level account.
std::vector<SettingsSection> settingsSections(const SettingsPageState &state);

// The text the share entry copies, ending in the site's address.
QString settingsShareText(const QString &siteAddress);
extern const QString kAboutText;

struct SettingsPageHooks {
    std::function<bool(QWidget *from, const QString &route, const PageQuery &query)> openRoute;
    // Web links only; the mail link has its own opener.
    std::function<bool(const QString &)> openUrl;
    std::function<bool(const QString &address)> openMail;
    // Copies the text, then hands it to the share sheet; no toast.
    std::function<void(const QString &)> shareText;
    std::function<void(QWidget *from)> showRestartMenu;
    std::function<void(QWidget *from)> showSpreadsheetExport;
    std::function<void(QWidget *from)> showVcardExport;
    // The site's root ending in "/", and the about dialog's links.
    QString siteAddress;
    QString supportChatUrl;
    QString channelUrl;
    QString supportEmail;
};

// Runs the action of the entry; an index without one does nothing.
void openSettingsEntry(QWidget *page, int index, const SettingsPageHooks &hooks);
SearchDialog *showAboutDialog(QWidget *page, const SettingsPageHooks &hooks);

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(std::function<sync::AccountScope()> account, SettingsPageHooks hooks, QWidget *parent = nullptr);

    SettingsPageHolder *holder() const { return holder_; }
    // The labels shown, section by section.
    QStringList shownLabels() const;
    // Taps the entry with that label; false when none is shown.
    bool tapEntry(const QString &label);

private:
    void rebuild();

    SettingsPageHooks hooks_;
    SettingsPageHolder *holder_;
    QWidget *content_ = nullptr;
    QVBoxLayout *sections_ = nullptr;
};

}  // namespace kelvaro::settings
