// The records table and the record entry: rows, places, sizes, and the record written in place.
#include "LevelsFixture.h"
#include "tests/support/ActiveWindow.h"

#include "levelwindows/LevelEditor.h"
#include "levelsfile/Cp1251.h"
#include "levelsfile/LevelsFile.h"
#include "kit/NameEdit.h"
#include "levelwindows/RecordEntry.h"
#include "levelwindows/RecordsWindow.h"
#include "kit/ClassicStyle.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QWheelEvent>
#include <QToolTip>
#include <QtTest>

#include <filesystem>

using namespace brinova;
using namespace brinova::test;

namespace {

// A game on level `level` won in `elapsed` seconds against the record `record`,
// with the records window and the record entry window made as at start-up.
struct RecordScene {
    // The three values go straight into the game's fields; by the time this body runs, the members
    // below are already built, so the entry holds the game and records window it reads from.
    RecordScene(int level, int record, int elapsed)
    {
        game.LevelIndex = level;
        game.RecordTime = record;
        game.ElapsedSeconds = elapsed;
    }

    // Declaration order matters: game is made from window, and entry from game and records, so
    // each member must come after what it takes.
    FakeWindow window;
    Game game{window};
    RecordsWindow records;
    RecordEntry entry{game, records};
};

// Lays out level 1 of the file, 3x3x3 with its one mine drawn at (1, 1, 1), and
// lets the clock run `seconds`.
void startKnownGame(Game& game, int seconds)
{
    // Reads level 1 of the fixture's file by index; its sizes and mine count feed the board, and
    // its stored record becomes the time a win is compared against.
    const LevelNumbers level = ReadLevel(LevelsFileName, 1);
    game.RecordTime = level.RecordTime;
    game.LevelIndex = 1;
    // The board is allocated for the level's sizes before NewBoard lays out the mines in it.
    game.AllocateBoard(level.Depth, level.Rows, level.Cols);
    game.NewBoard(level.Depth, level.Rows, level.Cols, level.MineCount);
    game.StartGame();
    // Each tick adds one second to the game's clock, so a win right after this loop is timed at
    // `seconds`, e.g. 5 ticks give a 5-second win.
    for (int tick = 0; tick < seconds; ++tick) {
        game.TickClock();
    }
}

}  // namespace

// Each test runs in a fresh levels directory holding the three-level file, made by init and
// dropped by cleanup. Most tests read the records table through its row labels, where level k owns
// places 3k-3, 3k-2 and 3k-1 for name, holder and time.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    // The windows are drawn in the program's own style, as the player sees them.
    void initTestCase() { useClassicStyle(); }
    void init();
    void cleanup();

    void headerStandsWhereDesigned();
    void rowsFromFile_data();
    void rowsFromFile();
    void fullLengthNamesStayInTheirColumns_data();
    void fullLengthNamesStayInTheirColumns();
    void failedReadKeepsRowsMadeAndDesignedHeights_data();
    void failedReadKeepsRowsMadeAndDesignedHeights();
    void levelsAddedInOneRunStand16PixelsApart();
    void appendedRowBringsInLevelsAddedByAnotherCopy();
    void rowsTallerThanTheScreenScrollInsideThePanel();
    void recordEntryStandsWhereDesigned();
    void okWritesRecordThenTableAndRecordTime_data();
    void okWritesRecordThenTableAndRecordTime();
    void closeBoxSavesNothing();
    void betterRecordOfAnotherCopyIsKeptAndShown();
    void pastedLongNameIsSavedCutTo12();
    void failedSaveKeepsWindowOpenAndTableUnchanged_data();
    void failedSaveKeepsWindowOpenAndTableUnchanged();
    void sameFailureOnTheSecondOkClosesTheEntry();
    void nameOfOnlySpacesIsRefusedUnderTheField_data();
    void nameOfOnlySpacesIsRefusedUnderTheField();
    void recordOfALevelChangedUnderTheGameIsRefusedAndTheEntryCanBeLeft_data();
    void recordOfALevelChangedUnderTheGameIsRefusedAndTheEntryCanBeLeft();
    void fileOfForeignLineEndsGetsNoSecondBox();
    void openRecordsWindowShowsNewRecordAndNewLevelAtOnce();
    void fasterWinAsksForNameAndSavesIt();
    void equalTimeOffersNoEntry();

private:
    void openWithName(RecordEntry& entry, const QString& name);
    void clickOk(RecordEntry& entry);

    // Owns the levels directory for one test; it also gathers the message boxes shown, which tests
    // compare as strings.
    std::unique_ptr<LevelsDirectory> m_dir;
};

void TestRecords::init()
{
    // A new directory per test keeps files written by one test from reaching the next.
    // threeLevels() gives level 2 a record of 42 by a named holder and the other two levels 9999
    // with a blank holder.
    m_dir = std::make_unique<LevelsDirectory>();
    m_dir->writeLevels(threeLevels());
}

// Releases the directory so the next test starts from the new one its init makes.
void TestRecords::cleanup() { m_dir.reset(); }

void TestRecords::openWithName(RecordEntry& entry, const QString& name)
{
    // The entry must be shown and exposed before typing, so the key events reach a live field.
    entry.show();
    QVERIFY(QTest::qWaitForWindowExposed(&entry));
    auto* edit = entry.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    QVERIFY(edit != nullptr);
    // typeOver replaces whatever the field holds, and the check confirms the field took the name
    // as given, which matters because blank and long names are tested too.
    typeOver(edit, name);
    QCOMPARE(edit->text(), name);
}

