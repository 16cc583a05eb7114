#pragma once
// The two thread routes' arguments, texts, readers and openers: the file-note thread
// `file_note` and the chat thread `message_list`, both under the query key "query". Their texts
// are stored and deep-linked as they are, so the writers keep the bytes the pages always read.

#include <QString>
#include <QWidget>
#include <optional>

#include "common/navigation.h"
#include "data/db/entities.h"
#include "network/chat_api.h"

namespace kelvaro::routes {

// The notes of one stored file.
struct FileNotesArgs {
    std::optional<db::Id> fileId;  // local id; none (or 0) opens nothing

    // {"file_id"} when the id is set, else the empty object.
    Json toJson() const;
    // A file_id of another type throws JsonTypeError.
    static FileNotesArgs fromJson(const Json &map);
    friend bool operator==(const FileNotesArgs &, const FileNotesArgs &) = default;
};

// The notes of the file; an unsaved file (id 0) gives no id.
FileNotesArgs fileNotesArgs(const db::File &file);

// One conversation, written whole as the chat list holds it.
struct ChatThreadArgs {
    Conversation conversation;

    Json toJson() const;
    // A conversation without a text _id or with a key of another type throws.
    static ChatThreadArgs fromJson(const Json &map);
    friend bool operator==(const ChatThreadArgs &, const ChatThreadArgs &) = default;
};

QString routeText(const FileNotesArgs &args);
QString routeText(const ChatThreadArgs &args);

// None (with a log line) when the text is not the route's JSON object.
std::optional<FileNotesArgs> readFileNotesRoute(const QString &text);
std::optional<ChatThreadArgs> readChatThreadRoute(const QString &text);

PageQuery chatThreadQuery(const ChatThreadArgs &args);

bool openFileNotes(QWidget *from, const FileNotesArgs &args, PageCallbacks callbacks = {});
bool openChatThread(QWidget *from, const ChatThreadArgs &args, PageCallbacks callbacks = {});

}  // namespace kelvaro::routes
