// The lead form in a real window under Xvfb, opened as a visitor opens it
// (details, then "visit"): the enabled rule of its button, the e-mail check,
// sending, failing, sending again, the success view, and closing at any
// moment without sending or showing anything.
#include "OverlayScene.h"
#include "PanelInputs.h"

#include "core/Error.h"
#include "i18n/OverlayTexts.h"
#include "support/ReadableText.h"
#include "viewer/BrandingPanelModel.h"
#include "viewer/LeadFormModel.h"

#include <QCoro/QCoroSignal>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

namespace {

// The library's side of onSubmitLead, scripted by the test: it keeps each
// lead it is given and answers when the test says, kept or not.
class LeadOffice : public QObject {
    Q_OBJECT
public:
    // Each lead is appended before the answer is awaited, so the count shows submissions that
    // reached the office, whether or not they have finished.
    QList<LeadSubmission> received;
    // The coroutine appends the lead, then suspends until the test emits answered. The signal's
    // argument becomes kept; false throws Error, so the submission ends in failure and the form
    // turns to "error".
    LeadSubmitter submitter{[this](LeadSubmission lead) -> QCoro::Task<> {
        received.append(lead);
        const bool kept = co_await qCoro(this, &LeadOffice::answered);
        if (!kept)
            throw Error(QStringLiteral("The lead could not be stored"));
    }};

signals:
    // Emitted only by the tests to settle the pending submission: true lets it complete, false
    // makes it throw.
    void answered(bool kept);
};

// Both pointers stay null when openForm fails at any step, so callers only need to check panel.
struct OpenForm {
    QQuickItem *panel = nullptr;
    BrandingPanelModel *branding = nullptr;
};

// Whether the details dialog came to show its "visit" action.
bool detailsShown(OverlayScene &scene)
{
    // Polls with the event loop running until the "visit" action exists and is visible, and
    // returns false after QTest's default timeout.
    return QTest::qWaitFor([&scene] {
        QQuickItem *visit = scene.item(QStringLiteral("action:visit"));
        return visit && visit->isVisible();
    });
}

} // namespace

class TestLeadForm : public QObject {
    Q_OBJECT
private slots:
    void submitEnabledRule_data();
    void submitEnabledRule();
    void emailCheck_data();
    void emailCheck();
    void errorThenRetryThenDone();
    void successText_data();
    void successText();
    void enterSubmits();
    void escapeClosesWithoutSending();
    void closedWhileSendingShowsNothing_data();
    void closedWhileSendingShowsNothing();
    void doneOnlyCloses();
    void longMessageScrollsInItsBox_data();
    void longMessageScrollsInItsBox();

private:
    // The panel with the lead form dialog opened through the details' "visit".
    OpenForm openForm(OverlayScene &scene, PanelInputs inputs, LeadOffice &office, RecordingOpener &opener);
    // Fields are found by the name plus "Input": "leadName" looks up "leadNameInput".
    QQuickItem *input(OverlayScene &scene, const char *field) const
    {
        return scene.item(QLatin1String(field) + QStringLiteral("Input"));
    }
    QString state(OverlayScene &scene) const
    {
        // The model is searched for anywhere under the window. When no dialog exists, "(no form)"
        // lets QCOMPARE report a readable mismatch instead of dereferencing null.
        auto *model = scene.window()->findChild<LeadFormModel *>();
        return model ? model->state() : QStringLiteral("(no form)");
    }
    QQuickItem *submit(OverlayScene &scene) const { return scene.item(QStringLiteral("leadSubmit")); }
    // The enabled state is read from the button's "opens" property, so the dialog must be open
    // when this is called.
    bool submitEnabled(OverlayScene &scene) const { return submit(scene)->property("opens").toBool(); }
};

