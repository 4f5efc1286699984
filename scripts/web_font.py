#!/usr/bin/env python3
"""The web build's font: the desktop's font cut down to the characters the game can show (every
text in content/strings, printable ASCII and Latin-1/Vietnamese letters), so the page does not
download thousands of unused CJK glyphs. Without fontTools (python3-fonttools) the whole font is
copied, and the page is larger but the same.

Usage: scripts/web_font.py FONT CONTENT_DIR OUT
"""
import json
import os
import shutil
import sys


def texts(node):
    if isinstance(node, str):
        yield node
    elif isinstance(node, dict):
        for k, v in node.items():
            yield k
            yield from texts(v)
    elif isinstance(node, list):
        for v in node:
            yield from texts(v)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    font, content, out = sys.argv[1:]
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x250))
    chars |= set(chr(c) for c in range(0x1EA0, 0x1F00))  # Vietnamese letters with two marks
    for folder, _, files in os.walk(os.path.join(content, "strings")):
        for name in files:
            if name.endswith(".json"):
                path = os.path.join(folder, name)
                try:
                    with open(path, encoding="utf-8") as f:
                        for t in texts(json.load(f)):
                            chars.update(t)
                except (OSError, ValueError) as e:
                    sys.exit(f"web_font: {path}: {e}")
    try:
        from fontTools import subset
    except ImportError:
        print("web_font: fontTools not installed (python3-fonttools); packing the whole font", file=sys.stderr)
        shutil.copyfile(font, out)
        return
    options = subset.Options()
    options.font_number = 0
    options.layout_features = ["*"]
    f = subset.load_font(font, options)
    s = subset.Subsetter(options)
    s.populate(text="".join(sorted(chars)))
    s.subset(f)
    subset.save_font(f, out + ".tmp", options)
    os.replace(out + ".tmp", out)
    print(f"web_font: {len(chars)} characters, {os.path.getsize(font)} -> {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
