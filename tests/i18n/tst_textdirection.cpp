#include "i18n/LibraryStrings.h"
#include "i18n/ShownText.h"
#include "i18n/ViewerStrings.h"
#include "ui/TextRule.h"

#include <QTest>
#include <QGlyphRun>
#include <QTextLayout>

#include <functional>

using namespace kavira;
using namespace Qt::StringLiterals;

namespace {

using Fill = std::function<QString(const QString &)>;

constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopIsolate(0x2069);

// Every text that puts a name, address, title or free text into a sentence.
QList<std::pair<const char *, Fill>> namedTexts(QStringView language)
{
    const LibraryStrings &s = libraryStrings(language);
    const ViewerStrings &v = viewerStrings(language);
    return {
        {"coverAlt", [&s](const QString &a) { return s.coverAlt(a); }},
        {"damagedPackage", [&s](const QString &a) { return s.damagedPackage(a); }},
        {"updatedBanner", [&s](const QString &a) { return s.updatedBanner(a, u"1"_s, u"3"_s); }},
        {"importedBanner", [&s](const QString &a) { return s.importedBanner(a, u"1"_s); }},
        {"couldNotOpen", [&s](const QString &a) { return s.couldNotOpen(a); }},
        {"removedFromDevice", [&s](const QString &a) { return s.removedFromDevice(a); }},
        {"importing", [&s](const QString &a) { return s.importing(a); }},
        {"opening", [&s](const QString &a) { return s.opening(a); }},
        {"removing", [&s](const QString &a) { return s.removing(a); }},
        {"sameVersionBody", [&s](const QString &a) { return s.sameVersionBody(a, u"2"_s); }},
        {"differentVersionBody", [&s](const QString &a) { return s.differentVersionBody(a, u"1"_s, u"2"_s); }},
        {"willDownloadFrom", [&s](const QString &a) { return s.willDownloadFrom(a); }},
        {"checkingName", [&s](const QString &a) { return s.checkingName(a); }},
        {"latestVersionBody", [&s](const QString &a) { return s.latestVersionBody(a, u"4"_s); }},
        {"collectionFor", [&s](const QString &a) { return s.collectionFor(a); }},
        {"removeBody", [&s](const QString &a) { return s.removeBody(a); }},
        {"presentationAria", [&s](const QString &a) { return s.presentationAria(a); }},
        {"connectionFailed", [&s](const QString &a) { return s.connectionFailed(a); }},
        {"connectionInterrupted", [&s](const QString &a) { return s.connectionInterrupted(a); }},
        {"serverSilent", [&s](const QString &a) { return s.serverSilent(a); }},
        {"tooManyRedirects", [&s](const QString &a) { return s.tooManyRedirects(a); }},
        {"untrustedCertificate", [&s](const QString &a) { return s.untrustedCertificate(u"office.example"_s, a); }},
        {"redirectRefused", [&s](const QString &a) { return s.redirectRefused(u"file"_s, a); }},
        {"updateFailed", [&s](const QString &a) { return s.updateFailed(a); }},
        {"movingTo", [&v](const QString &a) { return v.movingTo(a); }},
        {"floorPlanAlt", [&v](const QString &a) { return v.floorPlanAlt(a); }},
        {"goTo", [&v](const QString &a) { return v.goTo(a); }},
        {"about", [&v](const QString &a) { return v.about(a); }},
    };
}

// Where each character of a laid-out line stands, from its left to its right edge.
struct Span {
    qreal left;
    qreal right;
};

struct LaidOut {
    QString text;
    QList<Span> spans; // by logical position
    bool rightToLeft = false;
};

// `shown` laid out as a label lays it out: one line, its direction left to
// the text itself (the mark TextRule puts in front decides it). Each
// character's span is where its glyphs are drawn.
LaidOut layOut(const QString &shown)
{
    QTextLayout layout(shown);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    LaidOut result{shown, {}, shown.isRightToLeft()};
    for (int i = 0; i < shown.size(); ++i) {
        QRectF drawnAt;
        for (const QGlyphRun &run : layout.glyphRuns(i, 1))
            drawnAt |= run.boundingRect();
        result.spans.append({drawnAt.left(), drawnAt.right()});
    }
    return result;
}

// A letter, digit or sign that leaves ink; surrogates count by their first half.
bool drawn(QChar c)
{
    return c.category() != QChar::Other_Format && !c.isSpace() && !c.isLowSurrogate();
}

} // namespace

