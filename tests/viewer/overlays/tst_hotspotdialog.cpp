// The hotspot dialog in a real window under Xvfb, placed as the tour viewer
// places it: what each hotspot type shows, the frame and its three ways of
// closing, a film that waits for the visitor, and which links and documents
// may leave the tour.
#include "MediaFixtures.h"
#include "OverlayScene.h"

#include "i18n/OverlayTexts.h"
#include "i18n/ViewerStrings.h"
#include "support/AccessibleText.h"
#include "support/ColourDistance.h"
#include "support/ReadableText.h"
#include "viewer/OverlayValues.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::channelDistance;
using kavira::test::accessibleName;

namespace {

// Upper bound, in milliseconds, for every wait on slow work: picture decoding, film loading,
// playback progress, and the hover retries in linkSchemes. A test then fails only when the work
// never finishes, not when it is merely slow.
constexpr int kMediaWaitMs = 10000;

// Builds a hotspot with a fixed id, panorama, title and description, so rows compare against
// "Kitchen finishes" unless they override the title. Media and action stay unset when not given,
// which is how rows test the "without media" and "without target" cases.
TourHotspot hotspotOf(HotspotType type, std::optional<QString> media = {}, std::optional<QString> action = {})
{
    TourHotspot hotspot;
    hotspot.id = QStringLiteral("hs-1");
    hotspot.panoramaId = QStringLiteral("pano-1");
    hotspot.type = type;
    hotspot.title = QStringLiteral("Kitchen finishes");
    hotspot.description = QStringLiteral("Worktops and fronts.");
    hotspot.mediaUrl = std::move(media);
    hotspot.actionValue = std::move(action);
    return hotspot;
}

// Packs the dialog's three inputs: the locale's viewer strings as a map, the hotspot converted for
// QML, and the opener as a plain QObject pointer. The opener is not owned here, and every caller
// keeps its RecordingOpener on the stack alongside the scene.
QVariantMap dialogInputs(const TourHotspot &hotspot, ExternalOpener *opener, const QString &locale = QStringLiteral("en"))
{
    return {{QStringLiteral("strings"), viewerStrings(locale).textMap()},
            {QStringLiteral("hotspot"), toQml(hotspot)},
            {QStringLiteral("opener"), QVariant::fromValue<QObject *>(opener)}};
}

// Follows the loader to its loaded item and then to that item's player property. It returns null
// at whichever step is missing, so a dialog with no film gives null rather than crashing, and
// callers QVERIFY the result.
QObject *playerOf(OverlayScene &scene)
{
    QQuickItem *loader = scene.item(QStringLiteral("hotspotVideo"));
    auto *video = loader ? loader->property("item").value<QObject *>() : nullptr;
    return video ? video->property("player").value<QObject *>() : nullptr;
}

// MediaPlayer's enums, as QML sees them
constexpr int kStopped = 0, kPlaying = 1, kPaused = 2;
// Only the loaded status gets a name. The tests wait for it before reading duration or position,
// or before starting playback.
constexpr int kLoadedMedia = 2;

} // namespace

// Each slot builds its own OverlayScene and RecordingOpener, so no window or opener log carries
// over between rows. Only the temporary directory for written media is shared.
class TestHotspotDialog : public QObject {
    Q_OBJECT
private slots:
    // Every picture, film, PDF and document the rows write goes into this directory, so the whole
    // run stops here if it could not be created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void contentByType_data();
    void contentByType();
    void headerAndDescriptionAsTyped();
    void headerFollowsTheLanguage_data();
    void headerFollowsTheLanguage();
    void headingSetAsText_data();
    void headingSetAsText();
    void cardSizes_data();
    void cardSizes();
    void closing_data();
    void closing();
    void filmWaitsForTheVisitorAndStopsOnClosing();
    void linkSchemes_data();
    void linkSchemes();
    void documentRoutes_data();
    void documentRoutes();
    void mediaInMemoryShowsAsOnDisk_data();
    void mediaInMemoryShowsAsOnDisk();

private:
    // Created once for the whole run. File names such as finish.jpg, walk.mp4 and plans.pdf repeat
    // across rows, so each row writes to the same path again.
    QTemporaryDir m_dir;
};

