// The branding panel in a real window under Xvfb, placed as the tour viewer
// places it: the top bar, the details dialog with its facts and contact
// actions, the display flags, the accent colour, and the "cta-click"
// reports that come before each target opens.
#include "MediaFixtures.h"
#include "OverlayScene.h"
#include "PanelInputs.h"

#include "i18n/OverlayTexts.h"
#include "support/AccessibleText.h"
#include "support/ColourDistance.h"
#include "support/ReadableText.h"
#include "viewer/BrandingPanelModel.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::channelDistance;
using kavira::test::accessibleName;

namespace {

// The names of the shown actions, in order.
QStringList actionsShown(OverlayScene &scene)
{
    // Looks up each of the four action names under the "action:" prefix and keeps only those that
    // exist and are visible, so a row that hides the whole contact group yields a shorter list
    // rather than a failure.
    QStringList names;
    for (const char *name : {"whatsapp", "phone", "email", "visit"}) {
        QQuickItem *action = scene.item(QStringLiteral("action:") + QLatin1String(name));
        if (action && action->isVisible())
            names << QLatin1String(name);
    }
    // the order on screen is the order of the row (left to right in English)
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const QPointF pa = scene.item(QStringLiteral("action:") + a)->mapToScene({});
        const QPointF pb = scene.item(QStringLiteral("action:") + b)->mapToScene({});
        // The y values are compared exactly, so two actions count as one row only when their tops
        // map to the same scene y.
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return names;
}

// "label=value" of each chip, in order.
QStringList chipsShown(OverlayScene &scene)
{
    // Only the three keys price, area and rooms are probed under the "fact:" prefix; a missing or
    // hidden chip is skipped, and the order of the result is this key order, not the screen order,
    // which facts() checks on its own.
    QStringList chips;
    for (const char *key : {"price", "area", "rooms"}) {
        QQuickItem *chip = scene.item(QStringLiteral("fact:") + QLatin1String(key));
        if (chip && chip->isVisible())
            chips << kavira::test::readable(chip->property("label").toString() + QLatin1Char('=') + chip->property("value").toString());
    }
    // Each entry is the chip's label and value joined by '=' and passed through
    // kavira::test::readable, the same form the expected strings in facts_data are written in.
    return chips;
}

} // namespace

// Every slot builds its own scene, opener and inputs, so nothing but the temporary directory is
// shared between rows; logos written by different rows land in that directory under the same file
// name.
class TestBrandingPanel : public QObject {
    Q_OBJECT
private slots:
    // The directory must be usable before any row writes a logo into it, so a failure here stops
    // the run before the first picture is needed.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void drawsNothingWithoutEnabledBranding_data();
    void drawsNothingWithoutEnabledBranding();
    void topBar_data();
    void topBar();
    void accentColour_data();
    void accentColour();
    void detailsDialog_data();
    void detailsDialog();
    void closingTheDetails_data();
    void closingTheDetails();
    void facts_data();
    void facts();
    void displayFlags_data();
    void displayFlags();
    void actionsReportThenOpen_data();
    void actionsReportThenOpen();
    void visitReportsClosesThenOpensTheForm();
    void hidingThePanelHidesItsDialogs();

private:
    QQuickItem *openDetails(OverlayScene &scene, const PanelInputs &inputs);
    // Lives as long as the test object, so the pictures it holds stay on disk while a row's window
    // still loads them.
    QTemporaryDir m_dir;
};

// Places the panel with the given inputs, shows the window and clicks the details button; returns
// null when the window never became exposed or the button is missing or hidden, which is why every
// caller verifies the result. The dialog may still be loading when this returns, so callers wait
// for its item before reading it.
QQuickItem *TestBrandingPanel::openDetails(OverlayScene &scene, const PanelInputs &inputs)
{
    QQuickItem *panel = scene.place(QStringLiteral("BrandingPanel"), inputs.properties());
    if (!scene.show() || !scene.click(scene.item(QStringLiteral("brandingDetailsButton"))))
        return nullptr;
    return panel;
}

void TestBrandingPanel::drawsNothingWithoutEnabledBranding_data()
{
    // "present" false removes the branding entirely; true keeps the full branding but switches
    // enabled off, so both ways of turning the panel off are covered.
    QTest::addColumn<bool>("present");
    QTest::newRow("branding absent") << false;
    QTest::newRow("enabled false") << true;
}

