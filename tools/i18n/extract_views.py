#!/usr/bin/env python3
"""Writes the English texts of the stored views and scenes (assets/prefabs, assets/scenes) as a
gettext template: every "text" field of a Text component that holds a letter and is not marked
"translate": false. Numbers and placeholders such as "x50" are left out; the game shows them as
they are.

    python3 tools/i18n/extract_views.py ASSETS_DIR OUT.pot
"""
import json
import os
import re
import sys

LETTERS = re.compile(r"[A-Za-z]{2}")


def texts(node, found, where):
    if isinstance(node, dict):
        fields = node.get("fields")
        if node.get("type") == "Text" and isinstance(fields, dict):
            text = fields.get("text")
            if isinstance(text, str) and LETTERS.search(text) and fields.get("translate", True) is not False:
                found.setdefault(text, []).append(where)
        for value in node.values():
            texts(value, found, where)
    elif isinstance(node, list):
        for value in node:
            texts(value, found, where)


def po_string(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    if "\n" not in escaped:
        return '"%s"' % escaped
    parts = escaped.split("\n")
    lines = ['""'] + ['"%s\\n"' % p for p in parts[:-1]] + (['"%s"' % parts[-1]] if parts[-1] else [])
    return "\n".join(lines)


def main():
    assets, out = sys.argv[1], sys.argv[2]
    found = {}
    for folder in ("scenes", "prefabs"):
        root = os.path.join(assets, folder)
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(".json"):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    texts(json.load(f), found, os.path.relpath(path, os.path.dirname(assets)))
    with open(out, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
        for text, places in found.items():
            f.write("\n#: %s\nmsgid %s\nmsgstr \"\"\n" % (" ".join(sorted(set(places))), po_string(text)))


if __name__ == "__main__":
    main()