void TestHotspotDialog::contentByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withMedia");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<QString>("shows"); // "", "image", "video" or "link"
    QTest::addColumn<QString>("linkGlyph");
    QTest::addColumn<QString>("linkText");

    // Glyph and text default to empty and matter only for "link" rows. fromLatin1 turns the
    // literal into a QString because QTest requires each value to match its column's type exactly.
    const auto row = [](const char *name, HotspotType type, bool media, bool action, const char *shows,
                        const QString &glyph = {}, const QString &text = {}) {
        QTest::newRow(name) << int(type) << media << action << QString::fromLatin1(shows) << glyph << text;
    };
    // A text hotspot shows no picture, film or link even with both media and an action set, which
    // proves the type alone decides.
    row("text", HotspotType::Text, true, true, "");
    row("image", HotspotType::Image, true, false, "image");
    // Each "without" row fills the other field instead, for example an image with an action but no
    // media. The dialog therefore cannot show something by reading the wrong field.
    row("image without media", HotspotType::Image, false, true, "");
    row("video", HotspotType::Video, true, false, "video");
    row("video without media", HotspotType::Video, false, true, "");
    // A document reads its target from the media and an external link from the action value. The
    // matching rows with the fields swapped show nothing.
    row("document", HotspotType::Document, true, false, "link", QStringLiteral("📄"), QStringLiteral("Open document"));
    row("document without media", HotspotType::Document, false, true, "");
    row("externalLink", HotspotType::ExternalLink, false, true, "link", QStringLiteral("🔗"), QStringLiteral("Open link"));
    row("externalLink without target", HotspotType::ExternalLink, true, false, "");
    // A call to action labels its button with the hotspot's own title rather than a fixed text.
    row("callToAction: its own title", HotspotType::CallToAction, false, true, "link", QStringLiteral("✨"),
        QStringLiteral("Kitchen finishes"));
    row("callToAction without target", HotspotType::CallToAction, true, false, "");
    // Navigation and contact show no extra content even with both fields set.
    row("navigation", HotspotType::Navigation, true, true, "");
    row("contact", HotspotType::Contact, true, true, "");
}

void TestHotspotDialog::contentByType()
{
    QFETCH(int, type);
    QFETCH(bool, withMedia);
    QFETCH(bool, withAction);
    QFETCH(QString, shows);
    QFETCH(QString, linkGlyph);
    QFETCH(QString, linkText);

    // The type travels through the data table as an int and is cast back here.
    const auto hotspotType = HotspotType(type);
    // the media suits the type: a document, a film or a picture
    QString media;
    // Only rows with media write a file. The media suits the type, and the emptiness check stops
    // the row if the writer produced no file.
    if (withMedia) {
        media = hotspotType == HotspotType::Video      ? writeFilm(m_dir, QStringLiteral("film.mp4"), 2)
                : hotspotType == HotspotType::Document ? writePdf(m_dir, QStringLiteral("plans.pdf"), {{"Ground"}})
                                                       : writePicture(m_dir, QStringLiteral("finish.jpg"), QSize(300, 200),
                                                                      QColor(0xd9, 0x77, 0x06));
        QVERIFY(!media.isEmpty());
    }
    // Every action is the same https address, so link rows always have a target the dialog accepts
    // and the button opens.
    const TourHotspot hotspot = hotspotOf(hotspotType, withMedia ? std::optional(media) : std::nullopt,
                                          withAction ? std::optional(QStringLiteral("https://example.com/a")) : std::nullopt);
    OverlayScene scene;
    RecordingOpener opener;
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspot, &opener));
    // Every check below reads visibility, geometry or loaded media of the shown window, so the row
    // stops if showing fails.
    QVERIFY(scene.show());

    QCOMPARE(kavira::test::readable(scene.item(QStringLiteral("hotspotTitle"))->property("text").toString()), hotspot.title);
    QVERIFY(scene.item(QStringLiteral("hotspotDescription"))->isVisible());
    QQuickItem *image = scene.item(QStringLiteral("hotspotImage"));
    QQuickItem *video = scene.item(QStringLiteral("hotspotVideo"));
    QQuickItem *link = scene.item(QStringLiteral("hotspotLink"));
    // Each of the three items is checked against the row's expectation. A row expecting ""
    // therefore proves all three are hidden.
    QCOMPARE(image->isVisible(), shows == u"image");
    QCOMPARE(video->isVisible(), shows == u"video");
    QCOMPARE(link->isVisible(), shows == u"link");
    if (shows == u"image") {
        // full width of the card's content, at the picture's proportions
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1 /* Image.Ready */, kMediaWaitMs);
        QCOMPARE(image->property("source").toUrl(), QUrl(media));
        // 460 is the card's widest size and 20 its padding on each side, so the picture gets 420
        // px and, at 300 × 200, a height near 420 × 200 / 300 = 280.
        QCOMPARE(image->width(), 460.0 - 2 * 20);
        // (the picture is decoded at most twice the card's width, rounded to whole pixels)
        QTRY_VERIFY(std::abs(image->height() - image->width() * 200 / 300) < 1);
    }
    // For a film only the player's existence is checked here. Loading, playing and stopping are
    // covered in filmWaitsForTheVisitorAndStopsOnClosing.
    if (shows == u"video")
        QVERIFY(playerOf(scene));
    if (shows == u"link") {
        // "opens" true means the dialog accepts the target. linkSchemes and documentRoutes cover
        // the cases where it is false.
        QCOMPARE(link->property("glyph").toString(), linkGlyph);
        QCOMPARE(link->property("text").toString(), linkText);
        QVERIFY(link->property("opens").toBool());
    }
}

