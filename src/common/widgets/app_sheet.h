#pragma once
// Bottom sheets: any content as a modal sheet over the page, and the confirmation sheet with a
// title, a message and up to three wide buttons.

#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/widgets/icons.h"
#include "common/widgets/modal_route.h"

namespace kelvaro {

class SearchDialog;

struct SheetRouteOptions {
    // Top corners; the bottom corners stay square.
    double topRadius = 0;
    std::optional<double> maxWidth;
    bool dismissible = true;
    bool flagA = false;
    bool flagB = false;
    std::optional<QColor> barrierColour;
};

class SheetRoute : public ModalRoute {
    Q_OBJECT
public:
    SheetRoute(QColor background, SheetRouteOptions options, QWidget *host);
    void setContent(QWidget *content);
    QWidget *content() const { return content_; }
    const SheetRouteOptions &options() const { return options_; }

protected:
    QRect panelRect() const override;
    void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor background_;
    SheetRouteOptions options_;
    QWidget *content_ = nullptr;
};

// Opens the builder's content as a modal bottom sheet over the context's window.
SheetRoute *pushSheetRoute(const QColor &background, const std::function<QWidget *(SheetRoute *)> &builder,
                           QWidget *context, SheetRouteOptions options = {});

inline const QString kSureTitle = QStringLiteral("آیا مطمئن هستید؟");
inline const QString kSureConfirm = QStringLiteral("آره، مطمئنم");
inline const QString kSureCancel = QStringLiteral("منصـــرف شدم");

struct AppSheet {
    QString title;
    QString message;
    QString confirmLabel;
    QString secondLabel;
    QString thirdLabel;
    bool showSecond = true;
    bool showThird = false;
    bool dismissible = true;
    AppIcon confirmIcon = AppIcon::checkCircle;
    // The confirm button's colour in place of green 500.
    std::optional<QColor> confirmColour;
    AppIcon secondIcon = AppIcon::closeCircle;
    AppIcon thirdIcon = iconFromMaterialCodePoint(0xE043);
    std::function<void()> onConfirm;
    std::function<void()> onSecond;
    std::function<void()> onThird;
    std::optional<QString> animationPath;
};

inline constexpr double kSheetMaxWidth = 500;

SheetRoute *showAppSheet(AppSheet sheet, QWidget *context);

// The buttons of an open AppSheet, in order (for hosts that drive it).
QList<QWidget *> appSheetButtons(SheetRoute *route);

// True when the channel lists its managers and the list holds the current user's identifier.
bool canManageChannel(const std::optional<QStringList> &managerIds,
                      const std::optional<QString> &currentUserId);

inline const QString kDeleteMessageText =
    QStringLiteral("بعد از حذف یادداشت ،قادر به برگرداندن آن نخواهید بود!");

// The confirmation of a message deletion; its first button runs onDelete.
SheetRoute *showDeleteMessageConfirm(QWidget *context, std::function<void()> onDelete,
                                     const QString &assetsFolder);

// The edit/delete menu of a message, offered only to channel managers; "حذف" (1) asks first.
SearchDialog *showEditDeleteMenu(QWidget *context, bool canManage, std::function<void()> onEdit,
                                 std::function<void()> onDelete, const QString &assetsFolder);

}  // namespace kelvaro
