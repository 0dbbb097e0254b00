#!/usr/bin/env bash
# The web build in a real browser: installs puppeteer-core under the build folder when its lock
# changed, then runs tests/web/test.mjs in Debian's chromium against tools/web/serve.py.
#   tests/web/run.sh [SITE_DIR [DESKTOP_GAME]]   (defaults: build/web/site, build/test/towerdefense)
# CHROMIUM=/path/to/chrome picks another browser; TD_WEB_KEEP=1 keeps the test's folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
site=${1:-build/web/site}
game=${2:-build/test/towerdefense}
[ -f "$site/index.html" ] || { echo "web tests: no site in $site (build the web target first)" >&2; exit 2; }
[ -x "$game" ] || { echo "web tests: no desktop game at $game" >&2; exit 2; }
for tool in node npm; do
    command -v "$tool" >/dev/null || { echo "web tests: no $tool (Debian: apt-get install nodejs npm)" >&2; exit 2; }
done
node_dir=${TD_WEB_NODE:-build/web/node}
mkdir -p "$node_dir"
if ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json" || [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
    # The browser is the system's: puppeteer-core downloads none.
    npm ci --prefix "$node_dir" --no-audit --no-fund --loglevel=error >&2
fi
TD_WEB_NODE=$(realpath "$node_dir") TD_WEB_SITE=$(realpath "$site") TD_DESKTOP=$(realpath "$game")
export TD_WEB_NODE TD_WEB_SITE TD_DESKTOP
exec node --test --test-reporter=spec --test-concurrency=1 tests/web/test.mjs