void TestRecords::clickOk(RecordEntry& entry)
{
    // SpeedButton1 is the entry's OK button; it takes no focus, so it is pressed with a mouse
    // click at its centre rather than by a key.
    auto* ok = entry.findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"));
    QVERIFY(ok != nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
}

void TestRecords::headerStandsWhereDesigned()
{
    // Built without being shown, so no exposed window is needed for these checks.
    RecordsWindow records;
    // The header is made with the window's other controls.
    records.ensureBuilt();
    QCOMPARE(records.windowTitle(), QStringLiteral("Рекорды"));
    QCOMPARE(records.panel()->geometry().topLeft(), QPoint(8, 8));
    QCOMPARE(records.panel()->width(), 217);

    // Each header item with its designed geometry and text; an empty text marks a bevel. Bevel1
    // and Bevel2 stand 1000 pixels tall with left edges at 80 and 160, the column lines the rows
    // must stay left of.
    const struct {
        const char* name;
        QRect geometry;
        QString text;
    } header[] = {
        {"Label1", {0, 0, 80, 16}, "Игра"},     {"Bevel1", {80, 0, 25, 1000}, ""},
        {"Label2", {82, 0, 80, 16}, "Имя"},     {"Bevel2", {160, 0, 25, 1000}, ""},
        {"Label3", {162, 0, 55, 16}, "Время"},  {"Bevel3", {0, 16, 217, 25}, ""},
    };
    for (const auto& item : header) {
        auto* widget = records.panel()->findChild<QWidget*>(QString::fromLatin1(item.name));
        QVERIFY2(widget != nullptr, item.name);
        QCOMPARE(widget->geometry(), item.geometry);
        // Only labels carry text and style; bevels are checked by geometry alone.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), item.text);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pixelSize(), 9);
            QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::yellow));
            QVERIFY(label->autoFillBackground());
        }
    }
    // The header is no part of the table: only row labels count in the places.
    QCOMPARE(records.rowLabels().size(), 9);
}

void TestRecords::rowsFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("texts");  // name, holder, time per row
    QTest::addColumn<int>("clientHeight");

    // The window is the panel plus 8-pixel margins above and below: 19 + 17 per row + 16, so three
    // rows give 35 + 51 = 86.
    QTest::newRow("three levels, one won")
        << threeLevels()
        << QStringList{"Первый", QString(12, ' '), "9999", "Второй", "Мария       ", "42", "Третий", QString(12, ' '),
                       "9999"}
        << 35 + 17 * 3;
    // Two rows give 35 + 17 * 2 = 69; the time field 00007 is shown without leading zeros, as "7".
    QTest::newRow("two levels make 69 pixels")
        << levelEntry("A", "3 3 3 1 09999", QString(12, ' ')) + levelEntry("B", "3 3 3 2 00007", "Ann         ")
        << QStringList{"A", QString(12, ' '), "9999", "B", "Ann         ", "7"} << 69;
    // The name column shows only the first 12 characters of a longer name.
    QTest::newRow("a long name from a hand-edited file shows its first 12 characters")
        << levelEntry("Очень длинное имя", "3 3 3 1 09999", QString(12, ' '))
        << QStringList{"Очень длинно", QString(12, ' '), "9999"} << 35 + 17;
}

void TestRecords::rowsFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, texts);
    QFETCH(int, clientHeight);

    // Overwrites the file init wrote, so the window reads this row's file when it is constructed.
    m_dir->writeLevels(file);
    RecordsWindow records;

    // A readable file raises no message box.
    QVERIFY(m_dir->boxes.isEmpty());
    const QList<QLabel*>& labels = records.rowLabels();
    QCOMPARE(labels.size(), texts.size());
    // Each column's labels stand 3 pixels right of its start at 0, 80 or 160; rows start at y 19
    // below the header at a 17-pixel pitch, so place 4 (row 1, holder) sits at (83, 36).
    const int lefts[] = {3, 83, 163};
    for (int place = 0; place < labels.size(); ++place) {
        QLabel* label = labels[place];
        QCOMPARE(label->parentWidget(), records.panel());
        QCOMPARE(label->text(), texts[place]);
        QCOMPARE(label->x(), lefts[place % 3]);
        QCOMPARE(label->y(), 19 + 17 * (place / 3));
    }
    // Places 3k-2, 3k-1, 3k follow the panel's own creation order.
    QList<QLabel*> owned;
    for (QObject* child : records.panel()->children()) {
        // Header labels carry object names, so keeping only nameless labels leaves just the row
        // labels, in the order they were added to the panel.
        if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && label->objectName().isEmpty()) {
            owned << label;
        }
    }
    QCOMPARE(owned, labels);
    const int rows = labels.size() / 3;
    // The panel grows 17 pixels per row from 19, so three rows give 70.
    QCOMPARE(records.panel()->height(), 19 + 17 * rows);
    QCOMPARE(records.size(), QSize(233, clientHeight));

    // The rows are fitted to their texts in the window's font when it is first shown,
    // up to the line where their column ends.
    records.showRecords();
    QVERIFY(QTest::qWaitForWindowExposed(&records));
    // Where the three columns end: the bevel lines at 80 and 160, and the panel's last pixel at
    // 216.
    const int columnEnds[] = {80, 160, 216};
    for (int place = 0; place < labels.size(); ++place) {
        const QLabel* label = labels[place];
        const int room = columnEnds[place % 3] - label->x();
        // A label must be wide enough for its text, or fill all the room up to its column's end
        // when the text is wider than that.
        QVERIFY2(label->width() >= std::min(room, label->fontMetrics().horizontalAdvance(label->text())),
                 qPrintable(label->text()));
        // It must also stop strictly before that end, so a long text is clipped instead of being
        // drawn over the line.
        QVERIFY2(label->geometry().right() < columnEnds[place % 3], qPrintable(label->text()));
    }
}