// Line breaks, blank lines and runs of spaces stay; markup shows as typed;
// the hotspot's own icon stands before the title.
void TestHotspotDialog::headerAndDescriptionAsTyped()
{
    // Starts from a text hotspot so no picture, film or link takes room in the card.
    TourHotspot hotspot = hotspotOf(HotspotType::Text);
    // The tags, ampersand and quotes would turn into markup in rich text. The textFormat check
    // below requires plain text, so they show as typed.
    hotspot.title = QStringLiteral("<b>Bath</b> & \"spa\"");
    hotspot.icon = QStringLiteral("🛁");
    // Two breaks make three lines with an empty middle one, which the lineCount of 3 below checks.
    hotspot.description = QStringLiteral("First line\n\nThird   line, spaced");
    OverlayScene scene;
    RecordingOpener opener;
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspot, &opener));
    QVERIFY(scene.show());

    QQuickItem *title = scene.item(QStringLiteral("hotspotTitle"));
    QQuickItem *icon = scene.item(QStringLiteral("hotspotIcon"));
    QQuickItem *description = scene.item(QStringLiteral("hotspotDescription"));
    QCOMPARE(kavira::test::readable(title->property("text").toString()), hotspot.title);
    QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(icon->isVisible());
    QCOMPARE(icon->property("text").toString(), QStringLiteral("🛁"));
    // The icon's left edge must lie left of the title's, so in English it comes first in reading
    // order.
    QVERIFY(icon->mapToScene({}).x() < title->mapToScene({}).x());
    QCOMPARE(description->property("text").toString(), *hotspot.description);
    QCOMPARE(description->property("lineCount").toInt(), 3);
    // the run of three spaces is drawn as three: wider than the text with one
    const QString spaced = QStringLiteral("Third   line");
    const QString single = QStringLiteral("Third line");
    // The description's own font is used, so the widths are measured the way the item draws them.
    QFont font = description->property("font").value<QFont>();
    // If runs of spaces were collapsed, "Third   line" would draw exactly as wide as "Third line"
    // and this would fail.
    QVERIFY(QFontMetricsF(font).horizontalAdvance(spaced) > QFontMetricsF(font).horizontalAdvance(single));

    // without an icon there is none
    hotspot.icon.reset();
    OverlayScene plain;
    plain.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspot, &opener));
    QVERIFY(plain.show());
    QVERIFY(!plain.item(QStringLiteral("hotspotIcon"))->isVisible());
}

void TestHotspotDialog::headerFollowsTheLanguage_data()
{
    // closeAtRight is true for English and false for Hebrew, where the header is mirrored.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("closeAtRight");
    QTest::addColumn<QString>("closeName");
    QTest::newRow("en") << "en" << true << "Close";
    // The Hebrew row expects the close button's accessible name in Hebrew, so the name comes from
    // the locale's strings rather than a fixed English word.
    QTest::newRow("he") << "he" << false << QStringLiteral("סגירה");
}

void TestHotspotDialog::headerFollowsTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, closeAtRight);
    QFETCH(QString, closeName);
    OverlayScene scene;
    RecordingOpener opener;
    // An external link with a target gives a visible link button whose position can be measured.
    scene.place(QStringLiteral("HotspotDialog"),
                dialogInputs(hotspotOf(HotspotType::ExternalLink, {}, QStringLiteral("https://example.com")), &opener,
                             locale));
    QVERIFY(scene.show());

    QQuickItem *title = scene.item(QStringLiteral("hotspotTitle"));
    QQuickItem *close = scene.item(QStringLiteral("hotspotClose"));
    QQuickItem *link = scene.item(QStringLiteral("hotspotLink"));
    QQuickItem *card = scene.item(QStringLiteral("modalPanel"));
    // Centres are compared rather than edges, so the check holds whatever the widths of the button
    // and the title.
    QCOMPARE(scene.centreOf(close).x() > scene.centreOf(title).x(), closeAtRight);
    QCOMPARE(close->property("accessibleName").toString(), closeName);
    // the link button stands at the start side of the card
    const double linkLeft = link->mapToScene({}).x();
    const double cardLeft = card->mapToScene({}).x();
    // 20 is the card's padding. In English the link's left edge sits 20 px inside the card's left
    // edge; in Hebrew its right edge sits 20 px inside the card's right edge.
    if (closeAtRight)
        QCOMPARE(linkLeft, cardLeft + 20);
    else
        QCOMPARE(linkLeft + link->width(), cardLeft + card->width() - 20);
    // The button's text is the locale's openLink string, so the Hebrew row gets a Hebrew label as
    // well.
    QCOMPARE(link->property("text").toString(), viewerStrings(locale).text.openLink);
}

void TestHotspotDialog::headingSetAsText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    // The long titles must wrap to at least two lines at the card's width so a line distance can
    // be measured. The descriptions have three lines split by breaks.
    QTest::newRow("en") << "en"
                        << QStringLiteral("A long look at the kitchen finishes, the oak worktops and the tiles")
                        << QStringLiteral("Worktops in oiled oak.\nFronts in matt lacquer.\nTiles by hand.");
    QTest::newRow("he") << "he"
                        << QStringLiteral("מבט ארוך על גימורי המטבח, משטחי העבודה מעץ אלון והאריחים שבקיר")
                        << QStringLiteral("משטחים מעץ אלון.\nחזיתות בלכה מט.\nאריחים בעבודת יד.");
}