void TestBrandingPanel::drawsNothingWithoutEnabledBranding()
{
    QFETCH(bool, present);
    OverlayScene scene;
    RecordingOpener opener;
    // A submitter whose task finishes at once, so the "visit" action has a form it could open and
    // the test can show that nothing opens it anyway.
    LeadSubmitter submitter([](LeadSubmission) -> QCoro::Task<> { co_return; });
    PanelInputs inputs;
    inputs.opener = &opener;
    inputs.submitter = &submitter;
    // The default inputs carry fullBranding(), so branding can be dereferenced here before the
    // flag is changed.
    if (present)
        inputs.branding->enabled = false;
    else
        inputs.branding.reset();
    QQuickItem *panel = scene.place(QStringLiteral("BrandingPanel"), inputs.properties());
    // The spy is connected before the window is shown, so a report fired while the panel first
    // appears would be counted too.
    QSignalSpy reports(panel, SIGNAL(ctaClick(QString)));
    QVERIFY(scene.show());

    QVERIFY(!scene.item(QStringLiteral("brandingBar"))->isVisible());
    // not even a request from outside opens a dialog or reports anything
    auto *model = panel->findChild<BrandingPanelModel *>();
    model->openDetails();
    model->activate(QStringLiteral("phone"));
    model->activate(QStringLiteral("visit"));
    // A fixed wait rather than a retrying check, because the expectation is that nothing appears;
    // any dialog that did open within 50 ms would fail the checks below.
    QTest::qWait(50); // time for a dialog that must not open
    QVERIFY(!scene.item(QStringLiteral("detailsDialog")));
    QVERIFY(!scene.item(QStringLiteral("leadDialog")));
    QCOMPARE(reports.size(), 0);
    QCOMPARE(opener.log(), QStringList());
    // and the panorama shows through untouched
    const QImage frame = scene.grab();
    QCOMPARE(frame.pixel(frame.width() - 30, 30), OverlayScene::kGround.rgb());
}

// The logo, or only without one the contact name; then the details button.
// The bar stands 12 px from the top and the end side.
void TestBrandingPanel::topBar_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<bool>("logoInMemory"); // as demo mode keeps it
    QTest::addColumn<QString>("contactName");
    QTest::addColumn<bool>("logoShown");
    QTest::addColumn<bool>("nameShown");
    // The rows cover the choice between logo and name: a logo wins over a name, a name shows only
    // without a logo, and with neither the bar still shows its details button; the Hebrew rows
    // also check the mirrored placement.
    QTest::newRow("logo and name: the logo only") << "en" << true << false << "Dana Levi" << true << false;
    QTest::newRow("name only") << "en" << false << false << "Dana Levi" << false << true;
    QTest::newRow("neither") << "en" << false << false << "" << false << false;
    QTest::newRow("Hebrew, logo") << "he" << true << false << "Dana Levi" << true << false;
    QTest::newRow("Hebrew, name") << "he" << false << false << "דנה לוי" << false << true;
    QTest::newRow("logo in memory") << "en" << true << true << "Dana Levi" << true << false;
    QTest::newRow("Hebrew, logo in memory") << "he" << true << true << "Dana Levi" << true << false;
}

