// Test support for the level windows: a temporary working directory with a prepared levels file,
// recorded message boxes, and a game whose window operations are recorded.
#pragma once

#include "engine/Game.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

class QLabel;
class QRect;
class QWidget;

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brinova::test {

// Makes a fresh temporary directory the working directory and records every
// message box instead of showing it; both are undone on destruction.
class LevelsDirectory {
public:
    LevelsDirectory();
    ~LevelsDirectory();

    QByteArray levelsBytes() const;
    void writeLevels(const QByteArray& bytes) const;
    void removeLevels() const;
    // "title|text" of every box shown since construction (or the last clear).
    QStringList boxes;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// One entry in the file's own bytes: the name in Windows-1251, CR LF line ends.
QByteArray levelEntry(const QString& name, const QString& numbers, const QString& holder);
// Three levels: "Первый" 3x3x3, "Второй" 5x10x10 held by "Мария" in 42 s, "Третий" 4x9x9.
QByteArray threeLevels();
// `count` levels named "L1", "L2", ..., each 3x3x3 with one mine and no record.
QByteArray numberedLevels(int count);

// Types `text` into `widget` key by key, as a keyboard would, Cyrillic and
// characters beyond the Basic Multilingual Plane included (QTest::keyClicks
// takes only Latin-1).
void typeText(QWidget* widget, const QString& text);
// Clicks into a field (a line edit or a spin field), selects what it holds and
// types `text` over it, as a player would.
void typeOver(QWidget* field, const QString& text);

// A label stands at its designed place, at least its designed size, and wide
// and tall enough for its whole text in the font in use.
void checkLabelShowsWholeText(const QLabel* label, const QRect& designed);

// Records the window operations a game calls; ShowRecordEntry runs `onRecordEntry`.
class FakeWindow : public WindowOps {
public:
    void PaintCell(std::uint8_t, std::uint8_t, std::uint8_t, PaintKind, std::int32_t) override {}
    void RepaintLayers() override {}
    void SetCaption(const std::string& text) override { captions.push_back(text); }
    void SetMineCounter(const std::string&) override {}
    void SetClock(bool) override {}
    void ShowRecordEntry() override
    {
        ++recordEntries;
        if (onRecordEntry) {
            onRecordEntry();
        }
    }

    std::vector<std::string> captions;
    int recordEntries = 0;
    std::function<void()> onRecordEntry;
};

// Hands out the scripted numbers in order, then zeros.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<std::int32_t> draws) : m_draws(std::move(draws)) {}
    void Reseed() override {}
    std::int32_t Below(std::int32_t) override
    {
        if (m_draws.empty()) {
            return 0;
        }
        const std::int32_t next = m_draws.front();
        m_draws.pop_front();
        return next;
    }

private:
    std::deque<std::int32_t> m_draws;
};

}  // namespace brinova::test
