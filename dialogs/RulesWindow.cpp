// The rules window: a read-only, copyable text of how the game is played.
#include "dialogs/RulesWindow.h"

#include "kit/Look.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QStringList>

namespace brinova {

namespace {

// Kept line by line as written: the leading spaces are the text's own indents.
QString rulesText()
{
    const QStringList lines{
        QStringLiteral("  Эта игра почти ничем не отличается"),
        QStringLiteral("от двумерного варианта сапера, только"),
        QStringLiteral("действие происходит не на клетках в"),
        QStringLiteral("плоскости, а в кубиках в аквариуме"),
        QStringLiteral("(Вы сапер-водолаз:), который для удобства"),
        QStringLiteral("разбит на отдельные пласты."),
        QStringLiteral("  Перемещаясь слева направо, Вы как бы"),
        QStringLiteral("погружаетесь в глубину. Число в клетке"),
        QStringLiteral("равно количеству мин, находящихся в кубе"),
        // The "х" of "3х3" is the Cyrillic letter; spelt out, as it looks like a Latin x.
        QStringLiteral("3\u0445" "3, с центром в данной клетке."),
        QStringLiteral("  Вы можете выбирать уровни любой"),
        QStringLiteral("сложности, или по желанию настраивать и"),
        QStringLiteral("добавлять свои."),
        QStringLiteral("         Буду рад любым отзывам! Удачи!"),
    };
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

RulesWindow::RulesWindow(QWidget* parent) : DialogWindow(QStringLiteral("Правила игры"), QSize(248, 209), parent) {}

void RulesWindow::buildContents()
{
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setAccessibleName(QStringLiteral("Правила игры"));
    memo->setGeometry(8, 8, 233, 193);
    memo->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WordWrap);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Base, look::window());
    pal.setColor(QPalette::Text, look::windowText());
    memo->setPalette(pal);
    memo->setPlainText(rulesText());
    // The classic memo keeps its text two pixels from the border; Qt's default of
    // four would push the longest lines onto a second row.
    memo->document()->setDocumentMargin(2);
    memo->setReadOnly(true);
    // Read-only alone would leave the keyboard unable to select for copying.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setFocusPolicy(Qt::StrongFocus);
    memo->setFocus();
}

void RulesWindow::showRules()
{
    show();
    raise();
    activateWindow();
}

}  // namespace brinova