// The heading reads as one line of type: the icon a space before the title,
// on its baseline; lines are 1.3 (title) and 1.6 (description) times the font
// size apart, as a browser sets them, not times the font's own height.
void TestHotspotDialog::headingSetAsText()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, description);
    TourHotspot hotspot = hotspotOf(HotspotType::Text);
    hotspot.icon = QStringLiteral("🛁");
    hotspot.title = title;
    hotspot.description = description;
    OverlayScene scene;
    RecordingOpener opener;
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspot, &opener, locale));
    QVERIFY(scene.show());

    QQuickItem *icon = scene.item(QStringLiteral("hotspotIcon"));
    QQuickItem *heading = scene.item(QStringLiteral("hotspotTitle"));
    QQuickItem *text = scene.item(QStringLiteral("hotspotDescription"));
    // Only the icon's drawn text counts: a box from the item's origin as wide as contentWidth. It
    // is one pixel high because only its left and right edges are used.
    const QRectF iconBox = icon->mapRectToScene(QRectF(0, 0, icon->property("contentWidth").toDouble(), 1));
    const QRectF headingBox = heading->mapRectToScene(heading->boundingRect());
    // the title's first line starts at the side of the page's start, next to the icon
    const double gap = locale == u"en" ? headingBox.left() - iconBox.right() : iconBox.left() - headingBox.right();
    // One space in the title's own font; with a 5 px space, gaps from 4.5 to 5.5 px pass.
    const double space = QFontMetricsF(heading->property("font").value<QFont>()).horizontalAdvance(u' ');
    QVERIFY2(gap >= space - 0.5 && gap <= space + 0.5, qPrintable(QStringLiteral("%1 px, a space is %2").arg(gap).arg(space)));
    // Baselines are compared in scene coordinates, since the icon and title items can differ in
    // height. They must agree within 1 px.
    const double iconBaseline = icon->mapToScene({0, icon->baselineOffset()}).y();
    const double headingBaseline = heading->mapToScene({0, heading->baselineOffset()}).y();
    QVERIFY2(std::abs(iconBaseline - headingBaseline) <= 1, qPrintable(QStringLiteral("%1 against %2")
                                                                          .arg(iconBaseline).arg(headingBaseline)));

    // contentHeight over lineCount gives the average distance between lines. A two-line title at
    // 18 px and 1.3 gives 46.8 / 2 = 23.4.
    const auto lineSpacing = [](QQuickItem *item) {
        return item->property("contentHeight").toDouble() / item->property("lineCount").toInt();
    };
    QVERIFY(heading->property("lineCount").toInt() >= 2);
    // 18 and 14 are the title and description font sizes these checks assume, so spacings must be
    // within 1 px of 23.4 and 22.4.
    QVERIFY2(std::abs(lineSpacing(heading) - 1.3 * 18) < 1, qPrintable(QString::number(lineSpacing(heading))));
    QCOMPARE(text->property("lineCount").toInt(), 3);
    QVERIFY2(std::abs(lineSpacing(text) - 1.6 * 14) < 1, qPrintable(QString::number(lineSpacing(text))));
}

// The card: at most 460 px wide with 16 px around it, at most 85 % of the
// viewer's height, scrolling when the content is taller; on a translucent
// overlay that lets the viewer show through.
void TestHotspotDialog::cardSizes_data()
{
    // Columns: window size, number of description lines, expected card width, and whether the card
    // scrolls.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("descriptionLines");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("wide window, short text") << QSize(1000, 800) << 2 << 460.0 << false;
    // At 400 px the card is the window less 16 px on each side, 400 − 2 × 16 = 368, which is below
    // the 460 maximum.
    QTest::newRow("narrow window") << QSize(400, 800) << 2 << 368.0 << false;
    // Eighty lines are taller than 85 % of an 800 px window, which is 680 px, so the content must
    // scroll.
    QTest::newRow("long text") << QSize(1000, 800) << 80 << 460.0 << true;
}

