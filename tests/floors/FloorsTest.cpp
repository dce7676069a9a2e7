// The floors hold in the real tree, and a tree that breaks them is named file by file.
#include "Floors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace brinova::floors {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(Floors, TheSourceTreeKeepsThem)
{
    // BRINOVA_SOURCE_ROOT comes from outside this file and names the tree to scan.
    EXPECT_THAT(violations(BRINOVA_SOURCE_ROOT), IsEmpty());
}

// Each test gets its own new directory from mkdtemp, which fills in the X's of the pattern in
// place. TearDown removes the whole directory again.
class BrokenTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brinova-floors-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void write(const std::string& path, const std::string& text)
    {
        // ofstream does not create folders, so the parent folders are made first.
        std::filesystem::create_directories((m_root / path).parent_path());
        std::ofstream(m_root / path) << text;
    }

    std::filesystem::path m_root;
};

TEST_F(BrokenTree, EveryKindOfBreachIsNamed)
{
    // Each room gets a file with allowed includes beside the forbidden ones. Examples of allowed
    // includes are an engine header, <vector>, the code page header in kit, a same-floor include
    // in dialogs, and <QColor> in kit, which is not plain. The spaced "  #  include" must still be
    // caught.
    write("engine/Game.cpp", "#include \"engine/Game.h\"\n#include <QString>\n#include <vector>\n");
    write("levelsfile/LevelsFile.cpp", "#include <QtCore/QFile>\n#include \"kit/Look.h\"\n");
    write("kit/NameEdit.cpp", "#include \"levelsfile/Cp1251.h\"\n#include \"levelsfile/LevelsFile.h\"\n");
    write("kit/Look.cpp", "#include \"window/MainWindow.h\"\n#include <QColor>\n");
    write("levelwindows/Editor.cpp", "#include \"dialogs/AboutBox.h\"\n#include \"engine/Game.h\"\n");
    write("dialogs/AboutBox.cpp", "  #  include \"levelwindows/RecordEntry.h\"\n#include \"window/MenuBar.h\"\n");
    write("window/MainWindow.cpp", "#include \"levelwindows/LevelEditor.h\"\n#include \"kit/Look.h\"\n");

    const std::vector<std::string> found = violations(m_root);
    // violations sorts its lines, so ElementsAre can expect them in alphabetical order by file.
    EXPECT_THAT(found, ElementsAre(HasSubstr("dialogs/AboutBox.cpp: \"window/MenuBar.h\" (floor 3 reaches up"),
                                   HasSubstr("engine/Game.cpp: <QString> (plain C++"),
                                   HasSubstr("kit/Look.cpp: \"window/MainWindow.h\" (floor 2 reaches up"),
                                   HasSubstr("kit/NameEdit.cpp: \"levelsfile/LevelsFile.h\" (the platform layer"),
                                   HasSubstr("levelsfile/LevelsFile.cpp: \"kit/Look.h\" (floor 1 reaches up"),
                                   HasSubstr("levelsfile/LevelsFile.cpp: <QtCore/QFile> (plain C++")));
}

}  // namespace
}  // namespace brinova::floors
