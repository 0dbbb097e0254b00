#!/usr/bin/env python3
"""Seeds for the store harness: real stores the game wrote at several points of play, each alone
and with a journal of the saves a battle makes after it (the store file and its -wal journal as
a killed run leaves them, packed "TDW1" + 4-byte little-endian length + file + journal), and one
store edited by hand to values the game cannot hold.

    store_seeds.py GAME ASSETS OUT_DIR
"""
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile

# What a player has: nothing yet, then further along each mode.
POINTS = {
    "new-player": "",
    "adventure-1-5": "reach 2 1 5\n",
    "adventure-3-12": "reach 2 3 12\n",
    "challenge-20": "reach 1 4 20\n",
    "boss-10": "reach 3 5 10\n",
}

# A battle won and a card drawn: the saves after it, left in the journal.
AFTER = [
    "UPDATE kv SET value = value + 1 WHERE key = 'ALL_GuanQia_1'",
    "UPDATE kv SET value = 3 WHERE key = 'ALL_GuanQian_ChengJiu_00_00'",
    "UPDATE kv SET value = value + 1 WHERE key = 'ALL_Monster_OpenNum'",
    "INSERT OR REPLACE INTO kv(key, value) VALUES('ALL_Monster_Open_3', 1)",
]

EDITED = {
    "ALL_GuanQia_1": 2147483647,
    "ALL_BOSS": -2147483648,
    "ALL_ZhangJie": 99,
    "ALL_GuanQian_ChengJiu_00_00": 1 << 40,
    "ALL_MiMiKard_Num": -1,
}


def play(game, assets, script, save):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([game, "--headless", "--script", "-", "--save-dir", save, "--assets", assets],
                   input=(script + "quit\n").encode(), env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(save, "progress.sqlite")


def with_journal(store, work):
    """The store and a journal holding AFTER, read while the connection is still open."""
    copy = os.path.join(work, "journal.sqlite")
    shutil.copy(store, copy)
    db = sqlite3.connect(copy, isolation_level=None)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA wal_autocheckpoint=0")
    for sql in AFTER:
        db.execute(sql)
    with open(copy, "rb") as f:
        main = f.read()
    with open(copy + "-wal", "rb") as f:
        journal = f.read()
    db.close()
    return b"TDW1" + struct.pack("<I", len(main)) + main + journal


def main():
    game, assets, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="td-store-seeds-") as work:
        for name, script in POINTS.items():
            store = play(game, assets, script, os.path.join(work, name))
            shutil.copy(store, os.path.join(out, name + ".sqlite"))
            with open(os.path.join(out, name + "-journal.tdw"), "wb") as f:
                f.write(with_journal(store, work))
        edited = os.path.join(out, "edited.sqlite")
        shutil.copy(os.path.join(work, "adventure-3-12", "progress.sqlite"), edited)
        db = sqlite3.connect(edited, isolation_level=None)
        for key, value in EDITED.items():
            db.execute("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", (key, value))
        db.close()


if __name__ == "__main__":
    main()
