#pragma once
// The kit's one text-entry dialog: a title (with an optional icon), an optional description,
// a label over one text field that opens with its text selected, and the submit button "ثبت".
// Submitting closes the dialog and then hands the text over as entered; any other way of
// closing it hands over nothing.
//
//   SearchField rename(QStringLiteral("ویرایش نام کلوارو"), [](const QString &t) { … },
//                      QStringLiteral("نام کلوارو"));
//   rename.startingText = binder.name;
//   rename.show(page);

#include <QString>
#include <functional>
#include <optional>

#include "common/widgets/icons.h"
#include "common/widgets/input_kinds.h"

class QWidget;

namespace kelvaro {

class SearchDialog;

inline const QString kSubmitLabel = QStringLiteral("ثبت");

class SearchField {
public:
    SearchField(QString label, std::function<void(const QString &)> onSubmit, QString title);

    QString label;
    std::function<void(const QString &)> onSubmit;
    QString title;
    std::optional<QString> startingText;
    AppIcon icon = AppIcon::none;
    int iconSize = 25;
    std::optional<QString> description;
    int maxLines = 1;
    KeyboardKind keyboard = KeyboardKind::text;

    // Opens over the context's window and returns at once.
    SearchDialog *show(QWidget *context) const;
};

// The text field and the submit button of an open SearchField (for hosts that drive it).
QWidget *searchFieldEditor(SearchDialog *dialog);
QWidget *searchFieldSubmit(SearchDialog *dialog);

}  // namespace kelvaro