void TestBrandingPanel::topBar()
{
    QFETCH(QString, locale);
    QFETCH(bool, logo);
    QFETCH(bool, logoInMemory);
    QFETCH(QString, contactName);
    QFETCH(bool, logoShown);
    QFETCH(bool, nameShown);
    OverlayScene scene;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.locale = locale;
    inputs.opener = &opener;
    if (logo) {
        // A 240 by 60 picture, so 4:1, the ratio the width check below works from.
        const QString file = writePicture(m_dir, QStringLiteral("logo.jpg"), QSize(240, 60), Qt::darkBlue);
        // inMemory gives the form demo mode uses for the same file; the check that follows guards
        // against an empty result reaching the panel as its logo.
        inputs.branding->logoUrl = logoInMemory ? inMemory(file) : file;
        QVERIFY(!inputs.branding->logoUrl->isEmpty());
    }
    // An empty name from the data becomes nullopt rather than an empty string, so the "neither"
    // row tests an absent name.
    inputs.branding->contactName = contactName.isEmpty() ? std::nullopt : std::optional(contactName);
    scene.place(QStringLiteral("BrandingPanel"), inputs.properties());
    QVERIFY(scene.show());

    QQuickItem *bar = scene.item(QStringLiteral("brandingBar"));
    QQuickItem *logoItem = scene.item(QStringLiteral("brandingLogo"));
    QQuickItem *name = scene.item(QStringLiteral("brandingContactName"));
    QQuickItem *details = scene.item(QStringLiteral("brandingDetailsButton"));
    QVERIFY(bar->isVisible());
    QCOMPARE(logoItem->isVisible(), logoShown);
    QCOMPARE(name->isVisible(), nameShown);
    QVERIFY(details->isVisible());
    QCOMPARE(details->property("text").toString(), viewerStrings(locale).text.details);
    if (logoShown) {
        // 30 px high, 4:1 here, so 110 px at most wide
        QTRY_COMPARE(logoItem->width(), 110.0);
        // The height is fixed at 30 whatever the picture's own size; only the width is derived
        // from the ratio and capped.
        QCOMPARE(logoItem->height(), 30.0);
        QCOMPARE(accessibleName(logoItem), viewerStrings(locale).text.logoAlt);
    }
    if (nameShown)
        QCOMPARE(kavira::test::readable(name->property("text").toString()), contactName);
    // The bar's own rectangle mapped into the scene: its top must be 12 px down; at the end side
    // that is the left edge in Hebrew (12) and the right edge in English, 1000 - 12 = 988.
    const QRectF place = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    QCOMPARE(place.top(), 12.0);
    if (locale == u"he")
        QCOMPARE(place.left(), 12.0);
    else
        QCOMPARE(place.right(), OverlayScene::kSize.width() - 12.0);
}

// The details button and the phone action take brandColor when it is a
// colour, else #2563eb.
void TestBrandingPanel::accentColour_data()
{
    QTest::addColumn<std::optional<QString>>("brandColor");
    QTest::addColumn<QColor>("accent");
    QTest::newRow("hex") << std::optional<QString>(QStringLiteral("#1f6feb")) << QColor(0x1f, 0x6f, 0xeb);
    // A three-digit hex repeats each digit, so #c00 must come out as cc0000.
    QTest::newRow("short hex") << std::optional<QString>(QStringLiteral("#c00")) << QColor(0xcc, 0, 0);
    // A named colour is accepted; darkgreen is 0, 100, 0.
    QTest::newRow("name") << std::optional<QString>(QStringLiteral("darkgreen")) << QColor(0, 0x64, 0);
    QTest::newRow("rgb()") << std::optional<QString>(QStringLiteral("rgb(124, 58, 237)")) << QColor(124, 58, 237);
    // The last three rows, null, empty and an unparsable name, all fall back to the same 2563eb
    // accent.
    QTest::newRow("null") << std::optional<QString>() << QColor(0x25, 0x63, 0xeb);
    QTest::newRow("empty") << std::optional<QString>(QString()) << QColor(0x25, 0x63, 0xeb);
    QTest::newRow("not a colour") << std::optional<QString>(QStringLiteral("brand blue")) << QColor(0x25, 0x63, 0xeb);
}

void TestBrandingPanel::accentColour()
{
    QFETCH(std::optional<QString>, brandColor);
    QFETCH(QColor, accent);
    OverlayScene scene;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.opener = &opener;
    inputs.branding->brandColor = brandColor;
    scene.place(QStringLiteral("BrandingPanel"), inputs.properties());
    QVERIFY(scene.show());

    QQuickItem *details = scene.item(QStringLiteral("brandingDetailsButton"));
    // in the button's padding, left of its glyph
    QImage frame = scene.grab();
    // The sample point is 4 px inside the button at half its height, and a channel distance of at
    // most 2 leaves room for blending; on failure the colour actually found is printed.
    const QPoint inButton = details->mapToScene(QPointF(4, details->height() / 2)).toPoint();
    QVERIFY2(channelDistance(frame.pixel(inButton), accent.rgb()) <= 2, qPrintable(QColor(frame.pixel(inButton)).name()));

    // The phone action lives in the details dialog, so it has to be opened before the second
    // colour can be read.
    QVERIFY(scene.click(details));
    QQuickItem *phone = scene.item(QStringLiteral("action:phone"));
    QVERIFY(phone);
    QTRY_VERIFY(phone->isVisible());
    // The lambda grabs a fresh frame on every call, so each retry of the check below reads the
    // window as it is now and not a frame taken while the dialog was still appearing.
    const auto inPhone = [&] { return scene.grab().pixel(phone->mapToScene(QPointF(4, phone->height() / 2)).toPoint()); };
    QTRY_VERIFY2(channelDistance(inPhone(), accent.rgb()) <= 2, qPrintable(QColor(inPhone()).name()));
}

