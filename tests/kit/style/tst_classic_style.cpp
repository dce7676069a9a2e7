// The classic look of the standard controls, read back from their pixels: menu check marks,
// the submenu arrow, square 3-D edges of push buttons and spin fields, message boxes with plain text buttons,
// and menus, boxes and tooltips that a desktop theme's fonts, colours and icons leave as they were.
#include "kit/ClassicStyle.h"
#include "kit/Look.h"
#include "kit/MessageBoxes.h"
#include "kit/SpinEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace brinova;

namespace {

// One ring of a 3-D edge: the top and left lines in one colour, the bottom and
// right lines in the other, the top-right and bottom-left corners taking the
// bottom-right colour, as the classic desktop draws them.
struct Ring {
    QColor topLeft;
    QColor bottomRight;
};

// The pixels of `image` that break the rings, outermost first; empty when the
// edge is exactly the classic one. A rounded corner shows up here.
QStringList edgeFaults(const QImage& image, const QList<Ring>& rings)
{
    QStringList faults;
    auto check = [&](int x, int y, const QColor& want) {
        const QColor got = image.pixelColor(x, y);
        if (got.rgb() != want.rgb() && faults.size() < 8)
            faults << QStringLiteral("(%1,%2) %3 not %4").arg(x).arg(y).arg(got.name(), want.name());
    };
    for (int k = 0; k < rings.size(); ++k) {
        const QRect r = image.rect().adjusted(k, k, -k, -k);
        for (int x = r.left(); x < r.right(); ++x)
            check(x, r.top(), rings[k].topLeft);
        for (int y = r.top(); y < r.bottom(); ++y)
            check(r.left(), y, rings[k].topLeft);
        for (int x = r.left(); x <= r.right(); ++x)
            check(x, r.bottom(), rings[k].bottomRight);
        for (int y = r.top(); y <= r.bottom(); ++y)
            check(r.right(), y, rings[k].bottomRight);
    }
    return faults;
}

// A widget rendered alone, in `style` when one is given, at `size` or else at the
// size it asks for in that style.
QImage render(QWidget& widget, QStyle* style, QSize size = {})
{
    if (style != nullptr)
        widget.setStyle(style);
    widget.resize(size.isValid() ? size : widget.sizeHint());
    return widget.grab().toImage();
}

// The pixels of `image` in `colour`, left of column `right`.
int pixelsIn(const QImage& image, const QColor& colour, int right)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < right; ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

}  // namespace

class ClassicStyleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void checkMarkOnlyWhereChecked_data();
    void checkMarkOnlyWhereChecked();
    void submenuArrowIsTheClassicTriangle();
    void submenuOpensBesideItsEntry();
    void squareEdges_data();
    void squareEdges();
    void messageBoxesHavePlainTextButtons_data();
    void messageBoxesHavePlainTextButtons();
    // Last: it leaves a theme's settings behind until it puts the classic ones back.
    void themeSettingsLeaveTheLookAlone();

private:
    // Qt's rounded default style, with which each check must find the fault it is for.
    std::unique_ptr<QStyle> m_fusion{QStyleFactory::create(QStringLiteral("Fusion"))};
};

void ClassicStyleTest::initTestCase()
{
    useClassicStyle();
    QVERIFY(m_fusion != nullptr);
}

void ClassicStyleTest::checkMarkOnlyWhereChecked_data()
{
    QTest::addColumn<bool>("classic");
    QTest::newRow("the game's style") << true;
    QTest::newRow("Fusion draws a box on the unchecked entry") << false;
}

void ClassicStyleTest::checkMarkOnlyWhereChecked()
{
    QFETCH(bool, classic);

    // The same caption three times: a plain entry, and an unchecked and a checked
    // one as the "Выкл" and "Вкл" pairs and the level entries are.
    QMenu menu;
    QAction* plain = menu.addAction(QStringLiteral("Выкл"));
    QAction* unchecked = menu.addAction(QStringLiteral("Выкл"));
    unchecked->setCheckable(true);
    QAction* checked = menu.addAction(QStringLiteral("Выкл"));
    checked->setCheckable(true);
    checked->setChecked(true);
    const QImage image = render(menu, classic ? nullptr : m_fusion.get());
    auto entry = [&](QAction* action) { return image.copy(menu.actionGeometry(action)); };
    const QImage bare = entry(plain);
    const QImage mark = entry(checked);

    QCOMPARE(entry(unchecked) == bare, classic);
    QVERIFY(mark != bare);
    if (classic) {
        // The checked entry differs from the plain one only left of the caption (its
        // first column off the menu face: the letters' edges are smoothed), where it
        // shows a mark in the text colour on the menu face.
        int captionLeft = 0;
        while (captionLeft < bare.width() &&
               pixelsIn(bare, look::buttonFace(), captionLeft + 1) == bare.height() * (captionLeft + 1))
            ++captionLeft;
        QVERIFY(captionLeft > 0 && captionLeft < bare.width());
        const QRect caption(captionLeft, 0, bare.width() - captionLeft, bare.height());
        QCOMPARE(mark.copy(caption), bare.copy(caption));
        QVERIFY(pixelsIn(mark, look::windowText(), captionLeft) > 4);
    }
}

