#!/usr/bin/env python3
"""Writes the damaged settings stores of this directory, each made from a real store with one kind of damage.

"damaged-*" files must be moved aside by the store; "sound-*" ones read coin 1234, trophy 3, yinsi_agree true
and name "anna". A "-wal" file beside a store is its journal. Run from anywhere; it rewrites the files here.
"""
import os
import shutil
import sqlite3
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = 1024


def make_store(directory, extra_keys=()):
    path = os.path.join(directory, "settings.sqlite")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA page_size=%d" % PAGE)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
    rows = [("coin", "int", 1234), ("trophy", "int", 3), ("yinsi_agree", "bool", 1), ("name", "string", "anna")]
    rows += [(key, "int", 1) for key in extra_keys]
    for row in rows:
        db.execute("INSERT INTO settings VALUES(?, ?, ?)", row)
    return db, path


def root_page(db, name):
    return db.execute("SELECT rootpage FROM sqlite_master WHERE name = ?", (name,)).fetchone()[0]


def closed_store(extra_keys=()):
    with tempfile.TemporaryDirectory() as directory:
        db, path = make_store(directory, extra_keys)
        index = root_page(db, "sqlite_autoindex_settings_1")
        table = root_page(db, "settings")
        db.close()
        with open(path, "rb") as f:
            return bytearray(f.read()), index, table


def page_range(page):
    return slice((page - 1) * PAGE, page * PAGE)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(bytes(data))


def main():
    for old in os.listdir(HERE):
        if old.startswith(("damaged-", "sound-")):
            os.remove(os.path.join(HERE, old))
    base, index, table = closed_store()

    data = bytearray(base)
    data[44:48] = (5).to_bytes(4, "big")
    write("damaged-schema-format.sqlite", data)

    data = bytearray(base)
    data[18] = 3
    write("damaged-write-version.sqlite", data)

    data = bytearray(base)
    header = (index - 1) * PAGE
    assert data[header] == 0x0A, "the key index is one leaf page"
    data[header + 1:header + 8] = bytes([0, 0, 0, 0, PAGE >> 8, PAGE & 0xFF, 0])
    write("damaged-emptied-key-index.sqlite", data)

    # The key index of a store that held more keys, over the table of one where they were deleted.
    with tempfile.TemporaryDirectory() as directory:
        db, path = make_store(directory, ["gone%d" % i for i in range(6)])
        db.close()
        with open(path, "rb") as f:
            before = f.read()
        db = sqlite3.connect(path, isolation_level=None)
        db.execute("DELETE FROM settings WHERE key LIKE 'gone%'")
        db.close()
        with open(path, "rb") as f:
            after = bytearray(f.read())
    after[page_range(index)] = before[page_range(index)]
    write("damaged-key-index-naming-gone-rows.sqlite", after)

    data = bytearray(base)
    data[page_range(table)] = bytes(PAGE)
    write("damaged-zeroed-table-page.sqlite", data)

    write("damaged-truncated.sqlite", base[:PAGE + PAGE // 2])

    data = bytearray(base)
    data[18] = 1
    data[19] = 1
    write("sound-rollback-journal-versions.sqlite", data)

    # A journal as a killed writer leaves it, whose one frame (coin 1235) fails its checksum.
    with tempfile.TemporaryDirectory() as directory:
        db, path = make_store(directory)
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        db.execute("UPDATE settings SET value = 1235 WHERE key = 'coin'")
        with open(path, "rb") as f:
            main_file = f.read()
        with open(path + "-wal", "rb") as f:
            wal = bytearray(f.read())
        db.close()
    assert len(wal) == 32 + 24 + PAGE, "one frame"
    wal[32 + 24 + PAGE // 2] ^= 0x5A
    write("sound-journal-with-bad-frame.sqlite", main_file)
    write("sound-journal-with-bad-frame.sqlite-wal", wal)


if __name__ == "__main__":
    main()
