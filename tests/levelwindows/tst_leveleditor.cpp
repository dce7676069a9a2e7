// The level editor: its controls, the whole-number fields, the two checks and the bytes it appends.
#include "LevelsFixture.h"
#include "tests/support/ActiveWindow.h"

#include "levelwindows/LevelEditor.h"
#include "levelsfile/LevelsFile.h"
#include "kit/NameEdit.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/SpinEdit.h"
#include "kit/ClassicStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

using namespace brinova;
using namespace brinova::test;

namespace {

// The third line of every entry the editor appends: twelve spaces for an empty holder, then CR LF.
const QByteArray Holderless = QByteArray(12, ' ') + "\r\n";

}  // namespace

// Each test gets a fresh directory holding threeLevels, a records window, and an editor. The
// editor's callback records the name and level number it hands over after a successful append.
class TestLevelEditor : public QObject {
    Q_OBJECT

private slots:
    // The windows are drawn in the program's own style, as the player sees them.
    void initTestCase() { useClassicStyle(); }
    void init();
    void cleanup();

    void controlsStandWhereDesigned();
    void focusGoesThroughFieldsInDesignedOrder();
    void arrowsStopAtBounds();
    void addLevel_data();
    void addLevel();
    void keepsFieldsBetweenOpenings();
    void fileErrorKeepsEditorOpenAndAddsNothing();
    void nameFieldKeepsWhatFileCanHold_data();
    void nameFieldKeepsWhatFileCanHold();

private:
    template <typename T>
    T* control(const char* name) const
    {
        // The editor builds its controls when first shown; a test may look before that.
        m_editor->ensureBuilt();
        // Finds a child by its designed object name and type. A wrong name or type gives nullptr.
        return m_editor->findChild<T*>(QString::fromLatin1(name));
    }
    void openEditor();
    void clickAdd();

    std::unique_ptr<LevelsDirectory> m_dir;
    std::unique_ptr<RecordsWindow> m_records;
    std::unique_ptr<LevelEditor> m_editor;
    // One name per accepted level. It stays empty while the editor refuses or the file fails.
    QStringList m_menuEntries;
    // The level numbers handed with them: where the file put each level.
    QList<int> m_menuNumbers;
};

void TestLevelEditor::init()
{
    m_dir = std::make_unique<LevelsDirectory>();
    m_dir->writeLevels(threeLevels());
    m_records = std::make_unique<RecordsWindow>();
    m_menuEntries.clear();
    m_menuNumbers.clear();
    m_editor = std::make_unique<LevelEditor>(*m_records, [this](const QString& name, int number) {
        m_menuEntries << name;
        m_menuNumbers << number;
    });
}

void TestLevelEditor::cleanup()
{
    // The editor is destroyed before the records window it was given as a reference.
    m_editor.reset();
    m_records.reset();
    m_dir.reset();
}

void TestLevelEditor::openEditor()
{
    m_editor->show();
    m_editor->activateWindow();
    // Waiting until the editor is active lets key events reach the focused field.
    QVERIFY(brinova::test::waitUntilActive(m_editor.get()));
}

void TestLevelEditor::clickAdd()
{
    auto* button = control<QPushButton>("Button2");
    // A real mouse click at the button's centre, so focus moves off the field the way a player's
    // click moves it.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TestLevelEditor::controlsStandWhereDesigned()
{
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Настройка"));
    // The window has a fixed size. Every control must sit on Panel1.
    QCOMPARE(m_editor->size(), QSize(176, 224));
    QCOMPARE(control<QFrame>("Panel1")->geometry(), QRect(8, 8, 161, 209));

    const struct {
        const char* name;
        QRect geometry;
        QString text;
    } designed[] = {
        {"Label4", {16, 16, 22, 13}, "Имя"},        {"Edit1", {56, 8, 89, 21}, ""},
        {"Label3", {16, 48, 41, 13}, "Глубина"},    {"SpinEdit1", {96, 40, 49, 22}, "3"},
        {"Label1", {16, 80, 38, 13}, "Высота"},     {"SpinEdit2", {96, 72, 49, 22}, "3"},
        {"Label2", {16, 112, 39, 13}, "Ширина"},    {"SpinEdit3", {96, 104, 49, 22}, "3"},
        {"Label5", {16, 144, 29, 13}, "Мины"},      {"SpinEdit4", {96, 136, 49, 22}, "1"},
        {"Bevel1", {24, 168, 113, 9}, ""},          {"Button2", {16, 176, 129, 25}, "Добавить уровень"},
    };
    for (const auto& item : designed) {
        QWidget* widget = control<QWidget>(item.name);
        QVERIFY2(widget != nullptr, item.name);
        QCOMPARE(widget->parentWidget(), control<QWidget>("Panel1"));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), item.text);
            // Labels are checked by position, minimum size and whether their text fits, not by
            // exact geometry, since the font in use may be wider.
            checkLabelShowsWholeText(label, item.geometry);
            continue;
        }
        QCOMPARE(widget->geometry(), item.geometry);
        QString text;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
        } else if (auto* spin = qobject_cast<SpinEdit*>(widget)) {
            text = spin->text();
        }
        // Spin fields start at 3, 3, 3 and 1. Edit1 is neither a button nor a spin field, so its
        // text is compared as empty.
        QCOMPARE(text, item.text);
    }

    const struct {
        const char* name;
        int min, max;
    } bounds[] = {{"SpinEdit1", 3, 100}, {"SpinEdit2", 3, 20}, {"SpinEdit3", 3, 20}, {"SpinEdit4", 1, 10000}};
    for (const auto& item : bounds) {
        QCOMPARE(control<SpinEdit>(item.name)->minValue(), item.min);
        QCOMPARE(control<SpinEdit>(item.name)->maxValue(), item.max);
    }
    QVERIFY(control<NameEdit>("Edit1") != nullptr);
    // An auto-default button in a dialog could be pressed by Enter from a field.
    QVERIFY(!control<QPushButton>("Button2")->autoDefault());
}