void TestBrandingPanel::detailsDialog_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("label");
    // The expected accessible name of the dialog frame, project name included, in each locale.
    QTest::newRow("en") << "en" << "About Sea View";
    QTest::newRow("he") << "he" << QStringLiteral("אודות Sea View");
}

// A dialog named `about` with the project name: logo (no alternative text)
// and both names, the marketing text with its line breaks, the close button
// at the end; above the viewer's other layers.
void TestBrandingPanel::detailsDialog()
{
    QFETCH(QString, locale);
    QFETCH(QString, label);
    OverlayScene scene;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.locale = locale;
    inputs.opener = &opener;
    // A square logo, so the height check below is not limited by the 4:1 case of the top bar.
    inputs.branding->logoUrl = writePicture(m_dir, QStringLiteral("logo.jpg"), QSize(100, 100), Qt::darkBlue);
    QQuickItem *panel = openDetails(scene, inputs);
    QVERIFY(panel);
    QQuickItem *dialog = scene.item(QStringLiteral("detailsDialog"));
    QVERIFY(dialog && dialog->isVisible());
    // The panel sits at z 22 and its dialog at z 36, above it and above the viewer's other layers.
    QCOMPARE(panel->z(), 22.0);
    // The dialog's parent is a loader whose parent is the viewer itself, so the dialog is a
    // sibling of the panel and not drawn inside it.
    QCOMPARE(dialog->parentItem()->parentItem(), scene.viewer()); // through its loader
    QCOMPARE(dialog->z(), 36.0);

    // The first child of the dialog carries the accessible name; value(0) gives null rather than
    // failing when there are no children.
    QQuickItem *frame = dialog->childItems().value(0);
    QCOMPARE(kavira::test::readable(accessibleName(frame)), label);
    // The logo loads asynchronously, so its visibility is retried before its height is read.
    QTRY_VERIFY(scene.item(QStringLiteral("detailsLogo"))->isVisible());
    QCOMPARE(scene.item(QStringLiteral("detailsLogo"))->height(), 44.0);
    QCOMPARE(kavira::test::readable(scene.item(QStringLiteral("detailsProjectName"))->property("text").toString()), QStringLiteral("Sea View"));
    QCOMPARE(kavira::test::readable(scene.item(QStringLiteral("detailsContactName"))->property("text").toString()), QStringLiteral("Dana Levi"));
    QQuickItem *description = scene.item(QStringLiteral("detailsDescription"));
    QCOMPARE(kavira::test::readable(description->property("text").toString()), *inputs.branding->marketingDescription);
    // The marketing text "Bright and quiet." blank line, "A garden to the south." gives three
    // lines, the empty one included.
    QCOMPARE(description->property("lineCount").toInt(), 3);
    // lines 1.6 times the font size apart, as the blank one shows too
    const double fontSize = description->property("font").value<QFont>().pixelSize();
    QCOMPARE(fontSize, 14.0);
    // Three lines at 1.6 times 14 px is 22.4 px each, so contentHeight / 3 must fall between 21.9
    // and 22.9; the actual value is printed on failure.
    QVERIFY2(std::abs(description->property("contentHeight").toDouble() / 3 - 1.6 * fontSize) < 0.5,
             qPrintable(QString::number(description->property("contentHeight").toDouble() / 3)));

    QQuickItem *close = scene.item(QStringLiteral("dialogClose"));
    QQuickItem *card = scene.item(QStringLiteral("modalPanel"));
    QCOMPARE(close->property("accessibleName").toString(), viewerStrings(locale).text.close);
    // The close button's centre is compared with the card's, so it must stand on the right in
    // English and on the left in Hebrew.
    const bool closeAtRight = scene.centreOf(close).x() > scene.centreOf(card).x();
    QCOMPARE(closeAtRight, locale == u"en");
    QCOMPARE(card->width(), 440.0);
}

