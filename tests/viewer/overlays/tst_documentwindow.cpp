// Where the desktop's opener sends what leaves a tour: addresses and plain
// documents to the system's handlers (watched here through QDesktopServices'
// own handler registry, so nothing is launched), and PDF files, the sample's
// floor plans among them, into a document window of the application with
// page buttons and zoom, while the hotspot dialog stays as it was.
#include "MediaFixtures.h"
#include "OverlayScene.h"

#include "i18n/ViewerStrings.h"
#include "sample/SampleTour.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "viewer/DesktopExternalOpener.h"
#include "viewer/OverlayValues.h"
#include "ui/QmlSupport.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace kavira;
using namespace kavira::testing;

namespace {

// The upper bound for a document window to appear and for its PDF to render, both of which can
// take long on a loaded machine.
constexpr int kWindowWaitMs = 10000;

// Registers itself with QDesktopServices as the handler of each given scheme, so an address the
// opener sends to the system is recorded instead of launching anything.
class SystemHandlers : public QObject {
    Q_OBJECT
public:
    // The encoded form of each address received, in the order received.
    QStringList opened;

    // setUrlHandler calls the method named "open" on this object, which is why open is declared a
    // slot below.
    explicit SystemHandlers(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unregisters every scheme it registered, so no handler outlives the object or leaks into the
    // next row.
    ~SystemHandlers() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

public slots:
    // The encoded form keeps percent-encoding as sent, so tests compare the exact bytes.
    void open(const QUrl &url) { opened << QString::fromUtf8(url.toEncoded()); }

private:
    QStringList m_schemes;
};

// The first visible top-level window named pdfWindow; one that is still hidden or already hidden
// is ignored.
QQuickWindow *documentWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == u"pdfWindow" && window->isVisible())
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

int documentWindowCount()
{
    int count = 0;
    // The bool adds 0 or 1, so only visible document windows are counted.
    for (QWindow *window : QGuiApplication::topLevelWindows())
        count += window->objectName() == u"pdfWindow" && window->isVisible();
    return count;
}

QQuickItem *in(QQuickWindow *window, const char *name)
{
    return findItem(window->contentItem(), QLatin1String(name));
}

bool clickIn(QQuickWindow *window, const char *name)
{
    QQuickItem *item = in(window, name);
    // Waits for polishing so the item's geometry is current, and refuses a missing, hidden or
    // disabled item, so a page button at the end of the document makes this return false rather
    // than clicking it.
    if (!QQuickTest::qWaitForPolish(window) || !item || !item->isVisible() || !item->isEnabled())
        return false;
    // The click lands at the item's centre in window coordinates.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

// The document windows as the host declares them, over this opener.
std::unique_ptr<QObject> declareDocumentWindows(QQmlEngine &engine, DesktopExternalOpener &opener)
{
    // The component gets the opener as its property; the caller owns the returned object and keeps
    // it alive for as long as document windows are expected.
    return std::unique_ptr<QObject>(createFromQml(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kavira/Viewer/DocumentWindows.qml")),
                                                  {{QStringLiteral("opener"), QVariant::fromValue<QObject *>(&opener)}},
                                                  QStringLiteral("The document windows")));
}

// as a reader reads it
QString textOf(QQuickWindow *window, const char *name)
{
    QQuickItem *item = in(window, name);
    // A missing item reads "(missing)", so a comparison fails with a readable message instead of
    // dereferencing null.
    return item ? kavira::test::readable(item->property("text").toString()) : QStringLiteral("(missing)");
}

} // namespace

class TestDocumentWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void outsideTargetsGoToTheSystem_data();
    void outsideTargetsGoToTheSystem();
    void samplePdfOpensInsideTheApplication_data();
    void samplePdfOpensInsideTheApplication();
    void damagedPdfSaysSo();
    void windowsGoWithTheOpener();

private:
    QTemporaryDir m_dir;
};

void TestDocumentWindow::outsideTargetsGoToTheSystem_data()
{
    QTest::addColumn<QUrl>("target");
    // An address with its own query and an encoded space, checked byte for byte.
    QTest::newRow("web") << QUrl(QStringLiteral("https://example.com/guide?q=a%20b"));
    QTest::newRow("mail") << QUrl(QStringLiteral("mailto:dana.levi@example.com"));
    // The spaces in this tel: address come out as %20 in the encoded form the handler records.
    QTest::newRow("phone") << QUrl(QStringLiteral("tel:+1 555 0142"));
    QTest::newRow("click to chat")
        << QUrl::fromEncoded("https://wa.me/15550100000?text=Hi%2C%20I'm%20interested%20in%20%22Sea%20View%22");
}