void TestRecords::fullLengthNamesStayInTheirColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<int>("columnLine");  // nothing of the row may change right of it

    const QString wide(12, QChar(0x0416));  // Ж
    // The column line is 160, the bevel between holder and time, for holder rows, and 80 for
    // level-name rows.
    QTest::newRow("holder of twelve wide letters") << "A" << wide << 160;
    QTest::newRow("holder Жанна Шишкин") << "A" << "Жанна Шишкин" << 160;
    QTest::newRow("holder of twelve W") << "A" << "WWWWWWWWWWWW" << 160;
    QTest::newRow("level name of twelve wide letters") << wide << QString(12, ' ') << 80;
    QTest::newRow("level name of twelve W") << "WWWWWWWWWWWW" << QString(12, ' ') << 80;
}

void TestRecords::fullLengthNamesStayInTheirColumns()
{
    QFETCH(QString, name);
    QFETCH(QString, holder);
    QFETCH(int, columnLine);

    // The row as the table draws it, and the same row with the name or holder left
    // out: right of the column's line the two must be the same to the pixel.
    auto panelWith = [&](const QString& rowName, const QString& rowHolder) {
        // The tested row goes first, ahead of the three usual levels, so it is row 1 at y 19.
        m_dir->writeLevels(levelEntry(rowName, "3 3 3 1 00042", rowHolder) + threeLevels());
        RecordsWindow records;
        records.showRecords();
        if (!QTest::qWaitForWindowExposed(&records))
            return QImage();
        return records.panel()->grab().toImage();
    };
    // For a name row the comparison row swaps the name for "A"; for a holder row it keeps the name
    // and blanks the holder to 12 spaces.
    const bool nameTested = columnLine == 80;
    const QImage shown = panelWith(name, holder);
    const QImage without = panelWith(nameTested ? QStringLiteral("A") : name, nameTested ? holder : QString(12, ' '));
    QVERIFY(!shown.isNull() && shown.size() == without.size());
    const QRect firstRow(0, 19, shown.width(), 16);
    // Guards the pixel check below: if the text drew nothing, the two images would match
    // trivially.
    QVERIFY2(shown.copy(firstRow) != without.copy(firstRow), "the text is drawn at all");
    // The strip from the column line to the panel's right edge, across row 1's 16-pixel height,
    // must be identical in both images.
    const QRect rightOfLine(columnLine, 19, shown.width() - columnLine, 16);
    QVERIFY(shown.copy(rightOfLine) == without.copy(rightOfLine));
}

void TestRecords::failedReadKeepsRowsMadeAndDesignedHeights_data()
{
    QTest::addColumn<bool>("removeFile");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("rowsMade");

    QTest::newRow("missing file") << true << "Brinova|File not found." << 0;
    QTest::newRow("damaged numbers of level 2") << false << "Brinova|Invalid numeric input: уровень 2, строка 5." << 1;
}

void TestRecords::failedReadKeepsRowsMadeAndDesignedHeights()
{
    QFETCH(bool, removeFile);
    QFETCH(QString, box);
    QFETCH(int, rowsMade);

    if (removeFile) {
        m_dir->removeLevels();
    } else {
        m_dir->writeLevels(levelEntry("A", "3 3 3 1 09999", QString(12, ' '))
                           + levelEntry("B", "3 3 x 1 09999", QString(12, ' ')));
    }
    RecordsWindow records;

    // Exactly one box is expected, carrying the read error.
    QCOMPARE(m_dir->boxes, QStringList{box});
    QCOMPARE(records.rowLabels().size(), 3 * rowsMade);
    // However much was read, the panel and window keep their designed heights, 113 and 113 + 16 =
    // 129, not the 19 + 17 per row a full read gives.
    QCOMPARE(records.panel()->height(), 113);
    QCOMPARE(records.size(), QSize(233, 129));
}

void TestRecords::levelsAddedInOneRunStand16PixelsApart()
{
    RecordsWindow records;
    // AppendRow takes a level's name and number; a new row starts with a blank 12-space holder and
    // 9999, like an unwon level.
    records.AppendRow(QStringLiteral("Новый"), 4);
    records.AppendRow(QStringLiteral("Ещё один уровень"), 5);

    const QList<QLabel*>& labels = records.rowLabels();
    QCOMPARE(labels.size(), 15);
    // The first appended row comes right after the three read rows, at 19 + 51 = 70; appended rows
    // then follow 16 pixels apart, not 17.
    const int firstAdded = 19 + 17 * 3;
    const struct {
        int place;
        int left, top;
        QString text;
    } added[] = {
        {9, 3, firstAdded, "Новый"},         {10, 83, firstAdded, QString(12, ' ')},
        {11, 163, firstAdded, "9999"},       {12, 3, firstAdded + 16, "Ещё один уро"},
        {13, 83, firstAdded + 16, QString(12, ' ')}, {14, 163, firstAdded + 16, "9999"},
    };
    for (const auto& item : added) {
        QCOMPARE(labels[item.place]->pos(), QPoint(item.left, item.top));
        QCOMPARE(labels[item.place]->text(), item.text);
    }
    // Panel: 70 + 2 * 16 = 102; window: 102 + 16 = 118, i.e. 35 + 51 + 32.
    QCOMPARE(records.panel()->height(), firstAdded + 32);
    QCOMPARE(records.size(), QSize(233, 35 + 17 * 3 + 32));
}

