#pragma once
// The home desk's header bar: five equal parts across the top, right to left the account's
// picture (the drawer), conversations, rent due, colleagues, notes and tasks, the three counted
// ones with their badges. Beside it what its parts open: the rent-due list arguments and the
// colleagues rule (the colleagues page only where a workplace is on the map).

#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "data/sync/account_scope.h"
#include "features/shared/routes/file_routes.h"

namespace kelvaro {
class ProfilePicture;
class SheetRoute;
}  // namespace kelvaro

namespace kelvaro::main {

// The outline of a Material Design Icons glyph by name; where the installed font is older and
// lacks the name, the nearest glyph it has.
QPainterPath homeGlyphPath(const QString &name);

// A glyph of the Material Design Icons font with a count badge (none below 1 or unset).
class HeaderCountIcon : public QWidget {
    Q_OBJECT
public:
    HeaderCountIcon(const QString &iconName, QWidget *parent = nullptr);
    void setCount(std::optional<int> count);
    std::optional<int> count() const { return count_; }
    // The text the badge shows; empty when none is shown.
    QString badgeText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString iconName_;
    std::optional<int> count_;
};

struct HomeHeaderValues {
    QString picture;
    std::optional<int> unreadConversations;
    std::optional<int> rentDueCount;
    std::optional<int> notesAndTasks;
};

enum class HeaderPart { avatar, conversations, rentDue, colleagues, notes };

class HomeHeaderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 55;

    explicit HomeHeaderBar(QWidget *parent = nullptr);
    void setValues(const HomeHeaderValues &values);
    QWidget *part(HeaderPart which) const { return parts_[int(which)]; }
    HeaderCountIcon *countIcon(HeaderPart which) const;

signals:
    void partTapped(kelvaro::main::HeaderPart part);

private:
    std::array<QWidget *, 5> parts_{};
    std::array<HeaderCountIcon *, 5> icons_{};
    ProfilePicture *avatar_ = nullptr;
    QString picture_;
};

// The rent contracts coming due, as the list opens them at that moment.
routes::FileListArgs rentDueListArgs(qint64 nowMs, const QString &assetsRoot);

inline const QString kWorkplaceTitle = QStringLiteral("موقعیت محل فعالیت");
inline const QString kWorkplaceIndependentText = QStringLiteral(
    "برای مشاهده لیست همکاران اطراف خود نیاز است که ابتدا موقعیت محل کاری خود را روی نقشه تعیین کنید.");
inline const QString kWorkplaceMemberText = QStringLiteral(
    "برای مشاهده لیست همکاران اطراف خود ،ابتدا باید از حساب مدیریت قسمت مشخصات من ،موقعیت محل کاری روی نقشه "
    "تعیین شود.");

// Whether the workplace of the account (its managing account's point, else its own) is on the map:
// a point whose latitude or longitude is not 0.
bool hasWorkplacePoint(const sync::AccountScope &scope);

// Opens a page the desk's way: a desktop page on the desktop build, a pushed route otherwise;
// onReturn (when set) is the opener's callback.
void openHomePage(QWidget *from, const QString &title, const QString &route, const QString &iconKey,
                  const QMap<QString, QString> &query = {}, std::function<void()> onReturn = {});

// The colleagues part: the colleagues page, or the workplace sheet while no point is set
// (for an independent account with the way to its profile, whose return reloads the desk).
// Gives the sheet when one opened.
SheetRoute *openColleagues(QWidget *from, const sync::AccountScope &scope, std::function<void()> reload);

}  // namespace kelvaro::main
