// The temporary levels directory and the fixture file contents of the level window tests.
#include "LevelsFixture.h"

#include "levelsfile/LevelsFile.h"
#include "kit/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <stdexcept>

namespace brinova::test {

// The previous working directory is taken in the initializer list, before the body moves into the
// temporary one, so the destructor can go back to it.
LevelsDirectory::LevelsDirectory() : m_previous(QDir::currentPath())
{
    // Throwing here happens before the message box hook is set; a half-built object runs no
    // destructor, so nothing is left to undo.
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path())) {
        throw std::runtime_error("no temporary working directory");
    }
    // Each box becomes one "title|text" string in `boxes`. The lambda captures `this`, so the hook
    // must be cleared before the object dies, which the destructor does first.
    setMessageBoxHook([this](const QString& title, const QString& text) { boxes << title + '|' + text; });
}

LevelsDirectory::~LevelsDirectory()
{
    // The hook is cleared before the working directory is restored, so no box can reach a dead
    // object.
    setMessageBoxHook({});
    QDir::setCurrent(m_previous);
}

// A missing or unreadable Levels.txt gives an empty array. A test cannot tell a removed file from
// an empty one this way.
QByteArray LevelsDirectory::levelsBytes() const
{
    QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void LevelsDirectory::writeLevels(const QByteArray& bytes) const
{
    QFile file(m_dir.filePath(QStringLiteral("Levels.txt")));
    // Truncate replaces the whole file. A short write throws, so no test runs on a partly written
    // fixture.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write the test levels file");
    }
}

// The result of remove is ignored, so removing a file that is already gone is no error.
void LevelsDirectory::removeLevels() const { QFile::remove(m_dir.filePath(QStringLiteral("Levels.txt"))); }

// toUcs4 gives whole code points, so a character beyond the Basic Multilingual Plane is sent as
// one event whose text holds its surrogate pair. It is not split into two events.
void typeText(QWidget* widget, const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        // ASCII goes through keyClick. Anything else is a press and release with Key_unknown, and
        // the widget reads the character from the event text.
        if (character < 0x80) {
            QTest::keyClick(widget, static_cast<char>(character));
            continue;
        }
        const QString key = QString::fromUcs4(&character, 1);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, key, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, key, Qt::NoModifier);
    }
}

void typeOver(QWidget* field, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (edit == nullptr) {
        edit = field->findChild<QLineEdit*>();
    }
    QVERIFY(edit != nullptr);
    // The click lands 4 pixels from the left edge at mid-height, inside the text area of both a
    // plain edit and a spin field's inner edit.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QVERIFY(field->hasFocus() || edit->hasFocus());
    // Select-all and Delete empty the field first, so an empty `text` leaves it empty.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

void checkLabelShowsWholeText(const QLabel* label, const QRect& designed)
{
    // The position must match exactly, but the size only needs to be at least the designed one.
    // The text is measured in the label's own font against its contents rectangle.
    QCOMPARE(label->pos(), designed.topLeft());
    QVERIFY(label->width() >= designed.width());
    QVERIFY(label->height() >= designed.height());
    const QRect text = label->fontMetrics().boundingRect(label->text());
    QVERIFY2(text.width() <= label->contentsRect().width(), qPrintable(label->text()));
    QVERIFY2(label->fontMetrics().height() <= label->contentsRect().height(), qPrintable(label->text()));
}

QByteArray levelEntry(const QString& name, const QString& numbers, const QString& holder)
{
    const auto cp1251 = [](const QString& text) { return QByteArray::fromStdString(EncodeCp1251(text.toStdString())); };
    // Only the name and holder need encoding. The numbers line holds only ASCII digits and spaces,
    // so toLatin1 keeps it byte for byte.
    return cp1251(name) + "\r\n" + numbers.toLatin1() + "\r\n" + cp1251(holder) + "\r\n";
}

QByteArray threeLevels()
{
    // Only "Второй" has a record (00042 by "Мария"). The other two carry 09999 and a holder of
    // twelve spaces.
    return levelEntry(QStringLiteral("Первый"), QStringLiteral("3 3 3 1 09999"), QString(12, ' '))
         + levelEntry(QStringLiteral("Второй"), QStringLiteral("5 10 10 20 00042"), QStringLiteral("Мария       "))
         + levelEntry(QStringLiteral("Третий"), QStringLiteral("4 9 9 15 09999"), QString(12, ' '));
}

QByteArray numberedLevels(int count)
{
    QByteArray levels;
    // Every level is the same apart from its name, so level n is the one named "Ln". Tests check
    // which level an entry opens by comparing its caption with the number switched to.
    for (int level = 1; level <= count; ++level)
        levels += levelEntry(QStringLiteral("L%1").arg(level), QStringLiteral("3 3 3 1 09999"), QString(12, ' '));
    return levels;
}

}  // namespace brinova::test
