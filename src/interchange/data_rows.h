// The fields of each record and category entry as the data formats write
// them: numbers in decimal, texts in UTF-8, kinds and colours as words.
#pragma once
#include <cstdint>
#include <string_view>

#include "dataset/dataset.h"
#include "interchange/record_fields.h"

namespace zr {

// Receives the rows of a dataset, each field at most once and in the order
// of AllFields.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void BeginRow(TableKind table) = 0;
  virtual void Number(Field field, int64_t value) = 0;
  virtual void Text(Field field, std::string_view cp437) = 0;  // a text of the dataset
  virtual void Word(Field field, std::string_view ascii) = 0;  // a kind or colour name
  virtual void EndRow() = 0;
};

// Whether nobody has set the entry: no name, and the colour of an entry New
// makes (7, light grey), which an import gives every entry it is not told of.
bool IsUnsetEntry(const CategoryEntry& entry);

// Every row of the dataset: people, events, then the factions, vocations,
// groups and nations, each entry 1 to 20 (or, leaving out unset entries,
// only those that are set). A kind the program does not know is written as
// its number; a link or colour outside its table gets no name.
enum class UnsetEntries { Written, LeftOut };
void WriteRows(const Dataset& dataset, RowSink& sink, UnsetEntries unset = UnsetEntries::Written);

}  // namespace zr
