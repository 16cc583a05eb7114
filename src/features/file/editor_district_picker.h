#pragma once
// The district picker of the editor's district field: single-select over the editor's stored
// districts, creation only for a manager-level account, nothing chosen at the start.

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "common/picker_items.h"
#include "common/pickers/vocabulary_picker.h"
#include "features/file/file_editor_state.h"

namespace kelvaro::file_editor {

struct EditorDistrictCallbacks {
    std::function<void(const PickerItems &)> onSubmit;
    std::function<void(const PickerItem &)> onCreated;
    // Sends the typed name to the service; none when nothing was stored.
    std::function<QCoro::Task<std::optional<PickerItem>>(QString)> create;
};

std::shared_ptr<VocabularyPicker> editorDistrictPicker(const FileEditorState &state, EditorDistrictCallbacks callbacks);
// Opens it over the context's window and returns at once.
SearchDialog *openEditorDistrictPicker(const FileEditorState &state, EditorDistrictCallbacks callbacks,
                                       QWidget *context);

}  // namespace kelvaro::file_editor
