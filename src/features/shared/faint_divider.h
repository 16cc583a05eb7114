#pragma once
// The one-pixel line between rows on the agency pages: the theme's secondary text, faint, since
// the divider colour alone vanishes on the page background.

#include <QWidget>

namespace kelvaro {

QWidget *faintDivider(QWidget *parent);

}  // namespace kelvaro
