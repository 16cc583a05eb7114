/*
 * Carries a file's note thread or a whole conversation to its page as JSON text. The openers write
 * the text and hand it to openPage; the readers run it through readRoute, which logs a failed
 * parse and gives none.
 */
#include "features/shared/routes/thread_routes.h"

#include "data/sync/import/json_readers.h"
#include "features/shared/routes/route_text.h"

namespace kelvaro::routes {

namespace {

const QString kQuery = QStringLiteral("query");

}  // namespace

Json FileNotesArgs::toJson() const {
    Json map = Json::object();
    // An id of 7 gives {"file_id":7} and no id gives {}; both read back to equal arguments.
    if (fileId) map["file_id"] = std::int64_t(*fileId);
    return map;
}

FileNotesArgs FileNotesArgs::fromJson(const Json &map) {
    FileNotesArgs a;
    if (const auto id = sync::jsonInt(map, "file_id")) a.fileId = db::Id(*id);
    return a;
}

FileNotesArgs fileNotesArgs(const db::File &file) {
    FileNotesArgs a;
    // Left unset rather than copied as 0, so the text becomes {} and not {"file_id":0}.
    if (file.id != 0) a.fileId = file.id;
    return a;
}

Json ChatThreadArgs::toJson() const {
    // The conversation's own object is the whole text, with no key around it.
    return conversationToJson(conversation);
}

ChatThreadArgs ChatThreadArgs::fromJson(const Json &map) {
    return ChatThreadArgs{conversationFromJson(map)};
}

QString routeText(const FileNotesArgs &args) {
    return routeJsonText(args.toJson());
}
QString routeText(const ChatThreadArgs &args) {
    return routeJsonText(args.toJson());
}

std::optional<FileNotesArgs> readFileNotesRoute(const QString &text) {
    return readRoute<FileNotesArgs>("file_note", text, &FileNotesArgs::fromJson);
}

std::optional<ChatThreadArgs> readChatThreadRoute(const QString &text) {
    return readRoute<ChatThreadArgs>("message_list", text, &ChatThreadArgs::fromJson);
}

PageQuery chatThreadQuery(const ChatThreadArgs &args) {
    // openChatThread uses this map too, so both ways of opening give the same text.
    return {{kQuery, routeText(args)}};
}

bool openFileNotes(QWidget *from, const FileNotesArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("file_note"), {{kQuery, routeText(args)}}, std::move(callbacks));
}

bool openChatThread(QWidget *from, const ChatThreadArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("message_list"), chatThreadQuery(args), std::move(callbacks));
}

}  // namespace kelvaro::routes