void TestHotspotDialog::cardSizes()
{
    QFETCH(QSize, window);
    QFETCH(int, descriptionLines);
    QFETCH(double, width);
    QFETCH(bool, scrolls);
    TourHotspot hotspot = hotspotOf(HotspotType::Text);
    QStringList lines;
    // Lines are joined with breaks, so the row's line count directly sets how tall the content is.
    for (int i = 0; i < descriptionLines; ++i)
        lines << QStringLiteral("Line %1").arg(i + 1);
    hotspot.description = lines.join(QLatin1Char('\n'));
    OverlayScene scene;
    RecordingOpener opener;
    // The window is resized before the dialog is placed, so the card lays out at this size from
    // the start.
    scene.window()->resize(window);
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspot, &opener));
    QVERIFY(scene.show());

    QQuickItem *card = scene.item(QStringLiteral("modalPanel"));
    QQuickItem *scroll = scene.item(QStringLiteral("modalScroll"));
    // Waited for, as the card's width may settle after the resized window has been laid out.
    QTRY_COMPARE(card->width(), width);
    // The scroll's "interactive" flag tells whether the card scrolls.
    QCOMPARE(scroll->property("interactive").toBool(), scrolls);
    // When scrolling, the card is capped at 0.85 × 800 = 680 px. Otherwise it is exactly its
    // content plus 20 px padding at top and bottom.
    if (scrolls)
        QCOMPARE(card->height(), 0.85 * window.height());
    else
        QCOMPARE(card->height(), scroll->property("contentHeight").toDouble() + 2 * 20);
    const QPointF centre = scene.centreOf(card);
    // The card stays centred in the window within half a pixel in both directions.
    QVERIFY(std::abs(centre.x() - window.width() / 2.0) <= 0.5 && std::abs(centre.y() - window.height() / 2.0) <= 0.5);

    const QImage frame = scene.grab();
    // the overlay: rgba(2, 6, 23, 0.6) over the ground
    const QColor ground = OverlayScene::kGround;
    // The overlay's 0.6 alpha blends per channel as 0.4 × ground + 0.6 × overlay. A ground red of
    // 100 gives qRound(40 + 1.2) = 41.
    const QRgb tinted = qRgb(qRound(0.4 * ground.red() + 0.6 * 2), qRound(0.4 * ground.green() + 0.6 * 6),
                             qRound(0.4 * ground.blue() + 0.6 * 23));
    // Pixel (3, 3) lies outside the centred card in every row, since the card keeps at least 16 px
    // from the window's edges. A distance of 2 allows for rounding in the blend.
    QVERIFY2(channelDistance(frame.pixel(3, 3), tinted) <= 2, qPrintable(QColor(frame.pixel(3, 3)).name()));
    // the card's own colour inside its padding
    const QPoint inside = card->mapToScene(QPointF(8, card->height() / 2)).toPoint();
    QVERIFY2(channelDistance(frame.pixel(inside), qRgb(0x0f, 0x17, 0x2a)) <= 2, qPrintable(QColor(frame.pixel(inside)).name()));
}

void TestHotspotDialog::closing_data()
{
    // "how" names the way of closing to try, and "closes" says whether the close signal must fire.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("close button") << "button" << true;
    QTest::newRow("overlay outside the card") << "overlay" << true;
    QTest::newRow("Escape") << "escape" << true;
    // A click inside the card, 6 px above its bottom edge and inside the padding, must not count
    // as a click on the overlay.
    QTest::newRow("inside the card") << "card" << false;
    // Only Escape closes; Enter must leave the dialog open.
    QTest::newRow("Enter") << "enter" << false;
}

void TestHotspotDialog::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    OverlayScene scene;
    RecordingOpener opener;
    QQuickItem *dialog = scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspotOf(HotspotType::Text), &opener));
    // The spy is created before the window shows, so no close emitted while showing is missed.
    QSignalSpy closed(dialog, SIGNAL(close()));
    QVERIFY(scene.show());
    QQuickItem *card = scene.item(QStringLiteral("modalPanel"));

    // Only the button click's result is verified. The other clicks aim at points and are judged by
    // the signal alone.
    if (how == u"button")
        QVERIFY(scene.click(scene.item(QStringLiteral("hotspotClose"))));
    else if (how == u"overlay")
        scene.click(QPointF(card->mapToScene({}).x() / 2, 40));
    else if (how == u"card")
        scene.click(card->mapToScene(QPointF(card->width() / 2, card->height() - 6)));
    else
        scene.press(how == u"escape" ? Qt::Key_Escape : Qt::Key_Return);

    if (closes) {
        // Waits for exactly one close.
        QTRY_COMPARE(closed.size(), 1);
    } else {
        QTest::qWait(100); // time for a wrong close to show
        QCOMPARE(closed.size(), 0);
    }
}

