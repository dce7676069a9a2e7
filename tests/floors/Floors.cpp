// Reads every source file's #include lines and checks them against the floors of the tree.
#include "Floors.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>

namespace brinova::floors {
namespace {

struct Room {
    const char* folder;
    int floor;
    bool plain;  // plain C++: no Qt at all
};

// From the ground up. A room may include its own floor and the floors below it.
constexpr std::array<Room, 6> Rooms{{
    {"engine", 1, true},
    {"levelsfile", 1, true},
    {"kit", 2, false},
    {"levelwindows", 3, false},
    {"dialogs", 3, false},
    {"window", 4, false},
}};

// The platform layer stands in for the toolkit, so of the game it may use only the code page rule.
constexpr const char* KitGameException = "levelsfile/Cp1251.h";

std::optional<Room> roomOf(const std::string& path)
{
    std::optional<Room> best;
    for (const Room& room : Rooms) {
        const std::string prefix = std::string(room.folder) + "/";
        if (path.rfind(prefix, 0) == 0 && (!best || std::string(best->folder).size() < prefix.size() - 1))
            best = room;
    }
    return best;
}

void checkFile(const std::filesystem::path& root, const std::filesystem::path& file, const Room& room,
               std::vector<std::string>& out)
{
    static const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex angled(R"(^\s*#\s*include\s*<(Q[^/>]*|Qt[A-Za-z]*/[^>]*)>)");
    const std::string name = file.lexically_relative(root).generic_string();
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, angled)) {
            if (room.plain)
                out.push_back(name + ": <" + m[1].str() + "> (plain C++ includes no Qt)");
            continue;
        }
        if (!std::regex_search(line, m, quoted))
            continue;
        const std::string target = m[1].str();
        const std::optional<Room> to = roomOf(target);
        if (!to)
            continue;  // a header beside the file, or one of the tests' or tools'
        if (to->floor > room.floor)
            out.push_back(name + ": \"" + target + "\" (floor " + std::to_string(room.floor) + " reaches up to "
                          + to->folder + " on floor " + std::to_string(to->floor) + ")");
        else if (std::string(room.folder) == "kit" && to->floor < room.floor && target != KitGameException)
            out.push_back(name + ": \"" + target + "\" (the platform layer uses nothing of the game but "
                          + KitGameException + ")");
    }
}

}  // namespace

std::vector<std::string> violations(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const Room& room : Rooms) {
        const std::filesystem::path dir = root / room.folder;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string relative = entry.path().lexically_relative(root).generic_string();
            // A file in a nested room belongs to it, not to its parent folder.
            if (const std::optional<Room> owner = roomOf(relative); owner && owner->folder == room.folder)
                checkFile(root, entry.path(), room, out);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace brinova::floors
