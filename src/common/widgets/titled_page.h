#pragma once
// The usual frame of a settings-style page.

#include <QString>

#include "common/widgets/chrome.h"

namespace kelvaro {

// The title, its header icon and the back control around `body`.
PageScaffold *fillWithTitledPage(QWidget *page, const QString &title, AppIcon icon, QWidget *body);
// `content` alone on a row without margins, for pages that keep it centred as they resize.
QWidget *contentRow(QWidget *content);

}  // namespace kelvaro
