// The overlays' rules without a window: the accent colour's reading of CSS
// colour texts, numbers in their shortest form, the HTML standard's e-mail
// pattern at its edges, the document window's pages and zoom steps, and the
// lead form's states where no visitor could reach them.
#include "support/ReadableText.h"
#include "viewer/BrandingRules.h"
#include "viewer/DocumentPages.h"
#include "viewer/EmailAddress.h"
#include "viewer/LeadFormModel.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QTest>

using namespace kavira;

class TestOverlayRules : public QObject {
    Q_OBJECT
private slots:
    void accentColour_data();
    void accentColour();
    void shortestNumber_data();
    void shortestNumber();
    void emailAddress_data();
    void emailAddress();
    void documentPages();
    void documentZoomSteps();
    void leadFormSendsOnceAtATime();
    void leadFormWithoutSubmitterFails();
};

void TestOverlayRules::accentColour_data()
{
    QTest::addColumn<std::optional<QString>>("brandColor");
    QTest::addColumn<QColor>("accent");
    using Text = std::optional<QString>;
    // This colour is expected for every text that cannot be read.
    const QColor fallback(0x25, 0x63, 0xeb);
    QTest::newRow("null") << Text() << fallback;
    // An empty string and one of white space alone both fall back.
    QTest::newRow("empty") << Text(QString()) << fallback;
    QTest::newRow("white space") << Text(QStringLiteral("  ")) << fallback;
    QTest::newRow("#rrggbb") << Text(QStringLiteral("#1F6FEB")) << QColor(0x1f, 0x6f, 0xeb);
    // Each digit of "#rgb" is doubled: "#0a8" gives 00, aa, 88.
    QTest::newRow("#rgb") << Text(QStringLiteral("#0a8")) << QColor(0x00, 0xaa, 0x88);
    // Alpha comes last as in CSS, not first as in QColor's #AARRGGBB: "#0a88" gives alpha 0x88.
    QTest::newRow("#rgba, alpha last") << Text(QStringLiteral("#0a88")) << QColor(0x00, 0xaa, 0x88, 0x88);
    QTest::newRow("#rrggbbaa, alpha last") << Text(QStringLiteral("#11223344")) << QColor(0x11, 0x22, 0x33, 0x44);
    // Colour names are matched regardless of case.
    QTest::newRow("name") << Text(QStringLiteral("Teal")) << QColor(0, 0x80, 0x80);
    QTest::newRow("rgb()") << Text(QStringLiteral("rgb(255, 0, 10)")) << QColor(255, 0, 10);
    // Values separated by spaces read the same as values separated by commas.
    QTest::newRow("rgb() with spaces") << Text(QStringLiteral("rgb(255 0 10)")) << QColor(255, 0, 10);
    QTest::newRow("rgba()") << Text(QStringLiteral("rgba(0, 0, 255, 0.5)")) << QColor::fromRgbF(0, 0, 1, 0.5);
    QTest::newRow("percentages") << Text(QStringLiteral("rgb(100%, 0%, 50%)")) << QColor::fromRgbF(1, 0, 0.5);
    // Out-of-range channels are clamped, not refused: 300 becomes 255 and -5 becomes 0.
    QTest::newRow("out of range, clamped") << Text(QStringLiteral("rgb(300, -5, 0)")) << QColor(255, 0, 0);
    // Hex with a digit count other than 3, 4, 6 or 8 falls back.
    QTest::newRow("five hex digits") << Text(QStringLiteral("#12345")) << fallback;
    QTest::newRow("not hex") << Text(QStringLiteral("#12345g")) << fallback;
    QTest::newRow("unknown name") << Text(QStringLiteral("brandblue")) << fallback;
    QTest::newRow("two values") << Text(QStringLiteral("rgb(1, 2)")) << fallback;
    // Only hex, names, rgb() and rgba() are read; other functional forms fall back.
    QTest::newRow("hsl() is not read") << Text(QStringLiteral("hsl(120, 50%, 50%)")) << fallback;
    QTest::newRow("markup") << Text(QStringLiteral("<b>red</b>")) << fallback;
}