// The film is loaded but not started; it plays when the visitor starts it,
// pauses, and closing stops it and lets the file go.
void TestHotspotDialog::filmWaitsForTheVisitorAndStopsOnClosing()
{
    // A 3-second film, so the checks below expect a duration of 3000 ms and the timer to read
    // "0:03".
    const QString film = writeFilm(m_dir, QStringLiteral("walk.mp4"), 3);
    QVERIFY(!film.isEmpty());
    OverlayScene scene;
    RecordingOpener opener;
    // The dialog is kept so its close signal can be spied on.
    QQuickItem *dialog =
        scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspotOf(HotspotType::Video, film), &opener));
    QSignalSpy closed(dialog, SIGNAL(close()));
    QVERIFY(scene.show());
    QObject *player = playerOf(scene);
    QVERIFY(player);

    // Duration and position are read only after the media has loaded.
    QTRY_COMPARE_WITH_TIMEOUT(player->property("mediaStatus").toInt(), kLoadedMedia, kMediaWaitMs);
    QCOMPARE(player->property("duration").toLongLong(), 3000);
    QTest::qWait(400); // time for a start that must not come
    // Still stopped at position 0 after the wait, so loading alone never starts playback.
    QCOMPARE(player->property("playbackState").toInt(), kStopped);
    QCOMPARE(player->property("position").toLongLong(), 0);
    // The timer shows position and duration as minutes and seconds: 0 ms and 3000 ms give "0:00 /
    // 0:03".
    QCOMPARE(scene.item(QStringLiteral("videoTime"))->property("text").toString(), QStringLiteral("0:00 / 0:03"));

    QQuickItem *output = scene.item(QStringLiteral("videoOutput"));
    // Grabs a fresh frame on each call and takes the blue channel at the centre of the video
    // output, so the value can be polled until the picture changes.
    const auto blueOfPicture = [&] { return qBlue(scene.grab().pixel(scene.centreOf(output).toPoint())); };
    QVERIFY(blueOfPicture() < 40); // black: nothing shown yet
    QQuickItem *play = scene.item(QStringLiteral("videoPlay"));
    // The play button's accessible name follows the state: "Play" before starting and "Pause"
    // while playing.
    QCOMPARE(accessibleName(play), QStringLiteral("Play"));
    QVERIFY(scene.click(play));
    QTRY_COMPARE_WITH_TIMEOUT(player->property("playbackState").toInt(), kPlaying, kMediaWaitMs);
    QCOMPARE(accessibleName(play), QStringLiteral("Pause"));
    // A position past 300 ms shows the film really advances, not just that its state says playing.
    QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 300, kMediaWaitMs);
    // the film's pictures reach the screen: its blue, not the black behind it
    QTRY_VERIFY_WITH_TIMEOUT(blueOfPicture() > 120, kMediaWaitMs);
    // A second click on the same button pauses.
    QVERIFY(scene.click(play));
    QTRY_COMPARE(player->property("playbackState").toInt(), kPaused);
    // The paused position is recorded; it must not change during the 300 ms wait below.
    const qint64 pausedAt = player->property("position").toLongLong();
    QTest::qWait(300); // time the paused film must not move on
    QCOMPARE(player->property("position").toLongLong(), pausedAt);

    // A third click resumes, so the close below interrupts a playing film.
    QVERIFY(scene.click(play));
    QTRY_COMPARE_WITH_TIMEOUT(player->property("playbackState").toInt(), kPlaying, kMediaWaitMs);
    QVERIFY(scene.click(scene.item(QStringLiteral("hotspotClose"))));
    // Checked straight after the click with no waiting. The close signal, the stop and the cleared
    // source, which lets the file go, must all have happened by the time the click returns.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(player->property("playbackState").toInt(), kStopped);
    QCOMPARE(player->property("source").toUrl(), QUrl());
}

// Only http and https addresses with a host, mailto and tel leave the tour;
// every other target shows its button disabled, with the reason on hover.
void TestHotspotDialog::linkSchemes_data()
{
    // Columns: hotspot type, target address, locale, and the entry the opener must log.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("opened"); // empty: refused

    // Rows default to an external link in English; only the call-to-action and Hebrew rows pass
    // more.
    const auto link = [](const char *name, const QString &target, const QString &opened,
                         HotspotType type = HotspotType::ExternalLink, const QString &locale = QStringLiteral("en")) {
        QTest::newRow(name) << int(type) << target << locale << opened;
    };
    // Query and fragment pass through unchanged.
    link("https", "https://example.com/guide?q=1#top", "outside https://example.com/guide?q=1#top");
    link("http", "http://example.com", "outside http://example.com");
    // The opened address has its scheme and host in lower case, while the path keeps its capitals.
    link("scheme and host in capitals", "HTTPS://EXAMPLE.COM/Guide", "outside https://example.com/Guide");
    // Surrounding spaces and the line break are trimmed before the address is checked and opened.
    link("white space around", "  https://example.com/padded \n", "outside https://example.com/padded");
    // mailto and tel have no host yet are allowed.
    link("mailto", "mailto:dana@example.com", "outside mailto:dana@example.com");
    link("tel", "tel:+15550100", "outside tel:+15550100");
    // A call to action follows the same rules as an external link.
    link("call to action", "https://example.com/book", "outside https://example.com/book", HotspotType::CallToAction);
    // The refused rows cover local files, script and data addresses, a custom scheme, other
    // network schemes, addresses without a scheme, and an https address with an empty host.
    link("file", "file:///etc/passwd", {});
    link("javascript", "javascript:alert(1)", {});
    link("javascript in capitals", "JavaScript:alert(1)", {});
    link("data", "data:text/html,<b>hi</b>", {});
    link("custom scheme", "kavira://import?url=https://example.com/p", {});
    link("ftp", "ftp://example.com/file", {});
    link("smb", "smb://server/share", {});
    link("relative path", "documents/brochure.pdf", {});
    link("host without scheme", "www.example.com", {});
    link("scheme-relative", "//example.com/x", {});
    link("https without host", "https:///nohost", {});
    // An empty but present target still shows a button, disabled. An absent target, as in
    // contentByType, shows none.
    link("empty", "", {});
    link("call to action, javascript", "javascript:void(0)", {}, HotspotType::CallToAction);
    // The refusal tip must then be shown in Hebrew.
    link("refused, in Hebrew", "file:///C:/Windows/notepad.exe", {}, HotspotType::ExternalLink, QStringLiteral("he"));
}

