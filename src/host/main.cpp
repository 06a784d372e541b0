/*
 * Starts the desktop viewer. `--help` and `--version` are answered before Qt starts; otherwise
 * run() makes the application, then lets SingleInstance decide whether this process is the viewer
 * or hands its command line to the one already running. Only the primary builds the services, QML
 * engine, document opener, library app and main window. It then routes later launches to link
 * delivery and window raising, starts the library in the background and runs the event loop. main
 * turns any non-zero status or exception into an error line and status 1.
 */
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
#include "i18n/LibraryStrings.h"
#include "ui/GraphicsSetup.h"
#include "ui/ImageDecodingLimit.h"
#include "ui/QmlSupport.h"
#include "viewer/renderer/MemoryFileAccess.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QQmlEngine>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// For `kavira-viewer --help`, which also makes the manual page.
const char kHelp[] =
    "usage: kavira-viewer [LINK]\n"
    "       kavira-viewer --demo [FILE...]\n"
    "\n"
    "Shows the library of real-estate virtual tours kept on this computer and\n"
    "opens its tours. Only one viewer runs per user session: a second start\n"
    "hands its command line to the running viewer, brings its window to the\n"
    "front and ends; when the running viewer does not answer within a few\n"
    "seconds, it says so and ends with status 1.\n"
    "\n"
    "  LINK       a kavira://import?url=...&name=... link: the viewer asks\n"
    "             whether to download and save the package it names\n"
    "  --demo     keeps everything in memory for this run, importing the\n"
    "             .kavira files named after it\n"
    "  --help     shows this text\n"
    "  --version  shows the version\n"
    "\n"
    "The library lives in the per-user data folder ($XDG_DATA_HOME/app.kavira.viewer).\n"
    "The kavira command-line tool works on the same library.\n";

// `--help` and `--version` alone answer on the standard output before
// anything starts, with or without a display.
std::optional<int> answerInformationOption(int argc, char **argv)
{
    // Only a lone argument is an information option: `--help extra` goes on to run like any other
    // command line.
    if (argc != 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        // KAVIRA_VERSION must expand to a C string, as %s reads it.
        std::printf("kavira-viewer %s\n", KAVIRA_VERSION);
        return 0;
    }
    // Any other single argument, such as a link, is left for run.
    return std::nullopt;
}

// The language the running viewer would speak: the second process has no
// window, so it says why it gives up on its error output.
void sayTheViewerDoesNotAnswer()
{
    // The same store and language rule the primary uses, only read, so the message comes in the
    // language the user last chose.
    const std::unique_ptr<QSettings> preferences = kavira::userPreferences(kavira::kApplicationId);
    const QString language = kavira::chooseLanguage(*preferences, kavira::systemLanguageTag());
    std::fprintf(stderr, "%s\n", qPrintable(kavira::libraryStrings(language).text.viewerNotAnswering));
}

// The library opens first; in demo mode the files of the command line follow.
QCoro::Task<> startLibrary(kavira::LibraryApp *app, kavira::DesktopHostServices *services,
                           kavira::StartOptions options)
{
    // The library must have started before demo files are imported into it.
    QCoro::Task<> starting = app->start();
    co_await std::move(starting);
    if (options.demoMode && !options.demoFiles.isEmpty()) {
        QCoro::Task<> importing = kavira::importIntoDemo(app, services, options.demoFiles);
        co_await std::move(importing);
    }
}

// Returns 0 after a handover, 1 when no instance took the command line or listening failed, and
// otherwise the event loop's status; building the window may throw kavira::Error.
int run(int argc, char **argv)
{
    // QApplication rather than QGuiApplication: the system's open-file dialog is a widget
    QApplication application(argc, argv);
    QApplication::setApplicationName(kavira::kApplicationId);
    QApplication::setApplicationDisplayName(kavira::kProductName);
    QApplication::setApplicationVersion(kavira::kProductVersion);
    QApplication::setDesktopFileName(kavira::kApplicationId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kavira/app.kavira.viewer.svg")));

    // Without the program name: this list is both what is handed to a running instance and what
    // this process parses as primary.
    const QStringList arguments = QApplication::arguments().mid(1);

    kavira::SingleInstance instance(kavira::SingleInstance::defaultRuntimeDirectory());
    // Runs before the event loop and any window exist, so a later start may block here for up to
    // kHandOverLimit and never shows anything.
    switch (instance.claim(QDir::currentPath(), arguments)) {
    case kavira::SingleInstance::Role::HandedOver:
        return 0;
    case kavira::SingleInstance::Role::NotAnswering:
        sayTheViewerDoesNotAnswer();
        // main adds its generic error line after this message, so the process prints two lines and
        // ends with 1.
        return 1;
    case kavira::SingleInstance::Role::Failed:
        return 1;
    case kavira::SingleInstance::Role::Primary:
        break;
    }

    const kavira::StartOptions options = kavira::parseCommandLine(arguments);
    // Shared because LibraryApp keeps it while run goes on using it for the window, demo drops and
    // handed-over links.
    auto services = std::make_shared<kavira::DesktopHostServices>(kavira::perUserDataDirectory(), options.link);
    kavira::chooseGraphicsApi();
    kavira::limitImageDecoding();
    // Declared before the opener, library app and window, so it is destroyed after all of them.
    QQmlEngine engine;
    kavira::addQmlImportPath(engine);
    // demo mode's pictures live in memory
    kavira::serveMemoryFiles(engine);
    // Its address goes to both the library app and the window, which are declared later and so are
    // destroyed before it.
    kavira::DesktopExternalOpener opener(engine);
    kavira::LibraryApp libraryApp({services, options.demoMode,
                                   std::shared_ptr<QSettings>(kavira::userPreferences(kavira::kApplicationId)),
                                   kavira::systemLanguageTag(), &opener});
    kavira::MainWindow window(engine, &libraryApp, &opener);
    // Only from here do the services have a window for the file dialog and for drops.
    services->attachWindow(&window);
    kavira::Unsubscribe demoDrops;
    if (options.demoMode)
        demoDrops = kavira::importDropsIntoDemo(&libraryApp, services.get());

    // Connected without a receiver object; the signal only comes from the event loop, so the
    // captured locals are alive whenever it runs.
    QObject::connect(&instance, &kavira::SingleInstance::handedOver,
                     [&](const QString &, const QStringList &handedArguments) {
                         // A handed command line without exactly one valid link still raises the
                         // window.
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
    // Ends the demo-drop subscription after the event loop stops and before the window and library
    // are destroyed.
    if (demoDrops)
        demoDrops();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = answerInformationOption(argc, argv))
        return *answered;
    try {
        // Any non-zero status from run, such as 1 for NotAnswering or Failed, ends at the generic
        // line below.
        const int status = run(argc, argv);
        if (status == 0)
            return 0;
    } catch (const kavira::Error &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
    } catch (...) {
    }
    // Reached for a non-zero status and after either kind of exception.
    std::fputs("error while running Kavira Viewer\n", stderr);
    return 1;
}