void TestBrandingPanel::closingTheDetails_data()
{
    // The three ways of closing, each one its own row: the close button, a click outside the card,
    // and the Escape key.
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "button";
    QTest::newRow("overlay") << "overlay";
    QTest::newRow("Escape") << "escape";
}

void TestBrandingPanel::closingTheDetails()
{
    QFETCH(QString, how);
    OverlayScene scene;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.opener = &opener;
    QQuickItem *panel = openDetails(scene, inputs);
    QVERIFY(panel);
    auto *model = panel->findChild<BrandingPanelModel *>();
    QVERIFY(model->detailsOpen());
    QQuickItem *card = scene.item(QStringLiteral("modalPanel"));
    // a click inside the card keeps it
    scene.click(card->mapToScene(QPointF(card->width() / 2, 8)));
    QTest::qWait(50); // time for a wrong close to show
    QVERIFY(model->detailsOpen());

    if (how == u"button")
        QVERIFY(scene.click(scene.item(QStringLiteral("dialogClose"))));
    else if (how == u"overlay")
        scene.click(QPointF(20, OverlayScene::kSize.height() - 20));
    else
        scene.press(Qt::Key_Escape);
    // The model's flag drops first; the dialog item goes away afterwards, when its loader unloads,
    // hence two separate retrying checks.
    QTRY_VERIFY(!model->detailsOpen());
    QTRY_VERIFY(!scene.item(QStringLiteral("detailsDialog")));
    // Closing the details must not open the lead form nor send anything to the opener.
    QVERIFY(!model->leadFormOpen());
    QCOMPARE(opener.log(), QStringList());
}

// Price as stored, area as areaValue of its shortest form, rooms as the
// number; zeros and an empty price are left out; facts false leaves none.
void TestBrandingPanel::facts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<std::optional<QString>>("price");
    QTest::addColumn<std::optional<double>>("area");
    QTest::addColumn<std::optional<double>>("rooms");
    QTest::addColumn<std::optional<bool>>("factsFlag");
    QTest::addColumn<QStringList>("chips");

    using Text = std::optional<QString>;
    using Number = std::optional<double>;
    using Flag = std::optional<bool>;
    // One price used by most rows, kept exactly as stored in the chip's value.
    const Text price(QStringLiteral("₪2,450,000"));
    // Flag() leaves the facts flag absent, which counts as on; area 120 shows as "120 m²" and
    // rooms 3.5 keeps its fraction.
    QTest::newRow("all three") << "en" << price << Number(120) << Number(3.5) << Flag()
                               << QStringList{QStringLiteral("Price=₪2,450,000"), QStringLiteral("Area=120 m²"),
                                              QStringLiteral("Rooms=3.5")};
    // Hebrew labels and unit; 95.25 keeps both decimals and 4 rooms shows with no decimal point.
    QTest::newRow("Hebrew") << "he" << price << Number(95.25) << Number(4) << Flag(true)
                            << QStringList{QStringLiteral("מחיר=₪2,450,000"), QStringLiteral("שטח=95.25 מ״ר"),
                                           QStringLiteral("חדרים=4")};
    // Zero area and zero rooms are left out while the price remains.
    QTest::newRow("area 0 and rooms 0") << "en" << price << Number(0) << Number(0) << Flag()
                                        << QStringList{QStringLiteral("Price=₪2,450,000")};
    // An empty price string is left out just like an absent one.
    QTest::newRow("empty price") << "en" << Text(QString()) << Number(80) << Number() << Flag()
                                 << QStringList{QStringLiteral("Area=80 m²")};
    // Only zero is dropped, so a negative area still shows; a million rooms is written out in
    // full, not in exponent form.
    QTest::newRow("no price, negative area") << "en" << Text() << Number(-1) << Number(1e6) << Flag()
                                             << QStringList{QStringLiteral("Area=-1 m²"), QStringLiteral("Rooms=1000000")};
    // facts false hides every chip even though all three values are present.
    QTest::newRow("facts false, even with a price") << "en" << price << Number(120) << Number(3) << Flag(false)
                                                    << QStringList();
    QTest::newRow("nothing to show") << "en" << Text() << Number() << Number(0) << Flag() << QStringList();
}

