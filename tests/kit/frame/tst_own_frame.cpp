// The frame a secondary window draws itself under native Wayland: where it lies, what it draws, what its close box and
// its title bar do, and that the window's controls stay above it; and the frame a secondary window asks a window
// manager for elsewhere.
#include "kit/DialogWindow.h"
#include "kit/Look.h"
#include "kit/OwnFrame.h"
#include "tests/support/ActiveWindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

using namespace brinova;

namespace {

// A dialog of client size 176 x 224 framed the way the program frames one, with a
// control at client point (8, 8).
struct FramedDialog {
    QDialog dialog{nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint};
    QPushButton* control = new QPushButton(QStringLiteral("OK"), &dialog);
    OwnFrame* frame = new OwnFrame(&dialog);

    FramedDialog()
    {
        dialog.setWindowTitle(QStringLiteral("Настройка"));
        dialog.setFixedSize(QSize(176, 224).grownBy(OwnFrame::margins()));
        control->setGeometry(QRect(QPoint(8, 8) + QPoint(OwnFrame::margins().left(), OwnFrame::margins().top()),
                                   QSize(60, 20)));
    }
};

}  // namespace

class TestOwnFrame : public QObject {
    Q_OBJECT
private slots:
    void framesTheWholeWindowWithOnlyACloseBox();
    void drawsAClassicBorderAndACaptionThatShowsActivity();
    void theCloseBoxClosesTheWindow();
    void controlsStayAboveTheFrame();
    void aSecondaryWindowOffersOnlyCloseAndNeverStaysMinimised();
    void everySecondaryWindowBelongsToTheMainWindow_data();
    void everySecondaryWindowBelongsToTheMainWindow();
};

void TestOwnFrame::framesTheWholeWindowWithOnlyACloseBox()
{
    FramedDialog d;
    // The window manager's frame is gone: the program's own is the only one.
    QVERIFY(d.dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(d.dialog.windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(OwnFrame::margins(), QMargins(3, 21, 3, 3));
    d.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    QCOMPARE(d.frame->geometry(), QRect(0, 0, 182, 248));
    // The close box stands 2 pixels inside the caption's right end and top.
    QCOMPARE(d.frame->closeBox()->geometry(), QRect(161, 5, 16, 14));
    const auto buttons = d.frame->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 1);

    // It follows the window's size (the records window grows with its table).
    d.dialog.setFixedSize(260, 300);
    QCOMPARE(d.frame->geometry(), QRect(0, 0, 260, 300));
    QCOMPARE(d.frame->closeBox()->geometry(), QRect(239, 5, 16, 14));
}

void TestOwnFrame::drawsAClassicBorderAndACaptionThatShowsActivity()
{
    FramedDialog d;
    d.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    auto drawn = [&] { return d.frame->grab().toImage(); };
    auto colourAt = [](const QImage& image, int x, int y) { return image.pixelColor(x, y).rgb(); };

    d.dialog.activateWindow();
    QVERIFY(brinova::test::waitUntilActive(&d.dialog));
    QImage image = drawn();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    // Outer ring face and black, inner ring white and shadow, then a line of face.
    QCOMPARE(colourAt(image, 5, 0), look::buttonFace().rgb());
    QCOMPARE(colourAt(image, 5, bottom), look::buttonDarkShadow().rgb());
    QCOMPARE(colourAt(image, right, 5), look::buttonDarkShadow().rgb());
    QCOMPARE(colourAt(image, 5, 1), look::buttonLight().rgb());
    QCOMPARE(colourAt(image, 1, 30), look::buttonLight().rgb());
    QCOMPARE(colourAt(image, 5, bottom - 1), look::buttonShadow().rgb());
    QCOMPARE(colourAt(image, 2, 30), look::buttonFace().rgb());
    // The caption of the active window: navy, its text in white.
    QCOMPARE(colourAt(image, 100, 4), look::highlight().rgb());
    bool lettered = false;
    for (int x = 4; x < 60 && !lettered; ++x)
        for (int y = 4; y < 20 && !lettered; ++y)
            lettered = colourAt(image, x, y) == look::highlightText().rgb();
    QVERIFY2(lettered, "no caption text on the title bar");

    // Another window active: the caption greys.
    QDialog other;
    other.show();
    other.activateWindow();
    QVERIFY(brinova::test::waitUntilActive(&other));
    QTRY_COMPARE(colourAt(drawn(), 100, 4), look::buttonShadow().rgb());
}

void TestOwnFrame::theCloseBoxClosesTheWindow()
{
    FramedDialog d;
    d.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    QSignalSpy rejected(&d.dialog, &QDialog::rejected);
    QTest::mouseClick(d.frame->closeBox(), Qt::LeftButton);
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(rejected.size(), 1);
}

void TestOwnFrame::controlsStayAboveTheFrame()
{
    FramedDialog d;
    auto* later = new QPushButton(QStringLiteral("Later"), &d.dialog);
    later->setGeometry(40, 100, 60, 20);
    d.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
    // Clicks delivered through the window, as the platform delivers them: controls
    // made before the frame and after it take theirs.
    for (QPushButton* control : {d.control, later}) {
        QSignalSpy clicked(control, &QAbstractButton::clicked);
        QTest::mouseClick(d.dialog.windowHandle(), Qt::LeftButton, {}, control->geometry().center());
        QCOMPARE(clicked.size(), 1);
    }
    // A press on the client area between controls is left to the window.
    struct PressCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            presses += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter;
    d.dialog.installEventFilter(&counter);
    QTest::mouseClick(d.dialog.windowHandle(), Qt::LeftButton, {}, QPoint(120, 200));
    QCOMPARE(counter.presses, 1);
}

void TestOwnFrame::aSecondaryWindowOffersOnlyCloseAndNeverStaysMinimised()
{
    DialogWindow window(QStringLiteral("Рекорды"), QSize(233, 100));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A window manager that minimises it anyway (openbox offers it to every dialog)
    // does not keep it hidden.
    window.showMinimized();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

void TestOwnFrame::everySecondaryWindowBelongsToTheMainWindow_data()
{
    QTest::addColumn<Qt::WindowModality>("modality");
    QTest::newRow("the records window, not modal") << Qt::NonModal;
    QTest::newRow("the level editor, modal") << Qt::ApplicationModal;
}

void TestOwnFrame::everySecondaryWindowBelongsToTheMainWindow()
{
    QFETCH(Qt::WindowModality, modality);
    QWidget main;
    main.resize(300, 200);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    DialogWindow window(QStringLiteral("Рекорды"), QSize(233, 100));
    window.setWindowModality(modality);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Its transient parent is what keeps it above the main window (WM_TRANSIENT_FOR,
    // xdg_toplevel.set_parent), maximised or not.
    QCOMPARE(window.windowHandle()->transientParent(), main.windowHandle());
}

QTEST_MAIN(TestOwnFrame)
#include "tst_own_frame.moc"