OpenForm TestLeadForm::openForm(OverlayScene &scene, PanelInputs inputs, LeadOffice &office, RecordingOpener &opener)
{
    // inputs is a copy, so only this opening gets the office and opener. The panel is handed
    // pointers to both, which must stay alive while it can submit or open.
    inputs.submitter = &office.submitter;
    inputs.opener = &opener;
    OpenForm form;
    form.panel = scene.place(QStringLiteral("BrandingPanel"), inputs.properties());
    form.branding = form.panel->findChild<BrandingPanelModel *>();
    // The steps follow a visitor: show the window, open the details, then wait for "visit". Any
    // failure returns an empty OpenForm, so the caller's QVERIFY stops at once rather than failing
    // later on a null item.
    if (!scene.show() || !scene.click(scene.item(QStringLiteral("brandingDetailsButton"))) || !detailsShown(scene))
        return {};
    // The dialog is looked up right after the click, so it has to exist as soon as "visit" is
    // handled.
    if (!scene.click(scene.item(QStringLiteral("action:visit"))) || !scene.item(QStringLiteral("leadDialog")))
        return {};
    return form;
}

// Disabled until the name holds more than white space, and while sending.
void TestLeadForm::submitEnabledRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    // A name of only white space counts as empty.
    QTest::newRow("spaces") << "   " << false;
    QTest::newRow("tab") << "\t" << false;
    QTest::newRow("a name") << "Noa" << true;
    // Surrounding spaces do not matter once there is a letter.
    QTest::newRow("a name in spaces") << "  Noa  " << true;
    // A name outside ASCII enables the button as well.
    QTest::newRow("Hebrew") << QStringLiteral("נועה") << true;
}

void TestLeadForm::submitEnabledRule()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    QVERIFY(openForm(scene, {}, office, opener).panel);
    // With every field empty, the button starts disabled.
    QVERIFY(!submitEnabled(scene));

    QVERIFY(scene.type(input(scene, "leadName"), name));
    QCOMPARE(submitEnabled(scene), enabled);
    // Both a click and Return are tried. In the disabled rows neither may send. In the enabled
    // rows the click sends, and Return during sending must not send a second time, so the count is
    // exactly 1.
    QVERIFY(scene.click(submit(scene)));
    scene.press(Qt::Key_Return);
    QCOMPARE(office.received.size(), enabled ? 1 : 0);
    // A blocked attempt leaves the state at idle rather than moving it to error.
    QCOMPARE(state(scene), enabled ? QStringLiteral("sending") : QStringLiteral("idle"));
    if (enabled) {
        // while sending, disabled and saying so
        QVERIFY(!submitEnabled(scene));
        // While sending, the label becomes "Sending…", written with the single ellipsis character.
        QCOMPARE(submit(scene)->property("text").toString(), QStringLiteral("Sending…"));
        emit office.answered(true);
        // The resumed coroutine finishes through the event loop, so the state is polled. Settling
        // here also leaves no submission pending when the test ends.
        QTRY_COMPARE(state(scene), QStringLiteral("done"));
    }
}

// The HTML standard's valid e-mail address, checked only when the field is
// not empty; a failing one blocks the submission before it starts, marks the
// field with a notice and leaves the state alone.
void TestLeadForm::emailCheck_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("email");
    // The expected value is what the office receives after trimming.
    QTest::addColumn<QString>("sent"); // the e-mail that arrives; "-" when blocked

    // Rows default to the "en" locale; only the Hebrew row passes a locale.
    const auto row = [](const char *name, const QString &email, const QString &sent, const char *locale = "en") {
        QTest::newRow(name) << QString::fromLatin1(locale) << email << sent;
    };
    // An empty field skips the check and sends an empty e-mail.
    row("empty", "", "");
    row("plain", "noa@example.com", "noa@example.com");
    row("white space around", "  noa@example.com ", "noa@example.com");
    // A domain with no dot is accepted.
    row("dotless domain", "noa@localhost", "noa@localhost");
    row("every allowed symbol", "a.b!#$%&'*+/=?^_`{|}~-@sub.example.co.il", "a.b!#$%&'*+/=?^_`{|}~-@sub.example.co.il");
    row("no at-sign", "noa.example.com", "-");
    // This row repeats a failure under "he" so the notice's translated text is checked.
    row("no at-sign, Hebrew", "noa.example.com", "-", "he");
    row("nothing after the at-sign", "noa@", "-");
    row("nothing before it", "@example.com", "-");
    row("two at-signs", "noa@@example.com", "-");
    row("space inside", "noa cohen@example.com", "-");
    // Each domain label may hold hyphens only between its first and last characters.
    row("label starting with a hyphen", "noa@-example.com", "-");
    row("label ending with a hyphen", "noa@example-.com", "-");
    row("empty label", "noa@example..com", "-");
    // Letters outside ASCII fail in the local part.
    row("letters outside ASCII", QStringLiteral("נועה@example.com"), "-");
    // A quoted local part is refused even though it is valid in RFC terms.
    row("quoted local part", "\"noa\"@example.com", "-");
}

