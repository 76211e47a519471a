#!/usr/bin/env python3
"""Tests of scripts/make_samples.py, the builder of the shipped samples: how it
writes characters, what it refuses and the room figures the README gives."""
import pathlib
import re
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "scripts"))
import make_samples  # noqa: E402


def category_lines():
    return ["faction | Faction | 15", "vocation | Vocation | 14", "group | Group | 12", "nation | Nation | 11"]


def person_lines(count, low, high, first_name="Person 1"):
    """count people of 60 years spread from low to high, the last one ending
    at high."""
    step = (high - 60 - low) // (count - 1)
    lines = []
    for i in range(count):
        start = low + i * step if i < count - 1 else high - 60
        name = first_name if i == 0 else f"Person {i + 1}"
        lines.append(f"person | {name} | {start} | {start + 60} | Faction | Vocation | Someone")
    return lines


def event_lines(count, low):
    return [f"event | Event {i + 1} | {low + i} | {low + i} | Group | Nation | Nation | Something"
            for i in range(count)]


class Source:
    """A source file in a folder of its own."""

    def __init__(self, lines, encoding="utf-8", raw=None):
        self.folder = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.folder.name) / "test.txt"
        if raw is not None:
            self.path.write_bytes(raw)
        else:
            self.path.write_text("\n".join(lines) + "\n", encoding=encoding)

    def __enter__(self):
        return self.path

    def __exit__(self, *_):
        self.folder.cleanup()


def source(people=None, events=None, low=1000, high=1300):
    return category_lines() + (people or person_lines(30, low, high)) + (events or event_lines(15, low))


def line_of(lines, text):
    return next(i for i, line in enumerate(lines, 1) if text in line)


class Characters(unittest.TestCase):
    def build(self, lines):
        with Source(lines) as path:
            return make_samples.build(path)[0]

    def refused(self, lines):
        with Source(lines) as path:
            with self.assertRaises(make_samples.SourceError) as caught:
                make_samples.build(path)
            return str(caught.exception)

    def test_accented_letters_become_their_code_page_437_bytes(self):
        cases = [("Frédéric Chopin", b"Fr\x82d\x82ric Chopin"),
                 ("Niccolò Saint-Saëns", b"Niccol\x95 Saint-Sa\x89ns"),
                 ("Der Freischütz", b"Der Freisch\x81tz"),
                 ("Esterházy Müller", b"Esterh\xa0zy M\x81ller"),
                 ("Ça ñ ß", b"\x80a \xa4 \xe1")]
        for text, expected in cases:
            with self.subTest(text=text):
                people = person_lines(30, 1000, 1300, first_name=text)
                self.assertIn(b"\r\n" + expected + b"\r\n", self.build(source(people)))

    def test_a_letter_and_a_combining_accent_make_one_byte(self):
        people = person_lines(30, 1000, 1300, first_name="Rene\u0301 Descartes")
        self.assertIn(b"\r\nRen\x82 Descartes\r\n", self.build(source(people)))

    def test_a_character_the_code_page_lacks_is_refused_naming_file_line_and_character(self):
        for text, ch in [("Antonín Dvořák", "U+0159"), ("Ole Rømer", "U+00F8"), ("Łódź", "U+0141"),
                         ("Tab\there", "U+0009"), ("No\u00a0break", "U+00A0")]:
            with self.subTest(text=text):
                lines = source(person_lines(30, 1000, 1300, first_name=text))
                message = self.refused(lines)
                self.assertIn(f"test.txt:{line_of(lines, text)}:", message)
                self.assertIn(ch, message)
                self.assertIn("code page 437 lacks", message)

    def test_a_description_and_a_category_name_are_checked_too(self):
        lines = source()
        lines[0] = "faction | Bohême ř | 15"
        self.assertIn("test.txt:1:", self.refused(lines))
        lines = source(events=event_lines(14, 1000) + [
            "event | Last | 1200 | 1200 | Group | Nation | Nation | Dvořák conducts"])
        self.assertIn(f"test.txt:{len(lines)}:", self.refused(lines))

    def test_the_name_limit_counts_characters_not_utf8_bytes(self):
        twenty = "Éàèìòù Üöäëï Çñéáíó"  # 19 letters and blanks, 31 bytes of UTF-8
        self.assertEqual(len(twenty), 19)
        self.build(source(person_lines(30, 1000, 1300, first_name=twenty + "x")))
        message = self.refused(source(person_lines(30, 1000, 1300, first_name=twenty + "xy")))
        self.assertIn("21 characters, more than 20", message)

    def test_a_source_that_is_not_utf8_is_refused_with_its_line(self):
        lines = source()
        raw = ("\n".join(lines) + "\n").encode("utf-8").replace(b"Person 3 ", b"Person \xe9 ")
        with Source(None, raw=raw) as path:
            with self.assertRaises(make_samples.SourceError) as caught:
                make_samples.build(path)
        self.assertIn(f"test.txt:{line_of(lines, 'Person 3 ')}: not UTF-8", str(caught.exception))


class ChartShare(unittest.TestCase):
    """Each chart may take 80 % of the 65,506 bytes: 52,404 bytes."""

    def outcome(self, people, events, width):
        low = 1000
        high = low + width - 30
        with Source(source(person_lines(people, low, high), event_lines(events, low))) as path:
            try:
                make_samples.build(path)
                return "built"
            except make_samples.SourceError as error:
                return str(error)

    def test_the_people_chart_may_fill_80_percent_and_not_a_column_more(self):
        self.assertEqual(30 * 873 * 2, 52380)
        self.assertEqual(self.outcome(30, 15, 873), "built")
        message = self.outcome(30, 15, 874)
        self.assertIn("test.txt: the people chart needs 52440 bytes (30 lines of 874 columns)", message)
        self.assertIn("more than 52404, 80 % of the 65506", message)

    def test_the_events_chart_is_held_to_the_same_share(self):
        self.assertEqual(self.outcome(25, 40, 655), "built")
        self.assertIn("the events chart needs 52480 bytes", self.outcome(25, 40, 656))

    def test_room_is_counted_up_to_the_whole_limit(self):
        # 65506 // (2 * 873) = 37 lines fit, so 7 more than 30.
        self.assertEqual(make_samples.room_for_people(30, 873), 7)
        self.assertEqual(make_samples.room_for_people(52, 612), 1)


class ShippedSamples(unittest.TestCase):
    def test_the_readme_gives_each_samples_figures_as_computed(self):
        readme = (ROOT / "README.md").read_text(encoding="utf-8")
        rows = {}
        for line in readme.splitlines():
            match = re.match(r"^\| `(\w+)\.zr1` \|", line)
            if match:
                cells = [c.strip() for c in line.strip("|").split("|")]
                rows[match.group(1)] = cells
        sources = sorted((make_samples.SAMPLES / "src").glob("*.txt"))
        self.assertEqual(sorted(rows), [s.stem for s in sources])
        for path in sources:
            with self.subTest(sample=path.stem):
                _, people, events = make_samples.parse_source(path)
                years = [r[k][0] for r in people + events for k in ("start", "end")]
                width = max(years) - min(years) + 30
                chart = make_samples.chart_bytes(len(people), width)
                expected = [f"`{path.stem}.zr1`", str(len(people)), str(len(events)),
                            f"{min(years)} to {max(years)}", str(width),
                            f"{chart:,} bytes, {make_samples.percent(chart)}",
                            str(make_samples.room_for_people(len(people), width))]
                self.assertEqual(rows[path.stem], expected)


if __name__ == "__main__":
    unittest.main()
