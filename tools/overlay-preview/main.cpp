// Shows the tour viewer's overlays over a panorama of the sample's living
// room, for eyes and screenshots:
//   overlay-preview [--he] [--show hotspot|details|lead|document|none] [--type TYPE]
//                   [--lead idle|filled|error|done] [--size WxH]
// TYPE is a hotspot type (text, image, video, document, externalLink,
// callToAction, ...) or "refused" (a link whose scheme is not opened).
// Links and documents are printed instead of opened, except that a PDF
// opens in the document window.
#include "core/Error.h"
#include "i18n/ViewerStrings.h"
#include "sample/MotionJpegMovie.h"
#include "sample/SampleModel.h"
#include "sample/SamplePanoramas.h"
#include "sample/SamplePictures.h"
#include "support/QmlItems.h"
#include "viewer/BrandingPanelModel.h"
#include "viewer/DesktopExternalOpener.h"
#include "viewer/LeadFormModel.h"
#include "viewer/OverlayValues.h"
#include "ui/GraphicsSetup.h"
#include "viewer/renderer/PanoramaView.h"
#include "ui/QmlSupport.h"
#include "viewer/renderer/RendererQmlPlugin.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

// Registers the viewer's QML plugin, which this macro does for a statically linked plugin, so that
// the Kavira/Viewer components created below by their qrc paths can be found.
Q_IMPORT_QML_PLUGIN(Kavira_ViewerPlugin)

namespace {

using namespace kavira;

// Prints where a link would go; PDFs still open in the document window.
class PrintingOpener : public DesktopExternalOpener {
public:
    using DesktopExternalOpener::DesktopExternalOpener;
    // Only the hand-off to outside programs is replaced; everything else comes from
    // DesktopExternalOpener, including showPdf, which the --show document case calls.
    void openOutside(const QUrl &target) override
    {
        // toEncoded prints the percent-encoded form of the target, exactly as it would have been
        // handed on.
        QTextStream(stdout) << "would open " << target.toEncoded() << Qt::endl;
    }
};

// Writes the bytes to a file named name inside dir and returns that file as a file URL string,
// because the panorama settings and the hotspot and branding fields take URLs. The file lasts as
// long as dir, which main keeps until the event loop ends.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    // A short write counts as a failure just like a failed open, and either one ends the program
    // with exit code 1 through main's catch.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Cannot write %1").arg(file.fileName()));
    return QUrl::fromLocalFile(file.fileName()).toString();
}

// Makes a short film that pans right across the panorama: 36 crops of 480x270, each 12 px further
// right. The first crop starts at x 400 and the last at 400 + 12 * 35 = 820, ending at x 1300.
// Every crop spans y 377 to 647, so all of them stay inside the 2048x1024 panorama main renders.
QString film(const QTemporaryDir &dir, const QImage &panorama)
{
    const QSize size(480, 270);
    QList<QByteArray> pictures;
    for (int i = 0; i < 36; ++i)
        pictures << sample::encodeJpeg(panorama.copy(QRect(QPoint(400 + 12 * i, 377), size)), 80);
    return write(dir, QStringLiteral("film.mp4"), sample::makeMotionJpegMovie(pictures, size, 12));
}

// Builds the one hotspot the dialog shows. "refused" takes the externalLink type but gets a link
// whose scheme is not opened. Names that hotspotTypeFromName does not know fall back to Text
// through value_or. Types with no case below, such as text and contact, keep the shared title and
// description.
TourHotspot hotspotOfType(const QString &type, const QTemporaryDir &dir, const QImage &panorama)
{
    TourHotspot hotspot;
    hotspot.id = QStringLiteral("hs-preview");
    hotspot.title = QStringLiteral("Kitchen finishes");
    // The description holds a paragraph break and a run of spaces, so the dialog shows how it
    // renders both.
    hotspot.description = QStringLiteral("Worktops, fronts and fittings chosen in 2023.\n\nOak fronts,   quartz tops.");
    hotspot.type = hotspotTypeFromName(type == u"refused" ? QStringLiteral("externalLink") : type)
                       .value_or(HotspotType::Text);
    switch (hotspot.type) {
    case HotspotType::Image:
        // A 1200x800 swatch picture saved as a JPEG at quality 88.
        hotspot.mediaUrl = write(dir, QStringLiteral("finishes.jpg"), sample::encodeJpeg(sample::renderFinishes({1200, 800}), 88));
        break;
    case HotspotType::Video:
        hotspot.title = QStringLiteral("Walk-through film");
        hotspot.mediaUrl = film(dir, panorama);
        break;
    case HotspotType::Document:
        hotspot.title = QStringLiteral("Floor plans (PDF)");
        // Two pages with one line each, so the document window has a second page to turn to.
        hotspot.mediaUrl = write(dir, QStringLiteral("plans.pdf"),
                                 sample::makePdf(QStringLiteral("Floor plans"), {{QStringLiteral("Ground floor")},
                                                                                {QStringLiteral("Upper floor")}}));
        break;
    case HotspotType::ExternalLink:
        hotspot.icon = QStringLiteral("🌳");
        hotspot.title = QStringLiteral("Neighbourhood guide");
        // Only "refused" reaches this branch with a local-file link. Every other externalLink gets
        // an ordinary web link.
        hotspot.actionValue = type == u"refused" ? QStringLiteral("file:///C:/Windows/system32/cmd.exe")
                                                 : QStringLiteral("https://example.com/neighbourhood");
        break;
    case HotspotType::CallToAction:
        hotspot.title = QStringLiteral("Book a viewing");
        hotspot.actionValue = QStringLiteral("https://example.com/book-a-viewing");
        break;
    default:
        break;
    }
    return hotspot;
}