void TestLeadForm::emailCheck()
{
    QFETCH(QString, locale);
    QFETCH(QString, email);
    QFETCH(QString, sent);
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.locale = locale;
    QVERIFY(openForm(scene, inputs, office, opener).panel);
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("Noa")));
    QVERIFY(scene.type(input(scene, "leadEmail"), email));
    // The notice is fetched once before submitting. The same item is checked for showing, then for
    // hiding.
    QQuickItem *notice = scene.item(QStringLiteral("leadEmailNotice"));

    QVERIFY(scene.click(submit(scene)));
    if (sent == u"-") {
        QCOMPARE(office.received.size(), 0);
        QCOMPARE(state(scene), QStringLiteral("idle"));
        QVERIFY(notice->isVisible());
        // The expected text comes from the locale's own texts, so the Hebrew row checks the
        // translation.
        QCOMPARE(notice->property("text").toString(), overlayTexts(locale).invalidEmail);
        // After a refused address, focus moves to the e-mail field.
        QVERIFY(input(scene, "leadEmail")->hasActiveFocus());
        // the notice goes with the next change of the field
        QVERIFY(scene.type(input(scene, "leadEmail"), QStringLiteral("x")));
        QVERIFY(!notice->isVisible());
        return;
    }
    // A valid or empty address never shows the notice, and sending starts at once.
    QVERIFY(!notice->isVisible());
    QCOMPARE(office.received.size(), 1);
    QCOMPARE(office.received[0].email, sent);
    QCOMPARE(state(scene), QStringLiteral("sending"));
}

// A failed submission shows the alert and keeps every field, the same
// details go again, and success gives way to the success view.
void TestLeadForm::errorThenRetryThenDone()
{
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    PanelInputs inputs;
    // A given success text replaces the default one and is checked once the form is done.
    inputs.leadSuccessText = QStringLiteral("Saved on this device — it will be sent to the office when back online.");
    OpenForm form = openForm(scene, inputs, office, opener);
    QVERIFY(form.panel);
    // Every field is typed with extra white space so the test can show that only what is sent gets
    // trimmed.
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("  Noa Cohen ")));
    QVERIFY(scene.type(input(scene, "leadPhone"), QStringLiteral(" +972 50 123 4567")));
    QVERIFY(scene.type(input(scene, "leadEmail"), QStringLiteral("noa@example.com")));
    QVERIFY(scene.type(input(scene, "leadMessage"), QStringLiteral("Tuesday, please.\n")));
    // The fields are name, phone, e-mail, message. Each is trimmed: "  Noa Cohen " becomes "Noa
    // Cohen", and the message loses its final line break.
    const LeadSubmission expected{QStringLiteral("Noa Cohen"), QStringLiteral("+972 50 123 4567"),
                                  QStringLiteral("noa@example.com"), QStringLiteral("Tuesday, please.")};
    QQuickItem *alert = scene.item(QStringLiteral("leadError"));
    QVERIFY(!alert->isVisible());

    QVERIFY(scene.click(submit(scene)));
    QCOMPARE(state(scene), QStringLiteral("sending"));
    // A false answer makes the submitter throw, which turns into the "error" state.
    emit office.answered(false);
    QTRY_COMPARE(state(scene), QStringLiteral("error"));
    QVERIFY(alert->isVisible());
    QCOMPARE(alert->property("text").toString(), QStringLiteral("Sending failed — please try again."));
    // After the failure the fields still hold the text as typed, untrimmed, so nothing needs
    // typing again.
    QCOMPARE(input(scene, "leadName")->property("text").toString(), QStringLiteral("  Noa Cohen "));
    QCOMPARE(input(scene, "leadPhone")->property("text").toString(), QStringLiteral(" +972 50 123 4567"));
    QCOMPARE(input(scene, "leadEmail")->property("text").toString(), QStringLiteral("noa@example.com"));
    QCOMPARE(input(scene, "leadMessage")->property("text").toString(), QStringLiteral("Tuesday, please.\n"));
    // In error the button is enabled again and has its normal label back, so a retry is one click
    // away.
    QVERIFY(submitEnabled(scene));
    QCOMPARE(submit(scene)->property("text").toString(), QStringLiteral("Request a visit"));

    QVERIFY(scene.click(submit(scene)));
    QCOMPARE(state(scene), QStringLiteral("sending"));
    // Starting the retry hides the failure alert.
    QVERIFY(!alert->isVisible());
    emit office.answered(true);
    QTRY_COMPARE(state(scene), QStringLiteral("done"));
    // Two identical trimmed submissions arrive: the failed one and the retry.
    QCOMPARE(office.received, (QList<LeadSubmission>{expected, expected}));

    QQuickItem *success = scene.item(QStringLiteral("leadSuccess"));
    QTRY_VERIFY(success->isVisible());
    // The success view replaces the fields rather than sitting above them.
    QVERIFY(!input(scene, "leadName")->isVisible());
    QCOMPARE(kavira::test::readable(scene.item(QStringLiteral("leadSuccessText"))->property("text").toString()), *inputs.leadSuccessText);
    // the success view stays until closed
    QTest::qWait(200); // time for a wrong close to show
    // Still visible after the wait, so the done state does not close the view by itself.
    QVERIFY(success->isVisible());
    QQuickItem *close = scene.item(QStringLiteral("leadSuccessClose"));
    QCOMPARE(close->property("text").toString(), QStringLiteral("Close"));
    QVERIFY(scene.click(close));
    // Closing clears leadFormOpen at once, but the dialog item goes away later, hence the polling
    // check below.
    QVERIFY(!form.branding->leadFormOpen());
    QTRY_VERIFY(!scene.item(QStringLiteral("leadDialog")));
    // Closing after success sends nothing more.
    QCOMPARE(office.received.size(), 2);
}

