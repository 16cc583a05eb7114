#pragma once
// A shown 800 × 600 window for widgets to live in, reset palette and style per test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <memory>

#include "common/widgets/modal_route.h"
#include "common/widgets/palette.h"
#include "common/widgets/toast.h"
#include "run_task.h"
#include "kit_host_edit.h"

namespace kelvaro::test {

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        setNightMode(false);
        setKitStyle({});
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        kelvaro::test::useToastHost(host.get());
    }
    void TearDown() override {
        kelvaro::test::useToastHost(nullptr);
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Waits until the route is fully open (its panel is shown).
    static bool waitOpen(ModalRoute *route) {
        return waitUntil([route] { return route->progress() >= 1.0 && route->panel()->isVisible(); });
    }

    template <class T>
    QList<T *> live() const {
        return host->findChildren<T *>();
    }

    std::unique_ptr<QWidget> host;
};

inline void clickAt(QWidget *w, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1)) {
        at = w->rect().center();
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Types any text, Persian included, one key event per character.
inline void typeText(QWidget *w, const QString &text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

}  // namespace kelvaro::test
