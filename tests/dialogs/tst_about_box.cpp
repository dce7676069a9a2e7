// Tests of the about window: modality, layout, the picture, the contact link and the keys that must not close it.
#include "dialogs/AboutBox.h"
#include "dialogs/Contact.h"
#include "dialogs/RulesWindow.h"
#include "kit/UrlLink.h"
#include "kit/ImageSet.h"
#include "kit/Look.h"
#include "kit/ClassicStyle.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using brinova::AboutBox;
using brinova::UrlLink;
using namespace Qt::StringLiterals;

namespace {

// exec() blocks, so the checks run from inside its loop; whatever they leave
// open is closed afterwards so that a failed check cannot hang the test.
int execWhile(AboutBox& box, const std::function<void()>& whileOpen)
{
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowExposed(&box))
            whileOpen();
        else
            QTest::qFail("the about window never appeared", __FILE__, __LINE__);
        if (box.isVisible())
            box.done(-1);
    });
    return box.exec();
}

QPoint centreOf(QWidget* w, QWidget* in) { return w->mapTo(in, w->rect().center()); }

// The pointer comes into the window near its top-left corner, away from every
// control: a window's first move passes no Enter on to the control under it.
void pointerEnters(QWindow* window) { QTest::mouseMove(window, QPoint(1, 1)); }

UrlLink* linkOf(AboutBox& box) { return box.findChild<UrlLink*>(u"URLLink1"_s); }

QAbstractButton* okOf(AboutBox& box) { return box.findChild<QAbstractButton*>(u"SpeedButton1"_s); }

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    // The windows are drawn in the program's own style, as the player sees them.
    void initTestCase() { brinova::useClassicStyle(); }
    void controlsSitOnOnePanel_data();
    void controlsSitOnOnePanel();
    void pictureIsDrawnUnscaledWithoutItsTransparentColour();
    void isModalOverEveryOtherWindowUntilOk();
    void closeBoxClosesIt();
    void enterAndEscDoNotCloseIt_data();
    void enterAndEscDoNotCloseIt();
    void linkUnderlinesOnlyUnderThePointer();
    void clickingTheLinkHandsTheMailLinkToTheDesktop();
};

void AboutBoxTest::controlsSitOnOnePanel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("onPanel");
    QTest::newRow("Panel1") << u"Panel1"_s << QRect(8, 8, 217, 225) << false;
    QTest::newRow("Image1") << u"Image1"_s << QRect(16, 8, 193, 185) << true;
    QTest::newRow("SpeedButton1") << u"SpeedButton1"_s << QRect(16, 200, 41, 17) << true;
}

void AboutBoxTest::controlsSitOnOnePanel()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, onPanel);
    AboutBox box;
    box.ensureBuilt();
    QCOMPARE(box.windowTitle(), u"Автор программы"_s);
    QCOMPARE(box.size(), QSize(233, 241));
    auto* panel = box.findChild<QFrame*>(u"Panel1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);

    QWidget* control = box.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->parentWidget(), onPanel ? panel : static_cast<QWidget*>(&box));
}

void AboutBoxTest::pictureIsDrawnUnscaledWithoutItsTransparentColour()
{
    AboutBox box;
    box.ensureBuilt();
    const QImage shot = box.grab().toImage();
    const QImage& picture = brinova::images::image(u"ABOUT"_s);
    QCOMPARE(picture.size(), QSize(189, 180));
    const QRgb transparent = brinova::images::transparentColor(picture);
    const QRgb face = brinova::look::buttonFace().rgb();
    const QPoint origin(8 + 16, 8 + 8);  // panel, then the image frame within it

    // Every pixel: the picture's own colour, or the panel's face where it is transparent.
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb source = picture.pixel(x, y);
            const QRgb expected = source == transparent ? face : source;
            opaque += source == transparent ? 0 : 1;
            const QRgb drawn = shot.pixel(origin + QPoint(x, y));
            if (qRgb(qRed(drawn), qGreen(drawn), qBlue(drawn)) != qRgb(qRed(expected), qGreen(expected), qBlue(expected)))
                QFAIL(qPrintable(u"pixel %1,%2 is %3, not %4"_s.arg(x).arg(y).arg(drawn, 8, 16).arg(expected, 8, 16)));
        }
    }
    QVERIFY2(opaque > 0, "the picture shows nothing");
    // The frame is larger than the picture: the spare strip shows the panel.
    QCOMPARE(QColor(shot.pixel(origin + QPoint(191, 90))).rgb(), face);
    QCOMPARE(QColor(shot.pixel(origin + QPoint(90, 183))).rgb(), face);
}