void TestLeadForm::successText_data()
{
    QTest::addColumn<QString>("locale");
    // An empty optional means no text was given, so the locale's default message is expected.
    QTest::addColumn<std::optional<QString>>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("given") << "en" << std::optional<QString>(QStringLiteral("Saved.")) << "Saved.";
    QTest::newRow("default") << "en" << std::optional<QString>()
                             << "Thank you! Your details were saved — we'll be in touch.";
    QTest::newRow("default, Hebrew") << "he" << std::optional<QString>()
                                     << QStringLiteral("תודה! הפרטים נשמרו — ניצור איתכם קשר בהקדם.");
}

void TestLeadForm::successText()
{
    QFETCH(QString, locale);
    QFETCH(std::optional<QString>, given);
    QFETCH(QString, shown);
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.locale = locale;
    inputs.leadSuccessText = given;
    QVERIFY(openForm(scene, inputs, office, opener).panel);
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("Noa")));
    QVERIFY(scene.click(submit(scene)));
    emit office.answered(true);
    QTRY_VERIFY(scene.item(QStringLiteral("leadSuccess"))->isVisible());
    QCOMPARE(kavira::test::readable(scene.item(QStringLiteral("leadSuccessText"))->property("text").toString()), shown);
    // Only the name was typed; the phone, e-mail and message arrive empty.
    QCOMPARE(office.received, (QList<LeadSubmission>{{QStringLiteral("Noa"), {}, {}, {}}}));
}

// Enter in a one-line field sends while the button is enabled.
void TestLeadForm::enterSubmits()
{
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    QVERIFY(openForm(scene, {}, office, opener).panel);
    QVERIFY(scene.type(input(scene, "leadPhone"), QStringLiteral("050")));
    // Return in the phone field sends nothing while the name is empty and the button disabled.
    scene.press(Qt::Key_Return);
    QCOMPARE(office.received.size(), 0);
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("Noa")));
    // Focus goes back to the phone field, and the keypad's Enter key is used, so both Enter and
    // Return from any one-line field are covered.
    input(scene, "leadPhone")->forceActiveFocus();
    scene.press(Qt::Key_Enter);
    QCOMPARE(office.received.size(), 1);
    // The phone typed before the name was filled is the one that gets sent.
    QCOMPARE(office.received[0].phone, QStringLiteral("050"));
}