// The box around the pixels of `image` in `colour`; empty when there are none.
QRect boxOf(const QImage& image, const QColor& colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == colour.rgb())
                box |= QRect(x, y, 1, 1);
    return box;
}

// The pixels of `image` in `colour`, as rows of '#' (the colour) and '.', from the first
// to the last row and column that hold any.
QStringList shapeIn(const QImage& image, const QColor& colour)
{
    const QRect box = boxOf(image, colour);
    QStringList rows;
    for (int y = box.top(); y <= box.bottom() && !box.isNull(); ++y) {
        QString row;
        for (int x = box.left(); x <= box.right(); ++x)
            row += image.pixelColor(x, y).rgb() == colour.rgb() ? QLatin1Char('#') : QLatin1Char('.');
        rows << row;
    }
    return rows;
}

// As the game menu: a plain entry, and the Levels entry that opens a submenu.
struct MenuWithSubmenu {
    QMenu menu;
    QMenu levels{QStringLiteral("Уровни")};
    QAction* entry = nullptr;

    MenuWithSubmenu()
    {
        menu.addAction(QStringLiteral("Новая"));
        levels.addAction(QStringLiteral("Новичок"));
        entry = menu.addMenu(&levels);
    }
};

void ClassicStyleTest::submenuArrowIsTheClassicTriangle()
{
    MenuWithSubmenu m;
    const QImage image = render(m.menu, nullptr);
    const QRect place = m.menu.actionGeometry(m.entry);
    // Right of the caption only the arrow is drawn, in the text colour.
    const QRect right(place.left() + place.width() * 3 / 4, place.top(), place.width() / 4, place.height());
    const QStringList arrow = shapeIn(image.copy(right), look::windowText());
    const QStringList classic{"#...", "##..", "###.", "####", "###.", "##..", "#..."};
    QVERIFY2(arrow == classic, qPrintable(arrow.join(QLatin1Char(' '))));
    // Its tip on the middle row of the entry, its right end a fixed step from the entry's.
    const QRect box = boxOf(image.copy(right), look::windowText()).translated(right.topLeft());
    QCOMPARE(box.center().y() - place.top(), (place.height() - 1) / 2);
    QCOMPARE(place.right() - box.right(), 10);
}

void ClassicStyleTest::submenuOpensBesideItsEntry()
{
    MenuWithSubmenu m;
    m.menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&m.menu));
    m.menu.setActiveAction(m.entry);
    QTest::keyClick(&m.menu, Qt::Key_Right);
    QVERIFY(QTest::qWaitForWindowExposed(&m.levels));
    const QPoint entryCorner = m.menu.mapToGlobal(m.menu.actionGeometry(m.entry).topRight());
    // The submenu's frame overlaps the menu's by 4 pixels and its first entry stands level
    // with the entry that opened it, as the classic menus have it (Qt 6.8 moved it a pixel left).
    QCOMPARE(m.levels.geometry().left() - m.menu.geometry().right(), -4);
    QCOMPARE(m.levels.geometry().top() - entryCorner.y(), -3);
}

void ClassicStyleTest::squareEdges_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("classic");

    QTest::newRow("push button") << "push button" << true;
    QTest::newRow("spin field") << "spin field" << true;
    QTest::newRow("Fusion rounds the push button") << "push button" << false;
    QTest::newRow("Fusion rounds the spin field") << "spin field" << false;
}

void ClassicStyleTest::squareEdges()
{
    QFETCH(QString, control);
    QFETCH(bool, classic);

    QStyle* style = classic ? nullptr : m_fusion.get();
    QImage image;
    QList<Ring> rings;
    if (control == QLatin1String("push button")) {
        // As the editor's "Добавить уровень": raised like the game's own OK buttons.
        QPushButton button(QStringLiteral("Добавить уровень"));
        button.setAutoDefault(false);
        image = render(button, style, QSize(129, 25));
        rings = {{look::buttonLight(), look::buttonDarkShadow()}, {look::buttonFace(), look::buttonShadow()}};
    } else {
        // As the editor's fields: a lowered field edge around the text and the arrows.
        SpinEdit field(3, 100, 3);
        image = render(field, style, QSize(49, 22));
        rings = {{look::buttonShadow(), look::buttonLight()}, {look::buttonDarkShadow(), look::buttonFace()}};
    }

    const QStringList faults = edgeFaults(image, rings);
    if (classic)
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    else
        QVERIFY(!faults.isEmpty());
}

void ClassicStyleTest::messageBoxesHavePlainTextButtons_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("title");
    QTest::newRow("error box") << true << "Brinova";
    QTest::newRow("information box") << false << "Information";
}

