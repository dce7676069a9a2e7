// Tests of the rules window: its exact text, read-only but copyable, and the one window it stays.
#include "dialogs/RulesWindow.h"
#include "kit/ClassicStyle.h"
#include "tests/support/ActiveWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using brinova::RulesWindow;
using namespace Qt::StringLiterals;

namespace {

// The text as the player must see it, kept here apart from the program's copy.
const QStringList kRules{
    u"  Эта игра почти ничем не отличается"_s,
    u"от двумерного варианта сапера, только"_s,
    u"действие происходит не на клетках в"_s,
    u"плоскости, а в кубиках в аквариуме"_s,
    u"(Вы сапер-водолаз:), который для удобства"_s,
    u"разбит на отдельные пласты."_s,
    u"  Перемещаясь слева направо, Вы как бы"_s,
    u"погружаетесь в глубину. Число в клетке"_s,
    u"равно количеству мин, находящихся в кубе"_s,
    u"3х3, с центром в данной клетке."_s,
    u"  Вы можете выбирать уровни любой"_s,
    u"сложности, или по желанию настраивать и"_s,
    u"добавлять свои."_s,
    u"         Буду рад любым отзывам! Удачи!"_s,
};

QString rulesText() { return kRules.join(u'\n'); }

QPlainTextEdit* memoOf(RulesWindow& rules) { return rules.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }

}  // namespace

class RulesWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The windows are drawn in the program's own style, as the player sees them.
    void initTestCase() { brinova::useClassicStyle(); }
    void holdsTheFourteenLinesExactly();
    void longLinesWrapAtWordsWithoutScrollBars();
    void typingChangesNothing_data();
    void typingChangesNothing();
    void selectAllAndCopyPutsTheTextOnTheClipboard();
    void opensWithTheFocusInTheText();
    void repeatedShowingKeepsOneWindowWhereItWas();
    void controlsAreBuiltWhenFirstShownAndShownWithIt();
};

void RulesWindowTest::controlsAreBuiltWhenFirstShownAndShownWithIt()
{
    // Start-up creates every window; the rules build their controls only when asked for.
    RulesWindow rules;
    QVERIFY(!memoOf(rules));
    rules.showRules();
    QVERIFY(QTest::qWaitForWindowExposed(&rules));
    QPlainTextEdit* memo = memoOf(rules);
    QVERIFY(memo);
    QVERIFY(memo->isVisible());
    QCOMPARE(memo->toPlainText(), rulesText());
    rules.hide();
    rules.showRules();
    QCOMPARE(rules.findChildren<QPlainTextEdit*>().size(), 1);
}

void RulesWindowTest::holdsTheFourteenLinesExactly()
{
    RulesWindow rules;
    rules.ensureBuilt();
    QCOMPARE(rules.windowTitle(), u"Правила игры"_s);
    QCOMPARE(rules.size(), QSize(248, 209));
    QPlainTextEdit* memo = memoOf(rules);
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), QRect(8, 8, 233, 193));

    QCOMPARE(memo->toPlainText(), rulesText());
    QCOMPARE(memo->document()->blockCount(), 14);
    // The table above is typed in, so pin the characters that look alike or vanish.
    QCOMPARE(kRules[9].at(1), QChar(0x0445));
    QVERIFY(kRules[0].startsWith(u"  Э"_s));
    QVERIFY(kRules[13].startsWith(QString(9, u' ') + u"Б"_s));
}