// Escape closes the dialog without sending; the next opening starts empty.
void TestLeadForm::escapeClosesWithoutSending()
{
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    OpenForm form = openForm(scene, {}, office, opener);
    QVERIFY(form.panel);
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("Noa")));
    // Escape is pressed while a field has focus, so the field must not swallow it.
    QVERIFY(input(scene, "leadName")->hasActiveFocus());

    scene.press(Qt::Key_Escape);
    // The dialog goes away after the key press, not during it, hence the polling check.
    QTRY_VERIFY(!scene.item(QStringLiteral("leadDialog")));
    QVERIFY(!form.branding->leadFormOpen());
    QCOMPARE(office.received.size(), 0);

    QVERIFY(scene.click(scene.item(QStringLiteral("brandingDetailsButton"))));
    QVERIFY(detailsShown(scene));
    QVERIFY(scene.click(scene.item(QStringLiteral("action:visit"))));
    QVERIFY(scene.item(QStringLiteral("leadDialog")));
    // Reopening gives a fresh form: the "Noa" typed before the escape is gone.
    QCOMPARE(input(scene, "leadName")->property("text").toString(), QString());
    QCOMPARE(state(scene), QStringLiteral("idle"));
}

// A submission still running when the dialog closes runs to its end; its
// outcome shows nowhere, and the next form starts idle.
void TestLeadForm::closedWhileSendingShowsNothing_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << true;
    QTest::newRow("failed") << false;
}

void TestLeadForm::closedWhileSendingShowsNothing()
{
    QFETCH(bool, kept);
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    OpenForm form = openForm(scene, {}, office, opener);
    QVERIFY(form.panel);
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("Noa")));
    QVERIFY(scene.click(submit(scene)));
    QCOMPARE(state(scene), QStringLiteral("sending"));

    // The dialog is closed while the submission still waits for its answer.
    QVERIFY(scene.click(scene.item(QStringLiteral("dialogClose"))));
    QTRY_VERIFY(!scene.item(QStringLiteral("leadDialog")));
    // The answer comes only after the dialog has gone. Both a kept and a failed answer are tried.
    emit office.answered(kept);
    QTest::qWait(50); // time for a late answer to open the form again, which it must not
    QVERIFY(!scene.item(QStringLiteral("leadDialog")));
    QVERIFY(!form.branding->leadFormOpen());
    // The one submission reached the office and nothing was sent again.
    QCOMPARE(office.received.size(), 1);

    // The form is reopened through the model's own calls rather than by clicks, which reaches the
    // same dialog.
    form.branding->openDetails();
    form.branding->activate(QStringLiteral("visit"));
    QVERIFY(scene.item(QStringLiteral("leadDialog")));
    // The late answer left no trace: the new form is idle, and even the failed row shows no alert.
    QCOMPARE(state(scene), QStringLiteral("idle"));
    QVERIFY(!scene.item(QStringLiteral("leadError"))->isVisible());
}

// After success nothing is sent again, whatever is pressed.
void TestLeadForm::doneOnlyCloses()
{
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    QVERIFY(openForm(scene, {}, office, opener).panel);
    QVERIFY(scene.type(input(scene, "leadName"), QStringLiteral("Noa")));
    QVERIFY(scene.click(submit(scene)));
    emit office.answered(true);
    auto *model = scene.window()->findChild<LeadFormModel *>();
    QTRY_COMPARE(model->state(), QStringLiteral("done"));
    // In done, submit refuses and returns false.
    QVERIFY(!model->submit());
    input(scene, "leadName")->forceActiveFocus();
    // Return in a field after success sends nothing either.
    scene.press(Qt::Key_Return);
    QCOMPARE(office.received.size(), 1);
    QCOMPARE(model->state(), QStringLiteral("done"));
}

void TestLeadForm::longMessageScrollsInItsBox_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    // %1 is filled with the line number, so each of the eight lines differs.
    QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("Line %1 of a long request");
    QTest::newRow("Hebrew") << QStringLiteral("he") << QStringLiteral("שורה %1 של בקשה ארוכה");
}