void TestDocumentWindow::outsideTargetsGoToTheSystem()
{
    QFETCH(QUrl, target);
    // Handlers for all three schemes in the data, the click-to-chat address being https.
    SystemHandlers system({QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("tel")});
    OverlayScene scene;
    // No document windows are declared here, and the count below shows none appears for an outside
    // target.
    DesktopExternalOpener opener(scene.engine());
    opener.openOutside(target);
    // Exactly one address, in exactly the encoded form of the target.
    QCOMPARE(system.opened, QStringList{QString::fromUtf8(target.toEncoded())});
    QCOMPARE(documentWindowCount(), 0);
}

void TestDocumentWindow::samplePdfOpensInsideTheApplication_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("inMemory"); // as demo mode keeps it
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("secondPage");
    // Four rows: each locale once for a file on disk and once for the same file kept in memory.
    for (const bool memory : {false, true}) {
        const char *where = memory ? ", in memory" : "";
        QTest::addRow("en%s", where) << "en" << memory << "Page 1 of 2" << "Page 2 of 2";
        QTest::addRow("he%s", where) << "he" << memory << QStringLiteral("עמוד 1 מתוך 2") << QStringLiteral("עמוד 2 מתוך 2");
    }
}

// From the hotspot's link button to a window of its own: both pages, page
// buttons that stop at the ends, zoom in steps; the dialog stays open. A
// document that lives in memory opens exactly as one on disk.
void TestDocumentWindow::samplePdfOpensInsideTheApplication()
{
    QFETCH(QString, locale);
    QFETCH(bool, inMemory);
    QFETCH(QString, firstPage);
    QFETCH(QString, secondPage);
    // The sample floor plans written to the temporary directory, to be opened from there or from
    // memory.
    const QString file = writeBytes(m_dir, QStringLiteral("floor-plans.pdf"), sample::floorPlansPdf());
    const QString plans = inMemory ? kavira::testing::inMemory(file) : file;
    QVERIFY(!plans.isEmpty());
    // file and https are watched so any attempt to hand the PDF to the system is recorded; the
    // list must stay empty.
    SystemHandlers system({QStringLiteral("file"), QStringLiteral("https")});
    OverlayScene scene;
    DesktopExternalOpener opener(scene.engine());
    // The windows must be declared before the link is clicked and are held until the end of the
    // test.
    const auto windows = declareDocumentWindows(scene.engine(), opener);
    TourHotspot hotspot;
    hotspot.id = QStringLiteral("hs-plans");
    hotspot.type = HotspotType::Document;
    hotspot.title = QStringLiteral("Floor plans (PDF)");
    hotspot.mediaUrl = plans;
    QQuickItem *dialog = scene.place(QStringLiteral("HotspotDialog"),
                                     {{QStringLiteral("strings"), viewerStrings(locale).textMap()},
                                      {QStringLiteral("hotspot"), toQml(hotspot)},
                                      {QStringLiteral("opener"), QVariant::fromValue<QObject *>(&opener)}});
    // Counts any request of the dialog to close; opening the document must not make one.
    QSignalSpy closed(dialog, SIGNAL(close()));
    QVERIFY(scene.show());

    QVERIFY(scene.click(scene.item(QStringLiteral("hotspotLink"))));
    QTRY_VERIFY_WITH_TIMEOUT(documentWindow(), kWindowWaitMs);
    QQuickWindow *window = documentWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), hotspot.title);
    QCOMPARE(system.opened, QStringList()); // no outside program
    QVERIFY(dialog->isVisible());
    QCOMPARE(closed.size(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(textOf(window, "pdfPageLabel"), firstPage, kWindowWaitMs);
    QVERIFY(in(window, "pdfView")->isVisible());
    QVERIFY(!in(window, "pdfError")->isVisible());
    // On the first page the previous button is disabled.
    QVERIFY(!in(window, "pdfPrevious")->isEnabled());
    // a white page on the dark window
    const QQuickItem *view = in(window, "pdfView");
    // The red channel above 240, 80 px down the middle of the view, shows a white page drawn on
    // the dark window; retried until rendering finishes.
    QTRY_VERIFY_WITH_TIMEOUT(qRed(window->grabWindow().pixel(view->mapToScene(QPointF(view->width() / 2, 80)).toPoint())) > 240,
                             kWindowWaitMs);

    QVERIFY(clickIn(window, "pdfNext"));
    QTRY_COMPARE(textOf(window, "pdfPageLabel"), secondPage);
    // On the last page the next button is disabled, and clickIn would refuse it.
    QVERIFY(!in(window, "pdfNext")->isEnabled());
    QVERIFY(clickIn(window, "pdfPrevious"));
    QTRY_COMPARE(textOf(window, "pdfPageLabel"), firstPage);

    // Zoom moves in steps of 25 points, 100, then 125, then two steps down to 75, and the view's
    // renderScale follows as the percentage over 100.
    QCOMPARE(textOf(window, "pdfZoomLabel"), QStringLiteral("100 %"));
    QVERIFY(clickIn(window, "pdfZoomIn"));
    QCOMPARE(textOf(window, "pdfZoomLabel"), QStringLiteral("125 %"));
    QCOMPARE(in(window, "pdfView")->property("renderScale").toDouble(), 1.25);
    QVERIFY(clickIn(window, "pdfZoomOut"));
    QVERIFY(clickIn(window, "pdfZoomOut"));
    QCOMPARE(textOf(window, "pdfZoomLabel"), QStringLiteral("75 %"));
    QCOMPARE(in(window, "pdfView")->property("renderScale").toDouble(), 0.75);

    // The guarded pointer becomes null only when the window object is destroyed, so the check
    // below shows closing removes the window rather than hiding it.
    QPointer<QQuickWindow> closing(window);
    window->close();
    QTRY_VERIFY(!closing);
    QVERIFY(dialog->isVisible());
}

// A file that is not a PDF after all: the window says so in words.
void TestDocumentWindow::damagedPdfSaysSo()
{
    // The bytes start with a PDF header but hold no document.
    const QString broken = writeBytes(m_dir, QStringLiteral("broken.pdf"), "%PDF-1.4\nthis is not a document\n");
    OverlayScene scene;
    DesktopExternalOpener opener(scene.engine());
    const auto windows = declareDocumentWindows(scene.engine(), opener);
    // Calls the opener directly, without any hotspot dialog.
    opener.showPdf(QUrl(broken), QStringLiteral("Brochure"), QStringLiteral("en"));
    QTRY_VERIFY(documentWindow());
    QQuickWindow *window = documentWindow();
    QTRY_VERIFY_WITH_TIMEOUT(in(window, "pdfError")->isVisible(), kWindowWaitMs);
    QCOMPARE(textOf(window, "pdfError"), QStringLiteral("The document could not be opened."));
    QVERIFY(!in(window, "pdfView")->isVisible());
    // With the error shown, the page label is empty.
    QCOMPARE(textOf(window, "pdfPageLabel"), QString());
    window->close();
    QTRY_COMPARE(documentWindowCount(), 0);
}

// Each PDF gets its own window; the opener takes the open ones with it.
void TestDocumentWindow::windowsGoWithTheOpener()
{
    const QString plans = writeBytes(m_dir, QStringLiteral("plans.pdf"), sample::floorPlansPdf());
    OverlayScene scene;
    // Declared outside the block so the window declarations outlive the opener made inside it.
    std::unique_ptr<QObject> windows;
    {
        DesktopExternalOpener opener(scene.engine());
        windows = declareDocumentWindows(scene.engine(), opener);
        // The same file asked for twice opens two windows; none is reused.
        opener.showPdf(QUrl(plans), QStringLiteral("One"), QStringLiteral("en"));
        opener.showPdf(QUrl(plans), QStringLiteral("Two"), QStringLiteral("en"));
        QTRY_COMPARE(documentWindowCount(), 2);
        // closing one leaves the other open
        QPointer<QQuickWindow> first(documentWindow());
        first->close();
        QTRY_VERIFY(!first);
        QCOMPARE(documentWindowCount(), 1);
    }
    // Once the opener is destroyed at the end of the block, the remaining window disappears even
    // though the declarations are still held.
    QTRY_COMPARE(documentWindowCount(), 0);
}

QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
