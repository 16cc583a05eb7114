#pragma once
// Which on/off options of the property-file form the agent does not want offered: the list of
// cards they are chosen on (built in memory, never stored), the setting text that carries the
// choice to the service, and the row rule of the option tiles.
//
//   auto cards = buildFormFieldList(local.entityBox<FormRepository>());
//   cards[0].toggles.items()[1]->hidden = true;
//   const HiddenFormToggles hidden = hiddenFormToggles(cards);   // hidden.value == R"([{"key":..}])"

#include <QString>
#include <memory>
#include <vector>

#include "data/db/entities.h"
#include "data/sync/local_store.h"

namespace kelvaro::sync {

inline const QString kPropertyKindCardTitle = QStringLiteral("نوع ملک");

// The cards of the customisation page: first a card of the property kinds, then each titled
// card of the stored form once per title, later cards of a title adding the toggles the first
// lacks. Every toggle carries `hidden` from the current user's invisibleToggles. Empty when
// nobody is current. Nothing is written.
std::vector<db::FormCard> buildFormFieldList(const FormRepository &forms);

// The hidden toggles of the cards in card and toggle order, and the setting's value: a
// compact JSON array of {"key": number, "parent_key": text} ("[]" when none is hidden).
struct HiddenFormToggles {
    QString value;
    std::vector<std::shared_ptr<db::FormToggle>> toggles;
};
HiddenFormToggles hiddenFormToggles(const std::vector<db::FormCard> &cards);

// The cards whose title, or the title of one of whose toggles, holds the text (all for an
// empty text), in order; the same card objects.
std::vector<std::shared_ptr<db::FormCard>> filterFormCards(const std::vector<std::shared_ptr<db::FormCard>> &cards,
                                                           const QString &text);

// Tiles in a row of the card: 4 when it has at most 4 toggles, none titled longer than 12
// characters and all titles together shorter than 30 characters; else 3.
int formTilesPerRow(const db::FormCard &card);

}  // namespace kelvaro::sync
