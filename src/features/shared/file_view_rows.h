#pragma once
// What the file view (the details page's card and the notes page) shows of a file before it
// draws: the card colours, the form fields in two columns, the location text, the description
// and whether the map shows. The view keeps one FileViewRows and reloads it for every new file;
// its form cards are read once and kept for later files.

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

#include "data/db/entities.h"
#include "data/db/json_maps.h"
#include "data/sync/account_scope.h"
#include "data/sync/repositories.h"

namespace kelvaro::file_views {

struct FileViewRows {
    QColor cardColour;
    QColor accentColour;
    // A convertible rental shows no price fields.
    bool convertible = false;
    std::vector<db::FormCard> formCards;
    std::vector<db::FormInput> shownFields;
    int shownCount = 0;
    // Two fields to a row, rounded up.
    int rowCount = 0;
    QString locationText;
    QString description;
    bool mapShown = false;
};

// Two to a row: 5 give 3, 4 give 2, 0 give 0.
int fieldRowCount(int shownCount);

// The view's values for the file. Without a form repository only the colours are set; without
// a form card of the file's types no fields, location, description or map either.
void loadFileFieldRows(FileViewRows &rows, const db::FileItem &item, const sync::FormRepository *forms,
                       const sync::AccountScope &scope, const std::function<void()> &redraw = {});

// The districts (and, with access, the address), behind the city's title and " - " when the file
// names a city with a title.
QString fileViewLocationText(const db::FileItem &item, bool withAddress);

}  // namespace kelvaro::file_views
