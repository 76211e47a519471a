/*
 * Builds small datasets by hand, makes the cards from them and checks keys, questions, choices,
 * order and counts. A card is found by its key, which is made of record names and start years
 * rather than record numbers, so it must survive insertion and reordering. Right choices are
 * numbered from 1, while the choices vector is indexed from 0. The last test runs the same
 * generator over the sample datasets.
 */
#include "study/cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "dataset/dataset_file.h"
#include "support/records.h"
#include "support/sample_files.h"

namespace zr::study {
namespace {

using zrtest::AppendEvent;
using zrtest::AppendPerson;

// The lifespans are picked for the two events: one person lives in -490 and two in -431. Homer,
// the earliest, is added fourth, so the order of insertion cannot pass for timeline order.
// Changing a year here shifts the expectations of several tests.
std::unique_ptr<Dataset> Small() {
  auto d = std::make_unique<Dataset>();
  AppendPerson(*d, "Pericles", -495, -429).startKind = kApproximate;
  AppendPerson(*d, "Socrates", -470, -399);
  AppendPerson(*d, "Plato", -428, -348);
  AppendPerson(*d, "Homer", -800, -701).endKind = kReign;
  AppendPerson(*d, "Alexander", -356, -323);
  AppendEvent(*d, "Marathon", -490, -490);
  AppendEvent(*d, "Peloponnesian War", -431, -404);
  return d;
}

// The result points into the vector passed in, so that vector must outlive it. A call on a
// temporary is good only for a comparison with nullptr in the same expression.
const Card* Find(const std::vector<Card>& cards, const std::string& key) {
  for (const Card& c : cards) {
    if (c.key == key) return &c;
  }
  return nullptr;
}

// The set drops repeats, so a size below that of the vector means two cards share a key.
std::set<std::string> Keys(const std::vector<Card>& cards) {
  std::set<std::string> keys;
  for (const Card& c : cards) keys.insert(c.key);
  return keys;
}

TEST(StudyCards, EachRecordGivesItsYearCards) {
  const auto d = Small();
  const std::vector<Card> cards = MakeCards(*d);
  struct Expected {
    const char* key;
    CardKind kind;
    int16_t year;
    DateKind yearKind;
    const char* question;
  };
  // The key holds the start year even on a death card: Pericles' ends in -495 while the answer is
  // -429. The answer's kind belongs to the end asked about, so Pericles is approximate at birth
  // and normal at death.
  const Expected expected[] = {
      {"born|p|Pericles|-495", CardKind::Birth, -495, kApproximate, "When was Pericles born?"},
      {"died|p|Pericles|-495", CardKind::Death, -429, kNormal, "When did Pericles die?"},
      {"died|p|Homer|-800", CardKind::Death, -701, kReign, "When did Homer die?"},
      {"when|e|Marathon|-490", CardKind::EventYear, -490, kNormal, "When did Marathon happen?"},
      {"when|e|Peloponnesian War|-431", CardKind::EventYear, -431, kNormal, "When did Peloponnesian War happen?"},
  };
  for (const Expected& e : expected) {
    const Card* c = Find(cards, e.key);
    ASSERT_NE(c, nullptr) << e.key;
    EXPECT_EQ(c->kind, e.kind) << e.key;
    EXPECT_EQ(c->answerYear, e.year) << e.key;
    EXPECT_EQ(c->answerKind, e.yearKind) << e.key;
    EXPECT_EQ(QuestionText(*c, *d), e.question);
  }
  size_t yearCards = 0;
  for (const Card& c : cards) yearCards += c.IsYearCard() ? 1 : 0;
  // Five people give a birth and a death card each and two events one card each, 12 in all.
  EXPECT_EQ(yearCards, 5u * 2 + 2);
}

TEST(StudyCards, ContemporaryOffersExactlyOnePersonAliveThen) {
  const auto d = Small();
  const std::vector<Card> cards = MakeCards(*d);
  // Marathon (-490): Pericles alone was alive; Socrates was born in -470.
  const Card* marathon = Find(cards, "alive|e|Marathon|-490");
  ASSERT_NE(marathon, nullptr);
  EXPECT_EQ(QuestionText(*marathon, *d), "Who was alive when Marathon happened?");
  ASSERT_EQ(marathon->choices.size(), 4u);
  // The range is asserted first because the next lookup subtracts 1 and indexes the vector with
  // the result.
  ASSERT_GE(marathon->rightChoice, 1);
  ASSERT_LE(marathon->rightChoice, 4);
  EXPECT_EQ(RecordName(*d, marathon->choices[static_cast<size_t>(marathon->rightChoice - 1)]), "Pericles");
  std::set<std::string> names;
  for (const RecordRef& r : marathon->choices) {
    EXPECT_FALSE(r.isEvent);
    names.insert(RecordName(*d, r));
  }
  EXPECT_EQ(names.size(), 4u);
  // The Peloponnesian War (-431): Pericles and Socrates were both alive,
  // Plato (born -428), Homer and Alexander not: one of the two is offered.
  const Card* war = Find(cards, "alive|e|Peloponnesian War|-431");
  ASSERT_NE(war, nullptr);
  int alive = 0;
  for (const RecordRef& r : war->choices) {
    const PersonRec& p = d->Person(r.number);
    // Both end years count as alive. Pericles (-495 to -429) and Socrates (-470 to -399) both span
    // -431, so offering the two together would make the sum 2.
    alive += p.startYear <= -431 && -431 <= p.endYear ? 1 : 0;
  }
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(d->Person(war->choices[static_cast<size_t>(war->rightChoice - 1)].number).startYear <= -431, true);
}

TEST(StudyCards, NoContemporaryWithoutThreePeopleNotAlive) {
  Dataset d;
  AppendPerson(d, "A", 100, 200);
  AppendPerson(d, "B", 100, 200);
  AppendPerson(d, "C", 300, 400);
  AppendPerson(d, "D", 300, 400);
  AppendEvent(d, "E", 150, 150);
  // At 150 A and B are alive, which leaves only C and D as wrong answers, one short of the three a
  // card needs.
  for (const Card& c : MakeCards(d)) EXPECT_NE(c.kind, CardKind::Contemporary) << c.key;
  // F died in 20 and is the third person not alive in 150, so the card now appears.
  AppendPerson(d, "F", 10, 20);
  EXPECT_NE(Find(MakeCards(d), "alive|e|E|150"), nullptr);
}

TEST(StudyCards, WhichFirstPairsHaveDifferentYearsAndTheEarlierIsRight) {
  const auto d = Small();
  int pairs = 0;
  for (const Card& c : MakeCards(*d)) {
    if (c.kind != CardKind::WhichFirst) continue;
    ++pairs;
    ASSERT_EQ(c.choices.size(), 2u);
    const int16_t a = RecordStartYear(*d, c.choices[0]);
    const int16_t b = RecordStartYear(*d, c.choices[1]);
    EXPECT_NE(a, b) << c.key;
    EXPECT_EQ(c.rightChoice, a < b ? 1 : 2) << c.key;
    // The key names the two records in the order in which they are offered, not in order of year.
    EXPECT_EQ(c.key, "first|" + RecordKey(*d, c.choices[0]) + "|" + RecordKey(*d, c.choices[1]));
    EXPECT_EQ(c.timelineYear, std::min(a, b));
  }
  EXPECT_GE(pairs, 1);
  // The dataset has 5 people and 2 events, so this allows at most one pair per record.
  EXPECT_LE(pairs, 7);
}

TEST(StudyCards, KeysEscapeWhatWouldBreakALine) {
  Dataset d;
  AppendEvent(d, "a|b\\c\td\ne", 5, 5);
  const std::vector<Card> cards = MakeCards(d);
  ASSERT_EQ(cards.size(), 1u);
  // Read without the C++ escapes, the bar inside the name gets a backslash before it, the
  // backslash is doubled, and tab and newline become \x09 and \x0a. The bars between the fields
  // stay bare, so the two can be told apart.
  EXPECT_EQ(cards[0].key, "when|e|a\\|b\\\\c\\x09d\\x0ae|5");
}

TEST(StudyCards, TimelineOrderEarliestFirst) {
  const auto d = Small();
  const std::vector<Card> cards = MakeCards(*d);
  for (size_t i = 1; i < cards.size(); ++i) {
    // Equal years fall back to the key. The comparison is strict, so two neighbours with the same
    // year and key would fail as well.
    EXPECT_TRUE(cards[i - 1].timelineYear < cards[i].timelineYear ||
                (cards[i - 1].timelineYear == cards[i].timelineYear && cards[i - 1].key < cards[i].key));
  }
  EXPECT_EQ(cards.front().key, "born|p|Homer|-800");
}

// Inserting a record anywhere, or reordering the records, keeps every card
// of the others with its key, its question and its choices.
TEST(StudyCards, KeysStayWhenARecordIsInsertedOrTheRecordsReordered) {
  Dataset base;
  // People start at multiples of 10 and events five years later, so no two records share a start
  // year and each pair has a clear earlier one. Lives of 35 years overlap: in 55, the year of
  // event 5, persons 2 to 5 are alive.
  for (int i = 0; i < 20; ++i) {
    AppendPerson(base, "Person " + std::to_string(i), static_cast<int16_t>(i * 10), static_cast<int16_t>(i * 10 + 35));
    AppendEvent(base, "Event " + std::to_string(i), static_cast<int16_t>(i * 10 + 5), static_cast<int16_t>(i * 10 + 5));
  }
  // 40 records, then 42: the same power of two above them.
  const std::vector<Card> before = MakeCards(base);
  Dataset grown;
  AppendEvent(grown, "Newcomer", 77, 80);
  // Copying from the last record to the first behind a new one changes the numbers: event 20
  // becomes event 2. A key or pairing that leaned on record numbers would show here.
  for (int i = base.eventCount; i >= 1; --i) {
    const EventRec& e = base.Event(i);
    AppendEvent(grown, e.name, e.startYear, e.endYear);
  }
  for (int i = base.personCount; i >= 1; --i) {
    const PersonRec& p = base.Person(i);
    AppendPerson(grown, p.name, p.startYear, p.endYear);
  }
  // Alive from 33 to 99, this person can become a choice for the old events of 35 to 95.
  AppendPerson(grown, "Latecomer", 33, 99);
  const std::vector<Card> after = MakeCards(grown);
  std::map<std::string, const Card*> afterByKey;
  // The map holds pointers into the vector, which must not change while the map is in use.
  for (const Card& c : after) afterByKey[c.key] = &c;
  for (const Card& c : before) {
    // A contemporary card's people may change when someone alive is added;
    // its key does not.
    const auto found = afterByKey.find(c.key);
    ASSERT_NE(found, afterByKey.end()) << c.key;
    const Card& a = *found->second;
    EXPECT_EQ(QuestionText(a, grown), QuestionText(c, base));
    EXPECT_EQ(a.rightChoice == 0, c.rightChoice == 0);
    if (c.kind == CardKind::WhichFirst) {
      // Pairs are compared by name since the same record has different numbers in the two
      // datasets.
      EXPECT_EQ(RecordName(grown, a.choices[0]), RecordName(base, c.choices[0]));
      EXPECT_EQ(a.rightChoice, c.rightChoice);
    }
  }
  EXPECT_GT(after.size(), before.size());
}

TEST(StudyCards, NamesakesOfTheSameYearGiveOneSetOfCards) {
  Dataset d;
  AppendPerson(d, "Twin", 10, 50);
  AppendPerson(d, "Twin", 10, 60);
  AppendPerson(d, "Twin", 11, 60);
  // The first two differ only in their end year, which is not part of the key, so both would be
  // born|p|Twin|10 and must not yield two such cards. The third starts in 11 and keeps a card of
  // its own.
  EXPECT_EQ(Keys(MakeCards(d)).size(), MakeCards(d).size());
  EXPECT_NE(Find(MakeCards(d), "born|p|Twin|11"), nullptr);
}

// The shipped datasets and a full one: how many cards of each kind.
TEST(StudyCards, CountsOfFullAndShippedDatasets) {
  for (const auto& path : zrtest::SampleFiles()) {
    Dataset d;
    ASSERT_TRUE(ParseDataset(zrtest::FileBytes(path), d).ok()) << path;
    const std::vector<Card> cards = MakeCards(d);
    std::map<CardKind, int> byKind;
    for (const Card& c : cards) ++byKind[c.kind];
    const int records = d.personCount + d.eventCount;
    // Equality holds only while no sample has two events, or two people, of the same name and
    // start year, since such a pair shares its cards.
    EXPECT_EQ(byKind[CardKind::EventYear], d.eventCount) << path;
    EXPECT_EQ(byKind[CardKind::Birth], d.personCount) << path;
    // For 80 records this asks for 10 to 80 pairs. A kind with no cards reads as 0, because the
    // map's lookup creates the entry.
    EXPECT_GE(byKind[CardKind::WhichFirst], records / 8) << path;
    EXPECT_LE(byKind[CardKind::WhichFirst], records) << path;
    EXPECT_EQ(Keys(cards).size(), cards.size()) << path;
  }
}

}  // namespace
}  // namespace zr::study