void TestBrandingPanel::facts()
{
    QFETCH(QString, locale);
    QFETCH(std::optional<QString>, price);
    QFETCH(std::optional<double>, area);
    QFETCH(std::optional<double>, rooms);
    QFETCH(std::optional<bool>, factsFlag);
    QFETCH(QStringList, chips);
    OverlayScene scene;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.locale = locale;
    inputs.opener = &opener;
    inputs.branding->price = price;
    inputs.branding->areaSqm = area;
    inputs.branding->rooms = rooms;
    // Only the facts member is set; the others keep whatever defaults DisplayOptions gives them.
    inputs.display = DisplayOptions{.facts = factsFlag};
    QVERIFY(openDetails(scene, inputs));
    // openDetails can return before the dialog's loader has made the item.
    QTRY_VERIFY(scene.item(QStringLiteral("detailsDialog")));

    QCOMPARE(chipsShown(scene), chips);
    // The facts row is visible exactly when at least one chip is.
    QCOMPARE(scene.item(QStringLiteral("detailsFacts"))->isVisible(), !chips.isEmpty());
    // a row from the start side, 8 px apart
    QList<QQuickItem *> shown;
    for (const char *key : {"price", "area", "rooms"}) {
        QQuickItem *chip = scene.item(QStringLiteral("fact:") + QLatin1String(key));
        if (chip && chip->isVisible())
            shown << chip;
    }
    // Each adjacent pair of visible chips: in English the next chip starts 8 px past the previous
    // right edge (right 200 means next left 208); in Hebrew the row runs from the right, so the
    // next chip ends 8 px before the previous left edge.
    for (qsizetype i = 1; i < shown.size(); ++i) {
        const QRectF before = shown[i - 1]->mapRectToScene(QRectF(0, 0, shown[i - 1]->width(), shown[i - 1]->height()));
        const QRectF after = shown[i]->mapRectToScene(QRectF(0, 0, shown[i]->width(), shown[i]->height()));
        if (locale == u"he")
            QCOMPARE(after.right() + 8, before.left());
        else
            QCOMPARE(after.left(), before.right() + 8);
    }
}

// Each flag is on unless present and false; the lead form also needs a
// submitter. "visit" stays without contact actions.
void TestBrandingPanel::displayFlags_data()
{
    QTest::addColumn<std::optional<DisplayOptions>>("display");
    QTest::addColumn<bool>("submitter");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("chips");

    using Display = std::optional<DisplayOptions>;
    // The expected screen order of all four actions, as actionsShown reports it.
    const QStringList all{"whatsapp", "phone", "email", "visit"};
    QTest::newRow("absent") << Display() << true << all << 3;
    // An empty object behaves like an absent one, since every flag is on unless present and false.
    QTest::newRow("empty object") << Display(DisplayOptions{}) << true << all << 3;
    // Positional initialisation sets the first four members of DisplayOptions in declaration
    // order.
    QTest::newRow("all true") << Display(DisplayOptions{true, true, true, true}) << true << all << 3;
    QTest::newRow("facts false") << Display(DisplayOptions{.facts = false}) << true << all << 0;
    // contact false removes the three contact actions but leaves "visit".
    QTest::newRow("contact false") << Display(DisplayOptions{.contact = false}) << true << QStringList{"visit"} << 3;
    QTest::newRow("leadForm false") << Display(DisplayOptions{.leadForm = false}) << true
                                    << QStringList{"whatsapp", "phone", "email"} << 3;
    // Without a submitter "visit" is gone even though the lead form flag is on.
    QTest::newRow("no submitter") << Display() << false << QStringList{"whatsapp", "phone", "email"} << 3;
    QTest::newRow("miniMap false changes nothing here") << Display(DisplayOptions{.miniMap = false}) << true << all << 3;
    QTest::newRow("all false") << Display(DisplayOptions{false, false, false, false}) << true << QStringList() << 0;
}

