#include "features/task_create/register_routes.h"

#include <QPointer>

#include "common/navigation.h"
#include "features/task_create/task_editor_page.h"

namespace kelvaro::task_create {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    // The stored task goes to the opener's result slot.
    routes.add(QStringLiteral("task_create"), [context](const RouteArgument &argument) -> QWidget * {
        const auto *text = std::get_if<QString>(&argument);
        auto page = std::make_shared<QPointer<QWidget>>();
        TaskEditorServices s;
        s.local = context->local;
        s.hub = context->hub;
        s.deliverResult = [page](const QVariant &task) {
            if (*page) deliverPageResult(*page, task);
        };
        auto *editor = new TaskEditorPage(std::move(s), text ? *text : QString());
        *page = editor;
        return editor;
    });
}

}  // namespace kelvaro::task_create
