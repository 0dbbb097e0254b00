#include "pine/Check.h"

#include <cstdio>
#include <cstdlib>

namespace pine {

void checkFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "check failed: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace pine