class TestTextDirection : public QObject {
    Q_OBJECT

private slots:
    void argumentsStayTogether_data();
    void argumentsStayTogether();
    void versionsAndSizes_data();
    void versionsAndSizes();
    void namesOnTheirOwn_data();
    void namesOnTheirOwn();
    void shownLength_data();
    void shownLength();
};

void TestTextDirection::argumentsStayTogether_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("filled");
    const QStringList arguments{u"Sea View"_s, u"14 Cedar Lane"_s, u"דירה בים"_s, u"Villa דירה 7"_s};
    for (const QString &language : {u"en"_s, u"he"_s}) {
        for (const auto &[key, fill] : namedTexts(language)) {
            for (const QString &argument : arguments) {
                QTest::addRow("%s %s %s", qPrintable(language), key, qPrintable(argument))
                    << language << argument << fill(argument);
            }
        }
    }
}

// A name stands as one first-strong isolate, and on the laid-out line its
// letters stay side by side while the sentence starts at the language's
// start edge: "14 Cedar Lane" in Hebrew, or "דירה בים" in English, neither
// moves to the other end of the line nor pulls the words around it along.
void TestTextDirection::argumentsStayTogether()
{
    QFETCH(QString, language);
    QFETCH(QString, argument);
    QFETCH(QString, filled);
    const QString isolate = kFirstStrongIsolate + argument + kPopIsolate;
    QCOMPARE(filled.count(isolate), 1);

    const bool rightToLeft = language == u"he";
    const QString shown = TextRule::line(filled, rightToLeft);
    const LaidOut line = layOut(shown);
    QCOMPARE(line.rightToLeft, rightToLeft);
    const qsizetype from = shown.indexOf(isolate) + 1;
    const qsizetype to = from + argument.size();
    qreal argumentLeft = 1e9, argumentRight = -1e9, lineLeft = 1e9, lineRight = -1e9;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!drawn(shown[i]))
            continue;
        lineLeft = qMin(lineLeft, line.spans[i].left);
        lineRight = qMax(lineRight, line.spans[i].right);
        if (i >= from && i < to) {
            argumentLeft = qMin(argumentLeft, line.spans[i].left);
            argumentRight = qMax(argumentRight, line.spans[i].right);
        }
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!drawn(shown[i]) || (i >= from && i < to))
            continue;
        const qreal middle = (line.spans[i].left + line.spans[i].right) / 2;
        QVERIFY2(middle < argumentLeft || middle > argumentRight,
                 qPrintable(u"\"%1\" (at %2) stands inside the argument"_s.arg(shown[i]).arg(i)));
    }
    // the first drawn character of the sentence stands at the start edge
    qsizetype first = 0;
    while (!drawn(shown[first]))
        ++first;
    if (rightToLeft)
        QCOMPARE(line.spans[first].right, lineRight);
    else
        QCOMPARE(line.spans[first].left, lineLeft);
}

void TestTextDirection::versionsAndSizes_data()
{
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("kept");
    for (const QString &language : {u"en"_s, u"he"_s}) {
        const LibraryStrings &s = libraryStrings(language);
        QTest::addRow("%s updatedBanner from", qPrintable(language))
            << s.updatedBanner(u"דירה בים"_s, u"1"_s, u"3"_s) << u"v1"_s;
        QTest::addRow("%s updatedBanner to", qPrintable(language))
            << s.updatedBanner(u"14 Cedar Lane"_s, u"1"_s, u"3"_s) << u"v3"_s;
        QTest::addRow("%s importedBanner", qPrintable(language))
            << s.importedBanner(u"22 Oak Street"_s, u"1"_s) << u"v1"_s;
        QTest::addRow("%s onThisDevice", qPrintable(language)) << s.onThisDevice(u"20.8 MB"_s) << u"20.8 MB"_s;
        QTest::addRow("%s download received", qPrintable(language))
            << s.downloadSizes(3670016, 1258291) << u"3.5 MB"_s;
        QTest::addRow("%s download total", qPrintable(language))
            << s.downloadSizes(1258291, 3670016) << u"3.5 MB"_s;
        QTest::addRow("%s installedAvailable", qPrintable(language))
            << s.installedAvailable(u"2"_s, u"10"_s) << u"v10"_s;
    }
}

