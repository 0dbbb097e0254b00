# Shared set-up for ./play and ./test: Debian packages, configure, build.
# Sourced, not run.

TD_PACKAGES=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
    libsqlite3-dev sqlite3 libtinyxml2-dev zlib1g-dev libpng-dev
    libgtest-dev libbenchmark-dev libpixman-1-dev
    libcairo2-dev libfreetype-dev libfontconfig-dev libvorbis-dev
    fonts-dosis fonts-comfortaa
    desktop-file-utils appstream
    file dpkg-dev
    xvfb xdotool x11-utils imagemagick
)

# What ./test uses besides: clang with its sanitizer and libFuzzer runtime (Debian 12's clang is
# 14), its format and tidy tools, and lintian for the packages.
TD_TEST_PACKAGES=(clang libclang-rt-14-dev clang-format clang-tidy lintian)

# The browser build: Debian's emscripten (its JavaScript tools need Debian's node modules).
TD_WEB_PACKAGES=(emscripten node-acorn python3)

td_missing_packages() {
    local missing=()
    local p
    for p in "${TD_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

td_ensure_packages() {
    local missing
    missing=$(td_missing_packages)
    [ -z "$missing" ] && return 0
    # A fresh machine may have no package lists yet.
    local update=""
    if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then update="apt-get update && "; fi
    if [ "$(id -u)" -ne 0 ]; then
        # No sudo on a minimal Debian: the line is for a root shell (su -), as printed.
        echo "Some packages are missing. As root, run:" >&2
        echo "  ${update}DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing" >&2
        exit 1
    fi
    if [ -n "$update" ]; then
        echo "== apt-get update" >&2
        apt-get update
    fi
    echo "== installing: $missing" >&2
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
}

# td_build DIR [cmake options...]: configure once, then build incrementally.
td_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja "$@"
    fi
    cmake --build "$dir" -j "$(nproc)"
}

# True when clang and its libFuzzer runtime are both here: the fuzz harnesses can be built.
td_fuzzer_ready() {
    command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1 || return 1
    local runtime
    runtime=$(clang -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null)
    [ -f "$runtime" ] && return 0
    # clang without its runtime: as root, add the runtime package that matches it.
    local major
    major=$(clang -dumpversion 2>/dev/null | cut -d. -f1)
    [ "$(id -u)" -eq 0 ] && [ -n "$major" ] || return 1
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "libclang-rt-$major-dev" >&2 || return 1
    runtime=$(clang -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null)
    [ -f "$runtime" ]
}
