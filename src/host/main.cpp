#include "app/LibraryApp.h"
#include "core/Error.h"
#include "viewer/DesktopExternalOpener.h"
#include "host/CommandLine.h"
#include "host/DemoImports.h"
#include "host/DesktopHostServices.h"
#include "host/LinkRule.h"
#include "host/MainWindow.h"
#include "host/QmlPlugins.h"
#include "host/SingleInstance.h"
#include "library/ProductInfo.h"
#include "i18n/LanguageChoice.h"
#include "viewer/renderer/GraphicsSetup.h"
#include "viewer/renderer/ImageDecodingLimit.h"
#include "viewer/renderer/MemoryFileAccess.h"
#include "viewer/renderer/QmlSupport.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QQmlEngine>

#include <cstdio>

namespace {

// The library opens first; in demo mode the files of the command line follow.
QCoro::Task<> startLibrary(kavira::LibraryApp *app, kavira::DesktopHostServices *services,
                           kavira::StartOptions options)
{
    QCoro::Task<> starting = app->start();
    co_await std::move(starting);
    if (options.demoMode && !options.demoFiles.isEmpty()) {
        QCoro::Task<> importing = kavira::importIntoDemo(app, services, options.demoFiles);
        co_await std::move(importing);
    }
}

int run(int argc, char **argv)
{
    // QApplication rather than QGuiApplication: the system's open-file dialog is a widget
    QApplication application(argc, argv);
    QApplication::setApplicationName(kavira::kApplicationId);
    QApplication::setApplicationDisplayName(kavira::kProductName);
    QApplication::setApplicationVersion(kavira::kProductVersion);
    QApplication::setDesktopFileName(kavira::kApplicationId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kavira/kavira-mark.svg")));

    const QStringList arguments = QApplication::arguments().mid(1);

    kavira::SingleInstance instance(kavira::SingleInstance::defaultRuntimeDirectory());
    switch (instance.claim(QDir::currentPath(), arguments)) {
    case kavira::SingleInstance::Role::HandedOver:
        return 0;
    case kavira::SingleInstance::Role::Failed:
        return 1;
    case kavira::SingleInstance::Role::Primary:
        break;
    }

    const kavira::StartOptions options = kavira::parseCommandLine(arguments);
    auto services = std::make_shared<kavira::DesktopHostServices>(kavira::perUserDataDirectory(), options.link);
    kavira::chooseGraphicsApi();
    kavira::limitImageDecoding();
    QQmlEngine engine;
    kavira::addQmlImportPath(engine);
    // demo mode's pictures live in memory
    kavira::serveMemoryFiles(engine);
    kavira::DesktopExternalOpener opener(engine);
    kavira::LibraryApp libraryApp({services, options.demoMode,
                                   std::shared_ptr<QSettings>(kavira::userPreferences(kavira::kApplicationId)),
                                   kavira::systemLanguageTag(), &opener});
    kavira::MainWindow window(engine, &libraryApp, &opener);
    services->attachWindow(&window);
    kavira::Unsubscribe demoDrops;
    if (options.demoMode)
        demoDrops = kavira::importDropsIntoDemo(&libraryApp, services.get());

    QObject::connect(&instance, &kavira::SingleInstance::handedOver,
                     [&](const QString &, const QStringList &handedArguments) {
                         if (const auto link = kavira::linkFromArguments(handedArguments))
                             services->deliverLink(*link);
                         window.bringToFront();
                     });

    // Its document windows close with it; nothing else keeps the run going.
    QObject::connect(&window, &kavira::MainWindow::closed, &application, &QCoreApplication::quit);
    window.show();
    // Runs on by itself; it reports through the user interface, not here.
    startLibrary(&libraryApp, services.get(), options);
    const int status = QApplication::exec();
    if (demoDrops)
        demoDrops();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const int status = run(argc, argv);
        if (status == 0)
            return 0;
    } catch (const kavira::Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (...) {
    }
    std::fputs("error while running Kavira Viewer\n", stderr);
    return 1;
}
