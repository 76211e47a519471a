#!/usr/bin/env python3
"""Builds the shipped datasets samples/NAME.zr1 from their readable sources
samples/src/NAME.txt, in exactly the layout the program itself writes.

Sources are UTF-8 text. Lines (blank lines and lines starting with "#" are
ignored; fields are separated by "|" and trimmed):

  faction  | name | colour          (also vocation, group, nation; in table order)
  person   | name | start | end | faction | vocation | description 1 [| description 2]
  event    | name | start | end | group | nation 1 | nation 2 | description 1 [| description 2]

A year is a number, "c" before it for an approximate year, "r" for a year of a
reign: "-470", "c-624", "r-27". Categories are named, not numbered. People and
events are sorted by start year (stable), as the program keeps them.

Every character is written as its code page 437 byte, the character set zr
keeps its texts in, so "é" becomes byte 130. A character that code page 437
lacks is refused: write the usual English form instead ("Dvorak" for "Dvořák").

Each chart the timeline lays out (lines x columns x 2 bytes) may take at most
80 % of the 65,506 bytes a chart may have, so that a user can add people of
their own inside the span of a sample before the display refuses the dataset.

  scripts/make_samples.py           writes every samples/*.zr1
  scripts/make_samples.py --check   fails when a shipped file differs from its source
"""
import pathlib
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
SAMPLES = ROOT / "samples"
TABLES = ("faction", "vocation", "group", "nation")
SECTION_WORDS = ("FACTIONS", "OCCUPATIONS", "GROUPS", "NATIONS")
PALETTE = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}
CHART_LIMIT = 65506
# A shipped chart takes at most SHARE_ALLOWED of CHART_LIMIT (4/5, 80 %).
SHARE_ALLOWED = (4, 5)


class SourceError(Exception):
    pass


def parse_year(text, where):
    kind = 0
    if text[:1] == "c":
        kind, text = 1, text[1:]
    elif text[:1] == "r":
        kind, text = 2, text[1:]
    try:
        year = int(text)
    except ValueError:
        raise SourceError(f"{where}: bad year {text!r}")
    if not -6666 <= year <= 2399:
        raise SourceError(f"{where}: year {year} out of range")
    return year, kind


def cp437_byte(ch):
    """The code page 437 byte of a character, or None when the code page lacks
    it or it is not a printable character (controls, the no-break space)."""
    if 32 <= ord(ch) < 127:
        return ord(ch)
    try:
        code = ch.encode("cp437")[0]
    except UnicodeEncodeError:
        return None
    return code if 128 <= code <= 254 else None


def checked_text(text, limit, where):
    """The text as code page 437 bytes, refused when too long or when a
    character has no byte there."""
    for ch in text:
        if cp437_byte(ch) is None:
            raise SourceError(f"{where}: {text!r} holds {ch!r} (U+{ord(ch):04X}), which code page 437 "
                              "lacks; write the usual English form")
    data = bytes(cp437_byte(ch) for ch in text)
    if len(data) > limit:
        raise SourceError(f"{where}: {text!r} is {len(data)} characters, more than {limit}")
    return data


def source_lines(path):
    try:
        text = path.read_text(encoding="utf-8")
    except UnicodeDecodeError as error:
        line = path.read_bytes()[:error.start].count(b"\n") + 1
        raise SourceError(f"{path.name}:{line}: not UTF-8 text ({error.reason})")
    # A letter typed as a base letter and a combining accent becomes the one
    # precomposed character code page 437 has.
    # Lines end at LF alone (with or without CR before it), as editors count
    # them; other line separators are characters the code page lacks.
    return [line.removesuffix("\r") for line in unicodedata.normalize("NFC", text).split("\n")]


def parse_source(path):
    tables = {t: [] for t in TABLES}
    people, events = [], []
    for number, line in enumerate(source_lines(path), 1):
        where = f"{path.name}:{number}"
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        kind = fields[0]
        if kind in TABLES:
            if len(fields) != 3:
                raise SourceError(f"{where}: a category line has a name and a colour")
            name = checked_text(fields[1], 20, where)
            try:
                colour = int(fields[2])
            except ValueError:
                raise SourceError(f"{where}: bad colour {fields[2]!r}")
            if colour not in PALETTE:
                raise SourceError(f"{where}: colour {colour} is not offered by the program")
            tables[kind].append((name, colour))
        elif kind in ("person", "event"):
            links = 2 if kind == "person" else 3
            if len(fields) not in (5 + links, 6 + links):
                raise SourceError(f"{where}: wrong number of fields")
            name = checked_text(fields[1], 20, where)
            start = parse_year(fields[2], where)
            end = parse_year(fields[3], where)
            texts = [checked_text(t, 50, where) for t in fields[4 + links:]]
            if not texts[0]:
                raise SourceError(f"{where}: {fields[1]} has no description")
            texts += [b""] * (2 - len(texts))
            record = dict(name=name, start=start, end=end, links=fields[4:4 + links],
                          texts=texts, where=where)
            (people if kind == "person" else events).append(record)
        else:
            raise SourceError(f"{where}: unknown line kind {kind!r}")
    return tables, people, events


def resolve_links(tables, records, table_names):
    numbers = {t: {name.decode("cp437"): i + 1 for i, (name, _) in enumerate(tables[t])} for t in TABLES}
    for record in records:
        resolved = []
        for table, name in zip(table_names, record["links"]):
            if name not in numbers[table]:
                raise SourceError(f"{record['where']}: no {table} named {name!r}")
            resolved.append(numbers[table][name])
        record["links"] = resolved


