// The rules by which secondary windows and boxes meet the window system: where they are centred, which frame
// functions they tell, when they draw their own frame, and how far a growing window moves to stay on the screen.
#include "kit/DialogWindow.h"
#include "kit/MessageBoxes.h"
#include "kit/OwnFrame.h"
#include "kit/WindowPlacement.h"
#include "tests/support/FakeWindowSystem.h"

#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace brinova;
using brinova::test::FakeWindowSystemInUse;

namespace {

// The rectangle the window manager's frame takes around `window`'s client area.
QRect outerFrame(const QWidget& window, QMargins frame)
{
    return QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).marginsAdded(frame);
}

QRect freeArea(const QWidget& window) { return window.screen()->availableGeometry(); }

}  // namespace

class TestWindowSystem : public QObject {
    Q_OBJECT
private slots:
    void centredToThePixel_data();
    void centredToThePixel();
    void aSecondaryWindowIsCentredByItsFrameOnItsFirstShowOnly();
    void aMessageBoxIsCentredByItsFrame();
    void aSecondaryWindowTellsItsFrameFunctionsAtEveryShow();
    void secondaryWindowsDrawTheirOwnFrameWhereTheWindowSystemAsks_data();
    void secondaryWindowsDrawTheirOwnFrameWhereTheWindowSystemAsks();
    void aGrowingWindowMovesOnlyWhereTheProgramPlacesWindows();
    void aSecondaryWindowIsMinimisedOnlyWithItsOwner_data();
    void aSecondaryWindowIsMinimisedOnlyWithItsOwner();
};

void TestWindowSystem::centredToThePixel_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("centred");
    // A free area of 100 x 80 at (0, 20): its centre lies at (50, 60).
    QTest::newRow("exactly") << QRect(40, 50, 20, 20) << true;
    QTest::newRow("odd width, half a pixel left") << QRect(40, 50, 21, 20) << true;
    QTest::newRow("odd width, half a pixel right") << QRect(39, 50, 21, 20) << true;
    QTest::newRow("a whole pixel left") << QRect(39, 50, 20, 20) << false;
    // fluxbox 1.3.7 puts a frame by centre gravity a pixel and a half above the centre.
    QTest::newRow("a pixel and a half high") << QRect(40, 48, 20, 21) << false;
    QTest::newRow("a whole pixel low") << QRect(40, 51, 20, 20) << false;
}

void TestWindowSystem::centredToThePixel()
{
    QFETCH(QRect, frame);
    QFETCH(bool, centred);
    QCOMPARE(centredIn(frame, QRect(0, 20, 100, 80)), centred);
}

void TestWindowSystem::aSecondaryWindowIsCentredByItsFrameOnItsFirstShowOnly()
{
    FakeWindowSystemInUse fake;
    DialogWindow window(QStringLiteral("Рекорды"), QSize(176, 224));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The frame, title bar included, stands centred, not the client area.
    QVERIFY2(centredIn(outerFrame(window, fake.system.frame), freeArea(window)),
             qPrintable(QStringLiteral("frame at %1,%2").arg(outerFrame(window, fake.system.frame).x())
                            .arg(outerFrame(window, fake.system.frame).y())));
    QCOMPARE(window.mapToGlobal(QPoint(0, 0)), centredClientCorner(QSize(176, 224), fake.system.frame, freeArea(window)));

    // Shown again, it comes back where the player left it.
    window.move(30, 40);
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), QPoint(30, 40));
}

void TestWindowSystem::aMessageBoxIsCentredByItsFrame()
{
    FakeWindowSystemInUse fake;
    QRect frame;
    QRect area;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        frame = outerFrame(*box, fake.system.frame);
        area = freeArea(*box);
        box->accept();
    });
    showErrorBox(nullptr, QStringLiteral("Файл Levels.txt не найден"));
    QVERIFY(frame.isValid());
    QVERIFY2(centredIn(frame, area), qPrintable(QStringLiteral("frame at %1,%2").arg(frame.x()).arg(frame.y())));
}