void TestBrandingPanel::displayFlags()
{
    QFETCH(std::optional<DisplayOptions>, display);
    QFETCH(bool, submitter);
    QFETCH(QStringList, actions);
    QFETCH(int, chips);
    OverlayScene scene;
    RecordingOpener opener;
    // A submitter whose task completes at once, passed only in rows that ask for one.
    LeadSubmitter leads([](LeadSubmission) -> QCoro::Task<> { co_return; });
    PanelInputs inputs;
    inputs.opener = &opener;
    inputs.display = display;
    inputs.submitter = submitter ? &leads : nullptr;
    QQuickItem *panel = openDetails(scene, inputs);
    QVERIFY(panel);
    QTRY_VERIFY(scene.item(QStringLiteral("detailsDialog")));

    QCOMPARE(actionsShown(scene), actions);
    QCOMPARE(chipsShown(scene).size(), chips);
    // without the form offered, nothing opens it
    panel->findChild<BrandingPanelModel *>()->activate(QStringLiteral("visit"));
    if (actions.contains(QStringLiteral("visit"))) {
        QTRY_VERIFY(scene.item(QStringLiteral("leadDialog")));
    } else {
        // A fixed wait because the expectation is absence; a form that appeared within 50 ms would
        // fail the check.
        QTest::qWait(50); // time for a form that must not open
        QVERIFY(!scene.item(QStringLiteral("leadDialog")));
    }
}

// Each contact action reports its name first, then its target opens: the
// click-to-chat address (digits only; the greeting of the project name
// percent-encoded as UTF-8), tel: and mailto: with the stored text.
void TestBrandingPanel::actionsReportThenOpen_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("opened");

    // Only the ASCII digits of the number are kept, so "+1 (555) 010-0000" becomes 15550100000; in
    // the greeting the comma becomes %2C, spaces %20 and quotes %22, while the apostrophe stays as
    // it is.
    QTest::newRow("whatsapp, a number with punctuation")
        << "en" << "Sea View" << "+1 (555) 010-0000" << "whatsapp"
        << "outside https://wa.me/15550100000?text=Hi%2C%20I'm%20interested%20in%20%22Sea%20View%22";
    // A local number keeps its leading zero and gains no country code: 054-123-4567 becomes
    // 0541234567.
    QTest::newRow("whatsapp, a Hebrew name in Hebrew")
        << "he" << QStringLiteral("וילה בים") << "054-123-4567" << "whatsapp"
        << "outside https://wa.me/0541234567?text=%D7%94%D7%99%D7%99%2C%20%D7%90%D7%A9%D7%9E%D7%97%20%D7%9C%D7%A9%D7%9E"
           "%D7%95%D7%A2%20%D7%A4%D7%A8%D7%98%D7%99%D7%9D%20%D7%A2%D7%9C%20%22%D7%95%D7%99%D7%9C%D7%94%20%D7%91%D7%99"
           "%D7%9D%22";
    // Characters that mean something in a URL are encoded inside the greeting: é as its UTF-8
    // bytes %C3%A9, & as %26, / as %2F and % as %25.
    QTest::newRow("whatsapp, reserved characters in the name")
        << "en" << QStringLiteral("Café & Co / 100%") << "+1 555" << "whatsapp"
        << "outside https://wa.me/1555?text=Hi%2C%20I'm%20interested%20in%20%22Caf%C3%A9%20%26%20Co%20%2F%20100%25%22";
    // With no ASCII digit at all the path is empty, giving wa.me/ followed directly by the text
    // query.
    QTest::newRow("whatsapp, a number without digits")
        << "en" << "Sea View" << "call us" << "whatsapp"
        << "outside https://wa.me/?text=Hi%2C%20I'm%20interested%20in%20%22Sea%20View%22";
    // Arabic-Indic digits are not kept, so "+1 ٥٥٥ 2" yields only 1 and 2.
    QTest::newRow("whatsapp, Arabic-Indic digits are not 0 to 9")
        << "en" << "Sea View" << QStringLiteral("+1 ٥٥٥ 2") << "whatsapp"
        << "outside https://wa.me/12?text=Hi%2C%20I'm%20interested%20in%20%22Sea%20View%22";
    // The phone row uses the contactPhone of fullBranding, not the number column; its spaces are
    // encoded as %20 in the tel: address.
    QTest::newRow("phone") << "en" << "Sea View" << "+1 555" << "phone" << "outside tel:+1%20555%200142";
    QTest::newRow("email") << "en" << "Sea View" << "+1 555" << "email" << "outside mailto:dana.levi@example.com";
}