// A version with its "v", or a size with its unit, is one left-to-right
// isolate and reads left to right on the line in both languages: never
// "MB 20.8", nor "1v".
void TestTextDirection::versionsAndSizes()
{
    QFETCH(QString, filled);
    QFETCH(QString, kept);
    const QString isolate = QChar(0x2066) + kept + kPopIsolate;
    QVERIFY2(filled.contains(isolate), qPrintable(filled));
    for (const bool rightToLeft : {false, true}) {
        const QString shown = TextRule::line(filled, rightToLeft);
        const LaidOut line = layOut(shown);
        const qsizetype from = shown.indexOf(isolate) + 1;
        for (qsizetype i = from; i + 1 < from + kept.size(); ++i) {
            if (!drawn(shown[i]) || !drawn(shown[i + 1]))
                continue;
            QVERIFY2(line.spans[i].right <= line.spans[i + 1].left + 0.01,
                     qPrintable(u"%1 is not left of %2 in %3"_s.arg(shown[i], shown[i + 1], kept)));
        }
    }
}

void TestTextDirection::namesOnTheirOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("readsLeftToRight");
    for (const bool rightToLeft : {false, true}) {
        const char *screen = rightToLeft ? "Hebrew screen" : "English screen";
        QTest::addRow("14 Cedar Lane, %s", screen) << u"14 Cedar Lane"_s << rightToLeft << true;
        QTest::addRow("Harbour Loft, %s", screen) << u"Harbour Loft"_s << rightToLeft << true;
        QTest::addRow("דירה בים, %s", screen) << u"דירה בים"_s << rightToLeft << false;
    }
}

// A name shown alone (a card's name, a floor tab) stands at the screen's
// start side yet reads in its own direction: "14 Cedar Lane" on a Hebrew
// card is not "Cedar Lane 14".
void TestTextDirection::namesOnTheirOwn()
{
    QFETCH(QString, name);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, readsLeftToRight);
    const QString shown = TextRule::name(name, rightToLeft);
    QCOMPARE(shown.isRightToLeft(), rightToLeft);
    const LaidOut line = layOut(shown);
    qsizetype previous = -1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!drawn(shown[i]))
            continue;
        if (previous >= 0) {
            const bool rightOfPrevious = line.spans[i].left >= line.spans[previous].right - 0.01;
            QVERIFY2(rightOfPrevious == readsLeftToRight,
                     qPrintable(u"%1 after %2 in %3"_s.arg(shown[i], shown[previous], name)));
        }
        previous = i;
    }
    QCOMPARE(TextRule::name(QString(), rightToLeft), QString());
}

void TestTextDirection::shownLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("cut");
    QTest::newRow("empty") << QString() << qsizetype(0) << false;
    QTest::newRow("short") << u"14 Cedar Lane"_s << qsizetype(13) << false;
    QTest::newRow("exactly the longest") << QString(kLongestShownText, u'a') << kLongestShownText << false;
    QTest::newRow("a megabyte") << QString(1 << 20, u'a') << kLongestShownText << true;
    // a pair cut in half would draw a broken glyph
    QTest::newRow("emoji across the cut") << QString(kLongestShownText - 2, u'a') + u"🏠🏠🏠"_s
                                          << kLongestShownText - 1 << true;
}

// What a label lays out is bounded whatever the text's length; what is cut
// ends in "…" and never splits a character in two.
void TestTextDirection::shownLength()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, length);
    QFETCH(bool, cut);
    const QString shown = shownText(text);
    QCOMPARE(shown.size(), length);
    QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
    if (cut)
        QVERIFY(!shown.at(shown.size() - 2).isHighSurrogate());
    // a label's line is the same text after its direction mark; an empty
    // text stays empty, so what hides while its text is empty still hides
    QCOMPARE(TextRule::line(text, true), text.isEmpty() ? QString() : QChar(0x200F) + shownText(text, kLongestShownLine));
    QVERIFY(TextRule::line(text, true).size() <= kLongestShownLine + 1);
    // a megabyte-long name inside a sentence is cut the same way, and the
    // sentence's line keeps its end
    const QString filled = libraryStrings(u"he").removeBody(text);
    QVERIFY(filled.size() <= kLongestShownText + 120);
    QVERIFY(TextRule::line(filled, true).endsWith(u"לא יימחק."_s));
}

QTEST_MAIN(TestTextDirection)
#include "tst_textdirection.moc"