void TestWindowSystem::aSecondaryWindowTellsItsFrameFunctionsAtEveryShow()
{
    FakeWindowSystemInUse fake;
    DialogWindow window(QStringLiteral("Настройка"), QSize(176, 224));
    window.setObjectName(QStringLiteral("Editor"));
    for (int show = 0; show < 2; ++show) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.hide();
    }
    // A close box only: no system menu, minimise or maximise; read anew at each show,
    // since the platform window may be made anew.
    QCOMPARE(fake.system.hintsRead.size(), std::size_t{2});
    for (const auto& read : fake.system.hintsRead) {
        QCOMPARE(read.window, QStringLiteral("Editor"));
        QVERIFY(read.functions == FrameFunctions{});
    }
}

void TestWindowSystem::secondaryWindowsDrawTheirOwnFrameWhereTheWindowSystemAsks_data()
{
    QTest::addColumn<bool>("ownFrames");
    QTest::newRow("the window manager frames them") << false;
    QTest::newRow("nothing frames them (native Wayland)") << true;
}

void TestWindowSystem::secondaryWindowsDrawTheirOwnFrameWhereTheWindowSystemAsks()
{
    QFETCH(bool, ownFrames);
    FakeWindowSystemInUse fake;
    fake.system.ownFrames = ownFrames;
    DialogWindow window(QStringLiteral("Рекорды"), QSize(176, 224));
    const bool framed = window.findChild<OwnFrame*>() != nullptr;
    QCOMPARE(framed, ownFrames);
    QCOMPARE(window.size(), ownFrames ? QSize(176, 224).grownBy(OwnFrame::margins()) : QSize(176, 224));
    QCOMPARE(bool(window.windowFlags() & Qt::FramelessWindowHint), ownFrames);
}

void TestWindowSystem::aGrowingWindowMovesOnlyWhereTheProgramPlacesWindows()
{
    FakeWindowSystemInUse fake;
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect area = freeArea(window);
    window.move(area.right() - 250, area.top() + 40);
    QTRY_COMPARE(window.pos(), QPoint(area.right() - 250, area.top() + 40));
    const QPoint client = window.mapToGlobal(QPoint(0, 0));

    // 400 wide, it would reach past the right edge: the frame comes to touch it.
    const auto corner = clientCornerKeptOnScreen(&window, QSize(400, 100));
    QVERIFY(corner.has_value());
    QCOMPARE(corner->x() + 400 + fake.system.frame.right(), area.right() + 1);
    QCOMPARE(corner->y(), client.y());
    // Where it fits, it stays.
    QVERIFY(!clientCornerKeptOnScreen(&window, QSize(200, 100)).has_value());

    // A compositor places windows itself: nothing is asked.
    fake.system.places = false;
    QVERIFY(!clientCornerKeptOnScreen(&window, QSize(400, 100)).has_value());
}

void TestWindowSystem::aSecondaryWindowIsMinimisedOnlyWithItsOwner_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modeless (the records window)") << false;
    QTest::newRow("modal (the level editor)") << true;
}

// A task bar minimises the main window; window managers offer minimise on dialogs too.
// Neither may leave one of the two shown without the other.
void TestWindowSystem::aSecondaryWindowIsMinimisedOnlyWithItsOwner()
{
    QFETCH(bool, modal);
    FakeWindowSystemInUse fake;
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    DialogWindow window(QStringLiteral("Настройка"), QSize(176, 224));
    window.setModal(modal);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Minimised alone, it comes straight back.
    window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());

    // The owner minimised: the window goes with it, and stays while the owner stays.
    owner.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(window.isMinimized());
    QTest::qWait(50);
    QVERIFY(window.isMinimized());

    // The owner restored: the window comes back with it.
    owner.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());

    // Closed, it follows the owner no more.
    window.hide();
    owner.setWindowState(Qt::WindowMinimized);
    QTest::qWait(50);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestWindowSystem)
#include "tst_window_system.moc"
