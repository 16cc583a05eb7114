#pragma once
// The form keys of a property file: every value the editor shows or changes is named by a pair
// (group, key) of the form structure. Writing turns the typed text into the stored field (a
// missing info, meter or tenant row is made, id 0); reading gives the value back as text.
// Toggles that are on live in the file's `toggles` as "<group>.<key>".
//
//   setFileField(item, "area", "meter", "120.5");
//   fileFieldValue(item, "area", "meter");          // "120.5"
//   toggleFileInfoField(item, toggle701, true);     // "condition.701" is on
//   auto stored = savePropertyFileLocally(files, answer["data"], draftId);

#include <QString>
#include <optional>

#include "data/db/json_maps.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/repositories.h"

namespace kelvaro::sync {

// The text read as a whole number; none when it is not one.
std::optional<std::int64_t> parseInteger(const QString &text);
// The text read as a finite real number; none when it is not one.
std::optional<double> parseReal(const QString &text);

// Writes the text into the field that (group, key) names; an unknown pair writes nothing.
// Groups "customer" and "guard" write into the linked contact, or a new one that is then linked.
void setFileField(db::FileItem &item, const QString &key, const QString &group, const QString &text);
// The field as text; none for an unknown pair, a missing row or an unset value. A linked
// customer or guard gives its value or "" for the contact keys.
std::optional<QString> fileFieldValue(const db::FileItem &item, const QString &key, const QString &group);
// setFileField with the input's key and group ("" when absent).
void fileInfoFieldChanged(db::FileItem &item, const db::FormInput &input, const QString &text);
// Links the contact as the file's customer.
void setEditorLinkTarget(db::FileItem &item, const db::Contact &contact);

// "<parentKey>.<key>".
QString fileToggleText(const QString &parentKey, std::int64_t key);
QString fileToggleText(const db::FormToggle &toggle);
// Turns the toggle on (appended, cached true) or off (its first text removed, cache entry dropped).
void toggleFileInfoField(db::FileItem &item, const db::FormToggle &toggle, bool on);
// Whether the toggle text is on: the cache when it knows, else the list (then cached).
bool fileToggleLookup(db::File &file, const QString &toggleText);

// Puts the file with the contacts, visit hours and info, meter and tenant rows it links, in one
// write; an empty district list is stored as none. Part rows the stored version linked and the
// file no longer does are removed in the same write.
Id putRecordCascade(const StoreRepository &repo, db::File &file);

// Stores a property file record of the service (the `data` of its answer): the stored file of
// its "_id", else the stored file with `localId` (a draft sent for the first time keeps its row,
// no longer a draft), else a new file. A record that cannot be read (no "_id", a value of
// another type) is logged in one line and stores nothing: none.
std::optional<db::File> savePropertyFileLocally(const FileRepository &files, const Json &record,
                                                std::optional<Id> localId = std::nullopt);

}  // namespace kelvaro::sync
