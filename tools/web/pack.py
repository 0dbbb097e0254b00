#!/usr/bin/env python3
"""Packs the game's assets for the browser in two parts: what the first screen needs (loaded
before the game starts) and the rest (fetched once the menu shows).
    pack.py ASSETS FIRST_LIST SITE_DIR FIRST_LOADER_JS
writes SITE_DIR/first.data, SITE_DIR/rest.data and SITE_DIR/rest.js (the rest's loader), and the
first part's loader to FIRST_LOADER_JS (linked into the game's script). The rest also holds
/web/rest-ready, made last, by which the game knows it is all there."""
import os
import subprocess
import sys

assets, first_list, site, first_js = (os.path.abspath(a) for a in sys.argv[1:5])
packager = os.path.join(os.environ.get("EMSCRIPTEN_ROOT", "/usr/share/emscripten"), "tools", "file_packager.py")

wanted = []
with open(first_list, encoding="utf-8") as f:
    for line in f:
        line = line.strip()
        if line and not line.startswith("#"):
            wanted.append(line.rstrip("/"))

first, rest = [], []
for folder, _, names in os.walk(assets):
    for name in sorted(names):
        if name.startswith("."):
            continue
        path = os.path.relpath(os.path.join(folder, name), assets)
        part = first if any(path == w or path.startswith(w + "/") for w in wanted) else rest
        part.append(path)
missing = [w for w in wanted if not os.path.exists(os.path.join(assets, w))]
if missing:
    sys.exit("pack.py: not in the assets: " + ", ".join(missing))

env = dict(os.environ)
env["NODE_PATH"] = "/usr/share/nodejs" + (":" + env["NODE_PATH"] if env.get("NODE_PATH") else "")
os.makedirs(site, exist_ok=True)
os.makedirs(os.path.dirname(first_js), exist_ok=True)
# The last file of the rest says the game that all of it is in (its loader makes every file at once).
marker = os.path.join(os.path.dirname(first_js), "rest-ready")
with open(marker, "w", encoding="utf-8") as f:
    f.write("the rest of the game's files are here\n")
for name, files, loader in (("first", first, first_js), ("rest", rest, os.path.join(site, "rest.js"))):
    # Paths relative to the assets folder, so that no absolute path of this machine is packed.
    args = [sys.executable, packager, os.path.join(site, name + ".data"), "--no-node",
            "--js-output=" + loader, "--preload"] + [p + "@/assets/" + p for p in files]
    if name == "rest":
        args.append(marker + "@/web/rest-ready")
    done = subprocess.run(args, cwd=assets, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("pack.py: file_packager failed for the %s part: %s" % (name, done.stderr.strip()))
print("pack.py: %d files first, %d after" % (len(first), len(rest)))