void AboutBoxTest::isModalOverEveryOtherWindowUntilOk()
{
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    auto* play = new QPushButton(u"play"_s, &mainWindow);
    play->setGeometry(10, 10, 80, 30);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // Not a child of the main window: the about window must block it all the same.
    brinova::RulesWindow rules;
    rules.showRules();
    QVERIFY(QTest::qWaitForWindowExposed(&rules));
    auto* memo = rules.findChild<QPlainTextEdit*>(u"Memo1"_s);
    auto* about = new AboutBox(&mainWindow);
    QSignalSpy played(play, &QAbstractButton::clicked);
    // Before: both windows take input the way the checks below send it.
    QTest::keyClick(rules.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(memo->textCursor().hasSelection());
    memo->moveCursor(QTextCursor::Start);

    const int result = execWhile(*about, [&] {
        QVERIFY(about->isModal());
        QCOMPARE(QApplication::activeModalWidget(), about);
        // Clicks reach a window the way the platform delivers them, so modality applies.
        QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, centreOf(play, &mainWindow));
        QTest::keyClick(rules.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(played.count(), 0);
        QVERIFY(!memo->textCursor().hasSelection());

        QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, centreOf(okOf(*about), about));
        QVERIFY(!about->isVisible());
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!about->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // Kept, not destroyed: it opens again for the next "Автор".
    QCOMPARE(execWhile(*about, [&] { okOf(*about)->click(); }), int(QDialog::Rejected));
    QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {}, centreOf(play, &mainWindow));
    QCOMPARE(played.count(), 1);
}

void AboutBoxTest::closeBoxClosesIt()
{
    AboutBox box;
    const int result = execWhile(box, [&] {
        QVERIFY(box.close());
        QVERIFY(!box.isVisible());
    });
    QCOMPARE(result, int(QDialog::Rejected));
}

void AboutBoxTest::enterAndEscDoNotCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void AboutBoxTest::enterAndEscDoNotCloseIt()
{
    QFETCH(int, key);
    AboutBox box;
    const int result = execWhile(box, [&] {
        for (QWidget* control : box.findChildren<QWidget*>())
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
        QTest::keyClick(box.windowHandle(), Qt::Key(key));
        QTest::qWait(20);
        QVERIFY(box.isVisible());
    });
    QCOMPARE(result, -1);  // closed by execWhile, not by the key
}

void AboutBoxTest::linkUnderlinesOnlyUnderThePointer()
{
    AboutBox box;
    box.ensureBuilt();
    UrlLink* link = linkOf(box);
    QVERIFY(link);
    QCOMPARE(link->text(), brinova::contact::address());
    QCOMPARE(link->pos(), QPoint(104, 200));
    QCOMPARE(link->size(), link->sizeHint());
    // Sized to the address, and the address must not run off the panel.
    QVERIFY(link->parentWidget()->contentsRect().contains(link->geometry()));
    const QFont plain = link->font();
    QVERIFY(!plain.underline());

    execWhile(box, [&] {
        QWindow* window = box.windowHandle();
        const QPoint away = centreOf(okOf(box), &box);
        pointerEnters(window);
        QTest::mouseMove(window, away);
        QVERIFY(!link->font().underline());
        for (int pass = 0; pass < 2; ++pass) {
            QTest::mouseMove(window, centreOf(link, &box));
            QTRY_VERIFY(link->font().underline());
            QCOMPARE(link->font().pixelSize(), plain.pixelSize());
            QTest::mouseMove(window, away);
            QTRY_VERIFY(!link->font().underline());
            QCOMPARE(link->font(), plain);
        }

        // A second Enter before any Leave must not make the underline stick.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &enter);
        QApplication::sendEvent(link, &enter);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->font(), plain);
    });
}

void AboutBoxTest::clickingTheLinkHandsTheMailLinkToTheDesktop()
{
    AboutBox box;
    box.ensureBuilt();
    UrlLink* link = linkOf(box);
    QList<QUrl> opened;
    link->setOpener([&](const QUrl& url) { opened.append(url); });

    execWhile(box, [&] {
        QWindow* window = box.windowHandle();
        const QPoint onLink = centreOf(link, &box);
        pointerEnters(window);
        QTest::mouseMove(window, onLink);
        QTRY_VERIFY(link->font().underline());
        QTest::mouseClick(window, Qt::LeftButton, {}, onLink);
        const QUrl mail(u"mailto:"_s + brinova::contact::address() + u"?subject=URLLink"_s);
        QCOMPARE(opened, QList<QUrl>{mail});
        QVERIFY(box.isVisible());
        QVERIFY(link->font().underline());

        // Pressed on the link but let go elsewhere, or another button: no click.
        QTest::mousePress(window, Qt::LeftButton, {}, onLink);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(okOf(box), &box));
        QTest::mouseClick(window, Qt::RightButton, {}, onLink);
        QCOMPARE(opened.size(), 1);
        QVERIFY(box.isVisible());
    });
}

QTEST_MAIN(AboutBoxTest)
#include "tst_about_box.moc"