void TestOverlayRules::accentColour()
{
    QFETCH(std::optional<QString>, brandColor);
    QFETCH(QColor, accent);
    const QColor got = kavira::accentColour(brandColor);
    // Comparing the packed ARGB values checks the three channels and alpha at eight-bit precision.
    QCOMPARE(got.rgba(), accent.rgba());
}

void TestOverlayRules::shortestNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 95.0 << "95";
    QTest::newRow("half") << 3.5 << "3.5";
    QTest::newRow("area") << 142.5 << "142.5";
    QTest::newRow("a tenth") << 0.1 << "0.1";
    QTest::newRow("negative") << -1.0 << "-1";
    // Negative zero prints as "0", never "-0".
    QTest::newRow("negative zero") << -0.0 << "0";
    // Large values never switch to exponent form and carry no group separators.
    QTest::newRow("a million, no separator, no exponent") << 1e6 << "1000000";
    QTest::newRow("many digits") << 1234567.891 << "1234567.891";
    // Enough digits are kept for the text to read back as the same double, even where a short
    // decimal would round.
    QTest::newRow("binary fraction") << 0.30000000000000004 << "0.30000000000000004";
}

void TestOverlayRules::shortestNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(kavira::shortestNumber(value), text);
}

void TestOverlayRules::emailAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // A label of 63 letters is the longest allowed; the next row adds one more to reach 64.
    const QString label63(63, QLatin1Char('a'));
    QTest::newRow("plain") << "noa@example.com" << true;
    QTest::newRow("single letters") << "a@b" << true;
    QTest::newRow("63-character label") << QStringLiteral("noa@%1.com").arg(label63) << true;
    QTest::newRow("64-character label") << QStringLiteral("noa@%1a.com").arg(label63) << false;
    QTest::newRow("hyphen inside a label") << "noa@my-example.com" << true;
    // A dot may begin the local part.
    QTest::newRow("dot first in the local part") << ".noa@example.com" << true;
    QTest::newRow("underscore in the domain") << "noa@my_example.com" << false;
    QTest::newRow("trailing dot") << "noa@example.com." << false;
    QTest::newRow("IP literal") << "noa@[127.0.0.1]" << false;
    // A trailing line break makes the text invalid.
    QTest::newRow("trailing line break") << "noa@example.com\n" << false;
    QTest::newRow("comma") << "noa,cohen@example.com" << false;
    QTest::newRow("empty") << "" << false;
}

void TestOverlayRules::emailAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidEmailAddress(text), valid);
}

void TestOverlayRules::documentPages()
{
    DocumentPages pages;
    pages.setLocale(QStringLiteral("en"));
    pages.setPageCount(3);
    // nothing counts until the document is read
    QCOMPARE(pages.pageCount(), 0);
    QCOMPARE(kavira::test::readable(pages.pageLabel()), QString());
    QVERIFY(!pages.hasNext());
    pages.setStatus(QPdfDocument::Status::Ready);
    QVERIFY(pages.ready() && !pages.failed());
    QCOMPARE(kavira::test::readable(pages.pageLabel()), QStringLiteral("Page 1 of 3"));
    QVERIFY(!pages.hasPrevious());
    // Pages count from 0, while the label counts from 1. previousPage on the first page stays at
    // 0.
    QCOMPARE(pages.previousPage(), 0);
    QCOMPARE(pages.nextPage(), 1);
    pages.setPage(7);
    // setPage(7) with three pages is clamped to the last page, index 2.
    QCOMPARE(pages.page(), 2);
    QVERIFY(!pages.hasNext());
    // On the last page nextPage returns that same page.
    QCOMPARE(pages.nextPage(), 2);
    QCOMPARE(kavira::test::readable(pages.pageLabel()), QStringLiteral("Page 3 of 3"));
    pages.setLocale(QStringLiteral("he"));
    // Changing the locale re-renders the label with no change of page.
    QCOMPARE(kavira::test::readable(pages.pageLabel()), QStringLiteral("עמוד 3 מתוך 3"));
    pages.setPage(-2);
    // A negative page is clamped to the first page.
    QCOMPARE(pages.page(), 0);
    pages.setStatus(QPdfDocument::Status::Error);
    QVERIFY(pages.failed() && !pages.ready());
    // Once the status is Error, the document is failed, not ready, and the label is empty again.
    QCOMPARE(kavira::test::readable(pages.pageLabel()), QString());
}

