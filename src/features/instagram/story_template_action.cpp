/*
 * Names the tab after the file's code, then opens the route "instagram" with a query built from
 * the file's local id, and returns what openPage reports.
 */
#include "features/instagram/story_template_action.h"

#include "common/navigation.h"
#include "common/widgets/desktop_page_panel.h"
#include "features/instagram/instagram_template_holder.h"

namespace kelvaro::instagram {

bool openStoryTemplatePage(QWidget *from, const db::FileItem &item) {
    labelHostTabAfterFrame(from, kStoryTabTitle + QString::number(item.file.autoCode), QStringLiteral("instagram"),
                           QStringLiteral("icon"));
    return openPage(from, QStringLiteral("instagram"), {{QStringLiteral("query"), instagramTemplateQuery(item.file.id)}});
}

}  // namespace kelvaro::instagram
