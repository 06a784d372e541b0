#pragma once

// The main window with the library application in it, on a library in a
// temporary folder, for tests that drive the real screens under Xvfb.
#include "app/LibraryApp.h"
#include "host/DesktopHostServices.h"
#include "host/MainWindow.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "support/SwitchableConnectivity.h"
#include "support/TaskOutcome.h"
#include "ui/GraphicsSetup.h"
#include "ui/QmlSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

namespace kavira::test {

// The viewer as it starts: the main window with the library application in
// it, on a library in a temporary folder.
struct LibraryWindow {
    QTemporaryDir root;
    QString dataDir;
    QString downloads = root.filePath(QStringLiteral("Downloads"));
    // online whatever the test machine's network says, so that an office on
    // 127.0.0.1 is tried
    std::shared_ptr<test::SwitchableConnectivity<DesktopHostServices>> services;
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(root.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    QQmlEngine engine;
    std::unique_ptr<LibraryApp> app;
    std::unique_ptr<MainWindow> main;
    QQuickWindow *window = nullptr;

    // The library's folder lies at dataFolder under the temporary root:
    // where the command-line tool looks for it, when a test runs the tool.
    explicit LibraryWindow(const QString &dataFolder = QStringLiteral("data"))
        : dataDir(root.filePath(dataFolder)),
          services(std::make_shared<test::SwitchableConnectivity<DesktopHostServices>>(dataDir, std::nullopt))
    {
        QDir().mkpath(downloads);
        chooseGraphicsApi();
        addQmlImportPath(engine);
        app = std::make_unique<LibraryApp>(LibraryApp::Setup{services, false, preferences, QStringLiteral("en-US")});
        main = std::make_unique<MainWindow>(engine, app.get());
        services->attachWindow(main.get());
        window = main->window();
        main->show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("the main window did not show");
        await(app->start());
    }

    QString save(const QString &fileName, const PropertyFixture &property) const
    {
        const QString path = downloads + QLatin1Char('/') + fileName;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the fixture");
        file.write(propertyPackage(property).build());
        return path;
    }

    void install(const PropertyFixture &property)
    {
        await(app->importFile(propertyPackage(property).build(), property.projectId + QStringLiteral(".kavira")));
    }

    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }

    // The items of that name the window holds, depth first.
    QList<QQuickItem *> items(const QString &name) const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *parent) {
            for (QQuickItem *child : parent->childItems()) {
                if (child->objectName() == name && child->isVisible())
                    found.append(child);
                walk(child);
            }
        };
        walk(window->contentItem());
        return found;
    }

    static QPointF centre(QQuickItem *item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

    // Clicks the item where it stands once the scene has been laid out, so a
    // layout still pending cannot move it between press and release; false,
    // and no click, when there is no item or the layout does not settle.
    [[nodiscard]] bool click(QQuickItem *item) const
    {
        if (!item || !QQuickTest::qWaitForPolish(window))
            return false;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(item).toPoint());
        return true;
    }

    void drop(const QStringList &paths) const
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        const QPoint at(400, 400);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
    }

    // the text of the item of that name, as it reads
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? readable(found->property("text").toString()) : QStringLiteral("<no %1>").arg(name);
    }
};

// The first card's item of that name, found inside the first card.
inline QQuickItem *cardItem(const LibraryWindow &screen, const QString &name, int card = 0)
{
    const QList<QQuickItem *> cards = screen.items(QStringLiteral("propertyCard"));
    if (card >= cards.size())
        return nullptr;
    return name.isEmpty() ? cards.at(card) : findItem(cards.at(card), name);
}

} // namespace kavira::test