void TestOverlayRules::documentZoomSteps()
{
    DocumentPages pages;
    QSignalSpy zoomed(&pages, &DocumentPages::zoomChanged);
    QSignalSpy paged(&pages, &DocumentPages::pagesChanged);
    // The zoom starts at 1.0.
    QCOMPARE(pages.zoom(), 1.0);
    QStringList labels;
    while (pages.canZoomIn()) {
        pages.zoomIn();
        labels << pages.zoomLabel();
    }
    QCOMPARE(labels, (QStringList{"125 %", "150 %", "200 %", "300 %", "400 %"}));
    pages.zoomIn();
    // At the largest step zoomIn does nothing, so the zoom stays at 4.0.
    QCOMPARE(pages.zoom(), 4.0);
    labels.clear();
    while (pages.canZoomOut()) {
        pages.zoomOut();
        labels << pages.zoomLabel();
    }
    QCOMPARE(labels, (QStringList{"300 %", "200 %", "150 %", "125 %", "100 %", "75 %", "50 %", "25 %"}));
    pages.zoomOut();
    // At the smallest step zoomOut does nothing, so the zoom stays at 0.25.
    QCOMPARE(pages.zoom(), 0.25);
    // the page view follows the zoom and reports pages; neither may wake the other
    QCOMPARE(zoomed.size(), 13);
    QCOMPARE(paged.size(), 0);
}

// A second submission while the first is sending reaches nobody.
void TestOverlayRules::leadFormSendsOnceAtATime()
{
    QList<LeadSubmission> received;
    // The gate's objectNameChanged signal lets the test release the pending submission whenever it
    // chooses.
    QObject gate;
    LeadSubmitter submitter([&](LeadSubmission lead) -> QCoro::Task<> {
        received << lead;
        co_await qCoro(&gate, &QObject::objectNameChanged);
    });
    LeadFormModel form;
    form.setSubmitter(&submitter);
    // The name is trimmed before sending: " Noa " arrives as "Noa".
    form.setName(QStringLiteral(" Noa "));
    // submit returns true only when a submission starts.
    QVERIFY(form.submit());
    QCOMPARE(form.state(), QStringLiteral("sending"));
    QVERIFY(!form.canSubmit());
    // While sending, a second submit returns false and never reaches the submitter.
    QVERIFY(!form.submit());
    QCOMPARE(received.size(), 1);
    // Setting the object name emits objectNameChanged, which resumes the coroutine so it finishes.
    gate.setObjectName(QStringLiteral("answered"));
    QTRY_COMPARE(form.state(), QStringLiteral("done"));
    // Once done, the form will not send again.
    QVERIFY(!form.submit());
    QCOMPARE(received, (QList<LeadSubmission>{{QStringLiteral("Noa"), {}, {}, {}}}));
}

// A form placed without anyone to keep the lead says it failed, rather than
// pretending it was sent.
void TestOverlayRules::leadFormWithoutSubmitterFails()
{
    LeadFormModel form;
    form.setName(QStringLiteral("Noa"));
    // Even with no submitter, submit still counts as started.
    QVERIFY(form.submit());
    // The failure is reported at once, with no event loop running.
    QCOMPARE(form.state(), QStringLiteral("error"));
    // In error the form stays ready to submit again.
    QVERIFY(form.canSubmit());
}

// No window is created, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestOverlayRules)
#include "tst_overlayrules.moc"
