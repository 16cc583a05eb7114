#pragma once
// The property file editor's state. Copies share the edited file, the description input and the
// map controller: handlers change the file in place and the page reads it when it builds.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/text_controller.h"
#include "common/value_records.h"
#include "common/widgets/map/map_controller.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"

namespace kelvaro::file_editor {

// In this order: the number is the route's `page_type`.
enum class EditorPageKind { fileCreate, requestCreate, fileEdit, requestEdit, unknown };

// 0..3 as themselves, anything else unknown.
EditorPageKind editorPageKindOf(std::int64_t pageType);
bool isRequestKind(EditorPageKind kind);
bool isEditKind(EditorPageKind kind);
// The trade and property code of the first cards, at start and after a reset: -1 for the file
// kinds, -2 for the request kinds, 0 for unknown.
std::int64_t startCodeOf(EditorPageKind kind);
// The property code after a trade is chosen: -2 for the request kinds, else -1.
std::int64_t propertyStartCodeOf(EditorPageKind kind);
// The page's title and icon name.
QString editorPageTitle(EditorPageKind kind);
QString editorPageIcon(EditorPageKind kind);

enum class FileEditorStatus { open, normal, inserted, attrChanged, select, close };

using FileItemRef = std::shared_ptr<db::FileItem>;
using MapControllerRef = std::shared_ptr<MapController>;

struct FileEditorState {
    FileEditorStatus status = FileEditorStatus::open;
    EditorPageKind pageKind = EditorPageKind::fileCreate;
    std::optional<sync::AccountScope> accountScope;
    std::int64_t tradeType = -1;
    std::int64_t propertyType = -1;
    std::vector<db::FormCard> formCards;
    // Shared by every copy of the state: the upload tiles and queue change them in place.
    std::vector<MediaItemRef> media;
    std::vector<db::District> allDistricts;
    std::vector<db::District> selectedDistricts;
    std::vector<db::Hashtag> allHashtags;
    std::vector<db::Hashtag> selectedHashtags;
    // Made in a picker of this page; the lists above are read before, so the pickers add these.
    std::vector<db::District> createdDistricts;
    std::vector<db::Hashtag> createdHashtags;
    std::vector<db::Contact> contacts;
    // The file being edited, shared by every copy of the state; none before loading.
    FileItemRef fileItem;
    TextControllerRef descriptionController;
    bool archiveOnSave = false;
    bool postToChannel = false;
    bool sendSms = false;
    bool customerHasFiles = false;
    db::Id customerId = 0;
    MapControllerRef mapController;
    std::optional<db::Id> lastSavedFileId;
    // -1 after a draft.
    std::optional<std::int64_t> lastSavedCode;
    // Saving, or picked media uploading.
    bool busy = false;

    db::File *file() const { return fileItem ? &fileItem->file : nullptr; }
};

// The saved notice: "فایل با کد … با موفقیت ثبت شد." and its request and draft forms; "" when
// nothing was saved.
QString savedNoticeText(const FileEditorState &state);

}  // namespace kelvaro::file_editor