void TestRecords::appendedRowBringsInLevelsAddedByAnotherCopy()
{
    RecordsWindow records;
    // Another copy added "Чужой" with a record already won; then ours, "Свой", came last.
    m_dir->writeLevels(threeLevels() + levelEntry("Чужой", "3 3 3 1 00031", "Oleg        ")
                       + levelEntry("Свой", "3 3 3 1 09999", QString(12, ' ')));
    // Appending level 5 reads the file again, so level 4, written by the other copy, appears too,
    // with its holder and time.
    records.AppendRow(QStringLiteral("Свой"), 5);

    // rowCount counts levels; rowTexts takes a 1-based level number.
    QCOMPARE(records.rowCount(), 5);
    QCOMPARE(records.rowTexts(4), (QStringList{"Чужой", "Oleg        ", "31"}));
    QCOMPARE(records.rowTexts(5), (QStringList{"Свой", QString(12, ' '), "9999"}));
    const QList<QLabel*> labels = records.rowLabels();
    QCOMPARE(labels.size(), 15);
    // Level 5's name label stands 16 pixels below level 4's row at 70, so at 86.
    QCOMPARE(labels[12]->pos(), QPoint(3, 19 + 17 * 3 + 16));
    // Level 5's record lands in level 5's row.
    records.SetRecord(5, QStringLiteral("Ann         "), 8);
    QCOMPARE(labels[13]->text(), QStringLiteral("Ann         "));
    QCOMPARE(labels[14]->text(), QStringLiteral("8"));
    // The other copy's holder in level 4 is left untouched by level 5's record.
    QCOMPARE(labels[10]->text(), QStringLiteral("Oleg        "));
}

void TestRecords::rowsTallerThanTheScreenScrollInsideThePanel()
{
    // A hundred rows would need 35 + 1700 pixels; the checks below expect the window capped to the
    // screen and the rows scrolled.
    m_dir->writeLevels(numberedLevels(100));
    RecordsWindow records;
    records.showRecords();
    QVERIFY(QTest::qWaitForWindowExposed(&records));

    // The window keeps its width and its panel's margins, and stays on the screen.
    const QRect screen = records.screen()->availableGeometry();
    QVERIFY(records.height() < 35 + 17 * 100);
    QVERIFY(screen.contains(records.frameGeometry()));
    QCOMPARE(records.width(), 233);
    // The panel keeps its 8-pixel margins on every side, so it is 16 pixels shorter than the
    // window.
    QCOMPARE(records.panel()->geometry(), QRect(8, 8, 217, records.height() - 16));
    QScrollBar* bar = records.rowScrollBar();
    QVERIFY(bar->isVisible());
    // The scroll bar lies inside the panel rather than beside it, so the window keeps its width of
    // 233.
    QVERIFY(records.panel()->rect().contains(bar->geometry()));

    // The rows in view fill the panel from the top, at the designed pitch, and no further.
    auto checkRowsInView = [&](int firstLevel) {
        QCOMPARE(records.firstShownRow(), firstLevel);
        const QList<QLabel*> labels = records.rowLabels();
        // rowLabels here holds only the rows in view, and at least ten rows must fit.
        QVERIFY(labels.size() >= 3 * 10);
        for (int place = 0; place < labels.size(); ++place) {
            QCOMPARE(labels[place]->y(), 19 + 17 * (place / 3));
            QVERIFY(labels[place]->isVisible());
            // Each label shows the texts of the level it stands for: firstLevel plus its row in
            // view.
            QCOMPARE(labels[place]->text(), records.rowTexts(firstLevel + place / 3)[place % 3]);
            QVERIFY(labels[place]->geometry().bottom() < records.panel()->height());
        }
        // Another row at the next 17-pixel step would not fit, so the view holds as many rows as
        // the panel allows.
        QVERIFY(labels.last()->y() + 17 + 16 > records.panel()->height());
    };
    checkRowsInView(1);
    QTest::keyClick(&records, Qt::Key_End);
    // With n rows in view, End shows levels 100 - n + 1 to 100, so the last label is level 100's
    // time.
    const int rowsInView = static_cast<int>(records.rowLabels().size()) / 3;
    checkRowsInView(100 - rowsInView + 1);
    QCOMPARE(records.rowLabels().last()->text(), QStringLiteral("9999"));
    QCOMPARE(records.rowLabels()[records.rowLabels().size() - 3]->text(), QStringLiteral("L100"));

    // The wheel, passed on by the labels beneath the pointer, scrolls three rows a notch.
    QWheelEvent notchUp(QPointF(50, 50), records.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&records, &notchUp);
    // One notch up moves the first row shown back by three levels.
    checkRowsInView(100 - rowsInView + 1 - 3);

    // A record on a row out of view shows once it is scrolled to.
    records.SetRecord(1, QStringLiteral("Ann         "), 5);
    QTest::keyClick(&records, Qt::Key_Home);
    checkRowsInView(1);
    QCOMPARE(records.rowLabels()[1]->text(), QStringLiteral("Ann         "));
    QCOMPARE(records.rowLabels()[2]->text(), QStringLiteral("5"));
}

