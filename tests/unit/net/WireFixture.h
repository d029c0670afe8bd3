#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace cardroom::tests {

// The text of tests/fixtures/wire/<name>, without its final line break.
inline std::string WireFixture(const std::string& name) {
    const char* root = std::getenv("CARDROOM_SOURCE_DIR");
    std::string path = std::string(root ? root : ".") + "/tests/fixtures/wire/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("missing fixture " + path);
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string out = text.str();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

} // namespace cardroom::tests
