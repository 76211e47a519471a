#!/usr/bin/env python3
"""Builds the shipped datasets samples/NAME.zr1 from their readable sources
samples/src/NAME.txt, in exactly the layout the program itself writes.

Source lines (blank lines and lines starting with "#" are ignored; fields are
separated by "|" and trimmed):

  faction  | name | colour          (also vocation, group, nation; in table order)
  person   | name | start | end | faction | vocation | description 1 [| description 2]
  event    | name | start | end | group | nation 1 | nation 2 | description 1 [| description 2]

A year is a number, "c" before it for an approximate year, "r" for a year of a
reign: "-470", "c-624", "r-27". Categories are named, not numbered. People and
events are sorted by start year (stable), as the program keeps them.

  scripts/make_samples.py           writes every samples/*.zr1
  scripts/make_samples.py --check   fails when a shipped file differs from its source
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SAMPLES = ROOT / "samples"
TABLES = ("faction", "vocation", "group", "nation")
SECTION_WORDS = ("FACTIONS", "OCCUPATIONS", "GROUPS", "NATIONS")
PALETTE = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}
CHART_LIMIT = 65506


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


def checked_text(text, limit, where):
    if len(text) > limit:
        raise SourceError(f"{where}: {text!r} is {len(text)} characters, more than {limit}")
    if not all(32 <= ord(ch) < 127 for ch in text):
        raise SourceError(f"{where}: {text!r} is not plain ASCII")
    return text


def parse_source(path):
    tables = {t: [] for t in TABLES}
    people, events = [], []
    for number, line in enumerate(path.read_text(encoding="ascii").splitlines(), 1):
        where = f"{path.name}:{number}"
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        kind = fields[0]
        if kind in TABLES:
            if len(fields) != 3:
                raise SourceError(f"{where}: a category line has a name and a colour")
            name = checked_text(fields[1], 20, where)
            colour = int(fields[2])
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
                raise SourceError(f"{where}: {name} has no description")
            texts += [""] * (2 - len(texts))
            record = dict(name=name, start=start, end=end, links=fields[4:4 + links],
                          texts=texts, where=where)
            (people if kind == "person" else events).append(record)
        else:
            raise SourceError(f"{where}: unknown line kind {kind!r}")
    return tables, people, events


def resolve_links(tables, records, table_names):
    numbers = {t: {name: i + 1 for i, (name, _) in enumerate(tables[t])} for t in TABLES}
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
        if len(set(names)) != len(names) or "" in names:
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


def check_sizes(people, events, source):
    if not 25 <= len(people) <= 60 or not 15 <= len(events) <= 40:
        raise SourceError(f"{source}: {len(people)} people and {len(events)} events")
    years = [r[k][0] for r in people + events for k in ("start", "end")]
    width = max(years) - min(years) + 30
    for what, count in (("people", len(people)), ("events", len(events))):
        if count * width * 2 > CHART_LIMIT:
            raise SourceError(f"{source}: the {what} chart needs {count * width * 2} bytes")
    return min(years), max(years), width


def dataset_bytes(tables, people, events):
    lines = [f"{len(people)} -- Number of people in file",
             f"{len(events)} -- Number of events in file",
             "=== PEOPLE "]
    for i, p in enumerate(people, 1):
        lines += [f"-{i}", p["name"], f"{p['start'][0]} {p['start'][1]}",
                  f"{p['end'][0]} {p['end'][1]}", *p["texts"], *map(str, p["links"])]
    lines.append("=== EVENTS")
    for i, e in enumerate(events, 1):
        lines += [f"-{i}", e["name"], f"{e['start'][0]} {e['start'][1]}",
                  f"{e['end'][0]} {e['end'][1]}", *e["texts"], *map(str, e["links"])]
    for table, word in zip(TABLES, SECTION_WORDS):
        lines.append(f"=== {word}")
        entries = tables[table] + [("", 7)] * (20 - len(tables[table]))
        for k, (name, colour) in enumerate(entries, 1):
            lines += [f"-{k}", name, str(colour)]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def build(path):
    tables, people, events = parse_source(path)
    check_tables(tables, path.name)
    resolve_links(tables, people, ("faction", "vocation"))
    resolve_links(tables, events, ("group", "nation", "nation"))
    people.sort(key=lambda r: r["start"][0])
    events.sort(key=lambda r: r["start"][0])
    check_playable(people, events, path.name)
    low, high, width = check_sizes(people, events, path.name)
    summary = f"{len(people)} people, {len(events)} events, {low} to {high}, chart width {width}"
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
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
