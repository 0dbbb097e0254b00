// A replay file as a player sends it: read, and when it reads, written again and read back the
// same (the writer never makes a file the reader refuses or reads otherwise).

#include "FuzzSupport.h"
#include "pine/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    std::string error;
    const auto file = pine::ReplayFile::parse(text, "fuzz.replay", error);
    if (!file) {
        FUZZ_CHECK(error.rfind("fuzz.replay:", 0) == 0);
        return 0;
    }
    const std::string again = file->text();
    const auto reread = pine::ReplayFile::parse(again, "again.replay", error);
    FUZZ_CHECK(reread && *reread == *file);
    FUZZ_CHECK(reread->text() == again);
    return 0;
}