// The message box keeps its three lines: past them the text scrolls inside
// it, following the caret as the visitor types, and the wheel scrolls it
// back, while the form around it stays where it is.
void TestLeadForm::longMessageScrollsInItsBox()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    OverlayScene scene;
    LeadOffice office;
    RecordingOpener opener;
    PanelInputs inputs;
    inputs.locale = locale;
    QVERIFY(openForm(scene, inputs, office, opener).panel);
    QQuickItem *message = input(scene, "leadMessage");
    QVERIFY(message);
    // cursorRectangle is in the message item's own coordinates; inBox maps it to the scene.
    const auto caret = [&] { return message->property("cursorRectangle").toRectF(); };
    const auto lineAt = [&](int position) {
        QRectF rect;
        // positionToRectangle is called through the meta-object system. lineAt(0) is the first
        // character's rectangle, which marks where the top line of the text now stands.
        QMetaObject::invokeMethod(message, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return rect;
    };
    // the framed box the visitor types in, and where a line of the text stands in the window
    QQuickItem *box = scene.item(QStringLiteral("leadMessage"))->property("input").value<QQuickItem *>();
    QVERIFY(box);
    const auto boxRect = [&] { return box->mapRectToScene(box->boundingRect()); };
    const auto inBox = [&](QRectF rect) { return boxRect().contains(message->mapRectToScene(rect)); };
    // The first character's height serves as one line's height for every size check below.
    const double lineHeight = lineAt(0).height();
    const QRectF boxBefore = boxRect();
    // The frame holds three lines but not four: with 20-pixel lines its height must be at least 60
    // and below 80.
    QVERIFY(boxBefore.height() >= 3 * lineHeight);
    QVERIFY(boxBefore.height() < 4 * lineHeight);
    // The name field's centre is recorded to show later that the form around the box never
    // scrolled.
    const QPointF nameAt = scene.centreOf(input(scene, "leadName"));

    QStringList lines;
    for (int i = 1; i <= 8; ++i) {
        lines << line.arg(i);
        // A line break comes before every line after the first, so eight lines are typed in all.
        QVERIFY(scene.type(message, (i > 1 ? QStringLiteral("\n") : QString()) + line.arg(i)));
        // After each line the caret must still lie inside the frame, so from line four on the text
        // scrolls to follow it.
        QVERIFY2(inBox(caret()), qPrintable(QStringLiteral("the caret on line %1").arg(i)));
    }
    QCOMPARE(message->property("text").toString(), lines.join(u'\n'));
    // The frame keeps its size and place, so the text scrolled rather than grew.
    QCOMPARE(boxRect(), boxBefore);
    // After eight lines the first line has scrolled above the frame.
    QVERIFY(!inBox(lineAt(0)));

    // the wheel over the box scrolls the text back toward its first lines
    const QPointF overBox = boxBefore.center();
    QObject *scroller = scene.item(QStringLiteral("leadMessageBox"));
    QVERIFY(scroller);
    // The first line's scene position before the wheel, used to measure how far it moves back.
    const double firstLineAt = message->mapRectToScene(lineAt(0)).top();
    for (int notch = 0; notch < 3; ++notch) {
        // An angle delta of (0, 120) is one standard wheel notch away from the user, which scrolls
        // toward the top.
        QWheelEvent wheel(overBox, scene.window()->mapToGlobal(overBox), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is sent to the window at the frame's centre, so it goes to whatever is under
        // that point.
        QCoreApplication::sendEvent(scene.window(), &wheel);
        // Each notch waits for the scrolling to stop before the next is sent, so they do not merge
        // into one movement.
        QTRY_VERIFY(!scroller->property("moving").toBool());
    }
    // Three notches must bring the first line down by at least two line heights.
    QVERIFY2(message->mapRectToScene(lineAt(0)).top() >= firstLineAt + 2 * lineHeight,
             qPrintable(QStringLiteral("from %1 to %2").arg(firstLineAt).arg(message->mapRectToScene(lineAt(0)).top())));
    // The wheel moved only the text: the name field has not moved.
    QCOMPARE(scene.centreOf(input(scene, "leadName")), nameAt);
}

// QTEST_MAIN gives a full GUI application, which a real window needs.
QTEST_MAIN(TestLeadForm)
#include "tst_leadform.moc"
