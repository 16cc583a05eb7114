#pragma once
// The modal dialog pickers, small forms and menus open in, its search input, and the
// searchable drop-down menu built on it.

#include <QLineEdit>
#include <functional>
#include <optional>

#include "common/widgets/input_kinds.h"
#include "common/widgets/modal_route.h"
#include "common/widgets/small_controls.h"

class QVBoxLayout;

namespace kelvaro {

class SearchDialog;
class RoundClearButton;

inline const QString kSearchHint = QStringLiteral("جستجو ...");

// A line 1.25 high across the width, a grey gradient from left to right.
class GradientDivider : public QWidget {
    Q_OBJECT
public:
    explicit GradientDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The picture blurred by the radius (the backdrop of the dialogs and the binder menu).
QImage blurImage(const QImage &source, double radius);

// The one-line input of the search dialog.
class SearchInput : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void(const QString &)> onChanged;
        std::function<void(const QString &)> onCleared;
        QString hint;
        std::optional<QColor> fill;
        std::optional<double> textSize;
        std::optional<KeyboardKind> keyboard;
        // The done action.
        std::function<void(const QString &)> onSubmitted;
        std::optional<QColor> textColour;
        QString text;
        // The round clear button: its side and its distance from the left edge.
        int clearSide = 30;
        int clearInset = 6;
    };
    explicit SearchInput(Options options, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return edit_; }
    QString text() const { return edit_->text(); }
    bool clearButtonShown() const;
    QWidget *clearButton() const;
    void clear();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyStyle();

    Options options_;
    QLineEdit *edit_;
    Tappable *clear_;
};

// The form's one-line input: centred text, the done action, and the clear button (35 wide, 15
// from the left edge) while it holds text; clearing reports the empty text to both callbacks.
struct AppTextInputOptions {
    QString text;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onCleared;
    std::function<void(const QString &)> onSubmitted;
    KeyboardKind keyboard = KeyboardKind::text;
    double textSize = 18;
    std::optional<QColor> fill;
    std::optional<QColor> textColour;
    QString hint;
};

class AppTextInput : public SearchInput {
    Q_OBJECT
public:
    explicit AppTextInput(AppTextInputOptions options, QWidget *parent = nullptr);
};

struct SearchDialogOptions {
    double width = 550;
    QString title;
    std::function<void()> onClose;
    bool searchable = false;
    bool showDivider = false;
    bool showHeader = false;
    // Builds the leading view of the header.
    std::function<QWidget *()> leading;
    bool showBackButton = false;
    std::optional<QColor> background;
    bool barrierDismissible = true;
    std::function<void(const QString &)> onSearch;
    std::function<QWidget *(SearchDialog *dialog, std::function<void()> rebuild)> contentBuilder;
    QString searchHint = kSearchHint;
    // Search input settings every caller leaves at their defaults.
    KeyboardKind keyboard = KeyboardKind::text;
    bool inputFlagA = false;
    bool inputFlagB = true;
    bool inputFlagC = false;
    std::optional<int> inputValue;

    // Compared by value; callbacks and view builders by whether they are given.
    friend bool operator==(const SearchDialogOptions &a, const SearchDialogOptions &b);
};

class SearchDialog : public ModalRoute {
    Q_OBJECT
public:
    SearchDialog(SearchDialogOptions options, QWidget *host);

    const SearchDialogOptions &options() const { return options_; }
    SearchInput *searchInput() const { return search_; }
    QWidget *content() const { return content_; }
    QWidget *header() const { return header_; }
    QWidget *divider() const { return divider_; }
    QWidget *backButton() const { return back_; }
    // Builds the content anew.
    void rebuild();
    // Sizes the panel again after the content changed in place (without a rebuild).
    void fitContent();

protected:
    QRect panelRect() const override;
    void paintTransition(QPainter &painter, const QPixmap &snapshot, double progress) override;
    void paintBackdrop(QPainter &painter, double progress) override;

private:
    SearchDialogOptions options_;
    QVBoxLayout *column_;
    QWidget *header_ = nullptr;
    QWidget *divider_ = nullptr;
    QWidget *back_ = nullptr;
    SearchInput *search_ = nullptr;
    QWidget *content_ = nullptr;
    QImage blurred_;
};

// Opens the dialog over the context's window; its finished signal carries the closing value.
SearchDialog *showSearchDialog(SearchDialogOptions options, QWidget *context);
// A plain dialog in the same frame: a header with the icon (22, accent colour), the title and a
// close button, the separator line when asked, no search field, closed by a tap outside; the body
// is built once.
SearchDialog *showFramedDialog(QWidget *context, double width, const QString &title, AppIcon icon, bool divider,
                               std::function<QWidget *()> body);
// The same, awaited: completes with the value the dialog is closed with.
QCoro::Task<QVariant> searchDialogResult(SearchDialog *dialog);

struct SearchableDropdown {
    QString title;
    std::function<QWidget *()> leading;
    std::vector<MenuEntry> entries;
    std::function<void(int)> onSelected;
    bool withHeader = true;
};

// More than 8 entries (9 or more) bring the search input.
inline constexpr int kDropdownSearchThreshold = 8;
inline constexpr double kDropdownWidth = 550;

// The rows shown for a search text: labels containing it, digits made ASCII, case-folded.
std::vector<int> filterMenuEntries(const std::vector<MenuEntry> &entries, const QString &search);
// The list box height: the smaller of 55 × all entries and 0.6 × the screen height.
double dropdownListHeight(int entryCount, double screenHeight);

// Opens the dropdown as a search dialog and returns at once.
SearchDialog *buildSearchableDropdown(SearchableDropdown dropdown, QWidget *context);

}  // namespace kelvaro
