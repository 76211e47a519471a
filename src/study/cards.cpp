/*
 * Builds a dataset's study cards and words their questions. MakeCards reduces the records to
 * distinct ones with a key and its hash, makes the year cards, the pairs and the who-was-alive
 * cards from that list, and sorts them all. What looks random, such as which pairs are asked or
 * where the right answer stands, comes from hashes of the keys, so the same records give the same
 * cards. A change to the key format, Fnv1a64 or Mix therefore changes which cards exist and how
 * they are laid out.
 */
#include "study/cards.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <unordered_set>

namespace zr::study {
namespace {

uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    // Through uint8_t, so that a byte above 0x7f hashes alike whether char is signed or not.
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// splitmix64's finaliser: every bit of the result depends on every bit of x.
uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  x ^= x >> 31;
  return x;
}

constexpr uint64_t kPairOdd = 0x9e3779b97f4a7c15ull;

// A record once, under its key.
struct Distinct {
  RecordRef ref;
  std::string key;
  uint64_t hash;
  int16_t start;
  int16_t end;
};

std::vector<Distinct> DistinctRecords(const Dataset& d) {
  std::vector<Distinct> out;
  std::unordered_set<std::string> seen;
  auto add = [&](RecordRef ref, int16_t start, int16_t end) {
    std::string key = RecordKey(d, ref);
    // The first record with a key wins and a later one is dropped along with its end year. A
    // person and an event never clash, as their keys start differently.
    if (!seen.insert(key).second) return;
    const uint64_t hash = Fnv1a64(key);
    out.push_back({ref, std::move(key), hash, start, end});
  };
  for (int16_t i = 1; i <= d.personCount; ++i) add({false, i}, d.Person(i).startYear, d.Person(i).endYear);
  for (int16_t i = 1; i <= d.eventCount; ++i) add({true, i}, d.Event(i).startYear, d.Event(i).endYear);
  return out;
}

Card YearCard(CardKind kind, const char* word, const Distinct& r, int16_t year, DateKind yearKind) {
  Card c;
  c.kind = kind;
  c.key = std::string(word) + "|" + r.key;
  c.record = r.ref;
  c.answerYear = year;
  c.answerKind = yearKind;
  c.timelineYear = year;
  return c;
}

// Goes through all pairs, so the work grows with the square of the number of records. With 1000
// records M is 1024, and about 499500 / 1024, or 488, pairs are asked if all start years differ.
void AddWhichFirst(const std::vector<Distinct>& records, std::vector<Card>& cards) {
  const size_t n = records.size();
  if (n < 2) return;
  const uint64_t mask = std::bit_ceil(static_cast<uint64_t>(n)) - 1;
  struct Pair {
    uint64_t hash;
    size_t a, b;
  };
  // A pair's hash, whatever the order of its records, is
  // Mix(Mix(lesser hash) ^ greater hash * kPairOdd); both halves are made
  // once per record.
  std::vector<uint64_t> mixed(n), scaled(n);
  for (size_t i = 0; i < n; ++i) {
    mixed[i] = Mix(records[i].hash);
    scaled[i] = records[i].hash * kPairOdd;
  }
  std::vector<Pair> pairs;
  for (size_t i = 0; i < n; ++i) {
    const int16_t start = records[i].start;
    const uint64_t hi = records[i].hash;
    for (size_t j = i + 1; j < n; ++j) {
      // With equal start years neither choice would be right.
      if (records[j].start == start) continue;
      const uint64_t h = hi < records[j].hash ? Mix(mixed[i] ^ scaled[j]) : Mix(mixed[j] ^ scaled[i]);
      if ((h & mask) == 0) pairs.push_back({h, i, j});
    }
  }
  // Never more pairs than records (only a rare run of hashes reaches it).
  if (pairs.size() > n) {
    // Moves the n least hashes to the front in no set order; the sort in MakeCards settles the
    // order of the cards.
    std::nth_element(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(n), pairs.end(),
                     [](const Pair& x, const Pair& y) { return x.hash < y.hash; });
    pairs.resize(n);
  }
  for (const Pair& p : pairs) {
    // Bit 32 of the pair's hash decides the order: clear puts the lesser record hash first, set
    // the greater. A low bit would not do, since the mask test has left those at 0.
    const Distinct* first = &records[p.a];
    const Distinct* second = &records[p.b];
    // The order shown comes from the pair alone.
    if ((first->hash > second->hash) != (((p.hash >> 32) & 1) != 0)) std::swap(first, second);
    Card c;
    c.kind = CardKind::WhichFirst;
    c.key = "first|" + first->key + "|" + second->key;
    c.record = first->ref;
    c.choices = {first->ref, second->ref};
    c.rightChoice = first->start < second->start ? 1 : 2;
    c.timelineYear = std::min(first->start, second->start);
    cards.push_back(std::move(c));
  }
}

// Makes at most one card per event. The lambda choose ranks people by a hash of the card and the
// person, so the draw differs from event to event. It returns whether its result is final; false
// asks for a second pass that keeps all the people not alive.
void AddContemporary(const Dataset& d, const std::vector<Distinct>& records, std::vector<Card>& cards) {
  std::vector<const Distinct*> people;
  std::vector<uint64_t> mixed;  // each person's hash, mixed once
  for (const Distinct& r : records) {
    // mixed must stay in step with people, index for index, as choose reads both with the same k.
    if (!r.ref.isEvent && r.start <= r.end) {
      people.push_back(&r);
      mixed.push_back(Mix(r.hash));
    }
  }
  struct Candidate {
    uint64_t rank;
    const Distinct* person;
  };
  auto byRank = [](const Candidate& x, const Candidate& y) { return x.rank < y.rank; };
  // Three people not alive, none named as another choice, from the least
  // ranked: a few are kept while going through the people, all of them only
  // when namesakes use those few up.
  constexpr size_t kKept = 8;
  std::vector<Candidate> notAlive;
  for (const Distinct& e : records) {
    if (!e.ref.isEvent) continue;
    const std::string key = "alive|" + e.key;
    const uint64_t cardHash = Fnv1a64(key);
    const int16_t year = e.start;
    auto choose = [&](bool keepAll, std::vector<const Distinct*>& chosen) {
      Candidate right{0, nullptr};
      notAlive.clear();
      size_t notAliveCount = 0;
      for (size_t k = 0; k < people.size(); ++k) {
        const Distinct* p = people[k];
        const Candidate candidate{Mix(cardHash ^ mixed[k]), p};
        if (p->start <= year && year <= p->end) {
          // Other people alive that year are passed over, so the right one is the only person in
          // the choices who was.
          if (!right.person || candidate.rank < right.rank) right = candidate;
          continue;
        }
        ++notAliveCount;
        // notAlive stays sorted by rank, so its back is the one to give up when a lesser rank
        // turns up.
        if (keepAll || notAlive.size() < kKept) {
          notAlive.insert(std::upper_bound(notAlive.begin(), notAlive.end(), candidate, byRank), candidate);
        } else if (candidate.rank < notAlive.back().rank) {
          notAlive.pop_back();
          notAlive.insert(std::upper_bound(notAlive.begin(), notAlive.end(), candidate, byRank), candidate);
        }
      }
      chosen.clear();
      // Final although chosen is empty: a second pass would count the same people.
      if (!right.person || notAliveCount < 3) return true;
      chosen.push_back(right.person);
      for (const Candidate& c : notAlive) {
        if (chosen.size() == 4) break;
        // The right person is already in chosen, so their namesakes are left out too.
        const std::string& name = RecordName(d, c.person->ref);
        const bool sameName =
            std::any_of(chosen.begin(), chosen.end(), [&](const Distinct* x) { return RecordName(d, x->ref) == name; });
        if (!sameName) chosen.push_back(c.person);
      }
      // Short of four names, a second pass helps only if people were given up: with 12 not alive
      // and 8 kept, 4 have not been tried.
      return chosen.size() == 4 || keepAll || notAliveCount <= kKept;
    };
    std::vector<const Distinct*> chosen;
    if (!choose(false, chosen)) choose(true, chosen);
    if (chosen.size() < 4) continue;
    // The right person starts at index 0. With rightAt 2, the order right, A, B, C becomes B, A,
    // right, C, and rightChoice is 3.
    const size_t rightAt = static_cast<size_t>(Mix(cardHash) % 4);
    std::swap(chosen[0], chosen[rightAt]);
    Card card;
    card.kind = CardKind::Contemporary;
    card.key = key;
    card.record = e.ref;
    for (const Distinct* p : chosen) card.choices.push_back(p->ref);
    card.rightChoice = static_cast<int16_t>(rightAt + 1);
    card.timelineYear = year;
    cards.push_back(std::move(card));
  }
}

}  // namespace

