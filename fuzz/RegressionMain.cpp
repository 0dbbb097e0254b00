// A plain driver for a harness, built with any compiler: feeds it every file named on the
// command line (a folder: each file in it, by name; "folder/*.ext": those of that ending). The
// crashes found by fuzzing are kept as such files and run in every test run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> filesOf(const std::string& arg) {
    std::vector<std::filesystem::path> files;
    std::filesystem::path folder = arg;
    std::string ending;
    if (const auto star = arg.rfind("/*"); star != std::string::npos) {
        folder = arg.substr(0, star);
        ending = arg.substr(star + 2);
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(folder, ec)) return {folder};
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() &&
            (ending.empty() || (name.size() >= ending.size() &&
                                name.compare(name.size() - ending.size(), ending.size(), ending) == 0)))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int ran = 0;
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::filesystem::path> files = filesOf(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream read;
            read << in.rdbuf();
            const std::string bytes = read.str();
            std::fprintf(stderr, "input %s\n", file.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++ran;
        }
    }
    std::printf("%d inputs ran\n", ran);
    return 0;
}