void TestRecords::recordEntryStandsWhereDesigned()
{
    // The scene's game values play no part in this layout check.
    RecordScene scene(1, 9999, 0);
    RecordEntry& entry = scene.entry;
    // Built as when first shown.
    entry.ensureBuilt();
    QCOMPARE(entry.windowTitle(), QStringLiteral("Запись рекорда"));
    QCOMPARE(entry.size(), QSize(256, 49));
    const struct {
        const char* name;
        QRect geometry;
    } designed[] = {{"Panel1", {8, 8, 241, 33}}, {"Label1", {12, 8, 53, 13}}, {"Edit1", {72, 6, 113, 21}},
                    {"SpeedButton1", {192, 8, 41, 17}}};
    for (const auto& item : designed) {
        auto* widget = entry.findChild<QWidget*>(QString::fromLatin1(item.name));
        QVERIFY2(widget != nullptr, item.name);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label is held to the fixture's whole-text check against its designed rectangle
            // instead of to an exact geometry.
            checkLabelShowsWholeText(label, item.geometry);
        } else {
            QCOMPARE(widget->geometry(), item.geometry);
        }
    }
    QCOMPARE(entry.findChild<QLabel*>("Label1")->text(), QStringLiteral("Ваше имя:"));
    QVERIFY(entry.findChild<NameEdit*>("Edit1") != nullptr);
    auto* ok = entry.findChild<QAbstractButton*>("SpeedButton1");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // With no focus of its own, clicking OK leaves the keyboard focus in the name field.
    QCOMPARE(ok->focusPolicy(), Qt::NoFocus);
    QVERIFY(entry.findChildren<QPushButton*>().isEmpty());  // no default button
}

void TestRecords::okWritesRecordThenTableAndRecordTime_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("name");
    // The 19 bytes are the five-digit time, CRLF, then the holder padded to 12 characters.
    QTest::addColumn<QByteArray>("stored");  // the 19 bytes from the level's time field on

    // 7 is stored as 00007, and "Ann" is padded with nine spaces.
    QTest::newRow("7 seconds, three letters, level 3") << 3 << 7 << "Ann" << QByteArray("00007\r\nAnn         ");
    QTest::newRow("41 seconds on level 2 held in 42") << 2 << 41 << "Пётр" << QByteArray("00041\r\n\xCF\xB8\xF2\xF0        ");
    // An empty name is stored as twelve spaces.
    QTest::newRow("empty name") << 1 << 120 << "" << QByteArray("00120\r\n            ");
    // Exactly 12 characters fill the holder with no padding.
    QTest::newRow("12 characters") << 1 << 9998 << "Абвгдежзийкл"
                                   << QByteArray("09998\r\n\xC0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB");
}

void TestRecords::okWritesRecordThenTableAndRecordTime()
{
    QFETCH(int, level);
    QFETCH(int, seconds);
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);

    RecordScene scene(level, 9999, seconds);
    // The whole file before OK, to prove that only the record's 19 bytes change.
    const QByteArray before = m_dir->levelsBytes();

    openWithName(scene.entry, name);
    clickOk(scene.entry);

    // A successful save shows no box and closes the entry.
    QVERIFY(m_dir->boxes.isEmpty());
    QVERIFY(!scene.entry.isVisible());
    const QByteArray after = m_dir->levelsBytes();
    QCOMPARE(after.size(), before.size());
    // Level k's time field follows the fourth space after its name line.
    int at = 0;
    // Passing 3k-2 carriage returns skips the three lines of each earlier level plus level k's
    // name line; for level 2 that is 4, leaving at just past the name line's CR.
    for (int crs = 0; crs < 3 * level - 2; ++at) {
        crs += before[at] == '\r' ? 1 : 0;
    }
    // The numbers line has four spaces before its time field, as in "3 3 3 1 09999", so at stops
    // on the field's first digit; the LF left after the CR is passed as not a space.
    for (int spaces = 0; spaces < 4; ++at) {
        spaces += before[at] == ' ' ? 1 : 0;
    }
    QCOMPARE(after.mid(at, 19), stored);
    // Everything before and after the field is byte for byte as before, and the file keeps its
    // size.
    QCOMPARE(after.left(at), before.left(at));
    QCOMPARE(after.mid(at + 19), before.mid(at + 19));

    // Level k's holder is place 3k-2 and its time 3k-1; the time shows without leading zeros.
    QCOMPARE(scene.records.rowLabels()[3 * level - 2]->text(), name.leftJustified(12, ' '));
    QCOMPARE(scene.records.rowLabels()[3 * level - 1]->text(), QString::number(seconds));
    // The game's record time becomes the saved time, so later wins are compared against it.
    QCOMPARE(scene.game.RecordTime, seconds);
}

void TestRecords::closeBoxSavesNothing()
{
    // Level 2 holds 42 by a named holder, and a win of 10 would beat it.
    RecordScene scene(2, 42, 10);
    const QByteArray before = m_dir->levelsBytes();

    openWithName(scene.entry, "Nobody");
    // Closed by the window's close box instead of OK.
    scene.entry.close();

    QVERIFY(!scene.entry.isVisible());
    QCOMPARE(m_dir->levelsBytes(), before);
    QCOMPARE(scene.game.RecordTime, 42);
    // Place 4 is level 2's holder, still the one read from the file.
    QCOMPARE(scene.records.rowLabels()[4]->text(), QStringLiteral("Мария       "));
    // The name stays for the next record.
    QCOMPARE(scene.entry.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("Nobody"));
}