void TestBrandingPanel::actionsReportThenOpen()
{
    QFETCH(QString, locale);
    QFETCH(QString, projectName);
    QFETCH(QString, number);
    QFETCH(QString, action);
    QFETCH(QString, opened);
    OverlayScene scene;
    // One log shared by the opener and the report hook below, so both kinds of event land in a
    // single list in the order they happen.
    auto log = std::make_shared<QStringList>();
    RecordingOpener opener(log);
    PanelInputs inputs;
    inputs.locale = locale;
    inputs.projectName = projectName;
    inputs.opener = &opener;
    inputs.branding->contactWhatsapp = number;
    QQuickItem *panel = openDetails(scene, inputs);
    QVERIFY(panel);
    auto *model = panel->findChild<BrandingPanelModel *>();
    // The hook holds the shared log by value, so it does not depend on this function's locals.
    QObject::connect(model, &BrandingPanelModel::ctaClick, [log](const QString &name) { log->append(QStringLiteral("cta ") + name); });
    QTRY_VERIFY(scene.item(QStringLiteral("action:") + action));

    QVERIFY(scene.click(scene.item(QStringLiteral("action:") + action)));
    // Exactly two entries, the report first and the opened target second, with no waiting in
    // between, so both happen within the click itself.
    QCOMPARE(*log, (QStringList{QStringLiteral("cta ") + action, opened}));
    // the details stay open: the tour is unchanged
    QVERIFY(model->detailsOpen());
}

// "visit": the report, then the details close, then the lead form opens.
void TestBrandingPanel::visitReportsClosesThenOpensTheForm()
{
    OverlayScene scene;
    RecordingOpener opener;
    LeadSubmitter leads([](LeadSubmission) -> QCoro::Task<> { co_return; });
    PanelInputs inputs;
    inputs.opener = &opener;
    inputs.submitter = &leads;
    QQuickItem *panel = openDetails(scene, inputs);
    QVERIFY(panel);
    auto *model = panel->findChild<BrandingPanelModel *>();
    QStringList order;
    // Each hook appends a line as its signal fires, so the list records the order of the report
    // and the two state changes.
    QObject::connect(model, &BrandingPanelModel::ctaClick, [&](const QString &name) { order << QStringLiteral("cta ") + name; });
    QObject::connect(model, &BrandingPanelModel::detailsOpenChanged,
                     [&] { order << (model->detailsOpen() ? QStringLiteral("details open") : QStringLiteral("details closed")); });
    QObject::connect(model, &BrandingPanelModel::leadFormOpenChanged,
                     [&] { order << (model->leadFormOpen() ? QStringLiteral("lead form open") : QStringLiteral("lead form closed")); });
    QTRY_VERIFY(scene.item(QStringLiteral("action:visit")));

    QVERIFY(scene.click(scene.item(QStringLiteral("action:visit"))));
    // Exactly these three in this order, with nothing after the lead form opens, such as the
    // details opening again.
    QCOMPARE(order, (QStringList{"cta visit", "details closed", "lead form open"}));
    // The details item goes away only once its loader unloads, after the model has already closed
    // it.
    QTRY_VERIFY(!scene.item(QStringLiteral("detailsDialog")));
    QQuickItem *lead = scene.item(QStringLiteral("leadDialog"));
    QVERIFY(lead && lead->isVisible());
    // The lead form stands at the same z as the details dialog.
    QCOMPARE(lead->z(), 36.0);
    QCOMPARE(accessibleName(lead->childItems().value(0)), QStringLiteral("Schedule a visit"));
    // "visit" opens the lead form only and hands nothing to the opener.
    QCOMPARE(opener.log(), QStringList());
}

// Full screen hides the panel, and its dialogs with it.
void TestBrandingPanel::hidingThePanelHidesItsDialogs()
{
    OverlayScene scene;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.opener = &opener;
    QQuickItem *panel = openDetails(scene, inputs);
    QVERIFY(panel);
    QTRY_VERIFY(scene.item(QStringLiteral("detailsDialog")));
    QQuickItem *dialog = scene.item(QStringLiteral("detailsDialog"));
    QVERIFY(dialog->isVisible());
    // Hiding the panel hides the dialog at once, although the dialog sits under the viewer through
    // its loader and not under the panel.
    panel->setVisible(false);
    QVERIFY(!dialog->isVisible());
    // and Escape does not close what cannot be seen
    scene.press(Qt::Key_Escape);
    QTest::qWait(50); // time for a wrong close to show
    QVERIFY(panel->findChild<BrandingPanelModel *>()->detailsOpen());
    // Showing the panel again brings back the same dialog item, not a new one.
    panel->setVisible(true);
    QVERIFY(dialog->isVisible());
}

QTEST_MAIN(TestBrandingPanel)
#include "tst_brandingpanel.moc"
