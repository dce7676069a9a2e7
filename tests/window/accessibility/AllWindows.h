// Every window of the program over a levels file of two levels, the main window shown: a test fixture.
#pragma once

#include "Support.h"

#include "dialogs/AboutBox.h"
#include "dialogs/RulesWindow.h"
#include "levelwindows/LevelEditor.h"
#include "levelwindows/RecordEntry.h"
#include "levelwindows/RecordsWindow.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brinova {

struct AllWindows : public ::testing::Test {
    void SetUp() override
    {
        dir.writeLevels({{3, 3, 3, 1}, {3, 3, 3, 1}});
        main = testing::makeWindow();
        testing::showWindow(*main);
        records = std::make_unique<RecordsWindow>();
        editor = std::make_unique<LevelEditor>(*records, [](const QString&, int) {});
        entry = std::make_unique<RecordEntry>(main->game(), *records);
        about = std::make_unique<AboutBox>();
        rules = std::make_unique<RulesWindow>();
        // Each builds its controls when first shown; here they are read unshown.
        for (DialogWindow* window : std::initializer_list<DialogWindow*>{records.get(), editor.get(), entry.get(),
                                                                         about.get(), rules.get()})
            window->ensureBuilt();
        ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    }

    testing::PlayDir dir;
    testing::BoxRecorder boxes;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<RecordsWindow> records;
    std::unique_ptr<LevelEditor> editor;
    std::unique_ptr<RecordEntry> entry;
    std::unique_ptr<AboutBox> about;
    std::unique_ptr<RulesWindow> rules;
};

}  // namespace brinova