void TestRecords::betterRecordOfAnotherCopyIsKeptAndShown()
{
    // This copy read level 2's record of 42 at start; another copy has since saved 5.
    RecordScene scene(2, 42, 30);
    // The file as the other copy left it: level 2's record is now 5, by another holder.
    const QByteArray theirs = levelEntry(QStringLiteral("Первый"), QStringLiteral("3 3 3 1 09999"), QString(12, ' '))
                            + levelEntry(QStringLiteral("Второй"), QStringLiteral("5 10 10 20 00005"),
                                         QStringLiteral("Борис       "))
                            + levelEntry(QStringLiteral("Третий"), QStringLiteral("4 9 9 15 09999"), QString(12, ' '));
    m_dir->writeLevels(theirs);

    openWithName(scene.entry, "Ann");
    clickOk(scene.entry);

    QVERIFY(m_dir->boxes.isEmpty());
    QVERIFY(!scene.entry.isVisible());
    // This win of 30 is slower than the 5 now in the file, so the file stays exactly as the other
    // copy wrote it.
    QCOMPARE(m_dir->levelsBytes(), theirs);
    // The table takes up the other copy's record in place of the 42 it showed.
    QCOMPARE(scene.records.rowLabels()[4]->text(), QStringLiteral("Борис       "));
    QCOMPARE(scene.records.rowLabels()[5]->text(), QStringLiteral("5"));
    // A later win of 10 s on this level no longer counts as a record.
    QCOMPARE(scene.game.RecordTime, 5);
}

void TestRecords::pastedLongNameIsSavedCutTo12()
{
    RecordScene scene(1, 9999, 33);
    // Starts from an empty field so the paste makes up its whole text.
    openWithName(scene.entry, QString());
    // Nineteen characters, seven more than the holder takes.
    QApplication::clipboard()->setText(QStringLiteral("Александра Петровна"));
    QTest::keyClick(scene.entry.findChild<QLineEdit*>("Edit1"), Qt::Key_V, Qt::ControlModifier);
    clickOk(scene.entry);

    const QString kept = QStringLiteral("Александра П");
    QVERIFY(!scene.entry.isVisible());
    // The file holds the time, CRLF and the first 12 characters encoded by EncodeCp1251, so the
    // rest of the paste is dropped.
    QVERIFY(m_dir->levelsBytes().contains("00033\r\n" + QByteArray::fromStdString(EncodeCp1251(kept.toStdString()))));
    // Place 1 is level 1's holder.
    QCOMPARE(scene.records.rowLabels()[1]->text(), kept);
}

void TestRecords::failedSaveKeepsWindowOpenAndTableUnchanged_data()
{
    QTest::addColumn<QByteArray>("broken");  // the file while OK is clicked; empty: no file
    QTest::addColumn<QString>("box");  // the error box, or how it starts

    // Without a file the box is the not-found error; a numbers line joined by underscores gives
    // another read error, of which only the start is checked.
    QTest::newRow("file removed") << QByteArray() << "Brinova|File not found.";
    QTest::newRow("numbers line of level 2 without its spaces")
        << levelEntry("Первый", "3 3 3 1 09999", QString(12, ' ')) + levelEntry("Второй", "5_10_10_20_00042", QString(12, ' '))
        << "Brinova|";
}

void TestRecords::failedSaveKeepsWindowOpenAndTableUnchanged()
{
    QFETCH(QByteArray, broken);
    QFETCH(QString, box);

    RecordScene scene(2, 42, 30);
    RecordEntry& entry = scene.entry;
    openWithName(entry, "Ann");

    // The file is broken only after the name is typed, so the failure meets the OK click.
    if (broken.isEmpty()) {
        m_dir->removeLevels();
    } else {
        m_dir->writeLevels(broken);
    }
    clickOk(entry);

    // One box, and the entry stays open for another try.
    QCOMPARE(m_dir->boxes.size(), 1);
    QVERIFY2(m_dir->boxes.first().startsWith(box), qPrintable(m_dir->boxes.first()));
    QVERIFY(entry.isVisible());
    // The save touched nothing: the bytes read back empty for the removed file, and unchanged
    // otherwise.
    QCOMPARE(m_dir->levelsBytes(), broken);
    // Record time and level 2's row still show the 42 read at start.
    QCOMPARE(scene.game.RecordTime, 42);
    QCOMPARE(scene.records.rowLabels()[4]->text(), QStringLiteral("Мария       "));
    QCOMPARE(scene.records.rowLabels()[5]->text(), QStringLiteral("42"));

    // With the file back, a second OK saves.
    m_dir->writeLevels(threeLevels());
    // Once the file reads again, the second OK saves: 30 beats 42 and is written into level 2's
    // numbers line, with the holder padded.
    clickOk(entry);
    QVERIFY(!entry.isVisible());
    QCOMPARE(scene.game.RecordTime, 30);
    QCOMPARE(scene.records.rowLabels()[5]->text(), QStringLiteral("30"));
    QVERIFY(m_dir->levelsBytes().contains("5 10 10 20 00030\r\nAnn         \r\n"));
}

void TestRecords::sameFailureOnTheSecondOkClosesTheEntry()
{
    RecordScene scene(2, 42, 30);
    openWithName(scene.entry, "Ann");
    m_dir->removeLevels();

    // The first failure keeps the entry open and asks for OK to be pressed again.
    clickOk(scene.entry);
    QCOMPARE(m_dir->boxes.size(), 1);
    QVERIFY2(m_dir->boxes[0].contains(QStringLiteral("Рекорд пока не записан. Нажмите OK ещё раз")),
             qPrintable(m_dir->boxes[0]));
    QVERIFY(scene.entry.isVisible());

    // The same failure a second time closes the entry, and its box says the record is lost.
    clickOk(scene.entry);
    QCOMPARE(m_dir->boxes.size(), 2);
    QVERIFY2(m_dir->boxes[1].endsWith(QStringLiteral("Рекорд не записан и потерян.")), qPrintable(m_dir->boxes[1]));
    QVERIFY(!scene.entry.isVisible());
    // Nothing was saved, so the record time stays 42.
    QCOMPARE(scene.game.RecordTime, 42);
}

