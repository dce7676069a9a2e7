// Esc and Enter as a keyboard player meets them in each secondary window: which close it and what closing keeps.
#include "AllWindows.h"
#include "tests/support/ActiveWindow.h"

#include <QApplication>
#include <QLineEdit>

namespace brinova {
namespace {

struct KeyCase {
    const char* name;
    QWidget* (*window)(AllWindows& all);
    const char* focus;  // the control that holds the focus when the key goes down
    Qt::Key key;
    bool closes;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class WindowKeys : public AllWindows, public ::testing::WithParamInterface<KeyCase> {};

// Esc closes the editor, the records and the rules window as their close box
// does. The record entry confirms a name only with OK: no key closes it.
TEST_P(WindowKeys, CloseOnlyWhereTheRuleSays)
{
    const KeyCase& c = GetParam();
    QWidget* window = c.window(*this);
    auto* name = window->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    if (name != nullptr)
        name->setText(QStringLiteral("Ann"));
    const QByteArray before = dir.levelsBytes();
    const qsizetype rows = records->rowLabels().size();

    window->show();
    window->activateWindow();
    ASSERT_TRUE(brinova::test::waitUntilActive(window));
    if (c.focus != nullptr)
        window->findChild<QWidget*>(QString::fromLatin1(c.focus))->setFocus();
    ASSERT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "",
              c.focus ? c.focus : "");
    QTest::keyClick(window->windowHandle(), c.key);
    QTest::qWait(20);

    EXPECT_EQ(window->isVisible(), !c.closes);
    // Closing, by key or by close box, saves and adds nothing, and the window keeps
    // what was typed for the next time.
    EXPECT_EQ(dir.levelsBytes(), before);
    EXPECT_EQ(records->rowLabels().size(), rows);
    if (name != nullptr) {
        EXPECT_EQ(name->text(), QStringLiteral("Ann"));
    }
}

QWidget* editorOf(AllWindows& a) { return a.editor.get(); }
QWidget* recordsOf(AllWindows& a) { return a.records.get(); }
QWidget* rulesOf(AllWindows& a) { return a.rules.get(); }
QWidget* entryOf(AllWindows& a) { return a.entry.get(); }

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowKeys,
    ::testing::Values(KeyCase{"EscClosesTheEditorFromAField", editorOf, "SpinEdit1", Qt::Key_Escape, true},
                      KeyCase{"EscClosesTheEditorFromTheName", editorOf, "Edit1", Qt::Key_Escape, true},
                      KeyCase{"EscClosesTheRecords", recordsOf, nullptr, Qt::Key_Escape, true},
                      KeyCase{"EscClosesTheRules", rulesOf, "Memo1", Qt::Key_Escape, true},
                      KeyCase{"EscLeavesTheRecordEntryOpen", entryOf, "Edit1", Qt::Key_Escape, false},
                      KeyCase{"EnterLeavesTheRecordEntryOpen", entryOf, "Edit1", Qt::Key_Return, false},
                      KeyCase{"KeypadEnterLeavesTheRecordEntryOpen", entryOf, "Edit1", Qt::Key_Enter, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brinova