void TestHotspotDialog::linkSchemes()
{
    QFETCH(int, type);
    QFETCH(QString, target);
    QFETCH(QString, locale);
    QFETCH(QString, opened);
    OverlayScene scene;
    RecordingOpener opener;
    // The target goes in as the action value, with no media.
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspotOf(HotspotType(type), {}, target), &opener, locale));
    QVERIFY(scene.show());
    QQuickItem *link = scene.item(QStringLiteral("hotspotLink"));
    QVERIFY(link && link->isVisible());
    // The link exposes its inner button through a "button" property, and the enabled state is read
    // from that button.
    auto *button = link->property("button").value<QQuickItem *>();

    // Refused links are clicked too, so the empty log below proves a disabled button opens
    // nothing.
    QVERIFY(scene.click(link));
    QCOMPARE(button->isEnabled(), !opened.isEmpty());
    // The log holds at most one entry: "outside " followed by the normalised address.
    QCOMPARE(opener.log(), opened.isEmpty() ? QStringList() : QStringList{opened});
    if (!opened.isEmpty())
        return;
    // Found by object name among the link's children.
    QObject *tip = link->findChild<QObject *>(QStringLiteral("refusalTip"));
    QVERIFY(tip);
    // Moves within the button until the tip shows: on a busy machine the
    // window may take a first move as its entry rather than as a hover.
    const auto hovering = [&] {
        scene.hover(scene.centreOf(link) - QPointF(2, 1));
        scene.hover(scene.centreOf(link) + QPointF(2, 1));
        return tip->property("visible").toBool();
    };
    // Each attempt moves twice within the button and is retried until the tip shows or the time
    // runs out.
    QTRY_VERIFY_WITH_TIMEOUT(hovering(), kMediaWaitMs);
    // The tip shows the locale's linkRefused text.
    QCOMPARE(tip->property("text").toString(), overlayTexts(locale).linkRefused);
}

// A PDF opens in the application's own window; plain document and picture
// types go to the system; anything else is not opened.
void TestHotspotDialog::documentRoutes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("locale");
    // Each document name is written into the temporary directory unless it is an address.
    QTest::addColumn<QString>("route"); // "pdf", "outside" or "" (refused)

    QTest::newRow("pdf") << "plans.pdf" << "en" << "pdf";
    // The extension is matched regardless of case, and the Hebrew row shows the locale is passed
    // on to the PDF window.
    QTest::newRow("pdf in capitals, Hebrew") << "PLANS.PDF" << "he" << "pdf";
    // Each listed type, written as brochure.<type>, goes to the system.
    for (const char *type : {"txt", "rtf", "odt", "ods", "odp", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "csv",
                             "jpg", "jpeg", "png", "webp"})
        QTest::addRow("%s", type) << QStringLiteral("brochure.%1").arg(QLatin1String(type)) << "en" << "outside";
    QTest::newRow("DOCX in capitals") << "Brochure.DOCX" << "en" << "outside";
    // Each of these types, written the same way, is refused.
    for (const char *type : {"exe", "msi", "bat", "cmd", "ps1", "js", "vbs", "lnk", "scr", "desktop", "sh", "html",
                             "svg", "zip", "kavira"})
        QTest::addRow("%s refused", type) << QStringLiteral("brochure.%1").arg(QLatin1String(type)) << "en" << "";
    // Only the last extension counts, so ".pdf.exe" is judged as exe.
    QTest::newRow("pdf hidden behind a second type") << "plans.pdf.exe" << "en" << "";
    QTest::newRow("no type") << "README" << "en" << "";
    QTest::newRow("refused, in Hebrew") << "setup.exe" << "he" << "";
    // An address is not written to disk and is refused as a document.
    QTest::newRow("not a local file") << "https://example.com/plans.pdf" << "en" << "";
    // An in-memory locator passed as a plain document is refused.
    QTest::newRow("memory locator") << "kavira-memory:9b2e0c1a-0000-4000-8000-000000000000" << "en" << "";
}