void TestLevelEditor::focusGoesThroughFieldsInDesignedOrder()
{
    openEditor();
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        QWidget* focused = QApplication::focusWidget();
        // A spin field's focus sits on its unnamed inner line edit, so the walk goes up to the
        // named ancestor.
        while (focused != nullptr && focused->objectName().isEmpty()) {
            focused = focused->parentWidget();  // the spin field's inner line edit
        }
        QVERIFY(focused != nullptr);
        order << focused->objectName();
        // Tab goes to whatever holds focus, which may be that inner edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Edit1 comes after the three size fields in the focus order.
    QCOMPARE(order, (QStringList{"SpinEdit1", "SpinEdit2", "SpinEdit3", "Edit1", "SpinEdit4", "Button2"}));
}

void TestLevelEditor::arrowsStopAtBounds()
{
    openEditor();
    auto* depth = control<SpinEdit>("SpinEdit1");
    typeOver(depth, "99");
    QTest::keyClick(depth, Qt::Key_Up);
    QTest::keyClick(depth, Qt::Key_Up);
    // From 99, two Up presses stop at 100, not 101. From 4, two Down presses stop at 3, and the
    // text shows "3".
    QCOMPARE(depth->value(), 100);
    typeOver(depth, "4");
    QTest::keyClick(depth, Qt::Key_Down);
    QTest::keyClick(depth, Qt::Key_Down);
    QCOMPARE(depth->value(), 3);
    QCOMPARE(depth->text(), QStringLiteral("3"));
}

void TestLevelEditor::addLevel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("numbers");  // typed into the depth, rows, columns and mines fields; empty keeps the field's text
    QTest::addColumn<QString>("message");      // the information box, or empty when accepted
    QTest::addColumn<QByteArray>("appended");

    // The name is checked before the mines: an empty name with 27 mines shows only the name
    // message. A 3x3x3 level has 27 cells, so 27 mines is refused and 26 accepted.
    QTest::newRow("empty name and too many mines: only the name message")
        << "" << QStringList{"3", "3", "3", "27"} << "Необходимо ввести имя уровня!" << QByteArray();
    QTest::newRow("27 mines in 3x3x3 refused")
        << "Куб" << QStringList{"3", "3", "3", "27"} << "Очень много мин!" << QByteArray();
    QTest::newRow("26 mines in 3x3x3 accepted")
        << "Куб" << QStringList{"3", "3", "3", "26"} << ""
        << QByteArray("\xCA\xF3\xE1\r\n3 3 3 26 09999\r\n") + Holderless;
    // Out-of-range values are clamped to the bounds. Depth 150 gives 100; -5, 0 and 2 give 3; 0
    // mines gives 1.
    QTest::newRow("150 typed into depth gives 100")
        << "Deep" << QStringList{"150", "3", "3", "1"} << "" << QByteArray("Deep\r\n100 3 3 1 09999\r\n") + Holderless;
    QTest::newRow("values under the bounds give the lower bounds")
        << "Low" << QStringList{"-5", "0", "2", "0"} << "" << QByteArray("Low\r\n3 3 3 1 09999\r\n") + Holderless;
    QTest::newRow("emptied mines field gives 1")
        << "Empty" << QStringList{"5", "8", "8", ""} << "" << QByteArray("Empty\r\n5 8 8 1 09999\r\n") + Holderless;
    QTest::newRow("a lone sign reads as the lower bound")
        << "Sign" << QStringList{"4", "4", "4", "-"} << "" << QByteArray("Sign\r\n4 4 4 1 09999\r\n") + Holderless;
    // The name bytes are written in Windows-1251, and the holder line stays blank.
    QTest::newRow("a 12-character name written whole")
        << "Ёлка Ёлка 12" << QStringList{"5", "8", "8", "30"} << ""
        << QByteArray("\xA8\xEB\xEA\xE0 \xA8\xEB\xEA\xE0 12\r\n5 8 8 30 09999\r\n") + Holderless;
    QTest::newRow("the largest level takes 10000 mines")
        << "Max" << QStringList{"100", "20", "20", "10000"} << ""
        << QByteArray("Max\r\n100 20 20 10000 09999\r\n") + Holderless;
    // A value far beyond the int range still comes out as the upper bound, 10000.
    QTest::newRow("more than 10000 mines typed gives 10000")
        << "Max" << QStringList{"100", "20", "20", "99999999999"} << ""
        << QByteArray("Max\r\n100 20 20 10000 09999\r\n") + Holderless;
}

