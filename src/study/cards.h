// The cards a dataset gives for study, made from all its records.
//
// Each person gives "When was P born?" and "When did P die?", each event
// "When did E happen?"; an event whose start year some person was alive in
// (and three people were not) gives "Who was alive when E happened?".
// "Which came first?" asks of two records with different start years. A
// pair is asked when its hash is a multiple of M, M being the power of two
// at or above the number of records; the pair's hash is
// made from the FNV-1a 64-bit hashes of its two record keys (splitmix64's
// finaliser), whatever their order. Whether a pair is asked thus depends on
// the pair and on that power of two alone: adding or removing a record keeps
// every other pair's card (only crossing a power of two changes M: halving
// it keeps every card, doubling it keeps half of them). n records give about
// n/4 to n/2 pairs, never more than n.
//
// The people offered for "Who was alive" and the place of the right one come
// from the card's key: among the people alive in the event's start year the
// one whose hash with the key (the splitmix64 finaliser of the key's FNV-1a
// hash and the person's mixed key hash) is the least, and the three not alive
// then (born after it or dead before it) with the least such hashes. People
// whose end year is before their start year are never offered.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/dataset.h"

namespace zr::study {

enum class CardKind : uint8_t {
  EventYear,     // type the start year of an event
  Birth,         // type the start year of a person
  Death,         // type the end year of a person
  WhichFirst,    // press 1 or 2: the record with the earlier start year
  Contemporary,  // press 1 to 4: the one person alive in the event's start year
};

// A record of the dataset, numbered from 1.
struct RecordRef {
  bool isEvent = false;
  int16_t number = 0;
  bool operator==(const RecordRef&) const = default;
};

struct Card {
  CardKind kind = CardKind::EventYear;
  // The kind and the names and start years of the records the card is
  // about, escaped so that it holds no tab, line end, backslash or '|'
  // except as escapes. Code page 437 bytes, as the names are.
  std::string key;
  // EventYear, Birth, Death: the record. WhichFirst: the two choices in the
  // order shown (1, 2). Contemporary: the event.
  RecordRef record;
  // WhichFirst: the two records; Contemporary: the four people, in the
  // order shown.
  std::vector<RecordRef> choices;
  // Year cards: the year to type and its kind.
  int16_t answerYear = 0;
  DateKind answerKind = kNormal;
  // Choice cards: the right choice, from 1.
  int16_t rightChoice = 0;
  // Where the card sits on the timeline, for the order of new cards: the
  // year it asks about (WhichFirst: the earlier of the two).
  int16_t timelineYear = 0;

  bool IsYearCard() const { return kind == CardKind::EventYear || kind == CardKind::Birth || kind == CardKind::Death; }
};

// Every card of the dataset, in timeline order: by timelineYear, then key.
// Two records with the same name and start year give one set of cards.
std::vector<Card> MakeCards(const Dataset& dataset);

// A record's part of a key: "p|NAME|YEAR" or "e|NAME|YEAR", escaped.
std::string RecordKey(const Dataset& dataset, const RecordRef& record);
// The escaped form of a name in a key.
std::string EscapeKeyText(std::string_view text);

// The question, in code page 437 bytes: "When did E happen?", "When was P
// born?", "When did P die?", "Which came first?", "Who was alive when E
// happened?".
std::string QuestionText(const Card& card, const Dataset& dataset);
// The name of a record.
const std::string& RecordName(const Dataset& dataset, const RecordRef& record);
// The start year of a record.
int16_t RecordStartYear(const Dataset& dataset, const RecordRef& record);

}  // namespace zr::study