void ClassicStyleTest::messageBoxesHavePlainTextButtons()
{
    QFETCH(bool, error);
    QFETCH(QString, title);

    // The box is modal: it is read while it is open, then closed with its button
    // whatever it showed, so a fault cannot leave the test waiting on it.
    QString seenTitle;
    QStringList buttons;
    QStringList buttonsWithIcons;
    QTimer::singleShot(0, this, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(window); shown != nullptr && shown->isVisible())
                box = shown;
        }
        if (box == nullptr)
            return;
        seenTitle = box->windowTitle();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
            if (!button->icon().isNull())
                buttonsWithIcons << button->text();
        }
        box->done(QMessageBox::Ok);
    });
    if (error)
        showErrorBox(nullptr, QStringLiteral("File not found"));
    else
        showInformationBox(nullptr, QStringLiteral("Очень много мин!"));

    QCOMPARE(seenTitle, title);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(buttonsWithIcons, QStringList{});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

namespace {

// A box as the player sees it, read while it is open and then closed.
QImage shownBox(bool error)
{
    QImage seen;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->grab().toImage();
            box->done(QMessageBox::Ok);
        }
    });
    if (error)
        showErrorBox(nullptr, QStringLiteral("File not found"));
    else
        showInformationBox(nullptr, QStringLiteral("Очень много мин!"));
    return seen;
}

// What a desktop theme could change in the game's menus, boxes and tooltips, as pictures.
struct Seen {
    QImage gameMenu;
    QImage nameFieldMenu;
    QImage informationBox;
    QImage errorBox;
    QImage toolTip;

    static Seen now()
    {
        Seen look;
        // As the game menu: its five entries, one of them opening the Levels submenu.
        QMenu menu;
        QMenu levels(QStringLiteral("Уровни"));
        menu.addAction(QStringLiteral("Новая"));
        menu.addMenu(&levels);
        for (const char* caption : {"Настройка", "Чемпионы", "Выход"})
            menu.addAction(QString::fromUtf8(caption));
        look.gameMenu = render(menu, nullptr);

        QLineEdit field(QStringLiteral("Иван"));
        std::unique_ptr<QMenu> context(field.createStandardContextMenu());
        look.nameFieldMenu = render(*context, nullptr);

        look.informationBox = shownBox(false);
        look.errorBox = shownBox(true);

        // The name field's refusal is a tooltip.
        QToolTip::showText(QPoint(100, 100), QStringLiteral("Только буквы, цифры и пробел"));
        QWidget* tip = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        }
        if (tip != nullptr)
            look.toolTip = tip->grab().toImage();
        QToolTip::hideText();
        return look;
    }
};

// A picture of `size` for an icon theme, in a colour no classic picture has.
void writeThemePicture(const QString& path, int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(QColor(0xFF, 0x00, 0xFF));
    QVERIFY(picture.save(path));
}

}  // namespace

void ClassicStyleTest::themeSettingsLeaveTheLookAlone()
{
    const Seen classic = Seen::now();
    QVERIFY(!classic.informationBox.isNull() && !classic.errorBox.isNull() && !classic.toolTip.isNull());

    // What GTK's or KDE's platform theme does before the program sets its style: the
    // desktop's large font for the program and for kinds of control, its own tooltip
    // colours, and an icon theme that has the message signs and the edit pictures.
    const QFont large(QStringLiteral("DejaVu Sans"), 14);
    QApplication::setFont(large);
    for (const char* kind : {"QMenu", "QMessageBox", "QLabel", "QPushButton", "QTipLabel"})
        QApplication::setFont(large, kind);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
    tips.setColor(QPalette::ToolTipText, QColor(0xFF, 0xFF, 0xFF));
    QToolTip::setPalette(tips);
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    const QString theme = icons.filePath(QStringLiteral("desktop"));
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/48x48")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=desktop\nDirectories=48x48\n\n[48x48]\nSize=48\nType=Fixed\n");
    index.close();
    for (const char* name : {"dialog-information", "dialog-error", "edit-undo", "edit-redo", "edit-cut", "edit-copy",
                             "edit-paste", "edit-delete", "edit-select-all"})
        writeThemePicture(theme + QStringLiteral("/48x48/%1.png").arg(QLatin1String(name)), 48);
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(QStringLiteral("desktop"));
    QVERIFY(QIcon::hasThemeIcon(QStringLiteral("dialog-information")));

    useClassicStyle();
    const Seen themed = Seen::now();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    useClassicStyle();

    QCOMPARE(themed.gameMenu.size(), classic.gameMenu.size());
    QVERIFY(themed.gameMenu == classic.gameMenu);
    QCOMPARE(themed.nameFieldMenu.size(), classic.nameFieldMenu.size());
    QVERIFY(themed.nameFieldMenu == classic.nameFieldMenu);
    QCOMPARE(themed.informationBox.size(), classic.informationBox.size());
    QVERIFY(themed.informationBox == classic.informationBox);
    QCOMPARE(themed.errorBox.size(), classic.errorBox.size());
    QVERIFY(themed.errorBox == classic.errorBox);
    QCOMPARE(themed.toolTip.size(), classic.toolTip.size());
    QVERIFY(themed.toolTip == classic.toolTip);
}

QTEST_MAIN(ClassicStyleTest)
#include "tst_classic_style.moc"