void TestLevelEditor::addLevel()
{
    QFETCH(QString, name);
    QFETCH(QStringList, numbers);
    QFETCH(QString, message);
    QFETCH(QByteArray, appended);

    openEditor();
    const QByteArray before = m_dir->levelsBytes();
    // The records window has three labels per level, so rowsBefore / 3 + 1 is the new level's
    // number: 9 labels give level 4.
    const int rowsBefore = m_records->rowLabels().size();
    // An empty name leaves the field as it started, which is empty in a fresh editor.
    if (!name.isEmpty()) {
        typeOver(control<QWidget>("Edit1"), name);
    }
    const char* spins[] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"};
    for (int i = 0; i < 4; ++i) {
        // An empty entry in `numbers` empties that field through typeOver. This is how the emptied
        // mines field is entered.
        typeOver(control<QWidget>(spins[i]), numbers[i]);
    }
    // The last field still holds the focus: the click itself must bring it into range.
    clickAdd();

    if (!message.isEmpty()) {
        // A refusal shows one box titled Information. The file, the records rows and the callback
        // are left untouched, and the editor stays open with the name still in it.
        QCOMPARE(m_dir->boxes, QStringList{"Information|" + message});
        QCOMPARE(m_dir->levelsBytes(), before);
        QVERIFY(m_editor->isVisible());
        QCOMPARE(control<QLineEdit>("Edit1")->text(), name);
        QCOMPARE(m_records->rowLabels().size(), rowsBefore);
        QVERIFY(m_menuEntries.isEmpty());
        return;
    }
    QVERIFY(m_dir->boxes.isEmpty());
    QCOMPARE(m_dir->levelsBytes(), before + appended);
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_menuEntries, QStringList{name});
    QCOMPARE(m_menuNumbers, QList<int>{rowsBefore / 3 + 1});
    QCOMPARE(m_records->rowLabels().size(), rowsBefore + 3);
    // The new level's labels start at rowsBefore: its name first, its time 9999 third.
    QCOMPARE(m_records->rowLabels()[rowsBefore]->text(), name);
    QCOMPARE(m_records->rowLabels()[rowsBefore + 2]->text(), QStringLiteral("9999"));
}

void TestLevelEditor::keepsFieldsBetweenOpenings()
{
    openEditor();
    typeOver(control<QWidget>("Edit1"), "Again");
    typeOver(control<QWidget>("SpinEdit1"), "150");
    typeOver(control<QWidget>("SpinEdit4"), "7");
    clickAdd();
    QVERIFY(!m_editor->isVisible());

    openEditor();
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("Again"));
    // After an accepted add, reopening shows the clamped value 100 instead of the typed 150. The
    // name and mines are kept too.
    QCOMPARE(control<SpinEdit>("SpinEdit1")->text(), QStringLiteral("100"));
    QCOMPARE(control<SpinEdit>("SpinEdit4")->text(), QStringLiteral("7"));
}

void TestLevelEditor::fileErrorKeepsEditorOpenAndAddsNothing()
{
    openEditor();
    typeOver(control<QWidget>("Edit1"), "Lost");
    // The file disappears after the editor opened, so the append itself fails.
    m_dir->removeLevels();
    const int rowsBefore = m_records->rowLabels().size();

    clickAdd();

    // The box says the file holds no new level.
    QCOMPARE(m_dir->boxes, QStringList{QStringLiteral("Brinova|File not found. Уровень не добавлен.")});
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_records->rowLabels().size(), rowsBefore);
    QVERIFY(m_menuEntries.isEmpty());
    // No bytes reach a Levels.txt.
    QVERIFY(m_dir->levelsBytes().isEmpty());
}