void TestHotspotDialog::documentRoutes()
{
    QFETCH(QString, file);
    QFETCH(QString, locale);
    QFETCH(QString, route);
    // A colon marks an address rather than a file name. Only file names are written, and
    // writeBytes returns the locator to pass.
    const bool local = !file.contains(QLatin1Char(':'));
    const QString locator = local ? writeBytes(m_dir, file, "content") : file;
    QVERIFY(!locator.isEmpty());
    OverlayScene scene;
    RecordingOpener opener;
    // A document reads its target from the media field.
    TourHotspot hotspot = hotspotOf(HotspotType::Document, locator);
    hotspot.title = QStringLiteral("Floor plans");
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspot, &opener, locale));
    QVERIFY(scene.show());
    QQuickItem *link = scene.item(QStringLiteral("hotspotLink"));
    // The button's text is the locale's openDocument string.
    QCOMPARE(link->property("text").toString(), viewerStrings(locale).text.openDocument);

    QVERIFY(scene.click(link));
    // The opener logs the locator in encoded form, so expected entries are built the same way; a
    // space in the path, for example, would appear as %20.
    const QString encoded = QString::fromUtf8(QUrl(locator).toEncoded());
    if (route == u"pdf")
        QCOMPARE(opener.log(), QStringList{QStringLiteral("pdf %1 | Floor plans | %2").arg(encoded, locale)});
    else if (route == u"outside")
        QCOMPARE(opener.log(), QStringList{QStringLiteral("outside ") + encoded});
    else
        QCOMPARE(opener.log(), QStringList());
    // A refused document has "opens" false and the locale's documentRefused text. An accepted one
    // has no refusal text.
    QCOMPARE(link->property("opens").toBool(), !route.isEmpty());
    QCOMPARE(link->property("refusal").toString(), route.isEmpty() ? overlayTexts(locale).documentRefused : QString());
}

// Demo mode keeps a tour's files in memory: its pictures, films and PDF
// documents show exactly as the same files on disk do.
void TestHotspotDialog::mediaInMemoryShowsAsOnDisk_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("inMemory");
    // Each of the three types runs both on disk and in memory, six rows in all. The on-disk rows
    // are the baseline the in-memory ones must match.
    for (const bool memory : {false, true}) {
        const char *where = memory ? "in memory" : "on disk";
        QTest::addRow("picture %s", where) << int(HotspotType::Image) << memory;
        QTest::addRow("film %s", where) << int(HotspotType::Video) << memory;
        QTest::addRow("PDF document %s", where) << int(HotspotType::Document) << memory;
    }
}

void TestHotspotDialog::mediaInMemoryShowsAsOnDisk()
{
    QFETCH(int, type);
    QFETCH(bool, inMemory);
    const auto hotspotType = HotspotType(type);
    // The picture's colour, used again to check pixels on screen.
    const QColor colour(0xd9, 0x77, 0x06);
    const QString file = hotspotType == HotspotType::Video      ? writeFilm(m_dir, QStringLiteral("walk.mp4"), 2)
                         : hotspotType == HotspotType::Document ? writePdf(m_dir, QStringLiteral("plans.pdf"), {{"Ground"}})
                                                                : writePicture(m_dir, QStringLiteral("finish.jpg"),
                                                                               QSize(300, 200), colour);
    // inMemory() turns the written file into an in-memory locator, and the emptiness check below
    // stops the row if that fails.
    const QString locator = inMemory ? kavira::testing::inMemory(file) : file;
    QVERIFY(!locator.isEmpty());
    OverlayScene scene;
    RecordingOpener opener;
    scene.place(QStringLiteral("HotspotDialog"), dialogInputs(hotspotOf(hotspotType, locator), &opener));
    QVERIFY(scene.show());

    // The colour check allows a distance under 24 for JPEG compression and scaling.
    if (hotspotType == HotspotType::Image) {
        QQuickItem *image = scene.item(QStringLiteral("hotspotImage"));
        QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1 /* Image.Ready */, kMediaWaitMs);
        QTRY_VERIFY(std::abs(image->height() - image->width() * 200 / 300) < 1);
        // the picture's own colour on the screen
        QTRY_VERIFY_WITH_TIMEOUT(channelDistance(scene.grab().pixel(scene.centreOf(image).toPoint()), colour.rgb()) < 24,
                                 kMediaWaitMs);
    } else if (hotspotType == HotspotType::Video) {
        QObject *player = playerOf(scene);
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(player->property("mediaStatus").toInt(), kLoadedMedia, kMediaWaitMs);
        // A 2-second film, so 2000 ms and "0:02" on the timer.
        QCOMPARE(player->property("duration").toLongLong(), 2000);
        QTRY_COMPARE(scene.item(QStringLiteral("videoTime"))->property("text").toString(), QStringLiteral("0:00 / 0:02"));
        QVERIFY(scene.click(scene.item(QStringLiteral("videoPlay"))));
        // Playback must advance past 300 ms for the in-memory film as well.
        QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 300, kMediaWaitMs);
    } else {
        QQuickItem *link = scene.item(QStringLiteral("hotspotLink"));
        QVERIFY(link->property("opens").toBool());
        QCOMPARE(link->property("refusal").toString(), QString());
        QVERIFY(scene.click(link));
        // A PDF, from memory or disk, goes to the application's own window with the default title,
        // English locale and encoded locator.
        QCOMPARE(opener.log(), QStringList{QStringLiteral("pdf %1 | Kitchen finishes | en")
                                               .arg(QString::fromUtf8(QUrl(locator).toEncoded()))});
    }
}

// Creates the application object the windows need and runs every private slot, each with its _data
// table first.
QTEST_MAIN(TestHotspotDialog)
#include "tst_hotspotdialog.moc"