// Fills every branding field the panel shows: the logo written as a 256 px PNG, the colour, the
// contact details, price, area, rooms and the description with its line break.
TourBranding sampleBranding(const QTemporaryDir &dir)
{
    TourBranding branding;
    branding.logoUrl = write(dir, QStringLiteral("logo.png"), sample::encodePng(sample::renderLogo(256)));
    branding.brandColor = QStringLiteral("#1f6feb");
    branding.contactName = QStringLiteral("Dana Levi");
    branding.contactPhone = QStringLiteral("+1 555 0142");
    branding.contactEmail = QStringLiteral("dana.levi@example.com");
    branding.contactWhatsapp = QStringLiteral("+1 555 0142");
    branding.price = QStringLiteral("$685,000");
    branding.areaSqm = 142.5;
    branding.rooms = 5.5;
    branding.marketingDescription = QStringLiteral("A bright family house on a quiet lane.\nOpen living room and "
                                                   "kitchen, three bedrooms upstairs, a garden to the south.");
    return branding;
}

// The host scene. The item named "viewer" is the parent of every overlay placed later, and the
// PanoramaView inside it is found by its objectName "panoramaView".
const QByteArray kScene = "import QtQuick\n"
                          "import Kavira.Renderer\n"
                          "Window {\n"
                          "    color: \"#020617\"\n"
                          "    Item {\n"
                          "        objectName: \"viewer\"\n"
                          "        anchors.fill: parent\n"
                          "        PanoramaView {\n"
                          "            id: panorama\n"
                          "            objectName: \"panoramaView\"\n"
                          "            anchors.fill: parent\n"
                          "            PanoramaOverlay { view: panorama }\n"
                          "        }\n"
                          "    }\n"
                          "}\n";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the viewer's overlays over a panorama."));
    parser.addHelpOption();
    const QCommandLineOption hebrew(QStringLiteral("he"), QStringLiteral("Hebrew, right to left."));
    const QCommandLineOption show(QStringLiteral("show"), QStringLiteral("hotspot, details, lead, document or none."),
                                  QStringLiteral("WHAT"), QStringLiteral("hotspot"));
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("The hotspot's type, or refused."),
                                  QStringLiteral("TYPE"), QStringLiteral("image"));
    const QCommandLineOption leadState(QStringLiteral("lead"), QStringLiteral("idle, filled, error or done."),
                                  QStringLiteral("STATE"), QStringLiteral("idle"));
    const QCommandLineOption windowSize(QStringLiteral("size"), QStringLiteral("Window size, as 1280x840."),
                                        QStringLiteral("WxH"), QStringLiteral("1280x840"));
    parser.addOptions({hebrew, show, type, leadState, windowSize});
    parser.process(app);
    QTextStream err(stderr);
    // Splitting "1280x840" gives "1280" and "840". A missing or non-numeric side reads as 0
    // through value() and toInt(), so "800" gives 800x0 and the program exits with code 2.
    const QStringList sides = parser.value(windowSize).split(QLatin1Char('x'));
    const QSize size(sides.value(0).toInt(), sides.value(1).toInt());
    if (size.width() <= 0 || size.height() <= 0) {
        err << "The size must read like 1280x840.\n";
        return 2;
    }

    try {
        // dir is declared before the engine and the window, so it is destroyed after them and the
        // file URLs stay valid while anything can still load them.
        QTemporaryDir dir;
        if (!dir.isValid())
            throw Error(QStringLiteral("No temporary folder"));
        const sample::SampleModel model = sample::sampleModel();
        // Renders position 1 of the sample model at 2048x1024. This is the image the film crops
        // from, and it is also written out as the panorama JPEG.
        const QImage panorama = sample::renderPanorama(model, model.positions[1], QSize(2048, 1024), nullptr);
        const QString panoramaUrl = write(dir, QStringLiteral("living.jpg"), sample::encodeJpeg(panorama, 88));
        const QString locale = parser.isSet(hebrew) ? QStringLiteral("he") : QStringLiteral("en");
        const ViewerStrings &strings = viewerStrings(locale);

        // Called before the engine and before any window is created.
        chooseGraphicsApi();
        QQmlEngine engine;
        addQmlImportPath(engine);
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("preview.qml")));
        // The unique_ptr is declared after the engine, so the window is deleted before the engine.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            throw Error(component.errorString());
        window->setTitle(QStringLiteral("Overlay preview"));
        window->resize(size);
        QQuickItem *viewer = findItem(window->contentItem(), QStringLiteral("viewer"));

        PanoramaSettings settings;
        settings.panorama = panoramaUrl;
        settings.caption = QStringLiteral("Living room");
        settings.loadingText = strings.text.loading;
        settings.labels = strings.rendererLabels;
        qobject_cast<PanoramaView *>(findItem(viewer, QStringLiteral("panoramaView")))->start(settings);

        // The same opener goes to the document windows, the branding panel and the hotspot dialog,
        // so every link they open is printed.
        PrintingOpener opener(engine);
        // Kept alive until the end of the try block, so the PDF windows opened through the opener
        // have a host.
        const std::unique_ptr<QObject> documentWindows(
            createFromQml(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kavira/Viewer/DocumentWindows.qml")),
                          {{QStringLiteral("opener"), QVariant::fromValue<QObject *>(&opener)}},
                          QStringLiteral("DocumentWindows")));
        // Prints each submitted lead. With --lead error it throws instead of returning, so the
        // form receives a failed submission.
        LeadSubmitter submitter([&](LeadSubmission lead) -> QCoro::Task<> {
            QTextStream(stdout) << "lead from " << lead.name << Qt::endl;
            if (parser.value(leadState) == u"error")
                throw Error(QStringLiteral("refused for the preview"));
            co_return;
        });
        // Creates a Viewer component by its QML file name with its initial properties. Setting the
        // QObject parent ties the item's lifetime to the viewer item, and setting the parent item
        // draws it over the panorama.
        const auto place = [&](const QString &name, const QVariantMap &properties) {
            auto *item = qobject_cast<QQuickItem *>(
                createFromQml(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kavira/Viewer/%1.qml").arg(name)), properties, name));
            item->setParent(viewer);
            item->setParentItem(viewer);
            return item;
        };
        // The branding panel is placed whatever --show says. display and leadSuccessText are
        // passed as empty QVariants.
        QQuickItem *panel = place(QStringLiteral("BrandingPanel"),
                                  {{QStringLiteral("strings"), strings.textMap()},
                                   {QStringLiteral("branding"), toQml(sampleBranding(dir))},
                                   {QStringLiteral("display"), QVariant()},
                                   {QStringLiteral("projectName"), QStringLiteral("14 Cedar Lane")},
                                   {QStringLiteral("leadSubmitter"), QVariant::fromValue<QObject *>(&submitter)},
                                   {QStringLiteral("leadSuccessText"), QVariant()},
                                   {QStringLiteral("opener"), QVariant::fromValue<QObject *>(&opener)}});
        // The string-based connect is used because close is a signal declared in QML. The dialog
        // deletes itself when it closes.
        if (parser.value(show) == u"hotspot") {
            QQuickItem *dialog = place(QStringLiteral("HotspotDialog"),
                                       {{QStringLiteral("strings"), strings.textMap()},
                                        {QStringLiteral("hotspot"), toQml(hotspotOfType(parser.value(type), dir, panorama))},
                                        {QStringLiteral("opener"), QVariant::fromValue<QObject *>(&opener)}});
            QObject::connect(dialog, SIGNAL(close()), dialog, SLOT(deleteLater()));
        }
        if (parser.value(show) == u"document") {
            const TourHotspot plans = hotspotOfType(QStringLiteral("document"), dir, panorama);
            // For the Document case, hotspotOfType always sets mediaUrl, so dereferencing it here
            // reads the PDF's URL.
            opener.showPdf(QUrl(*plans.mediaUrl), plans.title, locale);
        }
        // The panel's model is looked up among its children, and its ctaClick actions are printed.
        auto *branding = panel->findChild<BrandingPanelModel *>();
        QObject::connect(branding, &BrandingPanelModel::ctaClick,
                         [](const QString &action) { QTextStream(stdout) << "cta-click " << action << Qt::endl; });
        if (parser.value(show) == u"details")
            branding->openDetails();
        // Opens the details, then activates "visit". For any state other than idle, the form is
        // looked up 100 ms later, after the event loop has run. If no LeadFormModel exists by
        // then, the step does nothing.
        if (parser.value(show) == u"lead") {
            branding->openDetails();
            branding->activate(QStringLiteral("visit"));
            if (parser.value(leadState) != u"idle") {
                QTimer::singleShot(100, [&] {
                    auto *form = window->findChild<LeadFormModel *>();
                    if (!form)
                        return;
                    form->setName(locale == u"he" ? QStringLiteral("נועה כהן") : QStringLiteral("Noa Cohen"));
                    form->setPhone(QStringLiteral("+972 50 123 4567"));
                    form->setEmail(QStringLiteral("noa@example.com"));
                    form->setMessage(locale == u"he" ? QStringLiteral("אשמח לבקר ביום שלישי.")
                                                     : QStringLiteral("Tuesday afternoon would suit me."));
                    // "filled" stops after filling in the fields. "error" and "done" submit, and
                    // the submitter throws only for "error".
                    if (parser.value(leadState) != u"filled")
                        form->submit();
                });
            }
        }
        window->show();
        return app.exec();
    } catch (const Error &error) {
        err << error.message() << "\n";
        return 1;
    }
}