void RulesWindowTest::longLinesWrapAtWordsWithoutScrollBars()
{
    RulesWindow rules;
    rules.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rules));
    QPlainTextEdit* memo = memoOf(rules);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Without scroll bars the whole text must fit the box at its designed size.
    // (A plain text document measures its height in visual lines.)
    const qreal visualLines = memo->document()->size().height();
    QVERIFY2(visualLines * QFontMetrics(memo->font()).lineSpacing() <= memo->viewport()->height(),
             "the rules do not fit their box");

    // A line wider than the box continues on the next row, broken between words.
    memo->resize(150, memo->height());
    QCoreApplication::processEvents();
    int wrapped = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        for (int i = 1; i < layout->lineCount(); ++i) {
            ++wrapped;
            const int at = layout->lineAt(i).textStart();
            const QChar before = block.text().at(at - 1);
            QVERIFY2(before == u' ' || before == u'-',
                     qPrintable(u"broken inside a word: "_s + block.text().left(at) + u"|"_s));
        }
    }
    QVERIFY2(wrapped > 0, "lines wider than the box must wrap");
    QCOMPARE(memo->toPlainText(), rulesText());
}

void RulesWindowTest::typingChangesNothing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("letters") << QKeySequence(Qt::Key_A);
    QTest::newRow("enter") << QKeySequence(Qt::Key_Return);
    QTest::newRow("backspace") << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("delete") << QKeySequence(Qt::Key_Delete);
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste);
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut);
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo);
}

void RulesWindowTest::typingChangesNothing()
{
    QFETCH(QKeySequence, keys);
    RulesWindow rules;
    rules.showRules();
    QVERIFY(QTest::qWaitForWindowExposed(&rules));
    QPlainTextEdit* memo = memoOf(rules);
    QGuiApplication::clipboard()->setText(u"вставка"_s);

    // Once with the caret at the start, once with everything selected.
    QTest::keySequence(memo, keys);
    QTest::keyClicks(memo, u"abc "_s);
    QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, u"г"_s, Qt::NoModifier);
    QTest::keySequence(memo, QKeySequence::SelectAll);
    QTest::keySequence(memo, keys);
    QTest::keyClicks(memo, u"xyz"_s);

    QCOMPARE(memo->toPlainText(), rulesText());
}

void RulesWindowTest::selectAllAndCopyPutsTheTextOnTheClipboard()
{
    RulesWindow rules;
    rules.showRules();
    QVERIFY(QTest::qWaitForWindowExposed(&rules));
    QPlainTextEdit* memo = memoOf(rules);
    QGuiApplication::clipboard()->clear();

    QTest::keySequence(memo, QKeySequence::SelectAll);
    QTest::keySequence(memo, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), rulesText());

    // Selecting by keyboard alone, from the caret: the first word.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(memo, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keySequence(memo, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"  Эта"_s);
}

void RulesWindowTest::opensWithTheFocusInTheText()
{
    RulesWindow rules;
    rules.showRules();
    QVERIFY(brinova::test::waitUntilActive(&rules));
    QCOMPARE(QApplication::focusWidget(), memoOf(rules));
}

void RulesWindowTest::repeatedShowingKeepsOneWindowWhereItWas()
{
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    mainWindow.show();
    auto* rules = new RulesWindow(&mainWindow);
    rules->showRules();
    QVERIFY(brinova::test::waitUntilActive(rules));
    const QPoint movedTo = rules->pos() + QPoint(37, 21);
    rules->move(movedTo);

    // Asked again while open, with the main window in front: the same window comes forward.
    mainWindow.activateWindow();
    QVERIFY(brinova::test::waitUntilActive(&mainWindow));
    rules->showRules();
    QVERIFY(brinova::test::waitUntilActive(rules));

    // Closed and asked again: hidden meanwhile, not destroyed, back where it was.
    QPointer<RulesWindow> alive(rules);
    QVERIFY(rules->close());
    QVERIFY(alive);
    QVERIFY(!rules->isVisible());
    rules->showRules();
    QVERIFY(QTest::qWaitForWindowExposed(rules));
    QCOMPARE(rules->pos(), movedTo);

    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->isVisible() && qobject_cast<RulesWindow*>(w) ? 1 : 0;
    QCOMPARE(shown, 1);
}

QTEST_MAIN(RulesWindowTest)
#include "tst_rules_window.moc"
