#pragma once
// The page "تاریخچه فایل" (route file_log): the waiting row while the history loads, a card
// that says there is none, or one card per change with its description; at most 700 wide.

#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "features/file_log/file_log_holder.h"

class QStackedWidget;
class QVBoxLayout;

namespace kelvaro {
class InertRichText;
}

namespace kelvaro::file_log {

inline const QString kFileLogTitle = QStringLiteral("تاریخچه فایل");
inline const QString kNoFileLogText =
    QStringLiteral("هیچ تاریخچه ای از تغییرات انجام شده بر روی این فایل در دسترس نیست!");

class FileLogPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 700;

    FileLogPage(ApiHub &hub, sync::LocalStore &local, QString query, QWidget *parent = nullptr);
    ~FileLogPage() override;

    FileLogHolder &controller() const { return *controller_; }
    // The shown part: the waiting row, the empty card or the list.
    QWidget *shownPart() const;
    QWidget *waitPart() const { return wait_; }
    QWidget *emptyCard() const { return empty_; }
    QWidget *listPart() const { return scroll_; }
    QList<InertRichText *> entryTexts() const;
    QWidget *content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void placeContent();

    std::unique_ptr<FileLogHolder> controller_;
    QWidget *content_;
    QStackedWidget *stack_;
    QWidget *wait_;
    QWidget *emptyPage_;
    QWidget *empty_;
    QScrollArea *scroll_;
    QWidget *list_;
    QVBoxLayout *listLayout_;
};

}  // namespace kelvaro::file_log
