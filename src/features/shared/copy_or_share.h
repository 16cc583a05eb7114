#pragma once
// Copying a text for the user, and handing it to the share sheet.

#include <QString>
#include <QWidget>

namespace kelvaro {

// copy false: the text goes to the share sheet alone. copy true: the text goes to the
// clipboard, then to the share sheet, then — only with a context — the copied toast shows.
void copyOrShareText(const QString &text, QWidget *context = nullptr, bool copy = true);

}  // namespace kelvaro
