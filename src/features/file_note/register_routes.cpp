/*
 * Adds the file_note route to the table. Its builder turns the route argument into a query, fills
 * the page's services from the shared context and returns a new FileNotesPage.
 */
#include "features/file_note/register_routes.h"

#include "features/file_note/file_notes_page.h"
#include "network/downloads/item_download.h"

namespace kelvaro::file_note {

void registerRoutes(RouteTable &routes, const ScreenContextRef &context) {
    routes.add(QStringLiteral("file_note"), [context](const RouteArgument &argument) -> QWidget * {
        QString query;
        // An argument that holds no QString leaves the query empty, and the page is built all the
        // same.
        if (const auto *text = std::get_if<QString>(&argument)) query = *text;
        file_note::FileNotesServices s;
        s.local = context->local;
        s.hub = context->hub;
        s.emitter = context->emitter;
        s.settingsChanged = context->settingsChanged;
        QNetworkAccessManager *network = context->network;
        // Captures the network manager's pointer by value, because the page calls this long after
        // the builder has returned.
        auto fetchVoice = [network](const QString &address, QObject *receiver,
                                    std::function<void(qint64, qint64)> progress,
                                    std::function<void(const QString &)> done) {
            downloads::fetchVoiceNote(*network, address, receiver, std::move(progress), std::move(done));
        };
        return new file_note::FileNotesPage(std::move(s), query,
                                            thread::threadPageHooks(*context, fetchVoice));
    });
}

}  // namespace kelvaro::file_note
