/*
 * Tests MainWindow through its QQuickWindow: its fixed title, sizes, icon and OpenGL scene; drops
 * that become DropEvent signals carrying only local paths; bringToFront leaving a minimised window
 * alone; and PDF document windows shown through DesktopExternalOpener, which close when the main
 * window closes by either route. Document windows are found among the application's top-level
 * windows by the object name pdfWindow and by being visible. Tests that need the opener set up the
 * engine, graphics choice and import path themselves, in the same order as WindowFixture, because
 * the fixture builds a MainWindow without an opener.
 */
#include "WindowFixture.h"

#include "host/QmlPlugins.h"
#include "viewer/DesktopExternalOpener.h"

#include <QDropEvent>
#include <QMimeData>
#include <QQuickWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using kavira::DropEvent;
using kavira::MainWindow;
using kavira::testing::WindowFixture;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsFixedSettings()
    {
        WindowFixture fixture;
        QQuickWindow *window = fixture.main->window();
        fixture.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->objectName(), QStringLiteral("main"));
        QCOMPARE(window->title(), QStringLiteral("Kavira Viewer"));
        QCOMPARE(window->size(), QSize(1280, 840));
        QCOMPARE(window->minimumSize(), QSize(900, 600));
        // Qt's own "no maximum"
        QCOMPARE(window->maximumSize(), QSize((1 << 24) - 1, (1 << 24) - 1));
        QVERIFY(!window->icon().isNull());
        // a scene, drawn with the graphics the panorama needs
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        QVERIFY(!window->grabWindow().isNull());

        // A resize below the minimum is clamped: 400x300 settles at 900x600. QTRY is used because
        // the size changes asynchronously.
        window->resize(400, 300);
        QTRY_COMPARE(window->size(), QSize(900, 600));
    }

    void dropDeliversAbsolutePathsOfLocalFiles()
    {
        WindowFixture fixture;
        QQuickWindow *window = fixture.main->window();
        fixture.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QSignalSpy events(fixture.main.get(), &MainWindow::dropEventOccurred);
        QMimeData mime;
        // Of the three URLs, the https one is not a local file and must not reach paths; the
        // upper-case .KAVIRA and the .zip are kept as given.
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tours/A.KAVIRA")),
                      QUrl(QStringLiteral("https://office.example/b.kavira")),
                      QUrl::fromLocalFile(QStringLiteral("/tours/c.zip"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        // The window must accept the drag-enter for a real drag to go on to a drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);

        // Exactly two signals: one for the enter and one for the drop, in that order.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.first().first().value<DropEvent>().type, DropEvent::Type::Enter);
        const auto event = events.last().first().value<DropEvent>();
        QCOMPARE(event.type, DropEvent::Type::Drop);
        QCOMPARE(event.paths, QStringList({QStringLiteral("/tours/A.KAVIRA"), QStringLiteral("/tours/c.zip")}));
    }

    void minimisedWindowStaysMinimised()
    {
        WindowFixture fixture;
        QQuickWindow *window = fixture.main->window();
        window->showMinimized();
        QTRY_VERIFY(window->windowStates() & Qt::WindowMinimized);
        // bringToFront must not restore a minimised window; the state is checked right away.
        fixture.main->bringToFront();
        QVERIFY(window->windowStates() & Qt::WindowMinimized);
    }

    // The host's opener shows its documents in windows of their own, which
    // the main window's scene declares; closing one ends it.
    void documentsOpenBesideTheWindow()
    {
        QTemporaryDir dir;
        QFile brochure(dir.filePath(QStringLiteral("brochure.pdf")));
        QVERIFY(brochure.open(QIODevice::WriteOnly));
        // The file only begins with a PDF header; the test looks at the window that opens, not at
        // what it renders.
        brochure.write("%PDF-1.4\nnot a document\n");
        brochure.close();

        QQmlEngine engine;
        kavira::chooseGraphicsApi();
        kavira::addQmlImportPath(engine);
        kavira::DesktopExternalOpener opener(engine);
        MainWindow main(engine, nullptr, &opener);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(main.window()));

        opener.showPdf(QUrl::fromLocalFile(brochure.fileName()), QStringLiteral("Brochure"), QStringLiteral("en"));
        QPointer<QWindow> document;
        // The assignment inside QTRY_VERIFY retries until a visible pdfWindow appears; the
        // QPointer then nulls itself once that window is destroyed, which the later check waits
        // for.
        QTRY_VERIFY((document = documentWindow()));
        QCOMPARE(document->title(), QStringLiteral("Brochure"));
        QVERIFY(document != main.window());
        document->close();
        QTRY_VERIFY(!document);
        // Closing a document window must leave the main window open.
        QVERIFY(main.window()->isVisible());
    }

    // The run ends when the main window closes: the document windows close
    // with it, whichever way it was closed, so none is left keeping the
    // process alive without a main window.
    void documentsCloseWithTheWindow_data()
    {
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("byTheSystem"); // a close event, as the window's frame sends
        QTest::newRow("one document, closed by the program") << 1 << false;
        QTest::newRow("two documents, closed by the frame") << 2 << true;
        QTest::newRow("no document") << 0 << false;
    }

    void documentsCloseWithTheWindow()
    {
        QFETCH(int, documents);
        QFETCH(bool, byTheSystem);
        QTemporaryDir dir;
        QFile brochure(dir.filePath(QStringLiteral("brochure.pdf")));
        QVERIFY(brochure.open(QIODevice::WriteOnly));
        brochure.write("%PDF-1.4\nnot a document\n");
        brochure.close();

        QQmlEngine engine;
        kavira::chooseGraphicsApi();
        kavira::addQmlImportPath(engine);
        kavira::DesktopExternalOpener opener(engine);
        MainWindow main(engine, nullptr, &opener);
        QSignalSpy closed(&main, &MainWindow::closed);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(main.window()));
        for (int i = 0; i < documents; ++i)
            opener.showPdf(QUrl::fromLocalFile(brochure.fileName()), QStringLiteral("Brochure %1").arg(i),
                           QStringLiteral("en"));
        // All documents must be showing before the main window is closed.
        QTRY_COMPARE(documentWindows().size(), documents);
        // QPointers let each window be watched for destruction after it has left the list of
        // top-level windows.
        QList<QPointer<QWindow>> shown;
        for (QWindow *window : documentWindows())
            shown.append(window);

        // Sending a QCloseEvent directly stands for the frame's close button, while close() is the
        // program's own route; both must end the same way.
        if (byTheSystem) {
            QCloseEvent close;
            QCoreApplication::sendEvent(main.window(), &close);
        } else {
            main.window()->close();
        }
        QTRY_VERIFY(!main.window()->isVisible());
        QTRY_COMPARE(documentWindows().size(), 0);
        for (const QPointer<QWindow> &window : shown)
            QTRY_VERIFY(!window);
        // closed is emitted exactly once, whichever route was taken and however many documents
        // were open, none included.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(opener.documents()->rowCount(), 0);
    }

private:
    // Only visible windows named pdfWindow count, so a hidden window still alive is not counted.
    static QList<QWindow *> documentWindows()
    {
        QList<QWindow *> found;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == u"pdfWindow" && window->isVisible())
                found.append(window);
        }
        return found;
    }

    static QWindow *documentWindow()
    {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->objectName() == u"pdfWindow" && window->isVisible())
                return window;
        }
        return nullptr;
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