void TestLevelEditor::nameFieldKeepsWhatFileCanHold_data()
{
    QTest::addColumn<QString>("start");  // typed first
    QTest::addColumn<bool>("atHome");    // the cursor goes to the start of the field before the input
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("how");    // "typed", or the keys that paste it
    QTest::addColumn<QString>("expected");

    // The name field accepts only characters Windows-1251 can store, up to 12 of them. Pasted text
    // is first cleared of characters it cannot store, including tabs and line ends, and then cut
    // to the room left.
    QTest::newRow("typed Cyrillic, Latin and the euro sign") << "" << false << "Ёж € Ann" << "typed" << "Ёж € Ann";
    QTest::newRow("typed Greek letter refused") << "Ab" << false << "Ω" << "typed" << "Ab";
    QTest::newRow("typed emoji refused") << "Ab" << false << "😀" << "typed" << "Ab";
    QTest::newRow("13th character refused") << "АБВГДЕЖЗИЙКЛ" << false << "М" << "typed" << "АБВГДЕЖЗИЙКЛ";
    QTest::newRow("13th character refused at the start") << "АБВГДЕЖЗИЙКЛ" << true << "М" << "typed"
                                                         << "АБВГДЕЖЗИЙКЛ";
    QTest::newRow("pasted storable text") << "Ab" << false << "Вася" << "Ctrl+V" << "AbВася";
    QTest::newRow("long paste into an empty field keeps the first 12")
        << "" << false << "Иван Петрович Сидоров" << "Ctrl+V" << "Иван Петрови";
    // Ten characters leave room for two, so "xyz" becomes "xy".
    QTest::newRow("paste beyond 12 characters cut") << "Abcdefghij" << false << "xyz" << "Ctrl+V" << "Abcdefghijxy";
    QTest::newRow("paste before the text cut to the room left")
        << "Ann" << true << "Мисс Мария Петровна" << "Shift+Insert" << "Мисс МариAnn";
    QTest::newRow("Chinese character dropped from a paste") << "Ab" << false << "Вася中" << "Ctrl+V" << "AbВася";
    QTest::newRow("tab and line end dropped from a paste") << "Ab" << false << "x\ty\r\n" << "Ctrl+V" << "Abxy";
    // The emoji goes first, then only one place is left, so just "x" is added.
    QTest::newRow("emoji dropped before the cut") << "Abcdefghijk" << false << "😀xyz" << "Ctrl+V" << "Abcdefghijkx";
    QTest::newRow("paste with nothing storable refused") << "Ab" << false << "中文" << "Ctrl+V" << "Ab";
    QTest::newRow("paste into a full field refused") << "АБВГДЕЖЗИЙКЛ" << false << "xyz" << "Ctrl+V"
                                                     << "АБВГДЕЖЗИЙКЛ";
}

void TestLevelEditor::nameFieldKeepsWhatFileCanHold()
{
    QFETCH(QString, start);
    QFETCH(bool, atHome);
    QFETCH(QString, input);
    QFETCH(QString, how);
    QFETCH(QString, expected);

    openEditor();
    auto* edit = control<NameEdit>("Edit1");
    typeOver(edit, start);
    // The starting text must go in whole, so any refusal comes from `input`.
    QVERIFY(edit->refusal().isEmpty());
    if (atHome)
        QTest::keyClick(edit, Qt::Key_Home);
    if (how == QLatin1String("typed")) {
        typeText(edit, input);
    } else {
        QApplication::clipboard()->setText(input);
        // `how` is read as a key sequence: Ctrl+V or Shift+Insert.
        QTest::keySequence(edit, QKeySequence(how));
    }

    QCOMPARE(edit->text(), expected);
    // `whole` is what the field would hold if nothing were dropped. It is input + start when the
    // cursor was at the start.
    const QString whole = atHome ? input + start : start + input;
    if (expected == whole) {
        QVERIFY(edit->refusal().isEmpty());
        return;
    }
    // The player is told what was left out, next to the field.
    QVERIFY(!edit->refusal().isEmpty());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), edit->refusal());
    // The next change that loses nothing takes the note away.
    QTest::keyClick(edit, Qt::Key_End);
    // Deleting a character loses nothing, so the refusal note is cleared.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(edit->refusal().isEmpty());
}

QTEST_MAIN(TestLevelEditor)
#include "tst_leveleditor.moc"
