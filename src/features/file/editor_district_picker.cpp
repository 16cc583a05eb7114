#include "features/file/editor_district_picker.h"

#include "data/sync/repositories.h"
#include "data/sync/vocabulary_services.h"

namespace kelvaro::file_editor {

std::shared_ptr<VocabularyPicker> editorDistrictPicker(const FileEditorState &state, EditorDistrictCallbacks callbacks) {
    auto picker = std::make_shared<VocabularyPicker>();
    picker->kind = VocabularyKind::district;
    picker->all = sync::districtItems(state.allDistricts);
    picker->multiSelect = false;
    picker->allowCreate = state.accountScope && sync::isManagerLevel(*state.accountScope);
    picker->initial = {};
    picker->onSubmit = std::move(callbacks.onSubmit);
    picker->onCreated = std::move(callbacks.onCreated);
    picker->create = std::move(callbacks.create);
    return picker;
}

SearchDialog *openEditorDistrictPicker(const FileEditorState &state, EditorDistrictCallbacks callbacks,
                                       QWidget *context) {
    return showDistrictPicker(editorDistrictPicker(state, std::move(callbacks)), context);
}

}  // namespace kelvaro::file_editor
