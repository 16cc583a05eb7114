/*
 * Writes the arguments of the file, note and task routes as text, reads them back and opens the
 * pages with them. An opener turns its arguments into text through routeText, puts that under the
 * route's query key and passes it to openPage with the moved callbacks. On the way back most
 * readers go through readRoute, which turns an exception into an empty optional. Writer and reader
 * of a route must change together, or texts already stored stop reading.
 */
#include "features/shared/routes/open_routes.h"

#include "features/shared/routes/route_text.h"

namespace kelvaro::routes {
namespace {

// dump() without an indent gives one line with no spaces: a task with id 7 becomes {"note_id":7}.
QString jsonText(const db::Json &json) {
    return QString::fromStdString(json.dump());
}

const QString kQuery = QStringLiteral("query");
const QString kParams = QStringLiteral("params");

}  // namespace

QString routeText(const FileListArgs &args) {
    return jsonText(args.toRouteMap());
}
QString routeText(const FileDetailsArgs &args) {
    return jsonText(args.toRouteMap());
}
QString routeText(const FileLogQuery &query) {
    return jsonText(fileLogQueryToJson(query));
}
QString routeText(const FileFilterArgs &args) {
    return jsonText(args.toJson());
}
QString routeText(const FileEditorArgs &args) {
    // fileEditorArgsToJson already gives the finished text, so jsonText is not needed here.
    return fileEditorArgsToJson(args);
}
QString routeText(const NoteFormArgs &args) {
    return jsonText(args.toJson());
}
QString routeText(const TaskFormArgs &args) {
    return jsonText(args.toJson());
}

// The name given to readRoute only labels its log line. The route that is opened is named
// separately in openFileList, so a renamed route has to change in both places.
std::optional<FileListArgs> readFileListRoute(const QString &text) {
    return readRoute<FileListArgs>("file_list", text, fileListArgsFromJson);
}

std::optional<FileDetailsArgs> readFileDetailsRoute(const QString &text) {
    return readRoute<FileDetailsArgs>("file_details", text, fileDetailsArgsFromJson);
}

std::optional<FileLogQuery> readFileLogRoute(const QString &text) {
    return readRoute<FileLogQuery>("file_log", text, fileLogQueryFromJson);
}

std::optional<FileFilterArgs> readFilterRoute(const QString &text) {
    return readRoute<FileFilterArgs>("filter", text, fileFilterArgsFromJson);
}

std::optional<NoteFormArgs> readNoteEditorRoute(const QString &text) {
    return readRoute<NoteFormArgs>("note_create", text, &NoteFormArgs::fromJson);
}

std::optional<TaskFormArgs> readTaskEditorRoute(const QString &text) {
    return readRoute<TaskFormArgs>("task_create", text, &TaskFormArgs::fromJson);
}

// Does not pass through readRoute, so neither its catch nor its log line applies, and the caller
// gets plain arguments with no empty case to handle.
FileEditorArgs readFileEditorRoute(const QString &text) {
    return fileEditorArgsFromJson(text);
}

PageQuery fileListQuery(const FileListArgs &args) {
    return {{kQuery, routeText(args)}};
}
PageQuery fileDetailsQuery(const FileDetailsArgs &args) {
    // Shared with openFileDetails, so the differing key is chosen in one place for direct opens
    // and for callers that need the map.
    return {{kParams, routeText(args)}};
}
PageQuery fileFilterQuery(const FileFilterArgs &args) {
    return {{kQuery, routeText(args)}};
}

bool openFileList(QWidget *from, const FileListArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("file_list"), fileListQuery(args), std::move(callbacks));
}

bool openFileDetails(QWidget *from, const FileDetailsArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("file_details"), fileDetailsQuery(args), std::move(callbacks));
}

bool openFileLog(QWidget *from, const FileLogQuery &query, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("file_log"), {{kQuery, routeText(query)}}, std::move(callbacks));
}

bool openFilter(QWidget *from, const FileFilterArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("filter"), fileFilterQuery(args), std::move(callbacks));
}

bool openFileEditor(QWidget *from, const FileEditorArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("file"), {{kQuery, routeText(args)}}, std::move(callbacks));
}

bool openNoteEditor(QWidget *from, const NoteFormArgs &args, PageCallbacks callbacks) {
    // New notes and edits open the same route. The text tells them apart: with note_id 12 it
    // starts with that key, for a new note the key is absent.
    return openPage(from, QStringLiteral("note_create"), {{kQuery, routeText(args)}}, std::move(callbacks));
}

bool openTaskEditor(QWidget *from, const TaskFormArgs &args, PageCallbacks callbacks) {
    return openPage(from, QStringLiteral("task_create"), {{kQuery, routeText(args)}}, std::move(callbacks));
}

}  // namespace kelvaro::routes