void TestRecords::nameOfOnlySpacesIsRefusedUnderTheField_data()
{
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QByteArray>("holderLine");  // once a name is typed after it
    // After "Ann" is typed the holder is three spaces, the name, and six spaces of padding: 12 in
    // all.
    QTest::newRow("spaces") << QStringLiteral("   ") << QByteArray("   Ann      \r\n");
    // The code page holds it (A0), and the table shows it as blank as a space.
    QTest::newRow("non-breaking spaces") << QString(2, QChar(0x00A0)) << QByteArray("\xA0\xA0" "Ann       \r\n");
}

void TestRecords::nameOfOnlySpacesIsRefusedUnderTheField()
{
    QFETCH(QString, blank);
    QFETCH(QByteArray, holderLine);
    RecordScene scene(2, 42, 30);
    openWithName(scene.entry, blank);
    const QByteArray before = m_dir->levelsBytes();
    // OK with a blank name neither saves nor closes the entry.
    clickOk(scene.entry);

    auto* field = scene.entry.findChild<NameEdit*>("Edit1");
    QCOMPARE(field->refusal(), QStringLiteral("Имя из одних пробелов в таблице рекордов не отличить от пустого: "
                                              "введите имя или сотрите пробелы"));
    // The refusal shows as a tooltip under the field, not as a message box.
    QCOMPARE(QToolTip::text(), field->refusal());
    QVERIFY(m_dir->boxes.isEmpty());
    QVERIFY(scene.entry.isVisible());
    QCOMPARE(m_dir->levelsBytes(), before);
    QCOMPARE(scene.game.RecordTime, 42);

    // A name typed after the spaces takes the refusal away and is saved.
    typeText(field, "Ann");
    QVERIFY(field->refusal().isEmpty());
    clickOk(scene.entry);
    QVERIFY(!scene.entry.isVisible());
    // The holder line shows the blanks, then the name, padded to 12.
    QVERIFY(m_dir->levelsBytes().contains("5 10 10 20 00030\r\n" + holderLine));
}

void TestRecords::recordOfALevelChangedUnderTheGameIsRefusedAndTheEntryCanBeLeft_data()
{
    QTest::addColumn<bool>("replace");  // a new file moved over the name, or the same file rewritten
    QTest::addColumn<QByteArray>("changed");
    QTest::addColumn<QString>("box");

    const QByteArray first = levelEntry("Первый", "3 3 3 1 09999", QString(12, ' '));
    // A different level 2 moved in under the file's name.
    QTest::newRow("file replaced, level 2 another level")
        << true << first + levelEntry("Чужой", "3 9 9 9 00005", "Zed         ")
        << "Brinova|Файл Levels.txt заменён другим, пока шла игра: рекорд не записан";
    // Even an identical file moved in is refused: replacing the file is enough, whatever its
    // content.
    QTest::newRow("file replaced by an identical copy")
        << true << threeLevels() << "Brinova|Файл Levels.txt заменён другим, пока шла игра: рекорд не записан";
    // Rewritten in place with one number changed, 20 to 21; its record and holder still match, yet
    // the level is refused.
    QTest::newRow("level 2 rewritten in place")
        << false << first + levelEntry("Второй", "5 10 10 21 00042", "Мария       ")
        << "Brinova|Уровень 2 в файле Levels.txt уже не тот, что был сыгран";
    // Level 2's entry is now the file's first level, so place 2 no longer holds it.
    QTest::newRow("levels before it cut away")
        << false << levelEntry("Второй", "5 10 10 20 00042", "Мария       ")
        << "Brinova|Уровень 2 в файле Levels.txt уже не тот, что был сыгран";
}

void TestRecords::recordOfALevelChangedUnderTheGameIsRefusedAndTheEntryCanBeLeft()
{
    QFETCH(bool, replace);
    QFETCH(QByteArray, changed);
    QFETCH(QString, box);

    RecordScene scene(2, 42, 30);
    // ReadLevel fills played for level 2 of the file as it stands; setPlayedLevel hands it to the
    // entry, and OK checks the file against it.
    LevelPlace played;
    ReadLevel(LevelsFileName, 2, played);
    scene.entry.setPlayedLevel(played);
    openWithName(scene.entry, "Ivan");
    if (replace) {
        // Writing under a second name and renaming it over the levels file replaces the file
        // instead of rewriting it.
        QFile fresh(QStringLiteral("Levels.new"));
        QVERIFY(fresh.open(QIODevice::WriteOnly));
        fresh.write(changed);
        fresh.close();
        std::filesystem::rename("Levels.new", LevelsFileName);
    } else {
        m_dir->writeLevels(changed);
    }

    // No other OK could write it: the entry closes with the one box, which says so.
    clickOk(scene.entry);
    QCOMPARE(m_dir->boxes.size(), 1);
    QVERIFY2(m_dir->boxes[0].startsWith(box), qPrintable(m_dir->boxes[0]));
    QVERIFY2(m_dir->boxes[0].endsWith(QStringLiteral("рекорд не записан, чтобы не попасть в чужой уровень."),
                                      Qt::CaseInsensitive),
             qPrintable(m_dir->boxes[0]));
    // Unlike a failed read, this refusal does not ask for another OK.
    QVERIFY(!m_dir->boxes[0].contains(QStringLiteral("Нажмите OK ещё раз")));
    QVERIFY(!scene.entry.isVisible());
    // The changed file is left exactly as it was written.
    QCOMPARE(m_dir->levelsBytes(), changed);
    QCOMPARE(scene.game.RecordTime, 42);
    // The table keeps level 2's row as first read.
    QCOMPARE(scene.records.rowTexts(2), (QStringList{"Второй", "Мария       ", "42"}));
}

