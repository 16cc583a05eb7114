#pragma once
// The usual frame of a settings-style page.

#include <QMargins>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "common/widgets/chrome.h"

namespace kelvaro {

// The title, its header icon and the back control around `body`.
PageScaffold *fillWithTitledPage(QWidget *page, const QString &title, AppIcon icon, QWidget *body);
// `content` alone on a row without margins. With a maxWidth the row keeps it centred at that
// width at the most as it resizes; a row no wider than that keeps narrowSide on either side.
QWidget *contentRow(QWidget *content, int maxWidth = 0, int narrowSide = 0);

// A raised card on a settings-style page: the surface colour under a shadow of elevation 2, a
// rounded rectangle inset from the widget's edges. Its children go into `column`.
class RaisedCard : public QWidget {
public:
    RaisedCard(double radius, int inset, QMargins margins, int spacing, QWidget *parent = nullptr);
    QVBoxLayout *column;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double radius_;
    int inset_;
};

}  // namespace kelvaro
