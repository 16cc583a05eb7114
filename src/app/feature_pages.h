#pragma once
// The routes whose pages the features build: start-up registers their builders once the
// services exist. A route without a builder keeps its placeholder page.

#include <QString>
#include <QWidget>

namespace kelvaro::app {

class AppServices;

// baseAddress: the service's base address the app runs against (empty: the configured one).
void registerFeaturePages(AppServices &services, const QString &baseAddress);

// Covers the window with the application lock when locking is on; call once the store is
// open and before the desk is shown. With no open store there is no desk to guard.
void guardWindowWithLock(AppServices &services, QWidget *window);

}  // namespace kelvaro::app
