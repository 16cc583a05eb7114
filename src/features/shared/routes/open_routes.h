#pragma once
// The file and note routes' texts, each read in one place, and their typed openers. A route's
// text is its query value (key "params" for file_details, "query" for the others), stored and
// deep-linked as it is: the writers here give it byte for byte as the pages always read it.
//
//   openFileList(tile, binderFileListArgs(item));
//   if (auto args = readFileListRoute(text)) … else the holder shows its empty start

#include <QString>
#include <QWidget>
#include <optional>

#include "common/navigation.h"
#include "features/shared/routes/file_routes.h"
#include "features/shared/routes/note_routes.h"

namespace kelvaro::routes {

QString routeText(const FileListArgs &args);
QString routeText(const FileDetailsArgs &args);
QString routeText(const FileLogQuery &query);
QString routeText(const FileFilterArgs &args);
QString routeText(const FileEditorArgs &args);
QString routeText(const NoteFormArgs &args);
QString routeText(const TaskFormArgs &args);

// The readers: none (with a log line) when the text is not the route's JSON object or a key
// holds the wrong type; the holder then keeps its own empty start.
std::optional<FileListArgs> readFileListRoute(const QString &text);
std::optional<FileDetailsArgs> readFileDetailsRoute(const QString &text);
std::optional<FileLogQuery> readFileLogRoute(const QString &text);
std::optional<FileFilterArgs> readFilterRoute(const QString &text);
std::optional<NoteFormArgs> readNoteEditorRoute(const QString &text);
std::optional<TaskFormArgs> readTaskEditorRoute(const QString &text);
// The editor keeps its defaults for whatever it cannot read.
FileEditorArgs readFileEditorRoute(const QString &text);

// The query maps of the routes, for the openers that go through a desktop page or the taskbar.
PageQuery fileListQuery(const FileListArgs &args);
PageQuery fileDetailsQuery(const FileDetailsArgs &args);
PageQuery fileFilterQuery(const FileFilterArgs &args);

// Open the route over `from`; false when no navigation could open it.
bool openFileList(QWidget *from, const FileListArgs &args, PageCallbacks callbacks = {});
bool openFileDetails(QWidget *from, const FileDetailsArgs &args, PageCallbacks callbacks = {});
bool openFileLog(QWidget *from, const FileLogQuery &query, PageCallbacks callbacks = {});
bool openFilter(QWidget *from, const FileFilterArgs &args, PageCallbacks callbacks = {});
bool openFileEditor(QWidget *from, const FileEditorArgs &args, PageCallbacks callbacks = {});
bool openNoteEditor(QWidget *from, const NoteFormArgs &args, PageCallbacks callbacks = {});
bool openTaskEditor(QWidget *from, const TaskFormArgs &args, PageCallbacks callbacks = {});

}  // namespace kelvaro::routes
