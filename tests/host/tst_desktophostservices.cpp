/*
 * Tests DesktopHostServices attached to the real main window. A file chosen in Qt's own file
 * dialog, or dropped on the window, becomes readable through readFile, while a sibling file in the
 * same outside folder is still refused with kavira::Error. A helper answers the modal dialog from
 * the event loop while pickFile is awaited, because the test's own code cannot act until the
 * dialog ends. Further cases cover a handed-over link replacing the current one with a single
 * notification, and the mapping from QNetworkInformation reachability to online.
 */
#include "WindowFixture.h"

#include "core/Error.h"
#include "host/DesktopHostServices.h"
#include "host/QmlPlugins.h"
#include "host/Reachability.h"
#include "support/TaskOutcome.h"
#include "support/WriteFile.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QQuickWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using kavira::DesktopHostServices;
using kavira::testing::WindowFixture;
using kavira::test::await;
using kavira::test::writeFile;

namespace {

// Answers the open-file dialog once it is up, as the user would.
void answerDialogWith(const std::optional<QString> &choice, QStringList *filtersSeen)
{
    // The zero timer runs the lambda once control is back in the event loop, which happens while
    // pickFile is being awaited. If no QFileDialog is the active modal widget yet, it posts itself
    // again until one appears.
    QTimer::singleShot(0, [choice, filtersSeen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerDialogWith(choice, filtersSeen);
            return;
        }
        *filtersSeen = dialog->nameFilters();
        // A null choice stands for the user cancelling; rejecting makes pickFile resolve to
        // nullopt, as aCancelledDialogGivesNothing checks.
        if (!choice) {
            dialog->reject();
            return;
        }
        // Selecting the path before accepting makes that path the dialog's result.
        dialog->selectFile(*choice);
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

// Files the user picks or drops become readable wherever they lie; nothing
// else outside the data folder does.
class DesktopHostServicesTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_outside;

private slots:
    void initTestCase()
    {
        // Non-native dialogs are QFileDialog widgets, so activeModalWidget can find and drive
        // them; a native dialog could not be reached this way.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_outside = m_root.filePath(QStringLiteral("Downloads"));
        QDir().mkpath(m_outside);
        // Two files outside the data folder: only the one picked or dropped should become
        // readable, and Other.kavira is the control that must stay refused.
        QVERIFY(writeFile(m_outside + QStringLiteral("/Villa.kavira"), "package bytes"));
        QVERIFY(writeFile(m_outside + QStringLiteral("/Other.kavira"), "not chosen"));
    }

    void aPickedFileBecomesReadable()
    {
        DesktopHostServices services(m_root.filePath(QStringLiteral("data")), std::nullopt);
        WindowFixture window;
        services.attachWindow(window.main.get());
        window.main->show();
        const QString chosen = m_outside + QStringLiteral("/Villa.kavira");

        QStringList filters;
        answerDialogWith(chosen, &filters);
        // The filter is given as a label and a list of extensions, which the dialog shows as
        // "Kavira package (*.kavira)", as the next line checks.
        const auto picked = await(services.pickFile({QStringLiteral("Kavira package"), {QStringLiteral("kavira")}}));
        QCOMPARE(filters, QStringList{QStringLiteral("Kavira package (*.kavira)")});
        QCOMPARE(picked, std::optional<QString>(chosen));
        QCOMPARE(await(services.readFile(chosen)), QByteArray("package bytes"));
        // Lying in the same folder as the picked file gives no access; only the exact path that
        // was picked is readable.
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.readFile(m_outside + QStringLiteral("/Other.kavira"))));
    }

    void aCancelledDialogGivesNothing()
    {
        DesktopHostServices services(m_root.filePath(QStringLiteral("data")), std::nullopt);
        WindowFixture window;
        services.attachWindow(window.main.get());
        window.main->show();

        QStringList filters;
        answerDialogWith(std::nullopt, &filters);
        QCOMPARE(await(services.pickFile({QStringLiteral("Kavira package"), {QStringLiteral("kavira")}})), std::nullopt);
    }

    void aDroppedFileBecomesReadable()
    {
        DesktopHostServices services(m_root.filePath(QStringLiteral("data")), std::nullopt);
        WindowFixture fixture;
        services.attachWindow(fixture.main.get());
        fixture.main->show();
        QQuickWindow *window = fixture.main->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QStringList delivered;
        // Only Drop events record paths, so the Enter event sent first leaves delivered untouched;
        // delivered is captured by reference and outlives the subscription.
        const kavira::Unsubscribe unsubscribe = services.subscribeDrops([&](const kavira::DropEvent &event) {
            if (event.type == kavira::DropEvent::Type::Drop)
                delivered = event.paths;
        });
        const QString dropped = m_outside + QStringLiteral("/Villa.kavira");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dropped)});
        // The drag-enter goes first so the window accepts the drag before the drop arrives, as in
        // a real drag.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);

        QCOMPARE(delivered, QStringList{dropped});
        QCOMPARE(await(services.readFile(dropped)), QByteArray("package bytes"));

        // After unsubscribing, drops no longer reach the callback.
        unsubscribe();
        delivered.clear();
        // The same drop is sent again; with the callback unsubscribed, delivered must stay empty.
        QCoreApplication::sendEvent(window, &drop);
        QVERIFY(delivered.isEmpty());
    }

    void aHandedOverLinkReplacesTheCurrentOne()
    {
        // A link given at construction becomes the only entry of currentLinks.
        DesktopHostServices services(m_root.filePath(QStringLiteral("data")), QStringLiteral("kavira://import?url=a"));
        QCOMPARE(services.currentLinks(), QStringList{QStringLiteral("kavira://import?url=a")});
        QList<QStringList> notified;
        services.subscribeNewLinks([&](const QStringList &links) { notified.append(links); });

        // deliverLink replaces rather than appends: currentLinks then holds only b, and each
        // subscriber gets exactly one notification carrying the new list.
        services.deliverLink(QStringLiteral("kavira://import?url=b"));
        QCOMPARE(services.currentLinks(), QStringList{QStringLiteral("kavira://import?url=b")});
        QCOMPARE(notified, QList<QStringList>{QStringList{QStringLiteral("kavira://import?url=b")}});
    }

    void onlyAKnownDisconnectionCountsAsOffline_data()
    {
        using Reachability = QNetworkInformation::Reachability;
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<bool>("online");
        // Only Disconnected counts as offline; every other reachability, Unknown included, counts
        // as online.
        QTest::newRow("disconnected") << Reachability::Disconnected << false;
        QTest::newRow("unknown: the backend cannot tell") << Reachability::Unknown << true;
        QTest::newRow("the local network only: an office on it") << Reachability::Local << true;
        QTest::newRow("a site's intranet: an office on it") << Reachability::Site << true;
        QTest::newRow("the internet") << Reachability::Online << true;
    }

    void onlyAKnownDisconnectionCountsAsOffline()
    {
        QFETCH(QNetworkInformation::Reachability, reachability);
        QFETCH(bool, online);
        QCOMPARE(kavira::countsAsOnline(reachability), online);
    }
};

QTEST_MAIN(DesktopHostServicesTest)
#include "tst_desktophostservices.moc"
