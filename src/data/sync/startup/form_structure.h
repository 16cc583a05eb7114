#pragma once
// The property-file form structure: the cards, inputs and toggles the editor, the lists and the
// filters build their fields from, read from the structure pack's "database.json".
//
//   FormService forms(local, prefs);
//   if (forms.formNeedsImport()) {
//       forms.importFormStructure(text);    // one write: the old rows go, the new come
//   }
//
// The file is strict JSON: a required key missing or any key of another type throws
// JsonTypeError and leaves the stored structure as it was.

#include <QString>

#include "common/preferences.h"
#include "data/sync/form_customization.h"
#include "data/sync/import/json_readers.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

// The structure version whose rows are in the store (written after every import).
inline const QString kImportedFormVersionKey = QStringLiteral("form_imported_version");

// Stores the cards of the decoded array with their inputs and toggles, in one write
// transaction that first empties the three form tables. Throws JsonTypeError on bad input.
void importFormCards(FormRepository &forms, const Json &cards);

class FormLocalSource {
public:
    explicit FormLocalSource(LocalStore &local) : local_(local) {}
    bool hasCards() const;
    void clearFormTables();
    void importFormStructure(const QString &text);
    // The cards of the form customisation page (buildFormFieldList over the form repository).
    std::vector<db::FormCard> listAllFormCards() const;

private:
    LocalStore &local_;
};

class FormService {
public:
    FormService(LocalStore &local, Preferences &prefs) : source_(local), prefs_(prefs) {}

    // True when no card is stored or the stored rows are not those of the downloaded
    // structure (`form_version`); the tables are emptied first in the second case.
    bool formNeedsImport();
    // Decodes and stores the structure, then remembers `form_version` as imported.
    void importFormStructure(const QString &text);
    void clearFormTables();
    std::vector<db::FormCard> listAllFormCards() const { return source_.listAllFormCards(); }

private:
    FormLocalSource source_;
    Preferences &prefs_;
};

}  // namespace kelvaro::sync
