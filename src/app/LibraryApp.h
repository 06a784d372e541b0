#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace kavira {

class HostServices;

// The root of the user interface. It owns the screen shown in the main
// window; for now that is the product's welcome view.
class LibraryApp : public QObject {
    Q_OBJECT
public:
    LibraryApp(HostServices &services, bool demoMode, QObject *parent = nullptr);

    // Created once; the main window takes ownership.
    QWidget *rootWidget();

private:
    HostServices &m_services;
    bool m_demoMode;
    QPointer<QWidget> m_root;
};

} // namespace kavira