def check_tables(tables, source):
    for table in TABLES:
        entries = tables[table]
        if not entries or len(entries) > 20:
            raise SourceError(f"{source}: the {table} table needs 1 to 20 entries")
        colours = [c for _, c in entries]
        if len(set(colours)) != len(colours):
            raise SourceError(f"{source}: the {table} table repeats a colour")
        names = [n for n, _ in entries]
        if len(set(names)) != len(names) or b"" in names:
            raise SourceError(f"{source}: the {table} table repeats a name or has an empty one")


def is_contemporary(a, b):
    a0, a1, b0, b1 = a["start"][0], a["end"][0], b["start"][0], b["end"][0]
    return (a0 <= b0 <= a1) or (b0 < a0 and b1 > a1) or (a0 <= b1 <= a1)


def check_playable(people, events, source):
    askable = 0
    for p in people:
        others = [c for c in people if c is not p]
        near = sum(1 for c in others if is_contemporary(p, c))
        if near >= 4 and near < len(others):
            askable += 1
    if len(people) < 6 or askable == 0:
        raise SourceError(f"{source}: no contemporary question can be asked")
    single_years = {e["start"][0] for e in events if e["start"][0] == e["end"][0]}
    if len(single_years) < 5:
        raise SourceError(f"{source}: fewer than five single-year events in different years")


def chart_bytes(lines, width):
    return lines * width * 2


def within_share(size):
    allowed, whole = SHARE_ALLOWED
    return size * whole <= CHART_LIMIT * allowed


def room_for_people(people, width):
    """How many more people fit inside the span before the people chart
    passes the chart limit and the display refuses the dataset."""
    return CHART_LIMIT // (width * 2) - people


def check_sizes(people, events, source):
    if not 25 <= len(people) <= 60 or not 15 <= len(events) <= 40:
        raise SourceError(f"{source}: {len(people)} people and {len(events)} events")
    years = [r[k][0] for r in people + events for k in ("start", "end")]
    width = max(years) - min(years) + 30
    allowed = CHART_LIMIT * SHARE_ALLOWED[0] // SHARE_ALLOWED[1]
    for what, count in (("people", len(people)), ("events", len(events))):
        size = chart_bytes(count, width)
        if not within_share(size):
            raise SourceError(f"{source}: the {what} chart needs {size} bytes ({count} lines of {width} "
                              f"columns), more than {allowed}, 80 % of the {CHART_LIMIT} a chart may have; "
                              "leave out records or narrow the span")
    return min(years), max(years), width


def dataset_bytes(tables, people, events):
    lines = [f"{len(people)} -- Number of people in file".encode(),
             f"{len(events)} -- Number of events in file".encode(),
             b"=== PEOPLE "]

    def numbers(*values):
        return [str(v).encode() for v in values]

    for i, p in enumerate(people, 1):
        lines += [f"-{i}".encode(), p["name"], *numbers(f"{p['start'][0]} {p['start'][1]}",
                                                        f"{p['end'][0]} {p['end'][1]}"),
                  *p["texts"], *numbers(*p["links"])]
    lines.append(b"=== EVENTS")
    for i, e in enumerate(events, 1):
        lines += [f"-{i}".encode(), e["name"], *numbers(f"{e['start'][0]} {e['start'][1]}",
                                                        f"{e['end'][0]} {e['end'][1]}"),
                  *e["texts"], *numbers(*e["links"])]
    for table, word in zip(TABLES, SECTION_WORDS):
        lines.append(f"=== {word}".encode())
        entries = tables[table] + [(b"", 7)] * (20 - len(tables[table]))
        for k, (name, colour) in enumerate(entries, 1):
            lines += [f"-{k}".encode(), name, str(colour).encode()]
    return b"".join(line + b"\r\n" for line in lines)


def percent(size):
    return f"{100 * size / CHART_LIMIT:.1f} %"


def build(path):
    """The bytes of the dataset a source describes and a line of figures
    about it; raises SourceError naming what is wrong."""
    tables, people, events = parse_source(path)
    check_tables(tables, path.name)
    resolve_links(tables, people, ("faction", "vocation"))
    resolve_links(tables, events, ("group", "nation", "nation"))
    people.sort(key=lambda r: r["start"][0])
    events.sort(key=lambda r: r["start"][0])
    check_playable(people, events, path.name)
    low, high, width = check_sizes(people, events, path.name)
    people_chart, events_chart = chart_bytes(len(people), width), chart_bytes(len(events), width)
    summary = (f"{len(people)} people, {len(events)} events, {low} to {high}, chart width {width}; "
               f"people chart {people_chart} bytes ({percent(people_chart)}), "
               f"events chart {events_chart} bytes ({percent(events_chart)}); "
               f"room for {room_for_people(len(people), width)} more people")
    return dataset_bytes(tables, people, events), summary


def main(argv):
    check = "--check" in argv
    sources = sorted((SAMPLES / "src").glob("*.txt"))
    failed = False
    for source in sources:
        if len(source.stem) > 8:
            print(f"{source.name}: the file name must have at most 8 characters")
            failed = True
            continue
        try:
            data, summary = build(source)
        except SourceError as error:
            print(error)
            failed = True
            continue
        target = SAMPLES / f"{source.stem}.zr1"
        if check:
            if not target.exists() or target.read_bytes() != data:
                print(f"{target.name}: differs from {source.name}; run scripts/make_samples.py")
                failed = True
        else:
            target.write_bytes(data)
        print(f"{target.name}: {summary}")
    shipped = {p.stem for p in SAMPLES.glob("*.zr1")}
    for orphan in sorted(shipped - {s.stem for s in sources}):
        print(f"{orphan}.zr1: has no source in samples/src/")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
