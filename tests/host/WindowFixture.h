#pragma once

#include "host/MainWindow.h"
#include "ui/GraphicsSetup.h"
#include "ui/QmlSupport.h"

#include <QQmlEngine>

namespace kavira::testing {

// The main window as the viewer makes it, with no library application in it.
struct WindowFixture {
    QQmlEngine engine;
    std::unique_ptr<MainWindow> main;

    WindowFixture()
    {
        chooseGraphicsApi();
        addQmlImportPath(engine);
        main = std::make_unique<MainWindow>(engine, nullptr);
    }
};

} // namespace kavira::testing
