#pragma once
// Which agency users may use a cabinet: a sheet of the agency's users with a tick each; the
// confirmed changes go to the home desk as CabinetAccessChanged.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "data/sync/local_store.h"

class QLineEdit;
class QVBoxLayout;

namespace kelvaro {
class SheetRoute;
}

namespace kelvaro::main {

inline const QString kAccessSheetTitle = QStringLiteral("دسترسی کاربران");
inline constexpr int kAccessSearchThreshold = 15;

// The home desk's event: the cabinet's server id (empty when none) with the server ids that
// lost and gained access.
struct CabinetAccessChanged {
    QString shelfServerId;
    QStringList removed;
    QStringList added;
};

struct AccessOption {
    QString title;
    db::User user;
    bool selected = false;
    bool initiallySelected = false;
};

// One option per user, in order, ticked when the cabinet's access holds the user's server id.
std::vector<AccessOption> cabinetAccessOptions(const db::Shelves &cabinet,
                                               const std::vector<db::User> &users);
// What changed against the first ticks; a missing server id counts as an empty text.
CabinetAccessChanged cabinetAccessChanges(const db::Shelves &cabinet,
                                          const std::vector<AccessOption> &options);
// "دسترسی کاربران کمد " followed by the cabinet's title.
QString cabinetAccessTitle(const db::Shelves &cabinet);

// The multi-select list: title with the cabinet icon, a search field for more than 15 users,
// a tick per user and the confirm button "ثبت".
class CabinetAccessList : public QWidget {
    Q_OBJECT
public:
    CabinetAccessList(QString title, std::vector<AccessOption> options, std::function<void()> onConfirm,
                      QWidget *parent = nullptr);

    std::vector<AccessOption> &options() { return options_; }
    QLineEdit *searchField() const { return search_; }
    // Ticks or unticks the option at an index (as a tap on its row does).
    void setSelected(int index, bool selected);
    void confirm();
    void setOnConfirm(std::function<void()> onConfirm) { onConfirm_ = std::move(onConfirm); }
    // The rows the search text leaves visible.
    int visibleRows() const;

private:
    void filter(const QString &text);

    std::vector<AccessOption> options_;
    std::function<void()> onConfirm_;
    QLineEdit *search_ = nullptr;
    std::vector<QWidget *> rows_;
    std::vector<QWidget *> boxes_;
};

// Takes the home desk's cabinet and signed-in account (nothing happens without either), reads
// the users of the managing account and opens the sheet; confirm sends the changes.
SheetRoute *showCabinetAccessSheet(const std::optional<db::Shelves> &cabinet,
                                   const std::optional<db::User> &account, sync::LocalStore &local,
                                   QWidget *context, std::function<void(const CabinetAccessChanged &)> send);

}  // namespace kelvaro::main