void TestRecords::fileOfForeignLineEndsGetsNoSecondBox()
{
    // The LF after the name hides the numbers in the name line, so the holder is read
    // as numbers and fails: the main window has told the player why already.
    m_dir->writeLevels("L1\n3 3 3 1 09999\r\nIvan        \r\n");
    RecordsWindow records;
    // The read fails, yet no box is shown and no row is made.
    QVERIFY2(m_dir->boxes.isEmpty(), qPrintable(m_dir->boxes.join('\n')));
    QCOMPARE(records.rowCount(), 0);
}

void TestRecords::openRecordsWindowShowsNewRecordAndNewLevelAtOnce()
{
    FakeWindow window;
    Game game(window);
    RecordsWindow records;
    QStringList menu;
    // The editor reports each added level's name to this callback, gathered as the menu; its int
    // argument is not used here.
    LevelEditor editor(records, [&](const QString& name, int) { menu << name; });
    RecordEntry entry(game, records);
    records.showRecords();
    QVERIFY(QTest::qWaitForWindowExposed(&records));

    editor.show();
    editor.activateWindow();
    // The editor must be the active window before typing into it.
    QVERIFY(brinova::test::waitUntilActive(&editor));
    typeOver(editor.findChild<QLineEdit*>("Edit1"), "Fresh");
    auto* add = editor.findChild<QPushButton*>("Button2");
    // Button2 adds the level named in the editor's field.
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());

    QCOMPARE(menu, QStringList{"Fresh"});
    // The added level shows at once as a fourth row, places 9 to 11, in the window already open.
    QCOMPARE(records.rowLabels().size(), 12);
    QLabel* newName = records.rowLabels()[9];
    QVERIFY(newName->isVisible());
    QCOMPARE(newName->text(), QStringLiteral("Fresh"));
    QVERIFY(records.panel()->rect().contains(newName->geometry().topLeft()));
    // The window grows by one appended row's 16 pixels: 35 + 51 + 16 = 102.
    QCOMPARE(records.size(), QSize(233, 35 + 17 * 3 + 16));

    // The new level is level 4 and takes a record at once.
    game.LevelIndex = 4;
    // Twelve seconds against 9999 counts as a record.
    game.RecordTime = 9999;
    game.ElapsedSeconds = 12;
    openWithName(entry, "Ann");
    clickOk(entry);
    // The records window stays open through the save and shows the record at places 10 and 11,
    // level 4's holder and time.
    QVERIFY(records.isVisible());
    QCOMPARE(records.rowLabels()[10]->text(), QStringLiteral("Ann         "));
    QCOMPARE(records.rowLabels()[11]->text(), QStringLiteral("12"));
    // The file ends with the appended level, its time field now 00012 and the holder padded.
    QVERIFY(m_dir->levelsBytes().endsWith("Fresh\r\n3 3 3 1 00012\r\nAnn         \r\n"));
}

void TestRecords::fasterWinAsksForNameAndSavesIt()
{
    FakeWindow window;
    // The scripted random values fix where the one mine falls, as startKnownGame describes.
    Game game(window, std::make_unique<ScriptedRandom>(std::deque<std::int32_t>{0, 0, 0}));
    startKnownGame(game, 5);

    RecordsWindow records;
    RecordEntry entry(game, records);
    // The game asks the window for a record entry when a win beats the record; this callback fills
    // in the name and confirms it at that moment.
    window.onRecordEntry = [&] {
        openWithName(entry, "Ann");
        clickOk(entry);
        QVERIFY(!entry.isVisible());
    };
    const QByteArray before = m_dir->levelsBytes();

    // The far corner has no mine around it: one press floods every safe cell and wins.
    game.PressCell(3, 8, MouseButton::Left);

    // The entry was asked for once, and the caption gives the winning time.
    QCOMPARE(window.recordEntries, 1);
    QCOMPARE(window.captions.back(), std::string("Победа за 5 секунд!"));
    const QByteArray after = m_dir->levelsBytes();
    QCOMPARE(after.size(), before.size());
    // The first "09999" in the file is level 1's time field, the level played.
    const int at = before.indexOf("09999");
    QCOMPARE(after.mid(at, 19), QByteArray("00005\r\nAnn         "));
    QCOMPARE(after.left(at), before.left(at));
    QCOMPARE(after.mid(at + 19), before.mid(at + 19));
    // Place 2 is level 1's time.
    QCOMPARE(records.rowLabels()[2]->text(), QStringLiteral("5"));
    QCOMPARE(game.RecordTime, 5);
}

void TestRecords::equalTimeOffersNoEntry()
{
    FakeWindow window;
    Game game(window, std::make_unique<ScriptedRandom>(std::deque<std::int32_t>{0, 0, 0}));
    startKnownGame(game, 5);
    // The record equals the coming win's 5 seconds, so the win is no better.
    game.RecordTime = 5;
    const QByteArray before = m_dir->levelsBytes();

    game.PressCell(3, 8, MouseButton::Left);

    // The game ends, but no entry is offered and the file is untouched: only a strictly faster
    // time is a record.
    QVERIFY(game.GameOver);
    QCOMPARE(window.recordEntries, 0);
    QCOMPARE(m_dir->levelsBytes(), before);
}

// QTEST_MAIN builds the application entry point that runs the private slots of TestRecords, with
// init before and cleanup after each test.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
