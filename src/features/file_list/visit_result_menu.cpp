#include "features/file_list/visit_result_menu.h"

#include <QPointer>

#include "features/shared/file_card.h"

namespace kelvaro::file_list {

std::vector<FileCardMenuEntry> visitResultMenuEntries() {
    return {
        {QStringLiteral("مشاهده جزئیات فایل"), QStringLiteral("view"), AppIcon::file},
        {QStringLiteral("مناسب نیست"), QStringLiteral("notSuitable"), AppIcon::emoticonSad},
        {QStringLiteral("بازدید شد"), QStringLiteral("visited"), AppIcon::eye},
        {QStringLiteral("بیعانه دریافت شد"), QStringLiteral("partPaid"), AppIcon::cash},
    };
}

db::VisitResult visitResultOfKey(const QString &key) {
    if (key == QLatin1String("notSuitable")) return db::VisitResult::notSuitable;
    if (key == QLatin1String("visited")) return db::VisitResult::visited;
    if (key == QLatin1String("partPaid")) return db::VisitResult::partPaid;
    return db::VisitResult::unknown;
}

void runVisitResultKey(FileCard &card, const QString &key) {
    if (key == QLatin1String("view")) {
        file_views::openFileDetailsFromCard(card);
        return;
    }
    const file_views::FileCardContextRef context = card.context();
    if (context && context->callbacks.visitResultChosen)
        context->callbacks.visitResultChosen(card.item(), visitResultOfKey(key));
}

FileCardPopupMenu *showVisitResultMenu(FileCard &card) {
    FileCardMenuOptions o;
    o.face = card.grab();
    o.cardRect = QRect(card.mapTo(card.window(), QPoint()), card.size());
    o.entries = visitResultMenuEntries();
    o.rowMode = card.rowMode();
    o.currentLabel = -1;
    QPointer<FileCard> self(&card);
    o.onChosen = [self](const QString &key) {
        if (self) runVisitResultKey(*self, key);
    };
    return FileCardPopupMenu::show(&card, std::move(o));
}

}  // namespace kelvaro::file_list
