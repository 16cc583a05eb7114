#include "features/file/file_editor_holder.h"

#include <QDateTime>

#include "common/widgets/toast.h"

namespace kelvaro::file_editor {

struct FileEditorStateHolder::Impl {};

FileEditorServices fileEditorServices(sync::LocalStore &local, ApiHub &hub,
                                      std::function<bool(const db::FileItem &)> deliverResult) {
    FileEditorServices s;
    s.local = &local;
    s.hub = &hub;
    s.showToast = [](const QString &text) { showToast(text); };
    s.deliverResult = std::move(deliverResult);
    s.bridge = channelBridgeSettings();
    s.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return s;
}

FileEditorStateHolder::FileEditorStateHolder(FileEditorServices services, const QString &argsJson, QObject *parent)
    : StateHolder(FileEditorState{}, parent), services_(std::move(services)), impl_(std::make_unique<Impl>()) {
    add(EditorStarted{argsJson});
}

FileEditorStateHolder::~FileEditorStateHolder() = default;

void FileEditorStateHolder::handle(const EditorStarted &) {}
void FileEditorStateHolder::handle(const TradeTypeChosen &) {}
void FileEditorStateHolder::handle(const PropertyTypeChosen &) {}
void FileEditorStateHolder::handle(const FormFieldChanged &) {}
void FileEditorStateHolder::handle(const FormToggleChanged &) {}
void FileEditorStateHolder::handle(const SaveOptionsChanged &) {}
void FileEditorStateHolder::handle(const MediaPicked &) {}
void FileEditorStateHolder::handle(const LocationChosen &) {}
void FileEditorStateHolder::handle(const VisitHoursChanged &) {}
void FileEditorStateHolder::handle(const FileDateChanged &) {}
void FileEditorStateHolder::handle(const AgentChosen &) {}
void FileEditorStateHolder::handle(const DistrictsChosen &) {}
void FileEditorStateHolder::handle(const HashtagsChosen &) {}
void FileEditorStateHolder::handle(const CityChosen &) {}
void FileEditorStateHolder::handle(const CustomerChosen &) {}
void FileEditorStateHolder::handle(const HashtagRemoved &) {}
void FileEditorStateHolder::handle(const DistrictRemoved &) {}
QCoro::Task<> FileEditorStateHolder::handle(const SaveRequested &) { co_return; }
void FileEditorStateHolder::handle(const LabelChanged &) {}
void FileEditorStateHolder::handle(const SavedNoticeDismissed &) {}
void FileEditorStateHolder::handle(const DraftSaveRequested &) {}
void FileEditorStateHolder::handle(const EditorRefreshRequested &) {}
void FileEditorStateHolder::handle(const CoverChosen &) {}
void FileEditorStateHolder::handle(const CustomerGenderChanged &) {}
void FileEditorStateHolder::handle(const BusyChanged &) {}

}  // namespace kelvaro::file_editor
