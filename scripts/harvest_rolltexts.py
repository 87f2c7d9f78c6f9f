#!/usr/bin/env python3
"""Collects the roll texts the project's tests, benchmarks and help pages use
into tests/dice/golden/rolltexts.txt, one a line (C escapes for line ends and
backslashes), sorted and without repeats. The dice golden test rolls each of
them beside its generated texts; run this again when such texts are added,
then rewrite the golden file (see tests/dice/golden/golden_test.cpp)."""
import html
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/dice/golden/rolltexts.txt"

# A string literal (with adjacent literals joined) given to a call whose name
# says it takes a roll text.
CALL = re.compile(r"(?i)\b(?:\w*roll\w*|\w*calc\w*|term|shown\w*|value\w*|rollText|Calculate)\s*\(\s*(?:QStringLiteral\s*\(\s*|u)?((?:\"(?:[^\"\\\n]|\\.)*\"\s*)+)")
LITERAL = re.compile(r"\"((?:[^\"\\\n]|\\.)*)\"")
LIST_ITEM = re.compile(r"QStringLiteral\(\s*\"((?:[^\"\\\n]|\\.)*)\"\s*\)")


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "t": "\t", "r": "\r", "\\": "\\", "\"": "\"", "'": "'"}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


# Rolls that take seconds each in the engine: their limits have tests of
# their own, and the golden check rolls every text at every build.
SLOW = {"100[100[100[1]]]", "30[d[1000[2]]]", "40[1000d[31d6]]", "$x$ = 3d6 + 40[1000d[31d6]]",
        "40[1d[01003d6]]", "3[400[1]]"}


def looks_like_roll(text):
    if text in SLOW:
        return False
    if not text or len(text) > 400 or text.endswith((".xml", ".wav", ".txt", ".png")):
        return False
    return bool(re.search(r"\d|[\[\]$_|?#@~:]|\bd\d", text))


def from_source(path, found):
    source = path.read_text(encoding="utf-8", errors="replace")
    for match in CALL.finditer(source):
        text = unescape("".join(LITERAL.findall(match.group(1))))
        if looks_like_roll(text):
            found.add(text)
    # Lists of roll texts the benchmarks and table-driven tests keep.
    if "bench" in path.parts or re.search(r"(?i)rolltexts?|cases", source):
        for block in re.findall(r"(?s)(?:texts|cases|rolls)\w*\s*(?:=|\[\]\s*=)\s*\{(.*?)\};", source):
            for item in LIST_ITEM.findall(block) + LITERAL.findall(block):
                text = unescape(item)
                if looks_like_roll(text):
                    found.add(text)


def from_help(path, found):
    page = path.read_text(encoding="utf-8", errors="replace")
    for cell in re.findall(r"<td><code>(.*?)</code>", page) + re.findall(r"<code>(.*?)</code>", page):
        text = html.unescape(re.sub(r"<[^>]*>", "", cell))
        if looks_like_roll(text):
            found.add(text)


def main():
    found = set()
    for folder in ("tests", "bench"):
        for path in sorted((ROOT / folder).rglob("*.cpp")) + sorted((ROOT / folder).rglob("*.h")):
            if "golden" not in path.parts:
                from_source(path, found)
    for path in sorted((ROOT / "data/VellomarData/Main_Data/Documentation").rglob("*.html")):
        from_help(path, found)
    lines = sorted(t.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r") for t in found)
    OUT.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    print(f"{len(lines)} roll texts in {OUT.relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
