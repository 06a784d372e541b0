#include "host/MainWindow.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using kavira::DropEvent;
using kavira::MainWindow;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsFixedSettings()
    {
        MainWindow window(new QLabel(QStringLiteral("content")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("main"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Kavira Viewer"));
        QCOMPARE(window.size(), QSize(1280, 840));
        QCOMPARE(window.minimumSize(), QSize(900, 600));
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(!window.windowIcon().isNull());

        window.resize(400, 300);
        QTRY_COMPARE(window.size(), QSize(900, 600));
    }

    void dropDeliversAbsolutePathsOfLocalFiles()
    {
        MainWindow window(new QLabel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy events(&window, &MainWindow::dropEventOccurred);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tours/A.KAVIRA")),
                      QUrl(QStringLiteral("https://office.example/b.kavira")),
                      QUrl::fromLocalFile(QStringLiteral("/tours/c.zip"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);

        QCOMPARE(events.size(), 2);
        QCOMPARE(events.first().first().value<DropEvent>().type, DropEvent::Type::Enter);
        const auto event = events.last().first().value<DropEvent>();
        QCOMPARE(event.type, DropEvent::Type::Drop);
        QCOMPARE(event.paths, QStringList({QStringLiteral("/tours/A.KAVIRA"), QStringLiteral("/tours/c.zip")}));
    }

    void minimisedWindowStaysMinimised()
    {
        MainWindow window(new QLabel);
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        window.bringToFront();
        QVERIFY(window.isMinimized());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
