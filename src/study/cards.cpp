#include "study/cards.h"

namespace zr::study {

std::vector<Card> MakeCards(const Dataset&) { return {}; }

std::string EscapeKeyText(std::string_view text) { return std::string(text); }

std::string RecordKey(const Dataset&, const RecordRef&) { return {}; }

std::string QuestionText(const Card&, const Dataset&) { return {}; }

const std::string& RecordName(const Dataset& dataset, const RecordRef& record) {
  return record.isEvent ? dataset.Event(record.number).name : dataset.Person(record.number).name;
}

int16_t RecordStartYear(const Dataset& dataset, const RecordRef& record) {
  return record.isEvent ? dataset.Event(record.number).startYear : dataset.Person(record.number).startYear;
}

}  // namespace zr::study
