// The floors of the source tree: which folder may include from which, read from the #include lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brinova::floors {

// One line per include that breaks the floors: "<file>: <include> (<why>)".
std::vector<std::string> violations(const std::filesystem::path& root);

}  // namespace brinova::floors
