#pragma once
// The words of one line of a script or a replay: everything after a '#' is a comment.

#include <sstream>
#include <string>
#include <vector>

namespace pine {

inline std::vector<std::string> lineWords(std::string line) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    return w;
}

}  // namespace pine