// Without the escapes a '|' in a name could pass for the separator between a key's parts. A tab
// becomes the four characters \x09; bytes from 0x80 up stay as they are.
std::string EscapeKeyText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<uint8_t>(c);
    if (c == '\\' || c == '|') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// The record's number is left out, so moving a record within the dataset keeps its key, while a
// new name or start year changes it.
std::string RecordKey(const Dataset& dataset, const RecordRef& record) {
  return std::string(record.isEvent ? "e|" : "p|") + EscapeKeyText(RecordName(dataset, record)) + "|" +
         std::to_string(RecordStartYear(dataset, record));
}

std::vector<Card> MakeCards(const Dataset& dataset) {
  const std::vector<Distinct> records = DistinctRecords(dataset);
  std::vector<Card> cards;
  // An upper bound: a person gives two year cards, an event one and at most one who-was-alive
  // card, and there are no more pairs than records.
  cards.reserve(records.size() * 3);
  for (const Distinct& r : records) {
    if (r.ref.isEvent) {
      const EventRec& e = dataset.Event(r.ref.number);
      cards.push_back(YearCard(CardKind::EventYear, "when", r, e.startYear, e.startKind));
    } else {
      const PersonRec& p = dataset.Person(r.ref.number);
      cards.push_back(YearCard(CardKind::Birth, "born", r, p.startYear, p.startKind));
      cards.push_back(YearCard(CardKind::Death, "died", r, p.endYear, p.endKind));
    }
  }
  AddWhichFirst(records, cards);
  AddContemporary(dataset, records, cards);
  // No two cards share a key, so the order is total and does not depend on the order in which the
  // cards were made.
  std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
    return a.timelineYear != b.timelineYear ? a.timelineYear < b.timelineYear : a.key < b.key;
  });
  return cards;
}

std::string QuestionText(const Card& card, const Dataset& dataset) {
  const std::string& name = RecordName(dataset, card.record);
  switch (card.kind) {
    case CardKind::EventYear: return "When did " + name + " happen?";
    case CardKind::Birth: return "When was " + name + " born?";
    case CardKind::Death: return "When did " + name + " die?";
    case CardKind::WhichFirst: return "Which came first?";
    case CardKind::Contemporary: return "Who was alive when " + name + " happened?";
  }
  return {};
}

const std::string& RecordName(const Dataset& dataset, const RecordRef& record) {
  return record.isEvent ? dataset.Event(record.number).name : dataset.Person(record.number).name;
}

int16_t RecordStartYear(const Dataset& dataset, const RecordRef& record) {
  return record.isEvent ? dataset.Event(record.number).startYear : dataset.Person(record.number).startYear;
}

}  // namespace zr::study
