#pragma once
// Opening the post template screen for a file from the file's actions.

#include <QWidget>

#include "data/db/json_maps.h"

namespace kelvaro::instagram {

inline const QString kStoryTabTitle = QStringLiteral("قالب استوری فایل ");

// Opens route instagram with the file's local identifier; on the desktop shell the page that
// hosts it is first titled "قالب استوری فایل " and the file's code, with the instagram icon.
bool openStoryTemplatePage(QWidget *from, const db::FileItem &item);

}  // namespace kelvaro::instagram
