/*
 * Assembles a text-entry form as the content of a SearchDialog and leads its ways of submitting
 * into one shared step. show() copies the field's settings into a content builder, which the
 * dialog runs while it is being constructed. The builder picks a one-line or a multi-line editor
 * and hides the difference behind a read function. The editor and the button carry object names,
 * by which the two lookup functions at the end find them.
 */
#include "common/widgets/search_field.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QVBoxLayout>

#include "common/widgets/app_text.h"
#include "common/widgets/palette.h"
#include "common/widgets/search_dialog.h"
#include "common/widgets/small_controls.h"

namespace kelvaro {

namespace {

// Selects the whole text whenever the field gains focus (after the click that gave it).
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QObject> field(watched);
            // Focus arrives before the mouse press is handled, and that press would place the
            // cursor and drop the selection, so selecting waits one event loop turn. The field can
            // be deleted in that time; the QPointer is then null and both casts fail harmlessly.
            QTimer::singleShot(0, this, [field] {
                if (auto *line = qobject_cast<QLineEdit *>(field.data())) line->selectAll();
                if (auto *multi = qobject_cast<QPlainTextEdit *>(field.data())) multi->selectAll();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// The type becomes the style sheet's selector, so it must be the class name of the widget the
// style is set on.
QString fieldStyle(const char *type) {
    return QStringLiteral(
               "%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 25px;"
               " padding: 8px 16px; }")
        .arg(QLatin1String(type), cssColor(AppColors::fieldFill), cssColor(AppColors::text),
             cssColor(AppColors::searchBorder));
}

}  // namespace

SearchField::SearchField(QString label_, std::function<void(const QString &)> onSubmit_, QString title_)
    : label(std::move(label_)), onSubmit(std::move(onSubmit_)), title(std::move(title_)) {}

SearchDialog *SearchField::show(QWidget *context) const {
    // The builder captures this copy, so the SearchField may be a local that is gone while its
    // dialog is still open.
    const SearchField field = *this;
    SearchDialogOptions options;
    options.width = 400;
    options.title = field.title;
    options.showHeader = true;
    options.showBackButton = true;
    options.showDivider = true;
    options.searchable = false;
    options.barrierDismissible = true;
    if (field.icon != AppIcon::none) {
        options.leading = [field] { return new IconView(field.icon, field.iconSize, AppColors::accentText); };
    }
    // Each run makes a fresh editor holding startingText, so calling rebuild() on this dialog
    // would discard what the user has typed.
    options.contentBuilder = [field](SearchDialog *dialog, std::function<void()>) -> QWidget * {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("searchFieldContent"));
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (field.description && !field.description->isEmpty()) {
            TextOptions d;
            d.size = 16;
            d.alignment = Qt::AlignCenter;
            auto *description = new AppText(*field.description, d);
            description->setObjectName(QStringLiteral("searchFieldDescription"));
            // Wrapping makes the label's height depend on its width, which the dialog accounts for
            // when it sizes its panel.
            description->setWordWrap(true);
            column->addWidget(description);
            column->addSpacing(30);
        }
        TextOptions l;
        l.size = 16;
        l.colour = AppColors::fieldLabel;
        column->addWidget(new AppText(field.label, l));
        column->addSpacing(5);

        QFont font = appFont(20);
        auto *focusFilter = new SelectAllOnFocus(content);
        QWidget *editor = nullptr;
        std::function<QString()> read;
        // The multi-line editor is chosen by either setting: three lines with the text keyboard,
        // or the multiline keyboard with maxLines left at 1, which then scrolls after one line.
        if (field.maxLines <= 1 && field.keyboard != KeyboardKind::multiline) {
            auto *line = new QLineEdit;
            line->setFont(font);
            line->setAlignment(Qt::AlignCenter);
            line->setStyleSheet(fieldStyle("QLineEdit"));
            line->setMinimumHeight(50);
            line->setText(field.startingText.value_or(QString()));
            read = [line] { return line->text(); };
            editor = line;
        } else {
            auto *multi = new QPlainTextEdit;
            multi->setFont(font);
            multi->setStyleSheet(fieldStyle("QPlainTextEdit"));
            // Written from the right edge, as the one-line field and the rest of the dialog: an
            // empty paragraph would otherwise start at the left.
            QTextOption direction = multi->document()->defaultTextOption();
            direction.setTextDirection(Qt::RightToLeft);
            // In a right-to-left paragraph Qt mirrors AlignRight to the left edge; AlignAbsolute
            // turns that mirroring off.
            direction.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            multi->document()->setDefaultTextOption(direction);
            multi->setLayoutDirection(Qt::RightToLeft);
            multi->setPlainText(field.startingText.value_or(QString()));
            const int lineHeight = QFontMetrics(font).lineSpacing();
            // Raises a maxLines of 0 or less to 1, because std::clamp below needs an upper bound
            // no smaller than its lower one.
            const int most = std::max(1, field.maxLines);
            // Grows with its text up to the most lines, then scrolls.
            auto fit = [multi, lineHeight, most] {
                // QPlainTextEdit's document reports its height in lines, wrapped ones included,
                // not in pixels. With a line height of 25 and at most 3 lines, one line gives 25 +
                // 28 = 53 and five lines give 75 + 28 = 103.
                const int lines = std::clamp(int(multi->document()->size().height()), 1, most);
                multi->setFixedHeight(lines * lineHeight + 28);
            };
            QObject::connect(multi, &QPlainTextEdit::textChanged, multi, fit);
            // The starting text was set before the signal was connected, so the first fit has to
            // be made by hand.
            fit();
            read = [multi] { return multi->toPlainText(); };
            editor = multi;
        }
        // searchFieldEditor() searches for this exact name, whichever editor was made.
        editor->setObjectName(QStringLiteral("searchFieldEditor"));
        editor->installEventFilter(focusFilter);
        column->addWidget(editor);
        column->addSpacing(20);

        AppButtonOptions submit;
        submit.text = kSubmitLabel;
        submit.height = 55;
        submit.cornerRadius = 27.5;
        QPointer<SearchDialog> guard(dialog);
        const auto onSubmit = field.onSubmit;
        const auto done = [guard, read, onSubmit] {
            // Once only: Enter and the button both end here, and the dialog may already be closing.
            if (!guard || guard->isClosing()) return;
            // Read before closing, while the editor surely exists. The callback comes last, so it
            // runs with this dialog already closing and may open another.
            const QString text = read();
            guard->close();
            if (onSubmit) onSubmit(text);
        };
        submit.onTap = done;
        // Enter in the one-line field submits as the button does.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) QObject::connect(line, &QLineEdit::returnPressed, line, done);
        auto *button = new AppButton(submit);
        button->setObjectName(QStringLiteral("searchFieldSubmit"));
        column->addWidget(button);
        // While the builder runs the dialog is not shown yet, so focus is requested one turn
        // later. That focus sets off the filter above, which selects the starting text. With the
        // editor as context, the request is dropped if the editor is deleted first.
        QTimer::singleShot(0, editor, [editor] { editor->setFocus(Qt::OtherFocusReason); });
        return content;
    };
    SearchDialog *dialog = showSearchDialog(options, context);
    return dialog;
}

// Accepts the null that show() returns without a host. The content is built during construction,
// so the editor can be found as soon as show() returns.
QWidget *searchFieldEditor(SearchDialog *dialog) {
    return dialog ? dialog->findChild<QWidget *>(QStringLiteral("searchFieldEditor")) : nullptr;
}

QWidget *searchFieldSubmit(SearchDialog *dialog) {
    return dialog ? dialog->findChild<QWidget *>(QStringLiteral("searchFieldSubmit")) : nullptr;
}

}  // namespace kelvaro
